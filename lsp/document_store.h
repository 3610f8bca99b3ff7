#ifndef JTQ_LSP_DOCUMENT_STORE_H_
#define JTQ_LSP_DOCUMENT_STORE_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// One document that the editor holds open, with the text it holds now.
struct jtqDocument {
  std::string uri;          // as the editor names it
  std::string path;         // the file it names; empty for a URI of no file
  // The editor's text, unsaved changes included: held once, shared with
  // the checks that read it and the model of the version checked.
  std::shared_ptr<const std::string> text = std::make_shared<const std::string>();
  std::int64_t version = 0;
  bool stale = true;        // changed since its diagnostics were last sent
};

// True when `path` names a mode source: its file name is "standard.jtq".
bool isModeSourcePath(const std::string& path);

// The folder that a document of `path` runs in: its own folder, or the
// server's working directory for a document of no file.
std::string documentFolder(const std::string& path);

// The documents open in the editor, by URI. Each new text replaces the old
// one, whole.
class jtqDocumentStore {
 public:
  // Opens (or opens anew) the document `uri` with `text`; it is stale.
  jtqDocument& open(const std::string& uri, std::shared_ptr<const std::string> text,
                    std::int64_t version);

  // Gives the open document `uri` its new whole `text`, and makes it
  // stale; null when it is not open.
  jtqDocument* change(const std::string& uri, std::shared_ptr<const std::string> text,
                      std::int64_t version);

  // Forgets the document `uri`; nothing when it is not open.
  void close(const std::string& uri);

  // The open document `uri`, or null.
  jtqDocument* find(const std::string& uri);

  // The open mode source of `folder`, or null.
  const jtqDocument* modeSourceIn(const std::string& folder) const;

  // The open documents of `folder` that are scripts (not mode sources).
  std::vector<jtqDocument*> scriptsIn(const std::string& folder);

  // Every open document, in the order of their URIs.
  std::vector<jtqDocument*> all();

 private:
  std::map<std::string, jtqDocument> documents;
};

#endif  // JTQ_LSP_DOCUMENT_STORE_H_
