/*
 * Holds four pop-ups around marches: recalling an army with an item, confirming a scouting offer,
 * viewing a lord's card and watching an army gather. Each is filled once from an id or a server
 * message, and its buttons then work from what was kept at that time. Requests leave through
 * WorldMapControl, the server connector or the mail manager. The gathering window alone keeps
 * changing after it is filled, as a tween moves its counts until the window is disabled.
 */
#include "worldmap/ui/MarchWindows.h"

#include "assets/AC_UI.h"
#include "assets/AC_WorldMap.h"
#include "common/text/Format.h"
#include "common/time/Timer.h"
#include "common/value/Numbers.h"
#include "config/app/Global.h"
#include "config/army/Armies.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "protocol/army/Armies.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Scouting.h"
#include "social/mail/MailManager.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Navigation.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/items/ItemShowView.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapIndex.h"

namespace game {

RECORD(WorldMapRecallWindow::UI, FIELDS(item, itemNum, confirm));
COMPONENT(WorldMapRecallWindow, WindowBase, FIELDS(ui), ACTIONS(OnClick_OK, OnClick_Close));
RECORD(WorldMapScoutWindow::UI, FIELDS(targetName, gangName, position, needTime, cost1, cost2, icon));
COMPONENT(WorldMapScoutWindow, WindowBase, FIELDS(ui), ACTIONS(OnClick_SendConfirm, OnClick_BuyRes, OnClick_Close));
RECORD(WorldMapPlayerInfoWindow::UI,
       FIELDS(name, lv, gang, power, vip, city, btnName, data1, data2, data3, data4, icon));
COMPONENT(WorldMapPlayerInfoWindow, WindowBase, FIELDS(ui),
          ACTIONS(OnClick_SendMail, OnClick_ShieldingMail, OnClick_Close));
RECORD(GatherDetail::UI, FIELDS(typeIcon, resourceIcon, miniIcon, name, position, reserves, costTime, speed,
                                targetCount, currentCount, armyInfo));
COMPONENT(GatherDetail, WindowBase, FIELDS(ui), ACTIONS(OnClick_Recall, OnClick_Close));

namespace {

// The scene type that asks for a player's card, whoever asks.
constexpr int kPlayerCard = 10;

constexpr TextId kOwned{12134}, kNoGuildName{10559}, kNoGuild{10455}, kUnblock{10546}, kBlock{10547}, kSpeed{10534};
constexpr std::string_view kNoInfluence = "XXX";
// Both ends belong to the range, so 13000 and 13999 are resource scenes too.
constexpr int kResourceScenesFirst = 13000, kResourceScenesLast = 13999;

Ref<PlayerManager> Players() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document ? document->PlayerManager : nullptr;
}

// Gives 0 when there is no player data yet or no entry for the resource, so a cost above zero then
// shows as not covered.
double Owned(ItemResType type) {
  const Ref<PlayerManager> players = Players();
  if (!players) return 0;
  const auto found = players->ResourceDataDic.Find(type);
  return found && *found ? (*found)->Num() : 0;
}

Ref<MailManager> Mail() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document ? document->MailManager : nullptr;
}

}  // namespace

// ---- Recall

void WorldMapRecallWindow::Show(int id) {
  armyId = id;
  RefreshCostItem();
}

void WorldMapRecallWindow::RefreshCostItem() {
  const int id = TableLoader::GlobalConfig().RecallId;
  ToItemDefine(id);
  // The count is read once, when the window is shown, and sets both the text and the confirm
  // button's status. Items gained while the window is open do not appear.
  const int owned = UIUtils::GetItemNumByConfigId(id);
  ui.item->SetConfigId(id, 0, true);
  ui.itemNum->SetText(Format(ToLanguage(kOwned), owned));
  ui.confirm->SetStatus(owned < 1, owned < 1);
}

void WorldMapRecallWindow::OnClick_OK() {
  // Only the army is named in the request. The window closes straight after, without waiting for
  // an answer.
  WorldMapControl::Instance().SendArmyRecall(CS_ArmyRecall{.ArmyId = armyId});
  FinishWindow();
}

void WorldMapRecallWindow::OnClick_Close() { FinishWindow(); }

// ---- Scouting

int WorldMapScoutWindow::CostOf(const SC_SpyOn& offer, size_t index) {
  // A cost the offer leaves out costs nothing.
  return index < offer.Xiaohao.size() && offer.Xiaohao[index] ? offer.Xiaohao[index]->ItemNum : 0;
}

std::string WorldMapScoutWindow::CostLine(const SC_SpyOn& offer, size_t index, double owned) {
  const int cost = CostOf(offer, index);
  // Owning exactly the cost counts as enough and is green. The cost is written before the owned
  // amount.
  const char* colour = owned < cost ? "<color=#FF5050>" : "<color=#50FF50>";
  return fmt::format("{}{}/{}</color>", colour, UIUtils::ResourceFormat(cost), UIUtils::ResourceFormat(owned));
}

std::string WorldMapScoutWindow::Duration(int seconds) {
  // For 93784 seconds this gives 1 day, 2 hours, 3 minutes and 4 seconds, written "1.02:03:04".
  // Under a day the day part is left out, so 10805 is "03:00:05".
  const int days = seconds / 86400, hours = seconds / 3600 % 24, minutes = seconds / 60 % 60, rest = seconds % 60;
  const std::string clock = fmt::format("{:02}:{:02}:{:02}", hours, minutes, rest);
  return days > 0 ? fmt::format("{}.{}", days, clock) : clock;
}

void WorldMapScoutWindow::Show(Ptr<SC_SpyOn> offer) {
  data = std::move(offer);
  // After a null offer the texts stay as they were, and OnClick_BuyRes finds no data and does
  // nothing.
  if (!data) return;
  const SC_SpyOn& shown = *data;
  const bool resource = shown.SceneType >= kResourceScenesFirst && shown.SceneType <= kResourceScenesLast;
  // Resource scenes take their icon from the world map's assets, all others from the general icon
  // lookup.
  ui.icon->SetSprite(resource ? AC_WorldMap::GetAssetFromWorldMap<Sprite>(shown.IconName)
                              : UIUtils::GetIconByString(shown.IconName));
  // This marker in the name stands for a target without a guild; any other name is set in
  // brackets.
  if (shown.InfluenceName == kNoInfluence) {
    ui.gangName->SetText(ToLanguage(kNoGuildName));
  } else {
    UIUtils::SetPlayerText(ui.gangName, "[" + shown.InfluenceName + "]");
  }
  UIUtils::SetPlayerText(ui.targetName, shown.TargetName);
  ui.position->SetText(WorldMapIndex::ToPosString(shown.PosX, shown.PosY));
  ui.needTime->SetText(Duration(shown.Time));
  // The order of the offer's costs matters: the first is food, the second copper. OnClick_BuyRes
  // relies on the same order.
  ui.cost1->SetText(CostLine(shown, 0, Owned(ItemResType::Food)));
  ui.cost2->SetText(CostLine(shown, 1, Owned(ItemResType::Copper)));
}

void WorldMapScoutWindow::OnClick_SendConfirm() {
  // Closing is handed over as a callback and not done here, so it is up to SendSpyConfirm when the
  // window goes.
  WorldMapControl::Instance().SendSpyConfirm({this, &WorldMapScoutWindow::FinishWindow});
}

void WorldMapScoutWindow::OnClick_BuyRes(int id) {
  if (!data) return;
  // Button id 0 means food and any other id copper. The amount is the whole cost, whatever the
  // player already owns.
  const int amount = CostOf(*data, id == 0 ? 0 : 1);
  // A cost the offer leaves out is nothing to buy.
  if (amount <= 0) return;
  FinishWindow();
  UIUtils::OpenResourceSupplyWindow(amount, id == 0 ? ItemResType::Food : ItemResType::Copper, {});
}

void WorldMapScoutWindow::OnClick_Close() { FinishWindow(); }

// ---- A lord's card

void WorldMapPlayerInfoWindow::Show(const SC_CheckPlayerInfo& data) {
  // Kept because mailing and blocking address the player by name, after the message itself is
  // gone.
  name_ = data.Name;
  UIUtils::SetPlayerText(ui.name, data.Name);
  ui.lv->SetText(fmt::format("{}", data.Level));
  ui.power->SetText(fmt::format("{}", data.Power));
  ui.vip->SetText(fmt::format("{}", data.Vip));
  ui.city->SetText(fmt::format("{}", data.CityLv));
  if (data.Gang.empty()) {
    ui.gang->SetText(ToLanguage(kNoGuild));
  } else {
    UIUtils::SetPlayerText(ui.gang, data.Gang);
  }
  ui.icon->SetSprite(UIUtils::GetIconByString(data.Icon));
  ui.data1->SetText(Format("{0}", data.One));
  ui.data2->SetText(Format("{0}", data.Two));
  ui.data3->SetText(Format("{0}", data.Three));
  ui.data4->SetText(Format("{0}", data.Four));
  const Ref<MailManager> mail = Mail();
  // The label names what a click will do, not the present state: a blocked player gets the unblock
  // text.
  ui.btnName->SetText(ToLanguage(mail && mail->IsInBlack(data.Name) ? kUnblock : kBlock));
  IsQuesting = false;
}

void WorldMapPlayerInfoWindow::OnClick_SendMail() { UIUtils::ShowSendMail(name_); }

void WorldMapPlayerInfoWindow::OnClick_ShieldingMail() { ShieldingMail(); }

Task<> WorldMapPlayerInfoWindow::ShieldingMail() {
  const Ref<MailManager> mail = Mail();
  // A second click while a request is under way is dropped; otherwise it could send the opposite
  // change before the first is settled.
  if (IsQuesting || !mail) co_return;
  IsQuesting = true;
  // A copy, since Show may put another player's name into name_ during the wait.
  const std::string name = name_;
  if (mail->IsInBlack(name)) {
    // The label turns over only when the change succeeded. After a failure it stays, and the click
    // can be tried again once the flag is cleared below.
    if (co_await mail->DeleteBlackList(name)) ui.btnName->SetText(ToLanguage(kBlock));
  } else if (co_await mail->AddPreventList(name)) {
    ui.btnName->SetText(ToLanguage(kUnblock));
  }
  IsQuesting = false;
}

void WorldMapPlayerInfoWindow::OnClick_Close() { FinishWindow(); }

Task<> UIUtils::OpenPlayerInfoWindow(int64_t playerId) {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_CheckPlayerInfo{.SceneType = kPlayerCard, .Id = playerId})
          .WithAwaiter<SC_CheckPlayerInfo>(true);
  // A failed or empty answer opens no window and gives no message from here.
  if (!reply.IsSuccess() || !reply.Result) co_return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<WorldMapPlayerInfoWindow>(kPopUp)) {
    window->Show(*reply.Result);
  }
}

// ---- Gathering

Ref<GatherDetail> GatherDetail::Open(Ptr<SC_CheckGatherInfo> info) {
  const auto window = UIManager::Instance().OpenWindowReturnWin<GatherDetail>(kPopUp);
  // The window may fail to open, in which case the caller gets null and the message is dropped.
  if (window) window->Init(std::move(info));
  return window;
}

void GatherDetail::Init(Ptr<SC_CheckGatherInfo> info) {
  data = std::move(info);
  // The refreshes below read data without checking it, so they must not run on a null message.
  if (!data) return;
  currentArmyId = data->MyArmyId;
  RefreshInfo();
  RefreshArmyInfo();
}

std::pair<int, int> GatherDetail::CountsAt(int store, int startCount, int v) {
  // Counts that a server sends near the ends of the range must not overflow.
  return {v, SaturateCast<int>(static_cast<double>(store) + startCount - v)};
}

void GatherDetail::RefreshInfo() {
  const SC_CheckGatherInfo& info = *data;
  // Without a config row the icons and name are left alone, while the server's figures below are
  // still shown.
  if (const Maybe<const ResourcesModelDefine> row = ToResourceDefine(info.ModelId)) {
    ui.typeIcon->SetSprite(AC_WorldMap::GetAssetFromWorldMap<Sprite>(row->ImageName));
    ui.typeIcon->SetNativeSize();
    ui.resourceIcon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(row->ResIcon));
    ui.miniIcon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(row->ResIcon));
    ui.name->SetText(ToLanguage(row->NameId));
  }
  ui.position->SetText(WorldMapIndex::ToPosString(info.X, info.Y));
  ui.speed->SetText(Format(ToLanguage(kSpeed), info.Speed));
  ui.targetCount->SetText(fmt::format("{}", info.TarGather));
  ui.reserves->SetText(fmt::format("{}", info.Store));
  ui.currentCount->SetText(fmt::format("{}", info.CurrGather));
  // The window closes itself when the remaining time has run out.
  UIUtils::SetCountDownTimeWithDuration(ui.costTime, info.SyTime, {this, &GatherDetail::FinishWindow});
  // Taken as fixed starting values, because the tween writes CurrGather back into data. Reading it
  // from there on each tick would add the progress on top of itself.
  const int start = info.CurrGather, target = info.TarGather, store = info.Store;
  // A tween from an earlier Init would go on writing its own counts into the same texts.
  TryKill(animation);
  // SyTime is in milliseconds, the tween's length in seconds.
  const auto seconds = static_cast<float>(info.SyTime / 1000);
  animation = Timer::Tween(seconds, {this, [this, start, target, store](float t) {
                                       // From 200 towards 1000, t = 0.25 gives a step of 200 and
                                       // so 400 gathered. The difference is taken in float and the
                                       // addition saturates, so extreme counts do not wrap round.
                                       const float step = (static_cast<float>(target) - static_cast<float>(start)) * t;
                                       const int v = SaturatingAdd(start, TruncateToInt(step));
                                       const auto [gathered, left] = CountsAt(store, start, v);
                                       data->CurrGather = gathered;
                                       ui.currentCount->SetText(fmt::format("{}", gathered));
                                       ui.reserves->SetText(fmt::format("{}", left));
                                     }});
}

void GatherDetail::RefreshArmyInfo() {
  const SC_CheckGatherInfo& info = *data;
  // One row per group must exist before the loop, which uses the same index for the rows and for
  // Sold.
  ui.armyInfo->SetCount(static_cast<int>(info.Sold.size()));
  for (int i = 0; i < ui.armyInfo->ItemUsed.Count(); ++i) {
    const Ref<Node> row = ui.armyInfo->ItemUsed[i];
    const Ptr<GroupInfo> group = info.Sold[static_cast<size_t>(i)];
    // A null group or an unknown soldier id leaves the icon and name of its row untouched. The
    // number needs only the group, so it still appears for an unknown soldier.
    const Maybe<const SoldierDefine> soldier = group ? ToSoldierDefine(group->SoldId) : nullptr;
    // The row's parts are found by node name, so renaming them in the layout leaves them unfilled
    // without an error.
    const Ref<Node> icon = row->Find("icon"), name = row->Find("name"), count = row->Find("soldierNum");
    if (soldier && icon && icon->Get<Image>())
      icon->Get<Image>()->SetSprite(UIUtils::GetIconByString(soldier->HeadIcon));
    if (soldier && name && name->Get<Text>()) name->Get<Text>()->SetText(ToLanguage(soldier->NameId));
    if (group && count && count->Get<Text>()) count->Get<Text>()->SetText(fmt::format("{}", group->SoldNum));
  }
}

void GatherDetail::Recall() {
  // An army id of 0 means there is no army to recall, and nothing is sent. OnClick_Recall closes
  // the window in either case.
  if (currentArmyId != 0) WorldMapControl::Instance().SendArmyRecall(CS_ArmyRecall{.ArmyId = currentArmyId});
}

void GatherDetail::OnClick_Recall() {
  Recall();
  FinishWindow();
}

void GatherDetail::OnClick_Close() { FinishWindow(); }

void GatherDetail::DoDisable() {
  WindowBase::DoDisable();
  // The tween's callback writes to this window's texts and data, so it must not outlive the time
  // the window is enabled.
  TryKill(animation);
}

}  // namespace game
