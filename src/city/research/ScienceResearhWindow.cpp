#include "city/research/ScienceResearhWindow.h"

#include <cmath>
#include "config/items/ItemIds.h"

#include "city/buildings/BuildingManager.h"
#include "city/hud/AdditiveTypeDefine.h"
#include "city/hud/BuffManager.h"
#include "city/research/ScienceInfoPanels.h"
#include "city/research/ScienceManager.h"
#include "city/research/ScienceSpeedUpMenu.h"
#include "city/speedup/SpeedUpWindow.h"
#include "config/app/Global.h"
#include "config/city/Science.h"
#include "config/store/TableLoader.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Descriptions.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/TextEffects.h"

namespace game {

RECORD(ScienceResearhWindow::TransformData,
       FIELDS(topInfo, scrollInfo, maxLbl, bottomObj, closeBtn, reseasrchBtn, researchImmediatelyBtn, normalIconImg,
              specialIconImg, normalNumLbl, specialNumLbl));
COMPONENT(ScienceResearhWindow, WindowBase, FIELDS(data), ACTIONS(CloseBtn, ResearchBtn, ReseaarchImmediatelyBtn));
RECORD(ScienceResearhingWindow::TransformData,
       FIELDS(topInfo, scrollInfo, closeBtn, speedBtn, cancleBtn, researchLbl, slider, time));
COMPONENT(ScienceResearhingWindow, WindowBase, FIELDS(data), ACTIONS(CloseBtn, SpeedBtn, CancleBtn));

namespace {
constexpr int32_t kCollegeLand = 106;
constexpr int32_t kLearn = 1, kBuy = 2, kCancel = 3;
constexpr TextId kRefused{10766};
constexpr TextId kResearching{10768}, kResearchComplete{10769};
constexpr TextId kFinished{10770};
constexpr TextId kAlreadyComplete{10771};
constexpr TextId kAskCancel{10772};
constexpr TextId kCancelled{10775};
constexpr TextId kShortOfResources{10780};
constexpr TextId kAskBuy{10782};
constexpr TextId kStarted{10785};
constexpr TextId kAtHighestLevel{10945};

ScienceManager& Research() { return *GameDocument::Instance()->ScienceManager; }

std::string NameOf(const Ptr<ScienceBlockData>& item) { return ToLanguage(item->scienceDefine->DesId); }

void Tip(TextId id, const Ptr<ScienceBlockData>& item) { UIUtils::SimpleTips(FormatText(id, NameOf(item))); }

int32_t Held(int32_t type) {
  const auto entry = GameDocument::Instance()->PlayerManager->ResourceDataDic.Find(static_cast<ItemResType>(type));
  return entry && *entry ? (*entry)->Num() : 0;
}

Maybe<const ScienceLevelDefine> LevelRow(const ScienceBlockData& item, int level) {
  return ScienceManager::GetScienceLevelDefine(item.Id, level);
}
}  // namespace

// Starting a research.

int ScienceResearhWindow::ResearchSeconds(const ScienceLevelDefine& next) {
  return UIUtils::ToTimeWithBuffAndBuild(next.NeedTime, AdditiveTypeDefine::TimeScience, kCollegeLand);
}

void ScienceResearhWindow::DoEnable() {
  WindowBase::DoEnable();
  GameDocument::Instance()->PlayerManager->resourceEvent.Add(this, [this](const auto&) { UpdateGoldPrice(); });
  Research().DataChange.Add(this, &ScienceResearhWindow::UpdateData);
}

void ScienceResearhWindow::DoDisable() {
  WindowBase::DoDisable();
  if (const auto document = GameDocument::Instance()) {
    if (document->PlayerManager) document->PlayerManager->resourceEvent.RemoveAll(this);
    if (document->ScienceManager) document->ScienceManager->DataChange.RemoveAll(this);
  }
}

void ScienceResearhWindow::DoReactive() {
  WindowBase::DoReactive();
  UpdateData();
}

void ScienceResearhWindow::SetData(const Ptr<ScienceBlockData>& item) {
  if (!item) return;
  scienceData = item;
  currentLevelDefine = item->level() > 0 ? LevelRow(*item, item->level()) : nullptr;
  nextLevelDefine = item->isMaxLevel() ? nullptr : LevelRow(*item, item->level() + 1);
  InitData();
}

void ScienceResearhWindow::InitData() {
  data.topInfo->SetData(scienceData, currentLevelDefine, nextLevelDefine);
  if (scienceData->isMaxLevel()) return ShowMax(true);
  itemDatas = Research().GetItemDatas(scienceData, nextLevelDefine);
  InitBottom();
  ShowMax(false);
  data.scrollInfo->SetData(itemDatas, false);
}

void ScienceResearhWindow::ShowMax(bool shown) {
  data.maxLbl->SetActive(shown);
  data.bottomObj->SetActive(!shown);
  data.scrollInfo->node->SetActive(!shown);
}

void ScienceResearhWindow::InitBottom() {
  SetSpecialLable();
  const int seconds = nextLevelDefine ? ResearchSeconds(*nextLevelDefine) : 0;
  data.normalNumLbl->SetText(UIUtils::ToTimespanFormatStrInShort(seconds, false));
}

void ScienceResearhWindow::SetSpecialLable() {
  goldPrice = 0;
  needRes = false;
  const auto& buffs = *GameDocument::Instance()->BuffManager;
  for (const auto& row : itemDatas) {
    if (row->type != ScienceScrollItemData::Type::Resource) continue;
    const int have = Held(row->id);
    const int need = buffs.GetCurrentValueByType(row->needCount, AdditiveTypeDefine::UseScience, false);
    goldPrice += UIUtils::GetValueByID(row->id) * static_cast<float>(std::max(0, need - have));
    if (have < need) needRes = true;
  }
  const int seconds = nextLevelDefine ? ResearchSeconds(*nextLevelDefine) : 0;
  goldPrice += TableLoader::GlobalConfig().TimeToWorth * static_cast<float>(seconds);
  // Rounded down, unlike the other gold prices.
  const float gold = UIUtils::GetValueByID(kGold);
  goldPrice = gold == 0 ? 0 : std::floor(goldPrice / gold);
  data.specialNumLbl->SetText(UIUtils::GetItemNumNeedString(static_cast<int>(goldPrice), kGold, false));
}

void ScienceResearhWindow::UpdateGoldPrice() {
  if (scienceData && !scienceData->isMaxLevel()) SetSpecialLable();
}

void ScienceResearhWindow::UpdateData() {
  if (scienceData) SetData(Research().GetDataById(scienceData->Id));
}

Task<> ScienceResearhWindow::ResearchBtn() {
  const auto item = scienceData;
  if (!item) co_return;
  if (!co_await Research().LearnScienceAsync(item->Id, kLearn)) co_return Tip(kRefused, item);
  UIManager::Instance().OpenWindow<ScienceResearhingWindow>(
      [item](Ref<ScienceResearhingWindow> window) { window->SetData(item); }, kReplaceTop);
  // After the opening, which drops the tips still waiting.
  Tip(kStarted, item);
}

// The question follows the price while it is open: resources that arrive meanwhile lower it, as they lower what the
// server takes.
void ScienceResearhWindow::ReseaarchImmediatelyBtn() {
  if (!scienceData) return;
  const Callback<int64_t()> price{this, [this] { return static_cast<int64_t>(goldPrice); }};
  const Callback<std::string(int64_t)> question{
      this, [this](int64_t gold) {
        return FormatText(kAskBuy, gold, needRes ? ToLanguage(kShortOfResources) : std::string(),
                          scienceData ? NameOf(scienceData) : std::string());
      }};
  // A research that costs nothing at once is still asked for, at its price of 0.
  if (price() <= 0) {
    UIUtils::MsgWindowAsk(question(0), {this, [this] { ReseaarchImmediately(); }}, {});
    return;
  }
  UIUtils::MsgWindowAskFinishNow(price, question, {this, [this](int64_t) { ReseaarchImmediately(); }});
}

Task<> ScienceResearhWindow::ReseaarchImmediately() {
  const auto item = scienceData;
  if (!item) co_return;
  if (!co_await Research().LearnScienceAsync(item->Id, kBuy)) co_return Tip(kRefused, item);
  UpdateData();
  Tip(kFinished, item);
}

void ScienceResearhWindow::CloseBtn() { FinishWindow(); }

// The research under way.

void ScienceResearhingWindow::OnAwake() {
  WindowBase::OnAwake();
  ResearchingLbl = ToLanguage(kResearching);
  ResearchCompleteLbl = ToLanguage(kResearchComplete);
}

void ScienceResearhingWindow::DoEnable() {
  WindowBase::DoEnable();
  Research().LearnComplete.Add(this, &ScienceResearhingWindow::LearnComplete);
  Research().OnScienceSpeedUpChange.Add(this, &ScienceResearhingWindow::UpdateData);
}

void ScienceResearhingWindow::DoDisable() {
  WindowBase::DoDisable();
  // Finished, it goes back to the pool: the next research it opens for must not find this one's item, or the closing
  // of the detail under it, which brings it back to the top, would finish it on this research's end.
  if (winStatus == WindowStatus::End) scienceData = nullptr;
  if (const auto document = GameDocument::Instance(); document && document->ScienceManager) {
    document->ScienceManager->LearnComplete.RemoveAll(this);
    document->ScienceManager->OnScienceSpeedUpChange.RemoveAll(this);
  }
}

void ScienceResearhingWindow::DoReactive() {
  WindowBase::DoReactive();
  UpdateData();
}

void ScienceResearhingWindow::SetData(const Ptr<ScienceBlockData>& item) {
  if (!item) return;
  isComplete = false;
  scienceData = item;
  currentLevelDefine = item->level() > 0 ? LevelRow(*item, item->level()) : nullptr;
  if (item->isMaxLevel()) {
    FinishWindow();
    return Tip(kAtHighestLevel, item);
  }
  nextLevelDefine = LevelRow(*item, item->level() + 1);
  InitData();
}

void ScienceResearhingWindow::InitData() {
  data.researchLbl->SetText(ResearchingLbl);
  data.topInfo->SetData(scienceData, currentLevelDefine, nextLevelDefine);
  itemDatas = Research().GetItemDatas(scienceData, nextLevelDefine);
  data.scrollInfo->SetData(itemDatas, true);
  InitBottom();
}

void ScienceResearhingWindow::InitBottom() { SetCountDownTimer(); }

void ScienceResearhingWindow::SetCountDownTimer() {
  data.time->node->SetActive(true);
  const auto countDown = data.time->node->GetOrAdd<UITextTime>();
  countDown->SetTimeWithTarMilliTimestamp(scienceData->levelUpTime,
                                          Callback<void(int64_t)>(this, &ScienceResearhingWindow::OnRemaining));
}

void ScienceResearhingWindow::OnRemaining(int64_t milliseconds) {
  const int64_t t = std::max<int64_t>(milliseconds, 0);
  if (t < 1) {
    data.slider->SetFillAmount(1);
    return CountDownComplete();
  }
  const int64_t seconds = t / 1000;
  data.time->SetText(UIUtils::ToTimespanFormatStrInShort(static_cast<int>(seconds), false));
  const float total = nextLevelDefine ? static_cast<float>(nextLevelDefine->NeedTime) : 0;
  // A level without a duration has nothing to measure against.
  data.slider->SetFillAmount(total <= 0 ? 1 : std::min(1.0f, 1 - static_cast<float>(seconds) / total));
}

void ScienceResearhingWindow::CountDownComplete() {
  isComplete = true;
  data.time->node->SetActive(false);
  data.researchLbl->SetText(ResearchCompleteLbl);
}

void ScienceResearhingWindow::SpeedBtn() {
  if (isComplete) return UIUtils::SimpleTips(ToLanguage(kAlreadyComplete));
  SpeedUpWindow::Open(
      New<ScienceSpeedUpMenu>(scienceData, Callback<void(bool)>(this, &ScienceResearhingWindow::SpeedMenuCallBack)));
}

void ScienceResearhingWindow::SpeedMenuCallBack(bool done) {
  if (!done || !scienceData) return;
  scienceData = Research().GetDataById(scienceData->Id);
  TellFinished();
}

void ScienceResearhingWindow::CancleBtn() {
  if (isComplete) return UIUtils::SimpleTips(ToLanguage(kAlreadyComplete));
  if (!scienceData) return;
  UIUtils::MsgWindowAsk(FormatText(kAskCancel, NameOf(scienceData)), Action(this, [this] { Cancle(); }), {});
}

Task<> ScienceResearhingWindow::Cancle() {
  const auto item = scienceData;
  if (!item || !co_await Research().LearnScienceAsync(item->Id, kCancel)) co_return;
  FinishWindow();
  Tip(kCancelled, item);
}

void ScienceResearhingWindow::LearnComplete() { TellFinished(); }

void ScienceResearhingWindow::TellFinished() {
  const auto item = scienceData;
  FinishWindow();
  if (item) Tip(kFinished, item);
}

void ScienceResearhingWindow::UpdateData() {
  if (!scienceData) return;
  scienceData = Research().GetDataById(scienceData->Id);
  if (scienceData && scienceData->learning) return SetCountDownTimer();
  FinishWindow();
}

void ScienceResearhingWindow::CloseBtn() { FinishWindow(); }

}  // namespace game
