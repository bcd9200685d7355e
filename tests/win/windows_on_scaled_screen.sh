#!/usr/bin/env bash
# pelko.exe from the zip, first started on a scaled screen (Wine's LogPixels) under a window
# manager: both windows' frames, as the window manager reports them, lie on the work area and
# neither covers the other; the drawing window keeps at least 320x240 of Qt's pixels; both
# show Pelko's icon.
# Usage: windows_on_scaled_screen.sh ZIP DPI WIDTHxHEIGHT [SCREENSHOT.png]
set -euo pipefail
if [[ -z "${PELKO_SCALED_DISPLAY:-}" ]]; then
  exec env PELKO_SCALED_DISPLAY=1 xvfb-run -a -s "-screen 0 ${3}x24" "$0" "$@"
fi
zip=$1 dpi=$2 screenshot=${4:-}
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/pelko-wine.XXXXXX")
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
openbox >/dev/null 2>&1 & pids+=($!)
wineboot -i >/dev/null 2>&1
wineserver -w
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
wineserver -w
mkdir -p "$WINEPREFIX/drive_c/pelko"
unzip -q "$zip" -d "$WINEPREFIX/drive_c/pelko"
cp "$(dirname "$0")/../../samples/sample.dxf" "$WINEPREFIX/drive_c/pelko/"
wine 'C:\pelko\pelko-win64\pelko.exe' 'C:\pelko\sample.dxf' >/dev/null 2>&1 & pids+=($!)

# A window's frame, "left top right bottom": its place grown by _NET_FRAME_EXTENTS.
frame() {
  local id=$1 extents
  extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
  [[ -n "$extents" ]] || return 1
  xwininfo -id "$id" | awk -v e="$extents" 'BEGIN {split(e, m, ",")}
    /Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width/ {w=$NF} /Height/ {h=$NF}
    END {print x - m[1], y - m[3], x + w - 1 + m[2], y + h - 1 + m[4]}'
}
window() { xwininfo -root -tree | grep -F "\"$1" | head -1 | awk '{print $1}' || true; }
for _ in $(seq 120); do
  main=$(window "Rore23_RozevUduv ('23.2.11)") drawing=$(window "sample.dxf - ")
  if [[ -n "$main" && -n "$drawing" ]] && frame "$main" >/dev/null && frame "$drawing" >/dev/null; then break; fi
  sleep 0.5
done
sleep 3  # the drawing window places itself again once both are framed
read -r ml mt mr mb < <(frame "$main")
read -r dl dt dr db < <(frame "$drawing")
read -r ax ay aw ah _ < <(xprop -root _NET_WORKAREA | sed -n 's/.*= *//p' | tr ',' ' ')
echo "# seen: $dpi dpi on $3: work area $ax,$ay ${aw}x$ah; main window $ml,$mt to $mr,$mb; drawing window $dl,$dt to $dr,$db"
[[ -n "$screenshot" ]] && import -window root "$screenshot"
# The icon Wine gives the window manager: counted pixels of the cyan band of Pelko's icon.
band() { xprop -len 100000000 -id "$1" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | grep -o "\b$((0xff27c4e0))\b" | wc -l; }
echo "# seen: icon band pixels: main window $(band "$main"), drawing window $(band "$drawing")"
failures=0
check() { if ! (( $2 )); then echo "FAIL: $1"; failures=$((failures + 1)); fi; }
check "main window on the work area" "ml >= ax && mt >= ay && mr < ax + aw && mb < ay + ah"
check "drawing window on the work area" "dl >= ax && dt >= ay && dr < ax + aw && db < ay + ah"
check "the windows do not overlap" "dr < ml || dl > mr || db < mt || dt > mb"
check "the drawing window keeps 320x240" "(dr - dl + 1) * 96 >= 320 * dpi && (db - dt + 1) * 96 >= 240 * dpi"
check "both windows show Pelko's icon" "$(band "$main") > 0 && $(band "$drawing") > 0"
exit $((failures > 0))
