/*
 * Shows one world boss and lets the player act on it. Init stores the server's record, looks up
 * the monster's definition and fills the window section by section; the buttons later work from
 * that same record. Attack asks TeamManager to start the team, and OpenTeamUI hands over to the
 * team window. The row classes draw single members and rewards for the grids. BossFightNum stands
 * apart from the window's data: it follows PlayerManager's count of fights while enabled and opens
 * the purchase window.
 */
#include "army/boss/BossgardInfoWindow.h"

#include "army/TeamManager.h"
#include "army/boss/BossModelStage.h"
#include "army/team/TeamOpeners.h"
#include "assets/AC_UI.h"
#include "city/hud/BuffManager.h"
#include "common/text/Format.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/app/Global.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "items/drops/DropManager.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "player/PlayerManager.h"
#include "protocol/worldmap/Teams.h"
#include "ui/framework/BuyTimesWindow.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Navigation.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ModelContainers.h"

namespace game {

RECORD(BossgardInfoWindow::UI, FIELDS(name, levle, postion, modleTool, fightPower, slider, showHp, killRewardGrid,
                                      atkRewardGrid, teamGrid, detailsObj, atkObj, createObj, countdown));
COMPONENT(BossgardInfoWindow, WindowBase, FIELDS(ui), ACTIONS(Attack, OpenTeamUI, OpenDetails, Close));
RECORD(BossgardPlayerItem::UI, FIELDS(icon, name));
COMPONENT(BossgardPlayerItem, UIGridItemBase, FIELDS(ui));
RECORD(BossgardRewardItem::UI, FIELDS(item, tag1, tag2));
COMPONENT(BossgardRewardItem, UIGridItemBase, FIELDS(ui));
COMPONENT(BossFightNum, Component, FIELDS(text), ACTIONS(OnAddClick));

namespace {

constexpr TextId kAskSmallTeam{13203}, kBuyTitle{14419}, kFightsLeft{14420};
// Three members fight without asking.
constexpr int kFullTeam = 3;
// The buff of the boss fights that VIP levels let the player buy.
constexpr int kVipBuysBuff = 124;
// A developer's preview of the bosses' models.
constexpr std::pair<Key, std::string_view> kPreviewModels[] = {
    {Key::F1, "taotie"}, {Key::F2, "baize"}, {Key::F3, "qinglong"}, {Key::F4, "zhuque"}};

Ref<GameDocument> Document() { return GameDocument::Instance(); }

}  // namespace

// ---- The window

void BossgardInfoWindow::OnAwake() {
  WindowBase::OnAwake();
  // The stage is mounted on waking, so the picture has its camera and root before Init asks for a
  // model. Without a model tool stage_ stays empty, which OnDestroy allows for.
  if (ui.modleTool) stage_ = MountBossStage(*ui.modleTool, 0);
}

void BossgardInfoWindow::OnDestroy() {
  if (stage_) stage_->Destroy();
  WindowBase::OnDestroy();
}

void BossgardInfoWindow::Init(Ptr<SC_BossInfo> info, int sceneType, int sceneTypeSub) {
  data = std::move(info);
  type1 = sceneType;
  type2 = sceneTypeSub;
  // The refresh methods below read data without testing it, so they may run only once this check
  // has passed.
  if (!data) return;
  // Must precede the refreshes: the top texts and the model both come from this definition.
  define = ToMonsterDefine(data->ModelId);
  RefreshTop();
  RefreshLeft();
  RefreshBottom();
  RefreshContent();
}

void BossgardInfoWindow::RefreshTop() {
  // With no definition for the model the name, level and position keep their former texts, while
  // the other sections are still filled.
  if (!define) return;
  ui.name->SetText(ToLanguage(define->NameId));
  ui.levle->SetText(Format("{0}", define->Level));
  ui.postion->SetText(Format("({0},{1})", data->Posx, data->Posy));
}

float BossgardInfoWindow::HealthPercent(int currHp, int maxHp) {
  if (maxHp == 0) return 0;
  // Converted before dividing, since whole numbers would give 0 for any partly hurt boss: 250 of
  // 1000 gives 0.25, then 25.
  return static_cast<float>(currHp) / static_cast<float>(maxHp) * 100;
}

void BossgardInfoWindow::RefreshLeft() {
  const float percent = HealthPercent(data->CurrHp, data->MaxHp);
  if (define && ui.modleTool) ui.modleTool->SetModelAsync(define->ModelName, 1, false, false);
  ui.fightPower->SetText(Format("{0}", data->Power));
  // The slider takes the percentage itself, 25 rather than 0.25, so its range has to match.
  ui.slider->SetValue(percent);
  ui.showHp->SetText(ToText(percent, "0.00"));
}

void BossgardInfoWindow::RefreshBottom() {
  // The window closes itself when the countdown to the boss's end time runs out.
  UIUtils::SetCountDownTimeWithEnd(ui.countdown, data->EndTime, {this, [this] { Close(); }});
}

// A team record without units counts as no team here, so the window offers creation. OpenTeamUI
// instead goes by the record's presence alone.
bool BossgardInfoWindow::HasMembers() const { return data && data->TeamInfo && !data->TeamInfo->Units.empty(); }

void BossgardInfoWindow::RefreshContent() {
  ShowRewards(ui.killRewardGrid, data->KillAward);
  ShowRewards(ui.atkRewardGrid, data->JionAward);
  // Without a team the list is empty rather than skipped, so the grid is still set to zero rows
  // and drops members shown earlier.
  const List<Ptr<TeamUnitInfo>> members =
      data->TeamInfo ? List<Ptr<TeamUnitInfo>>(data->TeamInfo->Units) : List<Ptr<TeamUnitInfo>>{};
  // The count is set before the loop because each used row takes the member at its own index.
  ui.teamGrid->SetCount(static_cast<int>(members.Count()));
  for (int i = 0; i < ui.teamGrid->ItemUsed.Count(); ++i) {
    if (const auto row = ui.teamGrid->ItemUsed[i]->Get<BossgardPlayerItem>()) row->SetData(members[i]);
  }
  const bool hasMembers = HasMembers();
  // Either details and attack are shown, or creation, never both.
  ui.detailsObj->SetActive(hasMembers);
  ui.atkObj->SetActive(hasMembers);
  ui.createObj->SetActive(!hasMembers);
}

void BossgardInfoWindow::ShowRewards(const Ref<UIGridCount>& grid, int dropId) {
  // A missing drop manager gives an empty list, which clears the grid instead of leaving old
  // rewards in it.
  const Ref<GameDocument> document = Document();
  const auto rewards = document && document->DropManager ? document->DropManager->GetAllItemsAndTag(dropId)
                                                         : List<std::tuple<int32_t, int32_t, bool>>{};
  grid->SetCount(static_cast<int>(rewards.Count()));
  for (int i = 0; i < grid->ItemUsed.Count(); ++i) {
    if (const auto row = grid->ItemUsed[i]->Get<BossgardRewardItem>()) row->SetData(rewards[i]);
  }
}

Task<> BossgardInfoWindow::Attack() {
  if (!HasMembers()) co_return;
  // Read before the question is awaited, so the answer applies to the team the player saw when
  // pressing the button.
  const int64_t teamId = data->TeamInfo->BaseInfo ? data->TeamInfo->BaseInfo->TeamId : 0;
  // The count is tested first, so a team of three skips the question; with two members it is
  // asked, and a refusal sends nothing.
  if (data->TeamInfo->Units.Count() < kFullTeam && !co_await UIUtils::MsgWindowAskAwait(ToLanguage(kAskSmallTeam))) {
    co_return;
  }
  const Ref<GameDocument> document = Document();
  if (!document || !document->TeamManager) co_return;
  // A refused or failed start leaves the window open, so the player can try again.
  if (co_await document->TeamManager->StartTeam(teamId)) FinishWindow();
}

void BossgardInfoWindow::OpenTeamUI() {
  if (!data) return;
  if (data->TeamInfo) {
    // An existing team opens by its own record; otherwise the scene types kept by Init and the
    // boss go along, since there is no team to describe the target.
    UIUtils::OpenTeamInfoWindow(data->TeamInfo);
  } else {
    UIUtils::OpenTeamInfoWindow(type1, type2, data);
  }
}

// The boss's lore has no page yet; the button stays for the content that brings one.
void BossgardInfoWindow::OpenDetails() {}

void BossgardInfoWindow::Close() { FinishWindow(); }

void BossgardInfoWindow::OnUpdate() {
  if (!ui.modleTool) return;
  for (const auto& [key, model] : kPreviewModels) {
    // Only the picture changes: data and define still describe the real boss, and Attack is
    // unaffected.
    if (Input::WasPressed(key)) ui.modleTool->SetModelAsync(std::string(model), 1, false, false);
  }
}

// ---- Rows

void BossgardPlayerItem::SetData(Ptr<TeamUnitInfo> member) {
  data = std::move(member);
  // An empty member leaves the row's former picture and name in place.
  if (!data) return;
  ui.icon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(data->Head));
  UIUtils::SetPlayerText(ui.name, data->Name);
}

void BossgardRewardItem::SetData(std::tuple<int32_t, int32_t, bool> reward) {
  data = reward;
  const auto [id, count, fixed] = reward;
  ui.item->SetConfigId(id, count, true);
  // Exactly one tag shows per reward: the first for a certain one, the second for a possible one.
  ui.tag1->SetActive(fixed);
  ui.tag2->SetActive(!fixed);
}

// ---- The fight counter

void BossFightNum::OnEnable() {
  if (const Ref<GameDocument> document = Document(); document && document->PlayerManager) {
    // Listening lasts only while the component is enabled, and OnDisable removes the same handler.
    // The Refresh that follows picks up changes pushed in between.
    document->PlayerManager->OnScBossNumChange.Add(this, &BossFightNum::Refresh);
  }
  Refresh();
}

void BossFightNum::OnDisable() {
  if (const Ref<GameDocument> document = Document(); document && document->PlayerManager) {
    document->PlayerManager->OnScBossNumChange.Remove(this, &BossFightNum::Refresh);
  }
}

void BossFightNum::Refresh() {
  const Ref<GameDocument> document = Document();
  const int left = document && document->PlayerManager ? document->PlayerManager->GetBossFightNum() : 0;
  text->SetText(Format(ToLanguage(kFightsLeft), left));
}

void BossFightNum::OnAddClick() {
  const Ref<GameDocument> document = Document();
  if (!document || !document->PlayerManager) return;
  const GlobalConfigDefine& global = TableLoader::GlobalConfig();
  const auto prices = ParseExcelStringTool::GetIntVec2(global.BossNumBuy, ',', ':');
  // Only the first configured pair is used as the price; an empty or unreadable setting falls back
  // to a default pair.
  const IntPair price = prices && !prices->empty() ? (*prices)[0] : IntPair{};
  // Without a buff manager no VIP purchases are offered.
  const int vipBuys = document->BuffManager ? document->BuffManager->GetBuffPairByType(kVipBuysBuff).Value : 0;
  PlayerManager& players = *document->PlayerManager;
  const auto window = UIManager::Instance().OpenWindowReturnWin<BuyTimesWindow>(UIUtils::kMaskKeepTop);
  if (!window) return;
  window->ShowData(ToLanguage(kBuyTitle), players.GetBossFightBuyNum(), vipBuys, players.GetBossFightNum(),
                   global.BossNumMax, price.x, price.y, {this, [this](int time) { return OnBuyFightTime(time); }}, {});
  window->ShowThirdLine(false);
}

Task<bool> BossFightNum::OnBuyFightTime(int time) {
  (void)time;
  ServerConnector::SendToGameSvr(CS_BossNumBuy{});
  // True means only that the request went out, not that the purchase succeeded; the text changes
  // when OnScBossNumChange calls Refresh.
  co_return true;
}

}  // namespace game
