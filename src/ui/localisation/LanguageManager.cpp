/*
 * Translates text ids and asset names into the player's language, from a table of rows keyed by id
 * that is parsed out of one bundled file. `Init` fills the table and installs `ToLanguage` as the
 * text source of labels and tables; `Languages` calls `Init` itself when nothing has been read.
 * The language is not held here: a lookup without an explicit type asks the game settings, so a
 * new choice has to be stored there before `SetCurLanguageType` announces it.
 */
#include "ui/localisation/LanguageManager.h"

#include "assets/AssetBundleManager.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/store/RowTexts.h"
#include "engine/io/Bytes.h"
#include "engine/text/Translation.h"
#include "player/GameSettingManager.h"
#include "protocol/app/Language.h"

namespace game::LanguageManager {
namespace {

using Table = std::unordered_map<int, Ptr<LanguageInfo>>;

// An empty optional means not read yet, which makes `Languages` read the file; a file with no rows
// still leaves it set.
Resettable<std::optional<Table>> table;
// What the table was read from, so that reading an unchanged file again keeps it: the start-up reads the file before
// and after the patches are installed, and once more as one of its tasks.
struct Source {
  size_t size = 0, hash = 0;
  bool operator==(const Source&) const = default;
};
Resettable<Source> tableSource;

Resettable<Event<>> languageTypeChanged;

Source SourceOf(std::string_view bytes) { return {bytes.size(), std::hash<std::string_view>{}(bytes)}; }

constexpr std::string_view kSuffixMark = "__";

std::string SuffixOf(LanguageType type) { return Concat(kSuffixMark, type); }

}  // namespace

void Init() {
  const Ref<TextAsset> file = AssetBundleManager::LoadAssetInAssetBundle<TextAsset>(Path, BundleName, true);
  if (!file) throw IoError(fmt::format("the language file {} is missing", Path));
  const Source source = SourceOf(file->bytes);
  // The sources are installed even when the old table is kept. `Reload` empties the table first,
  // so it gets past this check and parses an unchanged file too.
  if (*table && *tableSource == source) return InstallTextSources();
  const Ptr<LanguageTable> parsed = LanguageTable::Parser.ParseFrom(AsBytes(file->bytes));
  // Rows gather in a local table, so a repeated id throws before the shared table and its source
  // are touched.
  Table rows;
  rows.reserve(parsed->Infos.size());
  for (const Ptr<LanguageInfo>& row : parsed->Infos) {
    if (!rows.emplace(row->Id, row).second) throw KeyError(fmt::format("the language file has text {} twice", row->Id));
  }
  *table = std::move(rows);
  *tableSource = source;
  InstallTextSources();
}

void InstallTextSources() {
  // Only the id is passed, so the language is looked up at each call and a switch of language
  // needs no new source.
  const auto source = [](int id) { return ToLanguage(id); };
  Translation::SetSource(source);
  TableLoaderExtension::SetTextSource(source);
  ParseExcelStringTool::SetAttributeNameLookup(TableLoaderExtension::PropertyName);
}

void Reload() {
  table->reset();
  Init();
}

const Table& Languages() {
  if (!*table) Init();
  return **table;
}

std::string ToLanguage(int languageId) { return ToLanguage(languageId, CurLanguageType()); }

std::string ToLanguage(int languageId, LanguageType type) {
  const auto row = Languages().find(languageId);
  if (row == Languages().end()) {
    Log::Error("languageId {} not found!", languageId);
    return {};
  }
  const auto& content = row->second->Content;
  const int index = std::to_underlying(type);
  // A row without a string for this language gives "" with no log entry, unlike an unknown id.
  return content.HasIndex(index) ? content[index].ToStringUtf8() : std::string();
}

LanguageType CurLanguageType() { return GameSettingManager::GetInstance().Languange(); }

void SetCurLanguageType(LanguageType) {
  // Invalidated before the event, so listeners that fetch their text again do it afterwards.
  Translation::Invalidate();
  languageTypeChanged->Raise();
}

Event<>& OnLanguageTypeChange() { return *languageTypeChanged; }

std::string GetLanguageAssetNameSuffix(LanguageType type) { return type == LanguageType::Ch ? "" : SuffixOf(type); }

std::string GetLanguageSoundNameSuffix(LanguageType type) {
  return type == LanguageType::Ch || type == LanguageType::Zh ? "" : SuffixOf(CurLanguageType());
}

std::string AnalysisAssetName(std::string_view assetName) {
  // Only a first mark followed by exactly one last character counts as a suffix: "icon__3" has it
  // at 4, and 4 + 2 + 1 is the length of 7, so "icon" is left; "icon__big" is returned whole.
  const size_t mark = assetName.find(kSuffixMark);
  const bool isLocalised = mark != assetName.npos && mark + kSuffixMark.size() + 1 == assetName.size();
  return std::string(isLocalised ? assetName.substr(0, mark) : assetName);
}

std::string ToLanguageAssetName(std::string_view assetName, bool isSound, LanguageType type) {
  // Stripped first, so a name that already carries a suffix doesn't get a second.
  const std::string base = AnalysisAssetName(assetName);
  if (CurLanguageType() == LanguageType::Ch) return base;
  return base + (isSound ? GetLanguageSoundNameSuffix(type) : GetLanguageAssetNameSuffix(type));
}

std::string ToLanguageAssetName(std::string_view assetName, bool isSound) {
  return ToLanguageAssetName(assetName, isSound, CurLanguageType());
}

}  // namespace game::LanguageManager
