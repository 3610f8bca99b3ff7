#!/usr/bin/env bash
# Shows that the tests of the Windows build can fail: plants one fault in a
# copy of the source tree's console/console_windows.cpp (the keys typed
# ahead are no longer discarded at the end of a run), builds jtq.exe alone
# from that copy with the `windows` preset, runs the console suite on it
# through CTest, as CI runs it, and fails unless that test fails, and fails
# for the planted fault.
#
#   bash tests/windows_fault.sh     (tests/windows.sh runs it after its tests)
set -euo pipefail
cd "$(dirname "$0")/.."
[[ -n "${JTQ_WINE_READY:-}" ]] || source tests/wine_env.sh
fail() { echo "windows_fault.sh: $*" >&2; exit 1; }

# The fault: the console's input is left as it is when the run ends, so the
# keys typed during playback after the one that ended it reach the shell.
file=console/console_windows.cpp
correct='  FlushConsoleInputBuffer(input);'
faulty='  (void)input;'
# What the suite must show of it: of the keys "abc" and Enter that its first
# case types during playback, "a" ends the run and "bc" reach the shell.
symptom='got [bc]'

work=build/windows-fault
rm -rf "$work"
mkdir -p "$work/src"
tar --exclude=./build --exclude=./.git -cf - . | tar -C "$work/src" -xf -
grep -qxF -- "$correct" "$work/src/$file" ||
  fail "$file has no line '$correct' to plant the fault in; choose another fault"
python3 - "$work/src/$file" "$correct" "$faulty" <<'PY'
import sys
path, correct, faulty = sys.argv[1:]
text = open(path).read()
with open(path, "w") as f:
    f.write(text.replace(correct + "\n", faulty + "\n", 1))
PY
echo "windows_fault.sh: planted in $file:"
diff "$file" "$work/src/$file" || true

(cd "$work/src" && cmake --preset windows >/dev/null && cmake --build --preset windows --target jtq)

status=0
(cd "$work/src" && ctest --preset windows -R '^windows_console$') >"$work/ctest.log" 2>&1 ||
  status=$?
# The suite's failure is the one this script wants: its lines are marked
# as expected, so that no one takes them for a real failure.
grep -E '^(FAIL|ERROR):|^AssertionError|^FAILED|tests? failed|Passed|Failed' "$work/ctest.log" |
  sed 's/^/windows_fault.sh: expected, on the planted fault: /' || true
if [[ $status -eq 0 ]]; then
  cat "$work/ctest.log"
  fail "the console suite passed on the planted fault: CI could not see it"
fi
grep -qF -- "$symptom" "$work/ctest.log" || {
  cat "$work/ctest.log"
  fail "the console suite failed, but not on the planted fault ('$symptom')"
}
echo "windows_fault.sh: the console suite fails on the planted fault, as it must"
