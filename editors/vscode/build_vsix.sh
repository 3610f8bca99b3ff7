#!/usr/bin/env bash
# Makes the VS Code extension's package, jtq-VERSION.vsix, with @vscode/vsce
# (pinned, with the client library, in package-lock.json), into OUTPUT_DIR
# (build/vscode unless given). VERSION is the program's, from CMake's
# project() in CMakeLists.txt (or JTQ_VERSION, which the CMake target vsix
# passes from the same place): it is written into the staged package.json,
# which has none of its own. Everything is staged and installed under
# build/vscode; nothing is installed globally.
#
#   bash editors/vscode/build_vsix.sh [OUTPUT_DIR]
#   cmake --build build/gcc --target vsix     (the same, into build/gcc)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
output=${1:-build/vscode}
mkdir -p "$output"
output=$(cd "$output" && pwd)
version=${JTQ_VERSION:-$(sed -n 's/^project(jtq VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)}
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] ||
  { echo "build_vsix.sh: no version found in CMakeLists.txt's project()" >&2; exit 1; }
command -v npm >/dev/null 2>&1 ||
  { echo "build_vsix.sh: npm not found (Debian: npm); it installs @vscode/vsce" >&2; exit 1; }
source editors/vscode/npm_env.sh

# The staged extension: the files of editors/vscode but its test tools,
# the project's LICENSE, and the version.
stage=$vscode_build/extension
mkdir -p "$stage"
find "$stage" -mindepth 1 -maxdepth 1 ! -name node_modules -exec rm -rf {} +
tar -C editors/vscode --exclude=./test --exclude=./node_modules -cf - . | tar -C "$stage" -xf -
cp LICENSE "$stage/LICENSE"
node - "$stage" "$version" <<'JS'
const fs = require('fs');
const [stage, version] = process.argv.slice(2);
for (const name of ['package.json', 'package-lock.json']) {
  const file = `${stage}/${name}`;
  const json = JSON.parse(fs.readFileSync(file, 'utf8'));
  if ('version' in json) throw new Error(`${name} has a version of its own; the build writes it`);
  const withVersion = { name: json.name, version, ...json };
  if (name === 'package-lock.json') withVersion.packages[''].version = version;
  fs.writeFileSync(file, JSON.stringify(withVersion, null, 2) + '\n');
}
JS
npm_install "$stage"

vsix=$output/jtq-$version.vsix
rm -f "$vsix"
(cd "$stage" && node_modules/.bin/vsce package --no-rewrite-relative-links \
   --allow-missing-repository --skip-license --out "$vsix") >"$vscode_build/vsce.log" 2>&1 || {
  cat "$vscode_build/vsce.log" >&2
  echo "build_vsix.sh: vsce could not package the extension" >&2
  exit 1
}
# The package holds the grammar, the client and the LICENSE.
python3 - "$vsix" <<'PY'
import sys, zipfile
names = set(zipfile.ZipFile(sys.argv[1]).namelist())
for needed in ("extension/package.json", "extension/extension.js",
               "extension/syntaxes/jtq.tmLanguage.json",
               "extension/language-configuration.json", "extension/LICENSE.txt",
               "extension/node_modules/vscode-languageclient/node.js"):
    if needed not in names and needed.replace("LICENSE.txt", "LICENSE") not in names:
        sys.exit("build_vsix.sh: %s lacks %s" % (sys.argv[1], needed))
PY
echo "build_vsix.sh: made ${vsix#$root/}"
