#!/usr/bin/env bash
# Every option a subcommand's --help lists has its entry in the man page.
set -euo pipefail
binary=$1
page=$2/doc/morvale.1
documented=$(sed 's/\\-/-/g' "$page")
missing=()
for command in build compare summary report predict functions export chart draw; do
    for option in $("$binary" "$command" --help | grep -oE '(^|[ ,])--[a-z][a-z-]*' | tr -d ' ,' | sort -u); do
        [ "$option" = --help ] || [ "$option" = --version ] && continue
        grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" <<<"$documented" || missing+=("$command $option")
    done
done
[ ${#missing[@]} -eq 0 ] || { printf 'not in the man page: %s\n' "${missing[@]}"; exit 1; }
