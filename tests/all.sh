#!/usr/bin/env bash
# Builds everything and runs every test: the g++ and clang++ builds, each
# with warnings as errors, each running the unit and end-to-end suites; the
# Windows build under wine; and the Debian package's contents.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --workflow --preset gcc
cmake --workflow --preset clang
bash tests/windows.sh
bash tests/package.sh
