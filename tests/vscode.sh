#!/usr/bin/env bash
# The VS Code extension end to end: makes jtq-<version>.vsix with the CMake
# target vsix in BUILD_DIR (build/gcc unless given, which holds the jtq it
# serves), installs the pinned test tools (code-server and puppeteer-core,
# editors/vscode/test/package-lock.json) into build/vscode/test, checks the
# grammar's scopes and the folding markers with VS Code's own tokenizer
# (tests/vscode_grammar.js), and runs tests/vscode_e2e.js: code-server
# with the extension installed from the .vsix, Debian's chromium driven by
# puppeteer-core. Its screenshots go to build/vscode/screenshots. Then it shows what the author is told when the
# server cannot serve (a jtq without --lsp, a server that keeps crashing,
# a path where there is no program), and that the test can fail: with
# /bin/false as jtq.path, the browser test must fail, and say why.
#
#   bash tests/vscode.sh [BUILD_DIR]
#
# HOME, the XDG folders, TMPDIR and npm's cache point into build/vscode
# (editors/vscode/npm_env.sh): a run writes nothing outside the build tree.
# Without chromium, Node 20, npm or the npm registry, the suite says
# "skipped" and why, and ends with 0; under CI (CI=true) it fails instead.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/gcc}
fail() { echo "vscode.sh: $*" >&2; exit 1; }
skip() {
  if [[ "${CI:-}" == true ]]; then fail "cannot run under CI: $*"; fi
  echo "vscode.sh: skipped: $*"
  exit 0
}

[[ -x "$build/jtq" ]] || fail "no $build/jtq: build it first (cmake --workflow --preset gcc)"
jtq=$(cd "$build" && pwd)/jtq
command -v node >/dev/null 2>&1 || skip "node not found (Debian: nodejs)"
command -v npm >/dev/null 2>&1 || skip "npm not found (Debian: npm)"
source editors/vscode/npm_env.sh
# npm_failed WHAT: a failure of npm is a skip when the registry cannot be
# reached, and a failure otherwise.
npm_failed() {
  npm ping --fetch-timeout=15000 --fetch-retries=0 >/dev/null 2>&1 ||
    skip "the npm registry cannot be reached, and $1 needs it"
  fail "npm failed: $1"
}

# The .vsix, beside the other packages: it needs only npm.
cmake --build "$build" --target vsix || npm_failed "making the .vsix (@vscode/vsce)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
vsix=$build/jtq-$version.vsix
[[ -f "$vsix" ]] || fail "the vsix target made no $vsix"

# The test tools. code-server 4.100.3 runs on Node 20 (4.103 and later
# need Node 22).
node_major=$(node -p 'process.versions.node.split(".")[0]')
[[ "$node_major" == 20 ]] ||
  skip "code-server 4.100.3 needs Node 20; this node is $(node --version)"
tools=$vscode_build/test
mkdir -p "$tools"
cp editors/vscode/test/package.json editors/vscode/test/package-lock.json "$tools/"
npm_install "$tools" || npm_failed "installing code-server and puppeteer-core"

export NODE_PATH=$tools/node_modules
node tests/vscode_grammar.js editors/vscode

chromium=${JTQ_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
[[ -n "$chromium" ]] || skip "chromium not found (Debian: chromium; or JTQ_CHROMIUM=PROGRAM)"
export JTQ_CHROMIUM=$chromium
runs=$vscode_build/runs
rm -rf "$runs"
e2e() { # e2e NAME JTQ_PATH [ARGS...]: one run of the browser test
  local name=$1 path=$2
  shift 2
  node tests/vscode_e2e.js --vsix "$vsix" --jtq-path "$path" --work "$runs/$name" "$@"
}

e2e pass "$jtq" --screenshots "$vscode_build/screenshots"

# What the author is told: a jtq without a language server (1.0.0 or
# older), a server that ends soon after each start, and no program at the
# path.
fakes=$runs/fakes
mkdir -p "$fakes"
printf '#!/bin/sh\nif [ "$1" = --version ]; then echo "jtq 0.9.0"; exit 0; fi\n%s\nexit 2\n' \
  'echo "jtq: unknown option $1" >&2' >"$fakes/old-jtq"
printf '#!/bin/sh\nif [ "$1" = --version ]; then exec "%s" --version; fi\n%s\nexec "%s" "$@"\n' \
  "$jtq" '(sleep 2; kill -9 $$) &' "$jtq" >"$fakes/crashing-jtq"
# The first jtq read no options: it prompts for a script, whatever it is given.
printf '#!/bin/sh\nprintf "Script file (*.jtq):bad stream : 10\\nFATAL error in main routine : 90\\n"\nexit 255\n' \
  >"$fakes/first-jtq"
chmod +x "$fakes/old-jtq" "$fakes/crashing-jtq" "$fakes/first-jtq"
e2e old "$fakes/old-jtq" --expect-notification \
  "\"$fakes/old-jtq\" is jtq 0.9.0, which has no language server .*\"jtq.path\""
e2e first "$fakes/first-jtq" --expect-notification \
  "\"$fakes/first-jtq\" is a jtq older than 1.0.0, with no version and no language server"
e2e crash "$fakes/crashing-jtq" --expect-notification \
  "\"$fakes/crashing-jtq --lsp\"\\) stopped 4 times in 3 minutes and is not started again"
e2e missing "$fakes/no-such-jtq" --expect-notification \
  "\"$fakes/no-such-jtq\" cannot be run \\(ENOENT\\).*\"jtq.path\""

# The test can fail: with /bin/false as the server, the browser test must
# fail, on the diagnostics it waited for, and VS Code must say why.
status=0
e2e fault /bin/false --step-timeout 10 >"$runs/fault.log" 2>&1 || status=$?
if [[ $status -ne 1 ]]; then
  cat "$runs/fault.log"
  fail "the browser test ended with $status with /bin/false as jtq.path: it must fail (1)"
fi
grep -qF 'FAILED: timed out waiting for the refused script' "$runs/fault.log" &&
  grep -qF '"/bin/false" is not jtq' "$runs/fault.log" || {
  cat "$runs/fault.log"
  fail "with /bin/false as jtq.path the browser test failed, but not as expected"
}
echo "vscode.sh: with /bin/false as jtq.path the browser test fails, as it must"
