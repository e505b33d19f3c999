/*
 * Holds a client-side picture of the hero party and tells registered listeners when it changes.
 * Selecting a hero stores the id and then notifies, while favour and party times are plain maps
 * that their owner fills and announces through the CallListeners methods. Hero rows come from the
 * config table once, through HeroConfigDic, and GetSelectedHero looks the selection up there. The
 * invite, recruit and message methods do nothing.
 */
#include "heroes/recruit/HeroPartyManager.h"

#include "common/time/DateTimeUtils.h"
#include "config/heroes/Heroes.h"
#include "config/store/ConfigFacade.h"
#include "config/store/TableLoader.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

namespace {
constexpr TextId kFavourFull{10392};
}  // namespace

float HeroPartyData::GetTimeCountDown() const {
  // Seconds left are the received span less the time since it came: a lastTime of 600 stamped at
  // 1000 gives 555 at 1045. The result turns negative once the span has run out.
  return static_cast<float>(lastTime - (DateTimeUtils::NowDateTimestampInSec() - NearlyUpdataTime));
}

void HeroPartyManager::SetSelectedHeroConfigId(int heroId) {
  // The id is stored first, so a listener that reads the selection during the call sees the new
  // one.
  _selectedHeroConfigId = heroId;
  CallListenersSelect();
}

const std::map<int, Maybe<const HeroDefine>>& HeroPartyManager::HeroConfigDic() {
  if (!_heroConfigDic) {
    auto& heroes = _heroConfigDic.emplace();
    for (const auto& row : TableLoader::Config().Hero()) {
      // try_emplace keeps the first row if an id repeats.
      if (row->Type >= 1 && row->Type <= 3) heroes.try_emplace(row->Id, row);
    }
  }
  return *_heroConfigDic;
}

Maybe<const HeroDefine> HeroPartyManager::GetSelectedHero() {
  // -1 stands for no selection; an id outside types 1 to 3 also ends in null, through the failed
  // lookup below.
  if (_selectedHeroConfigId == -1) return nullptr;
  const auto& heroes = HeroConfigDic();
  const auto found = heroes.find(_selectedHeroConfigId);
  return found == heroes.end() ? nullptr : found->second;
}

int HeroPartyManager::GetHeroFeel(int heroId) const {
  const auto found = heroFeelDic.find(heroId);
  return found == heroFeelDic.end() ? 0 : found->second;
}

// Sets the favour to this value instead of adding to it, and notifies nobody; the caller announces
// the change.
void HeroPartyManager::ChangeHeroFeel(int heroID, int feel) { heroFeelDic[heroID] = feel; }

Ptr<HeroPartyData> HeroPartyManager::GetHeroPartyData(int heroID) const {
  const auto found = heropartyDataDic.find(heroID);
  return found == heropartyDataDic.end() ? nullptr : found->second;
}

void HeroPartyManager::CallListenersSelect() {
  // Walks a copy, so a listener may add or remove entries while it is called. One removed during
  // the round is still called in it, and must live until the round ends.
  for (PartyListener* listener : List<PartyListener*>(Listeners)) listener->OnSelectChanged();
}

void HeroPartyManager::CallListenersOneHeroData(int heroID) {
  for (PartyListener* listener : List<PartyListener*>(Listeners)) listener->OnOneHeroDataChanged(heroID);
}

void HeroPartyManager::CallListenersAllHeroData() {
  for (PartyListener* listener : List<PartyListener*>(Listeners)) listener->OnAllDataChanged();
}

Task<> HeroPartyManager::GiveItemToHero(int, int) {
  const auto hero = GetSelectedHero();
  if (hero && GetHeroFeel(hero->Id) >= hero->NeedFeel) UIUtils::SimpleTips(ToLanguage(kFavourFull), 0.6f, 1.2f);
  co_return;
}

Task<> HeroPartyManager::InviteHero(int) { co_return; }

Task<> HeroPartyManager::RecruitHero(int) { co_return; }

void HeroPartyManager::OnMessageGet() {}

}  // namespace game
