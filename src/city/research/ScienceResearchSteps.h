#pragma once

#include "city/research/ScienceBlockData.h"
#include "city/research/ScienceInfoPanels.h"
#include "city/research/ScienceManager.h"
#include "common/Prelude.h"
#include "common/text/TextId.h"
#include "config/Fwd.h"
#include "engine/canvas/Image.h"
#include "engine/text/Text.h"
#include "ui/helpers/Formats.h"

// The steps that the research detail panels share, whether they stand as windows of their own or inside the research
// window. A panel keeps `data`, `scienceData`, the two level rows and `itemDatas` under the same names.
namespace game::research {

inline constexpr int32_t kCollegeLand = 106;
inline constexpr int32_t kLearn = 1, kBuy = 2, kCancel = 3;
inline constexpr TextId kAskBuyInView{10761};
inline constexpr TextId kDoneInView{10763};
inline constexpr TextId kRefused{10766};
inline constexpr TextId kResearching{10768}, kResearchComplete{10769};
inline constexpr TextId kFinished{10770};
inline constexpr TextId kAlreadyComplete{10771};
inline constexpr TextId kAskCancel{10772};
inline constexpr TextId kCancelled{10775};
inline constexpr TextId kShortOfResources{10780};
inline constexpr TextId kAskBuy{10782};
inline constexpr TextId kStarted{10785};
inline constexpr TextId kAtHighestLevel{10945};

ScienceManager& Research();
std::string NameOf(const Ptr<ScienceBlockData>& item);
/// A floating tip of the text formatted with the technology's name.
void Tip(TextId id, const Ptr<ScienceBlockData>& item);
/// What the player holds of a resource type; 0 for one never seen.
int32_t Held(int32_t type);
/// The row of the level the technology stands at; none at level 0.
Maybe<const ScienceLevelDefine> CurrentLevel(const ScienceBlockData& item);
/// The row of the level above; none past the table's last.
Maybe<const ScienceLevelDefine> LevelAbove(const ScienceBlockData& item);
/// The gold value of what the resource rows ask beyond what is held, each need first passed through `need`; sets
/// `anyShort` when something is missing.
float ShortfallWorth(const List<Ptr<ScienceScrollItemData>>& rows, const std::function<int(int)>& need, bool& anyShort);
/// Adds the worth of the research seconds and turns the sum into whole gold.
float WholeGoldPrice(float worth, int seconds);
/// Asks before learning at once for gold; the question follows the price while it is open, and a price of 0 is
/// still asked for.
void AskToFinishNow(Object* owner, Callback<int64_t()> price, Callback<std::string(int64_t)> question,
                    Action confirmed);
/// Shows the time text and aims its count-down at the end of the research.
void StartCountDown(Text& time, int64_t levelUpTime, Callback<void(int64_t)> onRemaining);
/// Writes the time left and the bar for the milliseconds left; true, with a full bar, once nothing is left.
bool ShowRemaining(int64_t milliseconds, Text& time, Image& slider, Maybe<const ScienceLevelDefine> next);
/// The state labels of a research under way.
void ReadStateTexts(std::string& running, std::string& complete);
/// Refused once the count-down has reached zero; otherwise asks whether to cancel the item's research.
void AskToCancel(bool complete, const Ptr<ScienceBlockData>& item, Action confirmed);
/// Refused once the count-down has reached zero; otherwise opens the speed-up window on the item's research.
void OpenSpeedUp(bool complete, const Ptr<ScienceBlockData>& item, Callback<void(bool)> done);

/// Sends a learn request of that mode; a refusal, a time-out or a failed send is told and gives false.
Task<bool> Learn(Ptr<ScienceBlockData> item, int32_t mode);

/// Works the price out again, unless the item is at its highest level.
template <class Panel>
void RefreshPrice(Panel& panel) {
  if (panel.scienceData && !panel.scienceData->isMaxLevel()) panel.SetSpecialLable();
}

/// Fills the panel again from the item as the research data holds it now.
template <class Panel>
void RefetchLearnItem(Panel& panel) {
  if (panel.scienceData) panel.SetData(Research().GetDataById(panel.scienceData->Id));
}

/// Keeps the item of a learn panel with its level rows (none above the highest level) and fills the panel.
template <class Panel>
void KeepLearnItem(Panel& panel, const Ptr<ScienceBlockData>& item) {
  panel.scienceData = item;
  panel.currentLevelDefine = CurrentLevel(*item);
  panel.nextLevelDefine = item->isMaxLevel() ? nullptr : LevelAbove(*item);
  panel.InitData();
}

/// The price, then the research time of the panel's own reckoning.
template <class Panel>
void FillLearnBottom(Panel& panel, bool secondsAlways) {
  panel.SetSpecialLable();
  const int seconds = panel.nextLevelDefine ? Panel::ResearchSeconds(*panel.nextLevelDefine) : 0;
  panel.data.normalNumLbl->SetText(UIUtils::ToTimespanFormatStrInShort(seconds, secondsAlways));
}

template <class Panel>
void ShowMaxOn(Panel& panel, bool shown) {
  panel.data.maxLbl->SetActive(shown);
  panel.data.bottomObj->SetActive(!shown);
  panel.data.scrollInfo->node->SetActive(!shown);
}

/// Fills a learn panel from its item and level rows; at the highest level only the top panel and the notice.
template <class Panel>
void FillLearnPanel(Panel& panel) {
  panel.data.topInfo->SetData(panel.scienceData, panel.currentLevelDefine, panel.nextLevelDefine);
  if (panel.scienceData->isMaxLevel()) return panel.ShowMax(true);
  panel.itemDatas = Research().GetItemDatas(panel.scienceData, panel.nextLevelDefine);
  panel.InitBottom();
  panel.ShowMax(false);
  panel.data.scrollInfo->SetData(panel.itemDatas, false);
}

/// Fills a panel of the research under way and starts its count-down.
template <class Panel>
void FillResearchingPanel(Panel& panel) {
  panel.data.researchLbl->SetText(Panel::ResearchingLbl);
  panel.data.topInfo->SetData(panel.scienceData, panel.currentLevelDefine, panel.nextLevelDefine);
  panel.itemDatas = Research().GetItemDatas(panel.scienceData, panel.nextLevelDefine);
  panel.data.scrollInfo->SetData(panel.itemDatas, true);
  panel.InitBottom();
}

/// Aims the panel's count-down at the end of its item's research; the panel turns complete once nothing is left.
template <class Panel>
void CountDownOn(Panel& panel) {
  StartCountDown(*panel.data.time, panel.scienceData->levelUpTime,
                 Callback<void(int64_t)>(&panel, [&panel](int64_t milliseconds) {
                   if (ShowRemaining(milliseconds, *panel.data.time, *panel.data.slider, panel.nextLevelDefine)) {
                     panel.CountDownComplete();
                   }
                 }));
}

template <class Panel>
void CompleteCountDownOn(Panel& panel) {
  panel.isComplete = true;
  panel.data.time->node->SetActive(false);
  panel.data.researchLbl->SetText(Panel::ResearchCompleteLbl);
}

}  // namespace game::research
