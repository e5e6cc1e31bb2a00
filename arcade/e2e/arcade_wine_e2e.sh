#!/usr/bin/env bash
# arcade_wine_e2e.sh SCENARIO VXGLOAM_EXE X11_CLOSE
# Runs the Windows VxGloam.exe under Wine in the current X display (the Xvfb of
# scripts/test-windows.sh), drives it with xdotool and checks what a Windows player would see, as
# arcade_e2e.sh does for the Linux program: the title screen (pixel probes of a screenshot), a
# game played with clicks, the best score written into the player's folder %APPDATA%\VxGloam and
# nowhere else, the close box ending the game with exit code 0, and at most one frame per tick
# of the game's clock (Wine's vsync does nothing, so the game's own pacing is what holds it).
# Each run starts from a scratch copy of the exe's folder (the exe, data/ and fonts/) and an
# empty player's folder in the tests' Wine prefix (WINEPREFIX, build-windows/wine by default).
set -euo pipefail
scenario=$1 exe=$2 closer=$3
ready=$(dirname "$exe")

export WINEPREFIX=${WINEPREFIX:-$(cd "$ready/.." && pwd)/wine}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
wine=/usr/lib/wine/wine64

run_dir=$(mktemp -d)
pid=0
trap 'if ((pid > 0)); then kill -KILL "$pid" 2>/dev/null || true; fi; rm -rf "$run_dir"' EXIT
mkdir "$run_dir/game"
cp -r "$exe" "$ready/data" "$run_dir/game/"
[[ -d $ready/fonts ]] && cp -r "$ready/fonts" "$run_dir/game/"
listing() { (cd "$run_dir/game" && find . | sort); }
listing_before=$(listing)

e2e_stderr=$run_dir/stderr e2e_shots=$run_dir
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/e2e_lib.sh"
# Wine's first start of a program takes a few seconds more than a Linux one.
E2E_EXIT_WAIT=20

# The player's folder, %APPDATA%\VxGloam of the prefix's user; empty at the start of every run.
appdata=$(compgen -G "$WINEPREFIX/drive_c/users/*/AppData/Roaming" | grep -v /Public/ | head -n 1) ||
  fail "no AppData\\Roaming in the Wine prefix $WINEPREFIX"
player=$appdata/VxGloam
rm -rf "$player"

# WINEDEBUG's wgl trace names every buffer swap Wine hands to the X server: one line a frame.
start_game() {
  (cd "$run_dir" && WINEDEBUG=${1:--all} exec "$wine" "$run_dir/game/VxGloam.exe" 2>"$run_dir/stderr") &
  pid=$!
}
swaps() { grep -c 'glxdrv_wglSwapBuffers' "$run_dir/stderr" || true; }

game_window() {
  wid=$(find_window '^Vx Gloam$') || fail "no window"
  focus "$wid"
}

# Plays until a tank is destroyed (a tank may ram the emplacement first: then again), and
# leaves the game-over screen for the menu.
play_a_scoring_game() {
  local attempt magenta
  for attempt in 1 2 3; do
    press Return
    sleep 1
    # Fireballs fly at a speed that grows with the frame rate: the last sweep is given time to land.
    for _ in 1 2 3; do vxgloam_sweep; sleep 2.5; done
    sleep 4
    # Then the emplacement's own blasts end the game (each takes 96 of its 100 health).
    xdotool mousemove --window "$wid" 400 300
    for _ in 1 2 3 4; do xdotool click 1; sleep 0.3; done
    sleep 1
    shot "game_over$attempt.png"
    magenta=$(count_colour "game_over$attempt.png" 200x100+580+20 'rgb(200,0,200)' 45)
    (( magenta > 5000 )) || fail "no game-over screen ($magenta)"
    press space
    sleep 0.5
    [[ -f $player/bs.vxt && $(cat "$player/bs.vxt") != 0 ]] && return 0
    echo "attempt $attempt: no tank destroyed; again"
  done
  fail "no game scored in three attempts"
}

case "$scenario" in
  title_quit)
    start_game
    vxgloam_title_shown title.png
    white=$(count_colour title.png 120x30+495+205 'rgb(255,255,255)' 10)
    (( white > 20 )) || fail "no white menu entries ($white)"
    press Down Down Return
    expect_exit 0
    ;;
  score_and_close)
    start_game
    vxgloam_title_shown title.png
    play_a_scoring_game
    echo "best score written: $(cat "$player/bs.vxt")"
    [[ $(cat "$player/bs.vxt") =~ ^[1-9][0-9]*$ ]] || fail "bs.vxt holds '$(cat "$player/bs.vxt")'"
    "$closer" "$wid"
    expect_exit 0
    [[ -f $player/vxgloam.ini ]] || fail "no vxgloam.ini in the player's folder"
    # The next start reads the best score back: the menu's records show it (the file is kept).
    start_game
    vxgloam_title_shown again.png
    "$closer" "$wid"
    expect_exit 0
    ;;
  pacing)
    start_game -all,+wgl
    game_window
    press Return
    sleep 1
    s0=$(swaps) t0=$(now)
    vxgloam_play_for 5
    s1=$(swaps) t1=$(now)
    play_fps=$(per_second "$s0" "$s1" "$t0" "$t1")
    echo "play under Wine: $((s1 - s0)) frames, $play_fps a second"
    awk -v f="$play_fps" 'BEGIN{exit !(f <= 66)}' || fail "play drew $play_fps frames a second, above 66"
    awk -v f="$play_fps" 'BEGIN{exit !(f >= 5)}' || fail "play drew only $play_fps frames a second"
    "$closer" "$wid"
    expect_exit 0
    ;;
  missing_art)
    rm "$run_dir/game/data/char.tga"
    listing_before=$(listing)
    start_game
    # The "Application Error" box is Windows' own message box, an X window of that name.
    box=$(find_window '^Application Error$') || fail "no Application Error box"
    focus "$box"
    xdotool key Return
    expect_exit 1
    ;;
  *)
    fail "unknown scenario $scenario"
    ;;
esac
# Nothing is ever written beside the program.
[[ "$(listing)" == "$listing_before" ]] || fail "files appeared beside the exe: $(diff <(echo "$listing_before") <(listing) | grep '^>')"
echo "PASS: $scenario"
