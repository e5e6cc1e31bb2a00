#!/usr/bin/env bash
# soak.sh arcade|gunner MINUTES [BUILD_DIR]
# A soak run: starts one game from BUILD_DIR (default build/; build-asan/ for the sanitizer tree)
# in an Xvfb server of its own, drives it with seeded random input (SOAK_SEED, default 1) for
# MINUTES, and then closes its window with the close box.
#   VxGloam: the menu, play with clicks all over the field, dying, the game-over screen, the
#   records screen, new games.
#   ridgegun: the settings dialog with random settings, then looking, walking, charging and
#   launching rockets, the scope, and the window losing and regaining the focus.
# It fails on a crash or any nonzero exit, a sanitizer report, an OpenGL error (Mesa prints
# every one with MESA_DEBUG=1), a hang (no frame shown for 10 seconds, counted by the
# frame_counter library loaded with LD_PRELOAD), or resident memory still growing after the
# game has settled: more than 5 per cent between minute 2 and the end, or, for runs shorter
# than 3 minutes, between half a minute and the end (judged in the ordinary tree only; see the
# end). A run too short for that (under a minute) fails the memory check rather than passing
# it unjudged. The resident memory is sampled every 10 seconds and printed at the end.
set -euo pipefail

usage() { echo "usage: soak.sh arcade|gunner MINUTES [BUILD_DIR]" >&2; exit 2; }
(($# >= 2)) || usage
game=$1 minutes=$2
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${3:-$root/build}" && pwd)
[[ $minutes =~ ^[0-9]+(\.[0-9]+)?$ ]] || usage
seconds=$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 }')
RANDOM=${SOAK_SEED:-1}

case "$game" in
  arcade) ready=$build/arcade program=$ready/VxGloam ;;
  gunner) ready=$build/gunner program=$ready/ridgegun ;;
  *) usage ;;
esac
counter=$build/tools/frame_counter/libframe_counter.so
closer=$build/tools/x11_close/x11_close
for f in "$program" "$counter" "$closer"; do
  [[ -e $f ]] || { echo "soak: $f is missing (build first)" >&2; exit 2; }
done

work=$(mktemp -d)
pid=0 xvfb=0 monitor=0
# A game that is still running here has failed the run: it goes at once, with any child (SDL
# shows its message boxes from one), since SDL takes SIGTERM for a quit request that a hung or
# boxed game never reads, and an orphan would hold our output pipe and the shared lock.
cleanup() {
  if ((pid > 0)); then kill -KILL $(pgrep -P "$pid") "$pid" 2>/dev/null || true; fi
  for p in "$monitor" "$xvfb"; do
    if ((p > 0)); then kill "$p" 2>/dev/null || true; fi
  done
  rm -rf "$work"
}
trap cleanup EXIT

say() { echo "soak $game: $*"; }
print_memory() {
  echo "resident memory (seconds: MB):"
  awk '{ printf "  %4d: %.1f\n", $1, $2 / 1024 }' "$work/memory"
}
fail() {
  echo "FAIL: soak $game: $*" >&2
  if [[ -s $work/stderr ]]; then
    echo "  the game's standard error (last 80 lines):" >&2
    tail -n 80 "$work/stderr" | sed 's/^/  stderr: /' >&2
  fi
  [[ -s $work/memory ]] && print_memory >&2
  exit 1
}

# -- The X server ---------------------------------------------------------------------------------
# A display of our own: one whose lock file does not exist, so no key or click of ours can land
# in another program's server. Xvfb itself refuses a display taken since we looked.
for n in $(seq 90 190); do
  [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 1 50); do
    kill -0 "$xvfb" 2>/dev/null || break
    xdpyinfo -display ":$n" >/dev/null 2>&1 && break
    sleep 0.1
  done
  if kill -0 "$xvfb" 2>/dev/null && xdpyinfo -display ":$n" >/dev/null 2>&1; then
    export DISPLAY=:$n
    break
  fi
  kill "$xvfb" 2>/dev/null || true
  xvfb=0
done
((xvfb > 0)) || { echo "soak: no free X display" >&2; exit 2; }

# -- The game -------------------------------------------------------------------------------------
# It runs in a scratch copy of the ready-to-run folder, so the build's own files stay as they are;
# ridgegun's settings file goes there too (XDG_CONFIG_HOME), never to the runner's own folder.
case "$game" in
  arcade) cp -r "$ready/data" "$work/"; printf '0' >"$work/bs.vxt" ;;
  gunner) cp -r "$ready/models" "$ready/textures" "$work/" ;;
esac
# The sanitizer tree says how its sanitizers run (exit code, leak suppressions) in one file.
if [[ -f $build/sanitizer.env ]]; then
  while IFS= read -r line; do export "${line?}"; done <"$build/sanitizer.env"
fi
printf '%20d\n' 0 >"$work/frames"
start_time=$(date +%s)
(cd "$work" && XDG_CONFIG_HOME="$work/config" MESA_DEBUG=1 VX_FRAME_COUNT_FILE="$work/frames" LD_PRELOAD="$counter${LD_PRELOAD:+:$LD_PRELOAD}" \
  exec "$program" 2>"$work/stderr") &
pid=$!

elapsed() { echo $(($(date +%s) - start_time)); }
frames() { tr -d ' \n' <"$work/frames"; }

# The watcher: every second it compares the frame count with the last one, and every 10 seconds
# it writes "seconds resident-kB" to the memory log. Once the driver has created the file
# "watching" (when the game's window is up), a count that stands still for 10 seconds writes
# the file "hang".
watch_game() {
  local last=-1 still=0 next_sample=0 now rss count
  while kill -0 "$pid" 2>/dev/null; do
    now=$(elapsed)
    if ((now >= next_sample)); then
      rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
      [[ -n $rss ]] && echo "$now $rss" >>"$work/memory"
      next_sample=$((next_sample + 10))
    fi
    count=$(frames)
    if [[ -f $work/watching && $count == "$last" ]]; then
      still=$((still + 1))
      ((still >= 10)) && echo "no frame for $still seconds after frame $count, at $now s" >"$work/hang"
    else
      still=0
    fi
    last=$count
    sleep 1
  done
}
watch_game &
monitor=$!

# Everything that fails the run while the game is still going.
check() {
  if ! kill -0 "$pid" 2>/dev/null; then
    local code=0
    wait "$pid" || code=$?
    pid=0
    fail "the game ended by itself after $(elapsed) s with exit code $code"
  fi
  [[ -f $work/hang ]] && fail "hang: $(cat "$work/hang")"
  check_output
}
check_output() {
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|Sanitizer:DEADLYSIGNAL' "$work/stderr"; then
    fail "sanitizer report"
  fi
  if grep -q 'Mesa: User error' "$work/stderr"; then
    fail "OpenGL error: $(grep -m1 'Mesa: User error' "$work/stderr")"
  fi
}

find_window() {
  timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -n 1
}

# Random numbers come from $RANDOM in this shell only (never inside $(...): a subshell's draws
# are reseeded and lost), so one seed gives one run. pause A B sleeps A to B tenths of a second.
pause() {
  local tenths=$(($1 + RANDOM % ($2 - $1 + 1)))
  sleep "$((tenths / 10)).$((tenths % 10))"
}

# A key held as a player holds it: the games read some keys only in passes that draw a frame.
press() {
  for key in "$@"; do
    xdotool keydown "$key"; sleep 0.12; xdotool keyup "$key"; sleep 0.12
  done
}

# -- VxGloam --------------------------------------------------------------------------------------
shot() { import -window "$wid" "$work/shot.png"; }
# Pixels of region WxH+X+Y of the last screenshot for which an fx condition holds (r, g, b in 0..1).
count_where() {
  convert "$work/shot.png" -crop "$1" +repage -fx "($2)?1:0" -format '%[fx:int(mean*w*h+0.5)]' info:
}
RED='r>0.75 && g<0.25 && b<0.25'
# Which screen VxGloam shows, from a screenshot: the menu has its red title at the top left and
# one red entry at the right; the game-over screen is tinted magenta (no green at all); in play
# the red score stands at the top left; the records screen has none of these.
arcade_screen() {
  shot
  local entry=-1 i
  for i in 0 1 2; do
    (($(count_where "120x18+495+$((184 + 20 * i))" "$RED") > 20)) && entry=$i
  done
  if ((entry >= 0 && $(count_where 150x22+50+33 "$RED") > 20)); then
    echo "menu $entry"
    return
  fi
  if (($(count_where 100x50+680+20 'g<0.06 && r+b>0.2') > 2500)); then echo gameover; return; fi
  if (($(count_where 80x22+8+3 "$RED") > 20)); then echo play; else echo records; fi
}

# In the menu: play three times in four, otherwise the records; never "Выход" (entry 2).
arcade_menu() {
  local entry=$1 want=0 tries=0
  ((RANDOM % 4 == 0)) && want=1
  while ((entry != want)); do
    ((tries++ < 8)) || fail "the menu does not follow the arrows"
    if ((entry < want)); then press Down; else press Up; fi
    read -r _ entry <<<"$(arcade_screen)"
    [[ $entry =~ ^[0-9]$ ]] || fail "the menu went away while choosing"
  done
  press Return
  if ((want == 0)); then games=$((games + 1)); else records=$((records + 1)); fi
}

# In play: a few seconds of clicks all over the field and the Up key now and then; one round in
# four also clicks at the emplacement itself, whose own blasts end the game quickly.
arcade_play() {
  local clicks=$((5 + (RANDOM % 30))) suicide=$(((RANDOM % 4) == 0)) i
  for ((i = 0; i < clicks; i++)); do
    if ((suicide && i % 3 == 0)); then
      xdotool mousemove --window "$wid" $((390 + (RANDOM % 20))) $((290 + (RANDOM % 20))) click 1
    else
      xdotool mousemove --window "$wid" "$((RANDOM % 800))" "$((RANDOM % 600))" click 1
    fi
    ((RANDOM % 10 == 0)) && press Up
    pause 0 4
  done
}

soak_arcade() {
  wid=$(find_window '^Vx Gloam$') || fail "no game window"
  xdotool windowfocus --sync "$wid"
  touch "$work/watching"
  games=0 deaths=0 records=0
  local screen last=""
  while (($(elapsed) < seconds)); do
    check
    screen=$(arcade_screen)
    case "$screen" in
      menu*) arcade_menu "${screen#menu }" ;;
      play) arcade_play ;;
      gameover) [[ $last == gameover ]] || deaths=$((deaths + 1)); pause 3 20; press space ;;
      records) pause 3 20; press space ;;
    esac
    last=$screen
  done
  say "$games games, $deaths game-over screens, $records visits to the records; best score $(cat "$work/bs.vxt")"
}

# -- ridgegun -------------------------------------------------------------------------------------
# The settings dialog's controls, in the dialog's client pixels: the page control's pages begin
# at 10, 33; a control's centre is its page's origin plus its group box's and its own place.
click_in_dialog() { xdotool mousemove --window "$dialog" "$1" "$2" click 1; sleep 0.1; }
control() { click_in_dialog $((10 + $1 + $3 + 10)) $((33 + $2 + $4 + 8)); }

random_settings() {
  local choice
  # Page "Perfomance": one of each group of radio buttons, each check box kept or flipped, a
  # click somewhere on the gamma track bar.
  control 8 8 8 $((32 + 24 * (RANDOM % 3)))        # texture filtering
  control 120 8 8 $((32 + 24 * (RANDOM % 2)))      # filtering quality
  control 240 8 8 $((32 + 24 * (RANDOM % 3)))      # texture compression
  for choice in 32 56 80; do                 # landscape, clouds, sun
    ((RANDOM % 2 == 0)) && control 8 128 8 "$choice"
  done
  control 120 128 8 $((32 + 24 * (RANDOM % 3)))    # particle density
  ((RANDOM % 2 == 0)) && control 120 128 8 104   # long trail
  click_in_dialog $((18 + (RANDOM % 350))) $((33 + 288 + 14))
  # Page "Controls" (its tab at 150, 20), every other time: invert the mouse or not, and a
  # click on the sensitivity track bar.
  if ((RANDOM % 2 == 0)); then
    click_in_dialog 150 20
    ((RANDOM % 2 == 0)) && control 8 8 16 32
    click_in_dialog $((26 + (RANDOM % 330))) $((33 + 8 + 80 + 14))
  fi
}

# One random thing a player does in the battle, a few seconds at most.
gunner_action() {
  case $((RANDOM % 10)) in
    0 | 1) # look around
      xdotool mousemove --window "$wid" $((40 + (RANDOM % 560))) $((40 + (RANDOM % 400)))
      pause 1 10 ;;
    2 | 3) # walk
      local keys=(w a s d)
      local key=${keys[RANDOM % 4]}
      xdotool keydown "$key"; pause 2 20; xdotool keyup "$key"
      walks=$((walks + 1)) ;;
    4 | 5) # charge and launch
      xdotool mousedown 1; pause 1 25; xdotool mouseup 1
      rockets=$((rockets + 1))
      pause 2 10 ;;
    6) # the scope, on or off
      xdotool click 3; scopes=$((scopes + 1)); pause 2 15 ;;
    7) # the focus goes to the root window and comes back
      xdotool windowfocus "$root_window" || true
      pause 5 30
      xdotool windowfocus --sync "$wid" || true
      focus_losses=$((focus_losses + 1)) ;;
    *) pause 3 15 ;;
  esac
}

soak_gunner() {
  dialog=$(find_window '^Settings for Tolvane v0\.01$') || fail "no settings dialog"
  xdotool windowfocus --sync "$dialog"
  sleep 0.5
  random_settings
  click_in_dialog $((232 + 37)) $((368 + 12))  # Start
  wid=$(find_window '^(Form1|[0-9]+\.[0-9] FPS)$') || fail "no game window"
  xdotool windowfocus --sync "$wid" || true
  xdotool mousemove --window "$wid" 320 240
  touch "$work/watching"
  root_window=$(xwininfo -root | awk '/Window id:/ { print $4 }')
  walks=0 rockets=0 scopes=0 focus_losses=0
  while (($(elapsed) < seconds)); do
    check
    gunner_action
  done
  # The scope left on or the focus elsewhere is fine: the close box works either way.
  say "$rockets rockets, $walks walks, $scopes scope toggles, $focus_losses focus losses"
  say "caption at the end: $(xdotool getwindowname "$wid")"
}

# -- The run --------------------------------------------------------------------------------------
say "$program for $minutes min on $DISPLAY, seed ${SOAK_SEED:-1}"
"soak_$game"
check
xdotool mouseup 1 2>/dev/null || true
"$closer" "$wid"
code=0
for _ in $(seq 1 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the close box did not end the game within 30 s"
wait "$pid" || code=$?
pid=0
kill "$monitor" 2>/dev/null || true
wait "$monitor" 2>/dev/null || true
monitor=0
check_output
((code == 0)) || fail "exit code $code after the close box"
say "$(frames) frames shown in $(elapsed) s"

# -- Resident memory ------------------------------------------------------------------------------
# Growth is judged once the game has settled: from minute 2 to the end, or, in runs shorter than
# 3 minutes, from half a minute to the end. The first sample at or after that moment is the
# reference; the last sample is the end.
print_memory
settle=120
((seconds < 180)) && settle=30
read -r ref_time ref_kb <<<"$(awk -v s="$settle" '$1 >= s { print; exit }' "$work/memory")"
read -r end_time end_kb <<<"$(tail -n 1 "$work/memory")"
# Growth needs a stretch to be seen over: a run whose samples after the settling moment span
# less than 20 seconds (two samples past the reference) cannot be judged, and does not pass.
judge_span=20
judged=1
[[ -f $build/sanitizer.env ]] && judged=0
if [[ -z ${ref_kb:-} ]] || ((end_time - ref_time < judge_span)); then
  if ((judged)); then
    echo "FAIL: soak $game: too short to judge memory: growth is judged over at least" \
      "$judge_span s from $settle s on, and this run's samples end at ${end_time:-0} s" \
      "(soak for 1 minute or more)" >&2
    exit 1
  fi
  say "sanitizer tree: too short to show memory growth"
  echo "PASS: soak $game, $minutes min"
  exit 0
fi
growth=$(awk -v a="$ref_kb" -v b="$end_kb" 'BEGIN { printf "%.1f", (b - a) * 100 / a }')
say "resident memory ${ref_kb} kB at $ref_time s, ${end_kb} kB at $end_time s: $growth per cent"
# Under AddressSanitizer the resident memory holds the quarantine of freed blocks (up to 256 MB,
# filled and drained as the game allocates) and says little about growth: there the curve is
# only shown, and LeakSanitizer's check at exit stands for the judgement.
if ((!judged)); then
  say "sanitizer tree: memory growth not judged (LeakSanitizer checked the exit)"
elif awk -v g="$growth" 'BEGIN { exit !(g > 5) }'; then
  fail "resident memory grew by $growth per cent after $ref_time s"
fi
echo "PASS: soak $game, $minutes min"
