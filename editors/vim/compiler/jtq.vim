" Vim compiler file
" Compiler: jtq --check, for :make on a jtq script
"
" The check looks up standard.jtq in the working directory, as a run does,
" so :make from the script's own folder. Each finding is one line on
" standard error, FILE:LINE:COLUMN: error|warning|note: MESSAGE; the report
" lines that a refused load writes are left out of the list.

if exists("current_compiler")
  finish
endif
let current_compiler = "jtq"

if exists(":CompilerSet") != 2
  command -nargs=* CompilerSet setlocal <args>
endif

CompilerSet makeprg=jtq\ --check\ --\ %:S
CompilerSet errorformat=%f:%l:%c:\ %trror:\ %m,
                       \%f:%l:%c:\ %tarning:\ %m,
                       \%f:%l:%c:\ %tote:\ %m,
                       \%f:\ %trror:\ %m,
                       \%-G%.%#
