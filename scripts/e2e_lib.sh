# e2e_lib.sh - the shell helpers every end-to-end script shares (sourced, never run): the Linux
# scripts and the Windows ones that drive the games under Wine, which shows them as X windows
# like any other.
#
# The sourcing script keeps these variables current:
#   pid         - the game's process id, 0 when none is running
#   e2e_stderr  - the file the game's standard error goes to
#   e2e_shots   - the folder screenshots go to (shot, count_colour and count_where use it)
#   wid         - the window that shot photographs when no window is named
#
#   fail MESSAGE...        report the failure with the game's standard error, and end the script
#   expect_exit CODE       wait up to ten seconds (E2E_EXIT_WAIT) for the game to end; fail on a
#                          sanitizer report or on any other exit code
#   spoil FILE HOW         break a file: "gone" removes it, "cut N" keeps its first N bytes,
#                          "poke OFFSET HEX" overwrites bytes in place
#   find_window PATTERN    the id of the first visible window whose name matches (waits 20 s)
#   visible_count PATTERN  how many visible windows have a matching name
#   focus WINDOW           gives the window the keyboard and lets it settle
#   press KEY...           each key held as a player holds it (a frame-driven menu reads keys
#                          only in passes that draw, so a key tapped in microseconds is lost)
#   shot FILE [WINDOW]     a screenshot of the window ($wid by default) into $e2e_shots/FILE,
#                          in the format its extension names (.bmp is the quickest)
#   count_colour FILE WxH+X+Y COLOUR [FUZZ]
#                          pixels of a region of a screenshot within FUZZ% (20) of a colour
#   count_where FILE WxH+X+Y CONDITION
#                          pixels of a region for which an fx condition holds (r, g, b in 0..1),
#                          counted on every other pixel of every other row and scaled back up
#   expect_icon WINDOW WHAT  the window carries the game's 64 by 64 icon (_NET_WM_ICON)
#   now                    the time in seconds, with fractions
#   per_second A B T0 T1   (B - A) / (T1 - T0), one decimal: frames a second from two counts
#
# What the games show, for the scripts of either platform:
#   vxgloam_title_shown FILE  finds VxGloam's window ($wid), photographs it into FILE and
#                          fails unless the title screen's red menu entry is there
#   vxgloam_sweep          blasts over the whole field away from the emplacement
#   vxgloam_play_for SECONDS  plays that long: the pointer sweeps the field and fires now and
#                          then, far from the emplacement, so every message comes between frames
#   RIDGEGUN_SKY, RIDGEGUN_FIRE, RIDGEGUN_DARK  count_where conditions for the battle's sky,
#                          a burst's fire over it, and smoke

fail() {
  echo "FAIL: $*" >&2
  [[ -f "$e2e_stderr" ]] && sed 's/^/  stderr: /' "$e2e_stderr" >&2
  exit 1
}

expect_exit() {
  local want=$1 code=0
  for _ in $(seq 1 $((${E2E_EXIT_WAIT:-10} * 10))); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "still running"
  wait "$pid" || code=$?
  pid=0
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$e2e_stderr"; then
    fail "sanitizer report"
  fi
  [[ $code -eq $want ]] || fail "exit code $code, wanted $want"
}

spoil() {
  local file=$1 how=$2 at bytes
  case "$how" in
    gone) rm "$file" ;;
    cut\ *) truncate -s "${how#cut }" "$file" ;;
    poke\ *)
      read -r _ at bytes <<<"$how"
      printf "$(sed 's/../\\x&/g' <<<"$bytes")" | dd of="$file" bs=1 seek="$at" conv=notrunc status=none
      ;;
  esac
}

find_window() {
  timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -n 1
}

visible_count() {
  xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l
}

focus() {
  xdotool windowfocus --sync "$1"
  sleep 0.5
}

press() {
  for key in "$@"; do
    xdotool keydown "$key"; sleep 0.12; xdotool keyup "$key"; sleep 0.12
  done
}

shot() { import -window "${2:-$wid}" "$e2e_shots/$1"; }

count_colour() {
  convert "$e2e_shots/$1" -crop "$2" +repage -fuzz "${4:-20}%" -fill white -opaque "$3" \
    -fill black +opaque white -format '%[fx:int(mean*w*h+0.5)]' info:
}

count_where() {
  convert "$e2e_shots/$1" -crop "$2" +repage -sample 50% -fx "($3)?1:0" \
    -format '%[fx:int(4*mean*w*h+0.5)]' info:
}

expect_icon() {
  local icon_width icon_height
  read -r _ icon_width icon_height _ <<<"$(xprop -id "$1" -notype -f _NET_WM_ICON 32c ' $0 $1\n' _NET_WM_ICON)"
  [[ "$icon_width $icon_height" == "64 64" ]] || fail "no 64-pixel window icon on $2 ($icon_width $icon_height)"
}

now() { date +%s.%N; }

per_second() {
  awk -v a="$1" -v b="$2" -v t0="$3" -v t1="$4" 'BEGIN{printf "%.1f", (b-a)/(t1-t0)}'
}

vxgloam_title_shown() {
  wid=$(find_window '^Vx Gloam$') || fail "no VxGloam window"
  focus "$wid"
  shot "$1"
  local red
  red=$(count_colour "$1" 120x60+495+180 'rgb(255,0,0)' 10)
  (( red > 20 )) || fail "no title screen with its red menu entry ($red)"
}

# Every tank on the field is within reach of several of these blasts, so a few sweeps destroy
# it whatever its path.
vxgloam_sweep() {
  local args=()
  for y in 0 100 200 300 400 500 599; do
    for x in 0 100 200 300 400 500 600 700 799; do
      (( (x - 400) * (x - 400) + (y - 300) * (y - 300) < 150 * 150 )) && continue
      args+=(mousemove --window "$wid" "$x" "$y" click 1)
    done
  done
  xdotool "${args[@]}"
}

vxgloam_play_for() {
  local t0 i=0
  t0=$(now)
  while awk -v t0="$t0" -v t="$(now)" -v s="$1" 'BEGIN{exit !(t - t0 < s)}'; do
    i=$((i + 1))
    xdotool mousemove --window "$wid" $((100 + 7 * (i % 90))) $((80 + 2 * (i % 90)))
    (( i % 25 == 0 )) && xdotool click 1
    sleep 0.05
  done
}

RIDGEGUN_SKY='b-r>0.06 && b>0.35'
RIDGEGUN_FIRE='r>0.55 && r-b>0.15'  # fire over the sky: red well above blue
RIDGEGUN_DARK='0.3*r+0.6*g+0.1*b<0.3'
