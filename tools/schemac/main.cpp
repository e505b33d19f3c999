/*
 * Loads the schema from the folders on the command line, adds the message ids and writes the
 * generated files that changed. It exits with 2 for wrong usage and with 1 after printing a
 * failure.
 */
#include <iostream>

#include "tools/schemac/CppWriter.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: schemac <source root> <output folder> <folder with .proto files>...\n";
    return 2;
  }
  try {
    const std::filesystem::path root = argv[1];
    const std::filesystem::path output = argv[2];
    const tools::Schema schema = tools::Schema::Load(root, {argv + 3, argv + argc});

    const std::string idList = "protocol/MessageIds.txt";
    std::vector<tools::MessageId> ids;
    // The list is optional; without it, ids stays empty.
    if (exists(root / idList)) ids = tools::ParseMessageIds(idList, tools::ReadSource(root / idList), schema);

    for (const auto& [path, content] : tools::GenerateCpp(schema, ids)) tools::WriteIfChanged(output / path, content);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}
