# Cross-compiles for 64-bit Windows with MinGW-w64 (Debian's
# g++-mingw-w64-x86-64). The -posix compilers are the ones whose C++ runtime
# has std::thread and std::mutex, which GoogleTest needs. Everything is
# linked statically, so the .exe files run without any MinGW DLL beside them.
#
# Programs built here run on this machine through wine, as CMake's
# cross-compiling emulator: CTest puts it in front of every test command.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(JTQ_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${JTQ_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${JTQ_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${JTQ_MINGW_PREFIX}-windres)
find_program(JTQ_MINGW_CXX ${CMAKE_CXX_COMPILER})
if(NOT JTQ_MINGW_CXX)
  message(FATAL_ERROR "The Windows build needs MinGW-w64's ${CMAKE_CXX_COMPILER}, not found: "
    "install it (Debian: apt-get install g++-mingw-w64-x86-64).")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${JTQ_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Debian's wine64 keeps its binary outside PATH, under the wine library
# directory; a wine of another origin is usually on PATH as wine64 or wine.
# Failing both, the package's own file list says where it went.
find_program(JTQ_WINE
  NAMES wine64 wine
  HINTS /usr/lib/wine /usr/lib64/wine /opt/wine-stable/bin
  DOC "wine, to run the Windows programs of this build")
if(NOT JTQ_WINE)
  find_program(JTQ_DPKG_QUERY dpkg-query)
  if(JTQ_DPKG_QUERY)
    execute_process(COMMAND ${JTQ_DPKG_QUERY} -L wine64
      OUTPUT_VARIABLE wine_files ERROR_QUIET)
    string(REPLACE "\n" ";" wine_files "${wine_files}")
    foreach(wine_file IN LISTS wine_files)
      if(wine_file MATCHES "/bin/wine64$|/wine/wine64$" AND NOT IS_DIRECTORY "${wine_file}")
        set(JTQ_WINE "${wine_file}" CACHE FILEPATH
          "wine, to run the Windows programs of this build" FORCE)
        break()
      endif()
    endforeach()
  endif()
endif()
if(JTQ_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${JTQ_WINE})
endif()
