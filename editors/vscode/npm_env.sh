# Sourced by the scripts of the VS Code extension (build_vsix.sh and
# tests/vscode.sh): points HOME, the XDG folders, TMPDIR and npm's cache
# into build/vscode, so that npm, vsce, code-server and chromium write
# nothing outside the build tree, and sets what npm needs to install the
# pinned packages of a lock file offline-friendly (node-gyp builds against
# Debian's Node headers; code-server's install scripts run as root too).
#
#   source editors/vscode/npm_env.sh   (from the source tree's root)
#   npm_install DIR                    (installs DIR's package-lock.json there)

vscode_build=$PWD/build/vscode
mkdir -p "$vscode_build"/{home,tmp,npm-cache,xdg/config,xdg/cache,xdg/data,xdg/state,xdg/runtime}
chmod 700 "$vscode_build/xdg/runtime"
export HOME=$vscode_build/home
export TMPDIR=$vscode_build/tmp
export XDG_CONFIG_HOME=$vscode_build/xdg/config
export XDG_CACHE_HOME=$vscode_build/xdg/cache
export XDG_DATA_HOME=$vscode_build/xdg/data
export XDG_STATE_HOME=$vscode_build/xdg/state
export XDG_RUNTIME_DIR=$vscode_build/xdg/runtime
export npm_config_cache=$vscode_build/npm-cache
export npm_config_yes=true
export npm_config_nodedir=/usr
export npm_config_update_notifier=false
export npm_config_fund=false
export npm_config_audit=false
if [[ $(id -u) -eq 0 ]]; then export npm_config_unsafe_perm=true; fi

# npm_install DIR: the packages of DIR/package-lock.json, exactly, into
# DIR/node_modules, unless they are there from the same lock file already.
npm_install() {
  local dir=$1
  if [[ -f "$dir/node_modules/.jtq-lock" ]] &&
     cmp -s "$dir/package-lock.json" "$dir/node_modules/.jtq-lock"; then
    return 0
  fi
  # @vscode/ripgrep (a part of code-server) downloads its program when it
  # installs; Debian's ripgrep, placed in its cache as the tarball it looks
  # for, spares the download.
  local rg_cache=$TMPDIR/vscode-ripgrep-cache-1.15.11
  local rg_tarball=$rg_cache/ripgrep-v13.0.0-10-x86_64-unknown-linux-musl.tar.gz
  if [[ ! -f "$rg_tarball" ]] && command -v rg >/dev/null 2>&1; then
    mkdir -p "$rg_cache/rg-program"
    cp "$(command -v rg)" "$rg_cache/rg-program/rg"
    tar -C "$rg_cache/rg-program" -czf "$rg_tarball" rg
  fi
  (cd "$dir" && npm ci --no-audit --no-fund --foreground-scripts >npm-install.log 2>&1) || {
    tail -n 40 "$dir/npm-install.log" >&2
    echo "npm could not install the packages of $dir/package-lock.json (log: $dir/npm-install.log)" >&2
    return 1
  }
  cp "$dir/package-lock.json" "$dir/node_modules/.jtq-lock"
}
