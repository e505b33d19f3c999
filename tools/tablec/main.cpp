/*
 * Compiles a content folder into an output folder, exiting with 0 on success, 1 on failure and 2
 * on a wrong argument count.
 */
#include <iostream>

#include "tools/tablec/ContentCompiler.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tablec <content folder> <output folder>\n";
    return 2;
  }
  try {
    const tools::CompiledContent compiled = tools::CompileContent(argv[1]);
    for (const std::string& error : compiled.errors) std::cerr << error << '\n';
    // Checked after the loop so every error is printed, and before WriteContent so a failed
    // compile is never written.
    if (!compiled.errors.empty()) return 1;
    tools::WriteContent(compiled, argv[2]);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}
