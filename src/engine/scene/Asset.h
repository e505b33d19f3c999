#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

/// Something loaded from the content pack. Its bundle owns it; everyone else holds a `Ref` or an `AssetRef`.
/// Each kind declares `static constexpr std::string_view kTypeName`.
class Asset : public Object {
 public:
  std::string name;
};

class TextAsset : public Asset {
 public:
  static constexpr std::string_view kTypeName = "TextAsset";
  std::string bytes;
};

/// Base of assets that are written like templates and declared with `SETTINGS`. The root element names the class.
class Settings : public Asset {
 public:
  static constexpr std::string_view kTypeName = "Settings";
};

struct AssetData {
  std::string_view name;
  /// The source file, for messages.
  std::string_view path;
  /// Valid only during the call.
  std::string_view bytes;
};

/// Registers how one type of asset is read: `static const AssetDecoder decoder("Font", &DecodeFont);`
/// The scene layer brings "TextAsset", "Settings", "Template", "Scene" and "Theme".
struct AssetDecoder {
  AssetDecoder(std::string_view typeName, Ptr<Asset> (*decode)(const AssetData&));
};

/// Throws `FormatError` for an unknown type or damaged bytes.
Ptr<Asset> DecodeAsset(std::string_view typeName, const AssetData& data);

/// A place where assets are found by name, such as the open bundles.
class AssetSource {
 public:
  virtual ~AssetSource() = default;
  /// Loads the asset if need be; none when it is not here.
  virtual Ref<Asset> Find(std::string_view name, std::string_view typeName) = 0;
  virtual std::vector<std::string> Names(std::string_view typeName) = 0;
};

/// The latest added is asked first. All are forgotten at shut-down.
void AddAssetSource(AssetSource* source);
void RemoveAssetSource(AssetSource* source);
/// Makes an asset built in code findable until shut-down.
void AddAsset(std::string_view typeName, std::string_view name, Ptr<Asset> asset);

Ref<Asset> FindAsset(std::string_view name, std::string_view typeName);
std::vector<std::string> AssetNames(std::string_view typeName);

template <class T>
Ref<T> FindAsset(std::string_view name) {
  return FindAsset(name, T::kTypeName).template As<T>();
}

/// An asset named in a template. It is looked up when used, so its bundle may open later, or close and open again.
/// One that code assigns is shared, so an asset made on the spot lives while it is used (or until `MarkDestroyed`).
template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(std::nullptr_t) {}
  explicit AssetRef(std::string_view name) : name_(name) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  AssetRef(const Ref<U>& asset) : asset_(asset) {
    if (!asset) return;
    name_ = asset->name;
    kept_ = asset->weak_from_this().lock();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  AssetRef(const Ptr<U>& asset) : AssetRef(Ref<U>(asset)) {}

  Ref<T> Resolve() const {
    if (!asset_ && !name_.empty()) asset_ = FindAsset<T>(name_);
    return asset_;
  }
  operator Ref<T>() const { return Resolve(); }
  T* operator->() const { return Resolve().operator->(); }
  T* Get() const { return Resolve().Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  mutable Ref<T> asset_;
  std::shared_ptr<const Object> kept_;
};

}  // namespace engine
