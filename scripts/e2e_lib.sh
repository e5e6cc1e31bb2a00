# e2e_lib.sh - the shell helpers every end-to-end script shares (sourced, never run).
#
# The sourcing script keeps two variables current:
#   pid         - the game's process id, 0 when none is running
#   e2e_stderr  - the file the game's standard error goes to
#
#   fail MESSAGE...     report the failure with the game's standard error, and end the script
#   expect_exit CODE    wait up to ten seconds for the game to end; fail on a sanitizer report
#                       or on any other exit code
#   spoil FILE HOW      break a file: "gone" removes it, "cut N" keeps its first N bytes,
#                       "poke OFFSET HEX" overwrites bytes in place

fail() {
  echo "FAIL: $*" >&2
  [[ -f "$e2e_stderr" ]] && sed 's/^/  stderr: /' "$e2e_stderr" >&2
  exit 1
}

expect_exit() {
  local want=$1 code=0
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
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
