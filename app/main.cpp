// jtq: plays a timed schedule from a script file on the console.
#include <exception>
#include <iostream>
#include <new>

#include "app/command_line.h"
#include "console/console.h"

int main(int argc, char** argv) {
  keepStandardDescriptors();
  try {
    return runCommandLine(argc, argv, std::cin);
  } catch (const std::bad_alloc&) {
    std::cerr << "jtq: out of memory" << std::endl;
  } catch (const std::exception& failure) {
    std::cerr << "jtq: " << failure.what() << std::endl;
  } catch (...) {
    std::cerr << "jtq: unexpected failure" << std::endl;
  }
  return 1;
}
