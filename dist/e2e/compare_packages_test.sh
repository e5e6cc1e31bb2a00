#!/usr/bin/env bash
# compare_packages_test.sh
# compare_packages.sh on small packages made here with dpkg-deb: identical builds pass, and for
# each kind of difference a build can bring (a file's bytes, a file's mode, a missing package)
# it fails and names the file.
set -euo pipefail
compare=$(cd "$(dirname "$0")" && pwd)/compare_packages.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export SOURCE_DATE_EPOCH=1700000000

# pack TREE OUT_DIR: the package "t" from a tree made by the caller.
pack() { dpkg-deb --root-owner-group -Zxz -b "$1" "$2/t_1_all.deb" >/dev/null; }
tree() {
  rm -rf "$1" && mkdir -p "$1/DEBIAN" "$1/usr/share/t"
  printf 'Package: t\nVersion: 1\nArchitecture: all\nMaintainer: T <t@example.org>\nDescription: t\n' \
    >"$1/DEBIAN/control"
  echo one >"$1/usr/share/t/a" && echo two >"$1/usr/share/t/b"
  chmod 0644 "$1/usr/share/t/a" "$1/usr/share/t/b"
}

tree "$scratch/tree" && mkdir "$scratch/first" && pack "$scratch/tree" "$scratch/first"

failures=0
# case name | change to the second tree | what the report must name
while IFS='|' read -r name change expected; do
  tree "$scratch/tree"
  rm -rf "$scratch/second" && mkdir "$scratch/second"
  (cd "$scratch/tree" && eval "$change")
  [[ $name == missing ]] || pack "$scratch/tree" "$scratch/second"
  status=0
  report=$("$compare" "$scratch/first" "$scratch/second" 2>&1) || status=$?
  if [[ $expected == PASS ]]; then
    ok=$(( status == 0 ))
  else
    ok=$(( status != 0 )) && grep -qF -- "$expected" <<<"$report" || ok=0
  fi
  if (( ok )); then echo "ok: $name"; else echo "FAIL: $name (exit $status):"; echo "$report"; failures=1; fi
done <<'CASES'
identical|true|PASS
content|echo TWO >usr/share/t/b|data.tar.xz: ./usr/share/t/b
mode|chmod 0600 usr/share/t/a|./usr/share/t/a
missing|true|the builds made different packages
CASES
exit "$failures"
