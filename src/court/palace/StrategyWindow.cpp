/*
 * Lists the strategies a player can use on a chosen lord, sends their use or purchase to the
 * server and counts down the one in effect. UIUtils::OpenStategyWindow checks the ranks and opens
 * the window; Show fetches the panel into mes, and Refresh builds the entries from the config
 * table and that panel. A tap on an entry returns through OnSelect to Refresh. Which office
 * unlocks which strategy is read once from the office table into a shared list, used both for the
 * lock captions and to decide what is open. The frame timer calls UpdateTime, which does nothing
 * until mes has arrived.
 */
#include "court/palace/StrategyWindow.h"

#include <algorithm>

#include "assets/AC_UI.h"
#include "common/pool/GameObjectPool.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "common/time/Timer.h"
#include "config/court/Offices.h"
#include "config/store/RowTexts.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "court/office/CourtPopups.h"
#include "court/palace/AppointmentWindows.h"
#include "engine/canvas/Image.h"
#include "engine/core/Reset.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "network/connection/ServerTime.h"
#include "player/PlayerManager.h"
#include "protocol/app/Session.h"
#include "protocol/court/Offices.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/View.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Lookups.h"
#include "ui/helpers/Navigation.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(StrategyItem, Component, FIELDS(select, lockImg, icon, nameTxt, unLockTxt, useTimeTxt, timeTxt, win),
          ACTIONS(OnClick));
COMPONENT(StrategyWindow, WindowBase, FIELDS(nameTxt, desTxt, useTimeTxt, itemMod, useBtn),
          ACTIONS(OnUseStrategy, OnBuyBuyTime, OnClose));

namespace {

constexpr int32_t kKing = 32;
// The value that counts as success both in the panel's Result and in the State of a use or
// purchase.
constexpr int32_t kSucceeded = 1;
constexpr TextId kNotATarget{15022}, kUnlockedBy{15046}, kCountOnTarget{15541}, kEffectLeft{15537}, kUsedOn{15532},
    kNoMoreToBuy{15535}, kAskBuy{15536};

// By office, in table order: the strategies each rank unlocks.
using OfficeCelues = List<std::pair<int32_t, std::set<int32_t>>>;

OfficeCelues& guanzhiCelues() {
  static engine::Resettable<OfficeCelues> celues;
  return *celues;
}

void BuildCelues() {
  // An empty list means it has not been built yet, so every user can call this first at little
  // cost.
  if (!guanzhiCelues().empty()) return;
  for (const auto& row : UIUtils::FilterOfficial(TableLoader::Config().GuanZhi())) {
    std::set<int32_t> ids;
    // The cell is a comma-separated list of ids, and parts that are not numbers are skipped: "1,
    // 3,x" gives 1 and 3.
    for (const auto& part : Split(row->Celue, ',')) {
      if (const auto id = TryParseInt(Trim(part))) ids.insert(*id);
    }
    guanzhiCelues().emplace_back(row->Id, std::move(ids));
  }
}

// Gives none before the panel has arrived or when it has no entry for the strategy; callers then
// count zero.
Ptr<CelueData> DataOf(const Ptr<SC_CeLuePanel>& mes, int32_t id) {
  if (!mes) return nullptr;
  return mes->CelueData.Find([id](const Ptr<CelueData>& data) { return data && data->Id == id; });
}

Ptr<PlayerData> Own() {
  const auto document = GameDocument::Instance();
  return document && document->PlayerManager ? document->PlayerManager->mPlayerData : nullptr;
}

}  // namespace

// ---- Opening

void UIUtils::OpenStategyWindow(const Ptr<ViewPlayer>& player, int64_t objId, std::string playerName) {
  const auto own = Own();
  const int32_t target = player ? player->GovId : 0;
  // Only a lord of lower office can be a target. With an own Guanzhi of 5, a GovId of 4 or 0
  // passes, while 5, 8 and the throne's 32 are refused. A player whose own Guanzhi is 0 can target
  // nobody.
  if (!own || target == kKing || target >= own->Guanzhi) {
    UIUtils::SimpleTips(ToLanguage(kNotATarget), 0.6f, 1.2f);
    return;
  }
  UIManager::Instance().OpenWindow<StrategyWindow>(
      [objId, playerName](const Ref<StrategyWindow>& window) { window->Show(objId, playerName, -1); }, kPopUp);
}

// ---- Entries

std::set<int32_t> StrategyItem::GetGuanzhiCelue(int32_t guanzhiId) {
  BuildCelues();
  for (const auto& [office, ids] : guanzhiCelues()) {
    if (office == guanzhiId) return ids;
  }
  return {};
}

// Emptying the list is enough: the next BuildCelues fills it again from the table.
void StrategyItem::Reset() { guanzhiCelues().clear(); }

void StrategyItem::Show(const GuanzhiCelueDefine& row, bool notLock, const Ptr<CelueData>& data) {
  def = ToGuanzhiCelueDefine(row.Id);
  nameTxt->SetText(ToLanguage(row.NameId));
  // A pooled entry may still show a countdown from its last use; UpdateTime writes the right one
  // after Refresh.
  timeTxt->SetText(std::string());
  icon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(row.Icon));
  unLockTxt->SetActive(!notLock);
  lockImg->SetActive(!notLock);
  BuildCelues();
  // The caption names the first office in table order that unlocks the strategy, and the king's
  // post when none does.
  int32_t office = kKing;
  for (const auto& [id, ids] : guanzhiCelues()) {
    if (ids.contains(row.Id)) {
      office = id;
      break;
    }
  }
  const auto officeRow = ToGuanZhiDefine(office);
  unLockTxt->SetText(FormatText(kUnlockedBy, officeRow ? ToLanguage(officeRow->NameId) : std::string()));
  // Without server data the used count reads 0, so a GiveTime of 5 shows "0/5". The text is
  // visible only on an open entry, and the lock and its caption only on a closed one.
  useTimeTxt->SetText(FormatText(kCountOnTarget, Format("{0}/{1}", data ? data->TarUse : 0, row.GiveTime)));
  useTimeTxt->SetActive(notLock);
}

void StrategyItem::OnClick() {
  if (win && def) win->OnSelect(def->Id);
}

// ---- The window

void StrategyWindow::DoEnable() {
  WindowBase::DoEnable();
  frames_ = Timer::UpdateInEveryFrame({this, [this](Timer&) { UpdateTime(); }})->BindHost(this);
}

void StrategyWindow::DoDisable() {
  WindowBase::DoDisable();
  if (frames_) frames_->Kill();
  frames_ = nullptr;
}

Task<> StrategyWindow::Show(int64_t target, std::string tarPlayerName, int32_t seleId) {
  // The arguments are stored before the request because the reading-again callback calls Show with
  // these members.
  playerName = std::move(tarPlayerName);
  selectedId = seleId;
  objId = target;
  // Read again it asks for the same lord's panel and keeps the strategy chosen.
  AsksOnOpening({this, [this] { Show(objId, playerName, selectedId); }});
  const auto reply = co_await SendWithAwaiter<SC_CeLuePanel>(this, CS_CeLuePanel{.SpritId = objId});
  if (!reply.IsSuccess() || reply.Result->Result != kSucceeded) {
    FinishWindow();
    co_return;
  }
  mes = reply.Result;
  Refresh();
}

// Rebuilds the whole list, also on every selection. Old copies return to the pool before new ones
// are taken, so that they can be used again.
void StrategyWindow::Refresh() {
  if (!pool) pool = GameObjectPool::CreateSetActivePool("StrategyPool", node);
  for (const auto& old : entries_) pool->Release(old);
  entries_.clear();
  auto rows = TableLoader::Config().GuanzhiCelue();
  // Higher Sort values come first, and equal ones keep their table order. The sort works on a copy
  // of the list.
  std::ranges::stable_sort(rows, [](const auto& a, const auto& b) { return a->Sort > b->Sort; });
  // Has to follow the sort, so that the default is the entry shown at the top.
  if (selectedId <= 0 && !rows.empty()) selectedId = rows.front()->Id;
  for (const auto& row : rows) {
    const auto copy = pool->Get(itemMod->node, itemMod->node->Parent());
    copy->SetAsLastSibling();
    copy->SetActive(true);
    entries_.push_back(copy);
    const auto entry = copy->Get<StrategyItem>();
    entry->win = this;
    entry->Show(*row, IsStrategyOpen(row->Id), DataOf(mes, row->Id));
    entry->select->SetActive(row->Id == selectedId);
  }
  if (const auto selected = ToGuanzhiCelueDefine(selectedId)) {
    desTxt->SetText(ToLanguage(selected->DesId));
    nameTxt->SetText(ToLanguage(selected->NameId));
  }
  const auto data = DataOf(mes, selectedId);
  const int use = data ? data->Use : 0;
  useTimeTxt->SetText(std::to_string(use));
  // Needs both a use left and an unlocked strategy; uses left on a locked one do not show the
  // button.
  useBtn->SetActive(use > 0 && IsStrategyOpen(selectedId));
  // The entries were filled anew with no time: the count left is written again at once, not at the next second.
  timeCountDown = INT64_MIN;
  UpdateTime();
}

void StrategyWindow::OnSelect(int32_t stategyId) {
  selectedId = stategyId;
  Refresh();
}

// The king may use every strategy. Others are judged by TrueGuanzhi, whereas the check on opening
// the window compares Guanzhi.
bool StrategyWindow::IsStrategyOpen(int32_t strategyId) {
  if (GuoCeWindow::AmIKing()) return true;
  const auto own = Own();
  if (!own || !ToGuanZhiDefine(own->TrueGuanzhi)) return false;
  return StrategyItem::GetGuanzhiCelue(own->TrueGuanzhi).contains(strategyId);
}

Task<> StrategyWindow::OnUseStrategy() {
  const auto reply = co_await SendWithAwaiter<SC_OperState>(this, CS_Celue{.TargetPlayer = objId, .Id = selectedId});
  // On failure the window stays open with its selection unchanged.
  if (!reply.IsSuccess() || reply.Result->State != kSucceeded) co_return;
  FinishWindow();
  int32_t giveType = 0;
  // Three strategies announce themselves in ShowGiveWindow, each with its own GiveType: 2 gives 1,
  // 1 gives 2 and 5 gives 3. Any other shows a tip with the target's and the strategy's names and
  // ends here.
  switch (selectedId) {
    case 2: giveType = 1; break;
    case 1: giveType = 2; break;
    case 5: giveType = 3; break;
    default: {
      const auto row = ToGuanzhiCelueDefine(selectedId);
      UIUtils::SimpleTips(
          FormatText(kUsedOn, UIUtils::PlayerTextInRich(playerName), row ? ToLanguage(row->NameId) : std::string()),
          0.6f, 1.2f);
      co_return;
    }
  }
  const SC_ShowGivePanel notice{.GiveType = giveType, .FromPlayerName = playerName};
  // The notice is captured by value, so the opener does not depend on this coroutine's locals.
  UIManager::Instance().OpenWindow<ShowGiveWindow>(
      [notice](const Ref<ShowGiveWindow>& window) { window->Show(notice, true); }, kPopUp);
}

Task<> StrategyWindow::OnBuyBuyTime() {
  if (!ToGuanzhiCelueDefine(selectedId)) co_return;
  const auto data = DataOf(mes, selectedId);
  // Offers are numbered by purchase: after two buys the row with Time 3 is sought. When there is
  // none, nothing more can be bought.
  const int next = (data ? data->BuyTime : 0) + 1;
  // Kept in a local because the selection can change while the question is open; the purchase must
  // be for the strategy whose price was shown.
  const int32_t strategy = selectedId;
  const auto offer = TableLoader::Config().GuanZhiBuy().Find(
      [strategy, next](const auto& row) { return row->CelueId == strategy && row->Time == next; });
  if (!offer) {
    UIUtils::SimpleTips(ToLanguage(kNoMoreToBuy), 0.6f, 1.2f);
    co_return;
  }
  const auto pairs = ParseExcelStringTool::GetIntVec2(offer->Consume, ',', ':');
  if (!pairs || pairs->empty()) co_return;
  // Consume holds item:amount pairs, and the first is the price: "3:100" asks for 100 of item 3.
  const IntPair price = pairs->front();
  const std::string question =
      FormatText(kAskBuy, UIUtils::ResourceFormatByInt(price.y), ItemNameWithColor(ToItemDefine(price.x)));
  if (!co_await UIUtils::MsgWindowAskAwait(question)) co_return;
  const auto reply = co_await SendWithAwaiter<SC_OperState>(this, CS_BuyCelueTime{.Id = strategy});
  // The panel is fetched again, so that the uses left and the next offer reflect the purchase.
  if (reply.IsSuccess() && reply.Result->State == kSucceeded) co_await Show(objId, playerName, selectedId);
}

void StrategyWindow::UpdateTime() {
  if (!mes) return;
  // BuffEndTime is in milliseconds, the clock in seconds: an end of 90500 at second 60 leaves 30.
  // This runs every frame, but the texts are rewritten only when the whole second changes.
  const int64_t left = mes->BuffEndTime / 1000 - ServerConnector::GameSvrTime().ClientTime();
  if (left == timeCountDown) return;
  timeCountDown = left;
  ShowCountDown(left);
}

void StrategyWindow::ShowCountDown(int64_t seconds) {
  // Once the time has run out the remainder is negative and becomes 0, so the loop clears every
  // entry's text and writes none.
  const int n = static_cast<int>(std::max<int64_t>(seconds, 0));
  if (!pool || !mes) return;
  for (const auto& entry : Entries()) {
    entry->timeTxt->SetText(std::string());
    if (entry->def && entry->def->Id == mes->BuffCelue && n > 0) {
      entry->timeTxt->SetText(FormatText(kEffectLeft, UIUtils::ToTimespanFormatStr(n, true)));
    }
  }
}

void StrategyWindow::OnClose() { FinishWindow(); }

// The components are looked up from the pooled nodes in entries_, so they come in the order
// Refresh laid them out.
List<Ref<StrategyItem>> StrategyWindow::Entries() const {
  List<Ref<StrategyItem>> entries;
  for (const auto& copy : entries_) entries.push_back(copy->Get<StrategyItem>());
  return entries;
}

}  // namespace game
