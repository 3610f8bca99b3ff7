# The hardening of the release builds, included by the top-level
# CMakeLists.txt when JTQ_HARDENING is on. For ELF targets it is what
# Debian's dpkg-buildflags gives with DEB_BUILD_MAINT_OPTIONS=hardening=+all
# (stack clash and control-flow protection from its newer releases on):
# format-security errors, the stack protector, stack clash protection,
# control-flow protection where the target has it, FORTIFY at level 2 in
# the optimised configurations, a position-independent executable, and full
# RELRO with immediate binding.
# For MinGW-w64 it is what Windows has of the same: the stack protector
# (which links libssp), FORTIFY (whose checked functions libssp provides),
# an image that may be relocated with high-entropy addresses (ASLR), data
# that cannot be executed (DEP), and Control Flow Guard where the toolchain
# has it.
#
# Every flag is tried first, with warnings as errors, and used only when the
# compiler and linker take it; the configure names in one line what it uses
# and what this toolchain lacks.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)

set(jtq_hardening_used "")
set(jtq_hardening_missing "")

# Tries a flag for compiling and linking (the stack protector's runtime
# comes with the link); used for both when the toolchain takes it.
function(jtq_harden_compile flag)
  string(MAKE_C_IDENTIFIER "JTQ_CXX_HAS${flag}" result)
  set(CMAKE_REQUIRED_FLAGS -Werror)
  set(CMAKE_REQUIRED_LINK_OPTIONS ${flag})
  check_cxx_compiler_flag(${flag} ${result})
  if(${result})
    add_compile_options(${flag})
    add_link_options(${flag})
    set(jtq_hardening_used ${jtq_hardening_used} ${flag} PARENT_SCOPE)
  else()
    set(jtq_hardening_missing ${jtq_hardening_missing} ${flag} PARENT_SCOPE)
  endif()
endfunction()

# Tries a flag for linking; used when the linker takes it.
function(jtq_harden_link flag)
  string(MAKE_C_IDENTIFIER "JTQ_LINKER_HAS${flag}" result)
  set(CMAKE_REQUIRED_FLAGS -Werror)
  check_linker_flag(CXX ${flag} ${result})
  if(${result})
    add_link_options(${flag})
    set(jtq_hardening_used ${jtq_hardening_used} ${flag} PARENT_SCOPE)
  else()
    set(jtq_hardening_missing ${jtq_hardening_missing} ${flag} PARENT_SCOPE)
  endif()
endfunction()

# Format strings that the compiler cannot check and that take no arguments
# are errors, as in every Debian build. g++ ignores, with a warning, the
# error without the format warnings it belongs to, so both are tried and
# given together.
set(CMAKE_REQUIRED_FLAGS -Wformat)
check_cxx_compiler_flag(-Werror=format-security JTQ_CXX_HAS_WFORMAT_SECURITY)
unset(CMAKE_REQUIRED_FLAGS)
if(JTQ_CXX_HAS_WFORMAT_SECURITY)
  add_compile_options(-Wformat -Werror=format-security)
  list(APPEND jtq_hardening_used -Wformat -Werror=format-security)
else()
  list(APPEND jtq_hardening_missing -Wformat -Werror=format-security)
endif()

jtq_harden_compile(-fstack-protector-strong)
if(WIN32)
  # Windows probes every large stack frame already (___chkstk_ms), and it
  # checks no indirect-branch markers: its control-flow protection is
  # Control Flow Guard.
  jtq_harden_compile(-mguard=cf)
  jtq_harden_link(-Wl,--dynamicbase)
  jtq_harden_link(-Wl,--high-entropy-va)
  jtq_harden_link(-Wl,--nxcompat)
else()
  jtq_harden_compile(-fstack-clash-protection)
  jtq_harden_compile(-fcf-protection)
  jtq_harden_link(-Wl,-z,relro)
  jtq_harden_link(-Wl,-z,now)
  # A position-independent executable: -fPIE for every object, -pie for
  # the link.
  include(CheckPIESupported)
  check_pie_supported(OUTPUT_VARIABLE pie_output LANGUAGES CXX)
  if(CMAKE_CXX_LINK_PIE_SUPPORTED)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    list(APPEND jtq_hardening_used -fPIE -pie)
  else()
    list(APPEND jtq_hardening_missing -fPIE -pie)
  endif()
endif()

# FORTIFY checks buffer sizes that the optimiser can see, so it is defined
# only for the optimised configurations (Debug has none). Tried on a program
# that calls a checked function, with the link options chosen above, since
# its checked functions must link too (on MinGW from libssp).
set(CMAKE_REQUIRED_FLAGS "-Werror -O2")
set(CMAKE_REQUIRED_DEFINITIONS -D_FORTIFY_SOURCE=2)
get_directory_property(CMAKE_REQUIRED_LINK_OPTIONS LINK_OPTIONS)
check_cxx_source_compiles([[
#include <cstdio>
#include <cstring>
int main(int argc, char** argv) {
  char buffer[8];
  std::strncpy(buffer, argv[0], sizeof buffer - 1);
  buffer[sizeof buffer - 1] = 0;
  std::snprintf(buffer, sizeof buffer, "%d", argc);
  return buffer[0];
}]] JTQ_CXX_HAS_FORTIFY_SOURCE_2)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_DEFINITIONS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
if(JTQ_CXX_HAS_FORTIFY_SOURCE_2)
  # One list, so that the undefinition (of a level the compiler may set by
  # itself) comes before the definition on every command line.
  add_compile_options(-U_FORTIFY_SOURCE
    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
  list(APPEND jtq_hardening_used -D_FORTIFY_SOURCE=2)
else()
  list(APPEND jtq_hardening_missing -D_FORTIFY_SOURCE=2)
endif()

list(JOIN jtq_hardening_used " " used)
if(jtq_hardening_missing)
  list(JOIN jtq_hardening_missing " " missing)
  message(STATUS "Hardening: ${used}; not taken by this toolchain: ${missing}")
else()
  message(STATUS "Hardening: ${used}")
endif()
