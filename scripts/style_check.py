#!/usr/bin/env python3
"""Source rules the compiler does not enforce: ASCII-only sources, '#pragma once'
in every header, no NULL (nullptr is the null pointer here), and in the game's code
no bare window id, event id or item type where a call takes one (the names live in
source/window_ids.h, source/core/event_ids.h and source/item_types.h), and no include
circle between the game's folders (app, services, progression, core, battle, datacheck,
widgets, each ui/ folder; the ports at the top of source/ are shared interfaces), nor
between the classes of the folders below the battle and the windows (app, services,
progression, core): there each class's header and source include no class that includes
it back, so the four stores hand items over through the item grant, not to each other."""
import pathlib
import re
import sys

ROOTS = ["engine", "source", "host", "tests", "bench", "fuzz", "tools"]
SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
NULL_RE = re.compile(r"\bNULL\b")

# The game's code, where ids are written by name; the headers that define the names.
ID_ROOTS = ("source/", "host/")
ID_HEADERS = {"source/window_ids.h", "source/core/event_ids.h", "source/item_types.h", "source/shop_result.h"}
# Calls whose first argument is a window id, an event id or an item type.
WINDOW_CALLS = ["open", "isOpen", "isTopWin", "getWindow", "close", "hasWindow",
                "isWaitLoading", "setCreator", "hasCreator", "registerWinBtn", "unRegisterWinBtn",
                "setBtnFlag", "getBtnFlag", "getBtn", "checkWinGuide"]
EVENT_CALLS = ["PushEvent", "PushEventFrom", "PUSH_EVENT", "RegisterEventProc"]
ITEM_CALLS = ["grant", "addProp", "subProp", "checkProp", "getProp", "setProp", "reportBuy",
              "reportGainProp", "reportUseProp", "gainProp", "useProp", "buyPropByCoin"]
BARE_ID_RES = [
    # open(3, ...), open<3>(...), PushEvent(16), addProp(1, ...)
    (re.compile(r"\b(?:" + "|".join(WINDOW_CALLS + EVENT_CALLS + ITEM_CALLS) + r")\s*[(<]\s*-?\d"),
     "a bare id where a name belongs (window_ids.h, core/eventids.h, item_types.h)"),
    (re.compile(r"\bWINDOW_ID\s*=\s*-?\d"), "a window class numbering itself (use WindowId::...)"),
    (re.compile(r"\bpostWindowEvent\s*\([^,()]*,\s*-?\d"), "a bare window id in a window event"),
]


def strip_strings_and_comments(text: str) -> str:
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    return re.sub(r'"(\\.|[^"\\\n])*"', '""', text)


FILE_NAME_RE = re.compile(r"^[a-z0-9]+(?:_[a-z0-9]+)*$")
# Headers whose classes are named after their files.
CLASS_RULE_ROOTS = ("engine/", "source/", "host/", "bench/play/")
# Reserved identifiers, and the standard or compiler names that are allowed to be.
RESERVED_RE = re.compile(r"(?<![A-Za-z0-9_])(_[A-Z][A-Za-z0-9_]*|[A-Za-z0-9_]*__[A-Za-z0-9_]*)")
RESERVED_OK = re.compile(r"^(__VA_ARGS__|__FILE__|__LINE__|__func__|__cplusplus|__has_include|__attribute__"
                         r"|__GNUC__|__clang__|__linux__|__builtin_\w+|__has_feature|__SANITIZE_\w+__"
                         r"|_Pragma|_Exit|_IONBF|_IOLBF|_SC_\w+|_PC_\w+|__STDC\w*|__BYTE_ORDER__"
                         r"|__ORDER_\w+__|_POSIX_\w+|_GNU_SOURCE|__pid_t|__VA_OPT__|__PRETTY_FUNCTION__"
                         r"|_Mix_Music|_TTF_Font)$")  # SDL's own struct tags
UNDERSCORE_NAMESPACE_RE = re.compile(r"\bnamespace\s+_\w*")
# Names the code no longer uses: carried-over transliterations and typos, and the C prefixes.
OLD_NAMES = ["RecoderItem", "FindRecoderById", "FindRecoder", "GetRecoder", "GetRecoderCount", "ParseRecoder",
             "GirdItem", "CStrParse", "CTableFile", "DuiHua", "FristRecharge", "Des", "Reborn", "CBattleLayer",
             "moveActoin", "continueing", "onMusciCallBack", "Destory", "useing", "brigeRotateCallBack",
             "getAtkRangeOffeset", "_battle", "_ui", "CLisinster", "RegistEventProc", "UnRegistEventProc",
             "ShiPin", "ANI_ZHIHUI", "isAtking", "isMutlipleBullet", "clearScrolBylList", "btnsAciton"]
OLD_NAME_RE = re.compile(r"(?<![A-Za-z0-9_])(" + "|".join(OLD_NAMES) + r")(?![A-Za-z0-9_])")
C_PREFIX_CLASS_RE = re.compile(r"\b(?:class|struct)\s+(C[A-Z][a-z][A-Za-z0-9_]*)")


def snake(name: str) -> str:
    """FooBar -> foo_bar, UILayoutEx -> ui_layout_ex, UFO -> ufo."""
    s = re.sub(r"([A-Z]+)([A-Z][a-z])", r"\1_\2", name)
    s = re.sub(r"([a-z0-9])([A-Z])", r"\1_\2", s)
    return s.lower()


FREE_FUNCTION_RE = re.compile(r"(?:^|[;{}])\s*(?:template\s*<[^>]*>\s*)?(?:inline\s+|static\s+|constexpr\s+)*"
                              r"[A-Za-z_][\w:<>,]*[\s\*&]+[A-Za-z_]\w*\s*\([^;{}]*\)\s*(?:const\s*)?[;{]")


def top_level_names(code: str):
    """Classes and structs declared (with a body) at namespace scope, the namespaces, and
    whether free functions are declared at namespace scope too."""
    classes, namespaces = set(), set()
    stack = []  # what each open brace is: "ns" or "other"
    ns_text = []  # the code at namespace scope
    last = 0
    for m in re.finditer(r"\bnamespace\s+([A-Za-z_][\w:]*)\s*\{|(?<!enum )\b(?:class|struct)\s+([A-Za-z_]\w*)(?!\s*[>,=])[^;{()]*\{|[{}]", code):
        at_ns = all(s == "ns" for s in stack)
        if at_ns:
            ns_text.append(code[last:m.end()])
        last = m.end()
        tok = m.group(0)
        if m.group(1):
            for part in m.group(1).split("::"):
                namespaces.add(part)
            stack.append("ns")
        elif m.group(2):
            if at_ns:
                classes.add(m.group(2))
            stack.append("other")
        elif tok == "{":
            stack.append("other")
        elif stack:
            stack.pop()
    if all(s == "ns" for s in stack):
        ns_text.append(code[last:])
    functions = bool(FREE_FUNCTION_RE.search("\n".join(ns_text)))
    return classes, namespaces, functions


def name_problems(rel: pathlib.PurePosixPath, text: str):
    """text: the file with its strings emptied (data names live in strings)."""
    problems = []
    code = strip_strings_and_comments(text)
    stem = rel.stem
    if not FILE_NAME_RE.match(stem):
        problems.append(f"{rel}: file name not in snake_case")
    if rel.suffix in {".h", ".hpp"} and rel.as_posix().startswith(CLASS_RULE_ROOTS):
        classes, namespaces, functions = top_level_names(code)
        # One class: it is the file's. Several: a family named by what they share (geometry.h).
        # A header of free functions may carry the records they take (java_bridge.h).
        if len(classes) == 1 and not functions and not any(snake(c) == stem for c in classes | namespaces):
            problems.append(f"{rel}: its class {next(iter(classes))} is not named after the file")
    for lineno, (line, full) in enumerate(zip(code.split("\n"), text.split("\n")), 1):
        for m in RESERVED_RE.finditer(line):
            if not RESERVED_OK.match(m.group(1)):
                problems.append(f"{rel}:{lineno}: reserved identifier {m.group(1)}")
        if UNDERSCORE_NAMESPACE_RE.search(line):
            problems.append(f"{rel}:{lineno}: namespace with a leading underscore")
        for m in OLD_NAME_RE.finditer(full):
            problems.append(f"{rel}:{lineno}: old name {m.group(1)}")
        for m in C_PREFIX_CLASS_RE.finditer(line):
            problems.append(f"{rel}:{lineno}: class with a C prefix ({m.group(1)})")
    return problems


def strip_strings(text: str) -> str:
    return re.sub(r'"(\\.|[^"\\\n])*"', '""', text)


INCLUDE_RE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def folder_of(rel: pathlib.PurePosixPath):
    """The folder a game source belongs to (source/ui/hud/x.cpp -> ui/hud); None for the ports."""
    parts = rel.parts[1:]
    if len(parts) < 2:
        return None
    if parts[0] == "ui" and len(parts) > 2:
        return "ui/" + parts[1]
    return parts[0]


def game_includes(top: pathlib.Path):
    """Every include between two files of source/: (file, included file), both relative to top."""
    source = top / "source"
    for path in sorted(source.rglob("*")):
        if path.suffix not in SUFFIXES or not path.is_file():
            continue
        rel = pathlib.PurePosixPath(path.relative_to(top).as_posix())
        for name in INCLUDE_RE.findall(strip_strings_and_comments_keep_includes(path.read_text(errors="replace"))):
            target = source / name
            if not target.is_file():
                target = path.parent / name
                if not target.is_file():
                    continue  # the engine's, a system or generated header
            yield rel, name, pathlib.PurePosixPath(target.resolve().relative_to(top.resolve()).as_posix())


def include_graph(top: pathlib.Path):
    """Which folder of source/ includes which, with one include that shows each edge."""
    edges = {}
    for rel, name, target in game_includes(top):
        here, there = folder_of(rel), folder_of(target)
        if here is None or there is None or there == here:
            continue
        edges.setdefault(here, {}).setdefault(there, f"{rel} includes {name}")
    return edges


# Folders whose classes (a header and its source, one pair each) must not include each other
# round in a circle either.
CLASS_LEVEL_FOLDERS = {"app", "services", "progression", "core"}


def class_graph(top: pathlib.Path):
    """Which class (file pair, by its path without the suffix) of the CLASS_LEVEL_FOLDERS
    includes which other class of the same folder, with one include that shows each edge."""
    edges = {}
    for rel, name, target in game_includes(top):
        here = folder_of(rel)
        me, them = rel.with_suffix("").as_posix(), target.with_suffix("").as_posix()
        if here not in CLASS_LEVEL_FOLDERS or folder_of(target) != here or them == me:
            continue
        edges.setdefault(me, {}).setdefault(them, f"{rel} includes {name}")
    return edges


def strip_strings_and_comments_keep_includes(text: str) -> str:
    text = re.sub(r"//[^\n]*", "", text)
    return re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)


def include_cycles(top: pathlib.Path):
    """Every circle of the folder include graph, each once, with the includes that close it."""
    return graph_cycles(include_graph(top))


def class_cycles(top: pathlib.Path):
    """Every circle of the class include graph of the CLASS_LEVEL_FOLDERS."""
    return graph_cycles(class_graph(top))


def graph_cycles(edges):
    problems = []
    seen = set()
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(edges.get(node, {})):
            if state.get(nxt) == "open":
                circle = stack[stack.index(nxt):] + [nxt]
                key = frozenset(circle)
                if key not in seen:
                    seen.add(key)
                    steps = "; ".join(edges[a][b] for a, b in zip(circle, circle[1:]))
                    problems.append(f"source: include circle {' -> '.join(circle)} ({steps})")
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = "done"

    for node in sorted(edges):
        if node not in state:
            visit(node)
    return problems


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
            problems += name_problems(pathlib.PurePosixPath(rel.as_posix()), strip_strings(text))
            ids_by_name = rel.as_posix().startswith(ID_ROOTS) and rel.as_posix() not in ID_HEADERS
            for lineno, line in enumerate(strip_strings_and_comments(text).split("\n"), 1):
                if NULL_RE.search(line):
                    problems.append(f"{rel}:{lineno}: NULL (use nullptr)")
                if ids_by_name:
                    for pattern, what in BARE_ID_RES:
                        if pattern.search(line):
                            problems.append(f"{rel}:{lineno}: {what}")
    if (top / "source").is_dir():
        problems += include_cycles(top)
        problems += class_cycles(top)
    for p in problems:
        print(p)
    print(f"style check: {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
