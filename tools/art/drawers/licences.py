"""assert/LICENCES.txt: every source the shipped pictures come from, with its licence text."""
import json
import pathlib

import paint
from registry import drawer

MICROSOFT_MIT = """MIT License

Copyright (c) Microsoft Corporation.

Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all
copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
SOFTWARE.
"""


def _read(path):
    p = pathlib.Path(path)
    return p.read_text(encoding="utf-8", errors="replace") if p.is_file() else f"(missing on the machine that drew the art: {p})\n"


@drawer("licences", "assert/LICENCES.txt: the sources of the pictures and their licences")
def licences(ctx):
    pkg = paint.EMOJI_DIR.parent.parent
    version = "?"
    try:
        version = json.loads((pkg / "package.json").read_text())["version"]
    except (OSError, ValueError, KeyError):
        pass
    rule = "=" * 78 + "\n"
    parts = [
        "Sources of the pictures shipped in this folder\n" + rule,
        "Every picture, sprite sheet and skeleton descriptor here is drawn by the game's art tool\n"
        "(tools/art/) from the game's own tables and layouts. Its sources:\n\n"
        f"1. Fluent UI Emoji by Microsoft (https://github.com/microsoft/fluentui-emoji), MIT licence,\n"
        f"   as packaged in the npm package \"fluentui-emoji\" {version} (MIT licence). The \"modern\"\n"
        "   SVGs are rendered, scaled, recoloured and combined with drawn shapes for the figures,\n"
        "   items and effects.\n"
        "2. Quicksand Bold (text pictures, digits) and DejaVu Sans Bold (characters Quicksand lacks),\n"
        "   from Debian's fonts-quicksand (SIL Open Font Licence 1.1) and fonts-dejavu-core\n"
        "   (Bitstream Vera / DejaVu licence). Only rendered letters are shipped, no font file.\n"
        "3. Shapes drawn by the art tool's own code (panels, bars, guns, bullets, boats, the sea and\n"
        "   sky, effects): the game's own work.\n\n",
        rule + "Fluent UI Emoji (Microsoft)\n" + rule + MICROSOFT_MIT + "\n",
        rule + "npm package fluentui-emoji\n" + rule + _read(pkg / "LICENSE") + "\n",
        rule + "Quicksand (Debian fonts-quicksand, copyright file)\n" + rule +
        _read("/usr/share/doc/fonts-quicksand/copyright") + "\n",
        rule + "DejaVu fonts (Debian fonts-dejavu-core, copyright file)\n" + rule +
        _read("/usr/share/doc/fonts-dejavu-core/copyright"),
    ]
    ctx.out.text("LICENCES.txt", "".join(parts))
