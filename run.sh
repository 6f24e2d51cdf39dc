#!/usr/bin/env bash
# Installs what is missing, builds the designer and starts it. Steps already
# done are skipped (see scripts/deps.sh): a second start only looks whether
# anything changed since the last build.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
velmora_need_packages qt6-gtk-platformtheme
velmora_configure build/release -DCMAKE_BUILD_TYPE=Release
velmora_build build/release
# The program runs from its program folder, where the build laid its files.
cd build/release/program
exec ./Velmora "$@"
