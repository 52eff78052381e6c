#!/usr/bin/env bash
# Checks that need the release build; $1 is its build directory.
set -euo pipefail
build="${1:?usage: release_checks.sh BUILD_DIR}"
zavel="$build/host/zavel"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

fail() { echo "release check failed: $*" >&2; exit 1; }

echo "-- headless run: 700 frames, saves in an empty folder (never the player's own)"
"$zavel" --headless --frames 700 --data-dir "$tmp/d" --analytics-log "$tmp/analytics.jsonl" 2>"$tmp/log" ||
  fail "the 700-frame run exited $?"
[ -s "$tmp/analytics.jsonl" ] || fail "no analytics reports in --analytics-log"
for f in data_player_0.dat data_weapon_0.dat data_tool_0.dat data_pve_0.dat; do
  [ -s "$tmp/d/data/$f" ] || fail "no $f after the headless run"
  grep -q '<plist' "$tmp/d/data/$f" || fail "$f is not a property list"
done
last=0
for banner in '---MainScene::init---' '---CResourceManager::Init---' '---MainScene::onEnter---' \
              '-----CGameManager::onLoadingFinish-----' 'quitting: frame limit reached' '---MainScene::onExit---'; do
  line=$(grep -n -F -- "$banner" "$tmp/log" | head -1 | cut -d: -f1)
  [ -n "$line" ] || fail "the log lacks $banner"
  [ "$line" -gt "$last" ] || fail "$banner is out of order in the log"
  last=$line
done

echo "-- start-up time: process start to the first window, tables parsed (aim: under 150 ms)"
for run in 1 2 3; do
  rm -rf "$tmp/s"
  start=$(date +%s%N)
  "$zavel" --headless --frames 1 --data-dir "$tmp/s" 2>"$tmp/slog" || fail "the start-up run exited $?"
  end=$(date +%s%N)
  inside=$(grep -o 'start-up: [0-9.]* ms' "$tmp/slog" | head -1)
  echo "   run $run: whole process $(( (end - start) / 1000000 )) ms; ${inside:-start-up not logged}"
done

echo "-- an unknown flag exits 2"
set +e
"$zavel" --no-such-flag 2>/dev/null
rc=$?
set -e
if [ "$rc" -ne 2 ]; then
  fail "unknown flag exited $rc, expected 2"
fi

echo "-- data check on the shipped data, with every picture, sheet, figure and sound it names"
"$zavel" --check-data --assets assert --check-assets

echo "-- every sound of the sound table ships as a playable file"
python3 "$(dirname "$0")/../tools/make_sounds.py" --check

echo "-- every picture the tables and the code name has a file or a manifest size"
python3 "$(dirname "$0")/../tools/make_art_manifest.py" --check

echo "-- animation placeholders cover the avatar and effect tables"
python3 "$(dirname "$0")/../tools/make_placeholders.py" --check
