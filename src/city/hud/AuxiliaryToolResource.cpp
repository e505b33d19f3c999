/*
 * Lists the player's regular armies as pooled rows, each with its gathering choices, and saves the
 * marked ones. Refresh draws the rows with default choices and asks the server; the answer arrives
 * through the manager's event and draws them again from the saved settings. A row passes its click
 * to the panel, which holds all rows and can count the marked ones against MaxSelectedNum.
 * Confirming reads the choices back from the drop-downs, not from the settings that were shown.
 */
#include "city/hud/AuxiliaryToolResource.h"

#include <algorithm>

#include "army/ArmyFormation.h"
#include "army/DrillGroundManager.h"
#include "city/hud/AuxiliaryToolManager.h"
#include "city/queues/FuncQueueManager.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "protocol/app/Session.h"
#include "protocol/city/Automation.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ChoiceToggle.h"

namespace game {
namespace {

constexpr TextId kIdle{8359}, kNoArmy{10662}, kTooManyArmies{10663}, kSaved{10664}, kBusy{10665}, kNoTroops{10666},
    kOut{10667};
// Shown whatever was saved; it never reaches the server.
constexpr int32_t kShownTime = 2;
// These are compared with option Ids, not used as positions in the drop-downs.
constexpr int32_t kDefaultResource = 13, kDefaultLevel = 1, kDefaultCount = 2;

Ref<GameDocument> Document() { return GameDocument::Instance(); }

}  // namespace

RECORD(AuxiliaryToolResourceItemData, OPTIONAL(Id, Name));
RECORD(AuxiliaryToolResourceItemDataChoosen, FIELDS(ResNumSlide), OPTIONAL(ResNumSlideData));

// Gives the selected option's Id rather than its position. With nothing selected the first option
// counts, and with no options the result is 0.
int32_t AuxiliaryToolResourceItemDataChoosen::GetSelected() const {
  for (const auto& item : ResNumSlide->Items) {
    if (item->IsSelected && static_cast<size_t>(item->Index) < ResNumSlideData.size())
      return ResNumSlideData[static_cast<size_t>(item->Index)].Id;
  }
  return ResNumSlideData.empty() ? 0 : ResNumSlideData.front().Id;
}

COMPONENT(AuxiliaryToolResourceItem, Component,
          FIELDS(Name, State, ResTypeSlide, ResLevelSlide, ResTimeSlide, ResDistanceSlide, ResNumSlide, Resource,
                 SelectedImage),
          ACTIONS(OnSelectButtonClicked));

// The number is an option Id and is turned into a position once the entries are built. With Ids
// {1, 2, 5}, number 5 clicks entry 2, and an Id not listed, such as 9, clicks entry 0.
void AuxiliaryToolResourceItem::ShowSlider(AuxiliaryToolResourceItemDataChoosen& choice, int32_t number) {
  List<std::string> labels;
  for (const auto& option : choice.ResNumSlideData) labels.push_back(option.Name);
  choice.ResNumSlide->Show(labels, choice.OnItemChoose, 0, false);
  const auto found =
      std::ranges::find_if(choice.ResNumSlideData, [number](const auto& option) { return option.Id == number; });
  const int at = found == choice.ResNumSlideData.end() ? 0 : static_cast<int>(found - choice.ResNumSlideData.begin());
  // A failing click is logged and dropped, so the other drop-downs and rows are still filled.
  try {
    choice.ResNumSlide->OnItemClicked(at);
  } catch (const std::exception&) {
    Log::Error("#");
  }
}

// The info must not be null; the panel supplies a bare one for an army without saved settings.
void AuxiliaryToolResourceItem::Show(Ptr<GatherAutoConf> info) {
  _info = std::move(info);
  ShowSlider(ResTypeSlide, _info->ResType);
  ShowSlider(ResLevelSlide, _info->ResLevel);
  ShowSlider(ResTimeSlide, kShownTime);
  ShowSlider(ResDistanceSlide, _info->DisIndex);
  ShowSlider(ResNumSlide, _info->AutoTime);
  if (Team) Name->SetText(Team->GetTeamName());
  const auto queues = Document()->FuncQueueManager;
  State->SetText(ToLanguage(queues && queues->ArmyIsIdle(_info->ArmyId) ? kIdle : kOut));
}

bool AuxiliaryToolResourceItem::TeamOk() const {
  const auto queues = Document()->FuncQueueManager;
  if (!queues || !queues->ArmyIsIdle(Id)) {
    UIUtils::SimpleTips(ToLanguage(kBusy));
    return false;
  }
  if (!Team || !Team->IsNotEmpty()) {
    UIUtils::SimpleTips(ToLanguage(kNoTroops));
    return false;
  }
  return true;
}

void AuxiliaryToolResourceItem::SetIsSelected(bool selected) {
  // TeamOk shows its own tip, and a refusal leaves both the flag and the image unchanged.
  if (!TeamOk()) return;
  _isSelected = selected;
  SelectedImage->SetActive(selected);
}

void AuxiliaryToolResourceItem::OnSelectButtonClicked() {
  if (Resource) Resource->OnItemSelected(this);
}

COMPONENT(AuxiliaryToolResource, AuxiliaryToolRightBase, FIELDS(ItemMod), ACTIONS(OnCommfirmClicked));

void AuxiliaryToolResource::OnEnable() {
  if (const auto document = Document(); document && document->AuxiliaryToolManager)
    document->AuxiliaryToolManager->OnAutoToolInfoAction.Add(this, &AuxiliaryToolResource::OnAutoToolInfo);
}

void AuxiliaryToolResource::OnDisable() {
  if (const auto document = Document(); document && document->AuxiliaryToolManager)
    document->AuxiliaryToolManager->OnAutoToolInfoAction.Remove(this, &AuxiliaryToolResource::OnAutoToolInfo);
}

Task<> AuxiliaryToolResource::Refresh() {
  Show(nullptr);
  ServerConnector::SendToGameSvr(CS_GetAutoToolInfo{.Type = static_cast<proto::AutoConfigType>(AutoConfigType)});
  co_return;
}

void AuxiliaryToolResource::OnAutoToolInfo(const Ptr<SC_AutoToolInfo>& info) {
  if (info) Show(info->Gather);
}

void AuxiliaryToolResource::Show(Ptr<GatherAutoToolInfo> info) {
  _info = std::move(info);
  // The pool is made once, on the first draw; recycling before Get lets a redraw reuse the rows.
  if (!_pool) _pool = std::make_unique<GoPool<AuxiliaryToolResourceItem>>(ItemMod);
  _pool->RecycleAll();
  const auto drill = Document()->DrillGroundManager;
  List<Ptr<ArmyFormation>> teams = drill->GetTeams(TeamType::Regular);
  // Only the first AttackArmyNum teams get a row: 5 teams with a limit of 3 leave 3. A negative
  // limit is raised to 0, since cast to size_t it would become a huge size.
  if (static_cast<int>(teams.size()) > drill->AttackArmyNum)
    teams.resize(static_cast<size_t>(std::max(drill->AttackArmyNum, 0)));
  _items.clear();
  for (const auto& team : teams) {
    const Ref<AuxiliaryToolResourceItem> item = _pool->Get(true);
    // Id and Team must be in place before the last loop, which matches settings by Id and names
    // the row from Team.
    item->Id = team->GetTeamId();
    item->Team = team;
    _items.push_back(item);
  }
  if (_items.empty()) {
    UIUtils::SimpleTips(ToLanguage(kNoArmy));
    return;
  }
  List<Ptr<GatherAutoConf>> state;
  if (_info) {
    state.assign(_info->Info.begin(), _info->Info.end());
  } else {
    for (const auto& item : _items) {
      state.push_back(New<GatherAutoConf>(GatherAutoConf{
          .ArmyId = item->Id, .ResType = kDefaultResource, .ResLevel = kDefaultLevel, .AutoTime = kDefaultCount}));
    }
  }
  for (const auto& item : _items) {
    // Settings are matched by army, not by order. An army the server sent none for gets just its
    // ArmyId, not the kDefault values, so a choice whose value matches no option shows the first
    // one.
    const auto saved = std::ranges::find_if(state, [&](const auto& conf) { return conf && conf->ArmyId == item->Id; });
    item->Show(saved != state.end() ? *saved : New<GatherAutoConf>(GatherAutoConf{.ArmyId = item->Id}));
  }
}

void AuxiliaryToolResource::OnItemSelected(Ref<AuxiliaryToolResourceItem> item) {
  // Unmarking comes before the count, which keeps the limit from blocking it.
  if (item->IsSelected()) {
    item->SetIsSelected(false);
    return;
  }
  const auto marked = std::ranges::count_if(_items, [](const auto& row) { return row->IsSelected(); });
  if (marked < MaxSelectedNum) {
    item->SetIsSelected(true);
  } else {
    UIUtils::SimpleTips(FormatText(kTooManyArmies, MaxSelectedNum));
  }
}

CS_GatherAutoConf AuxiliaryToolResource::GetMes() const {
  CS_GatherAutoConf message;
  for (const auto& item : _items) {
    // Confs holds marked rows only; with none marked it stays empty.
    if (!item->IsSelected()) continue;
    message.Confs.push_back(New<GatherAutoConf>(GatherAutoConf{.ArmyId = item->Id,
                                                               .ResType = item->ResTypeSlide.GetSelected(),
                                                               .ResLevel = item->ResLevelSlide.GetSelected(),
                                                               .DisIndex = item->ResDistanceSlide.GetSelected(),
                                                               .AutoTime = item->ResNumSlide.GetSelected()}));
  }
  return message;
}

Task<> AuxiliaryToolResource::OnCommfirmClicked() { return SendMes(); }

Task<> AuxiliaryToolResource::SendMes() {
  const auto reply = co_await SendWithAwaiter<SC_OperState>(this, GetMes(), true);
  // Result is read only once IsSuccess holds; any other State brings no tip from here.
  if (reply.IsSuccess() && reply.Result->State == 1) UIUtils::SimpleTips(ToLanguage(kSaved));
}

}  // namespace game
