#!/usr/bin/env bash
# Installs what the browser build needs, all from Debian's packages and npm:
#   - Emscripten, Chromium (the browser test drives it), dpkg-dev (to unpack source packages);
#   - the header-only libraries and GoogleTest's sources;
#   - a deb-src line for the Debian mirror this machine already uses, in a file of its own, so
#     that build-libs.sh can fetch the C libraries' source packages;
#   - puppeteer-core at the version pinned in web/package-lock.json (it downloads no browser).
# Run as root it installs; otherwise it prints the commands to run.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(emscripten chromium dpkg-dev gcc libc6-dev tcl xz-utils ca-certificates cmake ninja-build make python3
    libglm-dev nlohmann-json3-dev libstb-dev libcli11-dev googletest)
SOURCES_FILE=/etc/apt/sources.list.d/catchback-deb-src.list

installed() { dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# The first plain Debian archive line (not security, not updates) that apt already uses, as
# "URI SUITE"; both one-line and deb822 source files are read.
debian_mirror() {
    local f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        awk '$1 == "deb" { i = 2; if ($2 ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
             if ($(i+1) !~ /-(security|updates|backports)$/ && $i ~ /debian\/?$/) { print $i, $(i+1); exit } }' "$f"
    done | head -n 1
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk 'BEGIN { RS = ""; FS = "\n" }
             { types = ""; uri = ""; suite = "";
               for (j = 1; j <= NF; j++) {
                 if ($j ~ /^Types:/) types = $j;
                 if ($j ~ /^URIs:/) { split($j, a, " "); uri = a[2] }
                 if ($j ~ /^Suites:/) { split($j, a, " "); suite = a[2] } }
               if (types ~ /(^|[ :])deb( |$)/ && uri ~ /debian\/?$/ && suite !~ /-(security|updates|backports)$/) { print uri, suite; exit } }' "$f"
    done | head -n 1
}

missing=()
for p in "${PACKAGES[@]}"; do installed "$p" || missing+=("$p"); done
# Debian's npm, unless a node installation already brings its own npm.
command -v npm >/dev/null || missing+=(npm)
need_src=0
[ -f "$SOURCES_FILE" ] || need_src=1

if [ ${#missing[@]} -gt 0 ] || [ $need_src = 1 ]; then
    if [ "$(id -u)" != 0 ]; then
        echo "The browser build needs root once, for:"
        [ ${#missing[@]} -gt 0 ] && echo "  sudo apt-get install ${missing[*]}"
        [ $need_src = 1 ] && echo "  a deb-src line in $SOURCES_FILE (run: sudo $0)"
        exit 1
    fi
    if [ $need_src = 1 ]; then
        read -r uri suite < <(debian_mirror) || true
        if [ -z "${uri:-}" ]; then
            echo "web/deps.sh: no Debian archive line found in /etc/apt/sources.list*" >&2
            exit 1
        fi
        echo "Adding source packages of $uri $suite ($SOURCES_FILE)"
        echo "deb-src $uri $suite main" > "$SOURCES_FILE"
    fi
    apt-get update -qq
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    fi
fi

# The browser driver, exactly as locked; skipped when the installed tree matches the lock file.
if ! cmp -s web/package-lock.json web/node_modules/.package-lock.stamp 2>/dev/null; then
    (cd web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
    cp web/package-lock.json web/node_modules/.package-lock.stamp
fi
