#!/usr/bin/env bash
# Takes the README's screenshots from the real programs in an Xvfb of their own:
#   docs/vxgloam-title.png and docs/vxgloam.png (a game in progress),
#   docs/ridgegun-settings.png and docs/ridgegun.png (the battle, a rocket in the air).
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
wait "$pid" 2>/dev/null || true

# ridgegun: the settings dialog, then the battle with a rocket launched and its smoke trail.
(cd build/gunner && exec ./ridgegun) &
pid=$!
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name '^Settings for Tolvane v0\.01$' | head -n 1)
xdotool windowfocus --sync "$dialog"
sleep 1
import -window "$dialog" "$docs/ridgegun-settings.png"
xdotool key Return
wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^(Form1|[0-9]+\.[0-9] FPS)$' | head -n 1)
xdotool windowfocus --sync "$wid" || true
sleep 3
xdotool mousemove --window "$wid" 320 240 mousedown 1
sleep 0.6
xdotool mouseup 1
sleep 1.6
import -window "$wid" "$docs/ridgegun.png"
kill "$pid"
echo "wrote docs/vxgloam-title.png docs/vxgloam.png docs/ridgegun-settings.png docs/ridgegun.png"
