#!/usr/bin/env bash
# Checks that need the release build; $1 is its build directory.
set -euo pipefail
build="${1:?usage: release_checks.sh BUILD_DIR}"

echo "-- headless smoke run: 600 frames, saves in a fresh folder (never the player's own)"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$build/host/zavel" --headless --frames 600 --data-dir "$data/zavel" --analytics-log "$data/analytics.jsonl"
if [ ! -d "$data/zavel" ]; then
  echo "release check failed: --data-dir was not created" >&2
  exit 1
fi

echo "-- an unknown flag exits 2"
set +e
"$build/host/zavel" --no-such-flag 2>/dev/null
rc=$?
set -e
if [ "$rc" -ne 2 ]; then
  echo "release check failed: unknown flag exited $rc, expected 2" >&2
  exit 1
fi

echo "-- data check on the shipped data"
"$build/host/zavel" --check-data --assets assert

echo "-- animation placeholders cover the avatar and effect tables"
python3 "$(dirname "$0")/../tools/make_placeholders.py" --check
