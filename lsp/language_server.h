#ifndef JTQ_LSP_LANGUAGE_SERVER_H_
#define JTQ_LSP_LANGUAGE_SERVER_H_

#include <iosfwd>

// The check live in an editor: a language server (LSP 3.17, JSON-RPC 2.0
// framed by Content-Length) reading messages from `in` and writing its
// answers and notifications to `out`, until "exit" or the end of `in`.
//
// - Lifecycle: "initialize" gives the server's capabilities; requests
//   before it get ServerNotInitialized, requests after "shutdown" get
//   InvalidRequest. Returns 0 for "exit" after "shutdown", else 1 (an
//   "exit" without "shutdown", or the end of `in` before "exit").
// - Documents: full text on open and change; each new text replaces the
//   old one, and the checks run only once no further message is waiting,
//   so the last text always wins.
// - Diagnostics: each open script is checked on the text the editor holds,
//   with the "standard.jtq" of its own folder as its mode source (the
//   editor's text when it is open there, else the file on disk); an open
//   "standard.jtq" is checked as a mode source, and when it changes, opens,
//   closes or is saved, the open scripts of its folder are checked again.
//   A closed document's diagnostics are cleared. A client that can watch
//   files is asked, once initialized, to report changes to every
//   "standard.jtq", which re-check the open scripts beside it.
// - Answers: quick fixes from the check's certain repairs, completion,
//   hover and definition (see completionsAt, hoverAt, definitionAt).
// - Bad input never ends the server: a body that is no JSON gets
//   ParseError, an unknown request MethodNotFound, missing parameters
//   InvalidParams, an unknown notification nothing.
int runLanguageServer(std::istream& in, std::ostream& out);

// runLanguageServer on the program's standard input and output, both made
// binary, and pipes among them enlarged (see enlargeStandardPipes). Nothing else is written to standard output: the loads of the
// checks send their report lines to lists of their own.
int serveLanguageOnStandardStreams();

#endif  // JTQ_LSP_LANGUAGE_SERVER_H_
