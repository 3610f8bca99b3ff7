#!/usr/bin/env bash
# Builds everything and runs every test: the g++ and clang++ builds, each
# with warnings as errors, each running the unit and end-to-end suites; the
# Windows build under wine; the Debian package's contents; and the
# benchmarks in a quick form, to show that they still run.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --workflow --preset gcc
cmake --workflow --preset clang
bash tests/windows.sh
bash tests/package.sh

# The benchmarks, quickly: the load runner at its smallest size and the
# minute-cycle benchmark for a moment each. The full table is run by hand.
cmake --preset bench
cmake --build --preset bench
python3 bench/run.py --jtq build/bench/jtq --sizes 1e4 --runs 3
build/bench/jtq_minute_benchmark --benchmark_min_time=0.01
