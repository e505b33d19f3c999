#!/usr/bin/env python3
"""Writes assets/AC_<Container>.h and .cpp from the name lists: generate.py NAMES_DIR OUTPUT_DIR CONTAINER..."""

import sys
from pathlib import Path

HEADER = """// Generated from src/assets/names/{name}.txt.
#pragma once

#include "assets/Catalog.h"

namespace game::AC_{name} {{

enum class Items {{
{enumerators}
}};

BundleAssetContainer& Container();
bool IsIn_AC_{name}(std::string_view assetName);
template <class T>
Task<Ref<T>> GetAssetAsyncFrom{name}(std::string assetName, Ref<Node> trans = {{}}, bool dontInstantiate = false) {{
  co_return co_await Container().GetAssetAsync<T>(assetName, trans, dontInstantiate);
}}
template <class T>
Ref<T> GetAssetFrom{name}(std::string_view assetName, Ref<Node> trans = {{}}, bool dontInstantiate = false) {{
  return Container().GetAsset<T>(assetName, trans, dontInstantiate);
}}
std::string_view ToStringQuick(Items item);
Items ParseTo{name}ItemQuick(std::string_view str);
template <class T>
Task<Ref<T>> GetAssetAsync(Items item, Ref<Node> trans = {{}}, bool dontInstantiate = false) {{
  co_return co_await GetAssetAsyncFrom{name}<T>(std::string(ToStringQuick(item)), trans, dontInstantiate);
}}
template <class T>
Ref<T> GetAsset(Items item, Ref<Node> trans = {{}}, bool dontInstantiate = false) {{
  return GetAssetFrom{name}<T>(ToStringQuick(item), trans, dontInstantiate);
}}

// The names in value order, every value in ascending order, and a look-up that says when a text names no item.
std::span<const char* const> EnumNames();
List<Items> AllItems();
std::optional<Items> TryParse(std::string_view str);

}}  // namespace game::AC_{name}
"""

SOURCE = """// Generated from src/assets/names/{name}.txt.
#include "assets/AC_{name}.h"

namespace game::AC_{name} {{
namespace {{
constexpr const char* kNames[] = {{
{texts}
}};
constexpr Catalog kCatalog{{"{name}", kNames}};
}}  // namespace

BundleAssetContainer& Container() {{ return kCatalog.Container(); }}
bool IsIn_AC_{name}(std::string_view assetName) {{ return Container().IsInContainer(assetName); }}
std::string_view ToStringQuick(Items item) {{ return kCatalog.NameOf(static_cast<int>(item)); }}
Items ParseTo{name}ItemQuick(std::string_view str) {{ return static_cast<Items>(kCatalog.Parse(str)); }}

std::span<const char* const> EnumNames() {{ return kNames; }}

List<Items> AllItems() {{
  List<Items> items;
  for (size_t value = 0; value < std::size(kNames); ++value) items.push_back(static_cast<Items>(value));
  return items;
}}

std::optional<Items> TryParse(std::string_view str) {{
  if (const auto value = kCatalog.TryParse(str)) return static_cast<Items>(*value);
  return {{}};
}}

}}  // namespace game::AC_{name}
"""


def write_if_changed(path, text):
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")


def main(names_dir, output_dir, *containers):
    output = Path(output_dir)
    output.mkdir(parents=True, exist_ok=True)
    for name in containers:
        source = Path(names_dir, name + ".txt")
        items = source.read_text(encoding="utf-8").splitlines()
        seen = set()
        for line, item in enumerate(items, 1):
            if not item.isidentifier() or item in seen:
                sys.exit(f"{source}:{line}: '{item}' is no identifier, or is listed twice")
            seen.add(item)
        enumerators = "\n".join(f"  {item}," for item in items)
        texts = "\n".join(f'  "{item}",' for item in items)
        write_if_changed(output / f"AC_{name}.h", HEADER.format(name=name, enumerators=enumerators))
        write_if_changed(output / f"AC_{name}.cpp", SOURCE.format(name=name, texts=texts))
    write_if_changed(output / "Catalogs.inc", "".join(f"CATALOG({name})\n" for name in containers))


if __name__ == "__main__":
    main(*sys.argv[1:])
