#!/usr/bin/env python3
"""Source rules the compiler does not enforce: ASCII-only sources, '#pragma once'
in every header, and no NULL (nullptr is the null pointer here)."""
import pathlib
import re
import sys

ROOTS = ["engine", "source", "host", "tests", "bench", "fuzz", "tools"]
SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
NULL_RE = re.compile(r"\bNULL\b")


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
            for lineno, line in enumerate(strip_strings_and_comments(text).split("\n"), 1):
                if NULL_RE.search(line):
                    problems.append(f"{rel}:{lineno}: NULL (use nullptr)")
    for p in problems:
        print(p)
    print(f"style check: {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
