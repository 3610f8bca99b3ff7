# Sourced by the scripts that run the Windows build under wine: finds wine,
# makes a fresh wine prefix of their own, removed when the script exits, and
# starts wine's server and its desktop process before any test runs. The
# services wine starts on first use inherit the pipes of whoever started
# them, and CTest would wait for those pipes to close; started here, they
# hold none of a test's pipes.
#
#   source tests/wine_env.sh    (then "$wine" runs a Windows program)

# Debian's wine64 keeps its programs outside PATH.
wine_dir=""
for candidate in wine64 wine; do
  if command -v "$candidate" >/dev/null 2>&1; then
    wine_dir=$(dirname "$(command -v "$candidate")"); break
  fi
done
if [[ -z "$wine_dir" ]] && command -v dpkg-query >/dev/null 2>&1; then
  wine_file=$(dpkg-query -L wine64 2>/dev/null | grep -E '/wine64$' |
              while read -r f; do [[ -f "$f" ]] && { echo "$f"; break; }; done || true)
  [[ -n "$wine_file" ]] && wine_dir=$(dirname "$wine_file")
fi
if [[ -z "$wine_dir" ]]; then
  echo "wine not found (install wine64)" >&2
  exit 1
fi
wine=$wine_dir/wine64; [[ -x "$wine" ]] || wine=$wine_dir/wine
wineserver=$wine_dir/wineserver64; [[ -x "$wineserver" ]] || wineserver=$wine_dir/wineserver
[[ -x "$wineserver" ]] || wineserver=$(command -v wineserver)

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/jtq-wine.XXXXXX")
export WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
trap '"$wineserver" -k || true; wait; rm -rf "$WINEPREFIX"' EXIT
"$wineserver" -p </dev/null >/dev/null 2>&1
"$wine" wineboot --init </dev/null >/dev/null 2>&1
# wine's console starts a desktop process at its first key, which without a
# display takes some ten seconds each time; one that runs until the server
# ends keeps the console tests' keys prompt.
"$wine" explorer /desktop </dev/null >/dev/null 2>&1 &
