/*
 * Edits one automation setting in either of two modes: up to five picked entries, or one sort
 * order that the server follows. Refresh draws a placeholder and asks the server; the answer comes
 * back through the manager's event to ShowData, which rebuilds the lists, chips and sliders.
 * Drop-down taps and chip buttons both work on entry indexes, which IdList turns into ids only
 * when a message is built. IsToggl1On holds the mode and decides which slider and which drop-down
 * are read on confirm. The event is heard only while the view is enabled.
 */
#include "city/hud/AuxiliaryToolBuildAndScience.h"

#include <algorithm>

#include "city/buildings/CityBuildBase.h"
#include "city/buildings/CityBuilding.h"
#include "city/hud/AuxiliaryToolManager.h"
#include "city/scene/CitySceneManager.h"
#include "common/text/Format.h"
#include "config/city/Buildings.h"
#include "config/city/Science.h"
#include "config/store/TableLoader.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "protocol/app/Session.h"
#include "protocol/city/Automation.h"
#include "protocol/city/Buildings.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ChoiceToggle.h"
#include "ui/widgets/NumInputSlider.h"

namespace game {
namespace {

constexpr TextId kSaved{10600}, kTooManyPicks{10659}, kLevelMark{10660};
constexpr int kMinTime = 1, kMaxTime = 20;
// The sort areas fade to a fifth while the other mode is chosen.
constexpr float kFaded = 5;

// Walks the node and its whole subtree, parent first. A node without a Graphic adds nothing, but
// its children are still visited.
void CollectAlphas(const Ref<Node>& node, List<std::pair<Ref<Graphic>, float>>& alphas) {
  if (!node) return;
  if (const auto graphic = node->Get<Graphic>()) alphas.emplace_back(graphic, graphic->GetColor().a);
  for (const auto& child : node->Children()) CollectAlphas(child, alphas);
}

}  // namespace

RECORD(AutoToolSortItem, OPTIONAL(Id, Name));

COMPONENT(AuxiliaryToolBuildSelectedItemView, Component, FIELDS(ItemText), ACTIONS(OnItemButtonCancelClicked));

void AuxiliaryToolBuildSelectedItemView::OnItemButtonCancelClicked() {
  if (OnCancel) OnCancel(Id);
}

COMPONENT(AuxiliaryToolBuildAndScience, AuxiliaryToolRightBase,
          FIELDS(Item1Toggle, Item2Toggle, Item1Mask, Item2Mask, Item1Slide, Item2Slide, Slider1, Slider2,
                 UseItemSlider, AuxiliaryToolBuildSelectedItemViewMod),
          OPTIONAL(AutoToolViewType, Item1List, Item2List, AutoToolSortItems),
          ACTIONS(OnToggle1ValueChange, OnToggle2ValueChange, OnConfirmClicked));

// The alphas must be read before OnModeChange first fades anything; read later, a graphic faded
// from 1 to 0.2 would be stored as 0.2 and come back dim.
void AuxiliaryToolBuildAndScience::OnCreate() { SaveAlpha(); }

void AuxiliaryToolBuildAndScience::SaveAlpha() {
  for (auto& alphas : ObjAndAlptha) alphas.clear();
  for (const auto& obj : Item1List) CollectAlphas(obj, ObjAndAlptha[0]);
  for (const auto& obj : Item2List) CollectAlphas(obj, ObjAndAlptha[1]);
}

void AuxiliaryToolBuildAndScience::OnEnable() {
  // The handlers are cleared first so that enabling the view again does not stack a second one.
  // invokeThisValue then runs OnModeChange for the current mode, so the masks and fades are
  // applied even if the value did not change.
  IsToggl1On.OnValueChanged.Clear();
  IsToggl1On.OnValueChanged.Add(this, [this](bool, bool custom) { OnModeChange(custom); });
  IsToggl1On.SetValue(Item1Toggle->IsOn());
  IsToggl1On.invokeThisValue();
  if (const auto document = GameDocument::Instance(); document && document->AuxiliaryToolManager)
    document->AuxiliaryToolManager->OnAutoToolInfoAction.Add(this, &AuxiliaryToolBuildAndScience::OnAutoToolInfo);
}

void AuxiliaryToolBuildAndScience::OnDisable() {
  if (const auto document = GameDocument::Instance(); document && document->AuxiliaryToolManager)
    document->AuxiliaryToolManager->OnAutoToolInfoAction.Remove(this, &AuxiliaryToolBuildAndScience::OnAutoToolInfo);
}

void AuxiliaryToolBuildAndScience::OnModeChange(bool custom) {
  Item1Mask->SetActive(!custom);
  Item2Mask->SetActive(custom);
  // Fades start from the saved alpha, not the current one, so switching back and forth does not
  // compound: 0.5 becomes 0.1 and returns to 0.5.
  for (const auto& [graphic, alpha] : ObjAndAlptha[0]) {
    if (graphic) graphic->SetAlpha(custom ? alpha : alpha / kFaded);
  }
  for (const auto& [graphic, alpha] : ObjAndAlptha[1]) {
    if (graphic) graphic->SetAlpha(custom ? alpha / kFaded : alpha);
  }
  Item1Slide->SetOpen(false);
  Item2Slide->SetOpen(false);
}

void AuxiliaryToolBuildAndScience::OnToggle1ValueChange() { IsToggl1On.SetValue(Item1Toggle->IsOn()); }
void AuxiliaryToolBuildAndScience::OnToggle2ValueChange() { IsToggl1On.SetValue(Item1Toggle->IsOn()); }

Task<> AuxiliaryToolBuildAndScience::Refresh() {
  // Stands in until the server answers: sort mode, LevelHigh, 5 on Slider2 and no picks. Nothing
  // here waits for the reply.
  ShowData(New<BaseAutoToolInfo>(BaseAutoToolInfo{.Type = CustomSortType::LevelHigh, .TotalTime = 5}));
  ServerConnector::SendToGameSvr(CS_GetAutoToolInfo{.Type = static_cast<proto::AutoConfigType>(AutoConfigType)});
  co_return;
}

// AutoConfigType picks the part of the message to show, while AutoToolViewType picks the list and
// the request, so a tab needs the two to agree.
void AuxiliaryToolBuildAndScience::OnAutoToolInfo(const Ptr<SC_AutoToolInfo>& info) {
  if (!info) return;
  if (AutoConfigType == static_cast<int32_t>(proto::AutoConfigType::Build)) ShowData(info->Build);
  if (AutoConfigType == static_cast<int32_t>(proto::AutoConfigType::Science)) ShowData(info->Science);
}

void AuxiliaryToolBuildAndScience::ShowData(Ptr<BaseAutoToolInfo> info) {
  Slider1->node->Parent()->SetActive(info != nullptr);
  if (!info) return;

  // IdList and labels_ grow in step: one index names the same entry in both and in Item1Slide, so
  // a land without a building must be left out of both.
  IdList.clear();
  labels_.clear();
  if (AutoToolViewType == kBuilding) {
    if (const auto city = CitySceneManager::Instance()) {
      for (const auto& [land, build] : city->cityBuildDic) {
        const Ptr<CityBuilding> building = build ? build->cityBuilding : nullptr;
        if (!building) continue;
        const auto row = building->StaticData();
        IdList.push_back(land);
        // The name, a blank, the level and the level mark after it, as the hero and troop rows read.
        labels_.push_back(Concat(row ? ToLanguage(row->NameId) : std::string(), " ", building->buildingData->Level,
                                 ToLanguage(kLevelMark)));
      }
    }
  } else {
    for (const auto row : TableLoader::Config().Science()) {
      IdList.push_back(row->Id);
      labels_.push_back(ToLanguage(row->DesId));
    }
  }
  // Several entries may be selected at once, and -1 starts with none; the saved picks are replayed
  // below.
  Item1Slide->SetSelctedOnlyOne(false);
  Item1Slide->Show(labels_, {this, &AuxiliaryToolBuildAndScience::OnSlideDown1Selected}, -1, false);
  List<std::string> sorts;
  for (const auto& item : AutoToolSortItems) sorts.push_back(item.Name);
  Item2Slide->Show(sorts, nullptr, 0, false);

  const bool custom = info->Type == CustomSortType::Custom;
  (custom ? Item1Toggle : Item2Toggle)->SetOn(true);

  // Old chips go before the replay, because OnSlideDown1Selected counts them against the limit of
  // five.
  for (const auto& chip : _AuxiliaryToolBuildSelectedItemViewList) chip->node->Destroy();
  _AuxiliaryToolBuildSelectedItemViewList.clear();
  for (const int32_t id : info->Ids) {
    if (id == 0) continue;
    // Saved ids are turned back into indexes and picked as if tapped. With IdList {101, 205}, id
    // 205 picks index 1; an id that is not in the list is passed over.
    for (size_t index = 0; index < IdList.size(); ++index) {
      if (IdList[index] == id) OnSlideDown1Selected(static_cast<int>(index));
    }
  }

  Slider1->Set(kMinTime, kMaxTime, nullptr, custom ? info->TotalTime : kMaxTime, 1);
  Slider2->Set(kMinTime, kMaxTime, nullptr, custom ? kMaxTime : info->TotalTime, 1);
  if (!custom) {
    size_t chosen = 0;
    for (size_t i = 0; i < AutoToolSortItems.size(); ++i) {
      if (AutoToolSortItems[i].Id == static_cast<int32_t>(info->Type)) chosen = i;
    }
    if (chosen < Item2Slide->Items.size()) Item2Slide->OnItemClicked(static_cast<int>(chosen));
  }
}

void AuxiliaryToolBuildAndScience::OnSlideDown1Selected(int index) {
  const auto& items = Item1Slide->Items;
  if (index < 0 || static_cast<size_t>(index) >= items.size()) return;
  // A tap on a selected entry takes it off again. This comes before the limit check, so that a
  // full set of five can still be reduced.
  if (items[static_cast<size_t>(index)]->IsSelected) {
    OnSelectItemRemove(index);
    return;
  }
  if (static_cast<int>(_AuxiliaryToolBuildSelectedItemViewList.size()) >= AuxiliaryToolBuildSelectedItemViewNum) {
    UIUtils::SimpleTips(FormatText(kTooManyPicks, AuxiliaryToolBuildSelectedItemViewNum));
    return;
  }
  const Ref<Node> mod = AuxiliaryToolBuildSelectedItemViewMod->node;
  const Ref<Node> copy = mod->Instantiate(mod->Parent());
  copy->SetLocalScale(mod->LocalScale());
  copy->SetActive(true);
  const auto chip = copy->Get<AuxiliaryToolBuildSelectedItemView>();
  // The chip's Id is the entry's index, not the land or research id, since OnSelectItemRemove
  // finds both the chip and the drop-down entry by it.
  chip->Id = index;
  chip->ItemText->SetText(labels_.at(static_cast<size_t>(index)));
  chip->OnCancel = {this, &AuxiliaryToolBuildAndScience::OnSelectItemRemove};
  _AuxiliaryToolBuildSelectedItemViewList.push_back(chip);
  items[static_cast<size_t>(index)]->Selcted(true);
}

// Reached from the chip's button and from a second tap on the entry. Each side is handled on its
// own, so a missing chip still leaves the entry unmarked.
void AuxiliaryToolBuildAndScience::OnSelectItemRemove(int id) {
  auto& chips = _AuxiliaryToolBuildSelectedItemViewList;
  const auto chip = std::ranges::find_if(chips, [id](const auto& view) { return view->Id == id; });
  if (chip != chips.end()) {
    (*chip)->node->Destroy();
    chips.erase(chip);
  }
  if (id >= 0 && static_cast<size_t>(id) < Item1Slide->Items.size())
    Item1Slide->Items[static_cast<size_t>(id)]->Selcted(false);
}

List<int32_t> AuxiliaryToolBuildAndScience::PickedIds() const {
  List<int32_t> ids;
  for (const auto& item : Item1Slide->Items) {
    if (item->IsSelected && static_cast<size_t>(item->Index) < IdList.size())
      ids.push_back(IdList[static_cast<size_t>(item->Index)]);
  }
  return ids;
}

CustomSortType AuxiliaryToolBuildAndScience::ChosenType() const {
  if (IsToggl1On.Value()) return CustomSortType::Custom;
  for (const auto& item : Item2Slide->Items) {
    if (item->IsSelected && static_cast<size_t>(item->Index) < AutoToolSortItems.size())
      return static_cast<CustomSortType>(AutoToolSortItems[static_cast<size_t>(item->Index)].Id);
  }
  // With nothing selected the first order counts, or 0 if there are no orders at all.
  return static_cast<CustomSortType>(AutoToolSortItems.empty() ? 0 : AutoToolSortItems.front().Id);
}

int32_t AuxiliaryToolBuildAndScience::ChosenTime() const {
  return (IsToggl1On.Value() ? Slider1 : Slider2)->Num.Value();
}

CS_BuildAutoConf AuxiliaryToolBuildAndScience::GetBuildMes() const {
  CS_BuildAutoConf message{.Type = ChosenType(), .AutoTime = ChosenTime(), .AutoUse = UseItemSlider->IsOn() ? 1 : 0};
  // In sort mode the picks are left out even if their chips are still there, so Pos stays empty.
  if (IsToggl1On.Value()) message.Pos.Append(PickedIds());
  return message;
}

CS_ScienceAutoConf AuxiliaryToolBuildAndScience::GetScienceMes() const {
  // Starts from the building message so that both requests follow the same rules for mode, time
  // and picks; the picks only move from Pos to Ids.
  const CS_BuildAutoConf build = GetBuildMes();
  CS_ScienceAutoConf message{.Type = build.Type, .AutoTime = build.AutoTime, .AutoUse = build.AutoUse};
  message.Ids.Append(build.Pos);
  return message;
}

Task<> AuxiliaryToolBuildAndScience::OnConfirmClicked() { return SendMes(); }

Task<> AuxiliaryToolBuildAndScience::SendMes() {
  const auto reply = AutoToolViewType == kBuilding
                         ? co_await SendWithAwaiter<SC_OperState>(this, GetBuildMes(), true)
                         : co_await SendWithAwaiter<SC_OperState>(this, GetScienceMes(), true);
  if (reply.IsSuccess() && reply.Result->State == 1) UIUtils::SimpleTips(ToLanguage(kSaved));
}

COMPONENT(AuxiliaryToolBuild, AuxiliaryToolBuildAndScience);
COMPONENT(AuxiliaryToolScience, AuxiliaryToolBuildAndScience);

}  // namespace game
