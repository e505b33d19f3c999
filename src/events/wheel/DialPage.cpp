/*
 * Runs the prize wheel: it shows the server's panel, sends draws, turns the wheel to each prize
 * won and keeps the player's own prizes in a local document. IsBusy ties this together: a draw
 * holds it from the tap until its last prize is shown, and meanwhile new draws, leaving the page
 * and new panels have to wait. Awards, the prize views and the wheel's slots share one index,
 * which turns a prize into an angle. The history is loaded before the first panel is applied and
 * saved when the page is disabled.
 */
#include "events/wheel/DialPage.h"

#include <random>

#include "assets/AC_UI.h"
#include "common/pool/GameObjectPool.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/core/ScopeExit.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "network/ProtobufLocalDoc.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "protocol/events/Lottery.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/TextEffects.h"

namespace game {

COMPONENT(DialAwardItem, Component, FIELDS(Icon, Text), OPTIONAL(BindTargetTrans));
COMPONENT(DialAwardRecordItem, BaseListViewItem, FIELDS(Info, Num, Icon));
COMPONENT(DialMyRecordWindow, WindowBase, FIELDS(RecordListView), ACTIONS(OnClose));
RECORD(DialPage::DialConfig, FIELDS(AddCircle, Speed, SpeedRange));
COMPONENT(DialPage, Component,
          FIELDS(ItemCount, MaxHistoryRecordCount, ItemFirstItemPoint, RotatorParent, ItemParent, ItemTemplate,
                 SelectedSymbolParent, Rotators, SelectedSymbol, Config1, Config2, AngleRandomRatio, SpeedCurve,
                 Config2Interval, RemianTxt, RemianFreeTxt, RecordListView, SpriteNumGroup, DialOneButton,
                 DialTenButton, redpointOne, redpointTen),
          OPTIONAL(IsMakingItemPoints), ACTIONS(OnClickDialOne, OnClickDialTen, OnClickMyRecord));

namespace {

constexpr int kGold = 10;
// Values of the request's Type, not numbers of draws.
constexpr int kOneDraw = 1, kTenDraws = 2;
constexpr TextId kBusy{10715}, kGoldPrize{10906}, kMyPrize{54871}, kLineTookThePrize{54869};

// Only the draw's answer names the prize, and the prizes of this device are kept from it: with the answer lost, the
// player is told that the prize is in the bag as the server says, and that "My prizes" cannot show it.
void TellIfTheLineTookIt(const MessageAwaitRequest<>& reply) {
  if (reply.LineTookIt()) UIUtils::SimpleTips(ToLanguage(kLineTookThePrize));
}

constexpr std::string_view kGoldSprite = "TB0035_IconBGhuangjin";

float RandomJitter(float range) {
  // The distribution needs its lower bound not above its upper one, which a negative range would
  // break.
  if (range <= 0) return 0;
  // Seeded once per thread and kept, so later calls continue one sequence.
  static thread_local std::mt19937 random{std::random_device{}()};
  return std::uniform_real_distribution<float>(-range, range)(random);
}

std::string AwardsText(const List<Ptr<DialAward>>& awards) {
  std::string text;
  for (const auto& award : awards) {
    if (award) text += Format("[{0}:{1}x{2}]", award->Idx, award->ItemId, award->ItemNum);
  }
  return text;
}

}  // namespace

// ---- Prizes

std::string DialAwardExtension::GetDialAwardName(const DialAward& award) {
  // Item id 0 stands for gold and has no row in the item table, so it is handled before the
  // lookup. Another id without a row throws; InitItems tests the ids first to keep that from
  // happening halfway through the wheel.
  if (award.ItemId == 0) return Format(ToLanguage(kGoldPrize), award.ItemNum);
  const Maybe<const ItemDefine> row = ToItemDefine(award.ItemId);
  if (!row) throw ArgumentError(Concat("转盘抽奖奖品id找不到：", award.ItemId));
  return Format("{0} {1}", UIUtils::ResourceFormatByInt(award.ItemNum),
                ToLanguage(row->NameId));  // English wants the space
}

AssetRef<Sprite> DialAwardExtension::GetDialAwardSprite(const DialAward& award) {
  if (award.ItemId == 0) return AssetRef<Sprite>(AC_UI::GetAssetFromUI<Sprite>(kGoldSprite));
  const Maybe<const ItemDefine> row = ToItemDefine(award.ItemId);
  if (!row) throw ArgumentError(Concat("转盘抽奖奖品id找不到：", award.ItemId));
  return AssetRef<Sprite>(AC_UI::GetAssetFromUI<Sprite>(row->IconName));
}

void DialAwardItem::Init(const DialAward& award) {
  Text->SetText(DialAwardExtension::GetDialAwardName(award));
  Icon->SetSprite(DialAwardExtension::GetDialAwardSprite(award));
}

void DialAwardItem::BindTarget(Ref<Node> target) { BindTargetTrans = std::move(target); }

void DialAwardItem::OnLateUpdate() {
  // Runs late so the view follows its slot after the updates of the frame. Only the position is
  // taken, so the slot's rotation is not passed on to the prize.
  if (BindTargetTrans) node->SetPosition(BindTargetTrans->Position());
}

void DialAwardRecordItem::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  // One row type serves two lists: a DialRecord shows a player's name and gold, a DialAward one of
  // the player's own prizes. Anything else, or a null pointer, sets nothing here.
  if (const auto* record = std::any_cast<Ptr<DialRecord>>(&data); record && *record) {
    UIUtils::SetPlayerText(Info, (*record)->Name);
    Num->SetText(Concat("X", (*record)->Gold));
    Icon->SetSprite(AssetRef<Sprite>(AC_UI::GetAssetFromUI<Sprite>(kGoldSprite)));
  } else if (const auto* award = std::any_cast<Ptr<DialAward>>(&data); award && *award) {
    Info->SetText(ToLanguage(kMyPrize));
    Num->SetText(Concat("X", (*award)->ItemNum));
    Icon->SetSprite(DialAwardExtension::GetDialAwardSprite(**award));
  }
}

// ---- The player's own prizes

void DialMyRecordWindow::ShowData(List<Ptr<DialAward>> awards) { RecordListView->UpdateList(std::move(awards)); }

void DialMyRecordWindow::OnClose() { FinishWindow(); }

void DialMyRecordWindow::OnUpdate() { RecordListView->RefreshWhenResized(); }

void UIUtils::ShowDialMyRecordWindow(List<Ptr<DialAward>> awards) {
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<DialMyRecordWindow>({})) {
    window->ShowData(std::move(awards));
  }
}

// ---- The page

void DialPage::OnAddPage(int /*pageCode*/, const std::any& /*param*/) {}

// Leaving is refused during a draw, so the turning wheel is not cut short.
bool DialPage::AllowExit() { return !IsBusy; }

void DialPage::OnEnable() { ServerConnector::MsgDispatcher().On<SC_DialPanel>(this, &DialPage::OnPanel); }

void DialPage::OnDisable() {
  ServerConnector::MsgDispatcher().Off<SC_DialPanel>(this, &DialPage::OnPanel);
  // Without this test, a page disabled before its history was loaded would overwrite the stored
  // prizes with an empty list.
  if (historyLoaded_) SaveHistory();
}

// The task is not awaited: during a draw it goes on by itself and applies the panel once the wheel
// is idle.
void DialPage::OnPanel(const Ptr<SC_DialPanel>& panel) { OnScDialPanel(panel); }

void DialPage::OnUpdate() { RecordListView->RefreshWhenResized(); }

Task<bool> DialPage::WaitForShow() {
  const auto reply = co_await SendWithAwaiter<SC_DialPanel>(this, CS_DialPanel{});
  if (!reply.IsSuccess() || !reply.Result) co_return false;
  LoadHistory();
  co_await OnScDialPanel(reply.Result);
  co_return true;
}

// The panel is taken by value so that it stays alive across the wait. Waiting for the draw to end
// keeps the prizes and counters from changing under a turning wheel.
Task<> DialPage::OnScDialPanel(Ptr<SC_DialPanel> panel) {
  while (IsBusy) co_await NextFrame(this);
  if (panel) ApplyPanel(*panel);
}

void DialPage::ApplyPanel(const SC_DialPanel& panel) {
  // Both kinds of draws count together: 7 and 3 free make 10, which is enough for the ten-draw
  // button and its red point.
  const int draws = panel.Num + panel.FreeNum;
  DialTenButton->SetStatus(draws < 10, draws < 10);
  redpointTen->SetActive(draws >= 10);
  DialOneButton->SetStatus(draws < 1, draws < 1);
  redpointOne->SetActive(draws >= 1);
  RemianTxt->SetText(ToText(panel.Num));
  RemianFreeTxt->SetText(ToText(panel.FreeNum));
  SpriteNumGroup->Set(panel.BonusPool, true);
  List<Ptr<DialRecord>> records;
  for (const auto& record : panel.Record) {
    // Inserting at the front reverses the message, so its last record is shown first.
    if (record) records.insert(records.begin(), record);
  }
  RecordListView->UpdateList(std::move(records));
  InitItems(List<Ptr<DialAward>>(panel.Awards.begin(), panel.Awards.end()));
}

// A wrong prize list is the server's mistake: it is logged and the wheel keeps the prizes it has.
void DialPage::InitItems(const List<Ptr<DialAward>>& awards) {
  // Each prize needs its own slot, so the count must match exactly. This and the loop below run
  // before anything is changed, so a refused list leaves the wheel whole.
  if (awards.Count() != ItemCount) {
    Log::Error("DialWindow::奖品数量必须为{0} 当前为{1} awards:{2}", ItemCount, awards.Count(), AwardsText(awards));
    return;
  }
  for (const auto& award : awards) {
    if (!award || (award->ItemId != 0 && !ToItemDefine(award->ItemId))) {
      Log::Error("DialWindow: the prize {0} names no item", award ? award->ItemId : 0);
      return;
    }
  }
  if (!_pool) _pool = GameObjectPool::CreateSetActivePool("pool", node);
  const List<Ref<Node>> views = _pool->ConstrainAndGetList(ItemTemplate, ItemParent, ItemCount);
  for (int i = 0; i < views.Count(); ++i) {
    const Ref<DialAwardItem> view = views[i]->Get<DialAwardItem>();
    views[i]->SetActive(true);
    views[i]->SetName(Format("prize{0}", i));
    view->Init(*awards[i]);
    if (i < Rotators.Count()) view->BindTarget(Rotators[i]);
  }
  // Set last, once the views show the same list, so an index found by IndexOf fits the view at
  // that place.
  Awards = awards;
}

// Compares the server's Idx, which need not equal the prize's place in the list.
int DialPage::IndexOf(const DialAward& prize) const {
  return Awards.IndexWhere([&](const Ptr<DialAward>& award) { return award && award->Idx == prize.Idx; });
}

Task<> DialPage::OnClickDialOne() {
  if (IsBusy) {
    UIUtils::SimpleTips(ToLanguage(kBusy));
    co_return;
  }
  // Set before the first wait, so a second tap meanwhile gets the busy tip instead of drawing
  // again.
  IsBusy = true;
  // The page is free again however the draw ends: shown, refused, failed, or dropped with a wait of its own.
  const Ref<DialPage> self = this;
  // Lives in the coroutine's frame, so it also runs when the task is dropped at a wait. The
  // reference is tested because the page may be gone by then.
  const engine::ScopeExit idle([self] {
    if (self) self->IsBusy = false;
  });
  // The server sends a draw's result for nothing else: one that comes after the wait gave up is this draw's, which
  // turns the wheel then; the page stays busy meanwhile, so a tap after the time-out draws no second time.
  const auto reply = co_await SendWithAwaiter<SC_DialDraw>(this, CS_DialDraw{.Type = kOneDraw}, true, AnyOfItsId());
  TellIfTheLineTookIt(reply);
  if (reply.IsSuccess() && reply.Result && !reply.Result->Idx.empty() && reply.Result->Idx[0]) {
    const Ptr<DialAward> prize = reply.Result->Idx[0];
    co_await DialToIndex(IndexOf(*prize), Config1);
    // Comes after the turn, so the tip does not give the prize away while the wheel is moving.
    OnGetItem(*prize);
  }
}

Task<> DialPage::OnClickDialTen() {
  if (IsBusy) {
    UIUtils::SimpleTips(ToLanguage(kBusy));
    co_return;
  }
  IsBusy = true;
  const Ref<DialPage> self = this;
  const engine::ScopeExit idle([self] {
    if (self) self->IsBusy = false;
  });
  const auto reply = co_await SendWithAwaiter<SC_DialDraw>(this, CS_DialDraw{.Type = kTenDraws}, true, AnyOfItsId());
  TellIfTheLineTookIt(reply);
  if (reply.IsSuccess() && reply.Result) {
    // Walks a copy of the prizes, which stays valid over the waits. They are shown one after
    // another with the second configuration, each with a pause before its tip and one after it.
    for (const auto& prize : List<Ptr<DialAward>>(reply.Result->Idx.begin(), reply.Result->Idx.end())) {
      if (!prize) continue;
      co_await DialToIndex(IndexOf(*prize), Config2);
      co_await WaitSeconds(Config2Interval, this);
      OnGetItem(*prize);
      co_await WaitSeconds(Config2Interval, this);
    }
  }
}

void DialPage::OnClickMyRecord() { UIUtils::ShowDialMyRecordWindow(_historyAwards); }

// With Angle() at 45, index 3, two added circles and no jitter the target is 135 + 720 = 855. The
// remainder, 135, is kept as the start of the next turn, so angles do not grow from draw to draw.
Task<> DialPage::DialToIndex(int index, DialConfig config) {
  ShowSelectedSymbol(-1);
  // The jitter is a share of one slot's angle; a ratio below 0.5 keeps the stop nearer to its own
  // slot than to the neighbours.
  const float jitter = RandomJitter(Angle() * AngleRandomRatio);
  const float target = Angle() * static_cast<float>(index) + jitter + static_cast<float>(config.AddCircle) * 360.0f;
  const float reached = co_await Dial(_currentAngle, target, config);
  _currentAngle = std::fmod(reached, 360.0f);
  // fmod keeps the sign, so a stop at -5 is brought to 355.
  if (_currentAngle < 0) _currentAngle += 360.0f;
  ShowSelectedSymbol(index);
}

Task<float> DialPage::Dial(float from, float to, DialConfig config) {
  float t = from;
  // Replaces a range of 0, which would divide by zero.
  const float range = config.SpeedRange != 0 ? config.SpeedRange : 1;
  // The curve must stay above zero for the distance left, or the wheel stops short and this loop
  // does not end. The last 0.01 degree is skipped and the exact target returned.
  while (std::abs(t - to) >= 0.01f) {
    // The speed follows the distance left: with a range of 360 and 180 to go, the curve is read at
    // 0.5. Scaling by the frame time keeps the pace independent of the frame rate. The min stops
    // the wheel from overshooting, and it also takes a target behind the start in a single step,
    // so the added circles are what makes the wheel turn forward.
    t = std::min(to, t + SpeedCurve.Evaluate((to - t) / range) * config.Speed * Time::Delta());
    RotatorParent->SetLocalEuler(Vec3(0, 0, t));
    co_await NextFrame(this);
  }
  co_return to;
}

void DialPage::ShowSelectedSymbol(int index) {
  // The symbols do not turn with the wheel in Dial, so they take over its rotation here. An index
  // of -1 hides them all, as at the start of a turn.
  SelectedSymbolParent->SetLocalRotation(RotatorParent->LocalRotation());
  for (int i = 0; i < SelectedSymbol.Count(); ++i) SelectedSymbol[i]->SetActive(i == index);
}

void DialPage::OnGetItem(const DialAward& award) {
  UIUtils::SimpleItemTips(award.ItemId == 0 ? kGold : award.ItemId, award.ItemNum, UIUtils::ItemTipsInterval,
                          UIUtils::ItemTipsFadeTime);
  // Stores a copy, so the history does not depend on the server's reply. Gold keeps its id 0
  // there, which the prize texts expect, while the tip gets the item id of gold.
  _historyAwards.push_back(New<DialAward>(award));
}

void DialPage::LoadHistory() {
  const Ptr<Local_DialAward_History> history = ProtobufLocalDoc::Load<Local_DialAward_History>();
  // Emptied first, so showing the page again does not double the prizes.
  _historyAwards.clear();
  if (history) {
    for (const auto& award : history->Awards) {
      if (award) _historyAwards.push_back(award);
    }
  }
  // Set even when nothing was stored, so a first history can be saved.
  historyLoaded_ = true;
}

void DialPage::SaveHistory() {
  Local_DialAward_History history;
  // Keeps the newest prizes: of 53 with a limit of 50, saving starts at 3. With fewer than the
  // limit the max gives 0. The list in memory is not shortened.
  const int first = std::max(0, _historyAwards.Count() - MaxHistoryRecordCount);
  for (int i = first; i < _historyAwards.Count(); ++i) history.Awards.push_back(_historyAwards[i]);
  ProtobufLocalDoc::Save(history);
}

// The template holds the slots this lays out, so it runs only while the wheel is being made.
void DialPage::MakeItemPoints() {
  if (!IsMakingItemPoints) return;
  for (const auto& child : RotatorParent->Children()) child->Destroy();
  Rotators.clear();
  const Vec3 centre = RotatorParent->Position();
  const Vec3 v = ItemFirstItemPoint->Position() - centre;
  for (int i = 0; i < ItemCount; ++i) {
    // Slots are laid out against the direction in which the wheel turns, so turning it by Angle()
    // times i brings slot i to the first slot's place. With the first slot at (0, 100) and an
    // angle of 90, slot 1 lands at (100, 0), and a turn of +90 takes it back to (0, 100).
    const float radians = glm::radians(-Angle() * static_cast<float>(i));
    const Vec3 at(v.x * std::cos(radians) - v.y * std::sin(radians), v.x * std::sin(radians) + v.y * std::cos(radians),
                  v.z);
    const Ref<Node> point = ItemTemplate->Instantiate(RotatorParent);
    point->SetPosition(centre + at);
    point->SetName(ToText(i));
    Rotators.push_back(point);
    if (i < SelectedSymbol.Count()) SelectedSymbol[i]->SetLocalRotation(point->LocalRotation());
  }
}

void DialPage::TestInit() {
  List<Ptr<DialAward>> awards;
  // Makes a list that passes the checks of InitItems: the exact count, and id 0, which needs no
  // item row.
  for (int i = 0; i < ItemCount; ++i) awards.push_back(New<DialAward>(DialAward{.Idx = i, .ItemId = 0, .ItemNum = 20}));
  InitItems(awards);
}

}  // namespace game
