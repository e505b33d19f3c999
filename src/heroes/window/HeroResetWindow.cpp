/*
 * Shows what a hero's reset gives back and what it costs, then asks for confirmation and sends the
 * request. Show has to run first: it stores the preview, the hero's id and whether the price can
 * be paid, which the later steps rely on. A click either reports the shortage or leads through the
 * question to Reset, which announces the items from the stored preview.
 */
#include "heroes/window/HeroResetWindow.h"

#include <cmath>

#include "common/text/Parse.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/SendMessageExtension.h"
#include "protocol/app/Session.h"
#include "protocol/heroes/Heroes.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(HeroResetWindow, WindowBase, FIELDS(itemMod, itemNeedTxt, Icon, Empy), ACTIONS(OnResetClicked, OnClose));

namespace {

constexpr TextId kNothingToReturn{12812}, kResetAsk{12780}, kItemsShort{10757};

// Cuts the fraction off toward zero, so 2.9 counts as 2; the list and the final tips both use it
// and so agree.
int Count(const Propertys& entry) { return static_cast<int>(std::trunc(entry.Value)); }

}  // namespace

void HeroResetWindow::Show(Ptr<SC_HeroRsestView> data, int heroId) {
  _data = std::move(data);
  _heroId = heroId;
  if (!_pool) _pool = std::make_unique<GoPool<ItemShowView>>(itemMod);
  // Returns the views of an earlier preview before the empty check, so none of them remain when
  // there is nothing to show.
  _pool->RecycleAll();
  _shown.clear();
  const bool empty = !_data || _data->Items.empty();
  Empy->SetActive(empty);
  if (empty) {
    FinishWindow();
    UIUtils::SimpleTips(ToLanguage(kNothingToReturn), 0.6f, 1.2f);
    return;
  }
  for (const auto& entry : _data->Items) {
    const auto view = _pool->Get(true);
    view->SetConfigId(entry->Key, Count(*entry), true);
    _shown.push_back(view);
  }
  const auto hero = ToHeroDefine(heroId);
  const std::string price = hero ? hero->Rsest : std::string();
  // The price is written "item:count", so "12:30" needs 30 of item 12. Without a colon, or for a
  // hero without a row, the count is 0 and the price always counts as met.
  const size_t colon = price.find(':');
  const int item = ParseInt(std::string_view(price).substr(0, colon));
  const int needed = colon == std::string::npos ? 0 : ParseInt(std::string_view(price).substr(colon + 1));
  const int owned = UIUtils::GetItemNumByConfigId(item);
  // Decided once per Show; the click tests this stored result and does not count the bag again.
  isItemEnouph = owned >= needed;
  itemNeedTxt->SetText("<color=" + std::string(owned < needed ? "#ff0000" : "#00ff00") + ">" +
                       UIUtils::ResourceFormatByInt(needed) + "</color>/" + UIUtils::ResourceFormatByInt(owned));
  if (const auto row = ToItemDefine(item)) Icon->SetSprite(UIUtils::GetIconByString(row->IconName));
}

void HeroResetWindow::OnResetClicked() {
  if (!isItemEnouph) {
    UIUtils::SimpleTips(ToLanguage(kItemsShort), 0.6f, 1.2f);
    return;
  }
  // The window finishes before the question appears, so declining does not bring the player back
  // to the preview.
  FinishWindow();
  UIUtils::MsgWindowAsk(ToLanguage(kResetAsk), {this, [this] { Reset(); }}, {});
}

Task<> HeroResetWindow::Reset() {
  const auto reply = co_await SendWithAwaiter<SC_OperState>(this, CS_HeroRsest{.IsView = 1, .HeroId = _heroId}, true);
  // Without a reply of state 1 no items are announced.
  if (!reply.IsSuccess() || reply.Result->State != 1 || !_data) co_return;
  for (const auto& entry : _data->Items) UIUtils::SimpleItemTips(entry->Key, Count(*entry), 0.2f, 2);
}

void HeroResetWindow::OnClose() { FinishWindow(); }

}  // namespace game
