#!/usr/bin/env bash
# Builds the game (release) and runs it. Arguments go to the game, e.g. --headless.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
zavel_install_deps
cmake --preset release >/dev/null
cmake --build --preset release --target zavel
exec build/release/host/zavel "$@"
