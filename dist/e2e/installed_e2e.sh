#!/usr/bin/env bash
# installed_e2e.sh GAME PACKAGE_DIR X11_CLOSE
# The games as a player gets them: the built .deb is unpacked with dpkg-deb -x into a scratch
# folder (no root, nothing outside the scratch folder touched), and the unpacked launcher is
# started from yet another folder, with XDG_DATA_HOME inside the scratch folder (a name full
# of characters a shell would otherwise act on). Runs in the current X display (the test
# command's Xvfb) and drives the game with xdotool, as the build tree's end-to-end tests do.
#   vxgloam:  the title screen, Down Down Enter quits with 0; the launcher makes the player's
#             folder, links `data` to the unpacked art, replaces a stale link and keeps a
#             player's own folder; a game that scores writes bs.vxt there and nowhere else.
#   ridgegun: the settings dialog, Start shows the battle, Esc ends it with 0.
# The unpacked tree is compared before and after: nothing is ever written into it.
set -euo pipefail
game=$1 packages=$2 closer=$3

scratch=$(mktemp -d)
pid=0
trap 'if (( pid > 0 )); then kill "$pid" 2>/dev/null || true; fi; rm -rf "$scratch"' EXIT

e2e_stderr=$scratch/stderr e2e_shots=$scratch
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/e2e_lib.sh"

deb=$(ls "$packages/${game}"_*.deb 2>/dev/null | head -n 1)
[[ -n "$deb" ]] || fail "no ${game} package in $packages"
root=$scratch/root
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"
launcher=$root/usr/games/$game
[[ -x "$launcher" ]] || fail "no launcher $launcher in the package"

# The player's folders, and a working directory that is neither the build tree nor the
# unpacked one.
xdg="$scratch/data home 'quoted' \"double\" \$(touch injected) *"
mkdir -p "$xdg"
elsewhere=$scratch/elsewhere
mkdir -p "$elsewhere"

tree_listing() { (cd "$root" && find . -printf '%p %y %s %T@ %l\n' | sort); }
tree_before=$(tree_listing)

start_game() {
  (cd "$elsewhere" && XDG_DATA_HOME=$1 XDG_CONFIG_HOME=$scratch/config exec "$launcher" 2>"$scratch/stderr") &
  pid=$!
}

vxgloam() {
  local folder=$xdg/vxgloam
  [[ -e "$folder" ]] && fail "the player's folder exists before the first start"

  # First start: the folder, the link to the art and a best score of 0 are made.
  start_game "$xdg"
  vxgloam_title_shown title.png
  [[ -L "$folder/data" ]] || fail "no data link in the player's folder"
  [[ $(readlink "$folder/data") == "$root/usr/share/games/vxgloam/data" ]] ||
    fail "data points at $(readlink "$folder/data")"
  [[ $(cat "$folder/bs.vxt") == 0 ]] || fail "the first bs.vxt does not hold 0"
  press Down Down Return
  expect_exit 0
  [[ -e "$scratch/injected" || -e "$elsewhere/injected" ]] && fail "the launcher ran a command from XDG_DATA_HOME"

  # A link left by an older installation (gone since) is replaced; then a game that scores.
  ln -sfn "$scratch/old-version/data" "$folder/data"
  start_game "$xdg"
  vxgloam_title_shown title_again.png
  [[ $(readlink "$folder/data") == "$root/usr/share/games/vxgloam/data" ]] || fail "the stale link stayed"
  local scored=0
  for attempt in 1 2 3; do
    press Return
    sleep 1
    # Fireballs fly at a speed that grows with the frame rate: at 60 frames a second one takes
    # six seconds to reach a corner, so the last sweep is given that long to land.
    for _ in 1 2 3; do vxgloam_sweep; sleep 2.5; done
    sleep 4
    # Then the emplacement's own blasts end the game (each takes 96 of its 100 health).
    xdotool mousemove --window "$wid" 400 300
    for _ in 1 2 3; do xdotool click 1; sleep 0.3; done
    sleep 1
    shot "game_over$attempt.png"
    local magenta
    magenta=$(count_colour "game_over$attempt.png" 200x100+580+20 'rgb(200,0,200)' 45)
    (( magenta > 5000 )) || fail "no game-over screen ($magenta)"
    press space
    sleep 0.5
    if [[ $(cat "$folder/bs.vxt") != 0 ]]; then scored=1; break; fi
    echo "attempt $attempt: no tank destroyed (a tank rammed the emplacement first); again"
  done
  (( scored )) || fail "no game scored in three attempts"
  echo "best score written: $(cat "$folder/bs.vxt")"
  [[ $(cat "$folder/bs.vxt") =~ ^[1-9][0-9]*$ ]] || fail "bs.vxt holds '$(cat "$folder/bs.vxt")'"
  press Down Down Return
  expect_exit 0
  # bs.vxt and the window's settings are in the player's folder and nowhere else.
  [[ -z $(ls -A "$elsewhere") ]] || fail "files appeared in the working directory: $(ls -A "$elsewhere")"
  [[ $(cd "$folder" && ls -A | sort | tr '\n' ' ') == "bs.vxt data vxgloam.ini " ]] ||
    fail "the player's folder holds $(ls -A "$folder")"
  [[ -z $(find "$root" -name bs.vxt) ]] || fail "a bs.vxt inside the installed tree"

  # A player's own `data` folder is used as it is, never replaced or removed.
  local own="$scratch/own player"
  mkdir -p "$own/vxgloam"
  cp -r "$root/usr/share/games/vxgloam/data" "$own/vxgloam/data"
  touch "$own/vxgloam/data/mine"
  start_game "$own"
  vxgloam_title_shown own_data.png
  "$closer" "$wid"
  expect_exit 0
  [[ -d "$own/vxgloam/data" && ! -L "$own/vxgloam/data" && -e "$own/vxgloam/data/mine" ]] ||
    fail "the player's own data folder was changed"
  grep -q 'not a link to the installed art' "$scratch/stderr" || fail "no word about the player's own data"
}

ridgegun() {
  start_game "$xdg"
  local dialog
  dialog=$(find_window '^Settings for Tolvane v0\.01$') || fail "no settings dialog"
  xdotool windowfocus --sync "$dialog"
  sleep 0.3
  xdotool key Return
  wid=$(find_window '^(Form1|[0-9]+\.[0-9] FPS)$') || fail "no game window"
  xdotool windowfocus --sync "$wid" || true
  sleep 2
  shot battle.png
  # The view looks up at the sky: bluish-grey over most of the upper half.
  local sky
  sky=$(count_where battle.png 640x240+0+0 "$RIDGEGUN_SKY")
  (( sky > 640 * 240 / 2 )) || fail "no battle sky in the upper half ($sky sky pixels)"
  xdotool key Escape
  expect_exit 0
  [[ -z $(ls -A "$elsewhere") ]] || fail "files appeared in the working directory"
  [[ -z $(ls -A "$xdg") ]] || fail "ridgegun wrote into XDG_DATA_HOME"
  # Start remembered the dialog's choices in the player's settings file.
  grep -qx 'resolution=640x480' "$scratch/config/ridgegun/settings.ini" ||
    fail "no settings file in XDG_CONFIG_HOME"
}

case "$game" in
  vxgloam) vxgloam ;;
  ridgegun) ridgegun ;;
  *) fail "unknown game $game" ;;
esac
[[ "$(tree_listing)" == "$tree_before" ]] || fail "the unpacked tree changed"
echo "PASS: installed $game"
