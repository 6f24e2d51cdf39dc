#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers (warnings in
# the project's own code are errors) and runs every test: the unit and window
# tests under the offscreen platform, with a CUPS PDF printer when run as
# root, and the real program under Xvfb.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
velmora_need_packages libgtest-dev libbenchmark-dev clang libclang-rt-14-dev xvfb xauth x11-apps x11-utils xdotool imagemagick \
  cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils libxcb1-dev

BUILD=build/test
jobs=$(nproc)
# clang builds the tests and, with them, the libFuzzer target of the card file reader.
compiler=()
fuzz=OFF
if command -v clang++ >/dev/null; then compiler=(-DCMAKE_CXX_COMPILER=clang++); fuzz=ON; fi
velmora_configure "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DVELMORA_TESTS=ON -DVELMORA_BENCH=ON \
  -DVELMORA_SANITIZE=ON -DVELMORA_WERROR=ON -DVELMORA_FUZZ=$fuzz "${compiler[@]}"
cmake --build "$BUILD" -j "$jobs"

# A private CUPS with a PDF printer: print tests never reach a real printer.
# As root (CI) the queue is expected: its print tests fail without it
# instead of skipping.
if [ "$(id -u)" -eq 0 ]; then
  export VELMORA_EXPECT_TEST_PRINTER=1
fi
# The run prints to a queue of its own, so that runs side by side never
# remove each other's; the exit removes it (and cupsd, when a run started
# it and no other run still has a queue), and a later run removes what a
# killed one left.
cups_state=$(mktemp)
trap 'scripts/cups-test-printer.sh stop "$cups_state" || true; rm -f "$cups_state"' EXIT
if VELMORA_TEST_QUEUE=VelmoraTestPDF-pid$$ scripts/cups-test-printer.sh start "$cups_state"; then
  export VELMORA_TEST_QUEUE=VelmoraTestPDF-pid$$
else
  echo "note: no test printer (not root or cupsd missing)"
fi

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1
ctest --test-dir "$BUILD" --output-on-failure -j "$jobs"

# What ./run.sh ships is a Release build: g++ builds it too, warnings as
# errors, and the same tests run on it.
GCC_BUILD=build/gcc
velmora_configure "$GCC_BUILD" -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=ON -DVELMORA_WERROR=ON \
  -DCMAKE_CXX_COMPILER=g++
cmake --build "$GCC_BUILD" -j "$jobs"
ctest --test-dir "$GCC_BUILD" --output-on-failure -j "$jobs"

# Short fuzz runs: the card file reader on bytes, and the whole path of a
# user's file (read, paint, save, read the saved file again). Each run starts
# from the sample cards with a fixed seed and a fixed number of inputs, so it
# tries the same inputs on every machine: what passes here passes in CI.
# The reader also starts from two large cards made here (the benchmark's busy
# card of 24 MB, a card of 32767 objects), with the length control off so
# that inputs of their size are tried at once. Longer, exploratory runs are
# for developers: run a target without -seed and -runs. scripts/lsan.supp
# names the functions of Qt's font machinery that leak; their stacks are
# complete only without the fast unwinder.
if [ -x "$BUILD/fuzz/fuzz_cardfile" ]; then
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
  # fuzz TARGET MAX_LEN RUNS [libFuzzer options...] -- CORPUS_FOLDER...
  fuzz() {
    local name=$1 maxlen=$2 runs=$3 options=()
    shift 3
    while [ "$1" != -- ]; do options+=("$1"); shift; done
    shift
    local corpus
    corpus=$(mktemp -d)
    "$BUILD/fuzz/fuzz_$name" -seed=1 -runs="$runs" -max_total_time=60 -max_len="$maxlen" -rss_limit_mb=4096 \
      -artifact_prefix="$BUILD/fuzz/" "${options[@]}" "$corpus" "$@" 2>&1 | tail -3
    rm -rf "$corpus"
  }
  seeds=$(mktemp -d)
  "$BUILD/fuzz/fuzz_seeds" "$seeds"
  fuzz cardfile 3200000 40000 -len_control=0 -- tests/document/data
  fuzz cardfile 24100000 20 -len_control=0 -- "$seeds"
  rm -rf "$seeds"
  ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0" fuzz cardpath 65536 2000 -- tests/document/data
  unset LSAN_OPTIONS
fi

# The real program under Xvfb: the window comes up with its title.
unset QT_QPA_PLATFORM
scripts/screenshot-check.sh "$BUILD/program/Velmora" "【VelmoraV1.0】 - 新建名片" "$BUILD/startup.png"
