#!/usr/bin/env bash
# compare_packages.sh FIRST_DIR SECOND_DIR
# Passes when both folders hold the same .deb files, byte for byte. For a package that
# differs it names the first file that differs: the outer archive's member, and inside the
# control or data archive the first entry whose listing (order, name, mode, owner, size, time)
# or content differs; diffoscope, where it is installed, then shows how.
set -euo pipefail
first=$1 second=$2
export TZ=UTC  # the listings' times

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

debs() { (cd "$1" && find . -maxdepth 1 -name '*.deb' -printf '%f\n' | LC_ALL=C sort); }

# The first line where two text files differ, as "line N: <first> | <second>".
first_line_difference() {
  local n
  n=$(cmp "$1" "$2" 2>&1 | sed -n 's/.* line \([0-9]*\).*/\1/p')
  [[ -n $n ]] || return 0
  echo "line $n: $(sed -n "${n}p" "$1") | $(sed -n "${n}p" "$2")"
}

# Prints where two .deb files first differ.
first_difference() {
  local a=$1 b=$2 work=$3 member
  mkdir -p "$work/a" "$work/b"
  (cd "$work/a" && ar x "$a") && (cd "$work/b" && ar x "$b")
  ar t "$a" >"$work/a.members" && ar t "$b" >"$work/b.members"
  if ! cmp -s "$work/a.members" "$work/b.members"; then
    echo "the archive's members: $(first_line_difference "$work/a.members" "$work/b.members")"
    return
  fi
  while read -r member; do
    cmp -s "$work/a/$member" "$work/b/$member" && continue
    if [[ $member != *.tar* ]]; then
      echo "$member"
      return
    fi
    local list_a=$work/$member.a.list list_b=$work/$member.b.list
    tar -tvf "$work/a/$member" --full-time --numeric-owner >"$list_a"
    tar -tvf "$work/b/$member" --full-time --numeric-owner >"$list_b"
    if ! cmp -s "$list_a" "$list_b"; then
      echo "$member, the entries: $(first_line_difference "$list_a" "$list_b")"
      return
    fi
    mkdir -p "$work/$member.a" "$work/$member.b"
    tar -xf "$work/a/$member" -C "$work/$member.a" && tar -xf "$work/b/$member" -C "$work/$member.b"
    local entry
    while read -r entry; do
      [[ -f "$work/$member.a/$entry" ]] || continue
      if ! cmp -s "$work/$member.a/$entry" "$work/$member.b/$entry"; then
        echo "$member: $entry"
        return
      fi
    done < <(tar -tf "$work/a/$member")
    echo "$member (the same entries; the archive's own bytes differ: its headers or compression)"
    return
  done <"$work/a.members"
  echo "(no member differs)"
}

mapfile -t names < <(debs "$first")
if [[ "$(debs "$first")" != "$(debs "$second")" ]]; then
  echo "FAIL: the builds made different packages:" >&2
  echo "  $first: $(debs "$first" | tr '\n' ' ')" >&2
  echo "  $second: $(debs "$second" | tr '\n' ' ')" >&2
  exit 1
fi
(( ${#names[@]} > 0 )) || { echo "FAIL: no packages in $first" >&2; exit 1; }

status=0
for name in "${names[@]}"; do
  a=$(realpath "$first/$name") b=$(realpath "$second/$name")
  if cmp -s "$a" "$b"; then
    echo "same: $name ($(sha256sum <"$a" | cut -c1-16))"
    continue
  fi
  status=1
  echo "FAIL: $name differs between the builds; the first differing file: $(first_difference "$a" "$b" "$scratch/$name")" >&2
  if command -v diffoscope >/dev/null; then
    diffoscope --no-progress --text - "$a" "$b" 2>&1 | head -n 150 >&2 || true
  fi
done
exit "$status"
