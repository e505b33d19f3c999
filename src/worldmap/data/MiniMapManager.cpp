/*
 * Caches cities and guild members for the minimap and turns tile coordinates into picture
 * positions. Each request answers from its cache if it can, otherwise waits for the server, and
 * runs the callback only after a reply is stored. ShowCity reads the cached cities, so a city
 * request has to succeed first. MiniMapPos::Init must run before positions are asked for, as both
 * scales start at 0.
 */
#include "worldmap/data/MiniMapManager.h"

#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/worldmap/Scouting.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

REGISTER_MANAGER(MiniMapManager);

namespace {

constexpr TextId kUnknownShow = 10535;
constexpr float kMapSide = 512;

}  // namespace

void MiniMapManager::InitData() { gangInfos.clear(); }

Task<> MiniMapManager::Send_RequestCityData(Callback<void()> callback) {
  if (allCityInfos) {
    if (callback) callback();
    co_return;
  }
  const Ref<MiniMapManager> self = this;
  const auto reply = co_await SendWithAwaiter<SC_WorldInfo>(kNoOwner, CS_WorldInfo{});
  // Tested after the wait, during which the manager may have gone; a failed reply leaves the cache
  // unset and the callback uncalled.
  if (!self || !reply.Result) co_return;
  List<Ptr<MiniMapCity>> all, main;
  for (const Ptr<WorldInfo>& info : reply.Result->Infos) {
    if (!info) continue;
    auto city = New<MiniMapCity>(MiniMapCity{.x = info->X,
                                             .y = info->Y,
                                             .gangName = info->GangName,
                                             .cityId = info->CityId,
                                             .cityType = info->CityType,
                                             .isShowGang = info->CityType != kCountyTown});
    // Both lists hold the same record, so a flag changed through one shows in the other.
    all.push_back(city);
    if (info->CityType != kCountyTown) main.push_back(city);
  }
  allCityInfos = std::move(all);
  mainCityInfos = std::move(main);
  if (callback) callback();
}

Task<> MiniMapManager::Send_RequestGangData(Callback<void(List<Ptr<WorldGangInfo>>&)> callback) {
  if (!gangInfos.empty()) {
    if (callback) callback(gangInfos);
    co_return;
  }
  const Ref<MiniMapManager> self = this;
  const auto reply = co_await SendWithAwaiter<SC_WorldGangInfo>(kNoOwner, CS_WorldGangInfo{});
  if (!self || !reply.Result) co_return;
  gangInfos.clear();
  // A reply without members leaves the cache empty, so the next call asks the server again.
  for (const Ptr<WorldGangInfo>& member : reply.Result->Infos) {
    if (member) gangInfos.push_back(member);
  }
  if (callback) callback(gangInfos);
}

const List<Ptr<MiniMapManager::MiniMapCity>>* MiniMapManager::ShowCity(int32_t type) {
  if (type == 0 || type == 1) {
    if (mainCityInfos) {
      // County towns are not in this list and keep the false they were given on loading.
      for (const Ptr<MiniMapCity>& city : *mainCityInfos) city->isShowGang = type == 0;
    }
    const auto& shown = type == 0 ? allCityInfos : mainCityInfos;
    return shown ? &*shown : nullptr;
  }
  UIUtils::SimpleTips(ToLanguage(kUnknownShow));
  return nullptr;
}

MiniMapPos& MiniMapPos::Instance() {
  static MiniMapPos instance;
  return instance;
}

void MiniMapPos::Init(float width, float height) {
  w = width;
  h = height;
}

Vec2 MiniMapPos::GetMiniPos(int32_t x, int32_t y) { return Instance().GetMiniPosition(x, y); }

Vec2 MiniMapPos::GetMiniPosition(int32_t x, int32_t y) const {
  // With w and h at 1, tile (300, 200) gives x = (500 - 512) * 0.5 + 50 = 44 and y = 100 * 0.5 =
  // 50.
  return {w * (static_cast<float>(x + y) - kMapSide) * 0.5f + 50.f, h * static_cast<float>(x - y) * 0.5f};
}

}  // namespace game
