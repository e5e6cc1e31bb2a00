#!/usr/bin/env bash
# Takes the README's screenshots from the real programs in an Xvfb of their own:
#   docs/vxgloam-title.png and docs/vxgloam.png (a game in progress).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
if [[ -z "${SCREENSHOTS_INNER:-}" ]]; then
  SCREENSHOTS_INNER=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0"
fi

docs=$PWD/docs
run_dir=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$run_dir"' EXIT
cp -r build/arcade/data "$run_dir/data"
printf '0' > "$run_dir/bs.vxt"
(cd "$run_dir" && exec "$OLDPWD/build/arcade/VxGloam") &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vx Gloam$' | head -n 1)
xdotool windowfocus --sync "$wid"
sleep 1
import -window "$wid" "$docs/vxgloam-title.png"
# The menu reads keys only in frames: hold Enter as a player would.
xdotool keydown Return; sleep 0.15; xdotool keyup Return
sleep 2
# Lob a few fireballs around the field while the tanks roll in.
for point in "150 120" "650 450" "620 140" "180 470" "560 300" "250 300"; do
  xdotool mousemove --window "$wid" $point click 1
  sleep 1.2
done
xdotool mousemove --window "$wid" 520 230 click 1
sleep 0.35
import -window "$wid" "$docs/vxgloam.png"
kill "$pid"
echo "wrote docs/vxgloam-title.png docs/vxgloam.png"
