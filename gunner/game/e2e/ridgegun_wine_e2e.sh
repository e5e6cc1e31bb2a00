#!/usr/bin/env bash
# ridgegun_wine_e2e.sh SCENARIO RIDGEGUN_EXE X11_CLOSE
# Runs the Windows ridgegun.exe under Wine in the current X display (the Xvfb of
# scripts/test-windows.sh), drives it with xdotool and checks what a Windows player would see,
# as ridgegun_e2e.sh does for the Linux program: the settings dialog, Start, the battle with its
# sky and launcher, a rocket's smoke, the frame-rate caption, Esc ending the game with 0, and the
# dialog's choices kept in %APPDATA%\ridgegun\settings.ini.
#
# Wine renders a GL window that is the child of another window (the battle's view inside the
# game form) into an offscreen copy that a plain X server never shows: the game window reads
# black on the screen. So the battle's picture is taken from the game itself: with
# VX_VIEW_CAPTURE set, the viewer writes its next frame to that file whenever the file is gone
# (scene_fltk/gl_view_capture.h). The dialog is a plain window and is photographed as usual.
# Each run starts from a scratch copy of the exe's folder and an empty player's folder in the
# tests' Wine prefix (WINEPREFIX, build-windows/wine by default).
set -euo pipefail
scenario=$1 exe=$2 closer=$3
ready=$(dirname "$exe")

export WINEPREFIX=${WINEPREFIX:-$(cd "$ready/.." && pwd)/wine}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=} WINEDEBUG=${WINEDEBUG:--all}
wine=/usr/lib/wine/wine64

run_dir=$(mktemp -d)
pid=0
trap 'if ((pid > 0)); then kill -KILL "$pid" 2>/dev/null || true; fi; rm -rf "$run_dir"' EXIT
mkdir "$run_dir/game"
cp -r "$exe" "$ready/models" "$ready/textures" "$run_dir/game/"
[[ -d $ready/fonts ]] && cp -r "$ready/fonts" "$run_dir/game/"
listing() { (cd "$run_dir/game" && find . | sort); }
listing_before=$(listing)

# Screenshots go to $RIDGEGUN_E2E_SHOTS when it is set (to look at them afterwards).
e2e_stderr=$run_dir/stderr e2e_shots=${RIDGEGUN_E2E_SHOTS:-$run_dir}
mkdir -p "$e2e_shots"
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/e2e_lib.sh"
E2E_EXIT_WAIT=20

appdata=$(compgen -G "$WINEPREFIX/drive_c/users/*/AppData/Roaming" | grep -v /Public/ | head -n 1) ||
  fail "no AppData\\Roaming in the Wine prefix $WINEPREFIX"
player=$appdata/ridgegun
rm -rf "$player"

capture=$run_dir/capture.bmp
start_game() {
  # Started from elsewhere: the game finds its art beside the exe.
  (cd "$run_dir" && VX_VIEW_CAPTURE=$(/usr/lib/wine/wine64 winepath -w "$capture" 2>/dev/null) \
    exec "$wine" "$run_dir/game/ridgegun.exe" 2>"$run_dir/stderr") &
  pid=$!
}

# The view's next frame into $e2e_shots/FILE.
view_frame() {
  rm -f "$capture"
  for _ in $(seq 1 100); do
    [[ -f $capture ]] && { mv "$capture" "$e2e_shots/$1"; return 0; }
    sleep 0.1
  done
  fail "the game wrote no frame of its view in ten seconds"
}

open_dialog() {
  start_game
  dialog=$(find_window '^Settings for Tolvane v0\.01$') || fail "no settings dialog"
  focus "$dialog"
}

case "$scenario" in
  battle)
    open_dialog
    # The dialog is drawn: its face is the light grey of a form, its captions dark.
    shot dialog.png "$dialog"
    face=$(count_colour dialog.png 402x400+0+0 'rgb(212,208,200)' 8)
    dark=$(count_where dialog.png 402x400+0+0 '0.3*r+0.6*g+0.1*b<0.25')
    (( face > 402 * 400 / 3 && dark > 200 )) || fail "the dialog is not drawn ($face face pixels, $dark dark)"
    # Short, thin trails, as in the Linux run: "Long trail" off, "Low density".
    xdotool mousemove --window "$dialog" 142 273 click 1
    xdotool mousemove --window "$dialog" 142 201 click 1
    xdotool key Return
    wid=$(find_window '^(Form1|[0-9]+\.[0-9] FPS)$') || fail "no game window"
    focus "$wid"
    sleep 2
    view_frame battle.bmp
    sky=$(count_where battle.bmp 640x240+0+0 "$RIDGEGUN_SKY")
    (( sky > 640 * 240 / 2 )) || fail "no sky in the upper half ($sky sky pixels)"
    bluish=$(count_where battle.bmp 100x80+530+390 "$RIDGEGUN_SKY")
    (( bluish < 100 * 80 / 4 )) || fail "no launcher at the lower right ($bluish bluish pixels)"
    dark_before=$(count_where battle.bmp 200x150+220+120 "$RIDGEGUN_DARK")
    # A held and released left button launches a rocket; its smoke is born at the gunner's eye.
    xdotool mousemove --window "$wid" 320 240 mousedown 1
    sleep 0.5
    xdotool mouseup 1
    sleep 0.3
    view_frame smoke.bmp
    smoke=$(count_where smoke.bmp 200x150+220+120 "$RIDGEGUN_DARK")
    echo "smoke: $smoke dark pixels in the middle of the view ($dark_before before)"
    (( smoke > dark_before + 500 )) || fail "no smoke in the middle of the view ($smoke, $dark_before before)"
    sleep 1.5
    name=$(xdotool getwindowname "$wid")
    [[ $name =~ ^[0-9]+\.[0-9]\ FPS$ ]] || fail "caption '$name' is not a frame rate"
    echo "under Wine: $name"
    xdotool key Escape
    expect_exit 0
    grep -qx 'resolution=640x480' "$player/settings.ini" ||
      fail "no settings.ini in %APPDATA%\\ridgegun ($(ls -A "$appdata"))"
    grep -qx 'long_trail=false' "$player/settings.ini" || fail "settings.ini: $(cat "$player/settings.ini")"
    ;;
  close_box)
    open_dialog
    xdotool key Return
    wid=$(find_window '^(Form1|[0-9]+\.[0-9] FPS)$') || fail "no game window"
    sleep 1
    "$closer" "$wid"
    expect_exit 0
    ;;
  *)
    fail "unknown scenario $scenario"
    ;;
esac
[[ "$(listing)" == "$listing_before" ]] || fail "files appeared beside the exe: $(diff <(echo "$listing_before") <(listing) | grep '^>')"
echo "PASS: $scenario"
