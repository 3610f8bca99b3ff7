#include "lsp/language_server.h"

#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "console/binary_streams.h"
#include "errors/constants.h"
#include "errors/version.h"
#include "lsp/completion.h"
#include "lsp/definition.h"
#include "lsp/diagnostics.h"
#include "lsp/document_store.h"
#include "lsp/document_view.h"
#include "lsp/editor_check.h"
#include "lsp/file_uri.h"
#include "lsp/hover.h"
#include "lsp/json_rpc.h"
#include "lsp/protocol_errors.h"
#include "lsp/request_params.h"
#include "lsp/text_layout.h"
#include "text/text_source.h"

namespace {

using nlohmann::json;

// LSP's TextDocumentSyncKind.Full and MessageType.Error.
constexpr int kFullSync = 1;
constexpr int kMessageError = 1;

// Whether `message` holds `true` at the JSON pointer `pointer`.
bool isTrueAt(const json& message, const char* pointer) {
  try {
    const json& value = message.at(json::json_pointer(pointer));
    return value.is_boolean() && value.get<bool>();
  } catch (const json::exception&) {
    return false;
  }
}

// A failure of one request that the server answers with `error`.
struct jtqRequestFailure {
  const jtqProtocolError& error;
};

// The mode source that a document runs with.
struct jtqModeSourceBeside {
  std::string path;                         // "standard.jtq" of the document's folder
  std::string uri;                          // the editor's URI when open, else the path's
  const std::string* editorText = nullptr;  // the editor's text when open
  std::optional<std::string> diskText;      // else the file's, when there is one

  // Its text: the editor's, else the file's, else null: none.
  const std::string* text() const {
    if (editorText) return editorText;
    return diskText ? &*diskText : nullptr;
  }
};

// What the server knows of one version of an open document, made once by
// its check: the check's report, the mode source it was checked with (its
// text kept, so that the answers see what the check saw), and the story of
// its playback, foreseen at the first question that needs it. Every answer
// about that version comes from here; none loads or plays the script again.
struct jtqDocumentModel {
  jtqCheckReport report;
  jtqModeSourceBeside beside;
  std::optional<jtqPlaybackTimeline> timeline;
};

class jtqLanguageServer {
 public:
  jtqLanguageServer(std::istream& in, std::ostream& out) : in(in), out(out) {}

  int run() {
    std::string body;
    for (;;) {
      const jtqFrameRead read = readFrame(in, body);
      if (read == jtqFrameRead::End) return shutDown ? 0 : 1;
      if (read == jtqFrameRead::BadHeader) {
        replyError(nullptr, kBadHeader);
      } else {
        handle(body);
        if (exited) return shutDown ? 0 : 1;
      }
      // The checks wait while more messages are at hand: a newer text
      // would replace the one they would check.
      if (in.rdbuf()->in_avail() <= 0) refreshStale();
    }
  }

 private:
  // -------------------------------------------------------------------
  // Messages

  void handle(const std::string& body) {
    if (nestsDeeperThan(body, kMaxNesting)) return replyError(nullptr, kTooDeep);
    const json message = json::parse(body, nullptr, false);
    if (message.is_discarded()) return replyError(nullptr, kParseError);
    if (!message.is_object()) return replyError(nullptr, kInvalidRequest);
    const bool hasId = message.contains("id");
    json id = hasId ? message["id"] : json(nullptr);
    if (hasId && !id.is_number_integer() && !id.is_string()) {
      return replyError(nullptr, kInvalidRequest);
    }
    const auto method = message.find("method");
    if (method == message.end() || !method->is_string()) {
      // A response to a request of ours (the server sends none) is let be.
      if (hasId && (message.contains("result") || message.contains("error"))) return;
      return replyError(id, kInvalidRequest);
    }
    const json params = message.value("params", json::object());
    if (hasId) {
      request(id, method->get<std::string>(), params);
    } else {
      notification(method->get<std::string>(), params);
    }
  }

  void request(const json& id, const std::string& method, const json& params) {
    using Handler = json (jtqLanguageServer::*)(const json&);
    static const std::map<std::string, Handler> kRequests = {
        {"initialize", &jtqLanguageServer::initialize},
        {"shutdown", &jtqLanguageServer::shutdown},
        {"textDocument/codeAction", &jtqLanguageServer::codeAction},
        {"textDocument/completion", &jtqLanguageServer::completion},
        {"textDocument/hover", &jtqLanguageServer::hover},
        {"textDocument/definition", &jtqLanguageServer::definition},
    };
    if (!initialized && method != "initialize") return replyError(id, kServerNotInitialized);
    if (initialized && method == "initialize") return replyError(id, kAlreadyInitialized);
    if (shutDown) return replyError(id, kShutDown);
    const auto handler = kRequests.find(method);
    if (handler == kRequests.end()) return replyError(id, kMethodNotFound);
    try {
      reply(id, (this->*(handler->second))(params));
    } catch (const jtqRequestFailure& failure) {
      replyError(id, failure.error);
    } catch (const json::exception&) {
      replyError(id, kInvalidParams);
    } catch (const jtqBadParams& failure) {
      replyError(id, kInvalidParams, failure.what());
    } catch (const std::exception& failure) {
      replyError(id, kInternalError, failure.what());
    }
  }

  void notification(const std::string& method, const json& params) {
    using Handler = void (jtqLanguageServer::*)(const json&);
    static const std::map<std::string, Handler> kNotifications = {
        {"textDocument/didOpen", &jtqLanguageServer::didOpen},
        {"textDocument/didChange", &jtqLanguageServer::didChange},
        {"textDocument/didSave", &jtqLanguageServer::didSave},
        {"textDocument/didClose", &jtqLanguageServer::didClose},
        {"initialized", &jtqLanguageServer::clientInitialized},
        {"workspace/didChangeWatchedFiles", &jtqLanguageServer::didChangeWatchedFiles},
    };
    if (method == "exit") {
      exited = true;
      return;
    }
    if (!initialized || shutDown) return;
    const auto handler = kNotifications.find(method);
    if (handler == kNotifications.end()) return;  // unknown notifications are let be
    try {
      (this->*(handler->second))(params);
    } catch (const std::exception& failure) {
      logError(method + ": " + failure.what());
    }
  }

  void reply(const json& id, const json& result) {
    writeFrame(out, {{"jsonrpc", "2.0"}, {"id", id}, {"result", result}});
  }

  void replyError(const json& id, const jtqProtocolError& error, const std::string& detail = "") {
    std::string message = error.message;
    if (!detail.empty()) message += ": " + detail;
    writeFrame(out, {{"jsonrpc", "2.0"},
                     {"id", id},
                     {"error", {{"code", error.code}, {"message", message}}}});
  }

  void notify(const std::string& method, const json& params) {
    writeFrame(out, {{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  }

  void logError(const std::string& text) {
    notify("window/logMessage", {{"type", kMessageError}, {"message", "jtq: " + text}});
  }

  // -------------------------------------------------------------------
  // Lifecycle

  json initialize(const json& params) {
    initialized = true;
    mayWatchFiles =
        isTrueAt(params, "/capabilities/workspace/didChangeWatchedFiles/dynamicRegistration");
    return {{"capabilities",
             {{"positionEncoding", "utf-16"},
              {"textDocumentSync",
               {{"openClose", true}, {"change", kFullSync}, {"save", {{"includeText", false}}}}},
              {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
              {"completionProvider", {{"triggerCharacters", {"#"}}}},
              {"hoverProvider", true},
              {"definitionProvider", true}}},
            {"serverInfo", {{"name", "jtq"}, {"version", programVersion()}}}};
  }

  // Asks a client that can watch files for it to tell of every change to
  // a standard.jtq, so that a mode source changed outside the editor
  // re-checks the scripts beside it too.
  void clientInitialized(const json&) {
    if (!mayWatchFiles) return;
    writeFrame(out, {{"jsonrpc", "2.0"},
                     {"id", "jtq-watch-mode-sources"},
                     {"method", "client/registerCapability"},
                     {"params",
                      {{"registrations",
                        {{{"id", "jtq-mode-sources"},
                          {"method", "workspace/didChangeWatchedFiles"},
                          {"registerOptions",
                           {{"watchers", {{{"globPattern", "**/standard.jtq"}}}}}}}}}}}});
  }

  json shutdown(const json&) {
    shutDown = true;
    return nullptr;
  }

  // -------------------------------------------------------------------
  // Documents

  static std::string uriOf(const json& params) {
    return params.at("textDocument").at("uri").get<std::string>();
  }

  jtqDocument& openDocument(const json& params) {
    jtqDocument* document = documents.find(uriOf(params));
    if (document == nullptr) throw jtqRequestFailure{kInvalidParams};
    return *document;
  }

  // Makes the scripts beside the mode source `path` stale; nothing when
  // `path` names no mode source.
  void touchModeSource(const std::string& path) {
    if (!isModeSourcePath(path)) return;
    for (jtqDocument* script : documents.scriptsIn(documentFolder(path))) script->stale = true;
  }

  void didOpen(const json& params) {
    const json& item = params.at("textDocument");
    if (pathOfFileUri(item.at("uri").get<std::string>()).empty()) {
      throw jtqBadParams("the document's URI names no file (a file: URI without control bytes)");
    }
    jtqDocument& document = documents.open(item.at("uri").get<std::string>(),
                                           item.at("text").get<std::string>(),
                                           countOf(item.value("version", json(0)), "a version"));
    touchModeSource(document.path);
  }

  void didChange(const json& params) {
    const std::string uri = uriOf(params);
    jtqDocument* document = documents.find(uri);
    if (document == nullptr) return;
    std::string text = document->text;
    for (const json& change : params.at("contentChanges")) {
      const std::string& newText = change.at("text").get_ref<const std::string&>();
      if (!change.contains("range")) {
        text = newText;
        continue;
      }
      // A client may send ranges even so: apply them.
      const jtqTextLayout layout(text);
      const json& range = change.at("range");
      const std::size_t start = layout.offsetOf(positionOf(range.at("start")));
      const std::size_t end = std::max(start, layout.offsetOf(positionOf(range.at("end"))));
      text = text.substr(0, start) + newText + text.substr(end);
    }
    const std::int64_t version =
        countOf(params.at("textDocument").value("version", json(document->version + 1)), "a version");
    touchModeSource(documents.change(uri, std::move(text), version)->path);
  }

  void didSave(const json& params) {
    jtqDocument* document = documents.find(uriOf(params));
    if (document == nullptr) return;
    document->stale = true;
    touchModeSource(document->path);
  }

  void didClose(const json& params) {
    const std::string uri = uriOf(params);
    jtqDocument* document = documents.find(uri);
    if (document == nullptr) return;
    touchModeSource(document->path);
    documents.close(uri);
    models.erase(uri);
    notify("textDocument/publishDiagnostics", {{"uri", uri}, {"diagnostics", json::array()}});
  }

  void didChangeWatchedFiles(const json& params) {
    for (const json& change : params.at("changes")) {
      touchModeSource(pathOfFileUri(change.at("uri").get<std::string>()));
    }
  }

  // -------------------------------------------------------------------
  // Checks

  // The name that the check gives the document's file.
  static std::string nameOf(const jtqDocument& document) {
    return document.path.empty() ? document.uri : document.path;
  }

  jtqModeSourceBeside modeSourceOf(const jtqDocument& document) {
    jtqModeSourceBeside beside;
    const std::string folder = documentFolder(document.path);
    beside.path = (std::filesystem::path(folder) / kModeSourceFile).string();
    if (const jtqDocument* open = documents.modeSourceIn(folder)) {
      beside.uri = open->uri;
      beside.editorText = &open->text;
      return beside;
    }
    // Named as the client names the document's folder, so that a client
    // that compares URIs as text (VS Code's on Windows: file:///c%3A/...)
    // finds the file it knows.
    beside.uri = document.path.empty() ? fileUriOfPath(beside.path)
                                       : fileUriBeside(document.uri, kModeSourceFile);
    // Only a regular file is read (text/text_source.h): a named pipe would
    // block the server, a device could fill its memory without end. Left
    // unread, the check opens it itself and says why it is refused.
    jtqTextReader reader;
    if (reader.open(jtqTextSource::file(beside.path), jtqTextReader::Mode::Binary)) {
      std::string text;
      const char* data = nullptr;
      std::size_t size = 0;
      while (reader.read(data, size)) text.append(data, size);
      if (!reader.failed()) beside.diskText = std::move(text);
    }
    return beside;
  }

  // The files that the findings of `document` may name: the document, and
  // for a script the mode source beside it.
  static std::vector<jtqFindingFile> findingFilesOf(const jtqDocument& document,
                                                    const jtqModeSourceBeside& beside) {
    std::vector<jtqFindingFile> files = {{nameOf(document), document.uri, &document.text}};
    if (!isModeSourcePath(document.path)) files.push_back({beside.path, beside.uri, beside.text()});
    return files;
  }

  // What the answers see of `document`, with `beside` as its mode source.
  static jtqDocumentView viewOf(const jtqDocument& document, const jtqModeSourceBeside& beside) {
    const bool modeSource = isModeSourcePath(document.path);
    return {document.text, modeSource, modeSource ? &document.text : beside.text(),
            modeSource ? document.uri : beside.uri};
  }

  jtqEditorCheck& editorCheck() {
    if (!check) check = std::make_unique<jtqEditorCheck>();
    return *check;
  }

  // Checks `document` on its text and sends its diagnostics.
  void checkDocument(jtqDocument& document) {
    document.stale = false;
    const jtqModeSourceBeside beside = modeSourceOf(document);
    const bool modeSource = isModeSourcePath(document.path);
    jtqCheckReport report =
        modeSource ? editorCheck().checkModeSource(document.text, nameOf(document))
                   : editorCheck().checkScript(document.text, nameOf(document), beside.editorText,
                                               beside.path);
    notify("textDocument/publishDiagnostics",
           {{"uri", document.uri},
            {"version", document.version},
            {"diagnostics", diagnosticsOf(report, findingFilesOf(document, beside))}});
    jtqDocumentModel& model = models[document.uri];
    model.report = std::move(report);
    model.beside = beside;
    if (model.beside.editorText != nullptr) {
      model.beside.diskText = *model.beside.editorText;
      model.beside.editorText = nullptr;
    }
    model.timeline.reset();
  }

  // The model of the document's present version, checking it first when
  // it has changed since its last check.
  jtqDocumentModel& modelOf(jtqDocument& document) {
    if (document.stale || models.count(document.uri) == 0) checkDocument(document);
    return models[document.uri];
  }

  void refreshStale() {
    for (jtqDocument* document : documents.all()) {
      if (!document->stale) continue;
      try {
        checkDocument(*document);
      } catch (const std::exception& failure) {
        logError("checking " + document->uri + ": " + failure.what());
      }
    }
  }

  // -------------------------------------------------------------------
  // Answers

  json codeAction(const json& params) {
    checkRange(params.at("range"));
    jtqDocument& document = openDocument(params);
    const jtqDocumentModel& model = modelOf(document);
    return quickFixesOf(model.report, findingFilesOf(document, model.beside), params.at("range"));
  }

  json completion(const json& params) {
    jtqDocument& document = openDocument(params);
    const jtqDocumentModel& model = modelOf(document);
    return completionsAt(viewOf(document, model.beside), positionOf(params.at("position")));
  }

  json hover(const json& params) {
    jtqDocument& document = openDocument(params);
    jtqDocumentModel& model = modelOf(document);
    return hoverAt(viewOf(document, model.beside), positionOf(params.at("position")), [&] {
      // Foreseen once for the version, with the mode source it was
      // checked with.
      if (!model.timeline) {
        model.timeline = editorCheck().followScript(document.text, model.beside.text(),
                                                    model.beside.path);
      }
      return *model.timeline;
    });
  }

  json definition(const json& params) {
    jtqDocument& document = openDocument(params);
    const jtqDocumentModel& model = modelOf(document);
    return definitionAt(viewOf(document, model.beside), positionOf(params.at("position")));
  }

  std::istream& in;
  std::ostream& out;
  jtqDocumentStore documents;
  std::map<std::string, jtqDocumentModel> models;  // of each open document's version
  std::unique_ptr<jtqEditorCheck> check;          // made at the first check
  bool initialized = false;
  bool mayWatchFiles = false;  // the client registers file watchers on request
  bool shutDown = false;
  bool exited = false;
};

}  // namespace

int runLanguageServer(std::istream& in, std::ostream& out) {
  return jtqLanguageServer(in, out).run();
}

int serveLanguageOnStandardStreams() {
  useBinaryStandardStreams();
  std::ios::sync_with_stdio(false);
  // The checks' loads report to lists of their own, so standard output
  // carries the protocol alone.
  return runLanguageServer(std::cin, std::cout);
}
