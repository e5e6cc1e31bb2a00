#!/usr/bin/env bash
# ridgegun_e2e.sh SCENARIO RIDGEGUN READY_DIR X11_CLOSE
# Runs the real ridgegun in the current X display (the test command's Xvfb), drives it with
# xdotool and checks what a player sees: the settings dialog, the battle (pixel probes of
# screenshots before and after a shot), the frame-rate caption, the error box, and the exit
# code. Each run happens in a scratch copy of the ready-to-run folder, so files can be taken
# away or broken safely, with the player's settings file in it too. Any sanitizer report on standard error fails the run (the sanitizer
# tree runs these same scenarios).
set -euo pipefail
scenario=$1 game=$2 ready=$3 closer=$4

run_dir=$(mktemp -d)
pid=0
trap 'if (( pid > 0 )); then kill "$pid" 2>/dev/null || true; fi; rm -rf "$run_dir"' EXIT
cp -r "$ready/models" "$ready/textures" "$run_dir/"
# Screenshots go to $RIDGEGUN_E2E_SHOTS when it is set (to look at them afterwards).
e2e_shots=${RIDGEGUN_E2E_SHOTS:-$run_dir}
mkdir -p "$e2e_shots"

e2e_stderr=$run_dir/stderr
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/e2e_lib.sh"

# The player's home is a fresh scratch folder, so what the game writes there can be seen (and
# nothing lands in the real one).
home=$run_dir/home
mkdir "$home"
# With no XDG_CONFIG_HOME the player's settings file goes to the home's .config.
settings_file=$home/.config/ridgegun/settings.ini
start_game() {
  (cd "$run_dir" && HOME=$home exec env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME \
    "$game" 2>"$run_dir/stderr") &
  pid=$!
}

open_dialog() {
  start_game
  dialog=$(find_window '^Settings for Tolvane v0\.01$') || fail "no settings dialog"
  xdotool windowfocus --sync "$dialog"
  sleep 0.3
}

# Enter presses Start; the game window keeps "Form1" until the frame-rate timer renames it,
# which may already have happened while it was hidden.
start_battle() {
  xdotool key Return
  wid=$(find_window '^(Form1|[0-9]+\.[0-9] FPS)$') || fail "no game window"
  xdotool windowfocus --sync "$wid" || true
  sleep 2
}

# Files that cannot be read, one row per reader the game uses, beside the missing picture: the
# scenario, the file in the scratch folder, how it is spoilt (gone; cut N: only its first N bytes
# kept; poke OFFSET HEX: bytes overwritten in place), and what the message must say. Each one
# must behave as the missing picture does: a box naming the file over the dialog, no game
# window, and a clean exit from the dialog afterwards.
declare -A bad_files=(
  [missing_picture]='textures/boom.jpg|gone|Could not open file: boom.jpg'
  [hostile_jpeg]='textures/boom.jpg|cut 400|boom.jpg'              # ends inside its tables
  [hostile_bmp]='textures/scope.bmp|poke 10 ffffff7f|scope.bmp'     # pixels far past the end
  [hostile_tga]='textures/crosshair.tga|poke 12 ff7fff7f|crosshair.tga'  # 32767 x 32767
  [hostile_glsm]='models/ship.glsm|poke 8 ffffff0f|ship.glsm'       # more vertices than bytes
  [hostile_smd]='models/fire.smd|cut 700|fire.smd'                  # stops inside a frame
)

case "$scenario" in
  battle)
    open_dialog
    # Short, thin trails ("Long trail" off, "Low density"): the smoke born at the gunner's eye
    # covers the whole view while it lives, and must be gone when the rocket bursts. The
    # controls' places: page control 8, 8; tabs 25 high; group "Particles" 120, 128.
    xdotool mousemove --window "$dialog" 142 273 click 1
    xdotool mousemove --window "$dialog" 142 201 click 1
    start_battle
    expect_icon "$wid" "the game window"
    shot battle.png
    # Sky in the upper half (the view looks 20 degrees up), the launcher at the lower right.
    sky=$(count_where battle.png 640x240+0+0 "$RIDGEGUN_SKY")
    (( sky > 640 * 240 / 2 )) || fail "no sky in the upper half ($sky sky pixels)"
    # Sky and sea are both bluish; the launcher and the hand holding it are not.
    bluish=$(count_where battle.png 100x80+530+390 "$RIDGEGUN_SKY")
    (( bluish < 100 * 80 / 4 )) || fail "no launcher at the lower right ($bluish bluish pixels)"
    # A held and released left button: power 1.5, so the rocket bursts 1.5 s later. The
    # burst's fire frames show for a fraction of a second, so quick shots are taken until well
    # after it (and looked at afterwards, so nothing slows them down). A slow machine may take
    # too few to catch it: then the next rocket gets its chance.
    fire_before=$(count_where battle.png 400x300+120+90 "$RIDGEGUN_FIRE")
    dark_before=$(count_where battle.png 200x150+220+120 "$RIDGEGUN_DARK")
    fire=0
    for rocket in 1 2 3; do
      xdotool mousedown 1
      sleep 0.5
      xdotool mouseup 1
      released=$(date +%s%N)
      sleep 0.3
      shot "smoke$rocket.bmp"
      n=0
      while (( $(date +%s%N) - released < 2800000000 )); do
        n=$((n + 1))
        shot "late$rocket-$n.bmp"
      done
      # Dark smoke in the middle of the view, where only sky was.
      smoke=$(count_where "smoke$rocket.bmp" 200x150+220+120 "$RIDGEGUN_DARK")
      (( smoke > dark_before + 500 )) ||
        fail "no smoke in the middle of the view ($smoke dark pixels, $dark_before before)"
      for i in $(seq 1 "$n"); do
        f=$(count_where "late$rocket-$i.bmp" 400x300+120+90 "$RIDGEGUN_FIRE")
        (( f > fire )) && fire=$f
      done
      echo "rocket $rocket: the fieriest of $n shots has $fire pixels ($fire_before before)"
      (( fire > fire_before + 1000 )) && break
    done
    (( fire > fire_before + 1000 )) || fail "no explosion picture seen after three rockets"
    # The frame rate has replaced the caption.
    name=$(xdotool getwindowname "$wid")
    [[ $name =~ ^[0-9]+\.[0-9]\ FPS$ ]] || fail "caption '$name' is not a frame rate"
    # Esc ends the program; the dialog does not come back.
    xdotool key Escape
    expect_exit 0
    ;;
 close_box)
    open_dialog
    start_battle
    "$closer" "$wid"
    expect_exit 0
    ;;
  dialog_exit)
    # Twice: a library that keeps preferences may make its folder on one run and fill it on the
    # next. Leaving from the dialog writes nothing at all.
    for _ in 1 2; do
      open_dialog
      expect_icon "$dialog" "the dialog"
      xdotool key Escape
      expect_exit 0
    done
    written=$(cd "$home" && find . -mindepth 1)
    [[ -z $written ]] || fail "files written in the player's home: $written"
    ;;
  no_display)
    # Started from a text console, over ssh or from a service: no display to open.
    (cd "$run_dir" && exec env -u DISPLAY -u WAYLAND_DISPLAY "$game" 2>"$run_dir/stderr") &
    pid=$!
    expect_exit 1
    grep -qF "Can't open display" "$run_dir/stderr" || fail "no 'Can't open display' on standard error"
    ;;
  missing_picture | hostile_*)
    [[ -n ${bad_files[$scenario]:-} ]] || fail "unknown scenario $scenario"
    IFS='|' read -r file how message <<<"${bad_files[$scenario]}"
    spoil "$run_dir/$file" "$how"
    open_dialog
    xdotool key Return
    # The form pack titles its boxes with the application's title, the program's name.
    box=$(find_window '^ridgegun$') || fail "no error box"
    grep -qF "$message" "$run_dir/stderr" || fail "no message with '$message' on standard error"
    (( $(visible_count '^(Form1|[0-9]+\.[0-9] FPS)$') == 0 )) || fail "the game window was shown"
    (( $(visible_count '^Settings for Tolvane v0\.01$') == 1 )) || fail "the dialog went away"
    wid=$box
    shot error_box.png
    xdotool windowfocus --sync "$box"
    xdotool key Return
    sleep 0.5
    (( $(visible_count '^ridgegun$') == 0 )) || fail "the box stayed"
    (( $(visible_count '^Settings for Tolvane v0\.01$') == 1 )) || fail "the dialog went away"
    xdotool windowfocus --sync "$dialog"
    xdotool key Escape
    expect_exit 0
    ;;
  screen)
    # Run by its own Xvfb of 3840x2160 (see CMakeLists.txt): 1280x1024 with 4x anti-aliasing in
    # full screen, a rocket, Esc; then a second start opens with the same choices.
    read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
    [[ $screen_w == 3840 && $screen_h == 2160 ]] || fail "the screen is ${screen_w}x$screen_h, not 3840x2160"
    open_dialog
    # The "Screen" tab, then 1280x1024, 4x and Full screen (the page's client area is at 8, 33).
    xdotool mousemove --window "$dialog" 35 20 click 1
    sleep 0.2
    xdotool mousemove --window "$dialog" 34 153 click 1
    xdotool mousemove --window "$dialog" 34 273 click 1
    xdotool mousemove --window "$dialog" 26 313 click 1
    start_battle
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    [[ "$X,$Y,$WIDTH,$HEIGHT" == "0,0,3840,2160" ]] ||
      fail "the game covers $WIDTH x $HEIGHT at $X, $Y, not the whole screen"
    grep -q '^ridgegun: view 1280x1024 in full screen: 4 samples' "$run_dir/stderr" ||
      fail "no report of a 1280x1024 full-screen view with 4 samples"
    # The view, 1280x1024 shown 2700x2160, between black bars of 570 columns (at a quarter of the
    # size: 142 and 818 onwards).
    shot full.png
    convert "$e2e_shots/full.png" -sample 25% "$e2e_shots/full_q.png"
    lit=$(count_where full_q.png 136x540+0+0 'r+g+b>0.02')
    (( lit == 0 )) || fail "the left bar is not black ($lit lit pixels)"
    lit=$(count_where full_q.png 136x540+824+0 'r+g+b>0.02')
    (( lit == 0 )) || fail "the right bar is not black ($lit lit pixels)"
    sky=$(count_where full_q.png 670x240+146+0 "$RIDGEGUN_SKY")
    (( sky > 670 * 240 / 2 )) || fail "no sky in the upper half of the view ($sky sky pixels)"
    # The middle of the view: 800x600 screen pixels around the centre, taken alone (a whole
    # 3840x2160 shot takes seconds while the game draws), at a quarter.
    middle() {
      import -window root -crop 800x600+1520+480 "$e2e_shots/$1"
      convert "$e2e_shots/$1" -sample 25% "$e2e_shots/middle.png"
    }
    middle before.bmp
    dark_before=$(count_where middle.png 200x150+0+0 "$RIDGEGUN_DARK")
    # A rocket charged to the full four seconds: its smoke darkens the middle of the view for
    # some six seconds. Software rendering draws only a few frames a second at this size, so the
    # smoke is looked for, shot after shot, for ten seconds.
    xdotool mousedown 1
    sleep 2
    xdotool mouseup 1
    released=$(date +%s)
    smoke=0 tries=0
    while (( $(date +%s) - released < 10 )); do
      tries=$((tries + 1))
      middle "smoke$tries.bmp"
      smoke=$(count_where middle.png 200x150+0+0 "$RIDGEGUN_DARK")
      (( smoke > dark_before + 500 )) && break
    done
    (( smoke > dark_before + 500 )) ||
      fail "no smoke in the middle of the view in $tries shots ($smoke dark pixels, $dark_before before)"
    xdotool key Escape
    expect_exit 0
    for line in resolution=1280x1024 anti_aliasing=4x full_screen=true; do
      grep -qx "$line" "$settings_file" || fail "the settings file has no '$line'"
    done
    # The second start: Start at once, and the same view comes.
    open_dialog
    xdotool key Return
    wid=$(find_window '^(Form1|[0-9]+\.[0-9] FPS)$') || fail "no game window the second time"
    sleep 1
    grep -q '^ridgegun: view 1280x1024 in full screen: 4 samples' "$run_dir/stderr" ||
      fail "the second start did not open with the remembered choices"
    xdotool key Escape
    expect_exit 0
    ;;
  *)
    fail "unknown scenario $scenario"
    ;;
esac
echo "PASS: $scenario"
