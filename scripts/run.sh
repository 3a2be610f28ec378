#!/usr/bin/env bash
# Builds the program alone (not the tests), so that the first start is quick,
# and starts it in examples/, where "*.dat" lists the example data.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/build.sh" --target morvale "$top/build"
cd "$top/examples"
exec "$top/build/morvale"
