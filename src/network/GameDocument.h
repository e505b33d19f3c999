#pragma once

#include "network/BaseManager.h"

namespace game {

template <class K, class V>
class OrderedMap;

// The registry of the feature managers, built at start-up and again at every log-out:
// `GameDocument::Instance()->ItemManager->GetItemsInBag()`.
class GameDocument : public Object {
 public:
  // Ends the current managers, whose Refs then read as none, and makes new ones. A manager may call it.
  static void Init();
  // None while the managers are being constructed.
  static Ref<GameDocument> Instance();

  // By class name, in the order of creation.
  static const OrderedMap<std::string, Ptr<BaseManager>>& Managers();
  // Adds a manager that has no field here, until the next Init. Throws if the name is taken.
  static void Register(const std::string& name, Ptr<BaseManager> manager);
  // Raised in Init once the new managers exist, before they subscribe.
  static Event<>& OnGameDocReload();

  static bool AllManagerInitCompleted();
  static void PrintNotInitCompleted();

  // Managers are created, and their message handlers run, in the order of these fields.
  Ref<class LoginManager> LoginManager;
  Ref<class MsgManager> MsgManager;
  Ref<class PlayerManager> PlayerManager;
  Ref<class SoldierManager> SoldierManager;
  Ref<class BuildingManager> BuildingManager;
  Ref<class HeroTrainManager> HeroTrainManager;
  Ref<class SoldierCampManager> SoldierCampManager;
  Ref<class DrillGroundManager> DrillGroundManager;
  Ref<class GuideManager> GuideManager;
  Ref<class ItemManager> ItemManager;
  Ref<class HospitalManager> HospitalManager;
  Ref<class WarningTowerManager> WarningTowerManager;
  Ref<class BarManager> BarManager;
  Ref<class ScienceManager> ScienceManager;
  Ref<class MailManager> MailManager;
  Ref<class WorldMapFavoriteManager> WorldMapFavoriteManager;
  Ref<class QuestsManager> QuestsManager;
  Ref<class DropManager> DropManager;
  Ref<class AchievementManager> AchievementManager;
  Ref<class ItemMarketManager> ItemMarketManager;
  Ref<class GangManager> GangManager;
  Ref<class ChatManager> ChatManager;
  Ref<class TalantManager> TalantManager;
  Ref<class BlackSmithManager> BlackSmithManager;
  Ref<class WallManager> WallManager;
  Ref<class CaptiveManager> CaptiveManager;
  Ref<class RankingManager> RankingManager;
  Ref<class ActivityManager> ActivityManager;
  Ref<class MassManager> MassManager;
  Ref<class EscortManager> EscortManager;
  Ref<class FuncQueueManager> FuncQueueManager;
  Ref<class CityBetManager> CityBetManager;
  Ref<class MiniMapManager> MiniMapManager;
  Ref<class BuffManager> BuffManager;
  Ref<class GatherDetailManager> GatherDetailManager;
  Ref<class AuxiliaryToolManager> AuxiliaryToolManager;
  Ref<class PrayManager> PrayManager;
  Ref<class SignInManager> SignInManager;
  Ref<class FundManager> FundManager;
  Ref<class WellbeingManager> WellbeingManager;
  Ref<class CostRewardManager> CostRewardManager;
  Ref<class ZeroPackManager> ZeroPackManager;
  Ref<class BanditManager> BanditManager;
  Ref<class MonthCardManager> MonthCardManager;
  Ref<class TotalRechargeManager> TotalRechargeManager;
  Ref<class FirstRechargeManager> FirstRechargeManager;
  Ref<class WeeklyGoalManager> WeeklyGoalManager;
  Ref<class GodsWarManager> GodsWarManager;
  Ref<class BreakThroughManager> BreakThroughManager;
  Ref<class RedPointManager> RedPointManager;
  Ref<class OfferRewardManager> OfferRewardManager;
  Ref<class TitleSystemManager> TitleSystemManager;
  Ref<class LinkPackManager> LinkPackManager;
  Ref<class OfficialManager> OfficialManager;
  Ref<class ForeignMnager> ForeignMnager;
  Ref<class RelicManager> RelicManager;
  Ref<class RmbShopManager> RmbShopManager;
  Ref<class PvpManager> PvpManager;
  Ref<class WorldDeploymentManager> DeploymentManager;
  Ref<class BossgardManager> BossgardManager;
  Ref<class TiggerHeroManager> TiggerHeroManager;
  Ref<class TeamManager> TeamManager;
  Ref<class SiegeTaskManager> SiegeTaskManager;
  Ref<class WishManager> WishManager;
  Ref<class DailyRechargeManager> DailyRechargeManager;
  Ref<class CommonActivityManager> CommonActivityManager;
  Ref<class CountyManager> CountyManager;
};

struct ManagerRegistration {
  using FieldOf = const void* (*)(const GameDocument&);
  using Create = Ptr<BaseManager> (*)(GameDocument&);

  ManagerRegistration(const char* name, FieldOf field, Create create);
};

// One line in a manager's source file, inside namespace game, makes GameDocument build it.
#define REGISTER_MANAGER(Class) REGISTER_MANAGER_AS(Class, Class)

#define REGISTER_MANAGER_AS(Class, Field)                                                          \
  static const ::game::ManagerRegistration k##Class##Registration(                                 \
      #Class, [](const ::game::GameDocument& document) -> const void* { return &document.Field; }, \
      [](::game::GameDocument& document) -> ::engine::Ptr<::game::BaseManager> {                   \
        const auto manager = ::engine::New<Class>();                                               \
        document.Field = manager;                                                                  \
        return manager;                                                                            \
      })

}  // namespace game
