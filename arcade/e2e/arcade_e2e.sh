#!/usr/bin/env bash
# arcade_e2e.sh SCENARIO VXGLOAM DATA_DIR X11_CLOSE [FRAME_COUNTER]
# Runs the real VxGloam in the current X display (the test command's Xvfb), drives it with
# xdotool and checks what a player would see: exit codes, screens (pixel probes of a
# screenshot), and the best-score file. Each run happens in a scratch copy of the ready-to-run
# folder, so the build's own bs.vxt is never touched. Any sanitizer report on standard error fails
# the run (the sanitizer tree runs these same scenarios).
set -euo pipefail
scenario=$1 game=$2 data=$3 closer=$4 frame_counter=${5:-}

# The 4K scenario needs a screen of 3840 by 2160: it runs again inside an Xvfb of its own.
if [[ $scenario == scaled_4k && -z ${VX_E2E_OWN_SCREEN:-} ]]; then
  VX_E2E_OWN_SCREEN=1 exec xvfb-run -a -s "-screen 0 3840x2160x24" "$0" "$@"
fi

run_dir=$(mktemp -d)
pid=0
# A game held in its error box (an SDL box shown by a child process) outlives SIGTERM, and would
# keep CTest's output pipe open and the next test's box search busy: it goes with its children.
trap 'if ((pid > 0)); then kill -KILL $(pgrep -P "$pid") "$pid" 2>/dev/null || true; fi; rm -rf "$run_dir"' EXIT
cp -r "$data" "$run_dir/data"
printf '0' > "$run_dir/bs.vxt"

e2e_stderr=$run_dir/stderr e2e_shots=$run_dir
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/e2e_lib.sh"

start_game() {
  (cd "$run_dir" && exec "$game" 2>"$run_dir/stderr") &
  pid=$!
}

# The same, with every buffer swap counted into $run_dir/swaps (tools/frame_counter).
start_counted_game() {
  [[ -f "$frame_counter" ]] || fail "no frame counter library"
  (cd "$run_dir" && VX_FRAME_COUNT_FILE="$run_dir/swaps" LD_PRELOAD="$frame_counter${LD_PRELOAD:+:$LD_PRELOAD}" exec "$game" 2>"$run_dir/stderr") &
  pid=$!
}
swaps() { tr -d ' \n' < "$run_dir/swaps"; }
# Processor time (user and system, all threads) the game has used so far, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }

game_window() {
  wid=$(find_window '^Vx Gloam$') || fail "no window"
  focus "$wid"
}

# The "Application Error" box (or the one captioned by the argument) is an SDL message box; it
# has no name xdotool finds.
dismiss_error_box() {
  local caption=${1:-Application Error} box=""
  for _ in $(seq 1 50); do
    # The tree read fails now and then while SDL makes or drops a window: then look again.
    box=$(xwininfo -root -tree 2>/dev/null | awk -v c="\"$caption\"" 'index($0, c) {print $1; exit}') || true
    [[ -n "$box" ]] && break
    sleep 0.2
  done
  [[ -n "$box" ]] || fail "no $caption box"
  xdotool windowfocus --sync "$box"
  xdotool key Return
}

# Art files that cannot be read, one row per kind of refusal, beside the missing one: the
# scenario, the file spoilt (gone, or cut to its first N bytes, or bytes overwritten in place at
# an offset), the caption of the box, what its message must say, and the exit code: a file that
# cannot be read to its end ends the game as a missing one does; a picture the decoder refuses
# is reported and the game goes on without it.
declare -A bad_art=(
  [missing_art]='char.tga|gone|Application Error|File not found|1'
  [hostile_tga_header]='char.tga|cut 10|Application Error|char.tga|1'   # ends inside the header
  [hostile_tga_pixels]='char.tga|poke 12 ff7fff7f|TGA File Error|char.tga|0'  # 32767 x 32767
)

case "$scenario" in
  menu_quit)
    start_game; game_window
    shot title.png
    # The highlighted menu entry "Играть" is red, the other two white.
    red=$(count_colour title.png 120x60+495+180 'rgb(255,0,0)' 10)
    (( red > 20 )) || fail "no red menu entry on the title screen ($red)"
    white=$(count_colour title.png 120x30+495+205 'rgb(255,255,255)' 10)
    (( white > 20 )) || fail "no white menu entries ($white)"
    # The keypad's 2 (Num Lock is off in a fresh server) is Down, as the arrow is.
    press KP_Down Down Return
    expect_exit 0
    [[ $(cat "$run_dir/bs.vxt") == 0 ]] || fail "bs.vxt changed"
    ;;
  play_to_game_over)
    start_game; game_window
    press Return
    sleep 1
    # Every blast at the emplacement's own position takes 96 health: two or three end it.
    xdotool mousemove --window "$wid" 400 300
    shot play.png
    for _ in 1 2 3 4; do xdotool click 1; sleep 0.4; done
    sleep 1
    shot game_over.png
    # The game-over screen is tinted magenta: red and blue high, green low, at a corner.
    magenta=$(count_colour game_over.png 200x100+580+20 'rgb(200,0,200)' 45)
    (( magenta > 5000 )) || fail "no magenta game-over screen ($magenta)"
    xdotool key space
    sleep 0.5
    shot menu_again.png
    red=$(count_colour menu_again.png 120x60+495+180 'rgb(255,0,0)' 10)
    (( red > 20 )) || fail "Space did not return to the menu"
    [[ $(cat "$run_dir/bs.vxt") == 0 ]] || fail "bs.vxt changed though the score did not beat it"
    "$closer" "$wid"
    expect_exit 0
    ;;
  close_box)
    start_game; game_window
    expect_icon "$wid" "the window"
    "$closer" "$wid"
    expect_exit 0
    ;;
  missing_art | hostile_tga_*)
    [[ -n ${bad_art[$scenario]:-} ]] || fail "unknown scenario $scenario"
    IFS='|' read -r file how caption message code <<<"${bad_art[$scenario]}"
    spoil "$run_dir/data/$file" "$how"
    start_game
    dismiss_error_box "$caption"
    grep -qF "$message" "$run_dir/stderr" || fail "no '$message' on standard error"
    grep -qF "$file" "$run_dir/stderr" || fail "the message does not name the file"
    if ((code == 0)); then
      # The game goes on to its menu and ends by the close box as usual.
      game_window
      "$closer" "$wid"
    fi
    expect_exit "$code"
    ;;
  no_display)
    # Started from a text console, over ssh or from a service: no display to open, and no video
    # driver asked for by name. The game must say so and end, not run unseen.
    (cd "$run_dir" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" 2>"$run_dir/stderr") &
    pid=$!
    expect_exit 1
    grep -qF "Application Error: No display could be opened" "$run_dir/stderr" ||
      fail "no 'Application Error: No display could be opened' on standard error"
    # A driver the player names is used as asked, even one that shows nothing.
    (cd "$run_dir" && exec env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "$game" 2>"$run_dir/stderr") &
    pid=$!
    sleep 2
    kill -0 "$pid" 2>/dev/null || fail "the game did not run with SDL_VIDEODRIVER=offscreen"
    kill -TERM "$pid"  # SDL's quit request: the game ends as when its window is closed
    expect_exit 0
    ;;
  garbled_best_score)
    printf '42abc' > "$run_dir/bs.vxt"
    start_game
    dismiss_error_box
    expect_exit 1
    grep -q 'bs.vxt' "$run_dir/stderr" || fail "the message does not name bs.vxt"
    [[ $(cat "$run_dir/bs.vxt") == 42abc ]] || fail "bs.vxt was touched"
    ;;
  pacing)
    # The game draws at most one frame per tick of its clock (64 a second) and sleeps between
    # them. Counted at the buffer swap: what the player sees, not the game's own reading.
    start_counted_game; game_window
    sleep 1
    s0=$(swaps) c0=$(cpu_ticks) t0=$(now)
    sleep 5
    s1=$(swaps) c1=$(cpu_ticks) t1=$(now)
    title_fps=$(per_second "$s0" "$s1" "$t0" "$t1")
    title_cpu=$(awk -v a="$c0" -v b="$c1" -v hz="$(getconf CLK_TCK)" -v t0="$t0" -v t1="$t1" \
      'BEGIN{printf "%.0f", 100*(b-a)/hz/(t1-t0)}')
    echo "title screen: $title_fps frames a second, $title_cpu% of a core"
    press Return
    sleep 1
    # Five seconds of play: the pointer sweeps the field and fires now and then, far from the
    # emplacement, so every message the game takes comes between frames.
    s0=$(swaps) t0=$(now)
    vxgloam_play_for 5
    s1=$(swaps) t1=$(now)
    play_fps=$(per_second "$s0" "$s1" "$t0" "$t1")
    echo "play: $((s1 - s0)) frames in $(awk -v t0="$t0" -v t1="$t1" 'BEGIN{printf "%.2f", t1-t0}') s, $play_fps a second"
    awk -v f="$play_fps" 'BEGIN{exit !(f <= 66)}' || fail "play drew $play_fps frames a second, above 66"
    awk -v f="$play_fps" 'BEGIN{exit !(f >= 5)}' || fail "play drew only $play_fps frames a second"
    awk -v f="$title_fps" 'BEGIN{exit !(f <= 66)}' || fail "the title screen drew $title_fps frames a second"
    "$closer" "$wid"
    expect_exit 0
    ;;
  scaled_4k)
    # First start on a 3840 by 2160 screen: three times the field. The game is played at that
    # scale (the clicks at three times the emplacement's place hit it), then F11 makes it full
    # screen; the next start opens full screen, and F11 gives back the 3x window.
    geometry() { xwininfo -id "$wid" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}'; }
    start_game; game_window
    [[ $(geometry) == 2400x1800 ]] || fail "first start opened at $(geometry), not 2400x1800"
    shot title.png
    red=$(count_colour title.png 360x180+1485+540 'rgb(255,0,0)' 10)
    (( red > 180 )) || fail "no red menu entry at three times its place ($red)"
    press Return
    sleep 1
    xdotool mousemove --window "$wid" 1200 900
    for _ in 1 2 3 4; do xdotool click 1; sleep 0.4; done
    sleep 1
    shot game_over.png
    magenta=$(count_colour game_over.png 600x300+1740+60 'rgb(200,0,200)' 45)
    (( magenta > 45000 )) || fail "the clicks at 3x did not end the game ($magenta)"
    xdotool key space
    sleep 0.3
    press F11
    sleep 0.5
    [[ $(geometry) == 3840x2160 ]] || fail "F11 gave $(geometry), not the whole screen"
    "$closer" "$wid"
    expect_exit 0
    grep -qx 'window_width=2400' "$run_dir/vxgloam.ini" || fail "vxgloam.ini: $(cat "$run_dir/vxgloam.ini")"
    grep -qx 'fullscreen=true' "$run_dir/vxgloam.ini" || fail "vxgloam.ini: $(cat "$run_dir/vxgloam.ini")"

    start_game; game_window
    [[ $(geometry) == 3840x2160 ]] || fail "the second start opened at $(geometry), not full screen"
    sleep 0.5
    shot full.png
    # 3.6 times the field, 2880 wide and centred: 480 columns of black on either side.
    brightest=$(convert "$run_dir/full.png" -crop 470x2160+0+0 +repage -format '%[max]' info:)
    [[ $brightest == 0 ]] || fail "the bars are not black (a pixel of $brightest)"
    red=$(count_colour full.png 432x216+2262+648 'rgb(255,0,0)' 10)
    (( red > 260 )) || fail "no red menu entry at 3.6 times its place ($red)"
    press F11
    sleep 0.5
    [[ $(geometry) == 2400x1800 ]] || fail "F11 restored $(geometry), not the 2400x1800 window"
    "$closer" "$wid"
    expect_exit 0
    grep -qx 'fullscreen=false' "$run_dir/vxgloam.ini" || fail "vxgloam.ini: $(cat "$run_dir/vxgloam.ini")"
    ;;
  *)
    fail "unknown scenario $scenario"
    ;;
esac
echo "PASS: $scenario"
