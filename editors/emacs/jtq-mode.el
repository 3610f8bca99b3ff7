;;; jtq-mode.el --- Major mode for jtq scripts and their mode source  -*- lexical-binding: t -*-

;; Version: 1.0.0
;; Keywords: languages
;; URL: https://example.org/jtq

;;; Commentary:

;; A jtq file is plain words: runs of non-blank characters, with no quoting
;; and no comments, every keyword matched exactly.  `jtq-mode' colours the
;; header (#mode, the mode-source link and the mode's name), the grouping
;; keywords, times (hh:mm) and, in standard.jtq, #modedef, the names it
;; defines and the kind words.  It opens every *.jtq file, lets M-x compile
;; run "jtq --check" and jump to its findings, and tells eglot to start
;; "jtq --lsp" as the language server.
;;
;; To use it, put this file in your `load-path' and add
;;
;;   (require 'jtq-mode)
;;
;; to your init file; for the language server, M-x eglot in a jtq buffer.

;;; Code:

(require 'compile)

(defgroup jtq nil
  "Editing jtq scripts."
  :group 'languages)

(defconst jtq--gap "[ \t\n\v\f\r]+"
  "The blanks between two words.")

(defun jtq--word (regexp)
  "A whole word matching REGEXP, as group 1.
With `jtq-mode-syntax-table', every byte but a blank is part of a
symbol, so symbol boundaries are the blanks between words."
  (concat "\\_<\\(" regexp "\\)\\_>"))

(defconst jtq-script-font-lock-keywords
  `((,(concat (jtq--word "#mode") jtq--gap "\\(\\_<[^ \t\n\v\f\r]+\\)"
              "\\(?:" jtq--gap "\\([^ \t\n\v\f\r]+\\)\\)?")
     (1 font-lock-preprocessor-face)
     (2 font-lock-type-face)
     (3 font-lock-function-name-face nil t))
    (,(concat (jtq--word "#align") jtq--gap "\\([^ \t\n\v\f\r]+\\)")
     (1 font-lock-keyword-face)
     (2 font-lock-variable-name-face))
    (,(jtq--word "#cat\\|#cend\\|#aend\\|#align") (1 font-lock-keyword-face))
    (,(jtq--word "[0-9][0-9]:[0-9][0-9]") (1 font-lock-constant-face)))
  "What `jtq-mode' colours in a script.")

(defconst jtq-mode-source-font-lock-keywords
  `((,(concat (jtq--word "#modedef") jtq--gap "\\([^ \t\n\v\f\r]+\\)")
     (1 font-lock-preprocessor-face)
     (2 font-lock-function-name-face))
    (,(jtq--word "cat\\|align") (1 font-lock-type-face)))
  "What `jtq-mode' colours in the mode source, standard.jtq.")

(defvar jtq-mode-syntax-table
  (let ((table (make-syntax-table)))
    ;; No strings, no comments, no parentheses: every byte that is not a
    ;; blank belongs to a word.
    (dotimes (c 128)
      (unless (memq c '(?\s ?\t ?\n ?\v ?\f ?\r))
        (modify-syntax-entry c (if (or (<= ?a c ?z) (<= ?A c ?Z) (<= ?0 c ?9)) "w" "_") table)))
    table)
  "Syntax table of `jtq-mode'.")

(defun jtq--mode-source-p ()
  "Whether this buffer visits a mode source, standard.jtq."
  (and buffer-file-name
       (string= (file-name-nondirectory buffer-file-name) "standard.jtq")))

;;;###autoload
(define-derived-mode jtq-mode fundamental-mode "jtq"
  "Major mode for jtq scripts and their mode source, standard.jtq."
  :syntax-table jtq-mode-syntax-table
  (setq-local font-lock-defaults
              (list (if (jtq--mode-source-p)
                        jtq-mode-source-font-lock-keywords
                      jtq-script-font-lock-keywords)
                    t))
  (setq-local font-lock-multiline t)
  ;; The check counts a tab as one column, as it counts every byte, so a
  ;; finding's column is no screen column; compilation mode obeys this in
  ;; the buffer that an error points into.
  (setq-local compilation-error-screen-columns nil)
  (when buffer-file-name
    (setq-local compile-command
                (concat "jtq --check -- "
                        (shell-quote-argument (file-name-nondirectory buffer-file-name))))))

;;;###autoload
(add-to-list 'auto-mode-alist '("\\.jtq\\'" . jtq-mode))

;; The findings of "jtq --check": FILE:LINE:COLUMN: error|warning|note: ...
(add-to-list 'compilation-error-regexp-alist-alist
             '(jtq "^\\([^:\n]+\\):\\([0-9]+\\):\\([0-9]+\\): \\(?:error\\|\\(warning\\)\\|\\(note\\)\\): "
                   1 2 3 (4 . 5)))
(add-to-list 'compilation-error-regexp-alist 'jtq)

;; The language server, for eglot.
(defvar eglot-server-programs)
(with-eval-after-load 'eglot
  (add-to-list 'eglot-server-programs '(jtq-mode "jtq" "--lsp")))

(provide 'jtq-mode)

;;; jtq-mode.el ends here
