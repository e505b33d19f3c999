#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/AssetContainer.h"
#include "engine/scene/Reflect.h"
#include "support/Environment.h"
#include "ui/framework/WindowBase.h"

namespace game {

// The component named on a template's root element, or nothing.
inline std::string RootComponent(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::string xml = text.str();
  size_t at = 0;
  // Past the comments and the declaration to the first element.
  while ((at = xml.find('<', at)) != std::string::npos) {
    if (xml.compare(at, 4, "<!--") == 0) {
      at = xml.find("-->", at);
      if (at == std::string::npos) return {};
    } else if (xml.compare(at, 2, "<?") != 0) {
      break;
    }
    ++at;
  }
  if (at == std::string::npos) return {};
  const size_t end = xml.find('>', at);
  const std::string_view tag =
      std::string_view(xml).substr(at, end == std::string::npos ? std::string::npos : end - at);
  constexpr std::string_view kAttribute = " component=\"";
  const size_t name = tag.find(kAttribute);
  if (name == std::string_view::npos) return {};
  const size_t from = name + kAttribute.size();
  return std::string(tag.substr(from, tag.find('"', from) - from));
}

// Every template of the pack whose root is a window, by the name it is opened with.
inline std::vector<std::string> EveryWindow() {
  std::vector<std::string> windows;
  const TypeInfo& window = *TypeInfo::Find(typeid(WindowBase));
  const Ref<AssetContainer> ui = AssetContainer::GetContainerByName("UI");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(test::SourceDir() / "content")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
    const TypeInfo* type = TypeInfo::Find(RootComponent(entry.path()));
    const std::string name = entry.path().stem().string();
    if (type && type->Is(window) && ui && ui->IsInContainer(name)) windows.push_back(name);
  }
  std::ranges::sort(windows);
  return windows;
}

}  // namespace game
