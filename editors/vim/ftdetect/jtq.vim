" jtq scripts and their mode source, standard.jtq.
autocmd BufRead,BufNewFile *.jtq setfiletype jtq
