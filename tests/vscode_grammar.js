// The VS Code extension's TextMate grammar, tokenized by the vscode-textmate
// and vscode-oniguruma that VS Code itself uses (code-server's copies): each
// word of the cases gets the scope of the vim syntax group that colours it
// (editors/vim/syntax/jtq.vim), or none. Then the folding markers of the
// language configuration: an alignment and a category over several lines
// fold, a category on one line does not.
//
//   node tests/vscode_grammar.js EXTENSION_DIR   (NODE_PATH: build/vscode/test/node_modules)
'use strict';

const fs = require('fs');
const path = require('path');

const vscodeLib = path.join(path.dirname(require.resolve('code-server/package.json')),
  'lib', 'vscode', 'node_modules');
const textmate = require(path.join(vscodeLib, 'vscode-textmate'));
const oniguruma = require(path.join(vscodeLib, 'vscode-oniguruma'));

// Each case: text, then each word with the scope it must have (null: none
// but source.jtq), in order.
const CASES = [
  ['the header, a category and an alignment of entries',
    '#mode standard day\n#cat Daily Plan 08:00 08:05 waiting #cend\n#align plan\n' +
    '  #cat 08:01 Breakfast #cend\n  #cat 08:03 Walk\n    on #cend\n#aend\n', [
      ['#mode', 'keyword.control.directive.header.jtq'], // jtqHeaderKeyword
      ['standard', 'entity.name.type.link.jtq'], // jtqLink
      ['day', 'entity.name.function.mode.jtq'], // jtqModeName
      ['#cat', 'keyword.control.grouping.jtq'], // jtqGroupingKeyword
      ['Daily', null], ['Plan', null],
      ['08:00', 'constant.numeric.time.jtq'], // jtqTime
      ['08:05', 'constant.numeric.time.jtq'],
      ['waiting', null],
      ['#cend', 'keyword.control.grouping.jtq'],
      ['#align', 'keyword.control.grouping.jtq'],
      ['plan', 'variable.other.alignment.jtq'], // jtqAlignmentName
      ['#cat', 'keyword.control.grouping.jtq'],
      ['08:01', 'constant.numeric.time.jtq'],
      ['Breakfast', 'string.unquoted.entry.jtq'], // an entry's text
      ['#cend', 'keyword.control.grouping.jtq'],
      ['#cat', 'keyword.control.grouping.jtq'],
      ['08:03', 'constant.numeric.time.jtq'],
      ['Walk', 'string.unquoted.entry.jtq'],
      ['on', 'string.unquoted.entry.jtq'], // the text goes on over lines
      ['#cend', 'keyword.control.grouping.jtq'],
      ['#aend', 'keyword.control.grouping.jtq'],
    ]],
  ['only whole words: glued keywords, a short time, a keyword in another case',
    '#Cat x#cat 8:00 08:001 #cat 08:01 Walk#cend #cend\n', [
      ['#Cat', null], ['x#cat', null], ['8:00', null], ['08:001', null],
      ['#cat', 'keyword.control.grouping.jtq'],
      ['08:01', 'constant.numeric.time.jtq'],
      ['Walk#cend', 'string.unquoted.entry.jtq'],
      ['#cend', 'keyword.control.grouping.jtq'],
    ]],
  ['the mode source: #modedef, the names it defines and the kind words',
    '#modedef day cat align\n#modedef notes\ncat cats\n', [
      ['#modedef', 'keyword.control.directive.modedef.jtq'], // jtqModeDefKeyword
      ['day', 'entity.name.function.mode.jtq'], // jtqDefinedName
      ['cat', 'storage.type.kind.jtq'], // jtqKind
      ['align', 'storage.type.kind.jtq'],
      ['#modedef', 'keyword.control.directive.modedef.jtq'],
      ['notes', 'entity.name.function.mode.jtq'],
      ['cat', 'storage.type.kind.jtq'],
      ['cats', null],
    ]],
  ['kind words outside a definition are plain words',
    '#mode standard day\n#cat cat align 08:00 08:01 x #cend\n', [
      ['#mode', 'keyword.control.directive.header.jtq'],
      ['standard', 'entity.name.type.link.jtq'],
      ['day', 'entity.name.function.mode.jtq'],
      ['#cat', 'keyword.control.grouping.jtq'],
      ['cat', null], ['align', null],
      ['08:00', 'constant.numeric.time.jtq'], ['08:01', 'constant.numeric.time.jtq'],
      ['x', null],
      ['#cend', 'keyword.control.grouping.jtq'],
    ]],
];

async function main() {
  const extension = process.argv[2];
  const grammarFile = path.join(extension, 'syntaxes', 'jtq.tmLanguage.json');
  const wasm = fs.readFileSync(path.join(vscodeLib, 'vscode-oniguruma', 'release', 'onig.wasm'));
  await oniguruma.loadWASM(wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength));
  const registry = new textmate.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (sources) => new oniguruma.OnigScanner(sources),
      createOnigString: (text) => new oniguruma.OnigString(text),
    }),
    loadGrammar: async () => textmate.parseRawGrammar(fs.readFileSync(grammarFile, 'utf8'),
      grammarFile),
  });
  const grammar = await registry.loadGrammar('source.jtq');
  let failures = 0;
  for (const [name, text, expected] of CASES) {
    const got = [];
    let state = textmate.INITIAL;
    for (const line of text.split('\n')) {
      const result = grammar.tokenizeLine(line, state);
      state = result.ruleStack;
      for (const match of line.matchAll(/\S+/g)) {
        const start = match.index;
        const end = start + match[0].length;
        // The word must be covered by tokens of one scope.
        const covering = result.tokens.filter((t) => t.startIndex < end && t.endIndex > start);
        const scopes = new Set(covering.map((t) => {
          const inner = t.scopes.filter((s) => s !== 'source.jtq');
          return inner.length ? inner[inner.length - 1] : null;
        }));
        got.push([match[0], scopes.size === 1 ? [...scopes][0] : [...scopes].join(' + ')]);
      }
    }
    if (JSON.stringify(got) !== JSON.stringify(expected)) {
      failures += 1;
      process.stderr.write(`vscode_grammar: FAILED: ${name}\n  expected ${JSON.stringify(expected)}\n` +
        `  got      ${JSON.stringify(got)}\n`);
    } else {
      process.stdout.write(`vscode_grammar: ok: ${name}\n`);
    }
  }
  failures += checkFolding(JSON.parse(fs.readFileSync(
    path.join(extension, 'language-configuration.json'), 'utf8')));
  return failures ? 1 : 0;
}

// Each line: whether it opens a folding region, closes one, or neither.
const FOLDING = [
  ['#align plan', 'start'],
  ['#cat Daily Plan', 'start'],
  ['  08:00 08:05 waiting #cend', 'end'],
  ['#cat Daily Plan 08:00 08:05 waiting #cend', null],
  ['  #cat 08:01 Breakfast #cend', null],
  ['  #cat 08:03 Walk', 'start'],
  ['    on #cend', 'end'],
  ['#aend', 'end'],
  ['#mode standard day', null],
  ['#category x', null],
];

function checkFolding(configuration) {
  // As VS Code reads the markers: the start first, then the end.
  const start = new RegExp(configuration.folding.markers.start);
  const end = new RegExp(configuration.folding.markers.end);
  const got = FOLDING.map(([line]) => [line, start.test(line) ? 'start' : end.test(line) ? 'end' : null]);
  if (JSON.stringify(got) !== JSON.stringify(FOLDING)) {
    process.stderr.write(`vscode_grammar: FAILED: the folding markers\n  expected ${JSON.stringify(FOLDING)}\n` +
      `  got      ${JSON.stringify(got)}\n`);
    return 1;
  }
  process.stdout.write('vscode_grammar: ok: the folding markers\n');
  return 0;
}

main().then((status) => process.exit(status), (error) => {
  process.stderr.write(`vscode_grammar: ${error.stack}\n`);
  process.exit(1);
});
