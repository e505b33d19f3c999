/*
 * Lists the arena's top players and lets the player send one of them a mail of praise. InitWindow
 * takes the panel that PvpManager also holds and copies its entries into rows. A tap on a row goes
 * to the manager, which remembers the choice and calls back OpenMailWindow; sending goes through
 * the manager too. After a success it has edited the shared panel, so it calls InitWindow to
 * rebuild the rows and then closes the mail panel.
 */
#include "pve/arena/WorshipWindow.h"

#include "assets/AC_UI.h"
#include "common/text/Format.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "guild/OwnPlayer.h"
#include "network/GameDocument.h"
#include "protocol/player/Player.h"
#include "protocol/pve/Arena.h"
#include "pve/arena/PvpManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"

namespace game {

COMPONENT(WorshipListItem, BaseListViewItem, FIELDS(name, level, power, count, rank, rankImage, icon, mobaiBtn),
          ACTIONS(OnClick_MoBai));
COMPONENT(WorshipWindow, WindowBase, FIELDS(showList, mailWindow, inputTitle, inputContent),
          ACTIONS(OnClick_Close, OnClick_SendMoBaiMail, OnClick_CancelMoBai));

namespace {

constexpr TextId kMailTitle{15876}, kMailPraise{15877}, kNoWorshipLeft{15878};
// The badges of the first five places.
constexpr std::string_view kBadges[] = {"TY211_Champion", "TY212_Runner", "TY213_Third", "TY213_Four", "TY213_Five"};

PvpManager& Arena() { return *GameDocument::Instance()->PvpManager; }

}  // namespace

// ---- A row

void WorshipListItem::SetData(const std::any& entry, Ref<ListView> listView) {
  BaseListViewItem::SetData(entry, listView);
  const auto* value = DataAs<Ptr<WorshipRankData>>(entry);
  // An entry of another type clears the row's data, which makes its button do nothing.
  data = value ? *value : nullptr;
  if (data) UpdateInfo();
}

void WorshipListItem::UpdateInfo() {
  icon->SetSprite(UIUtils::GetIconByString(data->Head));
  UIUtils::SetPlayerText(name, data->Name);
  level->SetText(Format("Lv. {0}", data->Level));
  power->SetText(Format("{0}", data->Power));
  count->SetText(Format("{0}", data->Num));
  rank->SetText(Format("{0}", data->rank));
  // The limit follows the table: places 1 to 5 show a badge, place 6 onwards the number. Just one
  // of the two is active.
  const bool badged = data->rank >= 1 && data->rank <= static_cast<int>(std::size(kBadges));
  rankImage->SetActive(badged);
  rank->SetActive(!badged);
  if (badged) {
    // Place 1 takes entry 0; the check above keeps the index inside the table.
    rankImage->SetSprite(AC_UI::GetAssetFromUI<Sprite>(kBadges[data->rank - 1]));
    rankImage->SetNativeSize();
  }
  const auto player = OwnPlayerData();
  // Greyed when no worships were left at the time the list was built, or when the row is the
  // player's own.
  const bool usable = data->canUse && !(player && player->Id == data->Id);
  mobaiBtn->SetStatus(!usable, !usable);
}

void WorshipListItem::OnClick_MoBai() {
  // The manager keeps this row's data, so the choice survives a rebuild of the list.
  if (data) Arena().OpenMoBaiMail(data);
}

// ---- The window

void WorshipWindow::InitWindow(Ptr<SC_GetMobaiPanel> panel) {
  data = std::move(panel);
  UpdateShowList();
}

void WorshipWindow::UpdateShowList() {
  // Built afresh each time, because the rows are copies and do not follow later changes to the
  // panel.
  rows_.clear();
  if (data) {
    for (int i = 0; i < data->Infos.Count(); ++i) {
      const auto& info = data->Infos[i];
      // A skipped entry still uses up its place: with the second one empty, the next row has rank
      // 3. PvpManager::Send_MoBai relies on this, since it finds the entry at place minus one.
      if (!info) continue;
      rows_.push_back(New<RankData>(RankData{.Id = info->Id,
                                             .Name = info->Name,
                                             .Head = info->Head,
                                             .Power = info->Power,
                                             .Level = info->Level,
                                             .Num = info->Num,
                                             .rank = i + 1,
                                             .canUse = data->CanMobaiNum > 0}));
    }
  }
  showList->UpdateList(rows_);
}

// Fills both fields with the default mail, the content being the player's name followed by the
// praise. It runs at each opening, so text typed earlier is replaced.
void WorshipWindow::UpdateShowInfo() {
  inputTitle->SetText(ToLanguage(kMailTitle));
  const auto player = OwnPlayerData();
  inputContent->SetText(Concat(player ? player->Name : std::string(), ToLanguage(kMailPraise)));
}

void WorshipWindow::OpenMailWindow() {
  // Asks the panel rather than the row, so worships used since the list was built count. With none
  // left the player gets a tip and the mail panel stays as it is.
  if (!data || data->CanMobaiNum < 1) return UIUtils::SimpleTips(ToLanguage(kNoWorshipLeft));
  UpdateShowInfo();
  mailWindow->SetActive(true);
}

void WorshipWindow::CloseMailWindow() { mailWindow->SetActive(false); }

void WorshipWindow::OnClick_Close() { FinishWindow(); }

// The mail panel is not closed here: the manager does that after a success, and on a failure the
// typed text remains.
Task<> WorshipWindow::OnClick_SendMoBaiMail() { co_await Arena().Send_MoBai(inputTitle->Text(), inputContent->Text()); }

void WorshipWindow::OnClick_CancelMoBai() { CloseMailWindow(); }

}  // namespace game
