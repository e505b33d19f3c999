#include "tools/schemac/MessageIds.h"

#include <algorithm>
#include <sstream>

namespace tools {

std::vector<MessageId> ParseMessageIds(const std::string& path, std::string_view text, const Schema& schema) {
  std::vector<MessageId> ids;
  std::map<std::string, int> firstLine;
  Place place{path};
  auto claim = [&](const std::string& what) {
    const auto [earlier, added] = firstLine.emplace(what, place.line);
    if (!added) throw SourceError(place, what + " is already used in line " + std::to_string(earlier->second));
  };

  for (const std::string& line : Split(text, '\n')) {
    ++place.line;
    const std::string content(Trim(std::string_view(line).substr(0, line.find('#'))));
    if (content.empty()) continue;

    std::istringstream words(content);
    MessageId entry;
    std::string className;
    if (!(words >> entry.id >> entry.enumName >> className) || !words.eof() || entry.id < 0) {
      throw SourceError(place, "expected an id from 0 to 32767, a name, and a class, '-' or 'hotfix'");
    }
    claim("id " + std::to_string(entry.id));
    claim("name " + entry.enumName);
    entry.hotFix = className == "hotfix";
    if (!entry.hotFix && className != "-") {
      claim("class " + className);
      entry.message = schema.FindMessage("proto." + className);
      if (!entry.message) throw SourceError(place, "unknown message " + className);
    }
    ids.push_back(std::move(entry));
  }
  std::ranges::sort(ids, {}, &MessageId::id);
  return ids;
}

}  // namespace tools
