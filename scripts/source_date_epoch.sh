#!/usr/bin/env sh
# source_date_epoch.sh [SOURCE_DIR]
# Prints the time, in seconds since 1970, that the packages write wherever a time must be
# written (the archives' member times): SOURCE_DATE_EPOCH when it is set already, else the
# time of the last commit of the source tree, else (a tree without git, such as an unpacked
# release) the date of the newest entry of the packages' changelog, as dpkg itself does.
set -eu
src=${1:-$(dirname "$0")/..}
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  echo "$SOURCE_DATE_EPOCH"
  exit 0
fi
if epoch=$(git -C "$src" log -1 --format=%ct 2>/dev/null) && [ -n "$epoch" ]; then
  echo "$epoch"
  exit 0
fi
# The changelog's trailer line: " -- Maintainer  Tue, 15 Dec 2026 12:00:00 +0000".
stamp=$(sed -n 's/^ -- .*  \([A-Z][a-z][a-z], .*\)$/\1/p' "$src/dist/changelog.in" | head -n 1)
if [ -z "$stamp" ]; then
  echo "source_date_epoch.sh: no git history and no date in $src/dist/changelog.in" >&2
  exit 1
fi
date -d "$stamp" +%s
