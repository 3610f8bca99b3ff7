// The VS Code extension end to end, in a real browser: code-server serves
// VS Code with the extension installed from the built .vsix, Debian's
// chromium (driven by puppeteer-core) opens a fixture folder, and the test
// checks what an author sees there: the Problems view, a hover, a quick
// fix, completion, and an unsaved edit of standard.jtq.
//
//   node tests/vscode_e2e.js --vsix FILE --jtq-path PATH --work DIR
//        [--screenshots DIR] [--chromium PROGRAM] [--step-timeout SECONDS]
//        [--expect-notification REGEX]
//
// With --expect-notification, the test opens a script and passes when VS
// Code shows a notification that matches REGEX (what the author is told
// when the server cannot serve), instead of the checks.
//
// run by tests/vscode.sh, which installs code-server and puppeteer-core
// into build/vscode/test (NODE_PATH) and points HOME and the XDG folders
// there. The server is the jtq that --jtq-path names, given to the
// extension as the setting jtq.path; a `jtq` that fails comes first on
// PATH, so the test passes only when the extension starts the one named.
// Exit status 0 when every check passes, 1 otherwise (with a screenshot
// failure.png and the notifications that VS Code showed).
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const net = require('net');
const path = require('path');
const puppeteer = require('puppeteer-core');

const STANDARD = '#modedef day cat align\n#modedef notes cat\n';
const HEADER = '#mode standard day\n#cat Plan Day 08:00 08:05 waiting #cend\n#align plan\n';
const FILES = {
  'standard.jtq': STANDARD,
  // A refused script: the entry at line 4 lacks its "#cend".
  'refused.jtq': `${HEADER}  #cat 08:01 Breakfast\n  #cat 08:03 Walk #cend\n#aend\n`,
  // A script that loads, with a warning: "Breakfast" is never seen.
  'warned.jtq': `${HEADER}  #cat 08:01 Breakfast #cend\n  #cat 08:01 Walk #cend\n` +
    '  #cat 08:03 Run #cend\n#aend\n',
  'complete.jtq': '#mode standard \n',
};
let STEP_TIMEOUT_MS = 30 * 1000;

function parseArguments(argv) {
  const options = {};
  for (let i = 0; i < argv.length; i += 2) {
    const name = argv[i].replace(/^--/, '');
    if (argv[i + 1] === undefined) throw new Error(`${argv[i]} needs a value`);
    options[name] = argv[i + 1];
  }
  if (options['step-timeout']) STEP_TIMEOUT_MS = Number(options['step-timeout']) * 1000;
  for (const needed of ['vsix', 'jtq-path', 'work']) {
    if (!options[needed]) throw new Error(`--${needed} is needed`);
  }
  return options;
}

function findChromium(given) {
  const candidates = given ? [given] : [];
  if (process.env.JTQ_CHROMIUM) candidates.push(process.env.JTQ_CHROMIUM);
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) candidates.push(path.join(dir, name));
  }
  for (const candidate of candidates) {
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch (error) {
      // the next one
    }
  }
  throw new Error('chromium not found (Debian: chromium; or JTQ_CHROMIUM=PROGRAM)');
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(what, check, timeout = STEP_TIMEOUT_MS) {
  const deadline = Date.now() + timeout;
  let last;
  for (;;) {
    last = await check();
    if (last) return last;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(250);
  }
}

function log(line) {
  process.stdout.write(`vscode_e2e: ${line}\n`);
}

class Test {
  constructor(options) {
    this.options = options;
    this.work = path.resolve(options.work);
    this.screenshots = path.resolve(options.screenshots || path.join(this.work, 'screenshots'));
    this.codeServer = require.resolve('code-server/out/node/entry.js');
    this.server = null;
    this.browser = null;
    this.page = null;
  }

  // -- the machine ---------------------------------------------------

  prepare() {
    fs.rmSync(this.work, { recursive: true, force: true });
    this.folder = path.join(this.work, 'plans');
    this.userData = path.join(this.work, 'user-data');
    this.extensions = path.join(this.work, 'extensions');
    this.fakeBin = path.join(this.work, 'bin');
    for (const dir of [this.folder, path.join(this.userData, 'User'), this.extensions,
      this.fakeBin, this.screenshots]) {
      fs.mkdirSync(dir, { recursive: true });
    }
    for (const [name, text] of Object.entries(FILES)) {
      fs.writeFileSync(path.join(this.folder, name), text);
    }
    // The jtq on PATH fails: only the one that jtq.path names can serve.
    const decoy = path.join(this.fakeBin, 'jtq');
    fs.writeFileSync(decoy, '#!/bin/sh\necho "the jtq on PATH was started, not jtq.path" >&2\nexit 1\n');
    fs.chmodSync(decoy, 0o755);
    this.env = { ...process.env, PATH: `${this.fakeBin}${path.delimiter}${process.env.PATH}` };
    fs.writeFileSync(path.join(this.userData, 'User', 'settings.json'), JSON.stringify({
      'jtq.path': this.options['jtq-path'],
      'workbench.startupEditor': 'none',
      'workbench.tips.enabled': false,
      'workbench.enableExperiments': false,
      'workbench.welcomePage.walkthroughs.openOnInstall': false,
      'workbench.secondarySideBar.defaultVisibility': 'hidden',
      'security.workspace.trust.enabled': false,
      'telemetry.telemetryLevel': 'off',
      'update.mode': 'none',
      'extensions.autoCheckUpdates': false,
      'extensions.autoUpdate': false,
      'extensions.ignoreRecommendations': true,
      'git.enabled': false,
      'chat.commandCenter.enabled': false,
      'files.autoSave': 'off',
      'editor.quickSuggestions': { other: false, comments: false, strings: false },
      'editor.suggestOnTriggerCharacters': false,
      'editor.hover.delay': 200,
      'editor.minimap.enabled': false,
      'window.restoreWindows': 'none',
    }, null, 2));
  }

  codeServerArgs(...args) {
    return [this.codeServer, '--user-data-dir', this.userData, '--extensions-dir', this.extensions,
      '--disable-telemetry', '--disable-update-check', ...args];
  }

  installExtension() {
    const result = childProcess.spawnSync(process.execPath,
      this.codeServerArgs('--install-extension', path.resolve(this.options.vsix), '--force'),
      { env: this.env, encoding: 'utf8', timeout: 120 * 1000 });
    const said = `${result.stdout}${result.stderr}`;
    if (result.status !== 0 || !/successfully installed/i.test(said)) {
      throw new Error(`code-server --install-extension failed (status ${result.status}):\n${said}`);
    }
    log(`installed ${path.basename(this.options.vsix)}`);
  }

  async startServer() {
    this.port = await freePort();
    const logFile = fs.openSync(path.join(this.work, 'code-server.log'), 'w');
    this.server = childProcess.spawn(process.execPath, this.codeServerArgs(
      '--auth', 'none', '--bind-addr', `127.0.0.1:${this.port}`, '--disable-workspace-trust',
      '--disable-getting-started-override', this.folder),
    { env: this.env, stdio: ['ignore', logFile, logFile], detached: true });
    fs.closeSync(logFile);
    await until('code-server to listen', () => new Promise((resolve) => {
      const socket = net.connect(this.port, '127.0.0.1', () => { socket.destroy(); resolve(true); });
      socket.on('error', () => resolve(false));
    }), 60 * 1000);
    log(`code-server listens on port ${this.port}`);
  }

  async startBrowser() {
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-dev-shm-usage', '--window-size=1400,900',
      `--user-data-dir=${path.join(this.work, 'chromium-profile')}`];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    this.browser = await puppeteer.launch({
      executablePath: findChromium(this.options.chromium), args, headless: true,
      defaultViewport: { width: 1400, height: 900 },
      env: this.env,
    });
    this.page = await this.browser.newPage();
    await this.page.goto(`http://127.0.0.1:${this.port}/?folder=${encodeURIComponent(this.folder)}`,
      { waitUntil: 'domcontentloaded', timeout: 60 * 1000 });
    await this.page.waitForSelector('.monaco-workbench .part.statusbar', { timeout: 60 * 1000 });
    log('VS Code is open');
  }

  async stop() {
    if (this.browser) await this.browser.close().catch(() => {});
    if (this.server && this.server.exitCode === null) {
      try {
        process.kill(-this.server.pid, 'SIGTERM');
      } catch (error) {
        // already gone
      }
      await Promise.race([new Promise((resolve) => this.server.once('exit', resolve)), sleep(5000)]);
      try {
        process.kill(-this.server.pid, 'SIGKILL');
      } catch (error) {
        // gone
      }
    }
  }

  // -- what an author does -------------------------------------------

  async keys(combination) {
    const parts = combination.split('+');
    for (const key of parts) await this.page.keyboard.down(key);
    for (const key of parts.reverse()) await this.page.keyboard.up(key);
  }

  // Opens a quick input with `open`, types `text`, and takes its first
  // item (`pick`: what the item's label holds) or, without one, the text.
  async quickInput(open, text, pick) {
    await this.keys(open);
    await this.page.waitForSelector('.quick-input-widget input', { visible: true });
    await sleep(200);
    await this.page.keyboard.type(text);
    if (pick) {
      await until(`"${pick}" in the quick input`, () => this.page.evaluate((label) => {
        const row = document.querySelector('.quick-input-list .monaco-list-row.focused');
        return row && row.textContent.includes(label);
      }, pick));
    } else {
      await sleep(300);
    }
    await this.page.keyboard.press('Enter');
    await this.page.waitForSelector('.quick-input-widget', { hidden: true });
  }

  async command(name) {
    await this.quickInput('F1', name, name);
  }

  async openFile(name) {
    await this.quickInput('Control+p', name, name);
    await until(`the editor of ${name}`, () => this.page.evaluate((file) => {
      const tab = document.querySelector('.tabs-container .tab.active');
      return tab && tab.textContent.includes(file) &&
        document.activeElement && document.activeElement.closest('.monaco-editor');
    }, name));
    await sleep(300);
  }

  async goTo(line, column) {
    await this.quickInput('Control+g', `${line}:${column}`);
    await sleep(200);
  }

  async problems() {
    return this.page.evaluate(() => {
      const rows = document.querySelectorAll('.markers-panel .monaco-list-row');
      return Array.from(rows, (row) => row.getAttribute('aria-label') || row.textContent).join('\n');
    });
  }

  async waitForProblems(what, check) {
    try {
      return await until(what, async () => check(await this.problems()));
    } catch (error) {
      throw new Error(`${error.message}; the Problems view holds:\n${await this.problems()}`);
    }
  }

  async notifications() {
    return this.page.evaluate(() => Array.from(
      document.querySelectorAll('.notifications-toasts .notification-list-item-message, ' +
        '.notifications-center .notification-list-item-message'),
      (item) => item.textContent).join('\n'));
  }

  async screenshot(name) {
    const file = path.join(this.screenshots, name);
    await this.page.screenshot({ path: file });
    log(`screenshot ${file}`);
  }

  // -- the checks ----------------------------------------------------

  async checkProblems() {
    await this.openFile('refused.jtq');
    await this.openFile('warned.jtq');
    await this.keys('Control+Shift+M');
    await this.page.waitForSelector('.markers-panel', { visible: true });
    await this.waitForProblems('the refused script\'s error and the warning', (text) =>
      /"#cend" is missing here/.test(text) && /"08:01 Breakfast" is never seen/.test(text));
    log('the Problems view shows the refused script\'s error and the warning');
  }

  async checkHover() {
    // "Walk" at line 5: shown at 08:01 and replaced at 08:03 by "Run".
    await this.openFile('warned.jtq');
    await this.goTo(5, 16);
    await this.keys('Control+k');
    await this.keys('Control+i');
    const expected = 'entry "Walk": shown at 08:01, replaced at 08:03 by "Run"';
    await until('the hover', () => this.page.evaluate((text) => Array.from(
      document.querySelectorAll('.monaco-hover, .monaco-hover-content, [class*="hover"]'),
      (hover) => hover.textContent.replace(/\s/g, ' ')).some((shown) => shown.includes(text)), expected));
    log(`the hover says: ${expected}`);
    await this.screenshot('vscode.png');
    await this.page.keyboard.press('Escape');
  }

  async checkQuickFix() {
    await this.openFile('refused.jtq');
    await this.goTo(4, 23);
    await this.keys('Control+.');
    const title = 'Insert "#cend"';
    const row = await until('the quick fix in the menu', () => this.page.evaluate((text) => {
      const rows = Array.from(document.querySelectorAll('.action-widget .monaco-list-row'));
      const index = rows.findIndex((r) => r.textContent.includes(text));
      return index >= 0 ? index + 1 : 0;
    }, title));
    await this.page.click(`.action-widget .monaco-list-row:nth-child(${row})`).catch(async () => {
      await this.page.keyboard.press('Enter');
    });
    await this.waitForProblems('the error to go away after the quick fix', (text) =>
      !/"#cend" is missing here/.test(text) && /never seen/.test(text));
    const line = await this.page.evaluate(() => {
      const lines = document.querySelectorAll('.editor-group-container.active .view-lines .view-line');
      return Array.from(lines, (l) => l.textContent.replace(/\u00a0/g, ' ')).join('\n');
    });
    if (!/#cat 08:01 Breakfast #cend/.test(line)) {
      throw new Error(`the quick fix left the script as:\n${line}`);
    }
    log(`the quick fix "${title}" applies and the error goes away`);
  }

  async checkCompletion() {
    await this.openFile('complete.jtq');
    await this.goTo(1, 16);
    await this.keys('Control+Space');
    const labels = await until('the completion list', () => this.page.evaluate(() => {
      const rows = document.querySelectorAll('.suggest-widget.visible .monaco-list-row');
      const got = Array.from(rows, (r) => (r.querySelector('.label-name') || r).textContent.trim());
      return got.length ? got : null;
    }));
    if (!(labels.includes('day') && labels.includes('notes'))) {
      throw new Error(`completion after "#mode standard" offers ${JSON.stringify(labels)}`);
    }
    log(`completion after "#mode standard" offers ${labels.join(', ')}`);
    await this.page.keyboard.press('Escape');
  }

  async checkUnsavedModeSource() {
    await this.openFile('standard.jtq');
    await this.keys('Control+a');
    await this.page.keyboard.type('#modedef notes cat');
    await this.page.keyboard.press('Escape');
    await this.waitForProblems('the scripts to be checked against the unsaved standard.jtq',
      (text) => /the mode "day" has no definition/.test(text));
    const dirty = await this.page.evaluate(() =>
      !!document.querySelector('.tabs-container .tab.active.dirty'));
    if (!dirty) throw new Error('standard.jtq was saved; the edit was to stay unsaved');
    if (fs.readFileSync(path.join(this.folder, 'standard.jtq'), 'utf8') !== STANDARD) {
      throw new Error('standard.jtq changed on disk');
    }
    log('an unsaved edit of standard.jtq changes the scripts\' diagnostics');
  }

  // The command restarts the server: the diagnostics go with the old one
  // and come back from the new one, on the editor's unsaved texts.
  async checkRestart() {
    await this.command('jtq: Restart language server');
    await this.waitForProblems('the diagnostics to come back after the restart',
      (text) => /the mode "day" has no definition/.test(text));
    log('"jtq: Restart language server" restarts it, and the diagnostics come back');
  }

  async checkNotification(pattern) {
    await this.openFile('refused.jtq');
    const expected = new RegExp(pattern);
    try {
      await until(`a notification matching /${pattern}/`,
        async () => expected.test(await this.notifications()));
    } catch (error) {
      throw new Error(`${error.message}; VS Code showed:\n${await this.notifications()}`);
    }
    const shown = await this.notifications();
    // The extension's message, and not the client library's own as well.
    if (/couldn't create connection|Connection to server got closed/.test(shown)) {
      throw new Error(`VS Code showed the client library's message too:\n${shown}`);
    }
    log(`VS Code says: ${shown.split('\n').find((n) => expected.test(n))}`);
  }

  async run() {
    this.prepare();
    this.installExtension();
    await this.startServer();
    await this.startBrowser();
    if (this.options['expect-notification']) {
      await this.checkNotification(this.options['expect-notification']);
      return;
    }
    await this.checkProblems();
    await this.checkHover();
    await this.checkQuickFix();
    await this.checkCompletion();
    await this.checkUnsavedModeSource();
    await this.checkRestart();
    await this.screenshot('vscode-end.png');
  }
}

async function main() {
  let test;
  try {
    test = new Test(parseArguments(process.argv.slice(2)));
  } catch (error) {
    process.stderr.write(`vscode_e2e: ${error.message}\n`);
    return 2;
  }
  const started = Date.now();
  try {
    await test.run();
    log(`passed in ${Math.round((Date.now() - started) / 1000)} s`);
    return 0;
  } catch (error) {
    process.stderr.write(`vscode_e2e: FAILED: ${error.message}\n`);
    if (test.page) {
      const shown = await test.notifications().catch(() => '');
      if (shown) process.stderr.write(`vscode_e2e: VS Code's notifications:\n${shown}\n`);
      await test.screenshot('failure.png').catch(() => {});
    }
    return 1;
  } finally {
    await test.stop();
  }
}

main().then((status) => process.exit(status));
