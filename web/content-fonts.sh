#!/usr/bin/env bash
# Prints the font files the content names (any "<name>.ttf" or ".otf" in assets/), found under
# /usr/share/fonts, one a line; exits 1 naming a font that no installed package has.
set -euo pipefail
assets=${1:-assets}
status=0
for name in $(grep -rhoE '[A-Za-z0-9_.-]+\.(ttf|otf)' "$assets" --include='*.json' | sort -u); do
    path=$(find /usr/share/fonts -name "$name" -print -quit 2>/dev/null)
    if [ -z "$path" ]; then
        echo "content-fonts: $name is named by the content but no installed font package has it" >&2
        status=1
    else
        echo "$path"
    fi
done
exit $status
