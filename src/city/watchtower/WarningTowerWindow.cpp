/*
 * Shows the held warnings as rows and, on request, the groups of one attacker's army. The window
 * fills its list from the manager's dataList when ShowData is called and again whenever updateData
 * is raised. A row shares its WarningTowerData with the manager and runs a countdown of its own.
 * For the army, the row first selects its warning in the manager, which fills teamDatas, and then
 * has the window show the view that reads it, so that order must be kept. A call for help runs as
 * a coroutine, during which the row may be given another warning.
 */
#include "city/watchtower/WarningTowerWindow.h"

#include "common/time/Timer.h"
#include "config/army/Armies.h"
#include "config/heroes/Heroes.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "guild/GangManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "network/connection/ServerTime.h"
#include "player/PlayerManager.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Warnings.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/player/Player.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Bounce.h"
#include "ui/helpers/ChatLinks.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/Navigation.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {

COMPONENT(WarningTowerListView, Component, FIELDS(list));
RECORD(WarningTowerListItem::TransformInfoData, FIELDS(headSp, nameLbl, vec2Lbl, belongLbl, fightLbl, btn));
RECORD(WarningTowerListItem::TransformData,
       FIELDS(timeLbl, helpLbl, arrivedLbl, helpBtn, enemyInfoBtn, enemy, myself, timeTrans, targetTrans, typeSelect));
COMPONENT(WarningTowerListItem, BaseListViewItem, FIELDS(transformData), ACTIONS(ToSelfCord, ToTargetCord));
RECORD(WarningTowerEnemyInfoListItem::TransformData,
       FIELDS(headBg, headImg, lvLbl, heroName, soldierType, soldierCount));
COMPONENT(WarningTowerEnemyInfoListItem, UIGridItemBase, FIELDS(transformData));
COMPONENT(WarningTowerEnemyInfoView, Component, FIELDS(gridCount, returnBtn));
COMPONENT(WarningTowerWindow, WindowBase, FIELDS(listView, returnBtn, view, warningInfo, noWarningObj));

namespace {
constexpr TextId kNothingKnown{10694};
constexpr TextId kAlreadyAsked{10696};
constexpr TextId kUnknownAttacker{10697};

// Tests neither the document nor the manager, so it is for use while both exist; DoDisable makes
// its own check instead.
WarningTowerManager& Tower() { return *GameDocument::Instance()->WarningTowerManager; }

// Both coordinates must be positive: (3, 12) is known, while (0, 12) and a null position are not.
bool Known(const Ptr<WarningPosInfo>& pos) { return pos && pos->X > 0 && pos->Y > 0; }
}  // namespace

// The list.

void WarningTowerListView::ShowData(const List<Ptr<WarningTowerData>>& warnings) {
  datas = warnings;
  // The list widget gets a new list, but its entries point to the same warnings that the manager
  // holds.
  list->UpdateList(New<List<Ptr<WarningTowerData>>>(datas));
}

// One warning.

void WarningTowerListItem::OnEnable() {
  // The lambda drops the Task that AskForHelp returns, so the click does not wait for the replies.
  // Both handlers are registered under this row, which is how OnDisable takes them off again.
  transformData.helpBtn->onClick.Add(this, [this] { AskForHelp(); });
  transformData.enemyInfoBtn->onClick.Add(this, &WarningTowerListItem::EnemyInfo);
}

void WarningTowerListItem::OnDisable() {
  transformData.helpBtn->onClick.RemoveAll(this);
  transformData.enemyInfoBtn->onClick.RemoveAll(this);
}

void WarningTowerListItem::OnDestroy() {
  ResetAllListener();
  // The countdown's handlers write to this row's labels, so the timer must not outlast the row.
  TryKill(countDownTimer);
}

void WarningTowerListItem::ResetAllListener() {
  // Unlike OnDisable, this tests the buttons, as they may be gone by the time the row is
  // destroyed.
  if (transformData.helpBtn) transformData.helpBtn->onClick.Clear();
  if (transformData.enemyInfoBtn) transformData.enemyInfoBtn->onClick.Clear();
}

void WarningTowerListItem::SetData(const std::any& entry, Ref<ListView> listView) {
  BaseListViewItem::SetData(entry, listView);
  const auto* warning = DataAs<Ptr<WarningTowerData>>(entry);
  // An entry of another type gives null data, and InitData then hides the row.
  data = warning ? *warning : nullptr;
  InitData();
}

void WarningTowerListItem::InitData() {
  if (!data || !data->warningInfo) return node->SetActive(false);
  const auto& info = *data->warningInfo;
  auto& enemy = transformData.enemy;
  UIUtils::SetPlayerText(enemy.nameLbl, WarningTowerManager::GetString(info.Enemy ? info.Enemy->Name : ""));
  UIUtils::SetPlayerText(enemy.belongLbl, WarningTowerManager::GetString(info.Enemy ? info.Enemy->Fortress : ""));
  enemy.fightLbl->SetText(WarningTowerManager::GetInt(info.Enemy ? info.Enemy->Power : 0));
  enemy.vec2Lbl->SetText(UIUtils::GetPositionWithUnderLine(info.FromPos.Get(), true));
  enemy.headSp->SetSprite(UIUtils::GetIconByString(info.Avatar));
  enemy.btn->SetInteractable(info.FromPos != nullptr);

  auto& myself = transformData.myself;
  const auto player = GameDocument::Instance()->PlayerManager->mPlayerData;
  UIUtils::SetPlayerText(myself.nameLbl, WarningTowerManager::GetString(info.ToPos ? info.ToPos->Name : ""));
  UIUtils::SetPlayerText(myself.belongLbl, GameDocument::Instance()->GangManager->GangName());
  myself.fightLbl->SetText(std::to_string(player ? player->Power : 0));
  myself.vec2Lbl->SetText(UIUtils::GetPositionWithUnderLine(info.ToPos.Get(), true));
  myself.headSp->SetSprite(UIUtils::GetMyselfHeadIcon());
  myself.btn->SetInteractable(info.ToPos != nullptr);

  // A row is filled again when the list is updated. Without this, the countdown of the former data
  // would go on writing to the same label.
  TryKill(countDownTimer);
  if (info.ArriveTime < 1) {
    Arrived(false);
    transformData.timeLbl->SetText(std::string(WarningTowerManager::DefaultNull));
  } else {
    const int64_t now = ServerConnector::GameSvrTime().ClientTimeMillisecond() / 1000;
    // ArriveTime is in milliseconds and now in whole seconds: 100900 and 40 give 100 - 40 = 60.
    // The count is held by a shared pointer because the tick handler goes on using it after this
    // method has returned.
    auto remaining = New<int>(static_cast<int>(info.ArriveTime / 1000 - now));
    ShowTimeLabel(*remaining);
    Arrived(false);
    // The starting value is already on the label, so the tick lowers the count before showing it:
    // 60 at once, then 59 at the first tick. The second handler swaps the time for the arrival
    // label.
    countDownTimer = Timer::Repeat(static_cast<float>(*remaining), 1,
                                   Timer::Handler(this, [this, remaining](Timer&) { ShowTimeLabel(--*remaining); }),
                                   Timer::Handler(this, [this](Timer&) { Arrived(true); }));
  }
  transformData.helpLbl->SetText(data->needHelp ? WarningTowerManager::AskedForHelpLabel()
                                                : WarningTowerManager::AskForHelpLabel());
  const bool warning = info.Type == BeAttack;
  SetTimePosition(warning);
  SetState(warning);
}

void WarningTowerListItem::ShowTimeLabel(int seconds) {
  transformData.timeLbl->SetText(UIUtils::ToTimespanFormatStrInShort(seconds, true));
}

void WarningTowerListItem::Arrived(bool arrived) {
  transformData.arrivedLbl->node->SetActive(arrived);
  transformData.timeLbl->node->SetActive(!arrived);
}

// An attack puts the time at y 38 and the target at x 277; another march puts them at 0 and 336.
// The other coordinate of both is read back and kept as the layout has it.
void WarningTowerListItem::SetTimePosition(bool warning) {
  const Vec2 time = transformData.timeTrans->AnchoredPosition();
  transformData.timeTrans->SetAnchoredPosition({time.x, warning ? TimeHeighUp : TimeHeighCenter});
  const Vec2 target = transformData.targetTrans->AnchoredPosition();
  transformData.targetTrans->SetAnchoredPosition({warning ? TimeWidthCenter : TimeWidthRight, target.y});
}

void WarningTowerListItem::SetState(bool warning) {
  transformData.typeSelect->Show(warning ? 1 : 2);
  transformData.enemyInfoBtn->node->SetActive(warning);
  transformData.helpBtn->node->SetActive(warning);
}

void WarningTowerListItem::EnemyInfo() {
  // Selecting comes first because it refills teamDatas, which is tested next and read by the army
  // view. Without a warning, -1 empties it.
  Tower().SetCurrentEnemyID(data && data->warningInfo ? data->warningInfo->Id : -1);
  const bool known = !Tower().teamDatas.empty() || (data && data->warningInfo && data->warningInfo->HeroNum > 0);
  // Reached when the warning has no usable groups and a HeroNum of 0; the army view would have no
  // rows.
  if (!known) return UIUtils::SimpleTips(ToLanguage(kNothingKnown));
  if (const auto window = UIManager::Instance().FindWindow<WarningTowerWindow>()) window->ShowEnemyInfo(true);
}

Task<> WarningTowerListItem::AskForHelp() {
  // A copy of the pointer, since data may be replaced while the replies are awaited; the rest of
  // the coroutine works on the warning that was clicked.
  const auto warning = data;
  if (!warning || !warning->warningInfo) co_return;
  if (warning->needHelp) co_return UIUtils::SimpleTips(ToLanguage(kAlreadyAsked));
  const auto reply = co_await Tower().AskForHelp(warning->warningInfo->Id);
  if (!reply || reply->Result != 1) co_return;
  // Set on the object shared with the manager, so a later redraw of the list keeps the changed
  // label and a further click only shows the tip.
  warning->needHelp = true;
  // If the row has moved on to another warning, its label belongs to that one and is left alone.
  if (data == warning) transformData.helpLbl->SetText(WarningTowerManager::AskedForHelpLabel());
  // The first reply names the player and army under which the request is filed; the details for
  // the chat link are fetched with them.
  const auto help = co_await Tower().GetHelpInfo(reply->PlayerId, reply->ArmyId);
  if (!help) co_return;
  const auto& enemy = warning->warningInfo->Enemy;
  co_await UIUtils::SendToChat(UIUtils::HelpHref(enemy ? enemy->Name : ToLanguage(kUnknownAttacker), *help));
}

void WarningTowerListItem::ToSelfCord() {
  // The jump needs real coordinates, so a missing position or one with a zero in it does nothing.
  if (!data || !data->warningInfo || !Known(data->warningInfo->ToPos)) return;
  UIUtils::EnterWorldMap(data->warningInfo->ToPos->X, data->warningInfo->ToPos->Y, true);
}

void WarningTowerListItem::ToTargetCord() {
  if (!data || !data->warningInfo || !Known(data->warningInfo->FromPos)) return;
  UIUtils::EnterWorldMap(data->warningInfo->FromPos->X, data->warningInfo->FromPos->Y, true);
}

// The attacker's army.

void WarningTowerEnemyInfoListItem::ShowData(const std::any& entry) {
  UIGridItemBase::ShowData(entry);
  // An entry of another type leaves the row's data as it was.
  if (const auto* team = std::any_cast<WarningTowerEnemyInfoTeamData>(&entry)) SetData(*team);
}

void WarningTowerEnemyInfoListItem::SetData(const WarningTowerEnemyInfoTeamData& team) {
  data = team;
  InitData();
}

void WarningTowerEnemyInfoListItem::OnDestroy() { data.reset(); }

void WarningTowerEnemyInfoListItem::InitData() {
  if (!data) return;
  std::string name, level;
  const auto& hero = data->hero;
  if (hero) {
    const auto row = ToHeroDefine(hero->HeroId);
    if (row) name = ToLanguage(row->NameId);
    level = std::to_string(hero->Level);
    transformData.headBg->SetSprite(UIUtils::GetItemIconBgByQuatity(row ? row->Grade : 1, UIUtils::ItemIconType::Hero));
  }
  transformData.headImg->SetSprite(UIUtils::GetHeadIconWithDefault(hero ? hero->HeroId : 0));
  transformData.heroName->SetText(WarningTowerManager::GetString(name));
  transformData.lvLbl->SetText(WarningTowerManager::GetString(level));
  std::string soldier;
  int32_t count = 0;
  if (const auto& group = data->group) {
    if (const auto row = ToSoldierDefine(group->SoldId)) soldier = ToLanguage(row->NameId);
    count = group->SoldNum;
  }
  transformData.soldierType->SetText(WarningTowerManager::GetString(soldier));
  transformData.soldierCount->SetText(WarningTowerManager::GetInt(count));
}

void WarningTowerEnemyInfoView::OnCreate() { returnBtn->onClick.Add(this, &WarningTowerEnemyInfoView::Close); }

// Reads teamDatas as it stands at the call, so the enemy must have been selected before.
void WarningTowerEnemyInfoView::SetListView() { gridCount->SetCount(Tower().teamDatas); }

void WarningTowerEnemyInfoView::Close() {
  // Goes through the window, which switches the view's node both on and off.
  if (const auto window = UIManager::Instance().FindWindow<WarningTowerWindow>()) window->ShowEnemyInfo(false);
}

// The window.

void WarningTowerWindow::DoEnable() {
  WindowBase::DoEnable();
  Tower().updateData.Add(this, &WarningTowerWindow::UpdateWindow);
  returnBtn->onClick.Add(this, [this] { FinishWindow(); });
}

void WarningTowerWindow::DoDisable() {
  WindowBase::DoDisable();
  // Tower() would dereference a document that may already be gone at this point.
  if (const auto document = GameDocument::Instance(); document && document->WarningTowerManager) {
    document->WarningTowerManager->updateData.RemoveAll(this);
  }
  if (returnBtn) returnBtn->onClick.RemoveAll(this);
}

void WarningTowerWindow::ShowData() { InitData(); }

void WarningTowerWindow::InitData() { SetListView(); }

void WarningTowerWindow::SetListView() {
  const auto warnings = Tower().dataList();
  // The notice for an empty list is optional in the layout, so it is tested first.
  if (noWarningObj) noWarningObj->SetActive(warnings.empty());
  listView->ShowData(warnings);
}

void WarningTowerWindow::UpdateWindow() { SetListView(); }

void WarningTowerWindow::ShowEnemyInfo(bool show) {
  view->node->SetActive(show);
  if (!show) return;
  view->SetListView();
  UIUtils::OutBounce(view->node);
}

void WarningTowerWindow::FinishWindow() {
  WindowBase::FinishWindow();
  // Unhooked right away, so another click on returnBtn does not finish the window again.
  if (returnBtn) returnBtn->onClick.RemoveAll(this);
}

}  // namespace game
