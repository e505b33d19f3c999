// Heroes posted to city buildings. Only an idle hero can be posted; the one it replaces goes back to idle. The
// building's bonus is worked out from the hero's attribute with its row's formula, as the client previews it.

#include <algorithm>
#include <cmath>

#include "config/city/Buildings.h"
#include "config/city/DispatchOrder.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Resources.h"
#include "protocol/heroes/Heroes.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/Heroes.h"

namespace sandbox {
namespace {

int Bonus(const BuildingConfigDefine& row, const HeroInfoOne& hero) {
  const auto prop = hero.Props.Find([&](const Ptr<Propertys>& p) { return p->Key == row.Prefer; });
  if (!prop || std::fabs(row.NumA) < 0.001f) return 0;
  return static_cast<int>(std::floor(((prop->Value / row.NumA) * row.NumB + row.NumC) * 100.f));
}

void SetState(Player& player, const Ptr<HeroInfoOne>& hero, HeroState state) {
  hero->State = state;
  player.Send(SC_HeroInfoOne{.HeroInfoOne = hero});
}

bool Dispatch(Player& player, const CS_HeroDispatch& request) {
  auto& city = player.State<SC_TerritoryInfo>();
  const auto building = city.BuildingData.Find([&](const Ptr<BuildingData>& data) { return data->Id == request.Id; });
  if (!building) return false;
  const auto row = FindRow(&BuildingConfigDefine::Id, building->BuildingType);
  if (!row || row->BigType == 0) return false;
  Ptr<HeroInfoOne> hero;
  if (request.HeroId > 0) {
    hero = OwnedHero(player, request.HeroId);
    if (!hero || !HeroIsIdle(player, request.HeroId)) return false;
  }
  if (const auto previous = building->GeneralId > 0 ? OwnedHero(player, building->GeneralId) : Ptr<HeroInfoOne>())
    SetState(player, previous, HeroState::Idle);
  if (hero) SetState(player, hero, HeroState::Dispatch);
  building->GeneralId = request.HeroId > 0 ? request.HeroId : 0;
  building->Additive = hero ? Bonus(*row, *hero) : 0;
  player.Send(SC_RefreshOneBuild{.Build = building});
  return true;
}

// A hero posted to a building serves there until it is recalled or replaced.
const HeroClaim kPostClaim("building post", [](Player& player, int64_t hero) {
  return HeroInState(player, hero, {HeroState::Dispatch});
});

// The dispatch window's tip on a post whose order is unmet.
constexpr int kNeedBuildingForDispatch = 10436;

// A building of the city that takes a hero, as the dispatch window lists it, and whose post's order stands (a
// building of the type it names at its level or above); the window shows the other posts locked, with the order.
Verdict TakesAHero(Player& player, int64_t id) {
  const auto& buildings = player.State<SC_TerritoryInfo>().BuildingData;
  const auto building = buildings.Find([&](const Ptr<BuildingData>& data) { return data->Id == id; });
  const auto row = building ? FindRow(&BuildingConfigDefine::Id, building->BuildingType) : nullptr;
  if (!row || row->BigType == 0) return Refuse("a building that takes no hero");
  const auto order = game::dispatch_order::OrderOf(row->Order);
  int best = 0;
  for (const auto& other : buildings) {
    if (game::dispatch_order::TypeMatches(other->BuildingType, order.type)) best = std::max(best, other->Level);
  }
  return Unless(row->Order.empty() || best >= order.level, "a post whose order is unmet", kNeedBuildingForDispatch);
}

// An idle hero to post; 0 recalls the one posted there, whose remove button shows only then.
Verdict HeroToPost(Player& player, const CS_HeroDispatch& request, int64_t heroId) {
  if (heroId != 0) return Unless(HeroIsIdle(player, heroId), "a hero not idle");
  const auto building = player.State<SC_TerritoryInfo>().BuildingData.Find(
      [&](const Ptr<BuildingData>& data) { return data->Id == request.Id; });
  return Unless(building && building->GeneralId > 0, "no hero posted there to recall");
}

}  // namespace

SANDBOX_RULES(Dispatch) {
  rules.On(Dispatch, Fields<CS_HeroDispatch>{
                         {"Id", kind::Choice(TakesAHero).Named("building")},
                         {"HeroId", kind::Choice(HeroToPost, 0, kInt32Top).Named("hero").Claims()},
                     });
}

}  // namespace sandbox
