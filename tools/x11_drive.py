#!/usr/bin/env python3
"""Drives a window on an X display (Xvfb in the release checks) as a player would:
resize it and click in it with real X input events (XTest).

  x11_drive.py resize TITLE W H [TIMEOUT]   waits for the window titled TITLE, resizes it
  x11_drive.py click TITLE X Y              left click at window point X, Y (from top-left)
"""
import ctypes
import ctypes.util
import sys
import time

x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
xtst = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xtst") or "libXtst.so.6")
Window = ctypes.c_ulong
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = Window
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                           ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
x11.XFetchName.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(ctypes.c_char_p)]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XResizeWindow.argtypes = [ctypes.c_void_p, Window, ctypes.c_uint, ctypes.c_uint]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, Window, Window, ctypes.c_int, ctypes.c_int,
                                      ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                      ctypes.POINTER(Window)]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


def find(dpy, root, title):
    r, p = Window(), Window()
    kids = ctypes.POINTER(Window)()
    n = ctypes.c_uint()
    if not x11.XQueryTree(dpy, root, ctypes.byref(r), ctypes.byref(p), ctypes.byref(kids), ctypes.byref(n)):
        return None
    found = None
    for i in range(n.value):
        w = kids[i]
        name = ctypes.c_char_p()
        if x11.XFetchName(dpy, w, ctypes.byref(name)) and name.value is not None:
            hit = name.value.decode(errors="replace") == title
            x11.XFree(name)
            if hit:
                found = w
                break
        found = find(dpy, w, title)
        if found:
            break
    if kids:
        x11.XFree(kids)
    return found


def wait_for(dpy, title, timeout):
    root = x11.XDefaultRootWindow(dpy)
    end = time.time() + timeout
    while time.time() < end:
        w = find(dpy, root, title)
        if w:
            return root, w
        time.sleep(0.05)
    sys.exit(f"x11_drive: no window titled {title!r}")


def main(argv):
    dpy = x11.XOpenDisplay(None)
    if not dpy:
        sys.exit("x11_drive: no X display")
    if len(argv) in (5, 6) and argv[1] == "resize":
        _, w = wait_for(dpy, argv[2], float(argv[5]) if len(argv) == 6 else 10)
        x11.XResizeWindow(dpy, w, int(argv[3]), int(argv[4]))
        x11.XSync(dpy, 0)
        return 0
    if len(argv) == 5 and argv[1] == "click":
        root, w = wait_for(dpy, argv[2], 10)
        rx, ry, child = ctypes.c_int(), ctypes.c_int(), Window()
        x11.XTranslateCoordinates(dpy, w, root, int(argv[3]), int(argv[4]), ctypes.byref(rx), ctypes.byref(ry),
                                  ctypes.byref(child))
        xtst.XTestFakeMotionEvent(dpy, -1, rx.value, ry.value, 0)
        x11.XSync(dpy, 0)
        time.sleep(0.1)
        xtst.XTestFakeButtonEvent(dpy, 1, 1, 0)
        x11.XSync(dpy, 0)
        time.sleep(0.1)
        xtst.XTestFakeButtonEvent(dpy, 1, 0, 0)
        x11.XSync(dpy, 0)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
