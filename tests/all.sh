#!/usr/bin/env bash
# Builds everything and runs every test: the check that every include runs
# down the layers of the source tree; a build without GoogleTest that plays
# the example; the g++ and clang++ builds, each with warnings as errors,
# each running the unit and end-to-end suites, and the check that jtq links
# no test support; the same suites under AddressSanitizer and
# UndefinedBehaviorSanitizer; the program under Valgrind's memcheck; a
# minute of fuzzing the load and half a minute the language server; the
# Windows build under wine and its package, both checked for their
# hardening, and the fault planted in the Windows console that its suite
# must catch; the Debian package's contents and the hardening of its
# program; the VS Code extension's .vsix, in code-server and chromium;
# and the benchmarks in a quick form, to show that they still run.
#
#   bash tests/all.sh            every step
#   bash tests/all.sh gcc clang  only the steps named; the others are skipped
#
# Each step prints one line when it ends: its name, its result and its
# seconds. Its output goes to build/all-logs/STEP.log, and the end of that
# log is shown when the step fails. The run ends with "N passed, M failed,
# K skipped" and the time it took, and exits with 1 when any step failed.
#
# A step is one line at the end of this file:
#
#   run_step NAME COMMAND [ARGUMENT...]
#
# passes when COMMAND ends with 0; a step whose output says
# "SCRIPT: skipped: REASON" (a suite that cannot run here) counts as
# skipped, with its reason. `run_step --planted-fault NAME ...` is a step
# that plants a fault and passes when the suite fails on it; its line says
# so.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
if [[ ! -f CMakePresets.json || ! -f tests/layers.py ]]; then
  echo "all.sh: this is not jtq's source tree; run it as bash tests/all.sh from a checkout" >&2
  exit 1
fi

logs=build/all-logs
mkdir -p "$logs" || exit 1
only=("$@")
passed=0 failed=0 skipped=0
failures=()
start=$SECONDS

seconds() { # seconds N: N as minutes and seconds
  if (($1 >= 60)); then printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); else printf '%ds' "$1"; fi
}

run_step() { # run_step [--planted-fault] NAME COMMAND [ARGUMENT...]
  local planted=""
  if [[ $1 == --planted-fault ]]; then planted=1; shift; fi
  local name=$1; shift
  if ((${#only[@]})) && [[ " ${only[*]} " != *" $name "* ]]; then
    printf '%-16s skipped\n' "$name"
    skipped=$((skipped + 1))
    return 0
  fi
  local log=$logs/$name.log begin=$SECONDS status=0
  "$@" </dev/null >"$log" 2>&1 || status=$?
  local took
  took=$(seconds $((SECONDS - begin)))
  local skip_reason
  skip_reason=$(grep -m 1 -oE '^[A-Za-z0-9_.-]+: skipped: .*' "$log" | sed 's/^[^:]*: skipped: //')
  if ((status == 0)) && [[ -n $skip_reason ]]; then
    skipped=$((skipped + 1))
    printf '%-16s skipped %6s  (%s)\n' "$name" "$took" "$skip_reason"
  elif ((status == 0)); then
    passed=$((passed + 1))
    if [[ -n $planted ]]; then
      printf '%-16s passed  %6s  (the planted fault made its suite fail, as expected)\n' "$name" "$took"
    else
      printf '%-16s passed  %6s\n' "$name" "$took"
    fi
  else
    failed=$((failed + 1))
    failures+=("$name")
    printf '%-16s FAILED  %6s  (status %d; the end of %s:)\n' "$name" "$took" "$status" "$log"
    tail -n 40 "$log" | sed 's/^/    /'
  fi
}

# The play command needs only a compiler: configured fresh without
# GoogleTest, the default preset says in one line that the tests are off,
# builds jtq and plays the example (detached from any terminal, so that it
# ends without a key).
play_without_gtest() {
  rm -rf build/no-gtest && mkdir -p build/no-gtest || return 1
  cmake --preset default -B build/no-gtest -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON |
    tee build/no-gtest/configure.log || return 1
  grep -q '^-- Tests are off: GoogleTest' build/no-gtest/configure.log ||
    { echo "all.sh: no line saying that the tests are off"; return 1; }
  setsid cmake --build build/no-gtest --target play </dev/null >build/no-gtest/play.log 2>&1 ||
    { cat build/no-gtest/play.log; echo "all.sh: the play target failed without GoogleTest"; return 1; }
  grep -q "Morning Routine" build/no-gtest/play.log ||
    { echo "all.sh: the play target did not show the example"; return 1; }
}

# The fuzzer reports every new input it finds; keep its log and show only
# how the run ended, or its last lines when it found something. With a
# GOAL, the executions a second that the run reached are weighed against
# it: a figure under half the goal fails the step, unless the machine was
# overloaded (a load average, before or after the run, of at least one
# task for each core), when the figure says less of the fuzzer than of
# the machine; then, as for any figure under the goal, a line says so.
fuzz() { # fuzz TARGET SECONDS [GOAL]
  local log=build/fuzz-ci-$1.log goal=${3:-0}
  local cores load_before load_after
  cores=$(nproc)
  load_before=$(cut -d ' ' -f 1 /proc/loadavg)
  if FUZZ_TARGET=$1 bash fuzz/run.sh "$2" >"$log" 2>&1; then
    grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1
    grep -E '^stat::' "$log"
  else
    tail -n 60 "$log"
    echo "fuzzing $1 found a failure; its input is in build/fuzz/artifacts/"
    return 1
  fi
  ((goal > 0)) || return 0
  load_after=$(cut -d ' ' -f 1 /proc/loadavg)
  local rate
  rate=$(sed -n 's/^stat::average_exec_per_sec:[[:space:]]*\([0-9]*\).*/\1/p' "$log")
  if [[ -z $rate ]]; then
    echo "fuzzing $1 gave no executions a second"
    return 1
  fi
  local overloaded
  overloaded=$(awk -v a="$load_before" -v b="$load_after" -v c="$cores" \
    'BEGIN { print (a >= c || b >= c) ? 1 : 0 }')
  echo "$1: $rate executions a second, the goal $goal" \
    "(load average $load_before before, $load_after after, on $cores cores)"
  if ((rate * 2 < goal)) && ((!overloaded)); then
    echo "fuzzing $1 ran at less than half its goal on a machine that was not overloaded"
    return 1
  fi
  if ((rate < goal)); then
    if ((overloaded)); then
      echo "$1: under the goal, on an overloaded machine: not judged"
    else
      echo "$1: under the goal"
    fi
  fi
}

# The benchmarks, quickly: the load runner at its smallest size, the
# minute-cycle benchmark for a moment, and every table of bench/all.py in
# its quick form. The full tables are run by hand.
bench_quick() {
  cmake --preset bench && cmake --build --preset bench &&
    python3 bench/run.py --jtq build/bench/jtq --sizes 1e4 --runs 3 &&
    build/bench/jtq_minute_benchmark --benchmark_min_time=0.01 &&
    python3 bench/all.py --jtq build/bench/jtq --quick
}

run_step layers         python3 tests/layers.py
run_step no-gtest       play_without_gtest
run_step gcc            cmake --workflow --preset gcc
run_step link-check     bash tests/link_check.sh build/gcc
run_step clang          cmake --workflow --preset clang
run_step asan           cmake --workflow --preset asan
run_step memcheck       bash tests/memcheck.sh build/gcc
run_step fuzz-load      fuzz load_fuzzer 60
run_step fuzz-lsp       fuzz lsp_fuzzer 30 1000
run_step windows        bash tests/windows.sh --no-planted-fault
run_step --planted-fault windows-fault bash tests/windows_fault.sh
run_step package        bash tests/package.sh
# The VS Code extension: its .vsix made in build/gcc, beside the jtq it
# serves, tested end to end in a browser (skipped, saying why, where
# chromium or the npm packages cannot be had; never under CI).
run_step vscode         bash tests/vscode.sh build/gcc
run_step bench          bench_quick

echo "$passed passed, $failed failed, $skipped skipped in $(seconds $((SECONDS - start)))" \
     "(logs in $logs/)"
if ((failed)); then
  echo "failed: ${failures[*]}"
  exit 1
fi
