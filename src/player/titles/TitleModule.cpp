/*
 * Draws a title's badge from its PlayerTitle row: the quality picks the plate, the icon name the
 * lettering.
 */
#include "player/titles/TitleModule.h"

#include "assets/AC_UI.h"
#include "config/player/Player.h"
#include "config/store/TableLoader.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(TitleModule, Component, FIELDS(Img_Back, Img_Font));

std::string_view TitleModule::PlateOf(int quality) {
  switch (quality) {
    case 2: return "chenghao_02lan";
    case 3: return "chenghao_03zi";
    case 4: return "chenghao_04huang";
    case 5: return "chenghao_05hong";
    // Quality 1 lands here, and so does any value outside 2 to 5, so a badge never lacks a plate.
    default: return "chenghao_01lv";
  }
}

void TitleModule::SetTitle(int id) {
  Maybe<const PlayerTitleDefine> row;
  for (const auto title : TableLoader::Config().PlayerTitle()) {
    if (title->Id == id) {
      row = title;
      break;
    }
  }
  if (!row) {
    node->SetActive(false);
    return;
  }
  Img_Back->SetSprite(AC_UI::GetAssetFromUI<Sprite>(PlateOf(row->Quality)));
  // The sprites can differ in size, so each image is fitted again after its sprite is set.
  Img_Back->SetNativeSize();
  Img_Font->SetSprite(AC_UI::GetAssetFromUI<Sprite>(LanguageManager::ToLanguageAssetName(row->Icon)));
  Img_Font->SetNativeSize();
  Img_Font->node->SetLocalPosition({0, 0, 0});
  // Needed because an earlier unknown id may have hidden the badge.
  node->SetActive(true);
}

}  // namespace game
