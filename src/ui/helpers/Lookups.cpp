/*
 * Answers small questions by joining configuration rows with the player's live data. Rows and
 * managers may be absent, so the helpers that depend on them test first and fall back to an empty
 * result, a zero or a default text. Lookups for the player or for a city id end in the general
 * helper for a key or a type, which keeps each mapping in one place.
 */
#include "ui/helpers/Lookups.h"

#include "assets/AC_UI.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/court/Offices.h"
#include "config/guild/Guild.h"
#include "config/heroes/Recruiting.h"
#include "config/items/Items.h"
#include "config/player/Player.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/render/Sprite.h"
#include "events/activities/ActivityCenterWindow.h"
#include "events/activities/ActivityManager.h"
#include "items/ItemManager.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/items/Items.h"
#include "protocol/player/Player.h"
#include "ui/framework/UIManager.h"
#include "ui/localisation/LanguageManager.h"

namespace game::UIUtils {

int GetEquipType(const ItemDefine& define) {
  const std::string_view data = define.Data;
  // Without a comma, find gives npos and substr takes the whole text, so "3,120" and "3" both read
  // as 3.
  if (const std::optional<int> type = TryParseInt(data.substr(0, data.find(',')))) return *type;
  Log::Error("id为{}的data字段配置有误", define.Id);
  return 0;
}

Ref<Sprite> GetSpByGangDuty(int dutyId) {
  const Maybe<const GangDutyDefine> duty = ToGangDutyDefine(dutyId);
  // An unknown duty still goes through the asset lookup, with an empty icon name, instead of
  // returning early.
  const std::string name = LanguageManager::ToLanguageAssetName(duty ? std::string_view(duty->NameIcon) : "", false);
  return AC_UI::GetAssetFromUI<Sprite>(name);
}

List<Maybe<const GuanZhiDefine>> FilterOfficial(const List<Maybe<const GuanZhiDefine>>& rows) {
  List<Maybe<const GuanZhiDefine>> shown;
  for (const auto& row : rows) {
    // Null rows are dropped too, so callers may use each returned row without a test.
    if (row && (row->Type == 0 || row->Type == 1 || row->Type == 4)) shown.push_back(row);
  }
  return shown;
}

std::string GetTiggerHeroName() {
  const Ref<GameDocument> document = GameDocument::Instance();
  const Ptr<PlayerData> player = document && document->PlayerManager ? document->PlayerManager->mPlayerData : nullptr;
  // Without a player record the visit type is 0, and the table is still asked for that row before
  // the error is logged.
  const int visitType = player ? player->TiggerVisitType : 0;
  if (const Maybe<const TiggerHeroDefine> row = ToTiggerHeroDefine(visitType)) return ToLanguage(row->NameId);
  Log::Error("TiggerHeroDefine 解锁配置丢失！:{0}", visitType);
  return {};
}

bool CheckActivityIsOpen(int id) { return ActivityManager::CheckActivityIsOpen(id); }

Ref<Node> GetActiveItem(int activeId) {
  const auto centre = UIManager::Instance().FindWindow<ActivityCenterWindow>();
  return centre ? centre->GetActiveItem(activeId) : Ref<Node>();
}

Ref<Node> CreateSpineRole(std::string_view key, Ref<Node> parent) {
  const Maybe<const PlayerShowDefine> row = ToPlayerShowDefine(key);
  if (!row) return {};
  return AC_UI::GetAssetFromUI<Node>(row->SpineName, parent);
}

Ref<Node> CreateSelfSpineRole(Ref<Node> parent) {
  const Ref<GameDocument> document = GameDocument::Instance();
  const Ptr<PlayerData> player = document && document->PlayerManager ? document->PlayerManager->mPlayerData : nullptr;
  return player ? CreateSpineRole(player->Avatar, std::move(parent)) : Ref<Node>();
}

std::string GetCityTypeById(int cityId) {
  const Maybe<const MapCityDefine> city = ToMapCityDefine(cityId);
  // A city without a row counts as type 0, which matches no case and so gets the default text
  // 4885.
  return GetCityTypeByInt(city ? city->Type : 0);
}

std::string GetCityTypeByInt(int type) {
  switch (type) {
    case 11001: return ToLanguage(4882);
    case 11002: return ToLanguage(4883);
    case 11003: return ToLanguage(4884);
    default: return ToLanguage(4885);
  }
}

List<Maybe<const MapCityDefine>> GetCurrentActivityCity(std::string_view activity) {
  List<Maybe<const MapCityDefine>> cities;
  const List<std::string> pieces = Split(activity, '|');
  // The text needs at least one "|". For "7|12:x:30" the second piece is "12:x:30": 12 and 30 are
  // looked up, while "x" reads as 0 and is skipped. Ids without a row are left out, and whatever
  // follows a second "|" is ignored.
  if (pieces.Count() < 2) return cities;
  for (const std::string& part : Split(pieces[1], ':')) {
    const int id = TryParseInt(part).value_or(0);
    if (id == 0) continue;
    if (const Maybe<const MapCityDefine> city = ToMapCityDefine(id)) cities.push_back(city);
  }
  return cities;
}

List<Ptr<ItemBase>> GetDebrisInBag(int grade) {
  const Ref<GameDocument> document = GameDocument::Instance();
  if (!document || !document->ItemManager) return {};
  // The grade is captured by value, and items that are null or have no configuration row are
  // passed over. The table holds the kind as a plain number, hence the cast of the enum.
  return document->ItemManager->GetItemsInBag().Where([grade](const Ptr<ItemBase>& item) {
    const auto row = item ? item->GetItemDefine() : nullptr;
    return row && row->Kind == static_cast<int>(ItemType::ItemHerosp) && row->Grade == grade;
  });
}

}  // namespace game::UIUtils
