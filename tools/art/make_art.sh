#!/usr/bin/env bash
# Installs what the art tool needs when it is missing, then draws every picture into assert/.
# Arguments go to make_art.py (--only NAME,..., --check, --list).
set -euo pipefail
cd "$(dirname "$0")"
need=()
/usr/bin/python3 -c "import PIL" 2>/dev/null || need+=(python3-pil)
command -v rsvg-convert >/dev/null || need+=(librsvg2-bin)
[ -f /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf ] || need+=(fonts-quicksand)
[ -f /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf ] || need+=(fonts-dejavu-core)
if [ ${#need[@]} -gt 0 ]; then
    apt-get install -y "${need[@]}"
fi
[ -d node_modules/fluentui-emoji ] || npm ci --no-audit --no-fund
exec /usr/bin/python3 make_art.py "$@"
