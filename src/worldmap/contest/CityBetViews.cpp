/*
 * Fills three windows of the city contest from server replies: the amount to pledge, the pledges
 * made and the score ranking. The opener hands each window its reply through ShowData. In the
 * pledge window the slider and the plus and minus steps all change one count, which Submit checks
 * and sends through the manager. The two list windows drop empty entries and pass the rest to a
 * list view, whose rows unpack them in SetData.
 */
#include "worldmap/contest/CityBetViews.h"

#include <algorithm>
#include <cmath>

#include "common/time/DateTimeUtils.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/worldmap/CityContest.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/UISelectGroup.h"
#include "worldmap/contest/CityBetManager.h"

namespace game {

COMPONENT(CityBetViewWindow, WindowBase,
          FIELDS(cityIcon, cityName, lastText, minText, maxText, currentText, description, addBtn, reduceBtn, slider),
          ACTIONS(AddValue, ReduceValue, Submit, OnClick_Close));
COMPONENT(CityBetRecordListItem, BaseListViewItem, FIELDS(title, time, count));
COMPONENT(CityBetRecordListView, ClippedListView);
COMPONENT(CityBetRecordViewWindow, WindowBase, FIELDS(recordList), ACTIONS(OnClick_Close));
COMPONENT(CityBetScoreListItem, BaseListViewItem, FIELDS(group, rank, title, gangName, count));
COMPONENT(CityBetScoreListView, ClippedListView);
COMPONENT(CityBetScoreViewWindow, WindowBase, FIELDS(scoreList, myRank), ACTIONS(OnClick_Close));

namespace {

constexpr int kPledgeTerms = 20031;
constexpr TextId kChooseAmount{10971}, kFirstPledgeTooSmall{10974}, kNotAboveLast{10981}, kMyStanding{10954};
constexpr std::string_view kHighlight = "<color=#DDC089>{0}</color>";
constexpr std::string_view kRecordTime = "MM-dd HH:mm:ss";

std::string Highlight(int32_t value) { return fmt::format(fmt::runtime(kHighlight), value); }

}  // namespace

// ---- Pledging

void CityBetViewWindow::DoEnable() {
  // The handler added here is removed in DoDisable, so a window enabled again does not answer each
  // slider move twice.
  WindowBase::DoEnable();
  if (slider) slider->onValueChanged.Add(this, &CityBetViewWindow::SetValue);
}

void CityBetViewWindow::DoDisable() {
  WindowBase::DoDisable();
  if (slider) slider->onValueChanged.Remove(this, &CityBetViewWindow::SetValue);
}

// Zero until ShowData has brought the terms, which holds count at 0 in the handlers below.
int32_t CityBetViewWindow::HaveVie() const { return cityData ? cityData->HaveVie : 0; }

void CityBetViewWindow::ShowData(const Ptr<SC_CityVieReady>& terms) {
  if (!terms) return;
  cityData = terms;
  const Maybe<const MapCityDefine> row = ToMapCityDefine(terms->CityId);
  if (cityIcon) cityIcon->SetSprite(row ? UIUtils::GetIconByString(row->Icon) : nullptr);
  if (cityName) cityName->SetText(row ? ToLanguage(row->NameId) : std::string());
  if (lastText) lastText->SetText(fmt::format("{0}", terms->LastVie));
  if (minText) minText->SetText("0");
  if (maxText) maxText->SetText(fmt::format("{0}", terms->HaveVie));
  // The first offer is the smallest pledge, cut to what may be pledged: MinVie 500 with HaveVie
  // 2000 starts count at 500 and the slider at 0.25, while HaveVie 300 gives 300 and 1. With
  // HaveVie 0 the division is skipped, count is 0 and the slider is locked.
  const int32_t start = std::min(terms->MinVie, terms->HaveVie);
  const int32_t have = terms->HaveVie;
  MoveSlider(have != 0 ? std::min(1.f, static_cast<float>(start) / static_cast<float>(have)) : 1.f);
  count = start;
  ShowCount();
  UIUtils::SetText(description, kPledgeTerms);
  if (slider) slider->SetInteractable(have > 0);
}

void CityBetViewWindow::SetValue(float v) {
  // Moves made by MoveSlider stop here. Otherwise a count of 1 out of 3 would go out as a fraction
  // and come back through the truncation below, where rounding may cost it a unit.
  if (!setValue) return;
  const int32_t have = HaveVie();
  // Rounds down to whole units: 0.5 of 7 gives 3.
  count = std::min(have, static_cast<int32_t>(std::trunc(static_cast<float>(have) * v)));
  ShowCount();
}

void CityBetViewWindow::AddValue() {
  const int32_t have = HaveVie();
  count = std::min(count + 1, have);
  MoveSlider(have != 0 ? std::min(1.f, static_cast<float>(count) / static_cast<float>(have)) : 1.f);
  ShowCount();
}

void CityBetViewWindow::ReduceValue() {
  const int32_t have = HaveVie();
  // Goes down to 0 even where MinVie is higher; Submit judges the amount.
  count = std::max(count - 1, 0);
  MoveSlider(have != 0 ? std::max(0.f, static_cast<float>(count) / static_cast<float>(have)) : 1.f);
  ShowCount();
}

Task<> CityBetViewWindow::Submit() {
  if (!cityData) co_return;
  if (count < 1) {
    UIUtils::SimpleTips(fmt::format(fmt::runtime(kHighlight), ToLanguage(kChooseAmount)));
    co_return;
  }
  // The minimum binds the first pledge only. Once LastVie is 1 or more the next test decides:
  // after 500, a count of 500 is refused and 501 passes, since the amount sent is the new total
  // and not an addition.
  if (cityData->LastVie < 1 && count < cityData->MinVie) {
    UIUtils::SimpleTips(FormatText(kFirstPledgeTooSmall, Highlight(cityData->MinVie)));
    co_return;
  }
  if (count <= cityData->LastVie) {
    UIUtils::SimpleTips(FormatText(kNotAboveLast, Highlight(count), Highlight(cityData->LastVie)));
    co_return;
  }
  const Ref<GameDocument> document = GameDocument::Instance();
  if (!document || !document->CityBetManager) co_return;
  const Ref<CityBetViewWindow> self = this;
  // The wait comes first and self is tested after it, so a window that went away in the meantime
  // is not finished again. A pledge that fails leaves the window open with its count.
  if (co_await document->CityBetManager->CityView(cityData->CityId, count) && self) FinishWindow();
}

void CityBetViewWindow::OnClick_Close() { FinishWindow(); }

void CityBetViewWindow::MoveSlider(float v) {
  if (!slider) return;
  setValue = false;
  slider->SetValue(v);
  setValue = true;
}

void CityBetViewWindow::ShowCount() {
  if (currentText) currentText->SetText(fmt::format("{0}", count));
}

// ---- Pledge records

void CityBetRecordListItem::SetData(const std::any& entry, Ref<ListView> listView) {
  BaseListViewItem::SetData(entry, std::move(listView));
  const Ptr<CityVieJL>* record = DataAs<Ptr<CityVieJL>>(entry);
  data = record ? *record : nullptr;
  if (!data) return;
  UIUtils::SetPlayerText(title, data->GangName);
  if (time) time->SetText(DateTimeUtils::ToMilliDateTimeStrFormat(data->Time, kRecordTime));
  if (count) count->SetText(fmt::format("{0}", data->Gold));
}

void CityBetRecordListView::ShowData(const List<Ptr<CityVieJL>>& records) {
  datas = records;
  if (list) list->UpdateList(datas);
}

void CityBetRecordViewWindow::ShowData(const Ptr<SC_CityVieJL>& recordData) {
  List<Ptr<CityVieJL>> records;
  if (recordData) {
    for (const Ptr<CityVieJL>& record : recordData->Jilu) {
      if (record) records.push_back(record);
    }
  }
  if (recordList) recordList->ShowData(records);
}

void CityBetRecordViewWindow::OnClick_Close() { FinishWindow(); }

// ---- The score ranking

void CityBetScoreListItem::SetData(const std::any& entry, Ref<ListView> listView) {
  BaseListViewItem::SetData(entry, listView);
  const auto* scored = DataAs<std::pair<int32_t, Ptr<CityScoreJL>>>(entry);
  data = scored ? scored->second : nullptr;
  if (!data) return;
  // Counts from 0: index 0 gives mask 1, index 2 gives 4, and index 9 is cut to 3 and gives 8
  // while its text reads 10.
  index = scored->first;
  // The first three places have badges of their own; the others share the fourth.
  if (group) group->Show(1 << std::min(3, index));
  if (rank) rank->SetText(fmt::format("{0}", index + 1));
  UIUtils::SetPlayerText(title, data->Name);
  UIUtils::SetPlayerText(gangName, data->GangName);
  if (count) count->SetText(fmt::format("{0}", data->Score));
}

void CityBetScoreListView::ShowData(const List<Ptr<CityScoreJL>>& scores) {
  datas = scores;
  if (!list) return;
  List<std::pair<int32_t, Ptr<CityScoreJL>>> rows;
  // The place travels with the score as a pair, and this type must match the one
  // CityBetScoreListItem::SetData unpacks.
  for (int i = 0; i < datas.Count(); ++i) rows.emplace_back(i, datas[i]);
  list->UpdateList(rows);
}

void CityBetScoreViewWindow::ShowData(const Ptr<SC_CityScoreJL>& recordData) {
  List<Ptr<CityScoreJL>> scores;
  if (recordData) {
    for (const Ptr<CityScoreJL>& score : recordData->Jilu) {
      // Empty entries go before places are counted, so the ranking has no gaps: A, none, B puts A
      // first and B second.
      if (score) scores.push_back(score);
    }
  }
  if (scoreList) scoreList->ShowData(scores);
  if (myRank) myRank->SetText(recordData ? FormatText(kMyStanding, recordData->MyScore, recordData->MySort) : "");
}

void CityBetScoreViewWindow::OnClick_Close() { FinishWindow(); }

}  // namespace game
