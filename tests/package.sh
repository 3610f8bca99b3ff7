#!/usr/bin/env bash
# Makes the Debian package (the `package` workflow preset) and checks it
# without installing it: its name and files, lintian's verdict, the
# hardening of the packaged program, the copyright file and changelog, the
# manual page's rendering and error list, and the packaged program run on
# the packaged example.
set -euo pipefail
cd "$(dirname "$0")/.."
fail() { echo "package.sh: $*" >&2; exit 1; }

# Each tool this check runs, and the Debian package that brings it: one
# line naming every missing one, before anything is built.
missing=()
for need in dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev dpkg-parsechangelog:dpkg-dev \
            lintian:lintian hardening-check:devscripts groff:groff-base \
            objdump:binutils readelf:binutils file:file setsid:util-linux; do
  command -v "${need%%:*}" >/dev/null 2>&1 || missing+=("${need##*:}")
done
if ((${#missing[@]})); then
  fail "missing tools; install them with: apt-get install $(printf '%s\n' "${missing[@]}" |
    sort -u | tr '\n' ' ')"
fi

# The package's own build (the `package` preset): the program alone, no
# tests, so GoogleTest is not needed.
cmake --workflow --preset package
deb=$(ls -t build/package/jtq_*.deb | head -n 1)

[[ "$(dpkg-deb -f "$deb" Package)" == jtq ]] || fail "package name is not jtq"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/jtq ./usr/share/man/man1/jtq.1.gz \
            ./usr/share/doc/jtq/copyright ./usr/share/doc/jtq/changelog.gz \
            ./usr/share/doc/jtq/examples/standard.jtq \
            ./usr/share/doc/jtq/examples/day.jtq \
            ./usr/share/emacs/site-lisp/jtq-mode.el \
            ./usr/share/{vim/vimfiles,nvim/site}/{ftdetect,syntax,compiler}/jtq.vim; do
  grep -qx "$file" <<<"$contents" || fail "$file is not in $deb"
done

# Debian's own checks: lintian finds no error and no warning, and none of
# the informational tags of an unhardened or unstripped program. It refuses
# to run as root unless told, and CI runs as root.
lintian_options=(--fail-on error,warning --display-info)
[[ $(id -u) -ne 0 ]] || lintian_options+=(--allow-root)
hints=$(lintian "${lintian_options[@]}" "$deb") || fail "lintian: ${hints:-it failed}"
! grep -E '^[EW]: ' <<<"$hints" || fail "lintian reports errors or warnings"
! grep -E ': (hardening-no-bindnow|hardening-no-fortify-functions|binary-has-unneeded-section) ' \
    <<<"$hints" || fail "lintian finds the packaged jtq unhardened or unstripped"

# The error list of the manual page is the program's error table, in order.
diff <(sed -nE 's/.*jtqException err[A-Za-z0-9]+\("([^"]+)", ([0-9]+)\);/\1 : \2/p' \
         errors/error_table.cpp) \
     <(sed -n '/^\.SH ERRORS/,/^\.SH EXIT/p' man/jtq.1 |
         sed -nE 's/^\.B (.* : [0-9]+)$/\1/p') ||
  fail "the manual page's errors differ from errors/error_table.cpp"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root/pkg"

# The packaged program is hardened: hardening-check says yes to each of
# its five checks of a Debian build. Its two further checks can say yes
# only of some programs; each is let pass on the grounds named here, and
# fails otherwise.
jtq=$root/pkg/usr/bin/jtq
report=$(hardening-check "$jtq") || true
echo "$report"
for check in 'Position Independent Executable' 'Stack protected' \
             'Fortify Source functions' 'Read-only relocations' 'Immediate binding'; do
  grep -qE "^ $check: yes" <<<"$report" || fail "hardening-check: $check is not yes"
done
# Stack clash protection probes each page of a frame larger than a page;
# hardening-check finds the probes, and finds none when no function needs
# them. Then no function may move the stack pointer down by a page or more.
# A 64-bit immediate with its top bit set is a negative one: `sub $-128`
# is how compilers write `add $128` in one byte, which frees stack.
if ! grep -qE '^ Stack clash protection: yes' <<<"$report"; then
  grep -qE '^ Stack clash protection: unknown, no -fstack-clash-protection instructions found' \
    <<<"$report" || fail "hardening-check: stack clash protection is neither yes nor unneeded"
  large=$(objdump -d --no-show-raw-insn "$jtq" |
          awk '$2 == "sub" && $3 ~ /^\$0x[0-9a-f]+,%rsp$/ {
                 size = substr($3, 4, index($3, ",") - 4)
                 negative = length(size) == 16 && substr(size, 1, 1) ~ /[89a-f]/
                 if (length(size) >= 4 && !negative) print }')
  [[ -z "$large" ]] || fail "frames of a page or more without stack clash probes: $large"
fi
# Control-flow protection is marked on a program only when every object
# linked into it is marked, the C library's start files included. Where
# they are not, every object of jtq's own must carry the mark.
if ! grep -qE '^ Control flow integrity: yes' <<<"$report"; then
  start=$(g++ -print-file-name=Scrt1.o)
  ! readelf -n "$start" | grep -q 'x86 feature: IBT, SHSTK' ||
    fail "hardening-check: control flow integrity is not yes, though $start is marked"
  objects=(build/package/CMakeFiles/jtq.dir/app/main.cpp.o
           build/package/CMakeFiles/jtq_{core,lsp,app}.dir/*/*.o)
  for object in "${objects[@]}"; do
    readelf -n "$object" | grep -q 'x86 feature: IBT, SHSTK' ||
      fail "$object is built without control-flow protection"
  done
  echo "package.sh: control flow integrity: each of the ${#objects[@]} objects of jtq is" \
       "marked; the C library's start files are not"
fi

# The copyright file carries LICENSE: its holders and, one space in and a
# lone full stop for each blank line, its text.
doc=$root/pkg/usr/share/doc/jtq
holders=$(sed -nE 's/^Copyright \(c\) (.*)$/\1/p' LICENSE)
grep -qx "Copyright: $holders" "$doc/copyright" || fail "copyright does not name $holders"
diff <(sed '1,/^Copyright (c)/d' LICENSE | sed '/./,$!d') \
     <(sed -n '/^License:/,$p' "$doc/copyright" | sed '1d; s/^ //; s/^\.$//') ||
  fail "the licence in the copyright file differs from LICENSE"

# The changelog is of the package's version; the text files keep LF ends.
[[ "$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version)" == \
   "$(dpkg-deb -f "$deb" Version)" ]] || fail "the changelog is not of the package's version"
for file in "$doc/copyright" "$doc/examples/"*.jtq; do
  ! grep -q $'\r' "$file" || fail "$file has CR LF line ends"
done

# The page renders without a warning.
warnings=$(zcat "$root/pkg/usr/share/man/man1/jtq.1.gz" |
           groff -man -Tutf8 -ww -z 2>&1) || fail "groff failed: $warnings"
[[ -z "$warnings" ]] || fail "manual page warnings: $warnings"

# The packaged editor files are those of editors/.
for dir in vim/vimfiles nvim/site; do
  for file in ftdetect/jtq.vim syntax/jtq.vim compiler/jtq.vim; do
    cmp -s "editors/vim/$file" "$root/pkg/usr/share/$dir/$file" ||
      fail "/usr/share/$dir/$file differs from editors/vim/$file"
  done
done
cmp -s editors/emacs/jtq-mode.el "$root/pkg/usr/share/emacs/site-lisp/jtq-mode.el" ||
  fail "jtq-mode.el differs from editors/emacs/jtq-mode.el"

# The packaged program plays the packaged example to its end, with the
# script's name on standard input and no terminal.
mkdir "$root/run"
cp "$root/pkg/usr/share/doc/jtq/examples/"*.jtq "$root/run"
status=0
(cd "$root/run" && printf 'day.jtq\n' | setsid "$root/pkg/usr/bin/jtq" >out.txt) ||
  status=$?
[[ $status -eq 0 ]] || fail "the example ended with status $status"
grep -q "Morning Routine" "$root/run/out.txt" || fail "the example's title was not shown"
echo "package.sh: $deb is complete"
