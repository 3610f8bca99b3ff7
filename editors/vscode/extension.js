// The jtq extension: the jtq language for *.jtq files, and the check as a
// language server, `jtq --lsp`, started from the program that the setting
// jtq.path names.
'use strict';

const childProcess = require('child_process');
const vscode = require('vscode');
const { LanguageClient, CloseAction, ErrorAction, State } = require('vscode-languageclient/node');

// A server that stops more often than this within the window is not
// started again: the author is told, and the restart command starts it.
const MAX_RESTARTS = 3;
const RESTART_WINDOW_MS = 3 * 60 * 1000;
// How long `jtq --version` may take before the program counts as hanging.
const PROBE_TIMEOUT_MS = 10 * 1000;

let client = null;
let output = null;
let starting = null;

function configuredPath() {
  const value = vscode.workspace.getConfiguration('jtq').get('path');
  return typeof value === 'string' && value.trim() !== '' ? value.trim() : 'jtq';
}

// Runs `PATH --version`: { started, code, signal, text, error }.
function probe(path) {
  return new Promise((resolve) => {
    let child;
    try {
      child = childProcess.execFile(path, ['--version'], {
        timeout: PROBE_TIMEOUT_MS, windowsHide: true, encoding: 'utf8',
      }, (error, stdout, stderr) => {
        const text = `${stdout || ''}${stderr || ''}`.trim();
        if (error && typeof error.code === 'string') {
          resolve({ started: false, error: error.code, text });
        } else {
          resolve({
            started: true, code: error ? error.code : 0,
            signal: error ? error.signal : null, text,
          });
        }
      });
    } catch (error) {
      resolve({ started: false, error: error.code || String(error.message), text: '' });
      return;
    }
    if (child.stdin) child.stdin.end();
  });
}

function versionOf(text) {
  const match = /^jtq (\d+\.\d+\.\d+)\s*$/m.exec(text || '');
  return match ? match[1] : null;
}

function statusOf(result) {
  if (result.signal) return `ended by ${result.signal}`;
  return `exit status ${result.code}`;
}

// Shows `message` with a button that opens the setting jtq.path.
async function complain(message) {
  if (output) output.appendLine(message);
  const choice = await vscode.window.showErrorMessage(message, 'Open Settings', 'Show Output');
  if (choice === 'Open Settings') {
    vscode.commands.executeCommand('workbench.action.openSettings', 'jtq.path');
  } else if (choice === 'Show Output' && output) {
    output.show(true);
  }
}

const SETTING = 'set "jtq.path" in the settings to the jtq program';

// What is wrong with the program at `path`, when the server could not be
// started there or ended before it answered: a message naming the path
// and the setting.
async function diagnose(path, how) {
  const result = await probe(path);
  if (!result.started) {
    return `jtq: the language server could not be started: "${path}" cannot be run ` +
      `(${result.error}). Install jtq, or ${SETTING}.`;
  }
  const version = versionOf(result.text);
  if (!version && result.text.includes('Script file (*.jtq):')) {
    // The first jtq knew no options: it took --version for a script's name.
    return `jtq: the language server ${how}: "${path}" is a jtq older than 1.0.0, with no ` +
      `version and no language server ("jtq --lsp"). Install a jtq that has one (1.0.0 or ` +
      `newer), or ${SETTING}.`;
  }
  if (!version) {
    const said = result.text ? `: "${result.text.split(/\r?\n/)[0].slice(0, 80)}"` : ' and printed nothing';
    return `jtq: "${path}" is not jtq: "${path} --version" ended with ${statusOf(result)}${said}. ` +
      `Install jtq, or ${SETTING}.`;
  }
  // A jtq with a language server names --lsp in its usage.
  const lsp = await new Promise((resolve) => {
    childProcess.execFile(path, ['--help'], { timeout: PROBE_TIMEOUT_MS, windowsHide: true },
      (error, stdout, stderr) => resolve(/--lsp/.test(`${stdout}${stderr}`)));
  });
  if (lsp) {
    return `jtq: the language server ${how}: "${path} --lsp" (jtq ${version}) ended before it ` +
      `answered; its output is in the "jtq" output channel. Check that program, or ${SETTING}.`;
  }
  return `jtq: the language server ${how}: "${path}" is jtq ${version}, which has no language ` +
    `server ("jtq --lsp"). Install a jtq that has one (1.0.0 or newer), or ${SETTING}.`;
}

// Restarts a server that stops after it ran, at most MAX_RESTARTS times in
// RESTART_WINDOW_MS; a server that stops before it answered is diagnosed.
class Supervisor {
  constructor(path) {
    this.path = path;
    this.running = false;
    this.reported = false;
    this.stops = [];
  }

  error() {
    return { action: ErrorAction.Continue, handled: true };
  }

  // Says what is wrong with a server that stopped before it answered,
  // once for each start.
  report(how) {
    if (this.reported) return;
    this.reported = true;
    diagnose(this.path, how).then(complain);
  }

  closed() {
    if (!this.running) {
      this.report('ended at once');
      return { action: CloseAction.DoNotRestart, handled: true };
    }
    const now = Date.now();
    this.stops = this.stops.filter((at) => now - at < RESTART_WINDOW_MS);
    this.stops.push(now);
    if (this.stops.length > MAX_RESTARTS) {
      complain(`jtq: the language server ("${this.path} --lsp") stopped ` +
        `${this.stops.length} times in ${RESTART_WINDOW_MS / 60000} minutes and is not ` +
        'started again. Run "jtq: Restart language server" to start it, or ' +
        `${SETTING}.`);
      return { action: CloseAction.DoNotRestart, handled: true };
    }
    if (output) output.appendLine(`jtq: the language server stopped; starting it again`);
    return { action: CloseAction.Restart, handled: true };
  }
}

// The client, but for the notification it forces when the server does not
// start: the supervisor says what is wrong instead, naming the path and the
// setting; the client's words stay in the output channel.
class JtqClient extends LanguageClient {
  error(message, data, showNotification) {
    const startFailed = typeof message === 'string' && message.includes("couldn't create connection");
    super.error(message, data, startFailed ? false : showNotification);
  }
}

async function start() {
  const path = configuredPath();
  output.appendLine(`jtq: starting "${path} --lsp"`);
  const result = await probe(path);
  if (!result.started || !versionOf(result.text)) {
    complain(await diagnose(path, 'could not be started'));
    return;
  }
  const supervisor = new Supervisor(path);
  const serverOptions = { command: path, args: ['--lsp'], options: { windowsHide: true } };
  const clientOptions = {
    documentSelector: [{ scheme: 'file', language: 'jtq' }, { scheme: 'untitled', language: 'jtq' }],
    outputChannel: output,
    errorHandler: supervisor,
    initializationFailedHandler: () => false,
    // The findings come on their own; the author is told of failures here.
    revealOutputChannelOn: 4, // RevealOutputChannelOn.Never
  };
  const created = new JtqClient('jtq', 'jtq', serverOptions, clientOptions);
  created.onDidChangeState((event) => {
    if (event.newState === State.Running) supervisor.running = true;
  });
  client = created;
  try {
    await created.start();
    supervisor.running = true;
    output.appendLine(`jtq: the language server runs: jtq ${versionOf(result.text)} at "${path}"`);
  } catch (error) {
    // The output channel keeps the client's reason; the author is told
    // what is wrong with the program (once: closed() may have said it).
    output.appendLine(`jtq: the language server did not start: ${error && error.message}`);
    if (!supervisor.running) supervisor.report('did not start');
  }
}

async function stop() {
  const old = client;
  client = null;
  if (old) {
    try {
      await old.stop(2000);
    } catch (error) {
      // A server that is not running has nothing to stop.
    }
  }
}

function restart() {
  starting = (starting || Promise.resolve()).then(stop).then(start).catch((error) => {
    if (output) output.appendLine(`jtq: ${error && error.stack}`);
  });
  return starting;
}

function activate(context) {
  output = vscode.window.createOutputChannel('jtq');
  context.subscriptions.push(output);
  context.subscriptions.push(vscode.commands.registerCommand('jtq.restartServer', restart));
  context.subscriptions.push(vscode.workspace.onDidChangeConfiguration((event) => {
    if (event.affectsConfiguration('jtq.path')) restart();
  }));
  return restart();
}

function deactivate() {
  return stop();
}

module.exports = { activate, deactivate };
