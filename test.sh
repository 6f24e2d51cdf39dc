#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers (warnings in
# the project's own code are errors) and runs every test: the unit and window
# tests under the offscreen platform, with a CUPS PDF printer when run as
# root, and the real program under Xvfb.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
velmora_need_packages libgtest-dev libbenchmark-dev clang libclang-rt-14-dev xvfb xauth x11-apps x11-utils xdotool imagemagick \
  cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils

BUILD=build/test
jobs=$(nproc)
# clang builds the tests and, with them, the libFuzzer target of the card file reader.
compiler=()
fuzz=OFF
if command -v clang++ >/dev/null; then compiler=(-DCMAKE_CXX_COMPILER=clang++); fuzz=ON; fi
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_TESTS=ON -DVELMORA_BENCH=ON \
  -DVELMORA_SANITIZE=ON -DVELMORA_WERROR=ON -DVELMORA_FUZZ=$fuzz "${compiler[@]}" >/dev/null
cmake --build "$BUILD" -j "$jobs"

# A private CUPS with a PDF printer: print tests never reach a real printer.
# As root (CI) the queue is expected: its print tests fail without it
# instead of skipping.
if [ "$(id -u)" -eq 0 ]; then
  export VELMORA_EXPECT_TEST_PRINTER=1
fi
scripts/cups-test-printer.sh start || echo "note: no test printer (not root or cupsd missing)"
trap 'scripts/cups-test-printer.sh stop || true' EXIT

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1
ctest --test-dir "$BUILD" --output-on-failure -j "$jobs"

# Short fuzz runs: the card file reader on bytes (inputs up to 3.2 MB, so a
# file can reach the 32767-object limit), and the whole path of a user's
# file (read, paint, save, read the saved file again). Each run starts from
# the sample cards with a fixed seed and a fixed number of inputs, so it
# tries the same inputs on every machine: what passes here passes in CI.
# Longer, exploratory runs are for developers: run a target without -seed
# and -runs. scripts/lsan.supp suppresses the leaks left inside the font
# libraries (fontconfig, Qt's FreeType face cache, FreeType, HarfBuzz).
if [ -x "$BUILD/fuzz/fuzz_cardfile" ]; then
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
  for target in cardfile:3200000:60000 cardpath:65536:4000; do
    IFS=: read -r name maxlen runs <<<"$target"
    corpus=$(mktemp -d)
    "$BUILD/fuzz/fuzz_$name" -seed=1 -runs="$runs" -max_total_time=60 -max_len="$maxlen" -rss_limit_mb=2048 \
      -artifact_prefix="$BUILD/fuzz/" "$corpus" tests/document/data 2>&1 | tail -3
    rm -rf "$corpus"
  done
  unset LSAN_OPTIONS
fi

# The real program under Xvfb: the window comes up with its title.
unset QT_QPA_PLATFORM
scripts/screenshot-check.sh "$BUILD/program/Velmora" "【VelmoraV1.0】 - 新建名片" "$BUILD/startup.png"
