/*
 * Builds one rally request step by step and sends it. ShowData starts the request with the target,
 * the toggles set massTime, SetArmy copies that time in and opens the army picker, and the
 * picker's callback, ArmySubmit, adds the army and sends. A rally that opens is announced in chat
 * and closes the window.
 */
#include "guild/mass/MassWindow.h"

#include "army/window/DrillGroundWindow.h"
#include "common/text/Parse.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/scene/Reflect.h"
#include "guild/mass/MassManager.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/CityContest.h"
#include "protocol/worldmap/Rallies.h"
#include "ui/helpers/ChatLinks.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ItemWidgets.h"
#include "ui/widgets/ToggleGroups.h"
#include "worldmap/contest/CityBetManager.h"

namespace game {

COMPONENT(MassWindow, WindowBase, FIELDS(timeToggles, headItem), ACTIONS(SetArmy, Close));

namespace {

constexpr TextId kNoGuildName{1835};
constexpr TextId kNeedGuild{11030}, kMassOpened{11031}, kMassConfirm{11022};
constexpr int32_t kMonsterScene = 12;
// What the server writes for a target that no guild holds.
constexpr std::string_view kNoGuild = "无";

}  // namespace

void MassWindow::OnAwake() {
  WindowBase::OnAwake();
  // Gives SetArmy and ArmySubmit a request to write to even before ShowData has run.
  massData = New<CS_MassSend>();
}

void MassWindow::DoEnable() {
  WindowBase::DoEnable();
  timeToggles->OnSelect = {this, [this](std::string value) { ToggleGroup(value); }};
}

void MassWindow::DoDisable() {
  WindowBase::DoDisable();
  timeToggles->OnSelect = {};
}

void MassWindow::ShowData(int32_t define, int64_t id, int32_t monsterType, int32_t type, int32_t x, int32_t y,
                          std::string gangName) {
  if (gangName == kNoGuild) gangName = ToLanguage(kNoGuildName);
  defineId = define;
  // A fresh request for each target, so no army or time of an earlier one is carried over.
  // SceneType comes from type; monsterType only chooses which display is filled below.
  massData = New<CS_MassSend>(CS_MassSend{.Posx = x, .Posy = y, .SceneType = type, .Id = id});
  timeToggles->Select(0);
  headItem->SetCord(massData->Posx, massData->Posy, true);
  if (monsterType == kMonsterScene) {
    ShowMonster(gangName);
  } else {
    ShowCity(std::move(gangName));
  }
}

void MassWindow::ShowMonster(const std::string& gangName) {
  const Maybe<const MonsterModelDefine> row = ToMonsterDefine(defineId);
  if (!row) return;
  headItem->SetData(row->Icon, ToLanguage(row->NameId), UIUtils::PlayerTextInRich(gangName),
                    std::to_string(row->NeedCP), true);
}

// The name is taken by value because the coroutine still needs it after the wait, when a caller's
// string could be gone.
Task<> MassWindow::ShowCity(std::string gangName) {
  const Maybe<const MapCityDefine> row = ToMapCityDefine(defineId);
  if (!row) co_return;
  // The city's defending power as the server tells it; "0" for a city without an answer.
  const Ref<MassWindow> self = this;
  const auto document = GameDocument::Instance();
  const Ptr<SC_SeeCity> seen =
      document && document->CityBetManager ? co_await document->CityBetManager->CityInfo(defineId) : nullptr;
  // The window may have closed during the query, so this is checked before headItem is touched.
  if (!self) co_return;
  const std::string power = seen ? std::to_string(seen->Power) : "0";
  headItem->SetData(row->Icon, ToLanguage(row->NameId), UIUtils::PlayerTextInRich(gangName), power, true);
}

void MassWindow::ToggleGroup(const std::string& value) {
  // "15" gives 15; "3" and text that is no number both give the minimum, 5.
  massTime = std::max(TryParseInt(value).value_or(0), kMinMassTime);
}

void MassWindow::SetArmy() {
  const auto player = GameDocument::Instance()->PlayerManager->mPlayerData;
  if (!player || player->GangId < 1) {
    UIUtils::SimpleTips(ToLanguage(kNeedGuild));
    return;
  }
  // The time is fixed here; a toggle changed later counts only after another SetArmy.
  massData->Time = massTime;
  DrillGroundWindow::OpenPicker({this, [this](int army) { ArmySubmit(army); }}, ToLanguage(kMassConfirm), true, true);
}

Task<> MassWindow::ArmySubmit(int army) {
  massData->ArmyId = army;
  // CreateMass takes its own copy, so a ShowData during the wait doesn't alter the request already
  // sent.
  const Ptr<SC_MassInfo> reply = co_await GameDocument::Instance()->MassManager->CreateMass(*massData);
  // A reply without a leader names no rally: the server refused it.
  if (!reply || reply->PlayerId < 1) co_return;
  UIUtils::SimpleTips(ToLanguage(kMassOpened));
  UIUtils::SendToChat(UIUtils::MassHref(*reply));
  // Reached only on success: after a refusal the window stays open for another try.
  FinishWindow();
}

void MassWindow::Close() { FinishWindow(); }

}  // namespace game
