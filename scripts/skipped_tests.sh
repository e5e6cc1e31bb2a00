#!/usr/bin/env bash
# skipped_tests.sh REPORT...
# Lists the tests that CTest's JUnit reports (ctest --output-junit) mark as skipped, grouped by
# the reason each gave: GoogleTest's message after "Skipped" (GTEST_SKIP() << reason), or
# CTest's own when the test printed none. Prints nothing when no test was skipped; a report
# that is missing (a run that never started) is passed over.
set -euo pipefail
present=()
for report in "$@"; do [[ -f $report ]] && present+=("$report"); done
((${#present[@]})) || exit 0

# One line per skipped test: "reason<TAB>tree: name". The tree is the report's build folder.
awk '
  function unescape(s) {
    gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s); gsub(/&apos;/, "\047", s)
    gsub(/&amp;/, "\\&", s)
    return s
  }
  function flush() {
    if (name != "" && skipped) print (reason != "" ? reason : ctest_reason) "\t" tree ": " name
    name = ""; skipped = 0; reason = ""; ctest_reason = ""; taking = 0
  }
  FNR == 1 {
    flush()
    tree = FILENAME; sub(/\/Testing\/[^\/]*$/, "", tree); sub(/.*\//, "", tree)
  }
  /<testcase / {
    flush()
    match($0, /name="[^"]*"/); name = unescape(substr($0, RSTART + 6, RLENGTH - 7))
  }
  /<skipped/ {
    skipped = 1
    if (match($0, /message="[^"]*"/)) ctest_reason = unescape(substr($0, RSTART + 9, RLENGTH - 10))
  }
  /^\[  SKIPPED \]/ { taking = 0 }
  taking { reason = reason (reason == "" ? "" : " ") unescape($0) }
  /: Skipped$/ && reason == "" { taking = 1 }
  /<\/testcase>/ { flush() }
  END { flush() }
' "${present[@]}" | sort -u | awk -F '\t' '
  $1 != last { lines[++n] = "  " $1 ":"; last = $1 }
  { lines[++n] = "    " $2; count++ }
  END {
    if (!count) exit
    print ""
    print "Skipped tests (" count "), by reason:"
    for (i = 1; i <= n; i++) print lines[i]
  }'
