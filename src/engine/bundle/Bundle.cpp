/*
 * Opens bundle files and turns their entries into assets on demand. A `File` reads the header and
 * index once, checks that the block sizes add up to the file's length, and from then on hands out
 * blocks by entry number. `Load`, `LoadByName` and `Find` all end in `LoadEntry`, which decodes an
 * entry at its first request and keeps the result; sprites and atlases fetch the entries they name
 * through it too, so shared parts are decoded once. An open bundle sits on the shelf and is
 * registered as an asset source until `Unload` undoes both.
 */
#include "engine/bundle/Bundle.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/bundle/BundleFormat.h"
#include "engine/bundle/SpriteAtlas.h"
#include "engine/core/Reset.h"
#include "engine/io/Folders.h"
#include "engine/tasks/Waits.h"

namespace engine {
namespace {

namespace format = bundle_format;

// Smaller files are read whole, so that hundreds of open bundles hold no file descriptors.
constexpr size_t kSmallFile = 256 * 1024;

// `open` holds the `Ptr` of each bundle from `Open` to `Unload`, so callers can work with the
// returned `Ref` alone. `outlivingTheirBundle` takes over the assets that `Unload` is told to
// spare.
struct Shelf {
  List<Ptr<Bundle>> open;
  List<Ptr<Asset>> outlivingTheirBundle;
  Ref<Bundle> builtIn;
};
Resettable<Shelf> shelf;

}  // namespace

/// The index of a bundle file and the way to its blocks.
class Bundle::File {
 public:
  explicit File(const std::string& path) : path_(path) {
    // Opened at its end, so that `tellg` gives the length.
    auto file = std::make_unique<std::ifstream>(path, std::ios::binary | std::ios::ate);
    if (!*file) throw IoError(fmt::format("cannot open the bundle {}", path));
    size_ = static_cast<size_t>(file->tellg());
    stream_ = std::move(file);
    // `Read` runs before the assignment, so it still uses the file stream; replacing that stream
    // then closes the file.
    if (size_ <= kSmallFile) stream_ = std::make_unique<std::istringstream>(Read(0, size_));

    const uint32_t indexSize = Sound(format::DecodeIndexSize(Read(0, format::kHeaderSize)), "its header");
    // The texts of the entries and the keys of both maps are views into `indexBytes_`, so it must
    // stay unchanged as long as they are in use.
    indexBytes_ = Sound(format::Decompress(Read(format::kHeaderSize, indexSize)), "its index");
    format::Index index = Sound(format::DecodeIndex(indexBytes_), "its index");
    name = index.bundleName;
    entries = std::move(index.entries);

    // Blocks have no stored offsets; they follow from the sizes. After a 100-byte index, blocks of
    // 50 and 30 bytes start at 112 and 162, and the file must end at 192.
    size_t offset = format::kHeaderSize + indexSize;
    for (size_t i = 0; i < entries.size(); ++i) {
      offsets_.push_back(offset);
      offset += entries[i].size;
      // `emplace` keeps the first entry of a duplicate path. Entries without a name can be reached
      // only by path.
      byPath.emplace(entries[i].path, i);
      if (!entries[i].name.empty()) byName.emplace(entries[i].name, i);
    }
    if (offset != size_) ThrowDamaged("its length");
  }

  std::string Block(size_t index) {
    std::string block = Read(offsets_[index], entries[index].size);
    if (format::Checksum(block) != entries[index].checksum) ThrowDamaged(entries[index].path);
    return block;
  }

  // Unwraps the result of a decoder, or throws with `what` naming the damaged part.
  template <class T>
  T Sound(std::optional<T> decoded, std::string_view what) const {
    if (!decoded) ThrowDamaged(what);
    return std::move(*decoded);
  }

  [[noreturn]] void ThrowDamaged(std::string_view what) const {
    throw FormatError(fmt::format("the bundle {} is damaged: {}", path_, what));
  }

  std::string name;
  std::vector<format::Entry> entries;
  std::unordered_map<std::string_view, size_t> byPath;
  std::unordered_multimap<std::string_view, size_t> byName;

 private:
  std::string Read(size_t offset, size_t count) {
    // The subtraction cannot wrap, because the offset has been checked first; `offset + count`
    // could. Of 100 bytes, 20 from offset 90 are refused, since only 10 are left.
    if (offset > size_ || count > size_ - offset) ThrowDamaged("it is cut off");
    std::string bytes(count, '\0');
    // Without this, one failed read would leave its error flags set and make the later ones fail
    // too.
    stream_->clear();
    if (!stream_->seekg(static_cast<std::streamoff>(offset)).read(bytes.data(), std::ssize(bytes)))
      throw IoError(fmt::format("cannot read the bundle {}", path_));
    return bytes;
  }

  std::string path_;
  std::unique_ptr<std::istream> stream_;
  size_t size_ = 0;
  std::string indexBytes_;
  std::vector<size_t> offsets_;
};

// `loaded_` has one slot per entry, under the same number. It can be sized from `file_` because
// that member is declared, and so initialized, first.
Bundle::Bundle(const std::string& file) : file_(std::make_unique<File>(file)), loaded_(file_->entries.size()) {}

// After `Unload` there is no `file_` and the source is already removed; this serves a bundle that
// is still open when it dies.
Bundle::~Bundle() {
  if (file_) RemoveAssetSource(this);
}

Ref<Bundle> Bundle::Open(const std::string& file) {
  // The constructor is private, so `make_shared` cannot call it. If it throws, nothing has been
  // registered yet. Opening the same file twice gives two separate bundles.
  const Ptr<Bundle> bundle = std::shared_ptr<Bundle>(new Bundle(file));
  AddAssetSource(bundle.Get());
  shelf->open.push_back(bundle);
  return bundle;
}

// The path is taken by value, since a reference could dangle by the time the coroutine resumes.
Task<Ref<Bundle>> Bundle::OpenAsync(std::string file) {
  co_await NextFrame();
  co_return Open(file);
}

Ref<Bundle> Bundle::BuiltIn() {
  // The handle reads as none again once the built-in bundle is unloaded, so the next call opens it
  // anew.
  if (!shelf->builtIn) shelf->builtIn = Open(fmt::format("{}/{}", Folders::Package(), format::kBuiltInFile));
  return shelf->builtIn;
}

const std::string& Bundle::Name() const { return file_->name; }

std::vector<Bundle::Listing> Bundle::Contents() const {
  std::vector<Listing> contents;
  for (const format::Entry& entry : file_->entries)
    if (!entry.name.empty())
      contents.push_back(
          {std::string(entry.name), std::string(entry.type), std::string(entry.path), std::string(entry.source)});
  return contents;
}

Ref<Asset> Bundle::Load(std::string_view path) {
  const auto found = file_->byPath.find(path);
  return found == file_->byPath.end() ? nullptr : LoadEntry(found->second);
}

Task<Ref<Asset>> Bundle::LoadAsync(std::string path) {
  co_await NextFrame();
  if (IsDestroyed()) throw StateError(fmt::format("the bundle of {} was unloaded while it was loading", path));
  co_return Load(path);
}

Ref<Asset> Bundle::LoadByName(std::string_view name, std::string_view typeName) {
  // Several entries may share a name, such as a texture and the sprite cut from it; the type name
  // picks between them.
  for (auto [it, end] = file_->byName.equal_range(name); it != end; ++it)
    if (typeName.empty() || file_->entries[it->second].type == typeName) return LoadEntry(it->second);
  return nullptr;
}

Ref<Asset> Bundle::Find(std::string_view name, std::string_view typeName) { return LoadByName(name, typeName); }

std::vector<std::string> Bundle::Names(std::string_view typeName) {
  std::vector<std::string> names;
  // The type must match exactly: unlike in `LoadByName`, an empty one does not stand for any type.
  for (const format::Entry& entry : file_->entries)
    if (entry.type == typeName && !entry.name.empty()) names.emplace_back(entry.name);
  return names;
}

void Bundle::Unload(bool destroyLoadedAssets) {
  // Taking the bundle off the shelf may drop its last owner while this method still runs.
  const auto keepAlive = shared_from_this();
  RemoveAssetSource(this);
  MarkDestroyed();
  // Slots that were never asked for are empty, so only assets that were loaded are destroyed or
  // shelved.
  for (const Ptr<Asset>& asset : std::exchange(loaded_, {})) {
    if (!asset) continue;
    if (destroyLoadedAssets)
      asset->MarkDestroyed();
    else
      shelf->outlivingTheirBundle.push_back(asset);
  }
  file_.reset();
  shelf->open.RemoveWhere([this](const Ptr<Bundle>& bundle) { return bundle.Get() == this; });
}

// The slot is filled only after decoding has succeeded, so an asset that threw is tried again at
// the next request.
Ref<Asset> Bundle::LoadEntry(size_t index) {
  if (!loaded_[index]) {
    const Ptr<Asset> asset = Decode(index);
    asset->name = file_->entries[index].name;
    loaded_[index] = asset;
  }
  return loaded_[index];
}

// Finds a part by path and insists on its type, which the casts in `Decode` rely on. The error
// names the asset that refers to the part, not the part itself.
size_t Bundle::PartOf(size_t whole, std::string_view path, std::string_view typeName) const {
  const auto found = file_->byPath.find(path);
  if (found == file_->byPath.end() || file_->entries[found->second].type != typeName)
    file_->ThrowDamaged(file_->entries[whole].path);
  return found->second;
}

// Types made of other entries are built here; the rest go to `DecodeAsset` by type name. An atlas
// asks only for sprites and a sprite only for a texture, so the recursion through `LoadEntry`
// ends.
Ptr<Asset> Bundle::Decode(size_t index) {
  const format::Entry& entry = file_->entries[index];
  const std::string bytes = file_->Sound(format::Decompress(file_->Block(index)), entry.path);
  if (entry.type == Texture::kTypeName) return DecodeTexture(index, bytes);
  if (entry.type == Sprite::kTypeName) {
    const format::SpriteRecord record = file_->Sound(format::DecodeSprite(bytes), entry.path);
    return Sprite::Create(LoadEntry(PartOf(index, record.texture, Texture::kTypeName)).As<Texture>(),
                          {record.x, record.y, record.width, record.height}, {record.pivotX, record.pivotY},
                          record.pixelsPerUnit, {record.left, record.bottom, record.right, record.top});
  }
  if (entry.type == SpriteAtlas::kTypeName) {
    auto atlas = New<SpriteAtlas>();
    for (const auto& row : file_->Sound(format::DecodeRows(bytes), entry.path))
      for (const std::string& path : row)
        atlas->sprites.push_back(LoadEntry(PartOf(index, path, Sprite::kTypeName)).As<Sprite>());
    return atlas;
  }
  return DecodeAsset(entry.type, {entry.name, entry.source.empty() ? entry.path : entry.source, bytes});
}

// The pixels stay compressed until the texture is first drawn, which may be after the bundle has closed.
Ptr<Asset> Bundle::DecodeTexture(size_t index, std::string_view bytes) {
  const format::TextureRecord record = file_->Sound(format::DecodeTexture(bytes), file_->entries[index].path);
  // `Block` compares the checksum now, so damaged pixels are reported at loading and not at the
  // first drawing. The lambda owns the block and needs neither the file nor the bundle.
  std::string block = file_->Block(PartOf(index, record.pixels, "Pixels"));
  const Ptr<Texture> texture =
      Texture::FromSource(static_cast<int>(record.width), static_cast<int>(record.height), [block = std::move(block)] {
        std::vector<uint8_t> pixels;
        format::DecompressInto(block, pixels);
        return pixels;
      });
  if (record.repeat) texture->wrap = WrapMode::Repeat;
  return texture;
}

Ref<Asset> Resources::Load(std::string_view path) {
  // "icons/Gold" looks up "Gold". Without a slash, `npos + 1` wraps to 0 and the whole text is the
  // name.
  return Bundle::BuiltIn()->LoadByName(path.substr(path.rfind('/') + 1));
}

Task<Ref<Asset>> Resources::LoadAsync(std::string path) {
  co_await NextFrame();
  co_return Load(path);
}

}  // namespace engine
