#!/usr/bin/env bash
# Fails when anything on jtq's link line holds test support: the test-support
# library itself, or an object file of it inside another library or given
# on its own.
#
#   bash tests/link_check.sh BUILD_DIR      (a Ninja build, e.g. build/gcc)
#
# The link line is the last command that Ninja runs to make jtq. The linker
# would leave an unused object out of the program anyway, so the check is on
# what jtq is linked from, not on the program's symbols.
set -euo pipefail

if [[ $# -ne 1 || ! -f "$1/build.ninja" ]]; then
  echo "usage: $0 BUILD_DIR (a Ninja build directory)" >&2
  exit 2
fi
build=$1
support=$build/tests/support/libjtq_test_support.a
if [[ ! -f "$support" ]]; then
  echo "link check: $support is not built" >&2
  exit 2
fi

link=$(ninja -C "$build" -t commands jtq | tail -n 1)
if [[ "$link" != *" -o jtq "* ]]; then
  echo "link check: no link command for jtq in $build: $link" >&2
  exit 2
fi

mapfile -t support_objects < <(ar t "$support")
failures=0
libraries=0
for word in $link; do
  file=$build/$word
  case $word in
    *.a)
      [[ -f "$file" ]] || continue
      libraries=$((libraries + 1))
      if [[ "$(realpath "$file")" == "$(realpath "$support")" ]]; then
        echo "link check: jtq links the test-support library $word"
        failures=$((failures + 1))
        continue
      fi
      members=$(ar t "$file")
      for object in "${support_objects[@]}"; do
        if grep -qxF "$object" <<<"$members"; then
          echo "link check: $word holds $object, an object of the test support"
          failures=$((failures + 1))
        fi
      done
      ;;
    *.o | *.obj)
      for object in "${support_objects[@]}"; do
        if [[ "$(basename "$word")" == "$object" ]]; then
          echo "link check: jtq is linked from $word, an object of the test support"
          failures=$((failures + 1))
        fi
      done
      ;;
  esac
done

if ((libraries == 0)); then
  echo "link check: no library on jtq's link line: $link" >&2
  exit 2
fi
if ((failures > 0)); then
  exit 1
fi
echo "link check: none of the $libraries libraries on jtq's link line holds test support (${support_objects[*]})"
