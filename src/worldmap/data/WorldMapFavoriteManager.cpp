/*
 * Keeps the player's favourite map places in a local document, with one entry per tile. ListData
 * loads the document on first use, and the other methods reach the list through it. Adding a place
 * updates the entry at the same position or appends one, shows a matching tip and writes the whole
 * list back.
 */
#include "worldmap/data/WorldMapFavoriteManager.h"

#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "network/GameDocument.h"
#include "network/ProtobufLocalDoc.h"
#include "protocol/worldmap/MapFiles.h"
#include "protocol/worldmap/View.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/tiles/MapItemData.h"

namespace game {

REGISTER_MANAGER(WorldMapFavoriteManager);

namespace {

constexpr TextId kUpdated = 10494;
constexpr TextId kAdded = 10495;
// Up to this scene type, and for fortresses, the icon follows the type; above it, the sub-type.
constexpr int kByTypeBelow = 11;
constexpr int kFortress = 18;

}  // namespace

List<Ptr<MapFavoriteItem>>& WorldMapFavoriteManager::ListData() {
  if (!listData_) LoadFavoriteData();
  return *listData_;
}

void WorldMapFavoriteManager::LoadFavoriteData() {
  const Ptr<MapFavoriteData> document = ProtobufLocalDoc::Load<MapFavoriteData>(kDocId);
  List<Ptr<MapFavoriteItem>> items;
  // A missing document still sets an empty list, so it counts as loaded and is not read again.
  if (document) {
    for (const Ptr<MapFavoriteItem>& item : document->Items) {
      if (item) items.push_back(item);
    }
  }
  listData_ = std::move(items);
}

void WorldMapFavoriteManager::SaveFavoriteData() {
  MapFavoriteData document;
  // Going through ListData loads the stored entries first, so saving cannot replace them with an
  // unread list.
  for (const Ptr<MapFavoriteItem>& item : ListData()) document.Items.push_back(item);
  ProtobufLocalDoc::Save(document, kDocId);
}

void WorldMapFavoriteManager::AddFavorite() {
  if (const Ptr<MapItemData> selected = WorldMapControl::Instance().OldSelectData()) AddFavorite(*selected);
}

void WorldMapFavoriteManager::AddFavorite(const MapItemData& data) {
  List<Ptr<MapFavoriteItem>>& list = ListData();
  const WorldMapIndex& at = data.Index();
  TextId tip = kAdded;
  bool found = false;
  for (const Ptr<MapFavoriteItem>& item : list) {
    // Position alone identifies a favourite; a different object on the same tile overwrites the
    // old entry.
    if (item->PosX == at.x && item->PosY == at.y) {
      InitMapFavoriteItem(item, data);
      tip = kUpdated;
      found = true;
      break;
    }
  }
  if (!found) list.push_back(InitMapFavoriteItem(New<MapFavoriteItem>(), data));
  UIUtils::SimpleTips(ToLanguage(tip));
  SaveFavoriteData();
}

Ptr<MapFavoriteItem> WorldMapFavoriteManager::InitMapFavoriteItem(Ptr<MapFavoriteItem> item, const MapItemData& data) {
  item->Name = data.staticData ? data.staticData->name : std::string();
  item->PosX = data.Index().x;
  item->PosY = data.Index().y;
  int key = 0;
  if (const Ptr<SC_ViewMoveOne>& object = data.dynamicData) {
    item->Type = object->SceneType;
    // Types 5 and 18 are their own key, while 11 and 12 take the sub-type. Without dynamic data
    // the key stays 0.
    key = object->SceneType == kFortress || object->SceneType < kByTypeBelow ? object->SceneType : object->SceneTypeSub;
  } else {
    item->Type = 0;
  }
  // A key with no row leaves the icon as it was.
  if (const Maybe<const MapFavoriteDefine> row = ToFavoriteDefine(key)) item->Icon = row->Icon;
  return item;
}

}  // namespace game
