#!/usr/bin/env bash
# Builds the Windows program with MinGW-w64 and runs its tests under wine:
# the `windows` workflow preset, in a fresh wine prefix of its own that is
# removed afterwards (tests/wine_env.sh). Then makes the Windows package and
# checks it, and shows that the console suite catches a fault planted in the
# Windows console code (tests/windows_fault.sh; not with --no-planted-fault,
# which tests/all.sh gives, since it runs that as a step of its own).
#
#   bash tests/windows.sh [--no-planted-fault]
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/wine_env.sh

cmake --workflow --preset windows

# The Windows package, made by its own build (the `zip` workflow: the
# program alone, no tests): its contents, the packaged program's hardening,
# and the unpacked program playing the unpacked example.
cmake --workflow --preset zip
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows-package/CMakeCache.txt)
objdump=$(sed -n 's/^CMAKE_OBJDUMP:FILEPATH=//p' build/windows-package/CMakeCache.txt)
python3 tests/windows_package.py "$wine" "$objdump" "build/windows-package/jtq-$version-win64.zip"

[[ "${1:-}" == --no-planted-fault ]] || JTQ_WINE_READY=1 bash tests/windows_fault.sh
