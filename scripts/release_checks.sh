#!/usr/bin/env bash
# Checks that need the release build; $1 is its build directory.
set -euo pipefail
build="${1:?usage: release_checks.sh BUILD_DIR}"
zavel="$build/host/zavel"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# What the checks leave to look at afterwards (pictures of the screens): kept after the run.
out="${ZAVEL_CHECKS_OUT:-$build/release_checks}"
rm -rf "$out"
mkdir -p "$out"

fail() { echo "release check failed: $*" >&2; exit 1; }
# The four save files a run must leave in its data folder $1 ($2 names the run).
saves_written() {
  for f in data_player_0.dat data_weapon_0.dat data_tool_0.dat data_pve_0.dat; do
    [ -s "$1/data/$f" ] || fail "no $f after $2"
    grep -q '<plist' "$1/data/$f" || fail "$f after $2 is not a property list"
  done
}

echo "-- headless run: 700 frames, saves in an empty folder (never the player's own)"
"$zavel" --headless --frames 700 --data-dir "$tmp/d" --analytics-log "$tmp/analytics.jsonl" 2>"$tmp/log" ||
  fail "the 700-frame run exited $?"
[ -s "$tmp/analytics.jsonl" ] || fail "no analytics reports in --analytics-log"
saves_written "$tmp/d" "the headless run"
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

echo "-- cmake --install: the program, its data, a desktop entry and the icon in the icon theme's sizes"
cmake --install "$build" --prefix "$tmp/inst" >/dev/null || fail "cmake --install exited $?"
for f in bin/zavel share/zavel/assert/icon/zavel_128.png share/applications/zavel.desktop \
         share/icons/hicolor/48x48/apps/zavel.png share/icons/hicolor/128x128/apps/zavel.png \
         share/icons/hicolor/256x256/apps/zavel.png; do
  [ -s "$tmp/inst/$f" ] || fail "the install lacks $f"
done
grep -qx 'Icon=zavel' "$tmp/inst/share/applications/zavel.desktop" || fail "the desktop entry names no icon"
grep -qx 'Exec=zavel' "$tmp/inst/share/applications/zavel.desktop" || fail "the desktop entry starts no zavel"

echo "-- data check on the shipped data, with every picture, sheet, figure and sound it names"
"$zavel" --check-data --assets assert --check-assets

echo "-- every sound of the sound table ships as a playable file at CD rate, unclipped, seamless, in budget"
# Debian's own Python: the sound tool needs numpy and Pillow (scripts/deps.sh installs them).
/usr/bin/python3 "$(dirname "$0")/../tools/make_sounds.py" --check
/usr/bin/python3 "$(dirname "$0")/../tools/make_sounds.py" --self-test >"$tmp/sounds_self_test.txt" ||
  { cat "$tmp/sounds_self_test.txt" >&2; fail "the sound check missed a planted fault"; }
/usr/bin/python3 "$(dirname "$0")/../tools/make_sounds.py" --pictures "$out/sounds" >/dev/null
echo "   a waveform and spectrogram of every sound: $out/sounds/"

echo "-- every picture the tables and the code name has a file or a manifest size"
python3 "$(dirname "$0")/../tools/make_art_manifest.py" --check

echo "-- animation placeholders cover the avatar and effect tables"
python3 "$(dirname "$0")/../tools/make_placeholders.py" --check

tools="$(dirname "$0")/../tools"

# The road a new player takes: skip the comic, tap the title's start, tap level 1 on the map.
# The loading screen must end by opening the battle screen, and the quit save the four files.
# $1 names the run; the rest is the command that runs the game.
printf '10 down 1180 670\n11 up 1180 670\n200 down 640 150\n201 up 640 150\n240 down 150 180\n241 up 150 180\n' \
  >"$tmp/road.txt"
road_check() {
  local what="$1"; shift
  rm -rf "$tmp/road"
  "$@" --frames 420 --mute --data-dir "$tmp/road" --script "$tmp/road.txt" >"$tmp/road.log" 2>&1 ||
    fail "the scripted road ($what) exited $?"
  grep -q 'loading: level 1 is loaded, the battle screen opens' "$tmp/road.log" ||
    fail "the scripted road ($what) did not reach the battle screen"
  saves_written "$tmp/road" "the scripted road ($what)"
}
echo "-- headless: the road from a fresh folder (comic skipped, title start, level 1) to the battle"
road_check "headless" "$zavel" --headless

# Whole battles from a fresh folder, headless, by the input scripts of tests/ui/battle/scripts, on
# level 2 started as the map starts it (level 1 is the tutorial, which the play-through walks):
# lost (paused and continued on the way, the revive offer left to run out) and won; each must end
# on the result screen. Then, with a rage potion put into the won run's level file, the refill
# offer. A picture of every window each run reached goes to $out/windows/<run>/.
scripts="$(dirname "$0")/../tests/ui/battle/scripts"
battle_check() {
  local what="$1" frames="$2" ending="$3"; shift 3
  "$zavel" --headless --mute --frames "$frames" --seed 7 --level 2 --data-dir "$tmp/$what" --script "$scripts/$what.txt" \
    --window-shots "$out/windows/$what" --screenshot "$tmp/$what.last.txt" >"$tmp/$what.log" 2>&1 ||
    fail "the $what run exited $?"
  grep -q -F -- "$ending" "$tmp/$what.log" || fail "the $what run did not end on the result screen ($ending)"
  for id in "$@"; do
    [ -s "$out/windows/$what/window_$id.txt" ] || fail "the $what run never showed window $id"
  done
}
echo "-- headless: a battle lost ends on the result screen (pause, revive offer, banner, result)"
battle_check lost_battle 5400 'BattleResult::post level 2 lost' 16 7 15 5
grep -q 'art=gui/background/battle_fail_bg.png' "$tmp/lost_battle.last.txt" || fail "the lost run's last frame is no loss"
echo "-- headless: a battle won ends on the result screen (banner with the new tool, result)"
battle_check won_battle 6600 'BattleResult::post level 2 won' 15 5
grep -q 'text="Barrel unlocked!"' "$out/windows/won_battle/window_15.txt" || fail "the banner did not show the new tool"
echo "-- headless: the refill offer of a player who owns a rage potion"
cp -r "$tmp/won_battle" "$tmp/refill"
python3 - "$tmp/refill/data/data_pve_0.dat" <<'PYEOF'
import json, plistlib, sys
with open(sys.argv[1], "rb") as f:
    d = plistlib.load(f)
v = json.loads(d["pve"])
v["otherList"] = (v.get("otherList") or []) + [{"id": 4, "num": 2}]
d["pve"] = json.dumps(v, separators=(",", ":"))
with open(sys.argv[1], "wb") as f:
    plistlib.dump(d, f)
PYEOF
battle_check refill 900 'window shot: window 17' 17
grep -q 'text="Rage Potion"' "$out/windows/refill/window_17.txt" || fail "the refill offer did not show the potion"

# Every other window a player can reach, each in a run of its own: from a fresh folder (the comic,
# the title, the map, the first level's tutorial) or from a played folder (the won run's, with the
# tutorial done, coins to spend and level 12 reached). Touches are in game points, y upwards.
# $1 names the run (its pictures go to $out/windows/<run>/), $2 the frames, $3 the folder it
# starts from (fresh or played), $4 the touches (printf text); the rest are the windows it must show.
cp -r "$tmp/won_battle" "$tmp/played"
python3 - "$tmp/played/data" <<'PYEOF'
import json, plistlib, sys
def patch(name, key, **values):
    path = f"{sys.argv[1]}/{name}"
    with open(path, "rb") as f:
        d = plistlib.load(f)
    v = json.loads(d[key])
    v.update(values)
    d[key] = json.dumps(v, separators=(",", ":"))
    with open(path, "wb") as f:
        plistlib.dump(d, f)
patch("data_player_0.dat", "player", guide=0, guide_next=0, coin=99999, gold=999)
patch("data_pve_0.dat", "pve", curLevel={"level": 12})
PYEOF
# The same player with empty pockets, for the refusals.
cp -r "$tmp/played" "$tmp/poor"
python3 - "$tmp/poor/data/data_player_0.dat" <<'PYEOF'
import json, plistlib, sys
with open(sys.argv[1], "rb") as f:
    d = plistlib.load(f)
v = json.loads(d["player"])
v.update(coin=0, gold=0)
d["player"] = json.dumps(v, separators=(",", ":"))
with open(sys.argv[1], "wb") as f:
    plistlib.dump(d, f)
PYEOF
window_run() {
  local what="$1" frames="$2" from="$3" touches="$4"; shift 4
  rm -rf "$tmp/w_$what"
  [ "$from" = fresh ] || cp -r "$tmp/$from" "$tmp/w_$what"
  printf "$touches" >"$tmp/$what.txt"
  "$zavel" --headless --mute --frames "$frames" --seed 7 --data-dir "$tmp/w_$what" --script "$tmp/$what.txt" \
    --window-shots "$out/windows/$what" >"$tmp/w_$what.log" 2>&1 || fail "the window run $what exited $?"
  for id in "$@"; do
    [ -s "$out/windows/$what/window_$id.txt" ] || fail "the window run $what never showed window $id"
  done
}
# A picture of one frame of a run ($1 names it, $2 the frame, $3 the folder, $4 the touches).
frame_shot() {
  local what="$1" frame="$2" from="$3" touches="$4"
  "$zavel" --help | grep -q -- '--screenshot' || return 0
  rm -rf "$tmp/f_$what"
  [ "$from" = fresh ] || cp -r "$tmp/$from" "$tmp/f_$what"
  printf "$touches" >"$tmp/f_$what.txt"
  mkdir -p "$out/windows/frames"
  "$zavel" --headless --mute --frames "$((frame + 1))" --seed 7 --data-dir "$tmp/f_$what" --script "$tmp/f_$what.txt" \
    --screenshot "$out/windows/frames/$what.png@$frame" >/dev/null 2>&1 || fail "the frame run $what exited $?"
}
echo "-- headless: a picture of every window a player reaches"
start='200 down 640 150\n201 up 640 150\n'          # the title's start
signin='400 down 240 400\n401 up 240 400\n'          # the sign-in's first box, its reward, then a tap outside
signed="$start$signin"'700 down 640 700\n701 up 640 700\n'
window_run comic 200 fresh '' 18
window_run road 1400 fresh '10 down 1180 670\n11 up 1180 670\n'"$start"'240 down 150 180\n241 up 150 180\n' 12 0 1 11 22
window_run title 300 played '' 12
window_run quit 300 played '200 back\n' 12 3
window_run settings 400 played '200 down 80 70\n201 up 80 70\n' 16
window_run gift_code 400 played '200 down 1200 650\n201 up 1200 650\n' 20
window_run sign_in 600 played "$signed" 0 8 13
window_run shop 1000 played "$signed"'800 down 1170 55\n801 up 1170 55\n' 6
window_run shop_info 1300 played "$signed"'800 down 1170 55\n801 up 1170 55\n1000 down 378 517\n1001 up 378 517\n' 6 22
window_run slot 1100 played "$signed"'800 down 110 55\n801 up 110 55\n' 1 21
window_run pack 1000 played "$signed"'800 down 1200 460\n801 up 1200 460\n' 23
window_run pack_bought 1300 played "$signed"'800 down 1200 460\n801 up 1200 460\n1000 down 825 187\n1001 up 825 187\n' 23 24
window_run toast 1300 poor "$signed"'800 down 1170 55\n801 up 1170 55\n1000 down 1027 365\n1001 up 1027 365\n' 6 4
# The first level's opening dialogue: the comic skipped, level 1 from the map, the new monster's
# description tapped away.
window_run dialogue 1400 fresh '10 down 1180 670\n11 up 1180 670\n'"$start"'240 down 150 180\n241 up 150 180\n600 down 640 360\n601 up 640 360\n700 down 640 360\n701 up 640 360\n' 22 14
for step in 330 560 800 1050 1300 1550; do frame_shot "comic_$step" "$step" fresh ''; done
# The toast fades out within its 20 frames: a picture of it while it is shown.
frame_shot toast 1030 poor "$signed"'800 down 1170 55\n801 up 1170 55\n1000 down 1027 365\n1001 up 1027 365\n'
for tab in 504 418 332 246 160; do
  frame_shot "shop_tab_$tab" 1100 played "$signed"'800 down 1170 55\n801 up 1170 55\n1000 down 97 '"$tab"'\n1001 up 97 '"$tab"'\n'
done

if "$zavel" --help | grep -q -- '--screenshot'; then
  for png in "$out"/windows/*/window_*.png "$out"/windows/frames/*.png; do
    python3 "$tools/png_check.py" expect "$png" 1280 720 >/dev/null || fail "the picture $png"
  done
fi
echo "   pictures of every window reached: $out/windows/"
echo "-- the windows' draw lists: no picture missing, no button without a picture or a caption"
python3 "$tools/window_shots_check.py" "$out/windows" ||
  fail "a window's draw list shows a missing picture or a button without a caption"

# The play-through player (bench/play): the whole game from a fresh folder through its real
# screens and touches, over every shipped map level, at most three tries a level; then the soak,
# a thousand battles in one process whose resident memory must stay flat.
playthrough="$build/bench/playthrough"
if [ -x "$playthrough" ]; then
  echo "-- play-through: the thirty map levels from a fresh start, at most three tries a level"
  "$playthrough" --levels 30 --tries 3 --data-dir "$tmp/play" >"$tmp/play.txt" 2>"$tmp/play.log" ||
    { cat "$tmp/play.txt" "$tmp/play.log" >&2; fail "the play-through did not win the thirty levels"; }
  sed 's/^/   /' "$tmp/play.txt"
  [ "$(grep -c '^level .* won ' "$tmp/play.txt")" -eq 30 ] || fail "the play-through did not report thirty won levels"
  awk '/^level / { game += $6; wall += $8 } END {
         if (wall > 0) printf "   game time over wall time of the battles: %.0f (aim: at least 200)\n", game * 1000 / wall }' \
    "$tmp/play.txt"

  echo "-- play-through soak: 1000 battles in one process, resident memory after the first and the last"
  "$playthrough" --battles 1000 --memory --data-dir "$tmp/soak" >"$tmp/soak.txt" 2>"$tmp/soak.log" ||
    { tail -5 "$tmp/soak.txt" "$tmp/soak.log" >&2; fail "the soak did not play its thousand battles"; }
  tail -1 "$tmp/soak.txt" | sed 's/^/   /'
  first=$(tail -1 "$tmp/soak.txt" | sed -n 's/.*rss first \([0-9]*\) kB.*/\1/p')
  last=$(tail -1 "$tmp/soak.txt" | sed -n 's/.*last \([0-9]*\) kB.*/\1/p')
  [ -n "$first" ] && [ -n "$last" ] || fail "the soak reported no memory"
  [ $((last - first)) -le 2048 ] || fail "the soak's memory grew by $((last - first)) kB (aim: within 2048)"
  [ "$last" -le 65536 ] || fail "the soak ended at $last kB (aim: under 64 MB)"
else
  echo "-- play-through: not in this build ($playthrough); built with the tests or the benchmarks"
fi

if "$zavel" --help | grep -q -- '--screenshot'; then
  echo "-- the window on SDL's dummy drivers: 120 frames, exit 0"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$zavel" --frames 120 --data-dir "$tmp/w" 2>"$tmp/wlog" ||
    fail "the 120-frame window run exited $?"
  grep -q '^\[I\]' "$tmp/wlog" && fail "a player's window run printed info lines (warnings and errors only)"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$zavel" --frames 120 --data-dir "$tmp/w" --log-level info \
    2>"$tmp/wlog" || fail "the 120-frame window run with --log-level info exited $?"
  grep -q 'window: 1280x720' "$tmp/wlog" || fail "the window run opened no 1280x720 window"

  echo "-- a level played in the window: a running battle draws the HUD, the hero, monsters and bullets"
  printf '200 down 900 300\n230 move 950 350\n260 move 1000 250\n' >"$tmp/fire.txt"
  for shot in battle.txt battle.png; do
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ZAVEL_FIXED_STEP=1 "$zavel" --level 2 --frames 300 --data-dir "$tmp/l$shot" \
      --script "$tmp/fire.txt" --screenshot "$tmp/$shot" 2>/dev/null || fail "the level run exited $?"
  done
  for drawn in 'name=icon_gun_bg' 'name=bg_hp_my' 'name=bg_hp_monster' '^armature .*art=hero' '^armature .*art=grunt' \
               'art=icon/bullet/'; do
    grep -q -- "$drawn" "$tmp/battle.txt" || fail "the running battle's draw list lacks $drawn"
  done
  python3 "$tools/png_check.py" expect "$tmp/battle.png" 1280 720 || fail "the running battle's screenshot"

  echo "-- a battle in motion, headless: frames of one seeded level 2 with shots, a hit and a bomb's blast"
  # The same seed and touches give the same battle, so one run per frame shows its motion.
  printf '200 down 1150 400\n300 move 1100 380\n360 up 1100 380\n380 down 666 55\n390 move 900 250\n400 move 1050 300\n410 up 1050 300\n430 down 1100 350\n560 up 1100 350\n' \
    >"$tmp/motion.txt"
  mkdir -p "$out/battle_motion"
  for frame in 330 440 476 484 492 500; do
    for shot in "$out/battle_motion/frame_$frame.png" "$tmp/motion_$frame.txt"; do
      rm -rf "$tmp/m"
      "$zavel" --headless --mute --seed 7 --level 2 --frames "$frame" --data-dir "$tmp/m" --script "$tmp/motion.txt" \
        --screenshot "$shot" 2>/dev/null || fail "the battle-in-motion run to frame $frame exited $?"
    done
    python3 "$tools/png_check.py" expect "$out/battle_motion/frame_$frame.png" 1280 720 >/dev/null ||
      fail "the battle-in-motion picture of frame $frame"
    ! grep -q 'art=[^ ]* missing' "$tmp/motion_$frame.txt" || fail "frame $frame of the battle draws missing art"
  done
  grep -q 'text="-' "$tmp"/motion_*.txt || fail "the battle in motion shows no hit number"
  grep -q 'art=effect/hit_spark' "$tmp"/motion_*.txt || fail "the battle in motion shows no hit spark"
  grep -q 'art=effect/explosion_big' "$tmp"/motion_*.txt || fail "the battle in motion shows no blast"
  echo "   pictures of the battle in motion: $out/battle_motion/"

  echo "-- a headless screenshot of the first window (the quit box the back key opens)"
  printf '5 back\n' >"$tmp/back.txt"
  "$zavel" --headless --frames 60 --data-dir "$tmp/h" --script "$tmp/back.txt" --screenshot "$tmp/h.png" \
    2>/dev/null || fail "the headless screenshot run exited $?"
  python3 "$tools/png_check.py" expect "$tmp/h.png" 1280 720 || fail "the headless screenshot"

  echo "-- no display and no --headless: exit 2 with a message naming --headless"
  set +e
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$zavel" --frames 5 --data-dir "$tmp/n" 2>"$tmp/nlog"
  rc=$?
  set -e
  [ "$rc" -eq 2 ] || fail "without a display the game exited $rc, expected 2"
  grep -q -- '--headless' "$tmp/nlog" || fail "the no-display message does not name --headless"

  if command -v xvfb-run >/dev/null; then
    echo "-- under Xvfb: a real click on the quit box's cancel button through the letterbox closes it"
    # The game adapts to 1280x720; the window is then made square, so the game shows
    # in a band 562 pixels high. The cancel button (game point 510, 252) is then at
    # window point 398, 584.
    cat >"$tmp/x.sh" <<XEOF
set -e
"$zavel" --window 1280x720 --frames 240 --mute --data-dir "\$1.d" --script "$tmp/back.txt" --screenshot "\$1" \
  >"\$1.log" 2>&1 &
pid=\$!
python3 "$tools/x11_drive.py" resize Zavel 1000 1000
sleep 1.5
if [ "\$2" = click ]; then python3 "$tools/x11_drive.py" click Zavel 398 584; fi
wait \$pid
XEOF
    xvfb-run -a -s "-screen 0 1280x1024x24" sh "$tmp/x.sh" "$tmp/before.png" none || fail "the Xvfb run exited $?"
    xvfb-run -a -s "-screen 0 1280x1024x24" sh "$tmp/x.sh" "$tmp/after.png" click || fail "the Xvfb run exited $?"
    python3 "$tools/png_check.py" expect "$tmp/before.png" 1000 1000 || fail "the window screenshot"
    python3 "$tools/png_check.py" differ "$tmp/before.png" "$tmp/after.png" >/dev/null ||
      fail "the click on the cancel button did not change the screen"

    echo "-- under Xvfb: the road from a fresh folder (comic skipped, title start, level 1) to the battle"
    road_check "window" env ZAVEL_FIXED_STEP=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$zavel" --window 1280x720 \
      --log-level info
  fi
fi
