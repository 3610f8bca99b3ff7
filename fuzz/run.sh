#!/usr/bin/env bash
# Fuzzes a whole run (load, bounded playback, release) for SECONDS seconds:
#
#   bash fuzz/run.sh SECONDS [libFuzzer options...]
#
# e.g. `bash fuzz/run.sh 60`, or `bash fuzz/run.sh 1800 -fork=12` to use 12
# processes. Builds the `fuzz` preset first. The seed corpus fuzz/corpus is
# only read; what the fuzzer learns goes to build/fuzz/corpus-work, which
# later runs start from. A crash, a sanitizer report or a leak stops the run
# with a non-zero status and leaves its input in build/fuzz/artifacts/;
# replay it with `build/fuzz/fuzz/load_fuzzer FILE`.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -lt 1 || ! "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: $0 SECONDS [libFuzzer options...]" >&2
  exit 2
fi
seconds=$1
shift

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

work=build/fuzz/corpus-work
artifacts=build/fuzz/artifacts
mkdir -p "$work" "$artifacts"

# Every input writes two small files; a memory file system keeps that cheap.
if [[ -z "${TMPDIR:-}" && -d /dev/shm && -w /dev/shm ]]; then
  export TMPDIR=/dev/shm
fi

exec build/fuzz/fuzz/load_fuzzer \
  -max_total_time="$seconds" \
  -timeout=10 \
  -max_len=8192 \
  -dict=fuzz/jtq.dict \
  -artifact_prefix="$PWD/$artifacts/" \
  -print_final_stats=1 \
  "$@" \
  "$work" fuzz/corpus
