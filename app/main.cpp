// jtq: plays a timed schedule from a script file on the console, checks
// scripts, and serves the check to editors.
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "app/command_line.h"
#include "console/console.h"
#include "console/standard_streams.h"
#include "lsp/language_server.h"

namespace {

// "--lsp", alone or with "--stdio" (which some editors add to say how they
// talk to a server): the language server.
bool asksForLanguageServer(int argc, char** argv) {
  if (argc < 2 || argc > 3 || std::strcmp(argv[1], "--lsp") != 0) return false;
  return argc == 2 || std::strcmp(argv[2], "--stdio") == 0;
}

}  // namespace

int main(int argc, char** argv) {
  keepStandardDescriptors();
  try {
    if (asksForLanguageServer(argc, argv)) return serveLanguageOnStandardStreams();
    return runCommandLine(argc, argv);
  } catch (const std::bad_alloc&) {
    writeStandardError("jtq: out of memory\n");
  } catch (const std::exception& failure) {
    writeStandardError(std::string("jtq: ") + failure.what() + "\n");
  } catch (...) {
    writeStandardError("jtq: unexpected failure\n");
  }
  return 1;
}
