#!/usr/bin/env bash
# Builds MORVALE and starts it in examples/, where "*.dat" lists the example data.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/build.sh" "$top/build"
cd "$top/examples"
exec "$top/build/morvale"
