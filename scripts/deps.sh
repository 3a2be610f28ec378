#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config libncurses-dev libgtest-dev libbenchmark-dev tmux
          libpng-dev libglib2.0-dev libcli11-dev nlohmann-json3-dev libcsv-dev libfast-float-dev
          clang clang-format libclang-rt-14-dev python3 man-db imagemagick xterm xvfb kitty fonts-dejavu-core
          python3-dev pybind11-dev python3-pybind11 python3-numpy python3-sklearn python3-pandas python3-pytest
          python3-dask python3-distributed)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing ${missing[*]} ..." >&2
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq "${missing[@]}"
