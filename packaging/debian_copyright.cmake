# Writes the Debian copyright file of the package, in the machine-readable
# format, from the project's LICENSE: its copyright line gives the holders,
# the text after that line is the licence.
#
#   cmake -DLICENSE=<LICENSE> -DOUTPUT=<copyright> -P debian_copyright.cmake
file(STRINGS "${LICENSE}" lines)
set(copyright "")
set(text "")
set(blank FALSE)
foreach(line IN LISTS lines)
  if(NOT copyright)
    if(line MATCHES "^Copyright \\(c\\) (.+)$")
      set(copyright "${CMAKE_MATCH_1}")
    endif()
  elseif(line STREQUAL "")
    set(blank TRUE)
  else()
    # A blank line inside the licence is a lone full stop; the text is
    # indented by one space.
    if(blank AND NOT text STREQUAL "")
      string(APPEND text " .\n")
    endif()
    set(blank FALSE)
    string(APPEND text " ${line}\n")
  endif()
endforeach()
if(NOT copyright OR text STREQUAL "")
  message(FATAL_ERROR "${LICENSE}: no \"Copyright (c) ...\" line followed by the licence")
endif()
# The licence is the MIT License in the words that Debian names Expat.
file(WRITE "${OUTPUT}"
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: jtq\n"
  "\n"
  "Files: *\n"
  "Copyright: ${copyright}\n"
  "License: Expat\n"
  "${text}")
