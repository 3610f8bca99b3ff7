#include "lsp/language_server.h"

#include <algorithm>
#include <filesystem>
#include <istream>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "console/binary_streams.h"
#include "console/standard_streams.h"
#include "errors/constants.h"
#include "errors/version.h"
#include "lsp/completion.h"
#include "lsp/definition.h"
#include "lsp/diagnostics.h"
#include "lsp/document_store.h"
#include "lsp/document_view.h"
#include "lsp/editor_check.h"
#include "lsp/file_uri.h"
#include "lsp/fix_all.h"
#include "lsp/hover.h"
#include "lsp/json_rpc.h"
#include "lsp/json_text.h"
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
  std::string path;  // "standard.jtq" of the document's folder
  std::string uri;   // the editor's URI when open, else the path's
  // Its text: the editor's when open there (shared with that document),
  // else the file's, else null: none.
  std::shared_ptr<const std::string> held;
  bool inEditor = false;  // `held` is the editor's text

  const std::string* text() const { return held.get(); }
};

// What the server knows of one version of an open document, made once by
// its check: the version's text, the check's report, the mode source it was
// checked with (its text kept, so that the answers see what the check saw),
// the stories of its playback read off the check's own load, and the
// text's layout, made by the check for its diagnostics, and the text's
// words, made at the first answer that needs them. Every
// answer about that version comes from here; none loads or plays the
// script again.
struct jtqDocumentModel {
  std::shared_ptr<const std::string> text;
  jtqCheckReport report;
  jtqModeSourceBeside beside;
  jtqPlaybackStories playback;
  std::unique_ptr<jtqTextLayout> layout;
  std::optional<std::vector<jtqTextWord>> words;
  std::optional<nlohmann::json> fixAll;  // the fix of all, made at its first request

  // The layout, made once.
  const jtqTextLayout& laidOut() {
    if (!layout) layout = std::make_unique<jtqTextLayout>(*text);
    return *layout;
  }

  // The layout and the words, made once.
  void outline() {
    if (!words) words = laidOut().words();
  }
};

class jtqLanguageServer {
 public:
  jtqLanguageServer(std::istream& in, std::ostream& out) : in(in), out(out) {}
  jtqLanguageServer(const jtqLanguageServer&) = delete;
  jtqLanguageServer& operator=(const jtqLanguageServer&) = delete;
  ~jtqLanguageServer() {
    if (renewing.joinable()) renewing.join();
  }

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
    json message = parseMessage(body);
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
    const std::string name = method->get<std::string>();
    // Taken out of the message, not copied: a document's text is moved on
    // into the document.
    const auto found = message.find("params");
    json params = found != message.end() ? std::move(*found) : json::object();
    if (hasId) {
      request(id, name, params);
    } else {
      notification(name, params);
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

  void notification(const std::string& method, json& params) {
    using Handler = void (jtqLanguageServer::*)(json&);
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

  // A publishDiagnostics for the version `version` of `uri`, written as
  // notify would write it, whose diagnostics `diagnostics` writes (a JSON
  // array) into the slices it is given, as writeDiagnosticSlices does: the
  // message is its head, the slices and its tail, each made in memory kept
  // from one check to the next, and framed from where they are.
  template <typename Diagnostics>
  void publishDiagnostics(const std::string& uri, std::int64_t version,
                          const Diagnostics& diagnostics) {
    std::vector<jtqJsonBytes>& slices = readySlices();
    diagnostics(slices);
    {
      jtqJsonWriter tail(messageBuffer, 0);
      tail.raw(",\"uri\":");
      tail.string(uri);
      tail.raw(",\"version\":");
      tail.number(version);
      tail.raw("}}");
    }
    const auto slice = [&slices](std::size_t k) {
      return jtqFramePiece{std::string_view(slices[k].data(), slices[k].size()), true};
    };
    static_assert(kDiagnosticSlices == 8, "each slice is one piece of the frame");
    const bool lent = writeFrameLending(
        out, {{R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"diagnostics":)"},
              slice(0), slice(1), slice(2), slice(3), slice(4), slice(5), slice(6), slice(7),
              {std::string_view(messageBuffer.data(), messageBuffer.size())}});
    if (lent) renewSlices();
  }

  // The diagnostics' slices, once any renewal of them is done.
  std::vector<jtqJsonBytes>& readySlices() {
    if (renewing.joinable()) renewing.join();
    return diagnosticSlices;
  }

  // Replaces slices that were lent to the output, whose memory is the
  // reader's now, with new ones of the same sizes whose pages are touched
  // once, so that the next diagnostics are written without waiting on the
  // system for fresh memory. Done by a thread of its own while the server
  // waits for the next message; the lent slices are freed there too.
  void renewSlices() {
    std::vector<std::size_t> sizes;
    for (const jtqJsonBytes& slice : diagnosticSlices) sizes.push_back(slice.capacity());
    auto renew = [this, sizes, lent = std::move(diagnosticSlices)]() mutable {
      lent.clear();
      diagnosticSlices = std::vector<jtqJsonBytes>(kDiagnosticSlices);
      try {
        for (std::size_t k = 0; k < kDiagnosticSlices; ++k) {
          jtqJsonBytes& slice = diagnosticSlices[k];
          slice.resize(sizes[k]);  // no fill: the pages are touched one byte each
          volatile char* const bytes = slice.data();
          for (std::size_t at = 0; at < sizes[k]; at += kPageBytes) bytes[at] = 0;
          slice.clear();
        }
      } catch (const std::bad_alloc&) {
        // The slices that there was no memory for grow as they are written.
      }
    };
    try {
      renewing = std::thread(std::move(renew));
    } catch (const std::system_error&) {
      diagnosticSlices = std::vector<jtqJsonBytes>(kDiagnosticSlices);
    }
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
              {"codeActionProvider", {{"codeActionKinds", json::array({"quickfix", std::string(kFixAllKind)})}}},
              {"completionProvider", {{"triggerCharacters", {"#"}}}},
              {"hoverProvider", true},
              {"definitionProvider", true}}},
            {"serverInfo", {{"name", "jtq"}, {"version", programVersion()}}}};
  }

  // Asks a client that can watch files for it to tell of every change to
  // a standard.jtq, so that a mode source changed outside the editor
  // re-checks the scripts beside it too.
  void clientInitialized(json&) {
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

  // The string at `key` of `object`, moved out of it into a text of its own.
  static std::shared_ptr<const std::string> takeText(json& object, const char* key) {
    return std::make_shared<const std::string>(std::move(object.at(key).get_ref<std::string&>()));
  }

  void didOpen(json& params) {
    json& item = params.at("textDocument");
    const std::string uri = item.at("uri").get<std::string>();
    if (pathOfFileUri(uri).empty()) {
      throw jtqBadParams("the document's URI names no file (a file: URI without control bytes)");
    }
    const std::int64_t version = countOf(item.value("version", json(0)), "a version");
    jtqDocument& document = documents.open(uri, takeText(item, "text"), version);
    touchModeSource(document.path);
  }

  void didChange(json& params) {
    const std::string uri = uriOf(params);
    jtqDocument* document = documents.find(uri);
    if (document == nullptr) return;
    std::shared_ptr<const std::string> text = document->text;
    for (json& change : params.at("contentChanges")) {
      if (!change.contains("range")) {
        text = takeText(change, "text");
        continue;
      }
      // A client may send ranges even so: apply them.
      const std::string& newText = change.at("text").get_ref<const std::string&>();
      const jtqTextLayout layout(*text);
      const json& range = change.at("range");
      const std::size_t start = layout.offsetOf(positionOf(range.at("start")));
      const std::size_t end = std::max(start, layout.offsetOf(positionOf(range.at("end"))));
      std::string edited;
      edited.reserve(text->size() - (end - start) + newText.size());
      edited.append(*text, 0, start).append(newText).append(*text, end, std::string::npos);
      text = std::make_shared<const std::string>(std::move(edited));
    }
    const std::int64_t version =
        countOf(params.at("textDocument").value("version", json(document->version + 1)), "a version");
    touchModeSource(documents.change(uri, std::move(text), version)->path);
  }

  void didSave(json& params) {
    jtqDocument* document = documents.find(uriOf(params));
    if (document == nullptr) return;
    document->stale = true;
    touchModeSource(document->path);
  }

  void didClose(json& params) {
    const std::string uri = uriOf(params);
    jtqDocument* document = documents.find(uri);
    if (document == nullptr) return;
    touchModeSource(document->path);
    documents.close(uri);
    models.erase(uri);
    notify("textDocument/publishDiagnostics", {{"uri", uri}, {"diagnostics", json::array()}});
  }

  void didChangeWatchedFiles(json& params) {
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
      beside.held = open->text;
      beside.inEditor = true;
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
      if (!reader.failed()) beside.held = std::make_shared<const std::string>(std::move(text));
    }
    return beside;
  }

  // The files that the findings of `document` may name: the document, and
  // for a script the mode source beside it.
  static std::vector<jtqFindingFile> findingFilesOf(const jtqDocument& document,
                                                    const jtqModeSourceBeside& beside) {
    std::vector<jtqFindingFile> files = {{nameOf(document), document.uri, document.text.get()}};
    if (!isModeSourcePath(document.path)) files.push_back({beside.path, beside.uri, beside.text()});
    return files;
  }

  // What the answers see of `document`: its model's version, with the
  // layout and the words made once for it.
  static jtqDocumentView viewOf(const jtqDocument& document, jtqDocumentModel& model) {
    const bool modeSource = isModeSourcePath(document.path);
    model.outline();
    return {*model.text,
            modeSource,
            modeSource ? model.text.get() : model.beside.text(),
            modeSource ? document.uri : model.beside.uri,
            model.layout.get(),
            &*model.words};
  }

  jtqEditorCheck& editorCheck() {
    if (!check) check = std::make_unique<jtqEditorCheck>();
    return *check;
  }

  // Checks `document` on its text and sends its diagnostics. A check that
  // runs out of memory leaves the version with one error that says so, and
  // a model with no findings; the server goes on.
  void checkDocument(jtqDocument& document) {
    document.stale = false;
    try {
      checkInMemory(document);
    } catch (const std::bad_alloc&) {
      models.erase(document.uri);
      jtqJsonBytes().swap(messageBuffer);
      for (jtqJsonBytes& slice : readySlices()) jtqJsonBytes().swap(slice);
      jtqDocumentModel& model = models[document.uri];
      model.text = document.text;
      model.beside = modeSourceOf(document);
      std::string text = "[{\"code\":\"out-of-memory\",\"message\":";
      appendJsonString(text, "the text (" + std::to_string(document.text->size()) +
                                 " bytes) is too large to check in the memory available; "
                                 "nothing of it is checked");
      text += R"(,"range":{"end":{"character":0,"line":0},"start":{"character":0,"line":0}},)"
              R"("severity":1,"source":"jtq"}])";
      publishDiagnostics(document.uri, document.version, [&text](std::vector<jtqJsonBytes>& slices) {
        for (jtqJsonBytes& slice : slices) slice.clear();
        jtqJsonWriter(slices[0]).raw(text);
      });
    }
  }

  // The check of checkDocument. The last version's model is let go only
  // once the new one is published, so that its freeing never delays the
  // diagnostics.
  void checkInMemory(jtqDocument& document) {
    jtqModeSourceBeside beside = modeSourceOf(document);
    const bool modeSource = isModeSourcePath(document.path);
    jtqDocumentModel model;
    model.text = document.text;
    // A script's mode source from the editor is read as the editor holds
    // it; from disk, afresh by each pass, as a run reads it.
    model.report = modeSource ? editorCheck().checkModeSource(document.text, nameOf(document))
                              : editorCheck().checkScript(
                                    document.text, nameOf(document),
                                    beside.inEditor ? beside.held : nullptr, beside.path,
                                    &model.playback);
    std::vector<jtqFindingFile> files = findingFilesOf(document, beside);
    files[0].layout = &model.laidOut();
    publishDiagnostics(document.uri, document.version, [&](std::vector<jtqJsonBytes>& slices) {
      writeDiagnosticSlices(model.report, files, slices, threads);
    });
    model.beside = std::move(beside);
    models[document.uri] = std::move(model);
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

  // The quick fixes where asked; and when asked for by its kind (as
  // editors do on save or from a menu of source actions), the fix of all,
  // which takes rounds of checks and is not made for every quick look.
  json codeAction(const json& params) {
    checkRange(params.at("range"));
    jtqDocument& document = openDocument(params);
    jtqDocumentModel& model = modelOf(document);
    const json* only = nullptr;
    const auto context = params.find("context");
    if (context != params.end() && context->is_object()) {
      const auto kinds = context->find("only");
      if (kinds != context->end() && kinds->is_array()) only = &*kinds;
    }
    json actions = json::array();
    if (only == nullptr || asksFor(*only, "quickfix")) {
      actions = quickFixesOf(model.report, findingFilesOf(document, model.beside),
                             params.at("range"));
    }
    if (only != nullptr && asksFor(*only, kFixAllKind)) {
      const json fixAll = fixAllOf(document, model);
      if (!fixAll.is_null()) actions.push_back(fixAll);
    }
    return actions;
  }

  // Whether the kinds `only` of a code action request take in `kind`: one
  // of them is `kind` or a kind that holds it ("source" holds
  // "source.fixAll").
  static bool asksFor(const json& only, const std::string& kind) {
    return std::any_of(only.begin(), only.end(), [&kind](const json& asked) {
      if (!asked.is_string()) return false;
      const std::string& name = asked.get_ref<const std::string&>();
      return kind == name || kind.compare(0, name.size() + 1, name + ".") == 0;
    });
  }

  // The fix of all of the model's version: the rounds of `jtq --fix` on
  // its text, each checked as the version was, with the same mode source;
  // made once a version.
  const json& fixAllOf(const jtqDocument& document, jtqDocumentModel& model) {
    if (model.fixAll) return *model.fixAll;
    const std::string name = nameOf(document);
    const bool modeSource = isModeSourcePath(document.path);
    const jtqModeSourceBeside& beside = model.beside;
    jtqEditorCheck& checker = editorCheck();
    const jtqFixRounds rounds =
        fixRounds(*model.text, name, model.report,
                  [&](const std::string& text) {
                    return modeSource ? checker.checkModeSource(text, name)
                                      : checker.checkScript(text, name,
                                                            beside.inEditor ? beside.text() : nullptr,
                                                            beside.path);
                  });
    model.fixAll = fixAllActionOf(document.uri, *model.text, rounds);
    return *model.fixAll;
  }

  json completion(const json& params) {
    jtqDocument& document = openDocument(params);
    jtqDocumentModel& model = modelOf(document);
    return completionsAt(viewOf(document, model), positionOf(params.at("position")));
  }

  json hover(const json& params) {
    jtqDocument& document = openDocument(params);
    jtqDocumentModel& model = modelOf(document);
    return hoverAt(viewOf(document, model), positionOf(params.at("position")),
                   [&model]() -> const jtqPlaybackStories& { return model.playback; });
  }

  json definition(const json& params) {
    jtqDocument& document = openDocument(params);
    jtqDocumentModel& model = modelOf(document);
    return definitionAt(viewOf(document, model), positionOf(params.at("position")));
  }

  std::istream& in;
  std::ostream& out;
  jtqDocumentStore documents;
  std::map<std::string, jtqDocumentModel> models;  // of each open document's version
  std::unique_ptr<jtqEditorCheck> check;          // made at the first check
  // The diagnostics' text is made by this many threads at most, in as many
  // slices.
  static constexpr std::size_t kDiagnosticSlices = 8;
  const unsigned threads = static_cast<unsigned>(
      std::min<std::size_t>(kDiagnosticSlices, std::max(1u, std::thread::hardware_concurrency())));
  // The last diagnostics' slices and their message's tail, their memory
  // kept for the next; slices lent to the output are renewed instead, by
  // the thread `renewing` (readySlices() waits for it).
  std::vector<jtqJsonBytes> diagnosticSlices = std::vector<jtqJsonBytes>(kDiagnosticSlices);
  jtqJsonBytes messageBuffer;
  std::thread renewing;
  // The smallest page of memory of any system the server runs on: a byte
  // touched in every this many touches every page of a renewed slice.
  static constexpr std::size_t kPageBytes = 4096;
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
  enlargeStandardPipes();
  // The checks' loads report to lists of their own, so standard output
  // carries the protocol alone.
  return runLanguageServer(binaryStandardInput(), binaryStandardOutput());
}
