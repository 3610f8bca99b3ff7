#!/usr/bin/env bash
# Fuzzes a whole run (load, bounded playback, release) for SECONDS seconds:
#
#   bash fuzz/run.sh SECONDS [libFuzzer options...]
#
# e.g. `bash fuzz/run.sh 60`, or `bash fuzz/run.sh 1800 -fork=12` to use 12
# processes. With FUZZ_TARGET=lsp_fuzzer it fuzzes the language server on
# the same seeds instead. Builds the `fuzz` preset first. The seed corpus
# fuzz/corpus is only read; what the fuzzer learns goes to
# build/fuzz/corpus-work (build/fuzz/lsp_fuzzer-work for the server), which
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

target=${FUZZ_TARGET:-load_fuzzer}
case $target in
  load_fuzzer)
    work=build/fuzz/corpus-work
    max_len=8192
    ;;
  lsp_fuzzer)
    work=build/fuzz/lsp_fuzzer-work
    # The server allocates for every JSON value it reads and writes; the
    # sanitizer's bookkeeping of each allocation (the stack that made it,
    # the freed memory held back) was most of an execution. One frame of
    # stack and a smaller hold still catch a use after free within a
    # session; a replay with the defaults shows the whole stacks.
    export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=1:quarantine_size_mb=8}
    # An execution costs about a microsecond for each byte of the input,
    # which the session sends to the server twice or three times over: a
    # kilobyte is room for a script of some forty entries and for any
    # message the server must refuse (the nesting limit is 64), and keeps
    # an execution near a millisecond even once the fuzzer's corpus has
    # grown to it. Longer scripts are the load fuzzer's.
    max_len=1024
    ;;
  *) echo "$0: FUZZ_TARGET is load_fuzzer or lsp_fuzzer, not $target" >&2; exit 2 ;;
esac
artifacts=build/fuzz/artifacts
mkdir -p "$work" "$artifacts"

# Every input writes two small files; a memory file system keeps that cheap.
if [[ -z "${TMPDIR:-}" && -d /dev/shm && -w /dev/shm ]]; then
  export TMPDIR=/dev/shm
fi

exec "build/fuzz/fuzz/$target" \
  -max_total_time="$seconds" \
  -timeout=10 \
  -max_len="$max_len" \
  -dict=fuzz/jtq.dict \
  -artifact_prefix="$PWD/$artifacts/" \
  -print_final_stats=1 \
  "$@" \
  "$work" fuzz/corpus
