/*
 * Shows an exiled or executed hero with the price of its return, and sends the request once the
 * player can pay. Show picks the price by the hero's state, fills pooled rows and records in
 * _isItemEnouph whether the stock covers them; ReBirth relies on that flag rather than counting
 * again. A per-frame timer calls UpdateTime to keep the count-down current, and DoDisable stops
 * it. The time running out changes only the text: UpdateTime does not close the window.
 */
#include "court/captive/HeroReBirthWindow.h"

#include <cmath>

#include "common/pool/GameObjectPool.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/time/DateTimeUtils.h"
#include "common/time/Timer.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "network/ServerConnector.h"
#include "protocol/city/Captives.h"
#include "protocol/heroes/Heroes.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Navigation.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ItemWidgets.h"

namespace game {

COMPONENT(HeroRebirthItem, Component, FIELDS(Item), ACTIONS(OnItemNeedClicked));
COMPONENT(HeroReBirthWindow, WindowBase,
          FIELDS(StarList, HeroName, HeroIcon, HeroLv, HeroBg, NeedItemMod, Tittle, Time, ButtonText),
          ACTIONS(OnRebirthClick, OnClose));

namespace {

// Text 1 is the shops' " gold" suffix, so an executed hero's button has a word of its own.
constexpr TextId kExiled{10948}, kBringBack{10949}, kExecuted{10950}, kExecutedButton{70200}, kShort{10757};

// "id:count,id:count".
List<IntPair> Price(std::string_view cell) {
  // A cell of "5:2,7:10" gives the pairs (5, 2) and (7, 10); one that does not parse gives an
  // empty price.
  const auto pairs = ParseExcelStringTool::GetIntVec2(cell, ',', ':');
  return pairs ? *pairs : List<IntPair>{};
}

}  // namespace

void HeroRebirthItem::Show(int itemId, int need) {
  itemId_ = itemId;
  Item->SetData(itemId, need);
}

void HeroRebirthItem::OnItemNeedClicked() { UIUtils::OpenItemDetailWindow(itemId_, false); }

void HeroReBirthWindow::DoDisable() {
  WindowBase::DoDisable();
  if (frames_) frames_->Kill();
  // Show starts a timer only when this is null, so a killed one left here would freeze the
  // count-down at the next opening.
  frames_ = nullptr;
}

void HeroReBirthWindow::Show(Ptr<Hero> hero, int type) {
  _type = type;
  const auto record = hero ? hero->dynamicData() : nullptr;
  const bool exiled = record && record->State == HeroState::Exile;
  const bool executed = record && record->State == HeroState::Cuthead;
  if (!exiled && !executed) {
    // Leaves before _hero and the price rows are touched.
    FinishWindow();
    return;
  }
  _hero = hero;
  const auto row = hero->staticData();
  HeroName->SetText(ToLanguage(row->NameId));
  HeroLv->SetText(std::to_string(record->Level));
  HeroIcon->SetSprite(UIUtils::GetHeroHeadIcon(row->Id));
  HeroBg->SetSprite(UIUtils::GetItemIconBgByQuatity(row->Grade, UIUtils::ItemIconType::Hero));
  // With 3 stars the nodes at 0, 1 and 2 are lit and the rest are switched off.
  for (int i = 0; i < StarList.Count(); ++i) StarList[i]->SetActive(record->Star >= i + 1);

  const auto quality = ToItemQuatityDefine(row->Grade);
  // Executed and exiled heroes have separate price columns. A grade without a row gives no pairs,
  // so no cost rows appear and _isItemEnouph stays true.
  const List<IntPair> price =
      quality ? Price(executed ? quality->HeroBackItem : quality->HeroBackItem2) : List<IntPair>{};
  if (!_pool) _pool = GameObjectPool::CreateSetActivePool("CostPool", node);
  // Rows of an earlier Show go back to the pool first, or they would stay beside the new ones.
  for (const auto& old : rows_) _pool->Release(old);
  rows_.clear();
  _isItemEnouph = true;
  for (const auto& [item, count] : price) {
    const auto copy = _pool->Get(NeedItemMod->node, NeedItemMod->node->Parent());
    // A recycled copy may still hold its former place among its siblings; moving each to the end
    // keeps the rows in price order.
    copy->SetAsLastSibling();
    copy->SetActive(true);
    rows_.push_back(copy);
    copy->Get<HeroRebirthItem>()->Show(item, count);
    // One short item is enough to block the request: needing 5, a stock of 4 fails and 5 passes.
    // The loop goes on so that the whole price is shown.
    if (UIUtils::GetItemNumByConfigId(item) < count) _isItemEnouph = false;
  }
  Tittle->SetText(ToLanguage(exiled ? kExiled : kExecuted));
  ButtonText->SetText(ToLanguage(exiled ? kBringBack : kExecutedButton));
  // A value no real count-down reaches, so the call below writes the text even if the previous
  // hero had the same seconds left.
  _lastTime = INT32_MIN;
  UpdateTime();
  if (!frames_) frames_ = Timer::UpdateInEveryFrame({this, [this](Timer&) { UpdateTime(); }})->BindHost(this);
}

// The count-down runs on the device clock from the moment the hero's record came.
void HeroReBirthWindow::UpdateTime() {
  // A record refreshed at 1000 with a BackTime of 600 has 349.6 seconds left at 1250.4, shown as
  // 349.
  if (!_hero || !_hero->dynamicData()) return;
  const auto enemy = _hero->dynamicData()->EnemyData;
  const double left = _hero->LastRefreshTime + (enemy ? enemy->BackTime : 0) - DateTimeUtils::NowDateTimestampInSec();
  const int seconds = static_cast<int>(std::trunc(left));
  // Called every frame, but the text is rebuilt only when the whole second changes.
  if (seconds == _lastTime) return;
  _lastTime = seconds;
  Time->SetText(UIUtils::ToTimespanFormatStrInShort(std::max(seconds, 0), false));
}

void HeroReBirthWindow::OnRebirthClick() { ReBirth(); }

void HeroReBirthWindow::ReBirth() {
  if (!_hero) return;
  if (!_isItemEnouph) {
    UIUtils::SimpleTips(ToLanguage(kShort), 0.6f, 1.2f);
    return;
  }
  ServerConnector::SendToGameSvr(CS_HeroBack{.HeroId = _hero->staticData()->Id});
  FinishWindow();
}

void HeroReBirthWindow::OnClose() { FinishWindow(); }

List<Ref<HeroRebirthItem>> HeroReBirthWindow::CostRows() const {
  List<Ref<HeroRebirthItem>> rows;
  for (const auto& row : rows_) rows.push_back(row->Get<HeroRebirthItem>());
  return rows;
}

}  // namespace game
