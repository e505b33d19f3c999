// Two accounts play the stand-in in any order: guild mates, strangers and rivals in guilds of their own, with the
// clock, log-outs, nights away and stops between. Each step is a request that one of the two lords' windows offers at
// that moment, read from what the client is sent (the army editor offers an army at home and heroes that no other
// army holds, the map a march for an army at home, the march list a recall, the guild's windows leaving, joining,
// founding and putting out, the mail a letter, the seven days' page today's gift), chosen at random from a seed. After
// each step: no army or hero in two jobs, and the ledger agrees with the march list and the map; gold and the bag
// change only by what the step names; what was offered was taken, or refused with a tip that says why; what the other
// account's act tells a lord online (the watchtower's warning, being put out of the guild, a mail) reached him; and
// nothing went wrong enough to be logged as an error.
//
// A failure prints the seed and the shortest run of steps that still shows it: the steps are cut down by delta
// debugging, each try played again from an empty stand-in at the walk's first moment, a step that the windows no
// longer offer left out.
//
// The suite walks a fixed seed. Any other seed and length, from a command line:
//   RANDOM_WALK_SEED=7 RANDOM_WALK_STEPS=5000 build/test/bin/sandbox_tests --gtest_filter='RandomWalk*'

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <span>

#include <fmt/ranges.h>

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/app/Notices.h"
#include "config/city/Buildings.h"
#include "config/events/SignIn.h"
#include "config/guild/Guild.h"
#include "config/heroes/Heroes.h"
#include "config/heroes/Skills.h"
#include "config/items/Items.h"
#include "config/items/QuickPurchases.h"
#include "config/player/Player.h"
#include "config/player/QuestClaims.h"
#include "config/player/Quests.h"
#include "config/player/TalentChoice.h"
#include "config/player/Talents.h"
#include "config/pve/Arena.h"
#include "config/shop/Market.h"
#include "config/worldmap/CityPlacement.h"
#include "config/worldmap/Expeditions.h"
#include "config/worldmap/Map.h"
#include "network/SendMessageExtension.h"
#include "network/connection/ProtobufMessageExtension.h"
#include "protocol/MsgIdEnum.h"
#include "protocol/app/Session.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Warnings.h"
#include "protocol/events/SignIn.h"
#include "protocol/guild/Activities.h"
#include "protocol/guild/Carts.h"
#include "protocol/guild/Fortress.h"
#include "protocol/guild/Membership.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/items/Items.h"
#include "protocol/items/Purchases.h"
#include "protocol/player/Privileges.h"
#include "protocol/player/Quests.h"
#include "protocol/player/Talents.h"
#include "protocol/pve/Arena.h"
#include "protocol/shop/Market.h"
#include "protocol/social/Mail.h"
#include "protocol/social/Reports.h"
#include "protocol/worldmap/Escort.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Scouting.h"
#include "protocol/worldmap/Teams.h"
#include "protocol/worldmap/View.h"
#include "sandbox/core/Tables.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/GuildFund.h"
#include "sandbox/rules/Heroes.h"
#include "sandbox/rules/Ledger.h"
#include "sandbox/rules/Queues.h"
#include "sandbox/rules/WorldMap.h"
#include "tests/sandbox/SandboxTest.h"
#include "tests/support/TwinKeep.h"

namespace sandbox {
namespace {

using game::SendOperation;
using namespace std::chrono_literals;

constexpr int kSwordsman = 1001, kArmies = 2;
constexpr int kLastResource = 99;  // ids above are items, kept in the bag
constexpr int kEquipmentKind = 3, kTownHall = 101;
// The equipment window's tips: "cannot change" what a hero away wears, "cannot take off" from him.
constexpr int kCannotChangeTip = 11284, kCannotTakeOffTip = 11286;
// "The target has already fallen.": the team window's tip for a team whose boss fell before the window learnt it.
constexpr int kBossFallenTip = 13248;
// A caravan takes five riders; its leader's mark is his role.
constexpr int kCaravanRiders = 5, kCaravanLeader = 1;
constexpr int kNoTroopsTip = 10666;  // "That army has no troops."
// "This hero cannot learn skills now.": the learning panel's tip for a hero who may not grow now.
constexpr int kCannotLearnTip = 11251;
// "This slot opens when the hero rises to a higher star.": told for a book that finds every book slot locked.
constexpr int kSlotsLockedTip = 11440;
constexpr int kSkillBookKind = 12, kDailyQuestType = 2;
constexpr int kFortressScene = 18;
constexpr int64_t kBeastLeft = 1500;  // the health that the guild's stand-in fighters leave a beast called
constexpr int kBandKind = 1;          // the raiders' bands of the open map, of the monster rows' big kinds
// "The guild fund is too small.": the fortress's move refused for its price.
constexpr int kFundTooSmallTip = 8340000;

int64_t FromEnvironment(const char* name, int64_t fallback) {
  const char* value = std::getenv(name);
  return value && *value ? game::ParseInt(value) : fallback;
}

// A fault's kind: its words without the numbers, so that a shorter run shows the same fault of other ids.
std::string KindOf(std::string fault) {
  std::erase_if(fault, [](char c) { return (c >= '0' && c <= '9') || c == ','; });
  return fault.substr(0, fault.find('\n'));
}

class RandomWalkTest : public test::SandboxTest {
 protected:
  RandomWalkTest() {
    Keep({SC_WarningInfo::kMsgId, SC_GangBeKick::kMsgId, SC_MailAdd::kMsgId, SC_TipMsg::kMsgId, SC_GangHelpSize::kMsgId,
          SC_BossNum::kMsgId, SC_GangCarNum::kMsgId});
    start_ = engine::Clock::UnixMilliseconds();
    game::ServerConnector::MsgDispatcher().On(MsgIdEnum{SC_MailAdd::kMsgId},
                                              {engine::kNoOwner, [this](proto::IMessage message) {
                                                 if (const auto added = message.As<SC_MailAdd>())
                                                   mailsPushed_ += added->Mails.size();
                                               }});
    // What Ann's client is told of each army, as it stood when told: a record it keeps is edited in place later.
    game::ServerConnector::MsgDispatcher().On(MsgIdEnum{SC_ArmyInfoOne::kMsgId},
                                              {engine::kNoOwner, [this](proto::IMessage message) {
                                                 const auto told = message.As<SC_ArmyInfoOne>();
                                                 if (!told || !told->ArmyInfoOne) return;
                                                 ArmyTold army{.team = told->ArmyInfoOne->TeamId,
                                                               .groups = told->ArmyInfoOne->ArmyInfo.size()};
                                                 if (army.groups == 1 && told->ArmyInfoOne->ArmyInfo[0]) {
                                                   army.hero = told->ArmyInfoOne->ArmyInfo[0]->HeroId;
                                                   army.soldiers = told->ArmyInfoOne->ArmyInfo[0]->SoldNum;
                                                 }
                                                 armiesTold_.push_back(army);
                                               }});
    WatchQuests();
    Keep({SC_KillMonsterLv::kMsgId, SC_VipInfo::kMsgId});
  }

  // Ann's quests and daily score as her client holds them: the list at each log-in, then each quest pushed or taken.
  void WatchQuests() {
    auto& dispatcher = game::ServerConnector::MsgDispatcher();
    dispatcher.On(MsgIdEnum{SC_QuestsList::kMsgId}, {engine::kNoOwner, [this](proto::IMessage message) {
                                                       annQuests_.clear();
                                                       for (const auto& quest : message.As<SC_QuestsList>()->QuestsAll)
                                                         if (quest) annQuests_[quest->QuestsId] = quest;
                                                     }});
    dispatcher.On(MsgIdEnum{SC_QuestsOne::kMsgId}, {engine::kNoOwner, [this](proto::IMessage message) {
                                                      const auto quest = message.As<SC_QuestsOne>();
                                                      if (quest && quest->QuestsId != 0)
                                                        annQuests_[quest->QuestsId] = quest;
                                                    }});
    dispatcher.On(MsgIdEnum{SC_QuestsDel::kMsgId}, {engine::kNoOwner, [this](proto::IMessage message) {
                                                      for (const int32_t id : message.As<SC_QuestsDel>()->Ids)
                                                        annQuests_.erase(id);
                                                    }});
    dispatcher.On(MsgIdEnum{SC_QuestsDaily::kMsgId},
                  {engine::kNoOwner, [this](proto::IMessage message) { annDaily_ = message.As<SC_QuestsDaily>(); }});
    // The tips that her client is told to show, each of which its tip table must word.
    dispatcher.On(MsgIdEnum{SC_TipMsg::kMsgId}, {engine::kNoOwner, [this](proto::IMessage message) {
                                                   tipsTold_.push_back(message.As<SC_TipMsg>()->MsgId);
                                                 }});
  }

  // A world of its own at the walk's first moment: an empty stand-in, Ann over the client's socket and Bob away, each
  // with soldiers, gold and a hall that may found a guild; Bob founds one that admits at once, and Ann joins it.
  bool Begin() {
    if (annOnline_) Await(Connection().Close());
    annOnline_ = false;
    server.reset();
    std::filesystem::remove_all(Folder() / "accounts");
    engine::Clock::MakeVirtual(start_);
    StartServer();
    LogIn();
    Frame();
    annOnline_ = true;
    ann_ = &server->CurrentPlayer();
    const auto equip = [this] {
      for (const char* line :
           {"addsold 20000", "grant 10:100000,13:50000000,14:50000000,15:50000000,16:50000000", "buildlv 0 8"})
        server->RunCommand(line);
      int pieces = 0, books = 0;
      for (const auto& row : Rows<ItemDefine>()) {
        if (row->Kind == kEquipmentKind && pieces++ < 4) server->RunCommand(fmt::format("grant {}:1", row->Id));
        if (row->Kind == kSkillBookKind && books++ < 4) server->RunCommand(fmt::format("grant {}:2", row->Id));
      }
      // Heroes past their first level, whose main skill may rise; every other one past his first star too, which opens
      // his first book slot.
      int grown = 0;
      for (const auto& hero : server->CurrentPlayer().State<SC_HerosInfo>().Props) {
        if (hero) server->RunCommand(fmt::format("herogrow {} 5 {}", hero->HeroId, grown++ % 2));
      }
      server->RunCommand("vip 600");
      // The items that attacks on the guild's beasts take.
      for (const auto& row : Rows<GangBossDefine>()) {
        for (const auto& [item, count] : BeastPrice(row->MonsterId))
          server->RunCommand(fmt::format("grant {}:{}", item, count * 6));
      }
    };
    equip();
    SignInBob();
    equip();
    annLeads_ = false;
    bandsSent_.clear();
    beastsOut_.clear();
    beastMarches_ = {};
    firstBeaten_.clear();
    bandMailsRead_ = 0;
    rides_ = {};
    roads_ = {};
    cartsOut_.clear();
    annRacePaid_ = bobRacePaid_ = false;
    if (!test::FoundTwinKeep(*server)) return false;
    server->RunCommand("grant 21:20000");  // the guild's fund, for its caravans
    const bool joined = Await(SendOperation(CS_GangApplyJoin{.GangId = Bob().Data().GangId, .Oper = 1}));
    Frame(3);
    return joined;
  }

  // Bob, away: he stays the current lord, so that what he sends goes into his account as his client's would.
  void SignInBob() {
    server->AutoRoleName = "Bob2";
    bob_ = &server->SignInAway("bob");
    bobId_ = bob_->Data().Id;
    ++bobSignIns_;
  }
  // The stand-in, watching what it sends Bob: each message that his client would be told, as it goes.
  void StartServer() {
    SandboxTest::StartServer();
    server->OnSentAway = [this](Player& lord, ByteView frame) {
      if (bobId_ == 0 || lord.Data().Id != bobId_) return;
      constexpr size_t kLength = 4;  // the frame's length, before the message's id and body
      const auto [id, message] = game::ProtobufMessageExtension::ReadMessage(frame.subspan(kLength));
      bobPushed_.push_back(id);
      bobLast_[id] = message;
      if (const auto added = message.As<SC_MailAdd>()) bobMailsPushed_ += added->Mails.size();
      if (const auto tip = message.As<SC_TipMsg>()) bobTipsTold_.push_back(tip->MsgId);
    };
  }
  // The last message of that kind that Bob's client was told, or none.
  template <class Pushed>
  Ptr<Pushed> BobsLast() {
    return bobLast_.contains(Pushed::kMsgId) ? bobLast_.at(Pushed::kMsgId).template As<Pushed>() : nullptr;
  }
  size_t BobWasTold(int16_t id) const { return static_cast<size_t>(std::ranges::count(bobPushed_, id)); }
  // A request of Bob's window and what his client is told of it: the reply, or none when none came.
  template <class Reply>
  Ptr<Reply> BobAsks(const auto& request) {
    const size_t before = BobWasTold(Reply::kMsgId);
    Send(false, request);
    return BobWasTold(Reply::kMsgId) > before ? BobsLast<Reply>() : nullptr;
  }
  Player& Ann() { return *ann_; }
  Player& Bob() { return *bob_; }
  Player& Lord(bool ann) { return ann ? Ann() : Bob(); }
  Player& Other(bool ann) { return ann ? Bob() : Ann(); }
  static std::string Name(bool ann) { return ann ? "Ann" : "Bob"; }
  static std::string Their(bool ann) { return ann ? "her" : "his"; }

  // ---- What the windows offer, each lord's as his own records show them.

  struct Step {
    std::string what;
    // Whether the lord's windows offer it now: true when it was chosen, read again when a shorter run plays it.
    std::function<bool()> offered;
    std::function<bool()> take;  // sends the request; whether it was taken, as its window reads it
    bool ann = false;
    std::function<std::map<int, int64_t>()> change = [] { return std::map<int, int64_t>{}; };  // gold and items named
    std::vector<int16_t> owed;  // what the other lord's client is told of it: Ann's when she is online, Bob's
    int tip = 0;                // the tip with which her window may refuse it, saying why
    bool passesTime = false;
  };

  // A request of the lord's, as his client sends it: Ann's over her socket, Bob's into his account.
  template <class Request>
  void Send(bool ann, const Request& request) {
    if (ann) {
      game::ServerConnector::SendToGameSvr(request);
      Frame(3);
    } else {
      server->Receive(New<Request>(request));
      Frame();
    }
  }

  int QueueRows(Player& lord, int army) {
    return static_cast<int>(std::ranges::count_if(Queues(lord).Queues, [&](const Ptr<Queue>& queue) {
      return queue->Type == QueueType::QtArmy && queue->TypeId == army;
    }));
  }
  static Ptr<ArmyInfoOne> ArmyOf(Player& lord, int army) {
    return lord.State<SC_ArmyInfo>().ArmyAll.Find([&](const auto& team) { return team && team->TeamId == army; });
  }
  static int Idle(Player& lord, int soldier) {
    int idle = 0;
    for (const auto& bean : lord.State<SC_SoldInfo>().SoldInfo) {
      if (bean && bean->SoldId == soldier) idle += bean->SoldNum;
    }
    return idle;
  }
  // The lord's own march of that army: the map also draws strangers' carts and caravans under their owners' ids.
  static Ptr<SC_PushArmyOne> MarchOf(Player& lord, int army) {
    return Marches(lord).Armys.Find(
        [&](const auto& march) { return march && march->ArmyId == army && march->RoleId == lord.Data().Id; });
  }
  static bool Home(Player& lord, int army) { return ArmyHeldBy(lord, army).empty(); }
  static bool HasSoldiers(Player& lord, int army) {
    const auto held = ArmyOf(lord, army);
    return held && std::ranges::any_of(held->ArmyInfo, [](const auto& g) { return g && g->SoldNum > 0; });
  }
  // The army editor's heroes for the army: those that no other army and no job holds, and its own.
  static std::vector<int> EditorsHeroes(Player& lord, int army) {
    std::vector<int> heroes;
    for (const auto& hero : lord.State<SC_HerosInfo>().Props) {
      if (!hero) continue;
      const int in = ArmyOfHero(lord, hero->HeroId);
      if ((in == 0 && HeroHeldBy(lord, hero->HeroId).empty()) || in == army) heroes.push_back(hero->HeroId);
    }
    return heroes;
  }
  // The most swordsmen that the editor's slider gives the army's first group.
  static int MostSwordsmen(Player& lord, int army) {
    const auto held = ArmyOf(lord, army);
    const int inArmy = held && !held->ArmyInfo.empty() ? held->ArmyInfo[0]->SoldNum : 0;
    return std::min(Idle(lord, kSwordsman) + inArmy, 500);
  }
  // A point that no army holds and that the lord's office opens: one that an army gathers at offers its recall or an
  // attack instead.
  static bool FreePoint(Player& lord, const SC_ViewMoveOne& one) {
    if (one.SceneType != kResourceScene || !one.Gather || one.Gather->PlayerId != 0) return false;
    const auto row = FindRow(&ResourcesModelDefine::Id, one.ModelId);
    return !row || row->Condition <= lord.Data().Guanzhi;
  }
  bool Mates(bool ann) {
    const int64_t guild = Lord(ann).Data().GangId;
    return guild != 0 && guild == Other(ann).Data().GangId;
  }
  // The other's city where the map draws it, unshielded when `open`.
  Ptr<SC_ViewMoveOne> CityOf(Player& lord, Player& other, bool open) {
    const auto city = ObjectAt(lord, other.Data().X, other.Data().Y);
    return city && city->SceneType == kPlayerCityScene && city->Id == other.Data().Id && (!open || city->ProState != 1)
               ? city
               : nullptr;
  }
  // What the lord's map shows nearest his city, of his view around it, as the view that his client is sent builds it.
  Ptr<SC_ViewMoveOne> Nearest(Player& lord, const std::function<bool(const SC_ViewMoveOne&)>& is) {
    constexpr int kReach = 15;  // as far as a view reaches
    const PlayerData& data = lord.Data();
    Ptr<SC_ViewMoveOne> nearest;
    for (int x = data.X - kReach; x <= data.X + kReach; ++x) {
      for (int y = data.Y - kReach; y <= data.Y + kReach; ++y) {
        const auto object = x >= 0 && y >= 0 ? ObjectAt(lord, x, y) : nullptr;
        if (!object || !is(*object)) continue;
        if (!nearest ||
            std::hypot(object->X - data.X, object->Y - data.Y) < std::hypot(nearest->X - data.X, nearest->Y - data.Y))
          nearest = object;
      }
    }
    return nearest;
  }
  // A march on the other's city, taken when its row stands in the march list.
  Step MarchOnTheOther(bool ann, int army, GotoType how, std::string what, bool attack) {
    return {
        .what = fmt::format("{} sends army {} {}", Name(ann), army, what),
        .offered =
            [this, ann, army, attack] {
              return (!ann || annOnline_) && Home(Lord(ann), army) && HasSoldiers(Lord(ann), army) &&
                     Mates(ann) != attack && CityOf(Lord(ann), Other(ann), attack);
            },
        .take =
            [this, ann, army, how] {
              const PlayerData& other = Other(ann).Data();
              Send(ann, CS_GotoBattle{.Posx = other.X,
                                      .Posy = other.Y,
                                      .SceneType = kPlayerCityScene,
                                      .Id = other.Id,
                                      .ArmyId = army,
                                      .GotoType = static_cast<int>(how)});
              return QueueRows(Lord(ann), army) == 1;
            },
        .ann = ann,
        // The lord marched on is warned in his watchtower.
        .owed = attack ? std::vector<int16_t>{SC_WarningInfo::kMsgId} : std::vector<int16_t>{},
    };
  }

  // The scouting window's offer on the other's city, as the lord's client is sent it from the map's menu.
  Ptr<SC_SpyOn> ScoutOffer(bool ann) {
    const CS_SpyOn ask{.SceneType = kPlayerCityScene, .Id = Other(ann).Data().Id};
    const auto offer = ann ? Ask<SC_SpyOn>(ask) : BobAsks<SC_SpyOn>(ask);
    return offer && offer->Id != 0 ? offer : nullptr;
  }
  // Whether the lord holds each cost that the offer lists, as the window's cost lines colour it.
  static bool Affords(Player& lord, const SC_SpyOn& offer) {
    return std::ranges::all_of(offer.Xiaohao,
                               [&](const auto& cost) { return !cost || lord.Count(cost->ItemId) >= cost->ItemNum; });
  }
  // The scouts set out, as a march of their own numbered past the armies, for the price that the offer showed.
  bool Scout(bool ann) {
    Player& lord = Lord(ann);
    const auto shown = ScoutOffer(ann);
    const auto scouts = [&lord] {
      std::set<int> ids;
      for (const auto& march : Marches(lord).Armys) {
        if (march && march->ArmyId > kArmies) ids.insert(march->ArmyId);
      }
      return ids;
    };
    std::map<int, int64_t> before;
    for (const auto& cost : shown ? shown->Xiaohao : List<Ptr<Xiaohao>>{}) {
      if (cost) before[cost->ItemId] = lord.Count(cost->ItemId);
    }
    const std::set<int> out = scouts();
    Send(ann, CS_SpyOnEnter{.SceneType = kPlayerCityScene, .Id = Other(ann).Data().Id});
    if (!std::ranges::any_of(scouts(), [&](int id) { return !out.contains(id); })) return false;
    for (const auto& cost : shown->Xiaohao) {
      if (cost && lord.Count(cost->ItemId) != before[cost->ItemId] - cost->ItemNum)
        stepFault_ += fmt::format("{}'s scouts cost {} of item {}, and their window showed {}. ", Name(ann),
                                  before[cost->ItemId] - lord.Count(cost->ItemId), cost->ItemId, cost->ItemNum);
    }
    return true;
  }

  std::vector<Step> Offers(bool ann, std::mt19937& random) {
    std::vector<Step> offers;
    const auto offer = [&](Step step) {
      step.ann = ann;
      offers.push_back(std::move(step));
    };
    Player& lord = Lord(ann);
    const std::string who = Name(ann);
    // Away, Ann's only window is the log-in.
    if (ann && !annOnline_) {
      offer(
          {.what = "Ann logs in", .offered = [this] { return !annOnline_; }, .take = [this] { return LogInAgain(); }});
      offers.push_back(Clock(random));
      return offers;
    }
    // First the windows that Ann's client asks for what they show, which takes the clock a moment on; then those read
    // from the records as they stand.
    if (ann) {
      SevenDays(offers);
      SignIn(offers);
      Market(offers, random);
      Arena(offers, random);
      EnergyShop(offers);
    }
    Upgrades(ann, offers);
    for (int army = 1; army <= kArmies; ++army) {
      // The army editor: a hero that no other army and no job holds, at the head of idle swordsmen.
      const std::vector<int> heroes = EditorsHeroes(lord, army);
      const int most = MostSwordsmen(lord, army);
      if (Home(lord, army) && !heroes.empty() && most > 0) {
        const int hero = heroes[random() % heroes.size()];
        const int count = 1 + static_cast<int>(random() % static_cast<unsigned>(most));
        offer({.what = fmt::format("{} saves army {}: hero {} with {} swordsmen", who, army, hero, count),
               .offered =
                   [this, ann, army, hero, count] {
                     Player& lord = Lord(ann);
                     return (!ann || annOnline_) && Home(lord, army) && count <= MostSwordsmen(lord, army) &&
                            std::ranges::count(EditorsHeroes(lord, army), hero) > 0;
                   },
               .take =
                   [this, ann, army, hero, count] {
                     const size_t told = armiesTold_.size();
                     Send(ann, CS_ArmyConf{.TeamId = army,
                                           .ArmyConf = {New<GroupInfo>(GroupInfo{
                                               .Pos = 2003, .HeroId = hero, .SoldId = kSwordsman, .SoldNum = count})}});
                     // Ann's save is taken when its answer tells the army as saved: a fight on her city that lands
                     // in the frames after it takes soldiers from the saved army.
                     if (ann && std::any_of(armiesTold_.begin() + static_cast<ptrdiff_t>(told), armiesTold_.end(),
                                            [&](const ArmyTold& one) {
                                              return one.team == army && one.groups == 1 && one.hero == hero &&
                                                     one.soldiers == count;
                                            }))
                       return true;
                     const auto saved = ArmyOf(Lord(ann), army);
                     return saved && saved->ArmyInfo.size() == 1 && saved->ArmyInfo[0]->HeroId == hero &&
                            saved->ArmyInfo[0]->SoldNum == count;
                   }});
      }
      // The map: a march for an army at home with soldiers, to gather, on a rival's city or to reinforce a mate's.
      if (Home(lord, army) && HasSoldiers(lord, army)) {
        if (const auto point = Nearest(lord, [&](const SC_ViewMoveOne& one) { return FreePoint(lord, one); })) {
          offer({.what = fmt::format("{} sends army {} to gather at {},{}", who, army, point->X, point->Y),
                 .offered =
                     [this, ann, army, x = point->X, y = point->Y] {
                       Player& lord = Lord(ann);
                       const auto at = ObjectAt(lord, x, y);
                       return (!ann || annOnline_) && Home(lord, army) && HasSoldiers(lord, army) && at &&
                              FreePoint(lord, *at);
                     },
                 .take =
                     [this, ann, army, x = point->X, y = point->Y] {
                       Send(ann,
                            CS_GotoBattle{
                                .Posx = x, .Posy = y, .ArmyId = army, .GotoType = static_cast<int>(GotoType::GotoAtt)});
                       return QueueRows(Lord(ann), army) == 1;
                     }});
        }
        if (!Mates(ann) && CityOf(lord, Other(ann), true))
          offers.push_back(MarchOnTheOther(ann, army, GotoType::GotoAtt, "on the other's city", true));
        if (Mates(ann) && CityOf(lord, Other(ann), false))
          offers.push_back(MarchOnTheOther(ann, army, GotoType::GotoPy, "to reinforce the mate's city", false));
      }
      // The march list: a recall for a march on its way out, gathering or standing at a mate's city.
      const auto recallable = [](Player& lord, int army) {
        const auto march = MarchOf(lord, army);
        return march && (march->State == static_cast<int>(ArmyState::GoOut) ||
                         march->State == static_cast<int>(ArmyState::GatherOccupy) ||
                         march->State == static_cast<int>(ArmyState::Help));
      };
      if (recallable(lord, army)) {
        offer({.what = fmt::format("{} recalls army {}", who, army),
               .offered = [this, ann, army, recallable] { return (!ann || annOnline_) && recallable(Lord(ann), army); },
               .take =
                   [this, ann, army] {
                     Send(ann, CS_ArmyRecall{.ArmyId = army});
                     const auto after = MarchOf(Lord(ann), army);
                     return !after || (after->State != static_cast<int>(ArmyState::GoOut) &&
                                       after->State != static_cast<int>(ArmyState::GatherOccupy) &&
                                       after->State != static_cast<int>(ArmyState::Help));
                   }});
      }
    }
    // The other's city's menu: scouts, on a rival's city that no shield covers, for the price that the scouting
    // window's offer shows, when the lord holds it.
    if (!Mates(ann) && CityOf(lord, Other(ann), true)) {
      if (const auto shown = ScoutOffer(ann); shown && Affords(lord, *shown)) {
        offer({.what = fmt::format("{} scouts the other's city", who),
               .offered =
                   [this, ann] {
                     if ((ann && !annOnline_) || Mates(ann) || !CityOf(Lord(ann), Other(ann), true)) return false;
                     const auto now = ScoutOffer(ann);
                     return now && Affords(Lord(ann), *now);
                   },
               .take = [this, ann] { return Scout(ann); }});
      }
    }
    BossTeams(ann, offers, random);
    if (ann) Caravans(offers, random);
    if (ann) Carts(offers, random);
    if (!ann) BobsCaravan(offers, random);
    CaravanKick(ann, offers, random);
    ArmyEdits(ann, offers, random);
    // The camp's dismissal: some of the idle swordsmen sent away.
    if (const int idle = Idle(lord, kSwordsman); idle > 0) {
      const int count = 1 + static_cast<int>(random() % static_cast<unsigned>(std::min(idle, 200)));
      offer({.what = fmt::format("{} dismisses {} idle swordsmen", who, count),
             .offered = [this, ann, count] { return (!ann || annOnline_) && Idle(Lord(ann), kSwordsman) >= count; },
             .take =
                 [this, ann, count] {
                   const int before = Idle(Lord(ann), kSwordsman);
                   Send(ann,
                        CS_SoldCastOff{.CastOff = {New<SoldBean>(SoldBean{.SoldId = kSwordsman, .SoldNum = count})}});
                   return Idle(Lord(ann), kSwordsman) == before - count;
                 }});
    }
    Dress(ann, offers, random);
    Skills(ann, offers, random);
    Talents(ann, offers, random);
    if (ann) DailyClaims(offers);
    if (ann) VipBoxes(offers);
    if (ann && annOnline_) Bands(offers, random);
    if (ann) Fortress(offers, random);
    if (ann) Beasts(offers, random);
    GuildOffers(ann, offers, random() % 6 == 0);
    // The mail: a letter to the other lord, which reaches his box, and his client at once when he is online.
    offer({.what = fmt::format("{} writes to the other", who),
           .offered = [this, ann] { return !ann || annOnline_; },
           .take =
               [this, ann] {
                 const size_t before = Other(ann).State<SC_MailList>().Mails.size();
                 Send(ann, CS_MailSend{.Title = "Well met",
                                       .Content = "A word from your neighbour.",
                                       .MailType = MailType::Message,
                                       .PlayerNames = {Other(ann).Data().Name}});
                 // One letter of the writer's among what reached the box meanwhile: a report may come with it.
                 const auto& box = Other(ann).State<SC_MailList>().Mails;
                 int letters = 0;
                 for (size_t i = before; i < box.size(); ++i) {
                   const auto& mail = box[static_cast<int>(i)];
                   if (mail && mail->MailType == MailType::Message && mail->From == Lord(ann).Data().Name) ++letters;
                 }
                 return letters == 1;
               },
           .owed = {SC_MailAdd::kMsgId}});
    // The clock, a log-out, a night away, a log-in of Bob's, and the stand-in stopped and started.
    offers.push_back(Clock(random));
    if (ann && random() % 4 == 0) {
      offer({.what = "Ann logs out",
             .offered = [this] { return annOnline_; },
             .take =
                 [this] {
                   Await(Connection().Close());
                   Frame(2);
                   annOnline_ = false;
                   return true;
                 }});
      offer({.what = "Ann logs out, spends the night away and logs in",
             .offered = [this] { return annOnline_; },
             .take =
                 [this] {
                   Await(Connection().Close());
                   annOnline_ = false;
                   Pass(std::chrono::hours(10));
                   return LogInAgain();
                 },
             .passesTime = true});
    }
    if (!ann && random() % 4 == 0) {
      offer({.what = "Bob signs in again",
             .offered = [] { return true; },
             .take =
                 [this] {
                   SignInBob();
                   Frame(2);
                   return true;
                 }});
    }
    if (random() % 8 == 0) {
      offers.push_back({.what = "the stand-in stops and starts",
                        .offered = [] { return true; },
                        .take =
                            [this] {
                              if (annOnline_) Await(Connection().Close());
                              StartServer();
                              const bool online = annOnline_;
                              ++annLogIns_;
                              LogIn();
                              Frame(3);
                              ann_ = &server->CurrentPlayer();
                              if (!online) {
                                Await(Connection().Close());
                                Frame(2);
                              }
                              SignInBob();
                              return true;
                            }});
    }
    return offers;
  }

  // ---- The boss teams, as each lord's team window lists them

  struct ShownTeam {
    Ptr<TeamListInfo> listed;
    int ownArmy = 0;  // the lord's army in it, 0 when he is not
    Ptr<TeamUnitInfo> ownUnit;
  };
  // The team list and, for each team on it, the team window's members.
  std::vector<ShownTeam> TeamsOf(bool ann) {
    std::vector<ShownTeam> shown;
    if (ann && !annOnline_) return shown;
    const auto list = ann ? Ask<SC_TeamListInfo>(CS_TeamListInfo{}) : BobAsks<SC_TeamListInfo>(CS_TeamListInfo{});
    for (const auto& listed : list ? list->Info : List<Ptr<TeamListInfo>>{}) {
      if (!listed) continue;
      ShownTeam team{.listed = listed};
      // The team's own window: a push of another team's, which the stand-in sends as the teams change, is not it.
      Ptr<SC_TeamInfo> window;
      for (int tries = 0; tries < 3 && !(window && window->TeamInfo && window->TeamInfo->BaseInfo &&
                                         window->TeamInfo->BaseInfo->TeamId == listed->TeamId);
           ++tries)
        window = ann ? Ask<SC_TeamInfo>(CS_TeamInfo{.TeamId = listed->TeamId})
                     : BobAsks<SC_TeamInfo>(CS_TeamInfo{.TeamId = listed->TeamId});
      if (!window || !window->TeamInfo || !window->TeamInfo->BaseInfo ||
          window->TeamInfo->BaseInfo->TeamId != listed->TeamId)
        window = nullptr;
      if (!window) teamsUnread_ = true;
      for (const auto& unit : window && window->TeamInfo ? window->TeamInfo->Units : List<Ptr<TeamUnitInfo>>{}) {
        if (unit && unit->PlayerId == Lord(ann).Data().Id && unit->ArmyInfo) {
          team.ownArmy = unit->ArmyInfo->TeamId;
          team.ownUnit = unit;
        }
      }
      shown.push_back(team);
    }
    return shown;
  }
  ShownTeam TeamOf(bool ann, int64_t id) {
    for (const ShownTeam& team : TeamsOf(ann)) {
      if (team.listed->TeamId == id) return team;
    }
    return {};
  }
  int FightsLeft(bool ann) {
    const auto fights = ann ? Last<SC_BossNum>() : BobsLast<SC_BossNum>();
    return fights ? fights->Num : 0;
  }
  // The boss that a listed team names, as the map shows it where the team's target stands.
  Ptr<SC_ViewMoveOne> BossOf(bool ann, const TeamListInfo& team) {
    if (!team.Def) return nullptr;
    const auto boss = ObjectAt(Lord(ann), team.Def->Posx, team.Def->Posy);
    return boss && boss->SceneType == kBossScene && boss->Monster && boss->Monster->CurrHp > 0 ? boss : nullptr;
  }

  // The team window: a team of his own formed against a boss that a listed team names, a listed team joined, and for
  // his own team its setting out and its disbanding; a stand-in's team that he is in, left while it waits.
  void BossTeams(bool ann, std::vector<Step>& offers, std::mt19937& random) {
    const std::vector<ShownTeam> teams = TeamsOf(ann);
    const std::string who = Name(ann);
    const int army = 1 + static_cast<int>(random() % kArmies);
    const bool free = Home(Lord(ann), army) && HasSoldiers(Lord(ann), army);
    for (const ShownTeam& team : teams) {
      const TeamListInfo& listed = *team.listed;
      const int64_t id = listed.TeamId;
      const bool captain = listed.PlayerId == Lord(ann).Data().Id;
      const bool waits = listed.State == 0;
      if (free && team.ownArmy == 0 && !captain && waits && listed.TarDie == 0 && listed.CurrNum < listed.MaxNum &&
          Lord(ann).Data().Power >= listed.PowerLimit && FightsLeft(ann) > 0) {
        const auto open = [this, ann, army](const ShownTeam& now) {
          return now.listed && now.ownArmy == 0 && now.listed->State == 0 && now.listed->TarDie == 0 &&
                 now.listed->CurrNum < now.listed->MaxNum && Lord(ann).Data().Power >= now.listed->PowerLimit &&
                 Home(Lord(ann), army) && HasSoldiers(Lord(ann), army) && FightsLeft(ann) > 0;
        };
        const bool mates = listed.PlayerId == Other(ann).Data().Id;
        const std::string whose = mates ? fmt::format("{}'s", Name(!ann)) : std::string("a stand-in's");
        // The stand-ins fill a team within seconds of its forming: the mate's team is offered as if on several
        // lines of the list, so that the walk meets it while it has room.
        for (int line = 0; line < (mates ? 8 : 1); ++line)
          offers.push_back({.what = fmt::format("{} joins {} boss team {} with army {}", who, whose, id, army),
                            .offered = [this, ann, id, open] { return (!ann || annOnline_) && open(TeamOf(ann, id)); },
                            .take =
                                [this, ann, id, army, open] {
                                  const ShownTeam now = TeamOf(ann, id);
                                  Send(ann, CS_TeamJion{.MyArmyId = army,
                                                        .TarPlayerId = now.listed->PlayerId,
                                                        .TarArmyId = now.listed->ArmyId,
                                                        .TeamId = id});
                                  const ShownTeam after = TeamOf(ann, id);
                                  // A refused join asks for the team again, and the window shows why: another
                                  // filled the last place, or the team set out, meanwhile.
                                  if (after.ownArmy != army) saidWhy_ = !open(after);
                                  return after.ownArmy == army;
                                },
                            .ann = ann,
                            .tip = kBossFallenTip});
      }
      // A boss that a team names, with no team of hers against it: the boss's window forms one.
      const auto boss = BossOf(ann, listed);
      const bool against = std::ranges::any_of(teams, [&](const ShownTeam& each) {
        return each.ownArmy != 0 && each.listed->Def && listed.Def && each.listed->Def->Posx == listed.Def->Posx &&
               each.listed->Def->Posy == listed.Def->Posy;
      });
      if (free && boss && !against) {
        offers.push_back({.what = fmt::format("{} forms a boss team against the boss at {},{} with army {}", who,
                                              boss->X, boss->Y, army),
                          .offered =
                              [this, ann, army, x = boss->X, y = boss->Y] {
                                const auto now = ObjectAt(Lord(ann), x, y);
                                return (!ann || annOnline_) && Home(Lord(ann), army) && HasSoldiers(Lord(ann), army) &&
                                       now && now->SceneType == kBossScene && now->Monster &&
                                       now->Monster->CurrHp > 0 &&
                                       std::ranges::none_of(TeamsOf(ann), [&](const ShownTeam& each) {
                                         return each.ownArmy != 0 && each.listed->Def && each.listed->Def->Posx == x &&
                                                each.listed->Def->Posy == y;
                                       });
                              },
                          .take =
                              [this, ann, army, x = boss->X, y = boss->Y] {
                                const auto now = ObjectAt(Lord(ann), x, y);
                                Send(ann, CS_TeamCrate{.SceneType = kBossScene,
                                                       .SceneTypeSub = now->SceneTypeSub,
                                                       .ArmyId = army,
                                                       .Id = now->Id,
                                                       .Posx = x,
                                                       .Posy = y});
                                return std::ranges::any_of(TeamsOf(ann), [&](const ShownTeam& each) {
                                  return each.ownArmy == army && each.listed->PlayerId == Lord(ann).Data().Id;
                                });
                              },
                          .ann = true});
      }
      if (captain && waits && listed.TarDie == 0 && FightsLeft(ann) > 0) {
        offers.push_back({.what = fmt::format("{} sets out with {} boss team {}", who, Their(ann), id),
                          .offered =
                              [this, ann, id] {
                                const ShownTeam now = TeamOf(ann, id);
                                return now.listed && now.listed->State == 0 && now.listed->TarDie == 0 &&
                                       FightsLeft(ann) > 0;
                              },
                          .take =
                              [this, ann, id] {
                                Send(ann, CS_TeamGo{.TeamId = id});
                                const ShownTeam now = TeamOf(ann, id);
                                return now.listed && now.listed->State == 1;
                              },
                          .ann = true});
      }
      if (captain && waits) {
        offers.push_back({.what = fmt::format("{} disbands {} boss team {}", who, Their(ann), id),
                          .offered =
                              [this, ann, id] {
                                const ShownTeam now = TeamOf(ann, id);
                                return now.listed && now.listed->PlayerId == Lord(ann).Data().Id &&
                                       now.listed->State == 0;
                              },
                          .take =
                              [this, ann, id] {
                                Send(ann, CS_TeamCancel{.TeamId = id});
                                return TeamOf(ann, id).listed == nullptr;
                              },
                          .ann = true});
      }
      TeamSettings(ann, team, offers, random);
      if (!captain && team.ownArmy != 0 && waits) {
        offers.push_back({.what = fmt::format("{} leaves boss team {}", who, id),
                          .offered =
                              [this, ann, id] {
                                const ShownTeam now = TeamOf(ann, id);
                                return now.ownArmy != 0 && now.listed->State == 0;
                              },
                          .take =
                              [this, ann, id] {
                                const ShownTeam now = TeamOf(ann, id);
                                Send(ann, CS_TeamQuit{.TeamId = id, .ArmyId = now.ownArmy});
                                return TeamOf(ann, id).ownArmy == 0;
                              },
                          .ann = ann,
                          .tip = kBossFallenTip});
      }
    }
  }

  // The team window's Set team, for a team that she is in while it waits: the picker saves her army in it anew, and
  // her place takes the army as saved; and for a team that she captains, the setting window's least power to join,
  // as typed.
  void TeamSettings(bool ann, const ShownTeam& team, std::vector<Step>& offers, std::mt19937& random) {
    const int64_t id = team.listed->TeamId;
    const int army = team.ownArmy;
    if (army == 0 || team.listed->State != 0) return;
    const std::vector<int> heroes = EditorsHeroes(Lord(ann), army);
    const int most = MostSwordsmen(Lord(ann), army);
    if (!heroes.empty() && most > 0) {
      const int hero = heroes[random() % heroes.size()];
      const int count = 1 + static_cast<int>(random() % static_cast<unsigned>(most));
      offers.push_back(
          {.what = fmt::format("{} sets {} team in boss team {}: army {} with hero {} and {} swordsmen", Name(ann),
                               Their(ann), id, army, hero, count),
           .offered =
               [this, ann, id, army, hero, count] {
                 const ShownTeam now = TeamOf(ann, id);
                 return now.ownArmy == army && now.listed->State == 0 && count <= MostSwordsmen(Lord(ann), army) &&
                        std::ranges::count(EditorsHeroes(Lord(ann), army), hero) > 0;
               },
           .take =
               [this, ann, id, army, hero, count] {
                 const auto shows = [&](const Ptr<ArmyInfoOne>& held) {
                   return held && held->ArmyInfo.size() == 1 && held->ArmyInfo[0] &&
                          held->ArmyInfo[0]->HeroId == hero && held->ArmyInfo[0]->SoldNum == count;
                 };
                 Send(ann, CS_ArmyConf{.TeamId = army,
                                       .ArmyConf = {New<GroupInfo>(GroupInfo{
                                           .Pos = 2003, .HeroId = hero, .SoldId = kSwordsman, .SoldNum = count})}});
                 if (!shows(ArmyOf(Lord(ann), army))) return false;
                 Send(ann, CS_TeamRef{.TeamId = id});
                 const ShownTeam now = TeamOf(ann, id);
                 if (!now.ownUnit || !shows(now.ownUnit->ArmyInfo))
                   stepFault_ +=
                       fmt::format("Ann's place in boss team {} does not show army {} as she saved it. ", id, army);
                 return true;
               },
           .ann = ann,
           // The team set out meanwhile: the army is its fight's.
           .tip = kArmyAwayTip});
    }
    if (team.listed->PlayerId != Lord(ann).Data().Id) return;
    const int64_t power = Lord(ann).Data().Power;
    const int64_t limit = std::array<int64_t, 4>{0, power / 2, power * 2, 1'000'000'000'000}[random() % 4];
    offers.push_back({.what = fmt::format("{} asks {} power to join {} boss team {}", Name(ann), limit, Their(ann), id),
                      .offered =
                          [this, ann, id] {
                            const ShownTeam now = TeamOf(ann, id);
                            return now.listed && now.listed->PlayerId == Lord(ann).Data().Id;
                          },
                      .take =
                          [this, ann, id, limit] {
                            Send(ann, CS_TeamLimtPower{.TeamId = id, .Power = limit});
                            const ShownTeam now = TeamOf(ann, id);
                            return now.listed && now.listed->PowerLimit == limit;
                          },
                      .ann = true});
  }

  // ---- The guild's caravans, as Ann's caravan window lists them

  // The list that the window is pushed when it opens: none outside a guild.
  Ptr<SC_GangCarNum> AnnsCaravans() {
    if (!annOnline_ || Ann().Data().GangId == 0 || !Await(SendOperation(CS_GangCarNum{}))) return nullptr;
    Frame(3);
    return Last<SC_GangCarNum>();
  }
  // The same of Bob's window, read from what his client is sent.
  Ptr<SC_GangCarNum> BobsCaravans() {
    return Bob().Data().GangId == 0 ? nullptr : BobAsks<SC_GangCarNum>(CS_GangCarNum{});
  }
  Ptr<SC_GangCarNum> CaravansOf(bool ann) { return ann ? AnnsCaravans() : BobsCaravans(); }
  static Ptr<GangCar> CarOf(const SC_GangCarNum& list, int64_t id) {
    return list.Info.Find([&](const auto& car) { return car && car->Id == id; });
  }
  static Ptr<CarMember> Rider(const GangCar& car, int64_t lord) {
    return car.Member.Find([&](const auto& member) { return member && member->PlayerId == lord; });
  }
  static std::map<int, int64_t> Rewards(const GangCar& car) {
    std::map<int, int64_t> rewards;
    for (const auto& reward : car.Reward) {
      if (reward) rewards[reward->ItemModelId] += reward->ItemNum;
    }
    return rewards;
  }
  // The armies that ride with a caravan on the road, each as its march list row shows it.
  static std::set<int> OnTheRoad(Player& lord) {
    std::set<int> armies;
    for (const auto& queue : Queues(lord).Queues) {
      if (queue && queue->Type == QueueType::QtArmy && queue->State == QueueState::QsGangWscort)
        armies.insert(queue->TypeId);
    }
    return armies;
  }

  // The caravan window: a caravan of the guild's joined with an army at home while she rides in none, and in the one
  // she rides in, her ready mark set or taken back, or the caravan left. Its stand-in leader sets it out once all are
  // ready; the rewards that the window lists for it come home with it.
  void Caravans(std::vector<Step>& offers, std::mt19937& random) {
    const auto list = AnnsCaravans();
    if (!list) return;
    const int army = 1 + static_cast<int>(random() % kArmies);
    const int64_t self = Ann().Data().Id;
    if (list->JoinCar == 0 && Home(Ann(), army) && HasSoldiers(Ann(), army)) {
      for (const auto& car : list->Info) {
        if (!car || car->Member.Count() >= kCaravanRiders) continue;
        const int64_t id = car->Id;
        offers.push_back({.what = fmt::format("Ann joins caravan {} with army {}", id, army),
                          .offered =
                              [this, id, army] {
                                const auto now = AnnsCaravans();
                                const auto car = now ? CarOf(*now, id) : nullptr;
                                return car && now->JoinCar == 0 && car->Member.Count() < kCaravanRiders &&
                                       Home(Ann(), army) && HasSoldiers(Ann(), army);
                              },
                          .take =
                              [this, id, army] {
                                if (!Await(SendOperation(CS_JoinGangCar{.Id = id, .ArmyId = army}))) return false;
                                Frame(3);
                                const auto now = AnnsCaravans();
                                const auto car = now ? CarOf(*now, id) : nullptr;
                                if (!car || now->JoinCar != id || now->ArmyId != army) return false;
                                // What the window lists that the caravan brings home; a caravan that she rides
                                // in on the road still pays what it listed.
                                rides_[0].army = army;
                                rides_[0].rewards = Rewards(*car);
                                return true;
                              },
                          .ann = true});
        break;
      }
    }
    const auto joined = list->JoinCar != 0 ? CarOf(*list, list->JoinCar) : nullptr;
    const auto own = joined ? Rider(*joined, self) : nullptr;
    if (!own) return;
    const int64_t id = joined->Id;
    const int with = list->ArmyId;
    if (own->Role != kCaravanLeader && with != 0 && Home(Ann(), with)) {
      const bool ready = own->Ready == 1;
      offers.push_back({.what = fmt::format("Ann {} in caravan {}", ready ? "stands down" : "marks herself ready", id),
                        .offered =
                            [this, id, with] {
                              const auto now = AnnsCaravans();
                              return now && now->JoinCar == id && now->ArmyId == with && Home(Ann(), with);
                            },
                        .take =
                            [this, id, ready] {
                              const size_t tips = tipsTold_.size();
                              if (!Await(SendOperation(CS_StartGangCar{}))) {
                                // Refused for an army that a job took or that has no troops left, saying which.
                                saidWhy_ = ToldSince(tips, {kArmyAwayTip, kNoTroopsTip});
                                return false;
                              }
                              Frame(3);
                              const auto now = AnnsCaravans();
                              const auto car = now ? CarOf(*now, id) : nullptr;
                              const auto mine = car ? Rider(*car, Ann().Data().Id) : nullptr;
                              // A caravan that set out at once is off the list, with her army on the road.
                              return mine ? (mine->Ready == 1) != ready : OnTheRoad(Ann()).contains(rides_[0].army);
                            },
                        .ann = true});
    }
    if (own->Role != kCaravanLeader) {
      offers.push_back({.what = fmt::format("Ann leaves caravan {}", id),
                        .offered =
                            [this, id] {
                              const auto now = AnnsCaravans();
                              return now && now->JoinCar == id;
                            },
                        .take =
                            [this, id] {
                              if (!Await(SendOperation(CS_JoinGangCar{.Id = id, .ArmyId = 0}))) return false;
                              Frame(3);
                              const auto now = AnnsCaravans();
                              const auto car = now ? CarOf(*now, id) : nullptr;
                              return now && now->JoinCar == 0 && (!car || !Rider(*car, Ann().Data().Id));
                            },
                        .ann = true});
    }
  }

  // ---- Ann's own cart, as the escort window offers it

  // The armies that guard her cart on the road, as the march list shows them.
  static std::set<int> Guarding(Player& lord) {
    std::set<int> armies;
    for (const auto& queue : Queues(lord).Queues) {
      if (queue && queue->Type == QueueType::QtArmy && queue->State == QueueState::QsEscort)
        armies.insert(queue->TypeId);
    }
    return armies;
  }
  // The deposit that a cart of the offer holds while it is on the road, of the resource it carries.
  static std::pair<int, int64_t> Deposit(const EscortCarInfo& car) {
    const auto row = FindRow(&PersonCarTypeDefine::Id, static_cast<int>(car.Type));
    if (!row) return {0, 0};
    for (const Amount& entry : Goods(row->Deposit)) {
      if (entry.item == static_cast<int>(car.Grade)) return {row->ResType, entry.count};
    }
    return {row->ResType, 0};
  }
  // The escort window: while no cart of hers is on the road and today's escorts are not spent, a cart of the offer,
  // its destination chosen, sets out guarded by an army at home with soldiers, its deposit in hand. What the
  // destination lists comes home with the cart.
  void Carts(std::vector<Step>& offers, std::mt19937& random) {
    if (!annOnline_) return;
    const int army = 1 + static_cast<int>(random() % kArmies);
    const auto slot = static_cast<int>(random() % 4);
    const auto offered = [this, army, slot] {
      if (!annOnline_ || !Home(Ann(), army) || !HasSoldiers(Ann(), army)) return false;
      const auto offer = Ask<SC_EscortCar>(CS_EscortCar{});
      const auto rule = FindRow(&EscortDefine::Type, 1);
      if (!offer || offer->State != 0 || !rule || offer->EscortTime >= rule->Time || slot >= offer->Info.Count())
        return false;
      const auto car = offer->Info[slot];
      const auto [resource, deposit] = car ? Deposit(*car) : std::pair<int, int64_t>{0, 0};
      return car && resource != 0 && Ann().Count(resource) >= deposit;
    };
    if (!offered()) return;
    offers.push_back({.what = fmt::format("Ann sends her cart {} on the road guarded by army {}", slot + 1, army),
                      .offered = offered,
                      .take =
                          [this, army, slot] {
                            const auto chosen = Ask<SC_SelectOneCar>(CS_SelectOneCar{.Index = slot});
                            if (!chosen || chosen->Result != 1 || !chosen->Info) return false;
                            std::map<int, int64_t> rewards;
                            for (const auto& reward : chosen->Info->Reward) {
                              if (reward) rewards[reward->ItemModelId] += reward->ItemNum;
                            }
                            const auto started = Ask<SC_StartPersonEscort>(
                                CS_StartPersonEscort{.Index = slot, .CityId = chosen->Info->Id, .ArmyId = army});
                            Frame(3);
                            if (!started || started->Result != 1 || !Guarding(Ann()).contains(army)) return false;
                            cartsOut_[army] = std::move(rewards);
                            return true;
                          },
                      .ann = true});
  }

  // Bob leads his guild, whose caravans his window lists: he forms one for the guild's fund while he rides in none,
  // names the army that he brings, and sets it out once every other rider is ready.
  void BobsCaravan(std::vector<Step>& offers, std::mt19937& random) {
    const auto list = BobsCaravans();
    if (!list) return;
    const int64_t bob = Bob().Data().Id;
    const auto led = list->Info.Find([&](const auto& car) {
      const auto rider = car ? Rider(*car, bob) : nullptr;
      return rider && rider->Role == kCaravanLeader;
    });
    const int64_t price = [] {
      int64_t fund = 0;
      for (const Amount& each : Goods(OnlyRow<GlobalConfigDefine>().MakeGangCarConsume)) fund += each.count;
      return fund;
    }();
    const bool ridesNone = std::ranges::none_of(list->Info, [&](const auto& car) { return car && Rider(*car, bob); });
    if (ridesNone && GuildFund(Bob()) >= price) {
      offers.push_back({.what = "Bob forms a caravan",
                        .offered =
                            [this, price] {
                              const auto now = BobsCaravans();
                              return now && GuildFund(Bob()) >= price &&
                                     std::ranges::none_of(now->Info, [&](const auto& car) {
                                       return car && Rider(*car, Bob().Data().Id);
                                     });
                            },
                        .take =
                            [this] {
                              Send(false, CS_MakeOneGangCar{});
                              rides_[1].army = 0;
                              const auto now = BobsCaravans();
                              return now && std::ranges::any_of(now->Info, [&](const auto& car) {
                                       const auto rider = car ? Rider(*car, Bob().Data().Id) : nullptr;
                                       return rider && rider->Role == kCaravanLeader;
                                     });
                            }});
    }
    if (!led) return;
    const int64_t id = led->Id;
    const int army = 1 + static_cast<int>(random() % kArmies);
    if (Home(Bob(), army) && HasSoldiers(Bob(), army)) {
      offers.push_back({.what = fmt::format("Bob brings army {} to his caravan", army),
                        .offered =
                            [this, id, army] {
                              const auto now = BobsCaravans();
                              return now && CarOf(*now, id) && Home(Bob(), army) && HasSoldiers(Bob(), army);
                            },
                        .take =
                            [this, army] {
                              Send(false, CS_GangCarArmy{.ArmyId = army});
                              rides_[1].army = army;
                              return true;
                            }});
    }
    // The army that his window names for him.
    const int with = list->ArmyId;
    const bool othersReady = std::ranges::all_of(led->Member, [](const auto& member) {
      return !member || member->Role == kCaravanLeader || member->Ready == 1;
    });
    if (with != 0 && Home(Bob(), with) && HasSoldiers(Bob(), with) && othersReady) {
      offers.push_back({.what = fmt::format("Bob sets out his caravan {}", id),
                        .offered =
                            [this, id, with] {
                              const auto now = BobsCaravans();
                              const auto car = now ? CarOf(*now, id) : nullptr;
                              // Ann's army in it must still be at home for her mark to hold.
                              return car && now->ArmyId == with && Home(Bob(), with) && HasSoldiers(Bob(), with) &&
                                     std::ranges::all_of(car->Member, [&](const auto& member) {
                                       return !member || member->Role == kCaravanLeader ||
                                              (member->Ready == 1 &&
                                               (member->PlayerId != Ann().Data().Id ||
                                                (Home(Ann(), rides_[0].army) && HasSoldiers(Ann(), rides_[0].army))));
                                     });
                            },
                        .take =
                            [this, id, with] {
                              const auto now = BobsCaravans();
                              const auto car = now ? CarOf(*now, id) : nullptr;
                              if (car) rides_[1].rewards = Rewards(*car);
                              Send(false, CS_StartGangCar{});
                              return OnTheRoad(Bob()).contains(with);
                            }});
    }
  }

  // The leader's caravan window: a rider put out, after its question. The rider, when he is the other account, is told
  // by the list that his window is pushed, which names no caravan of his and no army: his army and his ready mark are
  // his own again, and the caravan that he rode in waits on without him.
  void CaravanKick(bool ann, std::vector<Step>& offers, std::mt19937& random) {
    const auto list = CaravansOf(ann);
    const auto car = list && list->JoinCar != 0 ? CarOf(*list, list->JoinCar) : nullptr;
    const int64_t self = Lord(ann).Data().Id;
    const auto own = car ? Rider(*car, self) : nullptr;
    if (!own || own->Role != kCaravanLeader) return;
    std::vector<Ptr<CarMember>> others;
    for (const auto& member : car->Member) {
      if (member && member->PlayerId != self) others.push_back(member);
    }
    if (others.empty()) return;
    const auto rider = others[random() % others.size()];
    const int64_t id = car->Id, riderId = rider->PlayerId;
    const bool lord = riderId == Other(ann).Data().Id;
    const auto leads = [this, ann, id, riderId](const Ptr<SC_GangCarNum>& now) {
      const auto car = now && now->JoinCar == id ? CarOf(*now, id) : nullptr;
      const auto own = car ? Rider(*car, Lord(ann).Data().Id) : nullptr;
      return own && own->Role == kCaravanLeader && Rider(*car, riderId);
    };
    offers.push_back(
        {.what = fmt::format("{} puts {} out of caravan {}", Name(ann), lord ? Name(!ann) : rider->Name, id),
         .offered = [this, ann, leads] { return (!ann || annOnline_) && leads(CaravansOf(ann)); },
         .take =
             [this, ann, id, riderId, lord] {
               Send(ann, CS_KickCarMember{.MemberId = riderId});
               const auto now = CaravansOf(ann);
               const auto car = now ? CarOf(*now, id) : nullptr;
               if (!car || Rider(*car, riderId)) return false;
               if (!lord) return true;
               rides_[ann ? 1 : 0].army = 0;
               // What the rider's window was last told, Ann's only while she is online.
               const auto told = ann ? BobsLast<SC_GangCarNum>() : annOnline_ ? Last<SC_GangCarNum>() : nullptr;
               if ((ann || annOnline_) && (!told || told->JoinCar != 0 || told->ArmyId != 0))
                 stepFault_ += fmt::format(
                     "{}'s caravan window, put out of caravan {}, still shows it joined ({}) "
                     "with army {}. ",
                     Name(!ann), id, told ? told->JoinCar : -1, told ? told->ArmyId : -1);
               return true;
             },
         .ann = ann,
         .owed = lord ? std::vector<int16_t>{SC_GangCarNum::kMsgId} : std::vector<int16_t>{}});
  }

  // What the boss fights whose reports reached the lord's box since `from` paid him, as the boss's window lists it: its
  // part for each fight, and its kill for the one that felled it.
  static std::map<int, int64_t> BossPay(Player& lord, size_t from) {
    std::map<int, int64_t> pay;
    const auto row = FindRow<MonsterModelDefine>([](const auto& each) { return each.Type == kWorldBossType; });
    const auto& mails = lord.State<SC_MailList>().Mails;
    if (!row) return pay;
    const auto add = [&](int drop) {
      for (const auto& group : Rows<DropGroupDefine>()) {
        for (const Amount& each : group->TeamId == drop && !group->Items.empty() ? Goods(group->Items) : Goods{})
          pay[each.item] += each.count;
      }
    };
    for (size_t i = from; i < mails.size(); ++i) {
      const auto& mail = mails[static_cast<int>(i)];
      if (!mail || mail->MailType != MailType::Group || !mail->Title.ends_with("The Ashen Tyrant")) continue;
      add(row->AwardsExtra);
      if (mail->Title.starts_with("The rally took")) add(row->Awards);
    }
    return pay;
  }

  // The army editor's Refill for an army at home, and on Ann's side, whose editor lists every army, a save or a Refill
  // of an army that a job holds, which its tip refuses and which leaves the army as it was.
  void ArmyEdits(bool ann, std::vector<Step>& offers, std::mt19937& random) {
    const int army = 1 + static_cast<int>(random() % kArmies);
    Player& lord = Lord(ann);
    if (!ArmyOf(lord, army) || ArmyOf(lord, army)->ArmyInfo.empty()) return;
    const auto groups = [](Player& lord, int army) { return GroupsOf(lord, army); };
    // A boss team's army while the team waits: its window's Set team saves it again, and the editor changes it too.
    const auto waitingTeams = [this](bool ann, int army) {
      return (!ann || annOnline_) && ArmyHeldBy(Lord(ann), army) == "boss team" &&
             std::ranges::any_of(
                 TeamsOf(ann), [&](const ShownTeam& team) { return team.ownArmy == army && team.listed->State == 0; });
    };
    const std::string job(ArmyHeldBy(lord, army));
    // Refused with the tip while a job still holds the army, which stays as it was; an army that came home before the
    // request arrived is edited as any at home.
    const auto refused = [this, army, job](const std::vector<std::tuple<int, int, int>>& before) {
      return EditedAsAtHome(army, job, before);
    };
    // An edit of Ann's editor on an army that a job holds: refused with the tip, the army as it was.
    const auto heldEdit = [this, army, job, groups, refused](std::string_view verb, const auto& request) {
      return Step{.what = fmt::format("Ann {} army {}, which the {} holds", verb, army, job),
                  .offered = [this, army] { return annOnline_ && !Home(Ann(), army); },
                  .take =
                      [this, army, groups, refused, request] {
                        const auto before = groups(Ann(), army);
                        Send(true, request);
                        return refused(before);
                      },
                  .ann = true,
                  .tip = kArmyAwayTip};
    };
    // The editor's disband empties an army at home; for one that a job holds, even a waiting team's, it says why.
    if (Home(lord, army)) {
      offers.push_back({.what = fmt::format("{} disbands army {}", Name(ann), army),
                        .offered = [this, ann, army] { return (!ann || annOnline_) && Home(Lord(ann), army); },
                        .take =
                            [this, ann, army] {
                              Send(ann, CS_ArmyConf{.TeamId = army});
                              return !HasSoldiers(Lord(ann), army);
                            },
                        .ann = ann});
    } else if (ann) {
      offers.push_back(heldEdit("disbands", CS_ArmyConf{.TeamId = army}));
    }
    if (Home(lord, army) || waitingTeams(ann, army)) {
      offers.push_back({.what = fmt::format("{} refills army {}{}", Name(ann), army,
                                            Home(lord, army) ? "" : ", which its waiting boss team holds"),
                        .offered =
                            [this, ann, army, waitingTeams] {
                              return (!ann || annOnline_) && (Home(Lord(ann), army) || waitingTeams(ann, army));
                            },
                        .take =
                            [this, ann, army] {
                              Send(ann, CS_AutoAddSold{.ArmyId = army});
                              return true;
                            },
                        .ann = ann});
    } else if (ann) {
      offers.push_back(heldEdit("refills", CS_AutoAddSold{.ArmyId = army}));
      offers.push_back(HeldSave(army));
    }
  }

  // The army's groups: hero, soldier kind and count of each.
  static std::vector<std::tuple<int, int, int>> GroupsOf(Player& lord, int army) {
    std::vector<std::tuple<int, int, int>> all;
    for (const auto& group : ArmyOf(lord, army) ? ArmyOf(lord, army)->ArmyInfo : List<Ptr<GroupInfo>>{}) {
      if (group) all.emplace_back(group->HeroId, group->SoldId, group->SoldNum);
    }
    return all;
  }
  // Whether an edit of Ann's army that a job held was taken: as at home when the army came home before the request
  // arrived; refused while the job still holds it, which must leave it as it was.
  bool EditedAsAtHome(int army, std::string_view job, const std::vector<std::tuple<int, int, int>>& before) {
    if (Home(Ann(), army)) return true;
    if (GroupsOf(Ann(), army) != before)
      stepFault_ += fmt::format("Ann's army {} changed while the {} held it. ", army, job);
    return false;
  }
  // Ann's editor saves her army that a job holds, its first hero at the head of one swordsman.
  Step HeldSave(int army) {
    const std::string job(ArmyHeldBy(Ann(), army));
    const auto held = ArmyOf(Ann(), army);
    const int hero = held && !held->ArmyInfo.empty() && held->ArmyInfo[0] ? held->ArmyInfo[0]->HeroId : 0;
    return {.what = fmt::format("Ann saves army {}, which the {} holds, with one swordsman", army, job),
            .offered = [this, army] { return annOnline_ && !Home(Ann(), army); },
            .take =
                [this, army, hero, job] {
                  const auto before = GroupsOf(Ann(), army);
                  Send(true, CS_ArmyConf{.TeamId = army,
                                         .ArmyConf = {New<GroupInfo>(GroupInfo{
                                             .Pos = 2003, .HeroId = hero, .SoldId = kSwordsman, .SoldNum = 1})}});
                  return EditedAsAtHome(army, job, before);
                },
            .ann = true,
            .tip = kArmyAwayTip};
  }

  // Whether the hero window lets what the hero wears change: at home, or in an army at home.
  static bool DressOffered(Player& lord, int hero) {
    const auto held = OwnedHero(lord, hero);
    if (!held) return false;
    if (held->State == HeroState::Idle) return true;
    const int army = ArmyOfHero(lord, hero);
    return held->State == HeroState::JoinWar && army != 0 && Home(lord, army);
  }
  static Ptr<SC_ItemAddUpdate> Piece(Player& lord, int64_t id) {
    return lord.Stacks().Find([&](const auto& stack) { return stack && stack->Id == id; });
  }
  // The equipment window: a piece of the bag put on a hero, or a worn piece taken off. Ann's window offers every hero,
  // and tells with its tip why one away may not change; Bob's is read for a hero whose window offers it.
  void Dress(bool ann, std::vector<Step>& offers, std::mt19937& random) {
    Player& lord = Lord(ann);
    std::vector<Ptr<SC_ItemAddUpdate>> pieces;
    for (const auto& stack : lord.Stacks()) {
      const auto row = stack ? FindRow(&ItemDefine::Id, stack->ModelId) : nullptr;
      if (row && row->Kind == kEquipmentKind) pieces.push_back(stack);
    }
    std::vector<int> heroes;
    for (const auto& hero : lord.State<SC_HerosInfo>().Props) {
      if (hero && (ann || DressOffered(lord, hero->HeroId))) heroes.push_back(hero->HeroId);
    }
    if (pieces.empty()) return;
    const auto piece = pieces[random() % pieces.size()];
    const int64_t id = piece->Id;
    const int wearer = piece->HeroId;
    const std::string who = Name(ann);
    if (wearer == 0 && !heroes.empty()) {
      const int hero = heroes[random() % heroes.size()];
      offers.push_back({.what = fmt::format("{} puts piece {} on hero {}", who, piece->ModelId, hero),
                        .offered =
                            [this, ann, id, hero] {
                              const auto now = Piece(Lord(ann), id);
                              return (!ann || annOnline_) && now && now->HeroId == 0 && OwnedHero(Lord(ann), hero) &&
                                     (ann || DressOffered(Lord(ann), hero));
                            },
                        .take =
                            [this, ann, id, hero] {
                              Send(ann, CS_ItemDress{.Id = id, .HeroId = hero});
                              const auto now = Piece(Lord(ann), id);
                              return now && now->HeroId == hero;
                            },
                        .ann = ann,
                        .tip = kCannotChangeTip});
    } else if (wearer != 0 && (ann || DressOffered(lord, wearer))) {
      offers.push_back({.what = fmt::format("{} takes piece {} off hero {}", who, piece->ModelId, wearer),
                        .offered =
                            [this, ann, id, wearer] {
                              const auto now = Piece(Lord(ann), id);
                              return (!ann || annOnline_) && now && now->HeroId == wearer &&
                                     (ann || DressOffered(Lord(ann), wearer));
                            },
                        .take =
                            [this, ann, id] {
                              Send(ann, CS_ItemDress{.Id = id, .HeroId = 0});
                              const auto now = Piece(Lord(ann), id);
                              return now && now->HeroId == 0;
                            },
                        .ann = ann,
                        .tip = kCannotTakeOffTip});
    }
  }

  // ---- The hero's skills, as the skills panel and its level-up window show them

  static Ptr<SkillConifgDefine> SkillAt(int group, int level) {
    return FindRow<SkillConifgDefine>(
        [&](const SkillConifgDefine& row) { return row.Groupid == group && row.Skilllevel == level; });
  }
  static Ptr<SkillConifgDefine> MainSkill(Player& lord, int hero) {
    const auto held = OwnedHero(lord, hero);
    const auto slot = held ? held->Skills.Find([](const auto& each) { return each && each->Pos == 0; }) : nullptr;
    return slot ? FindRow(&SkillConifgDefine::Id, slot->SkillId) : nullptr;
  }
  // What the level-up window asks for the main skill's next level, or for as many as the bag pays for in one go: the
  // levels and their price. No level while the skill stands at the hero's level or its last, or the bag is short of
  // the next one's price.
  static std::pair<int, std::map<int, int64_t>> SkillLevels(Player& lord, int hero, bool oneKey) {
    const auto held = OwnedHero(lord, hero);
    const auto main = MainSkill(lord, hero);
    if (!held || !main) return {};
    std::map<int, int64_t> price;
    int levels = 0;
    for (int level = main->Skilllevel; level < held->Level && (oneKey || levels == 0); ++level) {
      const auto row = SkillAt(main->Groupid, level);
      if (!row || !SkillAt(main->Groupid, level + 1)) break;
      std::map<int, int64_t> more = price;
      const bool blank = row->LvCost.find_first_not_of(" \r") == std::string::npos;
      for (const Amount& each : blank ? Goods{} : Goods(row->LvCost)) more[each.item] += each.count;
      if (!std::ranges::all_of(more, [&](const auto& need) { return lord.Count(need.first) >= need.second; })) break;
      price = std::move(more);
      ++levels;
    }
    return {levels, price};
  }
  static int SkillBookTaught(int item) {
    const auto row = FindRow(&ItemDefine::Id, item);
    return row && row->Kind == kSkillBookKind ? game::TryParseInt(row->Data).value_or(0) : 0;
  }
  // Whether the page shows a book slot of the hero's open: one that a star row of his opens at his star or below.
  static bool BookSlotOpen(Player& lord, int hero) {
    const auto held = OwnedHero(lord, hero);
    return held && std::ranges::any_of(Rows<HeroUpDefine>(), [&](const auto& row) {
             return row->Id == hero && row->UnlockSkillGrid >= 1 && row->Star <= held->Star;
           });
  }
  static bool KnowsSkill(Player& lord, int hero, int skill) {
    const auto held = OwnedHero(lord, hero);
    return held && held->Skills.Find([&](const auto& slot) { return slot && slot->SkillId == skill; }) != nullptr;
  }

  // The skills panel: the main skill raised a level, or as far as the bag pays for in one go, from its level-up window;
  // and a book of the bag taught to a hero who does not know its skill, from the learning panel, which Ann's hero list
  // opens for every hero and refuses with its tip for one who may not grow now.
  void Skills(bool ann, std::vector<Step>& offers, std::mt19937& random) {
    Player& lord = Lord(ann);
    const std::string who = Name(ann);
    std::vector<int> heroes;
    for (const auto& hero : lord.State<SC_HerosInfo>().Props) {
      if (hero) heroes.push_back(hero->HeroId);
    }
    if (heroes.empty()) return;
    const int hero = heroes[random() % heroes.size()];
    for (const bool oneKey : {false, true}) {
      if (SkillLevels(lord, hero, oneKey).first == 0) continue;
      offers.push_back(
          {.what = fmt::format("{} raises hero {}'s main skill {}", who, hero,
                               oneKey ? "as far as the bag pays" : "a level"),
           .offered = [this, ann, hero,
                       oneKey] { return (!ann || annOnline_) && SkillLevels(Lord(ann), hero, oneKey).first > 0; },
           .take =
               [this, ann, hero, oneKey] {
                 const int levels = SkillLevels(Lord(ann), hero, oneKey).first;
                 const int before = MainSkill(Lord(ann), hero)->Skilllevel;
                 if (oneKey) {
                   Send(ann, CS_SkillUpLevelOneKey{.HeroId = hero});
                 } else {
                   Send(ann, CS_SkillUpLevel{.HeroId = hero});
                 }
                 const auto after = MainSkill(Lord(ann), hero);
                 return after && after->Skilllevel == before + levels;
               },
           .ann = ann,
           .change =
               [this, ann, hero, oneKey] {
                 std::map<int, int64_t> change;
                 for (const auto& [item, count] : SkillLevels(Lord(ann), hero, oneKey).second) change[item] -= count;
                 return change;
               }});
    }
    std::vector<Ptr<SC_ItemAddUpdate>> books;
    for (const auto& stack : lord.Stacks()) {
      if (stack && stack->HeroId == 0 && stack->Count > 0 && SkillBookTaught(stack->ModelId) != 0)
        books.push_back(stack);
    }
    // Bob's client is not there to show a refusal's tip: his offers are of a hero who may grow, with a book slot open.
    if (books.empty() || (!ann && (!DressOffered(lord, hero) || !BookSlotOpen(lord, hero)))) return;
    const auto book = books[random() % books.size()];
    const int64_t id = book->Id;
    const int model = book->ModelId, skill = SkillBookTaught(model);
    if (KnowsSkill(lord, hero, skill)) return;
    offers.push_back({.what = fmt::format("{} teaches hero {} the book {}", who, hero, model),
                      .offered =
                          [this, ann, hero, id, skill] {
                            Player& lord = Lord(ann);
                            const auto stack = Piece(lord, id);
                            return (!ann || annOnline_) && stack && stack->HeroId == 0 && stack->Count > 0 &&
                                   OwnedHero(lord, hero) && !KnowsSkill(lord, hero, skill) &&
                                   (ann || (DressOffered(lord, hero) && BookSlotOpen(lord, hero)));
                          },
                      .take =
                          [this, ann, hero, id, skill] {
                            const size_t tips = tipsTold_.size();
                            Send(ann, CS_HeroLearnSkill{.HeroId = hero, .ItemId = id});
                            // A hero whose book slots are all locked is told so in the page's words.
                            saidWhy_ = ToldSince(tips, {kSlotsLockedTip});
                            return KnowsSkill(Lord(ann), hero, skill);
                          },
                      .ann = ann,
                      .change = [model] { return std::map<int, int64_t>{{model, -1}}; },
                      .tip = kCannotLearnTip});
  }

  // ---- The daily quests and the daily score's chests, as Ann's quest window shows them from what her client is sent

  // Each entry of a drop row's fixed goods.
  static std::map<int, int64_t> DropGoods(int drop) {
    std::map<int, int64_t> goods;
    for (const auto& row : Rows<DropGroupDefine>()) {
      if (row->TeamId != drop || row->Items.empty()) continue;
      for (const Amount& each : Goods(row->Items)) goods[each.item] += each.count;
    }
    return goods;
  }

  // A daily quest done and not yet claimed, and a chest whose score the day's quests have reached and that is not yet
  // taken; each pays its drop row.
  void DailyClaims(std::vector<Step>& offers) {
    for (const auto& [id, quest] : annQuests_) {
      if (!quest || quest->Kind != kDailyQuestType || !game::quest_claim::QuestClaimable(quest->State)) continue;
      const Ptr<QuestsDefine> row = FindRow(&QuestsDefine::Id, id);
      if (!row) continue;
      offers.push_back({.what = fmt::format("Ann claims the daily quest {}", id),
                        .offered =
                            [this, id] {
                              const auto now = annQuests_.contains(id) ? annQuests_.at(id) : nullptr;
                              return annOnline_ && now && game::quest_claim::QuestClaimable(now->State);
                            },
                        .take =
                            [this, id] {
                              const auto claimed = Ask<SC_QuestsOne>(CS_QuestsAward{.Ids = {id}});
                              Frame(2);
                              const auto now = annQuests_.contains(id) ? annQuests_.at(id) : nullptr;
                              return claimed && claimed->QuestsId == id && now &&
                                     now->State == static_cast<int32_t>(QuestsState::Delivered);
                            },
                        .ann = true,
                        .change = [drop = row->Reward] { return DropGoods(drop); }});
    }
    const auto daily = annDaily_;
    for (const auto& gear : daily ? daily->Gear : List<Ptr<QuestsDaily>>{}) {
      if (!gear || !game::quest_claim::ChestClaimable(gear->Score, daily->Fenshu, gear->State == 1)) continue;
      const int score = gear->Score;
      offers.push_back({.what = fmt::format("Ann opens the daily chest of score {}", score),
                        .offered =
                            [this, score] {
                              const auto now = annOnline_ ? annDaily_ : nullptr;
                              const auto chest =
                                  now ? now->Gear.Find([&](const auto& each) { return each && each->Score == score; })
                                      : nullptr;
                              return chest && game::quest_claim::ChestClaimable(score, now->Fenshu, chest->State == 1);
                            },
                        .take =
                            [this, score] {
                              if (!Await(SendOperation(CS_QuestsDaily{.Score = score}))) return false;
                              Frame(2);
                              // The window marks the chest taken once the claim is answered.
                              if (const auto chest = annDaily_ ? annDaily_->Gear.Find([&](const auto& each) {
                                    return each && each->Score == score;
                                  })
                                                               : nullptr)
                                chest->State = 1;
                              return true;
                            },
                        .ann = true,
                        .change = [drop = gear->DropId] { return DropGoods(drop); }});
    }
  }

  // ---- The VIP window's boxes, of each level that the lord has reached

  // The free box, once a day a level, and the VIP box, once a level for its price in gold, as the record that Ann's
  // client was last sent marks each.
  void VipBoxes(std::vector<Step>& offers) {
    const auto shown = Last<SC_VipInfo>();
    const auto info = shown ? shown->VipInfo : nullptr;
    if (!info) return;
    const auto rows = Rows<VipDefine>();
    for (int index = 0; index < rows.Count() && index < 32; ++index) {
      const VipDefine& row = *rows[index];
      if (row.Level > info->Level) continue;
      const int level = row.Level;
      const auto marked = [this, index](int VipInfo::* field) {
        const auto record = Last<SC_VipInfo>();
        const auto now = record ? record->VipInfo : nullptr;
        return now && (((*now).*field >> index) & 1) != 0;
      };
      if (marked(&VipInfo::DailyTime)) {
        offers.push_back({.what = fmt::format("Ann claims the free VIP box of level {}", level),
                          .offered = [this, marked] { return annOnline_ && marked(&VipInfo::DailyTime); },
                          .take =
                              [this, level, marked] {
                                return Await(SendOperation(CS_DailyReward{.Level = level})) &&
                                       !marked(&VipInfo::DailyTime);
                              },
                          .ann = true,
                          .change =
                              [goods = row.FreeBoxItems] {
                                std::map<int, int64_t> change;
                                for (const Amount& each : Goods(goods)) change[each.item] += each.count;
                                return change;
                              }});
      }
      if (marked(&VipInfo::BuyTime) && Ann().Count(kGold) >= row.VBoxItemsValue2) {
        offers.push_back({.what = fmt::format("Ann buys the VIP box of level {}", level),
                          .offered =
                              [this, marked, price = row.VBoxItemsValue2] {
                                return annOnline_ && marked(&VipInfo::BuyTime) && Ann().Count(kGold) >= price;
                              },
                          .take =
                              [this, level, marked] {
                                return Await(SendOperation(CS_BuyReward{.Level = level})) && !marked(&VipInfo::BuyTime);
                              },
                          .ann = true,
                          .change =
                              [goods = row.VBoxItems, price = row.VBoxItemsValue2] {
                                std::map<int, int64_t> change{{kGold, -price}};
                                for (const Amount& each : Goods(goods)) change[each.item] += each.count;
                                return change;
                              }});
      }
    }
  }

  // ---- The bands of raiders on the map, as the monster window offers them

  // A band that the monster window lets Ann attack: a lone band, of a kind whose levels beaten, as her client is told
  // them, reach the level below its own.
  bool BandOffered(const SC_ViewMoveOne& one) {
    if (one.SceneType != kMonsterScene) return false;
    const auto row = FindRow(&MonsterModelDefine::Id, one.ModelId);
    const auto beaten = Last<SC_KillMonsterLv>();
    if (!row || row->TypeBig != kBandKind || row->Canmass != 0 || !beaten) return false;
    const auto kind = beaten->Xiaohao.Find([&](const auto& each) { return each && each->ItemId == row->Type; });
    return kind && kind->ItemNum >= row->Level - 1;
  }
  // The monster window's march: an army at home with soldiers, on the nearest band that it lets her attack.
  void Bands(std::vector<Step>& offers, std::mt19937& random) {
    const int army = 1 + static_cast<int>(random() % kArmies);
    if (!Home(Ann(), army) || !HasSoldiers(Ann(), army)) return;
    const auto band = Nearest(Ann(), [this](const SC_ViewMoveOne& one) { return BandOffered(one); });
    if (!band) return;
    offers.push_back({.what = fmt::format("Ann sends army {} on the band at {},{}", army, band->X, band->Y),
                      .offered =
                          [this, army, x = band->X, y = band->Y] {
                            const auto now = annOnline_ ? ObjectAt(Ann(), x, y) : nullptr;
                            return now && BandOffered(*now) && Home(Ann(), army) && HasSoldiers(Ann(), army);
                          },
                      .take =
                          [this, army, x = band->X, y = band->Y] {
                            const auto now = ObjectAt(Ann(), x, y);
                            bandsSent_[{x, y}] = now->ModelId;
                            Send(true, CS_GotoBattle{.Posx = x,
                                                     .Posy = y,
                                                     .SceneType = now->SceneTypeSub,
                                                     .Id = now->Id,
                                                     .ArmyId = army,
                                                     .GotoType = static_cast<int>(GotoType::GotoAtt)});
                            return QueueRows(Ann(), army) == 1;
                          },
                      .ann = true});
  }
  // What the bands that Ann's reports since they were last read say she routed paid her: each band's spoils, and its
  // first reward the first time a band of its row falls to her.
  std::map<int, int64_t> BandPay() {
    std::map<int, int64_t> pay;
    const auto& mails = Ann().State<SC_MailList>().Mails;
    const size_t from = std::exchange(bandMailsRead_, mails.size());
    for (size_t i = from; i < mails.size(); ++i) {
      const auto& mail = mails[static_cast<int>(i)];
      if (!mail || mail->MailType != MailType::Fight || !mail->Title.ends_with(" routed")) continue;
      const auto special = SpecialMail::Parser.ParseFrom(mail->Special);
      const auto fight = special ? special->FightMailInfo : nullptr;
      if (!fight || !bandsSent_.contains({fight->Posx, fight->Posy})) continue;
      const auto row = FindRow(&MonsterModelDefine::Id, bandsSent_.at({fight->Posx, fight->Posy}));
      if (!row || row->Type != fight->ScType) continue;
      for (const auto& [item, count] : DropGoods(row->Awards)) pay[item] += count;
      if (row->FirstAward != 0 && firstBeaten_.insert(row->Id).second) {
        for (const auto& [item, count] : DropGoods(row->FirstAward)) pay[item] += count;
      }
    }
    return pay;
  }

  // ---- The guild's fortress, as the guild's panel and the fortress's menu show it

  // The panel of the fortress of Ann's guild, as her guild window asks for it: none outside a guild.
  Ptr<SC_GangCastlePanel> AnnsFortress() {
    if (!annOnline_ || Ann().Data().GangId == 0) return nullptr;
    const auto panel = Ask<SC_GangCastlePanel>(CS_GangCastlePanel{.GangId = Ann().Data().GangId});
    return panel && panel->Base && panel->Base->GangId == Ann().Data().GangId ? panel : nullptr;
  }
  // The lord who leads Ann's guild, whose panel builds and moves its fortress: Ann in her own, Bob in his.
  std::optional<bool> FortressLeader() {
    if (Ann().Data().GangId == 0) return std::nullopt;
    if (annLeads_) return true;
    if (Mates(true)) return false;
    return std::nullopt;
  }
  // A place for the fortress that the relocation marker shows free, near the leader's city: nothing of the map on
  // the fortress's square or the ring around it, and free land under it.
  std::optional<std::pair<int, int>> FortressPlace(Player& leader, std::mt19937& random) {
    const PlayerData& data = leader.Data();
    for (int tries = 0; tries < 12; ++tries) {
      const int x = data.X - 8 + static_cast<int>(random() % 17), y = data.Y - 8 + static_cast<int>(random() % 17);
      if (x < game::placement::kLargestFootprint || y < game::placement::kLargestFootprint ||
          x + game::placement::kSpanSide >= kWorldSide || y + game::placement::kSpanSide >= kWorldSide)
        continue;
      const bool clear = game::placement::MayStand(
          x, y, [](int fx, int fy) { return FreeLand(fx, fy); },
          [&](int ox, int oy) {
            return game::placement::OccupantOf(ox, oy, [&](int ax, int ay) -> std::optional<game::placement::Standing> {
              const auto object = ObjectAt(leader, ax, ay);
              if (!object) return std::nullopt;
              const int side = object->SceneType == kBossScene         ? 3
                               : object->SceneType == kPlayerCityScene ? game::placement::kCitySide
                                                                       : 1;
              return game::placement::Standing{.side = side};
            });
          });
      if (clear) return std::pair{x, y};
    }
    return std::nullopt;
  }
  // The fortress as the map shows it to the lord where the panel says it stands.
  Ptr<SC_ViewMoveOne> FortressOnMap(Player& lord, const GangCantleBase& base) {
    const auto object = base.Level >= 1 ? ObjectAt(lord, base.PosX, base.PosY) : nullptr;
    return object && object->SceneType == kFortressScene && object->Castle &&
                   object->Castle->GangId == lord.Data().GangId
               ? object
               : nullptr;
  }
  // The armies that the lord keeps in the fortress, as the garrison window lists them.
  std::set<int> Garrisoned(const SC_GangCastleArmys& armies, Player& lord) {
    std::set<int> own;
    for (const auto& army : armies.Armys) {
      if (army && army->PlayerId == lord.Data().Id && army->ArmyInfoOne) own.insert(army->ArmyInfoOne->TeamId);
    }
    return own;
  }

  // The guild's panel builds its fortress on a free place, and moves it for the fund that its question names; the
  // fortress's menu sends an army of a member's to defend it, which the march list recalls; the garrison window
  // lists Ann's defenders exactly as the march list holds them.
  void Fortress(std::vector<Step>& offers, std::mt19937& random) {
    const auto panel = AnnsFortress();
    if (!panel) return;
    const GangCantleBase base = *panel->Base;
    if (const std::optional<bool> leader = FortressLeader()) {
      const bool ann = *leader;
      const auto place = FortressPlace(Lord(ann), random);
      const auto row = FindRow(&GangCastleDefine::Level, std::max(base.Level, 1));
      const bool built = base.Level >= 1;
      if (place && (!built || (row && GuildFund(Lord(ann)) >= row->MovePosFund))) {
        offers.push_back({.what = fmt::format("{} {} the guild's fortress at {},{}", Name(ann),
                                              built ? "moves" : "builds", place->first, place->second),
                          .offered =
                              [this, ann, built] {
                                const auto now = AnnsFortress();
                                return now && FortressLeader() == ann && (now->Base->Level >= 1) == built;
                              },
                          .take =
                              [this, ann, built, x = place->first, y = place->second] {
                                Send(ann, CS_GangCastleBuild{.Posx = x, .Posy = y, .IsBuild = built ? 1 : 0});
                                const auto now = AnnsFortress();
                                return now && now->Base->Level >= 1 && now->Base->PosX == x && now->Base->PosY == y;
                              },
                          .ann = ann,
                          .tip = kFundTooSmallTip});
      }
    }
    for (const bool ann : {true, false}) {
      if (!ann && !Mates(true)) continue;
      const int army = 1 + static_cast<int>(random() % kArmies);
      const auto fortress = FortressOnMap(Lord(ann), base);
      if (fortress && Home(Lord(ann), army) && HasSoldiers(Lord(ann), army)) {
        offers.push_back({.what = fmt::format("{} sends army {} to defend the guild's fortress", Name(ann), army),
                          .offered =
                              [this, ann, army] {
                                const auto now = AnnsFortress();
                                return now && (ann || Mates(true)) && FortressOnMap(Lord(ann), *now->Base) &&
                                       Home(Lord(ann), army) && HasSoldiers(Lord(ann), army);
                              },
                          .take =
                              [this, ann, army] {
                                const auto now = AnnsFortress();
                                const auto at = FortressOnMap(Lord(ann), *now->Base);
                                Send(ann, CS_GotoBattle{.Posx = at->X,
                                                        .Posy = at->Y,
                                                        .SceneType = at->SceneTypeSub,
                                                        .Id = at->Id,
                                                        .ArmyId = army,
                                                        .GotoType = static_cast<int>(GotoType::GotoDef)});
                                return QueueRows(Lord(ann), army) == 1;
                              },
                          .ann = ann});
      }
      for (int each = 1; each <= kArmies; ++each) {
        const auto march = MarchOf(Lord(ann), each);
        if (!march || march->State != static_cast<int>(ArmyState::Defend)) continue;
        offers.push_back({.what = fmt::format("{} recalls army {} from the fortress", Name(ann), each),
                          .offered =
                              [this, ann, each] {
                                const auto now = MarchOf(Lord(ann), each);
                                return (!ann || annOnline_) && now && now->State == static_cast<int>(ArmyState::Defend);
                              },
                          .take =
                              [this, ann, each] {
                                Send(ann, CS_ArmyRecall{.ArmyId = each});
                                const auto now = MarchOf(Lord(ann), each);
                                return !now || now->State != static_cast<int>(ArmyState::Defend);
                              },
                          .ann = ann});
      }
    }
  }
  // The garrison window's list of Ann's own armies agrees with the march list: each army that defends the fortress,
  // and no other. Empty when it does, or when she is in no guild with a fortress.
  std::string GarrisonFaults() {
    const auto panel = AnnsFortress();
    if (!panel || panel->Base->Level < 1) return {};
    const auto armies = Ask<SC_GangCastleArmys>(CS_GangCastleArmys{});
    if (!armies) return {};
    std::set<int> defending;
    for (int army = 1; army <= kArmies; ++army) {
      const auto march = MarchOf(Ann(), army);
      if (march && march->State == static_cast<int>(ArmyState::Defend) && march->Endx == panel->Base->PosX &&
          march->Endy == panel->Base->PosY)
        defending.insert(army);
    }
    const std::set<int> listed = Garrisoned(*armies, Ann());
    return listed == defending ? std::string()
                               : fmt::format("The garrison window lists Ann's armies {} and her march list {}. ",
                                             fmt::join(listed, ","), fmt::join(defending, ","));
  }

  // ---- The guild's beast, as the beasts' window and the beast's menu show it

  // The beasts' window of Ann's guild: none outside a guild.
  Ptr<SC_GangBossInfo> AnnsBeasts() {
    if (!annOnline_ || Ann().Data().GangId == 0) return nullptr;
    return Ask<SC_GangBossInfo>(CS_GangBossInfo{});
  }
  // What one attack on a beast takes: its row's consumption item.
  static std::map<int, int64_t> BeastPrice(int model) {
    const auto row = FindRow(&GangBossDefine::MonsterId, model);
    const size_t colon = row ? row->Consume.find(':') : std::string::npos;
    if (colon == std::string::npos) return {};
    return {{game::ParseInt(row->Consume.substr(0, colon)), game::ParseInt(row->Consume.substr(colon + 1))}};
  }
  // The beast standing on the lord's map at its tile.
  static Ptr<SC_ViewMoveOne> BeastOnMap(Player& lord, int x, int y, int model) {
    const auto object = ObjectAt(lord, x, y);
    return object && object->SceneType == kMonsterScene && object->ModelId == model && object->Monster &&
                   object->Monster->CurrHp > 0
               ? object
               : nullptr;
  }

  // The leader calls a beast that the window offers for the guild's fund, once its fortress stands; a member sends an
  // army at home at a beast that stands on the map, for its consumption item, from the beast's menu.
  void Beasts(std::vector<Step>& offers, std::mt19937& random) {
    const auto beasts = AnnsBeasts();
    if (!beasts) return;
    const auto fortress = AnnsFortress();
    const auto guild = Ask<SC_GangMain>(CS_GangMain{});
    const std::optional<bool> leader = FortressLeader();
    for (const auto& beast : beasts->Info) {
      if (!beast) continue;
      const int model = beast->ModelId;
      const auto row = FindRow(&GangBossDefine::MonsterId, model);
      if (beast->CanCall == 1 && leader && row && fortress && fortress->Base->Level >= 1 && guild && guild->Gang &&
          guild->Gang->Level >= row->GangLv && GuildFund(Lord(*leader)) >= row->CostFund) {
        const bool ann = *leader;
        offers.push_back(
            {.what = fmt::format("{} calls the guild's beast {}", Name(ann), model),
             .offered =
                 [this, ann, model] {
                   const auto now = AnnsBeasts();
                   return now && FortressLeader() == ann && std::ranges::any_of(now->Info, [&](const auto& each) {
                            return each && each->ModelId == model && each->CanCall == 1;
                          });
                 },
             .take =
                 [this, ann, model] {
                   Send(ann, CS_GangCallBoss{.ModelId = model});
                   const auto now = AnnsBeasts();
                   const auto called = now ? now->Info.Find([&](const auto& each) {
                     return each && each->ModelId == model && each->CanCall == 0;
                   })
                                           : nullptr;
                   // The guild's stand-in fighters wear Bob's beast down, so that the walk's own
                   // armies may bring it down and its fall pays.
                   if (called && !ann && called->HpCurr > kBeastLeft)
                     server->RunCommand(fmt::format("beaststrike {} {}", model, called->HpCurr - kBeastLeft));
                   return called != nullptr;
                 },
             .ann = ann,
             .tip = kFundTooSmallTip});
      }
      if (beast->CanCall != 0 || beast->HpCurr < 1) continue;
      const int x = beast->X, y = beast->Y;
      beastsOut_[Ann().Data().GangId][{x, y}] = model;
      const std::map<int, int64_t> price = BeastPrice(model);
      for (const bool ann : {true, false}) {
        if (!ann && !Mates(true)) continue;
        const int army = 1 + static_cast<int>(random() % kArmies);
        const auto affords = [this, ann, price] {
          return std::ranges::all_of(price,
                                     [&](const auto& need) { return Lord(ann).Count(need.first) >= need.second; });
        };
        if (!BeastOnMap(Lord(ann), x, y, model) || !Home(Lord(ann), army) || !HasSoldiers(Lord(ann), army) ||
            !affords())
          continue;
        offers.push_back({.what = fmt::format("{} sends army {} at the guild's beast {}", Name(ann), army, model),
                          .offered =
                              [this, ann, army, x, y, model, affords] {
                                return (ann ? annOnline_ : Mates(true)) && BeastOnMap(Lord(ann), x, y, model) &&
                                       Home(Lord(ann), army) && HasSoldiers(Lord(ann), army) && affords();
                              },
                          .take =
                              [this, ann, army, x, y, model] {
                                const auto at = BeastOnMap(Lord(ann), x, y, model);
                                Send(ann, CS_GotoBattle{.Posx = x,
                                                        .Posy = y,
                                                        .SceneType = at->SceneTypeSub,
                                                        .Id = at->Id,
                                                        .ArmyId = army,
                                                        .GotoType = static_cast<int>(GotoType::GotoGangboss)});
                                if (QueueRows(Lord(ann), army) != 1) return false;
                                beastMarches_[ann ? 0 : 1][army] = model;
                                return true;
                              },
                          .ann = ann,
                          .change =
                              [price] {
                                std::map<int, int64_t> change;
                                for (const auto& [item, count] : price) change[item] -= count;
                                return change;
                              }});
      }
    }
  }
  // The beasts of the lord's guild that stand where its beasts' window placed them, as his map shows them, with the
  // guild.
  std::pair<int64_t, std::set<std::pair<int, int>>> BeastsStanding(Player& lord) {
    const int64_t guild = lord.Data().GangId;
    std::set<std::pair<int, int>> standing;
    const auto out = beastsOut_.find(guild);
    for (const auto& [place, model] : guild != 0 && out != beastsOut_.end() ? out->second : BeastPlaces{}) {
      if (BeastOnMap(lord, place.first, place.second, model)) standing.insert(place);
    }
    return {guild, standing};
  }
  // Those that stood before and stand no more, in the guild that the lord serves throughout.
  std::pair<int64_t, std::set<std::pair<int, int>>> BeastsFallen(
      Player& lord, const std::pair<int64_t, std::set<std::pair<int, int>>>& before) {
    const auto after = BeastsStanding(lord);
    std::set<std::pair<int, int>> fell;
    if (after.first == before.first)
      std::ranges::set_difference(before.second, after.second, std::inserter(fell, fell.end()));
    return {after.first, fell};
  }
  // The kind of the beast called out at a place, in any guild.
  int BeastModelAt(std::pair<int, int> place) {
    for (const auto& [guild, places] : beastsOut_) {
      if (places.contains(place)) return places.at(place);
    }
    return 0;
  }
  // The place at which the beasts' window of the guild ranks the lord for its fallen beast of that kind, 0 when it
  // ranks him nowhere, as a client in the guild reads the list (its beasts are one for all its members); none when no
  // client of the guild can read it.
  std::optional<int> BeastPlace(int lord, int64_t guild, int model) {
    Ptr<SC_GangBossInfo> list;
    if (annOnline_ && Ann().Data().GangId == guild) {
      list = Ask<SC_GangBossInfo>(CS_GangBossInfo{});
    } else if (Bob().Data().GangId == guild) {
      list = BobAsks<SC_GangBossInfo>(CS_GangBossInfo{});
    }
    const auto beast =
        list ? list->Info.Find([&](const auto& each) { return each && each->ModelId == model; }) : nullptr;
    if (!beast || beast->CanCall != 0 || beast->HpCurr > 0) return std::nullopt;
    const std::string& name = (lord == 0 ? Ann() : Bob()).Data().Name;
    const auto rank = beast->Ranks.Find([&](const auto& each) { return each && each->Name == name; });
    return rank ? rank->Rank : 0;
  }
  // What a beast's fall and its marches called off paid a lord in the step, from its row: the guild's reward to each
  // member and the tier of his place in its ranking, and the item back for each march on it that came home without its
  // fight. Taken off `bag`: the tier of the place that the beasts' window shows, or where no client can read it, the
  // one tier that matches what came.
  void BeastCauses(std::map<int, int64_t>& bag, const std::map<int, int64_t>& before, int lord,
                   const std::pair<int64_t, std::set<std::pair<int, int>>>& fell, const std::set<int>& calledOff) {
    const auto gained = [&](int item) {
      return (bag.contains(item) ? bag.at(item) : 0) - (before.contains(item) ? before.at(item) : 0);
    };
    for (const auto& place : fell.second) {
      const int model = beastsOut_.at(fell.first).at(place);
      const auto row = FindRow(&GangBossDefine::MonsterId, model);
      if (!row) continue;
      // Each tier with the place it begins at; the first, before any place, is a member whom the ranking lists not.
      std::vector<std::pair<int, std::map<int, int64_t>>> tiers{{0, {}}};
      for (const std::string& entry : game::Split(row->Awards, '_')) {
        const auto hash = entry.find('#');
        if (hash == std::string::npos) continue;
        std::map<int, int64_t> tier;
        for (const Amount& each : Goods(entry.substr(hash + 1))) tier[each.item] += each.count;
        tiers.emplace_back(game::ParseInt(entry.substr(0, hash)), tier);
      }
      for (auto& [first, tier] : tiers) {
        for (const Amount& each : Goods(row->AwardsGang)) tier[each.item] += each.count;
        std::erase_if(tier, [](const auto& entry) { return entry.first != kGold && entry.first <= kLastResource; });
      }
      if (const std::optional<int> ranked = BeastPlace(lord, fell.first, model)) {
        // The last tier that begins at or before the place.
        const std::map<int, int64_t>* paid = &tiers.front().second;
        for (const auto& [first, tier] : tiers) {
          if (*ranked > 0 && first > 0 && first <= *ranked) paid = &tier;
        }
        for (const auto& [item, count] : *paid) bag[item] -= count;
        continue;
      }
      for (const auto& [first, tier] : tiers) {
        if (tier.empty() ||
            !std::ranges::all_of(tier, [&](const auto& each) { return gained(each.first) == each.second; }))
          continue;
        for (const auto& [item, count] : tier) bag[item] -= count;
        break;
      }
    }
    for (const int army : calledOff) {
      for (const auto& [item, count] : BeastPrice(beastMarches_[lord][army])) {
        if (gained(item) >= count) bag[item] -= count;
      }
      beastMarches_[lord].erase(army);
    }
  }
  // The marches on a beast that left their way out in the step: those that came home without a fight give their item
  // back, those that fought keep it spent.
  std::set<int> BeastMarchesEnded(int lord, size_t mailsFrom) {
    std::set<int> ended;
    Player& who = lord == 0 ? Ann() : Bob();
    for (const auto& [army, model] : beastMarches_[lord]) {
      const auto march = MarchOf(who, army);
      if (!march || march->State != static_cast<int>(ArmyState::GoOut)) ended.insert(army);
    }
    // A fight's report names the beast's kind where it stood: that march fought.
    const auto& mails = who.State<SC_MailList>().Mails;
    std::set<int> fought;
    for (size_t i = mailsFrom; i < mails.size(); ++i) {
      const auto& mail = mails[static_cast<int>(i)];
      if (!mail || mail->MailType != MailType::Fight) continue;
      const auto special = SpecialMail::Parser.ParseFrom(mail->Special);
      const auto fight = special ? special->FightMailInfo : nullptr;
      const int model = fight ? BeastModelAt({fight->Posx, fight->Posy}) : 0;
      if (model == 0) continue;
      for (const int army : ended) {
        if (!fought.contains(army) && beastMarches_[lord].at(army) == model) {
          fought.insert(army);
          break;
        }
      }
    }
    std::set<int> calledOff;
    for (const int army : ended) {
      if (fought.contains(army)) {
        beastMarches_[lord].erase(army);
      } else {
        calledOff.insert(army);
      }
    }
    return calledOff;
  }

  // ---- The talents, as the talent panel shows the page in use

  static Ptr<TalentGroupData> PageInUse(Player& lord) {
    return lord.State<SC_TalentsInfo>().Group.Find([](const auto& page) { return page && page->Use == 1; });
  }
  static int TalentLevel(const TalentGroupData& page, int id) {
    const auto held = page.TalentData.Find([&](const auto& talent) { return talent && talent->TalentId == id; });
    return held ? held->Level : 0;
  }
  // Whether the panel's learn button takes a point for the talent: a point left, the talent below its top level, and
  // its next level's row met as the button reads it.
  static bool TalentOffered(Player& lord, int id) {
    const auto page = PageInUse(lord);
    const auto row = FindRow(&TalentDefine::Id, id);
    if (!page || !row || page->TalentPoint < 1) return false;
    const int level = TalentLevel(*page, id);
    if (level >= row->MaxLevel) return false;
    const auto next = FindRow<TalentLevelDefine>(
        [&](const TalentLevelDefine& each) { return each.TalentId == id && each.Level == level + 1; });
    return next && game::talent_choice::Learnable(*next, lord.Data().PlayerLevel,
                                                  [&](int need) { return TalentLevel(*page, need); });
  }
  // The talent panel: a point on a talent whose learn button the page shows, saved at once.
  void Talents(bool ann, std::vector<Step>& offers, std::mt19937& random) {
    Player& lord = Lord(ann);
    const auto page = PageInUse(lord);
    if (!page || page->TalentPoint < 1) return;
    std::vector<int> open;
    for (const auto& row : Rows<TalentDefine>()) {
      if (TalentOffered(lord, row->Id)) open.push_back(row->Id);
    }
    if (open.empty()) return;
    const int id = open[random() % open.size()];
    offers.push_back({.what = fmt::format("{} learns talent {}", Name(ann), id),
                      .offered = [this, ann, id] { return (!ann || annOnline_) && TalentOffered(Lord(ann), id); },
                      .take =
                          [this, ann, id] {
                            const auto before = PageInUse(Lord(ann));
                            const int level = TalentLevel(*before, id), points = before->TalentPoint;
                            Send(ann, CS_LearnTalent{.GroupId = before->GroupId, .TalentId = id});
                            const auto after = PageInUse(Lord(ann));
                            return after && TalentLevel(*after, id) == level + 1 && after->TalentPoint == points - 1;
                          },
                      .ann = ann});
  }

  static Ptr<BuildingData> Hall(Player& lord) {
    return lord.State<SC_TerritoryInfo>().BuildingData.Find(
        [](const auto& each) { return each && each->Id == kTownHall; });
  }
  // The building window offers the hall's next level while it is not being raised and the other buildings stand
  // where the level's row needs them.
  static bool UpgradeOffered(Player& lord) {
    const auto hall = Hall(lord);
    if (!hall || hall->State.Contains(BuildingState::BdstUpgrade)) return false;
    const auto next = FindRow<BuildingTimeDefine>(
        [&](const BuildingTimeDefine& row) { return row.Type == hall->BuildingType && row.Level == hall->Level + 1; });
    if (!next) return false;
    const auto& city = lord.State<SC_TerritoryInfo>().BuildingData;
    return next->NeedBuild.empty() || std::ranges::all_of(Goods(next->NeedBuild), [&](const Amount& need) {
             return city.Find([&](const auto& each) {
               return each && each->BuildingType == need.item && each->Level >= need.count;
             }) != nullptr;
           });
  }
  // The hall's upgrade, its call for the guild's help from the speed-up window, and Ann's help window, whose requests
  // are her mates': one that names the other account is his own, whose upgrade the help speeds.
  void Upgrades(bool ann, std::vector<Step>& offers) {
    Player& lord = Lord(ann);
    const auto hall = Hall(lord);
    if (!hall) return;
    const bool upgrading = hall->State.Contains(BuildingState::BdstUpgrade);
    if (UpgradeOffered(lord)) {
      offers.push_back({.what = fmt::format("{} upgrades the town hall", Name(ann)),
                        .offered = [this, ann] { return (!ann || annOnline_) && UpgradeOffered(Lord(ann)); },
                        .take =
                            [this, ann] {
                              if (!ann) {
                                Send(false, CS_BuildingUpgrade{.Id = kTownHall, .Mode = 1});
                                return Hall(Bob())->State.Contains(BuildingState::BdstUpgrade);
                              }
                              const auto started =
                                  Ask<SC_BuildingUpgrade>(CS_BuildingUpgrade{.Id = kTownHall, .Mode = 1});
                              return started && started->RetCode == BuildingUpgradeRetCode::UpSuceess;
                            },
                        .ann = ann});
    }
    if (upgrading && hall->Help == 0 && lord.Data().GangId != 0) {
      offers.push_back({.what = fmt::format("{} asks the guild's help with the hall", Name(ann)),
                        .offered =
                            [this, ann] {
                              const auto hall = Hall(Lord(ann));
                              return (!ann || annOnline_) && hall && hall->State.Contains(BuildingState::BdstUpgrade) &&
                                     hall->Help == 0 && Lord(ann).Data().GangId != 0;
                            },
                        .take =
                            [this, ann] {
                              Send(ann, CS_BuildGangHelp{.Postion = kTownHall});
                              return Hall(Lord(ann))->Help == 1;
                            },
                        .ann = ann,
                        // A mate online sees the call in his help count.
                        .owed = Mates(ann) ? std::vector<int16_t>{SC_GangHelpSize::kMsgId} : std::vector<int16_t>{}});
    }
    if (ann && lord.Data().GangId != 0) {
      const auto help = Ask<SC_GangHelpInfo>(CS_GangHelpInfo{});
      if (help && !help->OtherInfo.empty()) {
        offers.push_back(
            {.what = "Ann helps her mates",
             .offered =
                 [this] {
                   const auto now = annOnline_ ? Ask<SC_GangHelpInfo>(CS_GangHelpInfo{}) : nullptr;
                   return now && !now->OtherInfo.empty();
                 },
             .take =
                 [this] {
                   const auto shown = Ask<SC_GangHelpInfo>(CS_GangHelpInfo{});
                   if (!shown) return false;
                   for (const auto& ask : shown->OtherInfo) {
                     if (!ask || ask->PlayerId != Bob().Data().Id) continue;
                     const auto building = Bob().State<SC_TerritoryInfo>().BuildingData.Find(
                         [&](const auto& each) { return each && each->Id == ask->Id; });
                     if (!building || !building->State.Contains(BuildingState::BdstUpgrade) || building->Help != 1)
                       stepFault_ += fmt::format("Ann's help window shows a call of Bob's ({} {}) that he never made. ",
                                                 ask->Name, ask->Id);
                   }
                   return Await(SendOperation(CS_GangHelp{.Oper = 2}));
                 },
             .ann = true});
      }
    }
  }

  // The guild's windows: leaving (a member, not its leader, whom the window tells he cannot), joining the other's
  // guild from the join list, founding one of one's own for its price once the hall stands at the level asked, and
  // the leader putting the other out, who is told so. Leaving and putting out are offered one draw in six, so that
  // the two stay mates a while.
  void GuildOffers(bool ann, std::vector<Step>& offers, bool leaving) {
    Player& lord = Lord(ann);
    const std::string who = Name(ann);
    const auto leads = [this](bool ann) { return ann ? annLeads_ : Bob().Data().GangId != 0; };
    if (leaving && lord.Data().GangId != 0 && !leads(ann)) {
      offers.push_back(
          {.what = fmt::format("{} leaves the guild", who),
           .offered = [this, ann,
                       leads] { return (!ann || annOnline_) && Lord(ann).Data().GangId != 0 && !leads(ann); },
           .take =
               [this, ann] {
                 Send(ann, CS_GangQuit{});
                 return Lord(ann).Data().GangId == 0;
               },
           .ann = ann});
    }
    if (lord.Data().GangId == 0 && Other(ann).Data().GangId != 0) {
      offers.push_back({.what = fmt::format("{} joins the other's guild", who),
                        .offered =
                            [this, ann] {
                              return (!ann || annOnline_) && Lord(ann).Data().GangId == 0 &&
                                     Other(ann).Data().GangId != 0;
                            },
                        .take =
                            [this, ann] {
                              Send(ann, CS_GangApplyJoin{.GangId = Other(ann).Data().GangId, .Oper = 1});
                              return Mates(ann);
                            },
                        .ann = ann});
    }
    const GlobalConfigDefine& global = OnlyRow<GlobalConfigDefine>();
    // Her guild of her own parts the two for the rest of the walk: offered from the walk's turn to rivals on, so that
    // mates and rivals each have their share of it.
    if (ann && lord.Data().GangId == 0 && step_ >= rivalsFrom_) {
      offers.push_back({.what = "Ann founds a guild of her own",
                        .offered = [this] { return annOnline_ && Ann().Data().GangId == 0; },
                        .take =
                            [this] {
                              Send(true, CS_GangCreate{.Flag = New<FlagData>(
                                                           FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}),
                                                       .Name = "Ember Hold",
                                                       .NameSimple = "EMB",
                                                       .NoticeSide = "All are welcome."});
                              if (Ann().Data().GangId == 0) return false;
                              annLeads_ = true;
                              Send(true, CS_GangJoinLimit{.Level = 1, .AutoJion = 1, .NoticeSide = "Come in."});
                              return true;
                            },
                        .ann = true,
                        .change =
                            [cost = global.CreateGang] {
                              std::map<int, int64_t> change;
                              for (const Amount& each : Goods(cost)) change[each.item] -= each.count;
                              return change;
                            }});
    }
    if (leaving && leads(ann) && Mates(ann)) {
      offers.push_back({.what = fmt::format("{} puts the other out of the guild", who),
                        .offered = [this, ann, leads] { return (!ann || annOnline_) && leads(ann) && Mates(ann); },
                        .take =
                            [this, ann] {
                              Send(ann, CS_GangKick{.PlayerId = Other(ann).Data().Id});
                              return Other(ann).Data().GangId == 0;
                            },
                        .ann = ann,
                        .owed = {SC_GangBeKick::kMsgId}});
    }
  }

  // The seven days' page: today's gift, while it is on sale, for its price and the gold it holds.
  void SevenDays(std::vector<Step>& offers) {
    const auto days = Ask<SC_GetSevenDayInfo>(CS_GetSevenDayInfo{});
    for (const auto& day : days ? days->EachDay : List<Ptr<SevenDayEachDayInfo>>{}) {
      if (!day || day->GiftState != 0 || days->EndTime <= 0) continue;
      const Ptr<SevenDayConfigDefine> row = FindRow(&SevenDayConfigDefine::Id, day->DayId);
      if (!row || Ann().Count(kGold) < row->Consume) continue;
      int64_t back = 0;
      for (const auto& part : game::Split(row->Reward, ',', game::EmptyPieces::Drop)) {
        const auto fields = game::Split(part, ':');
        if (fields.size() == 2 && game::ParseInt(fields[0]) == kGold) back += game::ParseInt(fields[1]);
      }
      const int dayId = day->DayId;
      offers.push_back(
          {.what = fmt::format("Ann buys day {}'s gift", dayId),
           .offered =
               [this, dayId] {
                 if (!annOnline_) return false;
                 const auto now = Ask<SC_GetSevenDayInfo>(CS_GetSevenDayInfo{});
                 return now && now->EndTime > 0 && std::ranges::any_of(now->EachDay, [&](const auto& day) {
                          return day && day->DayId == dayId && day->GiftState == 0;
                        });
               },
           .take =
               [this, dayId] {
                 const auto bought = Ask<SC_BuySevenDayGift>(CS_BuySevenDayGift{.Day = dayId});
                 return bought && bought->Result == 1;
               },
           .ann = true,
           .change = [price = row->Consume, back] { return std::map<int, int64_t>{{kGold, back - price}}; }});
    }
  }

  // The sign-in page: today's sign-in, and each box that the days signed have reached; the reward box shows what
  // comes.
  void SignIn(std::vector<Step>& offers) {
    constexpr int kToday = 1, kBoxReached = 1;
    const auto info = Ask<SC_GetLoginRwInfo>(CS_GetLoginRwInfo{});
    if (!info) return;
    const auto rewarded = [this](const Ptr<SC_SignRewawrd>& reply) {
      if (!reply || reply->Result != 1) return false;
      for (const auto& each : reply->Reward) {
        if (each) named_[each->ItemId] += each->ItemNum;
      }
      return true;
    };
    for (const auto& day : info->Rw) {
      if (!day || day->State != kToday) continue;
      offers.push_back({.what = "Ann signs in for today",
                        .offered =
                            [this] {
                              const auto now = annOnline_ ? Ask<SC_GetLoginRwInfo>(CS_GetLoginRwInfo{}) : nullptr;
                              return now && std::ranges::any_of(
                                                now->Rw, [](const auto& day) { return day && day->State == kToday; });
                            },
                        .take = [this, rewarded] { return rewarded(Ask<SC_SignRewawrd>(CS_LoginRwSignIn{})); },
                        .ann = true});
    }
    for (const auto& box : info->Trw) {
      if (!box || box->State != kBoxReached) continue;
      const int need = box->NeedDay;
      offers.push_back(
          {.what = fmt::format("Ann opens the box of {} days signed", need),
           .offered =
               [this, need] {
                 const auto now = annOnline_ ? Ask<SC_GetLoginRwInfo>(CS_GetLoginRwInfo{}) : nullptr;
                 return now && std::ranges::any_of(now->Trw, [&](const auto& box) {
                          return box && box->NeedDay == need && box->State == kBoxReached;
                        });
               },
           .take = [this, need, rewarded] { return rewarded(Ask<SC_SignRewawrd>(CS_GetTotalLoginRw{.Day = need})); },
           .ann = true});
    }
  }

  // The markets that are open: one of a goods that the list offers, for the price that its row shows, when the lord
  // holds it; one goods of the city's market list, drawn.
  void Market(std::vector<Step>& offers, std::mt19937& random) {
    constexpr int kOk = 2, kBought = 1, kOutOfDate = 2, kNotOpen = -2;
    for (const MarketType type : {MarketType::MktpGrocery}) {
      const auto market = Ask<SC_NewMarketInfo>(CS_NewMarketInfo{.MarketType = type});
      if (!market || market->Result != kOk || !market->MarketData) continue;
      const auto& list = market->MarketData->GoodsData;
      for (const auto& goods : list.empty() ? list : List<Ptr<GoodsData>>{list[random() % list.size()]}) {
        if (!goods || goods->GoodsNum == 0 || goods->GoodsNum == kNotOpen || goods->GoodsTotalNum == 0) continue;
        const Ptr<MarketGoodsDefine> row = FindRow(&MarketGoodsDefine::Index, goods->Index);
        if (!row) continue;
        const Goods price(row->Price);
        if (!std::ranges::all_of(price, [&](const Amount& each) { return Ann().Count(each.item) >= each.count; }))
          continue;
        const int pos = goods->Position, index = goods->Index, item = row->Id;
        std::map<int, int64_t> change{{item, 1}};
        for (const Amount& each : price) change[each.item] -= each.count;
        offers.push_back(
            {.what = fmt::format("Ann buys goods {} of market {}", index, static_cast<int>(type)),
             .offered =
                 [this, type, pos, index, price] {
                   const auto now = annOnline_ ? Ask<SC_NewMarketInfo>(CS_NewMarketInfo{.MarketType = type}) : nullptr;
                   return now && now->Result == kOk && now->MarketData &&
                          std::ranges::any_of(now->MarketData->GoodsData,
                                              [&](const auto& goods) {
                                                return goods && goods->Position == pos && goods->Index == index &&
                                                       goods->GoodsNum != 0 && goods->GoodsNum != kNotOpen &&
                                                       goods->GoodsTotalNum != 0;
                                              }) &&
                          std::ranges::all_of(price,
                                              [&](const Amount& each) { return Ann().Count(each.item) >= each.count; });
                 },
             .take =
                 [this, type, pos, index] {
                   const auto bought =
                       Ask<SC_BuyGoods>(CS_BuyGoods{.MarketType = type, .Pos = pos, .Index = index, .Num = 1});
                   // A list dealt anew since it was read is out of date: the window says so and reads it again.
                   if (bought && bought->Result == kOutOfDate) saidWhy_ = true;
                   return bought && bought->Result == kBought;
                 },
             .ann = true,
             .change = [change] { return change; }});
      }
    }
  }

  // The energy shop's row: one of its item at once, for the gold that the item's row shows.
  void EnergyShop(std::vector<Step>& offers) {
    const Ptr<ItemDefine> row = FindRow(&ItemDefine::Id, game::quick_purchase::kEnergyItem);
    if (!row) return;
    const auto price = static_cast<int64_t>(std::ceil(row->Gold * static_cast<float>(game::quick_purchase::kRowCount)));
    if (Ann().Count(kGold) < price) return;
    offers.push_back({.what = "Ann buys the energy shop's item",
                      .offered = [this, price] { return annOnline_ && Ann().Count(kGold) >= price; },
                      .take =
                          [this] {
                            const auto bought =
                                Ask<SC_FastBuyItemById>(CS_FastBuyItemById{.ItemId = game::quick_purchase::kEnergyItem,
                                                                           .ItemNum = game::quick_purchase::kRowCount});
                            return bought && bought->Result == 1;
                          },
                      .ann = true,
                      .change =
                          [price, id = row->Id] {
                            return std::map<int, int64_t>{{id, game::quick_purchase::kRowCount}, {kGold, -price}};
                          }});
  }

  // The arena's panel: a challenge of one of its targets, while challenges are left and the last one's wait is over,
  // with a team of the picker's, which names none of the lord's armies: a hero of his with ten swordsmen.
  void Arena(std::vector<Step>& offers, std::mt19937& random) {
    const auto panel = Ask<SC_OpenPvpPanel>(CS_OpenPvpPanel{});
    const auto open = [](const SC_OpenPvpPanel& panel) {
      return panel.PvpNum > 0 && panel.NextPvpTime <= engine::Clock::UnixMilliseconds();
    };
    const auto& heroes = Ann().State<SC_HerosInfo>().Props;
    if (!panel || !open(*panel) || panel->Targets.empty() || heroes.empty() || Idle(Ann(), kSwordsman) < 10) return;
    // Each opening of the panel deals its targets anew: a challenge is of the target at a place of its list.
    const size_t index = random() % panel->Targets.size();
    const auto hero = heroes[random() % heroes.size()];
    if (!hero) return;
    const int heroId = hero->HeroId;
    const auto placed = [index](const SC_OpenPvpPanel& panel) {
      const auto target = index < panel.Targets.size() ? panel.Targets[index] : nullptr;
      return target && target->Rank != panel.Rank ? target : nullptr;
    };
    offers.push_back({.what = fmt::format("Ann challenges the arena's target {} with hero {}", index + 1, heroId),
                      .offered =
                          [this, open, placed] {
                            const auto now = annOnline_ ? Ask<SC_OpenPvpPanel>(CS_OpenPvpPanel{}) : nullptr;
                            return now && open(*now) && placed(*now) && Idle(Ann(), kSwordsman) >= 10;
                          },
                      .take =
                          [this, heroId, placed] {
                            const auto team = New<ArmyInfoOne>(
                                ArmyInfoOne{.ArmyInfo = {New<GroupInfo>(GroupInfo{
                                                .Pos = 2003, .HeroId = heroId, .SoldId = kSwordsman, .SoldNum = 10})}});
                            const auto before = Ask<SC_OpenPvpPanel>(CS_OpenPvpPanel{});
                            const auto target = before ? placed(*before) : nullptr;
                            if (!target || !Await(SendOperation(
                                               CS_PvpStart{.ArmyInfo = team, .Rank = target->Rank, .Id = target->Id})))
                              return false;
                            const auto after = Ask<SC_OpenPvpPanel>(CS_OpenPvpPanel{});
                            return after && after->PvpNum == before->PvpNum - 1;
                          },
                      .ann = true});
  }

  Step Clock(std::mt19937& random) {
    const auto minutes = std::array{1, 7, 45, 300}[random() % 4];
    return {.what = fmt::format("{} minutes pass", minutes),
            .offered = [] { return true; },
            .take =
                [this, minutes] {
                  Pass(std::chrono::minutes(minutes));
                  return true;
                },
            .passesTime = true};
  }
  void Pass(std::chrono::minutes span) {
    for (auto left = span; left > 0min; left -= 20min) {
      engine::Clock::Advance(std::min(left, 20min));
      Frame(2);
      WatchRoads();
    }
  }
  // Ann's client signs in again; Bob stays the current lord.
  bool LogInAgain() {
    ++annLogIns_;
    const bool in = LogIn().IsSuccess();
    Frame(3);
    ann_ = &server->CurrentPlayer();
    annOnline_ = in;
    SignInBob();
    return in;
  }

  // ---- What holds after every step.

  // The bag's stacks by item, and the gold.
  static std::map<int, int64_t> Bag(Player& lord) {
    std::map<int, int64_t> bag;
    for (const auto& stack : lord.Stacks()) {
      if (stack) bag[stack->ModelId] += stack->Count;
    }
    bag[kGold] = lord.Count(kGold);
    return bag;
  }

  // What the levels that the lord reached pay, as far as the bag and the gold count it: a march home with its load
  // brings the lord experience, and a level reached brings its row's goods.
  static void AddLevelsReached(std::map<int, int64_t>& bag, int from, int to) {
    for (int level = from + 1; level <= to; ++level) {
      const Ptr<PlayerLevelDefine> row = FindRow(&PlayerLevelDefine::Level, level);
      for (const Amount& each : row ? Goods(row->Item) : Goods{}) {
        if (each.item == kGold || each.item >= 1000) bag[each.item] += each.count;
      }
    }
  }

  // The gold that the rank races pay at their end, by race: a place's bracket, "10#500;12#30000".
  static std::set<int64_t> RacePays() {
    std::set<int64_t> pays;
    for (const auto& row : Rows<RankFightDefine>()) {
      for (const auto& pair : game::Split(row->Rewards, ';')) {
        const auto parts = game::Split(pair, '#');
        if (parts.size() == 2 && game::ParseInt(parts[0]) == kGold) pays.insert(game::ParseInt(parts[1]));
      }
    }
    return pays;
  }

  static std::string Differences(const std::map<int, int64_t>& after, const std::map<int, int64_t>& before) {
    std::string told;
    std::set<int> items;
    for (const auto& [item, count] : after) items.insert(item);
    for (const auto& [item, count] : before) items.insert(item);
    for (const int item : items) {
      const int64_t now = after.contains(item) ? after.at(item) : 0, then = before.contains(item) ? before.at(item) : 0;
      if (now != then) told += fmt::format(" item {} by {};", item, now - then);
    }
    return told;
  }

  // Empty when all holds; else what does not.
  std::string Faults(Player& lord, const std::string& who) {
    std::string faults;
    for (int army = 1; army <= kArmies; ++army) {
      const std::vector<std::string_view> jobs = ArmyJobs(lord, army);
      const int rows = QueueRows(lord, army);
      const bool marching = MarchOf(lord, army) != nullptr;
      if (jobs.size() > 1) faults += fmt::format("{}'s army {} is in two jobs: {}. ", who, army, fmt::join(jobs, ", "));
      if (rows > 1) faults += fmt::format("{}'s army {} has {} rows in the march list. ", who, army, rows);
      if (!jobs.empty() && rows != 1)
        faults += fmt::format("{}'s army {} is held by the {} and not in the march list. ", who, army, jobs[0]);
      if (jobs.empty() && rows != 0) faults += fmt::format("{}'s army {} is listed but held by no job. ", who, army);
      if (marching != (!jobs.empty() && jobs[0] == "march"))
        faults += fmt::format("{}'s army {} is {} on the map, and the ledger says {}. ", who, army,
                              marching ? "marching" : "not marching", jobs.empty() ? "home" : jobs[0]);
    }
    // The watchtower warns of the other's marches on the lord's city that are still on their way, and of nothing else.
    Player& other = &lord == ann_ ? Bob() : Ann();
    for (const auto& entry : lord.State<SC_TowerInfo>().TowerInfo) {
      const auto warning = entry ? entry->WarningInfo : nullptr;
      if (!warning || !warning->Enemy || warning->Enemy->PlayerId != other.Data().Id) continue;
      const bool coming = std::ranges::any_of(Marches(other).Armys, [&](const auto& march) {
        return march && march->State == static_cast<int>(ArmyState::GoOut) && march->Endx == lord.Data().X &&
               march->Endy == lord.Data().Y;
      });
      if (!coming) faults += fmt::format("{}'s watchtower warns of a march of the other's that is not coming. ", who);
    }
    std::set<int> heroes;
    for (const auto& army : lord.State<SC_ArmyInfo>().ArmyAll) {
      for (const auto& group : army ? army->ArmyInfo : List<Ptr<GroupInfo>>{}) {
        if (group && group->HeroId != 0 && !heroes.insert(group->HeroId).second)
          faults += fmt::format("{}'s hero {} stands in two armies. ", who, group->HeroId);
      }
    }
    for (const auto& hero : lord.State<SC_HerosInfo>().Props) {
      if (!hero) continue;
      std::vector<std::string_view> jobs = HeroJobs(lord, hero->HeroId);
      // A captive still stands in his army: the one double claim that the ledger keeps, as it changes nothing.
      std::erase(jobs, "captivity");
      if (jobs.size() > 1)
        faults += fmt::format("{}'s hero {} is in two jobs: {}. ", who, hero->HeroId, fmt::join(jobs, ", "));
    }
    return faults;
  }

  // A caravan sets out with the army that its lord joined or set it out with, and pays what its window listed when it
  // is home: watched as the clock goes, so that a road begun and ended in one step is counted too, and from one look
  // to the next, so that a road begun while the windows asked what they show, between two steps, is counted as well.
  void WatchRoads() {
    for (const int lord : {0, 1}) {
      const std::set<int> now = OnTheRoad(lord == 0 ? Ann() : Bob());
      Ride& ride = rides_[lord];
      if (ride.army != 0 && now.contains(ride.army) && !roads_[lord].contains(ride.army))
        ride.riding[ride.army] = ride.rewards;
      for (const int army : roads_[lord]) {
        if (now.contains(army) || !ride.riding.contains(army)) continue;
        for (const auto& [item, count] : ride.riding[army]) roadPay_[lord][item] += count;
        ride.riding.erase(army);
      }
      roads_[lord] = now;
    }
    // Ann's cart home pays what its destination listed.
    const std::set<int> guarding = Guarding(Ann());
    for (auto it = cartsOut_.begin(); it != cartsOut_.end();) {
      if (guarding.contains(it->first)) {
        ++it;
        continue;
      }
      for (const auto& [item, count] : it->second) roadPay_[0][item] += count;
      it = cartsOut_.erase(it);
    }
  }

  // Whether the client was told one of the tips after the first `from` (Ann's, unless `told` is Bob's). A refusal's tip
  // counts wherever it falls among the step's: the clock that its request takes on may end a job in the same step,
  // whose own tip then comes after it (a march called off as it reaches a target that is gone).
  bool ToldSince(size_t from, std::initializer_list<int32_t> tips) const { return ToldSince(tipsTold_, from, tips); }
  static bool ToldSince(const std::vector<int32_t>& told, size_t from, std::initializer_list<int32_t> tips) {
    return std::any_of(told.begin() + static_cast<std::ptrdiff_t>(from), told.end(),
                       [&](int32_t each) { return std::ranges::find(tips, each) != tips.end(); });
  }

  // Plays one step and checks what must hold after it: empty when all does, else what does not.
  std::string Play(const Step& step) {
    if (!step.offered()) return {};
    // The windows' asking took the clock on since the last look, and a caravan may have set out or come home
    // meanwhile: its road is watched from there, and what it paid before the step is no cause of the step's.
    WatchRoads();
    roadPay_ = {};
    std::map<int, int64_t> annBefore = Bag(Ann()), bobBefore = Bag(Bob());
    const int annLevel = Ann().Data().PlayerLevel, bobLevel = Bob().Data().PlayerLevel;
    const std::map<int, int64_t> change = step.change();
    const bool toldAnn = annOnline_;
    const size_t annsMails = Ann().State<SC_MailList>().Mails.size(), mailsPushed = mailsPushed_;
    const size_t bobsMails = Bob().State<SC_MailList>().Mails.size(), bobMailsPushed = bobMailsPushed_;
    const int logIns = annLogIns_, bobSignIns = bobSignIns_;
    // What the other lord's client was told so far: Bob's as the stand-in sends it, Ann's as her client hears it.
    const auto told = [this, &step](int16_t id) {
      return step.ann ? BobWasTold(id) : static_cast<size_t>(std::ranges::count(pushed, id));
    };
    std::map<int16_t, size_t> owedBefore;
    for (const int16_t id : step.owed) owedBefore[id] = told(id);
    const size_t logged = LinesLogged();
    BandPay();  // what came before the step is no cause of its own
    // The tips of the lord who takes the step: Ann's as her client hears them, Bob's as the stand-in sends them.
    const std::vector<int32_t>& tips = step.ann ? tipsTold_ : bobTipsTold_;
    const size_t tipsTold = tips.size();
    const size_t annsTips = tipsTold_.size();
    const size_t bobsBox = Bob().State<SC_MailList>().Mails.size();
    const auto annsBeasts = BeastsStanding(Ann()), bobsBeasts = BeastsStanding(Bob());
    named_.clear();
    stepFault_.clear();
    saidWhy_ = false;
    const bool taken = step.take();
    const bool tipped = step.tip != 0 && ToldSince(tips, tipsTold, {step.tip});
    if (!taken && !tipped && !saidWhy_) {
      const std::span<const int32_t> came(tips.begin() + static_cast<std::ptrdiff_t>(tipsTold), tips.end());
      return fmt::format("offered and refused without its window's tip ({}): {}",
                         came.empty() ? std::string("no tip came") : fmt::format("tips {} came", fmt::join(came, ", ")),
                         step.what);
    }
    std::map<int, int64_t> annAfter = Bag(Ann()), bobAfter = Bag(Bob());
    // A boss fight that ended in the step pays its part, and the kill, as the report in the box names it.
    for (const auto& [item, count] : BossPay(Ann(), annsMails)) {
      if (item == kGold || item > kLastResource) annAfter[item] -= count;
    }
    for (const auto& [item, count] : BossPay(Bob(), bobsMails)) {
      if (item == kGold || item > kLastResource) bobAfter[item] -= count;
    }
    // A caravan sets out with the army she joined it with, and pays what its window listed when it is home.
    WatchRoads();
    for (const int lord : {0, 1}) {
      for (const auto& [item, count] : roadPay_[lord]) {
        if (item == kGold || item > kLastResource) (lord == 0 ? annAfter : bobAfter)[item] -= count;
      }
    }
    // A band routed in the step pays its spoils, and its row's first reward once, as its report in the box names it.
    for (const auto& [item, count] : BandPay()) {
      if (item == kGold || item > kLastResource) annAfter[item] -= count;
    }
    if (taken) {
      for (const auto& named : {change, named_}) {
        for (const auto& [item, count] : named) {
          // The bag holds items and the gold; resources and points are counted elsewhere.
          if (item == kGold || item > kLastResource) (step.ann ? annAfter : bobAfter)[item] -= count;
        }
      }
    }
    AddLevelsReached(annBefore, annLevel, Ann().Data().PlayerLevel);
    AddLevelsReached(bobBefore, bobLevel, Bob().Data().PlayerLevel);
    // A beast that fell in the step pays each member of its guild; a march on it that came home unfought gives its item
    // back.
    BeastCauses(annAfter, annBefore, 0, BeastsFallen(Ann(), annsBeasts), BeastMarchesEnded(0, annsMails));
    BeastCauses(bobAfter, bobBefore, 1, BeastsFallen(Bob(), bobsBeasts), BeastMarchesEnded(1, bobsBox));
    // The clock's own cause: the rank races end once, and each lord is paid his place's bracket, once.
    if (step.passesTime) {
      for (const auto& [after, before, paid] :
           {std::tuple{&annAfter, &annBefore, &annRacePaid_}, std::tuple{&bobAfter, &bobBefore, &bobRacePaid_}}) {
        const int64_t gained = (*after)[kGold] - (*before)[kGold];
        if (gained != 0 && !*paid && RacePays().contains(gained)) {
          *paid = true;
          (*after)[kGold] -= gained;
        }
      }
    }
    for (auto* bag : {&annBefore, &bobBefore, &annAfter, &bobAfter})
      std::erase_if(*bag, [](const auto& entry) { return entry.second == 0; });
    std::string faults = stepFault_;
    if (annAfter != annBefore)
      faults += fmt::format("Ann's bag and gold changed beyond the step:{} ", Differences(annAfter, annBefore));
    if (bobAfter != bobBefore)
      faults += fmt::format("Bob's bag and gold changed beyond the step:{} ", Differences(bobAfter, bobBefore));
    faults += Faults(Ann(), "Ann") + Faults(Bob(), "Bob");
    // Each lord's team window lists him in a team with exactly the armies that the ledger says a boss team holds.
    for (const bool ann : {true, false}) {
      teamsUnread_ = false;
      const std::vector<ShownTeam> shownTeams = TeamsOf(ann);
      if ((ann && !annOnline_) || teamsUnread_) continue;
      std::set<int> listed;
      for (const ShownTeam& team : shownTeams) {
        if (team.ownArmy != 0 && !listed.insert(team.ownArmy).second)
          faults += fmt::format("{}'s army {} stands in two boss teams. ", Name(ann), team.ownArmy);
      }
      for (int army = 1; army <= kArmies; ++army) {
        const std::string_view job = ArmyHeldBy(Lord(ann), army);
        if ((job == "boss team") != listed.contains(army))
          faults += fmt::format("{}'s army {} is {} the team list, and the ledger says {}. ", Name(ann), army,
                                listed.contains(army) ? "in a team of" : "in no team of", job.empty() ? "home" : job);
      }
    }
    for (const std::string& error : UnexpectedErrorsSince(logged))
      faults += fmt::format("An error was logged: {} ", error);
    faults += GarrisonFaults();
    // A tip that the client's tip table does not word shows the player a bare id, which says nothing.
    for (size_t i = annsTips; i < tipsTold_.size(); ++i) {
      if (!FindRow(&TipMsgDefine::Id, tipsTold_[i]))
        faults += fmt::format("Ann's client was told tip {}, which its tip table does not word. ", tipsTold_[i]);
    }
    // Every mail that reached Ann's box while she stayed online came to her client too: a letter, a battle's or a
    // gathering's report, whoever's act sent it.
    if (toldAnn && annOnline_ && annLogIns_ == logIns && Ann().State<SC_MailList>().Mails.size() >= annsMails &&
        Ann().State<SC_MailList>().Mails.size() - annsMails != mailsPushed_ - mailsPushed)
      faults += fmt::format("{} mails reached Ann's box and her client was told of {}. ",
                            Ann().State<SC_MailList>().Mails.size() - annsMails, mailsPushed_ - mailsPushed);
    // The same of Bob's box, while he stayed signed in: what the stand-in sent him is what his client would be told.
    if (bobSignIns_ == bobSignIns && Bob().State<SC_MailList>().Mails.size() >= bobsMails &&
        Bob().State<SC_MailList>().Mails.size() - bobsMails != bobMailsPushed_ - bobMailsPushed)
      faults += fmt::format("{} mails reached Bob's box and his client was told of {}. ",
                            Bob().State<SC_MailList>().Mails.size() - bobsMails, bobMailsPushed_ - bobMailsPushed);
    // What the step owes the other lord, by one rule for both: Ann is told while she stays online, Bob while he stays
    // signed in.
    const bool otherHears = step.ann ? bobSignIns_ == bobSignIns : toldAnn && annOnline_;
    if (taken && otherHears) {
      for (const auto& [id, before] : owedBefore) {
        if (told(id) == before) faults += fmt::format("{} was not told of it (message {}). ", Name(!step.ann), id);
      }
    }
    return faults.empty() ? faults : fmt::format("{}after: {}", faults, step.what);
  }

  // Whether the steps, played from a world of their own, show a fault of that kind.
  bool Shows(const std::vector<Step>& steps, const std::string& kind) {
    if (!Begin()) return false;
    for (size_t i = 0; i < steps.size(); ++i) {
      const std::string fault = Play(steps[i]);
      if (fault.empty()) continue;
      faultAt_ = i;
      return KindOf(fault) == kind;
    }
    return false;
  }

  // The shortest run that still shows a fault of that kind, by delta debugging: leave out one of n pieces at a time,
  // keep what still fails, and cut finer when nothing can go.
  std::vector<Step> Shortest(std::vector<Step> steps, const std::string& kind) {
    constexpr int kMostTries = 400;
    // Each try plays from the start, so a fault far into a long walk is cut down for a while and then shown as it
    // stands; RANDOM_WALK_SHRINK_SECONDS sets the while.
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::seconds(FromEnvironment("RANDOM_WALK_SHRINK_SECONDS", 300));
    int tries = 0;
    size_t pieces = 2;
    while (steps.size() >= 2 && tries < kMostTries && std::chrono::steady_clock::now() < until) {
      const size_t size = (steps.size() + pieces - 1) / pieces;
      bool cut = false;
      for (size_t first = 0; first < steps.size() && tries < kMostTries && std::chrono::steady_clock::now() < until;
           first += size) {
        std::vector<Step> rest(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(first));
        rest.insert(rest.end(), steps.begin() + static_cast<std::ptrdiff_t>(std::min(first + size, steps.size())),
                    steps.end());
        ++tries;
        if (Shows(rest, kind)) {
          // What follows the step that shows it plays no part.
          rest.resize(faultAt_ + 1);
          steps = std::move(rest);
          pieces = std::max<size_t>(pieces - 1, 2);
          cut = true;
          break;
        }
      }
      if (!cut) {
        if (pieces >= steps.size()) break;
        pieces = std::min(pieces * 2, steps.size());
      }
    }
    return steps;
  }

  int64_t start_ = 0;
  int64_t step_ = 0;        // the walk's step under way
  int64_t rivalsFrom_ = 0;  // the step from which Ann's guild window offers founding her own
  // What the step's reply shows that it gives (a reward box's goods), named as it is taken.
  std::map<int, int64_t> named_;
  size_t mailsPushed_ = 0;  // the mails that Ann's client has been told of, one by one
  struct ArmyTold {
    int team = 0;
    size_t groups = 0;
    int hero = 0;
    int soldiers = 0;
  };
  std::vector<ArmyTold> armiesTold_;  // each army that Ann's client has been told of, as it was told
  int annLogIns_ = 0;                 // Ann's log-ins: each sends her box whole
  size_t faultAt_ = 0;                // the step of the last run played again at which the fault showed
  // Whether the step's window said in its own words why it was refused, where its reply, not a tip, tells it.
  bool saidWhy_ = false;
  // What a step's own request shows wrong beyond a refusal, such as a change that a refusal should have kept out.
  std::string stepFault_;
  // Each lord's army with which he last joined or set out a caravan and the rewards that its window listed, and the
  // caravans on the road with his armies, each to pay those rewards when it is home.
  struct Ride {
    int army = 0;
    std::map<int, int64_t> rewards;
    std::map<int, std::map<int, int64_t>> riding;
  };
  std::array<Ride, 2> rides_;                       // Ann's, Bob's
  bool teamsUnread_ = false;                        // a team window that did not answer for its team
  std::array<std::set<int>, 2> roads_;              // the armies on the road when last looked at
  std::array<std::map<int, int64_t>, 2> roadPay_;   // what the caravans home in this step paid
  std::map<int, std::map<int, int64_t>> cartsOut_;  // Ann's carts on the road, by army: what each brings home
  std::map<std::pair<int, int>, int> bandsSent_;    // the band that Ann last sent an army on, by its place
  std::set<int> firstBeaten_;  // the rows of the bands that fell to her, each paid its first reward
  size_t bandMailsRead_ = 0;   // the mails of her box read for the bands' reports
  using BeastPlaces = std::map<std::pair<int, int>, int>;
  std::map<int64_t, BeastPlaces> beastsOut_;        // the beasts that Ann's guilds called out, by guild and place
  std::array<std::map<int, int>, 2> beastMarches_;  // each lord's armies on their way to a beast, and its kind
  std::vector<int32_t> tipsTold_;                   // the tips that Ann's client was told to show
  std::map<int32_t, Ptr<SC_QuestsOne>> annQuests_;  // Ann's quests as her client holds them
  Ptr<SC_QuestsDaily> annDaily_;                    // and her daily score with its chests
  Player* ann_ = nullptr;
  Player* bob_ = nullptr;
  bool annOnline_ = false;
  bool annLeads_ = false;
  bool annRacePaid_ = false, bobRacePaid_ = false;
  // What the stand-in sent Bob, who plays without a connection: each message's id in turn, the last of each kind,
  // the mails one by one, and his sign-ins, each of which sends him all again.
  int64_t bobId_ = 0;
  List<int16_t> bobPushed_;
  std::vector<int32_t> bobTipsTold_;  // the tips that the stand-in sent Bob, each for his client to show
  std::map<int16_t, IMessage> bobLast_;
  size_t bobMailsPushed_ = 0;
  int bobSignIns_ = 0;
};

// A refusal's tip counts though a job that the clock ends in the same step tells its own after it: Ann's march at the
// beast of the guild that she left reaches it, and comes home, while her editor's save of its army is refused.
TEST_F(RandomWalkTest, ARefusalsTipCountsThoughAMarchCalledOffInTheSameStepTellsItsOwnAfterIt) {
  ASSERT_TRUE(Begin());
  constexpr int kBeast = 5001;
  Send(false, CS_GangCastleBuild{.Posx = Bob().Data().X + 12, .Posy = Bob().Data().Y + 12, .IsBuild = 0});
  Send(false, CS_GangCallBoss{.ModelId = kBeast});
  const auto beasts = AnnsBeasts();
  ASSERT_TRUE(beasts);
  const auto called = beasts->Info.Find([](const auto& beast) { return beast && beast->ModelId == kBeast; });
  ASSERT_TRUE(called);
  const auto at = BeastOnMap(Ann(), called->X, called->Y, kBeast);
  ASSERT_TRUE(at);
  const auto march = Ask<SC_PushArmyOne>(CS_GotoBattle{.Posx = called->X,
                                                       .Posy = called->Y,
                                                       .SceneType = at->SceneTypeSub,
                                                       .Id = at->Id,
                                                       .ArmyId = 1,
                                                       .GotoType = static_cast<int>(GotoType::GotoGangboss)});
  ASSERT_TRUE(march);
  beastMarches_[0][1] = kBeast;  // as the walk's own send counts it, whose item comes back with an unfought march
  Send(true, CS_GangQuit{});
  ASSERT_EQ(Ann().Data().GangId, 0);
  // The save goes out in the last moments of the march's way, and the march reaches the beast while it is answered.
  const auto marching = MarchOf(Ann(), 1);
  ASSERT_TRUE(marching && marching->State == static_cast<int>(ArmyState::GoOut)) << "the march goes on";
  engine::Clock::Advance(std::chrono::milliseconds(marching->AllTime - marching->Percent - 20));
  ASSERT_FALSE(Home(Ann(), 1));
  const size_t told = tipsTold_.size();
  EXPECT_EQ(Play(HeldSave(1)), "");
  EXPECT_THAT(std::vector(tipsTold_.begin() + static_cast<std::ptrdiff_t>(told), tipsTold_.end()),
              testing::ElementsAre(kArmyAwayTip, kTargetGoneTip))
      << "refused in the editor's words, then the march called off";
}

// A caravan that its stand-in leader sets out between two steps, as the windows' asking takes the clock on, pays what
// its window listed when it is home, and that is the pay's cause: Ann joins the guild's caravan and marks herself
// ready, the leader's order comes before her next step, and the road ends in that step.
TEST_F(RandomWalkTest, ACaravanSetOutBetweenTwoStepsPaysWhatItsWindowListedWhenItIsHome) {
  ASSERT_TRUE(Begin());
  constexpr int kArmy = 1;
  constexpr int kWrit = 2005001;  // what each caravan brings home among its goods
  // Her caravan window's own offer, with her first army.
  const auto offered = [this](std::string_view what) -> std::optional<Step> {
    for (uint32_t seed = 0; seed < 64; ++seed) {
      std::mt19937 random(seed);
      std::vector<Step> offers;
      Caravans(offers, random);
      for (Step& step : offers) {
        if (step.what.starts_with(what) && (!what.starts_with("Ann joins") || step.what.ends_with(" army 1")))
          return std::move(step);
      }
    }
    return std::nullopt;
  };
  const std::optional<Step> join = offered("Ann joins caravan");
  ASSERT_TRUE(join) << "the window offers a caravan to join with army 1";
  ASSERT_EQ(Play(*join), "");
  const std::optional<Step> ready = offered("Ann marks herself ready");
  ASSERT_TRUE(ready);
  ASSERT_EQ(Play(*ready), "");
  ASSERT_FALSE(OnTheRoad(Ann()).contains(kArmy)) << "the stand-in leader gives the order a moment later";
  // The windows ask what they show before her next step, and the order comes meanwhile.
  engine::Clock::Advance(std::chrono::seconds(30));
  Frame(2);
  ASSERT_TRUE(OnTheRoad(Ann()).contains(kArmy)) << "set out between the steps";
  const int64_t writs = Ann().Count(kWrit);
  EXPECT_EQ(Play(Step{.what = "45 minutes pass",
                      .offered = [] { return true; },
                      .take =
                          [this] {
                            Pass(std::chrono::minutes(45));
                            return true;
                          },
                      .passesTime = true}),
            "");
  EXPECT_FALSE(OnTheRoad(Ann()).contains(kArmy)) << "home from the road";
  EXPECT_EQ(Ann().Count(kWrit), writs + 1) << "paid what its window listed, once";
}

// Bob's refusal says why in his own tip: he joins a stand-in's boss team with his first army and sets his team in it
// while its window shows it waiting, and the stand-in captain's order comes before his tap, so the army is the fight's.
TEST_F(RandomWalkTest, BobsSetTeamRefusedAsTheStandInCaptainsOrderComesMeanwhileTellsHisTip) {
  ASSERT_TRUE(Begin());
  const auto offered = [this](std::string_view what) -> std::optional<Step> {
    for (uint32_t seed = 0; seed < 64; ++seed) {
      std::mt19937 random(seed);
      std::vector<Step> offers;
      BossTeams(false, offers, random);
      for (Step& step : offers) {
        if (step.what.starts_with(what) && step.what.find("army 1") != std::string::npos) return std::move(step);
      }
    }
    return std::nullopt;
  };
  // His sign-in tells him his fights of the day.
  SignInBob();
  Frame(2);
  const std::optional<Step> join = offered("Bob joins a stand-in's boss team");
  ASSERT_TRUE(join) << "the team list offers a stand-in's team to join with army 1";
  ASSERT_EQ(Play(*join), "");
  const std::optional<Step> set = offered("Bob sets his team in boss team");
  ASSERT_TRUE(set) << "the team window offers Set team while the team waits";
  ASSERT_TRUE(set->offered());
  // The captain's order comes after the window's look and before the tap.
  engine::Clock::Advance(std::chrono::seconds(30));
  Step late = *set;
  late.offered = [] { return true; };
  const size_t tips = bobTipsTold_.size();
  EXPECT_EQ(Play(late), "");
  EXPECT_TRUE(ToldSince(bobTipsTold_, tips, {kArmyAwayTip})) << "Bob's client shows why the save was refused";
}

TEST_F(RandomWalkTest, TwoAccountsPlayTheirWindowsOffersInAnyOrderAndEveryGoodHasItsCause) {
  const auto seed = static_cast<uint32_t>(FromEnvironment("RANDOM_WALK_SEED", 20270102));
  const int64_t steps = FromEnvironment("RANDOM_WALK_STEPS", 600);
  std::mt19937 random(seed);
  // The two are mates, or apart for a while, until Ann founds her own guild, from a third of the walk on and by five
  // sixths of it; rivals from then on.
  rivalsFrom_ = steps / 3 + static_cast<int64_t>(random() % static_cast<uint32_t>(steps / 2 + 1));
  ASSERT_TRUE(Begin());
  std::vector<Step> played;
  std::map<std::string, int> taken;
  std::map<std::string, int> phases;
  for (int64_t step = 0; step < steps; ++step) {
    step_ = step;
    ++phases[Mates(true) ? "as mates" : Ann().Data().GangId != 0 && Bob().Data().GangId != 0 ? "as rivals" : "apart"];
    const bool ann = random() % 2 == 0;
    std::vector<Step> offers = Offers(ann, random);
    ASSERT_FALSE(offers.empty());
    Step chosen = std::move(offers[random() % offers.size()]);
    // The windows' asking took the clock on, and what a march did meanwhile may have closed the offer: no step then.
    if (!chosen.offered()) continue;
    played.push_back(chosen);
    ++taken[KindOf(chosen.what)];
    const std::string fault = Play(chosen);
    if (fault.empty()) continue;
    const std::vector<Step> shortest = Shortest(played, KindOf(fault));
    std::string told = fmt::format("{}\nseed {} (RANDOM_WALK_SEED={}), at step {}; the shortest run that shows it:\n",
                                   fault, seed, seed, step + 1);
    for (size_t i = 0; i < shortest.size(); ++i) told += fmt::format("  {}. {}\n", i + 1, shortest[i].what);
    FAIL() << told;
  }
  std::cout << "Walked " << steps << " steps of seed " << seed << ":";
  for (const auto& [phase, count] : phases) std::cout << "\n  " << count << " steps " << phase;
  for (const auto& [what, count] : taken) std::cout << "\n  " << count << " × " << what;
  std::cout << "\n";
}

}  // namespace
}  // namespace sandbox
