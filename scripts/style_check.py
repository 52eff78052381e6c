#!/usr/bin/env python3
"""Source rules the compiler does not enforce: ASCII-only sources, '#pragma once'
in every header, no NULL (nullptr is the null pointer here), and in the game's code
no bare window id, event id or item type where a call takes one (the names live in
source/windowids.h, source/core/eventids.h and source/itemtypes.h)."""
import pathlib
import re
import sys

ROOTS = ["engine", "source", "host", "tests", "bench", "fuzz", "tools"]
SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
NULL_RE = re.compile(r"\bNULL\b")

# The game's code, where ids are written by name; the headers that define the names.
ID_ROOTS = ("source/", "host/")
ID_HEADERS = {"source/windowids.h", "source/core/eventids.h", "source/itemtypes.h", "source/shopresult.h"}
# Calls whose first argument is a window id, an event id or an item type.
WINDOW_CALLS = ["open", "isOpen", "isTopWin", "getWindow", "close", "hasWindow",
                "isWaitLoading", "setCreator", "hasCreator", "registerWinBtn", "unRegisterWinBtn",
                "setBtnFlag", "getBtnFlag", "getBtn", "checkWinGuide"]
EVENT_CALLS = ["PushEvent", "PROG_PUSH_EVENT", "RegistEventProc"]
ITEM_CALLS = ["addItem", "addProp", "subProp", "checkProp", "getProp", "setProp", "reportBuy",
              "reportGainProp", "reportUseProp", "gainProp", "useProp", "buyPropByCoin"]
BARE_ID_RES = [
    # open(3, ...), open<3>(...), PushEvent(16), addProp(1, ...)
    (re.compile(r"\b(?:" + "|".join(WINDOW_CALLS + EVENT_CALLS + ITEM_CALLS) + r")\s*[(<]\s*-?\d"),
     "a bare id where a name belongs (windowids.h, core/eventids.h, itemtypes.h)"),
    (re.compile(r"\bWINDOW_ID\s*=\s*-?\d"), "a window class numbering itself (use WindowId::...)"),
    (re.compile(r"\bpostWindowEvent\s*\([^,()]*,\s*-?\d"), "a bare window id in a window event"),
]


def strip_strings_and_comments(text: str) -> str:
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    return re.sub(r'"(\\.|[^"\\\n])*"', '""', text)


def main() -> int:
    top = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    problems = []
    for root in ROOTS:
        for path in sorted((top / root).rglob("*")):
            if path.suffix not in SUFFIXES or not path.is_file():
                continue
            rel = path.relative_to(top)
            data = path.read_bytes()
            for lineno, line in enumerate(data.split(b"\n"), 1):
                if any(b > 127 for b in line):
                    problems.append(f"{rel}:{lineno}: non-ASCII byte")
                    break
            text = data.decode("ascii", errors="replace")
            if path.suffix in {".h", ".hpp"} and "#pragma once" not in text:
                problems.append(f"{rel}: header without #pragma once")
            ids_by_name = rel.as_posix().startswith(ID_ROOTS) and rel.as_posix() not in ID_HEADERS
            for lineno, line in enumerate(strip_strings_and_comments(text).split("\n"), 1):
                if NULL_RE.search(line):
                    problems.append(f"{rel}:{lineno}: NULL (use nullptr)")
                if ids_by_name:
                    for pattern, what in BARE_ID_RES:
                        if pattern.search(line):
                            problems.append(f"{rel}:{lineno}: {what}")
    for p in problems:
        print(p)
    print(f"style check: {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
