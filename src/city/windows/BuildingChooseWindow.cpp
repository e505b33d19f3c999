/*
 * Lists the building types that can be put up on the selected plot and sends the build request for
 * the one tapped. Show passes type ids to the list view, and each row looks up its own definition,
 * count, picture and lock state in SetData. Build checks the lock again, awaits the server's
 * answer and, on success, enters the new building in the BuildingManager before closing the
 * window.
 */
#include "city/windows/BuildingChooseWindow.h"

#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuilding.h"
#include "city/ui/MyCityUIInterface.h"
#include "common/text/Format.h"
#include "common/value/Enums.h"
#include "config/city/BuildingChoice.h"
#include "config/city/Buildings.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/city/Buildings.h"
#include "ui/framework/CoverWhile.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"

namespace game {

COMPONENT(BuildingChooseWindow, WindowBase, FIELDS(buildingOpentionListView));
// The three OPTIONAL fields may be unset, so they are tested before use.
COMPONENT(BuildingOpention, BaseListViewItem, FIELDS(txt_name, txt_des, num_max, img, button),
          OPTIONAL(chooseWindow, buttonEffect, lockedReason), ACTIONS(Build));

namespace {

constexpr TextId kNeedsLevel{11036};
constexpr TextId kBuildFailed{11037};

}  // namespace

void BuildingChooseWindow::Show(const List<int32_t>& list) {
  node->SetActive(true);
  buildingOpentionListView->UpdateList(list);
  // Runs after UpdateList, so that the rows exist. Children with "Pool" in their name keep it but
  // still use up a number: if one comes first, the next row is named 1, not 0.
  if (const auto root = buildingOpentionListView->Root) {
    int index = 0;
    for (const auto& child : root->Children()) {
      if (child->Name().find("Pool") == std::string::npos) child->SetName(Format("{0}", index));
      ++index;
    }
  }
}

void BuildingOpention::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  const int32_t id = *DataAs<int32_t>(data);
  node->SetActive(true);
  define = ToBuildingConfigDefine(id);
  if (!define) return;
  const auto manager = GameDocument::Instance()->BuildingManager;
  txt_name->SetText(ToLanguage(define->NameId));
  // An XDescriptionId of 0 means that the type has no text of that sort, and the general
  // description is used.
  txt_des->SetText(ToLanguage(define->XDescriptionId != 0 ? define->XDescriptionId : define->DescriptionId));
  num_max->SetText(Format("({0}/{1})", manager->GetNumOfBuildById(id), define->Maxnum));
  // A type already built shows the picture of an existing building at its present level.
  if (const auto building = manager->GetBuildingDataById(id, false)) {
    if (const auto icon = UIUtils::GetBuildingIcon(*building->buildingData)) img->SetSprite(icon->first);
  } else {
    // A type not built yet shows its first stage.
    const auto first = UIUtils::SearchBuildingIcon(define->Pic + "_{0}", 1);
    if (first) img->SetSprite(first->first);
  }
  // The row says before the tap what the tap would say; the button still answers with the tip.
  const bool unlocked = Unlocked();
  if (buttonEffect) buttonEffect->SetStatus(!unlocked, false);
  if (lockedReason) {
    lockedReason->node->SetActive(!unlocked);
    lockedReason->SetText(unlocked ? std::string() : FormatText(kNeedsLevel, define->UnlockValue));
  }
}

bool BuildingOpention::Unlocked() const {
  // A row without a definition counts as unlocked, but Build returns before sending anything for
  // it.
  if (!define) return true;
  // A required type that is not built yet counts as level 0.
  return building_choice::Unlocked(*define, [](int32_t type) {
    const auto needed = GameDocument::Instance()->BuildingManager->GetBuildingDataById(type, false);
    return needed ? needed->buildingData->Level : 0;
  });
}

Task<> BuildingOpention::Build() {
  if (!define) co_return;
  const auto manager = GameDocument::Instance()->BuildingManager;
  // Tested anew on the tap, because levels may have changed since SetData drew the row.
  if (!Unlocked()) {
    UIUtils::SimpleTips(FormatText(kNeedsLevel, define->UnlockValue));
    co_return;
  }
  const auto overlay = MyCityUIInterface::Instance();
  const int32_t land = overlay ? overlay->SelectedSpaceId() : 0;
  // Usable again whatever comes back, and at a time-out while the late answer may still carry the build on.
  const GreyWhile greyed(button);
  const auto reply = co_await SendWithAwaiter<SC_Build>(this, CS_Build{.Id = land, .BuildingType = define->Id});
  // Without an answer there is no result to read, so the window stays open and the manager
  // unchanged.
  if (!reply.IsSuccess()) co_return;
  Log::Info("data.RetCode{}", EnumeratorName(reply.Result->RetCode));
  if (reply.Result->RetCode == BuildRetCode::BdSuccess) {
    manager->UpdateLandData(reply.Result->LandData);
    manager->AddBuilding(reply.Result->BuildingData);
    if (chooseWindow) chooseWindow->FinishWindow();
  } else {
    // The numeric code follows the text, so that refusals with different causes can be told apart.
    UIUtils::SimpleTips(ToLanguage(kBuildFailed) + std::to_string(static_cast<int>(reply.Result->RetCode)));
  }
}

}  // namespace game
