#!/usr/bin/env bash
# Builds everything and runs every test: the check that every include runs
# down the layers of the source tree; a build without GoogleTest that plays
# the example; the g++ and clang++ builds, each with warnings as errors,
# each running the unit and end-to-end suites, and the check that jtq links
# no test support; the same suites under AddressSanitizer and
# UndefinedBehaviorSanitizer; the program under Valgrind's memcheck; a
# minute of fuzzing the load and half a minute the language server; the
# Windows build under wine and its package, both checked for their
# hardening; the Debian package's contents and the hardening of its
# program; the VS Code extension's .vsix, in code-server and chromium;
# and the benchmarks in a quick form, to show that they still run.
set -euo pipefail
cd "$(dirname "$0")/.."

python3 tests/layers.py

# The play command needs only a compiler: configured fresh without
# GoogleTest, the default preset says in one line that the tests are off,
# builds jtq and plays the example (detached from any terminal, so that it
# ends without a key).
rm -rf build/no-gtest
mkdir -p build/no-gtest
cmake --preset default -B build/no-gtest -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON |
  tee build/no-gtest/configure.log
grep -q '^-- Tests are off: GoogleTest' build/no-gtest/configure.log ||
  { echo "all.sh: no line saying that the tests are off" >&2; exit 1; }
setsid cmake --build build/no-gtest --target play </dev/null >build/no-gtest/play.log 2>&1 ||
  { cat build/no-gtest/play.log; echo "all.sh: the play target failed without GoogleTest" >&2; exit 1; }
grep -q "Morning Routine" build/no-gtest/play.log ||
  { echo "all.sh: the play target did not show the example" >&2; exit 1; }

cmake --workflow --preset gcc
bash tests/link_check.sh build/gcc
cmake --workflow --preset clang
cmake --workflow --preset asan
bash tests/memcheck.sh build/gcc

# The fuzzer reports every new input it finds; keep its log and show only
# how the run ended, or its last lines when it found something.
mkdir -p build
for target in load_fuzzer:60 lsp_fuzzer:30; do
  log=build/fuzz-ci-${target%%:*}.log
  if FUZZ_TARGET=${target%%:*} bash fuzz/run.sh "${target##*:}" >"$log" 2>&1; then
    grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1
    grep -E '^stat::' "$log"
  else
    tail -n 60 "$log"
    echo "fuzzing ${target%%:*} found a failure; its input is in build/fuzz/artifacts/" >&2
    exit 1
  fi
done

bash tests/windows.sh
bash tests/package.sh

# The VS Code extension: its .vsix beside the .deb in build/gcc, tested
# end to end in a browser (skipped, saying why, where chromium or the npm
# packages cannot be had; never under CI).
bash tests/vscode.sh build/gcc

# The benchmarks, quickly: the load runner at its smallest size and the
# minute-cycle benchmark for a moment each. The full table is run by hand.
cmake --preset bench
cmake --build --preset bench
python3 bench/run.py --jtq build/bench/jtq --sizes 1e4 --runs 3
build/bench/jtq_minute_benchmark --benchmark_min_time=0.01
