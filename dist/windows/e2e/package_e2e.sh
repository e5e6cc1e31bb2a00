#!/usr/bin/env bash
# A game's Windows downloads as a player gets them, under Wine in a fresh prefix:
#
#   package_e2e.sh GAME EXE ZIP SETUP WORK
#
# 1. The installer, silent (/S): the files it installs are exactly the zip's plus the
#    uninstaller, the Apps and Features entry holds every value, the Start-menu shortcut points
#    at the program. The shortcut is started, the game's window shows and is closed, and the
#    game ends with exit code 0.
# 2. The uninstaller, silent, as the entry's QuietUninstallString names it: afterwards the
#    prefix holds nothing the installation added but the player's folder %APPDATA%\GAME
#    (scores and settings), which keeps every file in it.
# 3. The zip, unpacked into a folder with a space in its name: the game starts there and closes.
#
# WORK is emptied and holds the prefix and the logs. Runs under Xvfb by itself when DISPLAY is
# unset. Registered in the Windows tree as the CTest tests windows_package_e2e_<game> (label
# e2e; cmake/windows_packaging.cmake), which build the packages first.
set -euo pipefail
shopt -s inherit_errexit

if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

game=$1 exe=$2 zip=$(readlink -f "$3") setup=$(readlink -f "$4") work=$5
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=../../../scripts/e2e_lib.sh
source "$here/../../../scripts/e2e_lib.sh"
pid=0
rm -rf "$work"
mkdir -p "$work"
e2e_stderr=$work/wine.log
: >"$e2e_stderr"

export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
[[ -x $wine ]] || wine=$(command -v wine64 || command -v wine)

# Every Wine process writes to the log, never to the test runner's pipes: the prefix's
# services outlive the programs and would hold those open.
run() { "$wine" "$@" >>"$e2e_stderr" 2>&1 </dev/null; }
cleanup() { wineserver -k >/dev/null 2>&1 || true; }
trap cleanup EXIT

c=$WINEPREFIX/drive_c
version=$(basename "$zip")
version=${version#"$game"-}
version=${version%-windows-x64.zip}
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\'$game
start_menu=$c/ProgramData/Microsoft/Windows/Start\ Menu/Programs
lnk="$start_menu/$game.lnk"
exe_lower=${exe,,}

# Every file of the prefix's C: drive but Windows' own folder and the temporary folders.
snapshot() {
  (cd "$c" && find . -path ./windows -prune -o -path '*/Temp' -prune -o -print | sort)
}

# The value of NAME in the uninstall entry, as reg.exe prints it ("" when absent). reg.exe
# started while a fresh prefix finishes its first update has been seen to print nothing: an
# empty answer is asked again, twice.
reg_value() {
  local value="" try
  for try in 1 2 3; do
    value=$("$wine" reg query "$key" /v "$1" 2>/dev/null </dev/null | tr -d '\r' |
      sed -n "s/^ *$1 *REG_[A-Z_]* *//p" || true)
    [[ -n $value ]] && break
    sleep 1
  done
  echo "$value"
}

# Waits for a visible window of the program, then asks it to close (WM_CLOSE, as the close box
# does) and waits for the game to end. With "child", the game is $pid, started by this script,
# and must end with code 0; otherwise (started through the shell, which returns at once) it is
# the process that owns the window.
play_and_close() {
  local what=$1 how=$2 window="" game_pid
  for _ in $(seq 1 300); do
    window=$(xdotool search --onlyvisible --classname "^$exe_lower\$" 2>/dev/null | head -n 1 || true)
    [[ -n $window ]] && break
    if [[ $how == child ]] && ! kill -0 "$pid" 2>/dev/null; then
      fail "$what: the game ended before showing a window"
    fi
    sleep 0.2
  done
  [[ -n $window ]] || fail "$what: no window of $exe within 60 s"
  game_pid=$pid
  [[ $how == child ]] || game_pid=$(xdotool getwindowpid "$window")
  sleep 2  # the game's first frames
  kill -0 "$game_pid" 2>/dev/null || fail "$what: the game ended on its own"
  run taskkill /im "$exe" || true
  for _ in $(seq 1 150); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$game_pid" 2>/dev/null && fail "$what: the game did not end within 30 s of being asked to close"
  if [[ $how == child ]]; then
    local code=0
    wait "$pid" || code=$?
    pid=0
    [[ $code -eq 0 ]] || fail "$what: exit code $code"
  fi
  echo "$what: window shown and closed"
}

echo "making a fresh Wine prefix"
run wineboot -i
wineserver -w
snapshot >"$work/before.txt"

# --- The installer ---------------------------------------------------------------------------
run "$setup" /S || fail "the installer failed"
wineserver -w
dir="$c/Program Files/$game"
[[ -f "$dir/$exe" ]] || fail "no $exe in $dir"

# Exactly the zip's files (without its top folder), and the same bytes, plus the uninstaller.
unzip -q "$zip" -d "$work/zip"
top=$(ls "$work/zip")
diff <(cd "$work/zip/$top" && find . -type f | sort) \
  <(cd "$dir" && find . -type f ! -name uninstall.exe | sort) >"$work/files.diff" ||
  fail "the installed files are not the zip's: $(cat "$work/files.diff")"
(cd "$work/zip/$top" && find . -type f -print0 | xargs -0 -I{} cmp -s {} "$dir/{}") ||
  fail "an installed file differs from the zip's"
[[ -f "$dir/uninstall.exe" ]] || fail "no uninstaller"
echo "installed: $(cd "$dir" && find . -type f | wc -l) files"

declare -A want=(
  [DisplayName]="$game"
  [DisplayVersion]="$version"
  [Publisher]="The VxGloam and ridgegun authors"
  [InstallLocation]="C:\\Program Files\\$game"
  [DisplayIcon]="\"C:\\Program Files\\$game\\$exe\",0"
  [UninstallString]="\"C:\\Program Files\\$game\\uninstall.exe\""
  [QuietUninstallString]="\"C:\\Program Files\\$game\\uninstall.exe\" /S"
  [NoModify]=0x1
  [NoRepair]=0x1
)
for name in "${!want[@]}"; do
  got=$(reg_value "$name")
  [[ "$got" == "${want[$name]}" ]] || fail "$key\\$name is '$got', wanted '${want[$name]}'"
done
size=$(reg_value EstimatedSize)
(( size > 0 )) 2>/dev/null || fail "EstimatedSize is '$size'"
echo "Apps and Features entry: complete (EstimatedSize $((size)) KiB)"

[[ -f $lnk ]] || fail "no Start-menu shortcut $lnk"
# The shortcut's target and working folder, as Windows stores them (UTF-16).
strings -e l "$lnk" | grep -qxiF "C:\\Program Files\\$game\\$exe" ||
  strings "$lnk" | grep -qxiF "C:\\Program Files\\$game\\$exe" ||
  fail "the shortcut does not point at C:\\Program Files\\$game\\$exe"

# Started as the Start menu starts it: the shell opens the shortcut (its folder and all).
run start "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\$game.lnk" ||
  fail "the shell cannot open the shortcut"
play_and_close "the installed game, from its shortcut" shell

# The player's folder as a player leaves it: whatever the game wrote there, and a file of theirs.
player_dir=$(echo "$c"/users/*/AppData/Roaming)/$game
mkdir -p "$player_dir"
echo 12 >"$player_dir/kept-by-the-player.txt"
(cd "$player_dir" && find . -type f | sort) >"$work/player.txt"

# --- The uninstaller -------------------------------------------------------------------------
quiet=$(reg_value QuietUninstallString)
uninstaller=$(sed -n 's/^"\(.*\)" \/S$/\1/p' <<<"$quiet")
run "$uninstaller" /S || fail "the uninstaller failed"
wineserver -w  # the uninstaller runs on from a copy in the temporary folder
[[ ! -e "$dir" ]] || fail "$dir is left after the uninstall: $(cd "$dir" && find . | head)"
[[ ! -e $lnk ]] || fail "the shortcut is left after the uninstall"
[[ -z $(reg_value DisplayName) ]] || fail "the Apps and Features entry is left after the uninstall"
diff <(cd "$player_dir" && find . -type f | sort) "$work/player.txt" >/dev/null ||
  fail "the uninstall touched the player's folder"
snapshot >"$work/after.txt"
player_rel=./${player_dir#"$c"/}
added=$(comm -13 "$work/before.txt" "$work/after.txt" | grep -vxF "$player_rel" |
  grep -vF "$player_rel/" || true)
# The folders on the way to the player's folder may be new in a fresh prefix.
added=$(grep -vxF -f <(p=$player_rel; while [[ $p == */* ]]; do p=${p%/*}; echo "$p"; done) \
  <<<"$added" || true)
[[ -z $added ]] || fail "left after the uninstall: $added"
echo "uninstalled: only the player's folder is left"

# --- The zip ---------------------------------------------------------------------------------
unpacked="$work/unpacked here/$top"
mkdir -p "$work/unpacked here"
unzip -q "$zip" -d "$work/unpacked here"
# Started as Explorer starts it: in its own folder.
(cd "$unpacked" && exec "$wine" "$exe" >>"$e2e_stderr" 2>&1 </dev/null) &
pid=$!
play_and_close "the game from the zip" child
echo "PASS"
