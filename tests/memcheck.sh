#!/usr/bin/env bash
# Runs the built program under Valgrind's memcheck, end to end, and fails on
# any memory error or on anything definitely or indirectly lost:
#
#   bash tests/memcheck.sh BUILD_DIR      (e.g. build/gcc)
#
# The runs: a full playback, a load that fails (a mode the mode source does
# not define) and a build that fails (a category without its "#cend"). Each
# runs in a fresh directory, in a new session so that no terminal is at
# hand, with the script's name on standard input. Then a session of the
# language server, `jtq --lsp`.
set -euo pipefail

if [[ $# -ne 1 || ! -x "$1/jtq" ]]; then
  echo "usage: $0 BUILD_DIR (holding the built jtq)" >&2
  exit 2
fi
jtq=$(cd "$1" && pwd)/jtq
command -v valgrind >/dev/null || { echo "memcheck: valgrind is not installed" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/jtq-memcheck-XXXXXX")
trap 'rm -rf "$work"' EXIT

memory_errors=99
failures=0

# check NAME EXPECTED_STATUS EXPECTED_OUTPUT_PART SCRIPT [MODE_SOURCE]
check() {
  local name=$1 want_status=$2 want_part=$3 script=$4
  local mode_source=${5:-$'#modedef day\ncat align\n'}
  local dir=$work/$name
  mkdir -p "$dir"
  printf '%s' "$script" >"$dir/s.jtq"
  printf '%s' "$mode_source" >"$dir/standard.jtq"
  local status=0
  (cd "$dir" && printf 's.jtq\n' | setsid -w valgrind --quiet --tool=memcheck \
      --leak-check=full --show-leak-kinds=definite,indirect \
      --errors-for-leak-kinds=definite,indirect --track-origins=yes \
      --error-exitcode=$memory_errors --log-file="$dir/valgrind.log" \
      "$jtq" >"$dir/out" 2>"$dir/err") || status=$?
  local out
  out=$(cat "$dir/out")
  if [[ $status -ne $want_status || -s "$dir/valgrind.log" || -s "$dir/err" \
        || "$out" != *"$want_part"* ]]; then
    echo "memcheck: $name: FAILED (exit status $status, wanted $want_status)"
    if [[ "$out" != *"$want_part"* ]]; then
      echo "  output wanted to hold: $want_part"
      sed 's/^/  output: /' "$dir/out"
    fi
    sed 's/^/  /' "$dir/err" "$dir/valgrind.log"
    failures=$((failures + 1))
  else
    echo "memcheck: $name: no errors, nothing lost"
  fi
}

header=$'#mode standard day\n'
check playback 0 $'\e[3;2H08:01\e[3;8H'"$(printf '%38s' '')"$'\e[3;8HBreakfast' \
  "$header"$'#cat Daily Plan 08:00 08:02 waiting #cend\n#align plan\n#cat 08:00 Coffee #cend\n#cat 08:01 Breakfast #cend\n#aend\n'
check failed-load 255 $'incomplete or none found : 31\nFATAL error in main routine : 90' \
  $'#mode standard night\n#cat Daily Plan 08:00 08:02 waiting #cend\n'
check failed-build 255 $'no category termination : 53\npoor adherence to mode possible : 80\nFATAL error in main routine : 90' \
  "$header"$'#cat Daily Plan 08:00 08:02 waiting #cend\n#align plan\n#cat 08:00 Coffee #cend\n#cat 08:01 Breakfast\n#aend\n'

# A language server session, all of it at once on standard input: a
# refused script, its quick fix, hover, completion and definition, the fixed
# text, a malformed message, an unknown request, then shutdown and exit.
lsp_session() {
  local dir=$work/lsp uri body
  mkdir -p "$dir"
  printf '#modedef day\ncat align\n' >"$dir/standard.jtq"
  uri="file://$dir/s.jtq"
  local broken='#mode standard day\n#cat Plan Day 08:00 08:05 waiting #cend\n#align plan\n  #cat 08:01 Tea\n#aend\n'
  local fixed='#mode standard day\n#cat Plan Day 08:00 08:05 waiting #cend\n#align plan\n  #cat 08:01 Tea #cend\n#aend\n'
  local at='"textDocument":{"uri":"'$uri'"},"position":{"line":3,"character":9}'
  local messages=(
    '{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}}'
    '{"jsonrpc":"2.0","method":"initialized","params":{}}'
    '{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"'$uri'","languageId":"jtq","version":1,"text":"'"$broken"'"}}}'
    '{"jsonrpc":"2.0","id":2,"method":"textDocument/codeAction","params":{"textDocument":{"uri":"'$uri'"},"range":{"start":{"line":3,"character":16},"end":{"line":3,"character":16}},"context":{"diagnostics":[]}}}'
    '{"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"'$uri'","version":2},"contentChanges":[{"text":"'"$fixed"'"}]}}'
    '{"jsonrpc":"2.0","id":3,"method":"textDocument/hover","params":{'"$at"'}}'
    '{"jsonrpc":"2.0","id":4,"method":"textDocument/completion","params":{'"$at"'}}'
    '{"jsonrpc":"2.0","id":5,"method":"textDocument/definition","params":{"textDocument":{"uri":"'$uri'"},"position":{"line":0,"character":16}}}'
    '{not json'
    '{"jsonrpc":"2.0","id":6,"method":"jtq/unknown"}'
    '{"jsonrpc":"2.0","method":"textDocument/didClose","params":{"textDocument":{"uri":"'$uri'"}}}'
    '{"jsonrpc":"2.0","id":7,"method":"shutdown"}'
    '{"jsonrpc":"2.0","method":"exit"}'
  )
  : >"$dir/in"
  for body in "${messages[@]}"; do
    printf 'Content-Length: %d\r\n\r\n%s' "$(printf '%s' "$body" | wc -c)" "$body" >>"$dir/in"
  done
  local status=0
  (cd "$dir" && setsid -w valgrind --quiet --tool=memcheck \
      --leak-check=full --show-leak-kinds=definite,indirect \
      --errors-for-leak-kinds=definite,indirect --track-origins=yes \
      --error-exitcode=$memory_errors --log-file="$dir/valgrind.log" \
      "$jtq" --lsp <"$dir/in" >"$dir/out" 2>"$dir/err") || status=$?
  local part missing=""
  for part in '"code":"missing-cend"' '"title":"Insert \"#cend\""' '"id":3,"jsonrpc":"2.0","result":{' \
              '"id":4,"jsonrpc":"2.0","result":[' '"id":5,"jsonrpc":"2.0","result":{' \
              '"code":-32700' '"code":-32601' '"id":7,"jsonrpc":"2.0","result":null'; do
    grep -qF -- "$part" "$dir/out" || missing+=" $part"
  done
  if [[ $status -ne 0 || -s "$dir/valgrind.log" || -s "$dir/err" || -n "$missing" ]]; then
    echo "memcheck: lsp: FAILED (exit status $status, wanted 0)"
    [[ -z "$missing" ]] || echo "  output lacks:$missing"
    sed 's/^/  /' "$dir/err" "$dir/valgrind.log"
    failures=$((failures + 1))
  else
    echo "memcheck: lsp: no errors, nothing lost"
  fi
}
lsp_session

if ((failures)); then
  echo "memcheck: $failures run(s) failed"
  exit 1
fi
