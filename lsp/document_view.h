#ifndef JTQ_LSP_DOCUMENT_VIEW_H_
#define JTQ_LSP_DOCUMENT_VIEW_H_

#include <optional>
#include <string>
#include <vector>

#include "lsp/text_layout.h"

// What the answers about one document see of it and of the mode source
// beside it.
struct jtqDocumentView {
  const std::string& text;              // the document's text, as the editor holds it
  bool modeSource;                      // the document is a "standard.jtq"
  const std::string* modeSourceText;    // the mode source beside it (itself, for a
                                        // mode source): the editor's text, else the
                                        // file's; null when there is none
  std::string modeSourceUri;            // its URI
  // The layout of `text` and its words, when the version's model holds
  // them already; null: the answer makes its own.
  const jtqTextLayout* layout = nullptr;
  const std::vector<jtqTextWord>* words = nullptr;
};

// The layout and the words of a view's text for one answer: the version's
// own when the view holds them, else made here, once.
class jtqViewWords {
 public:
  explicit jtqViewWords(const jtqDocumentView& document) {
    if (document.layout == nullptr) ownLayout.emplace(document.text);
    shownLayout = document.layout != nullptr ? document.layout : &*ownLayout;
    if (document.words == nullptr) ownWords.emplace(shownLayout->words());
    shownWords = document.words != nullptr ? document.words : &*ownWords;
  }
  jtqViewWords(const jtqViewWords&) = delete;
  jtqViewWords& operator=(const jtqViewWords&) = delete;

  const jtqTextLayout& layout() const { return *shownLayout; }
  const std::vector<jtqTextWord>& words() const { return *shownWords; }

 private:
  std::optional<jtqTextLayout> ownLayout;
  std::optional<std::vector<jtqTextWord>> ownWords;
  const jtqTextLayout* shownLayout = nullptr;
  const std::vector<jtqTextWord>* shownWords = nullptr;
};

#endif  // JTQ_LSP_DOCUMENT_VIEW_H_
