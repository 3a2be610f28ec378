#!/usr/bin/env bash
# cmake --install puts the binary, the man page, the examples and the
# README's screenshots in their usual places; the installed binary runs and the page reads without warnings.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/morvale share/man/man1/morvale.1 share/doc/morvale/README.md share/doc/morvale/network-json.md \
            share/doc/morvale/examples/README.md share/doc/morvale/examples/trees.dat \
            share/doc/morvale/doc/picture-xterm-sixel.png; do
    [ -f "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
[ "$("$prefix/bin/morvale" --version)" = "morvale 1.0.0" ]
warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/morvale.1" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "$warnings"; exit 1; }
"$prefix/bin/morvale" build "$prefix/share/doc/morvale/examples/trees.dat" -o "$prefix/trees.json" -q
"$prefix/bin/morvale" predict "$prefix/trees.json" "$prefix/share/doc/morvale/examples/trees.dat" >/dev/null
