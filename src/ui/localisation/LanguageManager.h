#pragma once

#include <unordered_map>

#include "common/Prelude.h"
#include "common/text/Format.h"
#include "common/text/TextId.h"
#include "protocol/Fwd.h"

namespace game {

/// Turns text ids into the player's language, and asset names into those of their translated variants.
namespace LanguageManager {

inline constexpr std::string_view Path = "Assets/Etc/language.bytes";
inline constexpr std::string_view BundleName = "languagebytes";

/// Reads the language file. Throws when it is missing or damaged, or holds an id twice.
void Init();
/// Lets labels and tables translate their ids. `Init` does it; call it earlier for screens shown before that.
void InstallTextSources();
/// Reads it again, as after a patch.
void Reload();
const std::unordered_map<int, Ptr<LanguageInfo>>& Languages();

/// An unknown id is logged and gives "".
std::string ToLanguage(int languageId);
std::string ToLanguage(int languageId, LanguageType type);

/// The choice kept in the local settings.
LanguageType CurLanguageType();
/// For the settings to call once they have stored a new choice.
void SetCurLanguageType(LanguageType type);
Event<>& OnLanguageTypeChange();

std::string GetLanguageAssetNameSuffix(LanguageType type);
std::string GetLanguageSoundNameSuffix(LanguageType type);
/// The name without its language suffix.
std::string AnalysisAssetName(std::string_view assetName);
std::string ToLanguageAssetName(std::string_view assetName, bool isSound, LanguageType type);
std::string ToLanguageAssetName(std::string_view assetName, bool isSound = false);

}  // namespace LanguageManager

using LanguageManager::ToLanguage;

/// A text with its "{0}" places filled.
template <class... Args>
std::string FormatText(TextId id, const Args&... args) {
  return Format(ToLanguage(id), args...);
}

}  // namespace game
