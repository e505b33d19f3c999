#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Asset.h"
#include "engine/tasks/Task.h"

namespace engine {

/// An open bundle file. Opening reads only its index; an asset is read when first asked for, and is the same object
/// from then on. While it is open, `FindAsset` finds its assets by name.
class Bundle : public Object, private AssetSource {
 public:
  struct Listing {
    std::string name, typeName, path, source;
  };

  /// Stays open until `Unload` or shut-down. Throws `IoError` for a missing file, `FormatError` for a damaged one.
  static Ref<Bundle> Open(const std::string& file);
  /// The same in the next frame.
  static Task<Ref<Bundle>> OpenAsync(std::string file);
  /// The package's theme and built-in resources, opened at the first call.
  static Ref<Bundle> BuiltIn();

  ~Bundle() override;

  const std::string& Name() const;
  /// The assets that have a name, in the file's order.
  std::vector<Listing> Contents() const;

  /// None when nothing lies under the path. Throws `FormatError` when the asset is damaged.
  Ref<Asset> Load(std::string_view path);
  /// The same in the next frame; fails with `StateError` when the bundle was unloaded meanwhile.
  Task<Ref<Asset>> LoadAsync(std::string path);
  /// An empty type name stands for any type.
  Ref<Asset> LoadByName(std::string_view name, std::string_view typeName = {});

  /// Closes the file; handles to the bundle read as none. The assets loaded from it either read as none too, or stay
  /// usable until shut-down.
  void Unload(bool destroyLoadedAssets);

 private:
  class File;

  explicit Bundle(const std::string& file);

  Ref<Asset> Find(std::string_view name, std::string_view typeName) override;
  std::vector<std::string> Names(std::string_view typeName) override;
  Ref<Asset> LoadEntry(size_t index);
  Ptr<Asset> Decode(size_t index);
  Ptr<Asset> DecodeTexture(size_t index, std::string_view bytes);
  /// For an asset that is made of others, which it names by path.
  size_t PartOf(size_t whole, std::string_view path, std::string_view typeName) const;

  std::unique_ptr<File> file_;
  std::vector<Ptr<Asset>> loaded_;
};

/// The built-in resources: the assets of the `Resources` folders and of the theme, by name.
namespace Resources {

/// None when there is no such asset. Folders in front of the name are ignored.
Ref<Asset> Load(std::string_view path);
Task<Ref<Asset>> LoadAsync(std::string path);

template <class T>
Ref<T> Load(std::string_view path) {
  return Load(path).template As<T>();
}

}  // namespace Resources
}  // namespace engine
