#!/usr/bin/env bash
# Installs what is missing, builds the designer and starts it.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
velmora_need_packages qt6-gtk-platformtheme
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release
# The program runs from its program folder, where the build laid its files.
cd build/release/program
exec ./Velmora "$@"
