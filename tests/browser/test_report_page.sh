#!/usr/bin/env bash
# The report page in a real browser (headless Chromium): it names nothing to
# fetch, loads with no console message (a refused fetch or a script error
# would be one), and its screenshot is not blank. Skips (status 77) where no
# Chromium is installed.
#   test_report_page.sh MORVALE TOP [SCREENSHOT]   (SCREENSHOT: where to keep it)
set -euo pipefail
binary=$1
top=$2
keep=${3:-}
browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || { echo "no Chromium installed: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$top/examples/stackls.csv
"$binary" build "$data" --y stack.loss -o "$work/net.json" -q
"$binary" report "$work/net.json" "$data" -o "$work/report.html"

if grep -oE '(src|href)="[^"]*"' "$work/report.html" | grep -v '="data:'; then
    echo "the page names something to fetch"
    exit 1
fi
for section in Study Fit "Actual and computed" Network Inputs Formula; do
    grep -q "<h2>$section</h2>" "$work/report.html" || { echo "no section $section"; exit 1; }
done
[ "$(grep -c 'src="data:image/png;base64,' "$work/report.html")" -eq 3 ] || { echo "not three pictures"; exit 1; }

if ! timeout 60 "$browser" --headless --no-sandbox --disable-gpu --no-first-run --disable-extensions \
    --user-data-dir="$work/profile" --enable-logging=stderr --v=0 --window-size=1000,2400 --hide-scrollbars \
    --screenshot="$work/shot.png" "file://$work/report.html" 2>"$work/log"; then
    cat "$work/log"
    echo "the browser did not load the page"
    exit 1
fi
if grep ':CONSOLE' "$work/log"; then
    echo "the page wrote to the console"
    exit 1
fi
# A blank page is one colour; the pictures and text give hundreds.
colours=$(identify -format %k "$work/shot.png")
[ "$colours" -gt 64 ] || { echo "the screenshot is blank: $colours colours"; exit 1; }
[ -z "$keep" ] || cp "$work/shot.png" "$keep"
echo "report page loaded: $colours colours, no console message"
