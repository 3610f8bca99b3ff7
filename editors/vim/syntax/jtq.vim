" Vim syntax file
" Language: jtq scripts (*.jtq) and the mode source standard.jtq
"
" A jtq file is plain words: runs of non-blank characters, with no quoting
" and no comments, every keyword matched exactly. So every match here is a
" whole word, from a blank (or a line's start) to a blank (or its end).

if exists("b:current_syntax")
  finish
endif

syntax case match

" The header: #mode, the mode-source link and the mode's name, which may
" stand on lines of their own.
syntax match jtqHeaderKeyword /\%(^\|\s\)\zs#mode\ze\%(\s\|$\)/
      \ nextgroup=jtqLink skipwhite skipnl skipempty
syntax match jtqLink /\S\+/ contained nextgroup=jtqModeName skipwhite skipnl skipempty
syntax match jtqModeName /\S\+/ contained

" The groupings: #cat ... #cend and #align NAME ... #aend.
syntax match jtqGroupingKeyword /\%(^\|\s\)\zs\%(#cat\|#cend\|#aend\)\ze\%(\s\|$\)/
syntax match jtqGroupingKeyword /\%(^\|\s\)\zs#align\ze\%(\s\|$\)/
      \ nextgroup=jtqAlignmentName skipwhite skipnl skipempty
syntax match jtqAlignmentName /\S\+/ contained

" A time as playback reads it: hh:mm.
syntax match jtqTime /\%(^\|\s\)\zs\d\d:\d\d\ze\%(\s\|$\)/

" The mode source: #modedef, the mode's name, and the kind words.
if expand("%:t") ==# "standard.jtq"
  syntax match jtqKind /\%(^\|\s\)\zs\%(cat\|align\)\ze\%(\s\|$\)/
  syntax match jtqModeDefKeyword /\%(^\|\s\)\zs#modedef\ze\%(\s\|$\)/
        \ nextgroup=jtqDefinedName skipwhite skipnl skipempty
  syntax match jtqDefinedName /\S\+/ contained
endif

highlight default link jtqHeaderKeyword PreProc
highlight default link jtqLink Type
highlight default link jtqModeName Identifier
highlight default link jtqGroupingKeyword Keyword
highlight default link jtqAlignmentName Identifier
highlight default link jtqTime Number
highlight default link jtqModeDefKeyword PreProc
highlight default link jtqDefinedName Identifier
highlight default link jtqKind Type

let b:current_syntax = "jtq"
