#!/usr/bin/env bash
# check_packages.sh PACKAGE_DIR
# Runs the platform's checkers over the built packages: lintian on each .deb (no error and no
# warning may appear, nor any hardening tag; other informational tags are listed),
# hardening-check on the programs, desktop-file-validate on the menu entries and appstreamcli
# on the AppStream metadata, all as unpacked from the packages.
set -euo pipefail
packages=$1

shopt -s nullglob
debs=("$packages"/*.deb)
(( ${#debs[@]} > 0 )) || { echo "FAIL: no packages in $packages" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

status=0
# Lintian refuses nothing as root but says so on every run; that line is not a finding.
lintian_status=0
lintian --fail-on error,warning --display-info "${debs[@]}" >"$scratch/lintian.txt" 2>&1 ||
  lintian_status=$?
grep -v 'running with root privileges is not recommended' "$scratch/lintian.txt" || true
(( lintian_status == 0 )) || { echo "FAIL: lintian (exit code $lintian_status)" >&2; status=1; }
if grep -q ': hardening-' "$scratch/lintian.txt"; then
  echo "FAIL: lintian finds programs built without the hardening flags" >&2
  status=1
fi
mkdir "$scratch/root"

for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$scratch/root"; done
# Every feature but control-flow protection: Debian 12's C library start files carry no CET
# notes, so no program linked on it can show one, and dpkg-buildflags does not ask for it.
# A program whose package overrides lintian's fortify note (with its reason) is let off that
# feature here too: the two tools look for the same thing.
for program in "$scratch"/root/usr/lib/games/*/*; do
  [[ -f $program && -x $program ]] || continue
  path=${program#"$scratch/root/"}
  options=(--nocfprotection)
  if grep -qsF "hardening-no-fortify-functions [$path]" "$scratch"/root/usr/share/lintian/overrides/*; then
    options+=(--nofortify)
  fi
  hardening-check "${options[@]}" "$program" ||
    { echo "FAIL: hardening-check /$path" >&2; status=1; }
done
for entry in "$scratch"/root/usr/share/applications/*.desktop; do
  desktop-file-validate "$entry" || { echo "FAIL: desktop-file-validate $entry" >&2; status=1; }
done
# The component ids are the programs' own names, not reverse domain names (the project has
# no domain of its own): appstreamcli's warning about that is lowered to a note.
for meta in "$scratch"/root/usr/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info "$meta" ||
    { echo "FAIL: appstreamcli validate $meta" >&2; status=1; }
done
(( status == 0 )) &&
  echo "PASS: lintian, hardening-check, desktop-file-validate and appstreamcli over ${#debs[@]} packages"
exit "$status"
