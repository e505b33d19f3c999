#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "army/ArmyFormation.h"
#include "army/DrillGroundManager.h"
#include "army/formation/FormationDisplay.h"
#include "army/window/DrillGroundWindow.h"
#include "battle/result/GameEndWindow.h"
#include "battle/view/GameplayController.h"
#include "city/hud/BtnUnlockController.h"
#include "city/hud/MainCityWindow.h"
#include "city/queues/FuncQueueManager.h"
#include "city/scene/CitySceneManager.h"
#include "config/heroes/Heroes.h"
#include "config/player/Quests.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Scene.h"
#include "engine/text/Text.h"
#include "events/honors/AchievementManager.h"
#include "events/quests/QuestsManager.h"
#include "events/quests/QuestsWindow.h"
#include "guild/GangManager.h"
#include "guild/fortress/GangFlagWindow.h"
#include "guild/mass/GangBattleWindow.h"
#include "guild/mass/MassInfoWindow.h"
#include "guild/mass/MassManager.h"
#include "guild/mass/MassWindow.h"
#include "guild/quests/GangQuestsWindow.h"
#include "guild/treasury/GangPackageWindow.h"
#include "guild/treasury/GangShopWindow.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "network/connection/ServerTime.h"
#include "player/PlayerManager.h"
#include "protocol/army/Armies.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/city/Queues.h"
#include "protocol/city/Warnings.h"
#include "protocol/guild/Activities.h"
#include "protocol/guild/Fortress.h"
#include "protocol/guild/Membership.h"
#include "protocol/player/Player.h"
#include "protocol/player/Quests.h"
#include "protocol/social/Chat.h"
#include "protocol/social/Mail.h"
#include "protocol/worldmap/CityContest.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Rallies.h"
#include "pve/invasion/EnemyHeroItem.h"
#include "sandbox/GameServer.h"
#include "sandbox/rules/GuildFund.h"
#include "sandbox/rules/Heroes.h"
#include "sandbox/rules/Ledger.h"
#include "sandbox/rules/WorldMap.h"
#include "social/chat/ChatManager.h"
#include "social/chat/ChatWindow.h"
#include "social/chat/EmojiText.h"
#include "social/mail/MailManager.h"
#include "support/journey/GameClientTest.h"
#include "tests/battle/LevelBarSteps.h"
#include "tests/guild/GuildSteps.h"
#include "ui/framework/RewardView.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Navigation.h"
#include "ui/lists/ListView.h"
#include "ui/lists/UIGridCount.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ItemWidgets.h"
#include "ui/widgets/Sliders.h"
#include "ui/widgets/ToggleGroups.h"
#include "ui/widgets/UISelectGroup.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/contest/CityBetManager.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

// The guild's first stand-in member, who leads the guild's own rally.
constexpr int64_t kFirstMate = 7000;

/// A guild member in the city, who opens and joins rallies.
class GuildWarJourney : public GuildSteps<test::GameClientTest> {
 protected:
  static MassManager& Mass() { return *GameDocument::Instance()->MassManager; }
  static const PlayerData& Own() { return *GameDocument::Instance()->PlayerManager->mPlayerData; }

  void IntoTheCity() { ASSERT_TRUE(IntoTheCityPastItsNotices()); }
  /// Confirms the army picker on its first army.
  void PickTheFirstArmy() {
    ASSERT_TRUE(RunUntil([] { return static_cast<bool>(UIManager::Instance().FindWindow<DrillGroundWindow>()); }, 5s));
    Frame(3);
    Tap(UIManager::Instance().FindWindow<DrillGroundWindow>()->_confirmName->node->Parent());
    Frame(5);
  }
  /// The first shown node of that name under `root`.
  static Ref<Node> ActiveNamed(const Ref<Node>& root, std::string_view name) {
    for (const Ref<Node>& child : root->Children()) {
      if (!child->ActiveInHierarchy()) continue;
      if (child->Name() == name) return child;
      if (const Ref<Node> found = ActiveNamed(child, name)) return found;
    }
    return {};
  }
  /// The row of the city quests' page that shows that quest.
  static Ref<QuestsMainListItem> CityQuestRow(const Ref<QuestsMainListView>& list, int32_t quest) {
    for (int i = 0; i < list->lists.Count(); ++i) {
      const Ref<Node> shown = list->list->ContentAt(i);
      const auto row = shown ? shown->Get<QuestsMainListItem>() : Ref<QuestsMainListItem>{};
      if (row && row->questsData && row->questsData->questsDefine && row->questsData->questsDefine->Id == quest)
        return row;
    }
    return {};
  }
  /// The nearest camp to the city that a rally may take, as the server has the map: its record.
  Ptr<SC_ViewMoveOne> Warcamp() {
    sandbox::Player& player = server->CurrentPlayer();
    for (int ring = 1; ring <= 30; ++ring) {
      for (int dx = -ring; dx <= ring; ++dx) {
        for (int dy = -ring; dy <= ring; ++dy) {
          if (std::max(std::abs(dx), std::abs(dy)) != ring) continue;
          const auto object = sandbox::ObjectAt(player, Own().X + dx, Own().Y + dy);
          const auto row = object ? ToMonsterDefine(object->ModelId) : nullptr;
          if (object && object->SceneType == 12 && row && row->Canmass == 1) return object;
        }
      }
    }
    return nullptr;
  }
  static bool ArmyIdle(int army) { return GameDocument::Instance()->FuncQueueManager->ArmyIsIdle(army); }
  Ref<GangBattleListItem> FirstRow() const {
    const auto window = UIManager::Instance().FindWindow<GangBattleWindow>();
    const Ref<Node> row = window->listView->list->ContentAt(0);
    return row ? row->Get<GangBattleListItem>() : Ref<GangBattleListItem>();
  }
};

TEST_F(GuildWarJourney, AMateRallyIsJoinedFromTheBattleListAndGathersTheArmy) {
  IntoTheCity();
  FoundAGuild();
  Tap("MainCityWindow/Right/battle/button/icon");
  ASSERT_TRUE(RunUntil([&] { return IsShown("GangBattleWindow"); }, 5s));
  Frame(3);
  // Once to open the list and once for its first page.
  EXPECT_EQ(server->Received<CS_MassList>().size(), 2u);
  EXPECT_TRUE(Shows("Aldric Vane"));
  EXPECT_TRUE(Shows("Red Hand Warcamp")) << "the mate's rally is on the warcamp nearest the city";
  EXPECT_TRUE(Shows("Oak Shield"));
  EXPECT_EQ(FirstRow()->otherHead->PartyLbl->Value(), "Red Hand") << "the target's company, as the server names it";
  EXPECT_FALSE(IsShown("GangBattleWindow/none"));
  Picture("GangBattleWindow");

  // Every ten seconds the list is asked for again.
  Advance(11s);
  EXPECT_EQ(server->Received<CS_MassList>().size(), 3u);

  // The calls-for-help page is empty here and says so.
  Tap("GangBattleWindow/tabs/help");
  Frame(3);
  EXPECT_TRUE(IsShown("GangBattleWindow/none"));
  Picture("GangBattleWindowHelp");
  Tap("GangBattleWindow/tabs/rallies");
  Frame(3);
  EXPECT_FALSE(IsShown("GangBattleWindow/none"));

  // A pushed list redraws the page, and its empty mark follows the rows shown.
  server->Push(SC_MassList{});
  Frame(3);
  EXPECT_TRUE(IsShown("GangBattleWindow/none"));
  Advance(11s);
  EXPECT_FALSE(IsShown("GangBattleWindow/none")) << "the next refresh brings the mate's rally back";

  const Ref<GangBattleListItem> row = FirstRow();
  ASSERT_TRUE(row);
  EXPECT_EQ(row->btnLbl->Value(), "Join");
  Tap(row->infoBtn->node);
  ASSERT_TRUE(RunUntil([&] { return IsShown("MassInfoWindow"); }, 5s));
  Frame(3);
  const auto info = UIManager::Instance().FindWindow<MassInfoWindow>();
  EXPECT_EQ(info->countLbl->Value(), "2/5");
  EXPECT_EQ(info->actionLbl->Value(), "Join");
  Picture("MassInfoWindow");

  Tap(info->actionLbl->node->Parent());
  // The picker's yard lies behind every window: the list under the details must not stand over it.
  ASSERT_TRUE(RunUntil([] { return static_cast<bool>(UIManager::Instance().FindWindow<DrillGroundWindow>()); }, 5s));
  Frame(3);
  const auto list = UIManager::Instance().FindWindow<GangBattleWindow>();
  const auto Drawn = [&] { return list->canvas && list->canvas->Enabled(); };
  EXPECT_FALSE(Drawn());
  Picture("MassInfoWindowArmyPicker");
  PickTheFirstArmy();
  EXPECT_TRUE(Drawn()) << "the list comes back under the details";
  EXPECT_TRUE(IsShown("MassInfoWindow"));
  ASSERT_EQ(server->Received<CS_MassApply>().size(), 1u);
  EXPECT_EQ(server->Received<CS_MassApply>()[0]->TarPlayerId, kFirstMate);
  EXPECT_TRUE(Shows("You joined the rally.")) << AllTexts();
  EXPECT_EQ(info->countLbl->Value(), "3/5");
  EXPECT_TRUE(info->selfInfo);
  EXPECT_FALSE(info->actionObj->ActiveSelf()) << "a member who does not lead has nothing more to do";
  const CS_MassApply applied = *server->Received<CS_MassApply>()[0];
  EXPECT_EQ(info->selfInfo->Power, [&] {
    const auto team = GameDocument::Instance()->DrillGroundManager->GetTeams(TeamType::Regular);
    const auto found = team.Find([&](const auto& t) { return t->GetTeamId() == applied.MyArmyId; });
    return found ? std::stoll(found->ActualPower()) : -1;
  }()) << "the army's power, not the lord's";
  Advance(3s);  // the tip of the joining fades off the rally's target
  Picture("MassInfoWindowJoined");

  // The player's own army in the rally's details reads as the army does: its power and its heroes' levels.
  Ref<MassInfoListItem> ownRow;
  for (const Ref<MassInfoListItem>& item : info->listView->node->GetAllInChildren<MassInfoListItem>()) {
    if (item->node->ActiveInHierarchy() && item->unit && item->unit->PlayerId == Own().Id) ownRow = item;
  }
  ASSERT_TRUE(ownRow);
  Tap(ownRow->infoBtn->node);
  ASSERT_TRUE(RunUntil([] { return static_cast<bool>(UIManager::Instance().FindWindow<DrillGroundWindow>()); }, 5s));
  Frame(5);
  const auto joinedArmy =
      GameDocument::Instance()->DrillGroundManager->GetTeams(TeamType::Regular).Find([&](const auto& t) {
        return t->GetTeamId() == applied.MyArmyId;
      });
  ASSERT_TRUE(joinedArmy);
  const auto drill = UIManager::Instance().FindWindow<DrillGroundWindow>();
  EXPECT_EQ(drill->_formation->_power->Value(), joinedArmy->ActualPower()) << AllTexts();
  EXPECT_NE(drill->_formation->_power->Value(), "0");
  // Each unit card reads its hero's level before the level's mark.
  std::multiset<std::string> levels;
  for (const Ref<engine::Text>& label : engine::Scenes::FindAll<engine::Text>()) {
    if (label->node->Name() == "level" && label->node->Parent() && label->node->Parent()->Name() == "lv" &&
        label->node->ActiveInHierarchy())
      levels.insert(label->PlainText());
  }
  for (const auto& group : joinedArmy->GetTeamData()->ArmyInfo) {
    const auto hero = GameDocument::Instance()->HeroTrainManager->GetHeroById(group->HeroId);
    ASSERT_TRUE(hero);
    EXPECT_TRUE(levels.contains(std::to_string(hero->dynamicData()->Level))) << AllTexts();
  }
  EXPECT_FALSE(levels.contains("0")) << AllTexts();
  Picture("MassInfoWindowOwnArmy");
  UIManager::Instance().FinishWindow<DrillGroundWindow>();
  Frame(3);

  // The army that joined is on its way to the leader: it is no longer offered, and its queue finds the rally.
  EXPECT_FALSE(ArmyIdle(applied.MyArmyId));
  const auto queue = [&] {
    const Ptr<FunctionQueue> slot = GameDocument::Instance()->FuncQueueManager->GetQtArmyOfId(applied.MyArmyId);
    return slot && slot->data && slot->data->ArmyQueueData ? slot->data : nullptr;
  };
  ASSERT_TRUE(queue());
  // A member waits for the leader's order, and may call the army back meanwhile.
  EXPECT_EQ(queue()->State, QueueState::QsAttWait);
  EXPECT_EQ(queue()->ArmyQueueData->MassId, applied.MassId);
  EXPECT_EQ(queue()->ArmyQueueData->MassPlayerId, kFirstMate);

  // Ended at once, the gathering sends the army with the rally on the warcamp.
  server->RunCommand("rally end");
  Frame(5);
  ASSERT_TRUE(queue());
  EXPECT_EQ(queue()->State, QueueState::QsMassGo);
  const Ptr<SC_ViewMoveOne> camp = Warcamp();
  ASSERT_TRUE(camp);
  EXPECT_EQ((std::pair{queue()->ArmyQueueData->Endx, queue()->ArmyQueueData->Endy}), (std::pair{camp->X, camp->Y}));
}

// An army that joined a mate's rally is called back from its row of the city's queues while the rally gathers: it
// leaves the rally and comes home, and the rally counts one army fewer.
// A guild mate's city is attacked a quarter of an hour after the lord joins the guild: the mate calls for help in the
// guild's chat, and its link opens the call with his city and the time left before the march lands. An army picked
// there sets out to reinforce his city, and nothing else is charged. The call then lists the lord among those who
// answer it and takes no second army; the help page lists it too. When the march lands the call closes, and the army
// stays at the mate's city until it is recalled.
TEST_F(GuildWarJourney, AMateUnderAttackCallsForHelpInTheGuildsChatAndAnArmyPickedFromTheCallReinforcesHisCity) {
  IntoTheCity();
  Tap("MainCityWindow/Bottom/guild/button/icon");
  ASSERT_TRUE(RunUntil([&] { return IsShown("GangJoinWindow"); }, 5s));
  Tap("GangJoinWindow/guilds/gang1/apply");  // Oak and Ember takes a new lord at once
  ASSERT_TRUE(RunUntil([&] { return IsShown("GangWindow"); }, 5s));
  UIManager::Instance().BackToWindow<MainCityWindow>();
  Frame(3);
  sandbox::Player& me = server->CurrentPlayer();
  constexpr int kGold = 10, kFood = 13;
  const int64_t gold = me.Count(kGold), food = me.Count(kFood);
  ASSERT_TRUE(ArmyIdle(1));
  ASSERT_EQ(sandbox::ArmyHeldBy(me, 1), "");

  // Nobody calls before the march on the mate's city sets out.
  Advance(14min);
  EXPECT_TRUE(server->Received<CS_WarnHelpInfoMore>().empty());
  const auto& guildLines = GameDocument::Instance()->ChatManager->gangMsgList;
  const auto calls = [&] {
    return std::ranges::count_if(guildLines, [](const auto& line) { return line->Msg.starts_with("{a href=help|"); });
  };
  EXPECT_EQ(calls(), 0);
  Advance(1min);
  ASSERT_TRUE(RunUntil([&] { return calls() == 1; }, 5s));

  Tap("MainCityWindow/Bottom/chat");
  ASSERT_TRUE(RunUntil([&] { return IsShown("ChatWindow"); }, 3s));
  Tap("ChatWindow/tabs/guild");
  Frame(4);
  const auto chat = UIManager::Instance().FindWindow<ChatWindow>();
  ASSERT_TRUE(chat);
  const int last = chat->shililistView->DataCount() - 1;
  ASSERT_GE(last, 0);
  const Ref<ChatMsgItem> said = chat->shililistView->ContentAt(last)->Get<ChatMsgItem>();
  ASSERT_TRUE(said);
  // The mate who leads the guild's rally speaks; his city is the one attacked.
  EXPECT_NE(said->left->roleName->Value().find("Elswyth Fairfax"), std::string::npos) << said->left->roleName->Value();
  const Ref<EmojiText> line = said->left->msg.As<EmojiText>();
  ASSERT_TRUE(line && !line->HrefInfos().empty() && !line->HrefInfos()[0].boxes.empty());
  EXPECT_NE(line->Value().find("I am under attack by Baron Kell at "), std::string::npos) << line->Value();
  Picture("ChatWindowMatesCallForHelp");
  Tap(engine::CanvasSpace::LocalToScreen(line->node, line->HrefInfos()[0].boxes[0].Center()));
  ASSERT_TRUE(RunUntil([&] { return IsShown("MassInfoWindow"); }, 5s));
  Frame(3);
  const auto info = UIManager::Instance().FindWindow<MassInfoWindow>();
  ASSERT_TRUE(info && info->helpData);
  EXPECT_EQ(server->Received<CS_WarnHelpInfoMore>().back()->PlayerId, info->helpData->AttPlayerId);
  EXPECT_EQ(info->nameLbl->Value(), "Elswyth Fairfax");
  EXPECT_NE(line->Value().find(fmt::format("({},{})", info->helpData->Posx, info->helpData->Posy)), std::string::npos)
      << "the call names the place of his city";
  EXPECT_EQ(info->countLbl->Value(), "1/5");
  EXPECT_EQ(info->titleLbl->Value(), "Reinforcements");
  EXPECT_EQ(info->timeTitleLbl->Value(), "The attack lands in") << "the call counts down to the march, not a gathering";
  EXPECT_EQ(info->actionLbl->Value(), "Join");
  EXPECT_TRUE(info->actionObj->ActiveSelf()) << "a mate's call, not the lord's own";
  Picture("MassInfoWindowCallForHelp");

  Tap(info->actionLbl->node->Parent());
  PickTheFirstArmy();
  ASSERT_EQ(server->Received<CS_WarnHelpApply>().size(), 1u);
  const CS_WarnHelpApply sent = *server->Received<CS_WarnHelpApply>()[0];
  EXPECT_EQ(sent.MyArmyId, 1);
  EXPECT_EQ(sent.TarPlayerId, info->helpData->AttPlayerId);
  EXPECT_EQ(sent.TarArmyId, info->helpData->AttArmyId);
  EXPECT_TRUE(Shows("Your army is on its way to help.")) << AllTexts();
  Frame(3);
  EXPECT_EQ(info->countLbl->Value(), "2/5") << "the details are read again";
  ASSERT_TRUE(info->selfInfo);
  EXPECT_EQ(info->actionLbl->Value(), "Helping");
  EXPECT_FALSE(ArmyIdle(sent.MyArmyId)) << "the army is away, reinforcing the mate's city";
  EXPECT_EQ(sandbox::ArmyHeldBy(me, sent.MyArmyId), "march");
  EXPECT_EQ(me.Count(kGold), gold);
  EXPECT_EQ(me.Count(kFood), food);
  Advance(3s);
  Picture("MassInfoWindowHelping");

  // Helping already, the button sends no second army.
  Tap(info->actionLbl->node->Parent());
  Frame(5);
  EXPECT_EQ(server->Received<CS_WarnHelpApply>().size(), 1u);
  EXPECT_FALSE(UIManager::Instance().FindWindow<DrillGroundWindow>());
  Tap("MassInfoWindow/mainRoot/header/close");
  Frame(3);
  Tap("ChatWindow/close");
  Frame(3);

  // The guild's help page lists the call, answered.
  Tap("MainCityWindow/Right/battle/button/icon");
  ASSERT_TRUE(RunUntil([&] { return IsShown("GangBattleWindow"); }, 5s));
  Frame(3);
  Tap("GangBattleWindow/tabs/help");
  Frame(3);
  EXPECT_FALSE(IsShown("GangBattleWindow/none"));
  EXPECT_TRUE(Shows("Baron Kell")) << AllTexts();
  Picture("GangBattleWindowCallForHelp");

  // The march reaches the mate's city: the call leaves the help page; the army stays to reinforce him.
  Advance(5min);
  Advance(11s);
  Frame(3);
  EXPECT_TRUE(IsShown("GangBattleWindow/none")) << AllTexts();
  EXPECT_FALSE(ArmyIdle(sent.MyArmyId));
  EXPECT_EQ(sandbox::ArmyHeldBy(me, sent.MyArmyId), "march");
  EXPECT_EQ(me.Count(kGold), gold);

  // The mate's rally, which the call found gathering, marches half an hour after it opened: his city, a rally's
  // gathering place, is gone from the map, and the army that reinforced it comes home whole and says why.
  const auto soldiers = [&] {
    int total = 0;
    for (const auto& army : me.State<SC_ArmyInfo>().ArmyAll) {
      if (army && army->TeamId == sent.MyArmyId)
        for (const auto& group : army->ArmyInfo) total += group ? group->SoldNum : 0;
    }
    return total;
  };
  const int sentSoldiers = soldiers();
  ASSERT_GT(sentSoldiers, 0);
  Tap("GangBattleWindow/mainRoot/header/close");
  Frame(3);
  Advance(23min);
  EXPECT_FALSE(ArmyIdle(sent.MyArmyId));
  bool told = false;
  for (int step = 0; step < 3000 && !told; ++step) {
    told = Shows("The target is gone.");
    if (!told) Advance(100ms);
  }
  EXPECT_TRUE(told) << "the army says why it comes home";
  Advance(2min);
  EXPECT_TRUE(ArmyIdle(sent.MyArmyId));
  EXPECT_EQ(sandbox::ArmyHeldBy(me, sent.MyArmyId), "");
  EXPECT_EQ(soldiers(), sentSoldiers);
  EXPECT_EQ(me.Count(kGold), gold);
}

TEST_F(GuildWarJourney, AnArmyThatJoinedAMatesRallyIsCalledBackFromItsQueueRow) {
  IntoTheCity();
  FoundAGuild();
  Tap("MainCityWindow/Right/battle/button/icon");
  ASSERT_TRUE(RunUntil([&] { return IsShown("GangBattleWindow"); }, 5s));
  Frame(3);
  ASSERT_TRUE(FirstRow());
  Tap(FirstRow()->infoBtn->node);
  ASSERT_TRUE(RunUntil([&] { return IsShown("MassInfoWindow"); }, 5s));
  Frame(3);
  const auto info = UIManager::Instance().FindWindow<MassInfoWindow>();
  Tap(info->actionLbl->node->Parent());
  PickTheFirstArmy();
  ASSERT_EQ(server->Received<CS_MassApply>().size(), 1u);
  const CS_MassApply applied = *server->Received<CS_MassApply>()[0];
  EXPECT_EQ(info->countLbl->Value(), "3/5");
  Advance(3s);
  Tap("MassInfoWindow/mainRoot/header/close");
  Frame(3);
  Tap("GangBattleWindow/mainRoot/header/close");
  Frame(3);

  // The army's row says that it waits to attack, and offers the recall.
  Tap("MainCityWindow/queuePanel/tabs/army");
  Frame(3);
  std::string slot;
  for (const Ref<Node>& row : Find("MainCityWindow/queuePanel/rows")->Children()) {
    const std::string path = "MainCityWindow/queuePanel/rows/" + row->Name();
    if (IsShown(path + "/workTxt") && TextOf(path + "/workTxt") == "Waiting to attack") slot = path;
  }
  ASSERT_FALSE(slot.empty()) << AllTexts();
  EXPECT_TRUE(IsShown(slot + "/btn_zhaohui"));
  EXPECT_FALSE(IsShown(slot + "/btn_find"));
  Picture("QueuePanelRallyMember");
  Tap(slot + "/btn_zhaohui");
  ASSERT_TRUE(RunUntil([&] { return !server->Received<CS_ArmyRecall>().empty(); }, 5s));
  EXPECT_EQ(server->Received<CS_ArmyRecall>().back()->ArmyId, applied.MyArmyId);
  EXPECT_TRUE(RunUntil([&] { return ArmyIdle(applied.MyArmyId); }, 10min)) << "the army comes home";
  const Task<Ptr<SC_MassInfo>> details = Mass().GetMassInfo(applied.TarPlayerId, applied.TarArmyId, applied.MassId);
  RunUntil([&] { return !details.IsPending(); });
  ASSERT_TRUE(details.Result());
  EXPECT_EQ(details.Result()->CurrNum, 2);
  EXPECT_FALSE(
      std::ranges::any_of(details.Result()->Units, [&](const auto& unit) { return unit->PlayerId == Own().Id; }));
}

TEST_F(GuildWarJourney, AMateRallyIsLedByAGuildMemberAndTakesTheWarcampWithThePlayersArmy) {
  IntoTheCity();
  FoundAGuild();
  // A new guild's members are a new guild's: each weaker than its founder.
  List<std::string> members;
  for (const auto& unit : sandbox::GuildMembers(server->CurrentPlayer()).Units) {
    if (unit->PlayerId != Own().Id) members.push_back(unit->Name);
    EXPECT_LE(unit->Power, std::max<int64_t>(Own().Power, 1000));
  }
  ASSERT_EQ(members.size(), 4u);

  Tap("MainCityWindow/Right/battle/button/icon");
  ASSERT_TRUE(RunUntil([&] { return IsShown("GangBattleWindow"); }, 5s));
  Frame(3);
  const Ref<GangBattleListItem> row = FirstRow();
  ASSERT_TRUE(row);
  const std::string leader = row->ownHead->NameLbl->Value();
  EXPECT_TRUE(members.Contains(leader)) << leader << " leads a rally of the guild without being in it";
  Tap(row->infoBtn->node);
  ASSERT_TRUE(RunUntil([&] { return IsShown("MassInfoWindow"); }, 5s));
  Frame(3);
  const auto info = UIManager::Instance().FindWindow<MassInfoWindow>();
  int64_t rallied = 0;
  for (int i = 0; i < 2; ++i) {
    const Ref<Node> entry = info->listView->list->ContentAt(i);
    ASSERT_TRUE(entry);
    const Ptr<MassUnitInfo> unit = entry->Get<MassInfoListItem>()->unit;
    ASSERT_TRUE(unit);
    EXPECT_TRUE(members.Contains(unit->Name)) << unit->Name << " answers the guild's rally without being in it";
    rallied += unit->Power;
  }
  // The leader's details show the army that the rally counts.
  Tap(info->listView->list->ContentAt(0)->Get<MassInfoListItem>()->infoBtn->node);
  ASSERT_TRUE(RunUntil([] { return static_cast<bool>(UIManager::Instance().FindWindow<DrillGroundWindow>()); }, 5s));
  Frame(3);
  Picture("MateRallyLeadersArmy");
  // The mate's hero, Tobias Greymantle, takes a second line at the space, and the word too wide for it shrinks whole.
  EXPECT_TRUE(Shows("Tobias Greymantle"));
  EXPECT_THAT(BrokenWords("DrillGroundWindow"), testing::IsEmpty());
  Tap("DrillGroundWindow/mainRoot/header/close");
  Frame(3);
  ASSERT_FALSE(UIManager::Instance().FindWindow<DrillGroundWindow>());
  Tap(info->actionLbl->node->Parent());
  PickTheFirstArmy();
  ASSERT_EQ(server->Received<CS_MassApply>().size(), 1u);
  const CS_MassApply applied = *server->Received<CS_MassApply>()[0];
  ASSERT_TRUE(info->selfInfo);
  ASSERT_FALSE(Mass().massLists.empty());
  EXPECT_GT(rallied + info->selfInfo->Power, Mass().massLists[0]->DefInfo->Power)
      << "with the player's army in, the rally outweighs its target";

  // The gathering ends, the rally marches, fights and takes the camp; its report says so. The fight's experience
  // carries the lord a little way into his next level.
  ASSERT_NO_FATAL_FAILURE(test::BringTheLordShortOfHisNextLevel(*server, 100));
  const int levelBefore = server->CurrentPlayer().Data().PlayerLevel;
  server->RunCommand("rally end");
  Advance(3min);
  ASSERT_TRUE(RunUntil([] { return GameplayController::IsInBattle(); }, 60s)) << AllTexts();
  ASSERT_TRUE(RunUntil([&] { return IsShown("GameEndWindow/tapTip"); }, 180s)) << AllTexts();
  Picture("MateRallyResult");
  ASSERT_GT(server->CurrentPlayer().Data().PlayerLevel, levelBefore);
  test::ExpectTheLevelBarWhereTheLordStands(*UIManager::Instance().FindWindow<GameEndWindow>()->LevelBar, levelBefore,
                                            server->CurrentPlayer());
  Tap("GameEndWindow/mask");
  Advance(5s);
  Ptr<MailInfo> report;
  for (const auto& [id, mail] : GameDocument::Instance()->MailManager->mailDics) {
    if (mail->MailType == MailType::Group) report = mail;
  }
  ASSERT_TRUE(report);
  EXPECT_EQ(report->Title, "The rally took Red Hand Warcamp");

  // The mates open their next rally, again under a member of the guild.
  const Task<bool> listed = Mass().GetMassLists();
  RunUntil([&] { return !listed.IsPending(); });
  ASSERT_EQ(Mass().massLists.size(), 1u);
  EXPECT_NE(Mass().massLists[0]->MassId, applied.MassId);
  EXPECT_TRUE(members.Contains(Mass().massLists[0]->AttInfo->Name));
}

TEST_F(GuildWarJourney, ARallyOpenedOnRaidersIsPostedAndMarchesIntoABattle) {
  IntoTheCity();

  // Without a guild the rally cannot start.
  UIUtils::OpenMassWindow(1001, 55, 12, 12001, Own().X + 2, Own().Y + 1, "无");
  ASSERT_TRUE(RunUntil([&] { return IsShown("MassWindow"); }, 5s));
  Frame(3);
  EXPECT_TRUE(Shows("None")) << "the server's mark for no guild reads as the text for none";
  EXPECT_TRUE(Shows("1200"));
  Tap("MassWindow/mainRoot/footer/start");
  EXPECT_TRUE(Shows("Join a guild before you open a rally."));
  EXPECT_FALSE(UIManager::Instance().FindWindow<DrillGroundWindow>());
  Tap("MassWindow/mainRoot/header/close");
  Frame(3);

  FoundAGuild();
  const Ptr<SC_ViewMoveOne> camp = Warcamp();
  ASSERT_TRUE(camp);
  UIUtils::OpenMassWindow(camp->ModelId, camp->Id, 12, camp->SceneTypeSub, camp->X, camp->Y, "无");
  ASSERT_TRUE(RunUntil([&] { return IsShown("MassWindow"); }, 5s));
  Frame(3);
  Picture("MassWindow");
  const auto rally = UIManager::Instance().FindWindow<MassWindow>();
  Tap(rally->timeToggles->lists[1]->node);
  Frame(2);
  EXPECT_EQ(rally->massTime, 10);

  // Details that name no rally are a refusal: no tip, no link, and the window stays for another try.
  server->Answer<CS_MassSend>(SC_MassInfo{});
  Tap("MassWindow/mainRoot/footer/start");
  PickTheFirstArmy();
  ASSERT_EQ(server->Received<CS_MassSend>().size(), 1u);
  EXPECT_FALSE(Shows("The rally is open and your guild has been called to it."));
  EXPECT_TRUE(IsShown("MassWindow"));
  EXPECT_TRUE(server->Received<CS_PlayerChat>().empty());
  server->Restore<CS_MassSend>();

  Tap("MassWindow/mainRoot/footer/start");
  PickTheFirstArmy();
  ASSERT_EQ(server->Received<CS_MassSend>().size(), 2u);
  const auto sent = server->Received<CS_MassSend>()[1];
  EXPECT_EQ(sent->Time, 10);
  EXPECT_EQ(sent->SceneType, camp->SceneTypeSub);
  EXPECT_EQ(sent->Id, camp->Id);
  EXPECT_GE(sent->ArmyId, 1);
  EXPECT_TRUE(Shows("The rally is open and your guild has been called to it.")) << AllTexts();
  EXPECT_FALSE(IsShown("MassWindow"));
  // The call goes to guild chat as a link to the rally.
  RunUntil([&] { return !server->Received<CS_PlayerChat>().empty(); }, 5s);
  ASSERT_FALSE(server->Received<CS_PlayerChat>().empty());
  EXPECT_NE(server->Received<CS_PlayerChat>().back()->Msg.find(std::to_string(Own().Id)), std::string::npos);

  // The rally shows in the list, and its leader may call it off until it marches; at the end it fights.
  const auto mine = [&] {
    return Mass().massLists.Find([&](const Ptr<MassUnitHall>& e) { return e->PlayerId == Own().Id; });
  };
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(mine()); }, 5s)) << "the server pushes the guild's new list";
  const Ptr<MassUnitHall> entry = mine();
  const Task<> opened = UIUtils::OpenMassWindow(entry->PlayerId, entry->ArmyId, entry->MassId);
  ASSERT_TRUE(RunUntil([&] { return IsShown("MassInfoWindow"); }, 5s));
  Frame(3);
  const auto info = UIManager::Instance().FindWindow<MassInfoWindow>();
  EXPECT_EQ(info->actionLbl->Value(), "Call Off");
  EXPECT_TRUE(info->actionObj->ActiveSelf());
  Picture("MassInfoWindowLeader");

  // The gathering's end closes the details, and the rally marches on the camp and fights there.
  Advance(10min);
  EXPECT_FALSE(IsShown("MassInfoWindow"));
  Advance(2min);
  ASSERT_TRUE(RunUntil([] { return GameplayController::IsInBattle(); }, 60s)) << AllTexts();
  EXPECT_TRUE(RunUntil([&] { return !server->Received<CS_ReadyJoinBattle>().empty(); }, 60s))
      << "the battle is played back";
  Picture("RallyBattle");
}

TEST_F(GuildWarJourney, AnArmyRecalledFromAGatheringRallyLeavesItAtOnce) {
  IntoTheCity();
  FoundAGuild();
  const auto done = [&](const auto& task) {
    RunUntil([&] { return !task.IsPending(); });
    return task.Result();
  };
  const auto queue = [&] {
    const Ptr<FunctionQueue> slot = GameDocument::Instance()->FuncQueueManager->GetQtArmyOfId(1);
    return slot && slot->data ? slot->data : nullptr;
  };
  const auto recall = [&] {
    ServerConnector::SendToGameSvr(CS_ArmyRecall{.ArmyId = 1});
    Frame(5);
  };

  // The own rally's army waits in the city: recalled, it is home then and there, and the rally is called off.
  const Ptr<SC_ViewMoveOne> camp = Warcamp();
  ASSERT_TRUE(camp);
  ASSERT_TRUE(done(Mass().CreateMass(CS_MassSend{
      .Posx = camp->X, .Posy = camp->Y, .SceneType = camp->SceneTypeSub, .Id = camp->Id, .ArmyId = 1, .Time = 5})));
  Frame(3);
  ASSERT_FALSE(ArmyIdle(1));
  recall();
  EXPECT_TRUE(ArmyIdle(1));
  ASSERT_TRUE(done(Mass().GetMassLists()));
  EXPECT_FALSE(Mass().massLists.Find([&](const Ptr<MassUnitHall>& e) { return e->PlayerId == Own().Id; }));

  // On its way to a mate's rally, it turns home out of the rally, and the gathering's end leaves it be.
  const Ptr<MassUnitHall> mate =
      Mass().massLists.Find([&](const Ptr<MassUnitHall>& e) { return e->PlayerId == kFirstMate; });
  ASSERT_TRUE(mate);
  ASSERT_TRUE(done(Mass().ApplyJoinMass(1, mate->PlayerId, mate->ArmyId, mate->MassId)));
  Frame(3);
  ASSERT_FALSE(ArmyIdle(1));
  Advance(5s);
  recall();
  ASSERT_TRUE(queue());
  EXPECT_EQ(queue()->State, QueueState::QsBack);
  const Ptr<SC_MassInfo> details = done(Mass().GetMassInfo(mate->PlayerId, mate->ArmyId, mate->MassId));
  ASSERT_TRUE(details);
  EXPECT_FALSE(details->Units.Find([&](const Ptr<MassUnitInfo>& unit) { return unit->PlayerId == Own().Id; }));
  server->RunCommand("rally end");
  Frame(5);
  ASSERT_TRUE(queue());
  EXPECT_EQ(queue()->State, QueueState::QsBack);
  Advance(10s);
  EXPECT_TRUE(ArmyIdle(1));
}

TEST_F(GuildWarJourney, AMateRemovedFromTheGuildCallsOffTheRallyTheyLedAndTheArmyInItComesHome) {
  IntoTheCity();
  FoundAGuild();
  const auto done = [&](const auto& task) {
    RunUntil([&] { return !task.IsPending(); });
    return task.Result();
  };
  ASSERT_TRUE(done(Mass().GetMassLists()));
  ASSERT_EQ(Mass().massLists.size(), 1u);
  const Ptr<MassUnitHall> mate = Mass().massLists[0];
  EXPECT_EQ(mate->PlayerId, kFirstMate);
  ASSERT_TRUE(done(Mass().ApplyJoinMass(1, mate->PlayerId, mate->ArmyId, mate->MassId)));
  Frame(3);
  ASSERT_FALSE(ArmyIdle(1));

  ASSERT_TRUE(done(GameDocument::Instance()->GangManager->GangMemberKick(kFirstMate)));
  Frame(3);
  ASSERT_TRUE(done(Mass().GetMassLists()));
  EXPECT_FALSE(Mass().massLists.Find([&](const Ptr<MassUnitHall>& e) { return e->MassId == mate->MassId; }))
      << "a rally led by a lord who is no longer in the guild";
  EXPECT_FALSE(Mass().massLists.Find([&](const Ptr<MassUnitHall>& e) { return e->PlayerId == kFirstMate; }));
  EXPECT_TRUE(RunUntil([] { return ArmyIdle(1); }, 60s)) << "the army that joined it comes home";
}

TEST_F(GuildWarJourney, ALordWhoLeavesTheGuildLeavesItsRalliesAndTheNextGuildsMatesRallyUnderItsOwnLeader) {
  IntoTheCity();
  FoundAGuild();
  const auto done = [&](const auto& task) {
    RunUntil([&] { return !task.IsPending(); });
    return task.Result();
  };
  ASSERT_TRUE(done(Mass().GetMassLists()));
  ASSERT_EQ(Mass().massLists.size(), 1u);
  const Ptr<MassUnitHall> old = Mass().massLists[0];
  ASSERT_TRUE(done(Mass().ApplyJoinMass(1, old->PlayerId, old->ArmyId, old->MassId)));
  Frame(3);
  ASSERT_FALSE(ArmyIdle(1));

  // Removed from the guild, the lord's army turns home from the guild's rally.
  server->RunCommand("kick");
  Frame(3);
  EXPECT_TRUE(RunUntil([] { return ArmyIdle(1); }, 60s));

  // The next guild's rally is led by that guild's own leader, and the old one is gone.
  ASSERT_TRUE(done(GameDocument::Instance()->GangManager->JoinGang(101, 1)));
  Frame(3);
  ASSERT_TRUE(done(Mass().GetMassLists()));
  ASSERT_EQ(Mass().massLists.size(), 1u);
  EXPECT_NE(Mass().massLists[0]->MassId, old->MassId);
  const std::string leader = Mass().massLists[0]->AttInfo->Name;
  EXPECT_EQ(leader, GameDocument::Instance()->GangManager->mainData->Gang->HeadName);
  EXPECT_EQ(Mass().massLists[0]->AttInfo->GangName, "Oak and Ember");
}

TEST_F(GuildWarJourney, ASpeedUpOfTheArmyWaitingForARallyEndsItsGatheringSooner) {
  IntoTheCity();
  FoundAGuild();
  const Ptr<SC_ViewMoveOne> camp = Warcamp();
  ASSERT_TRUE(camp);
  const Task<Ptr<SC_MassInfo>> created = Mass().CreateMass(CS_MassSend{
      .Posx = camp->X, .Posy = camp->Y, .SceneType = camp->SceneTypeSub, .Id = camp->Id, .ArmyId = 1, .Time = 5});
  RunUntil([&] { return !created.IsPending(); });
  ASSERT_TRUE(created.Result());
  Frame(3);
  const auto queue = [&] {
    const Ptr<FunctionQueue> slot = GameDocument::Instance()->FuncQueueManager->GetQtArmyOfId(1);
    return slot && slot->data ? slot->data : nullptr;
  };
  ASSERT_TRUE(queue());
  EXPECT_EQ(queue()->State, QueueState::QsMass);
  server->RunCommand("grant 10:1000");
  const int64_t gold = server->CurrentPlayer().Count(10);
  const Task<bool> sped = SendOperation(CS_ArmySpeedUp{.ArmyId = 1, .ItemId = 10, .Num = 1});
  RunUntil([&] { return !sped.IsPending(); });
  ASSERT_TRUE(sped.Result());
  EXPECT_LT(server->CurrentPlayer().Count(10), gold);
  Frame(5);
  // The gathering is over, and the rally marches on its target.
  ASSERT_TRUE(queue());
  EXPECT_EQ(queue()->State, QueueState::QsMassGo);
}

TEST_F(GuildWarJourney, TheLeaderCallsARallyOffAndTheArmyIsHome) {
  IntoTheCity();
  FoundAGuild();
  // A tile with nothing on it is no target.
  const Task<Ptr<SC_MassInfo>> nothing =
      Mass().CreateMass(CS_MassSend{.Posx = Own().X + 1, .Posy = Own().Y + 1, .Id = 9, .ArmyId = 1, .Time = 5});
  RunUntil([&] { return !nothing.IsPending(); });
  ASSERT_TRUE(nothing.Result());
  EXPECT_EQ(nothing.Result()->PlayerId, 0) << "details that name no rally";
  const Ptr<SC_ViewMoveOne> camp = Warcamp();
  ASSERT_TRUE(camp);
  const Task<Ptr<SC_MassInfo>> created = Mass().CreateMass(CS_MassSend{
      .Posx = camp->X, .Posy = camp->Y, .SceneType = camp->SceneTypeSub, .Id = camp->Id, .ArmyId = 1, .Time = 5});
  RunUntil([&] { return !created.IsPending(); });
  ASSERT_TRUE(created.Result());
  const Ptr<SC_MassInfo> rally = created.Result();
  Frame(3);
  EXPECT_FALSE(ArmyIdle(1)) << "the leading army waits for the rally";
  // An army held for a rally leads no second one.
  const Task<Ptr<SC_MassInfo>> again = Mass().CreateMass(CS_MassSend{
      .Posx = camp->X, .Posy = camp->Y, .SceneType = camp->SceneTypeSub, .Id = camp->Id, .ArmyId = 1, .Time = 5});
  RunUntil([&] { return !again.IsPending(); });
  ASSERT_TRUE(again.Result());
  EXPECT_EQ(again.Result()->PlayerId, 0);
  Frame(3);
  EXPECT_TRUE(Shows("This army is away on a task.")) << "the army picker's tip";
  Advance(3s);
  const Task<> opened = UIUtils::OpenMassWindow(rally->PlayerId, rally->ArmyId, rally->MassId);
  ASSERT_TRUE(RunUntil([&] { return IsShown("MassInfoWindow"); }, 5s));
  Frame(3);
  const auto info = UIManager::Instance().FindWindow<MassInfoWindow>();

  // Another rally's details change nothing here.
  server->Push(
      SC_MassInfo{.NameTar = "Elsewhere", .CurrNum = 1, .MaxNum = 5, .PlayerId = kFirstMate, .ArmyId = 2, .MassId = 1});
  Frame(3);
  EXPECT_EQ(info->nameLbl->Value(), rally->NameTar);

  server->Refuse<CS_MassCancel>();
  Tap(info->actionLbl->node->Parent());
  Frame(5);
  EXPECT_TRUE(Shows("The rally could not be called off."));
  EXPECT_TRUE(IsShown("MassInfoWindow"));
  Advance(3s);
  server->Restore<CS_MassCancel>();
  Tap(info->actionLbl->node->Parent());
  Frame(5);
  EXPECT_TRUE(Shows("The rally is called off."));
  EXPECT_FALSE(IsShown("MassInfoWindow"));
  EXPECT_EQ(server->Received<CS_MassCancel>().back()->MassId, rally->MassId);
  EXPECT_TRUE(ArmyIdle(1)) << "the army never left the city";
}

TEST_F(GuildWarJourney, TwoRalliesOnOneCampFightItOnceAndBothComeHome) {
  IntoTheCity();
  FoundAGuild();
  const Ptr<SC_ViewMoveOne> camp = Warcamp();
  ASSERT_TRUE(camp);
  // The mate's rally is on this camp; the player joins it with one army and leads another rally on it.
  const Task<bool> listed = Mass().GetMassLists();
  RunUntil([&] { return !listed.IsPending(); });
  ASSERT_EQ(Mass().massLists.size(), 1u);
  const Ptr<MassUnitHall> mate = Mass().massLists[0];
  EXPECT_EQ((std::pair{mate->DefInfo->Posx, mate->DefInfo->Posy}), (std::pair{camp->X, camp->Y}));
  const Task<bool> joined = Mass().ApplyJoinMass(1, mate->PlayerId, mate->ArmyId, mate->MassId);
  RunUntil([&] { return !joined.IsPending(); });
  ASSERT_TRUE(joined.Result());
  // The second army, as the formation screen saves it, so that the army picker offers it.
  const Task<bool> saved = SendOperation(CS_ArmyConf{
      .TeamId = 2,
      .ArmyConf = {New<GroupInfo>(GroupInfo{.Pos = 2003, .HeroId = 10054, .SoldId = 1001, .SoldNum = 200})}});
  RunUntil([&] { return !saved.IsPending(); });
  ASSERT_TRUE(saved.Result());
  const Task<Ptr<SC_MassInfo>> created = Mass().CreateMass(CS_MassSend{
      .Posx = camp->X, .Posy = camp->Y, .SceneType = camp->SceneTypeSub, .Id = camp->Id, .ArmyId = 2, .Time = 5});
  RunUntil([&] { return !created.IsPending(); });
  ASSERT_TRUE(created.Result() && created.Result()->PlayerId > 0);

  server->RunCommand("rally end");
  Advance(2min);
  ASSERT_TRUE(RunUntil([] { return GameplayController::IsInBattle(); }, 60s)) << AllTexts();
  Advance(5min);
  int reports = 0;
  for (const auto& [id, mail] : GameDocument::Instance()->MailManager->mailDics) {
    if (mail->MailType == MailType::Group) ++reports;
  }
  EXPECT_EQ(reports, 1) << "the second rally finds the camp taken";
  EXPECT_TRUE(RunUntil([] { return ArmyIdle(1) && ArmyIdle(2); }, 60s));
}

TEST_F(GuildWarJourney, TheFortressStandsOnTheMapWhereItIsRaisedAndMovesWithIt) {
  IntoTheCity();
  FoundAGuild();
  // Two empty tiles in view of the city.
  List<std::pair<int, int>> open;
  for (int dx = 3; dx <= 9 && open.size() < 2; ++dx) {
    if (!sandbox::ObjectAt(server->CurrentPlayer(), Own().X + dx, Own().Y + 3))
      open.push_back({Own().X + dx, Own().Y + 3});
  }
  ASSERT_EQ(open.size(), 2u);
  const auto fortressAt = [](int x, int y) {
    const Ptr<MapItemData> tile =
        WorldMapStage::Instance()->Manager()->Data(x + WorldMapTool::mapConfine, y + WorldMapTool::mapConfine);
    return tile && tile->dynamicData && tile->dynamicData->Castle &&
           tile->staticData->type == MapStaticData::Type::GangTower;
  };
  const auto raise = [&](int x, int y, int32_t isBuild) {
    const Task<bool> done = GameDocument::Instance()->GangManager->CreateCastle(x, y, isBuild);
    RunUntil([&] { return !done.IsPending(); });
    Frame(3);
    return done.Result();
  };
  ASSERT_TRUE(raise(open[0].first, open[0].second, 0));
  UIManager::Instance().BackToWindow<MainCityWindow>();
  Frame(2);
  Tap("MainCityWindow/world/button/icon");
  ASSERT_TRUE(RunUntil([] { return WorldMapStage::Instance() && WorldMapStage::Instance()->ViewCount() > 0; }, 10s));
  Advance(2s);
  EXPECT_TRUE(fortressAt(open[0].first, open[0].second)) << "raised, yet not on the map";
  WorldMapControl::Instance().GotoTarget(open[0].first, open[0].second);
  Frame(3);
  Picture("WorldMapGuildFortress");

  // Moved for its fund: it stands where it went, and no longer where it stood.
  server->RunCommand("grant 21:5000");
  ASSERT_TRUE(raise(open[1].first, open[1].second, 1));
  Frame(3);
  EXPECT_TRUE(fortressAt(open[1].first, open[1].second));
  EXPECT_FALSE(fortressAt(open[0].first, open[0].second));
}

TEST_F(GuildWarJourney, TheLeaderBuildsTheFortressThenLevelsAndShieldsItAndSeesItsGarrison) {
  IntoTheCity();
  FoundAGuild();
  GangFlagWindow::Open();
  ASSERT_TRUE(RunUntil([&] { return IsShown("GangFlagWindow"); }, 5s));
  Frame(3);
  const auto window = UIManager::Instance().FindWindow<GangFlagWindow>();
  EXPECT_TRUE(Shows("No Fortress Yet"));
  EXPECT_TRUE(window->createBtn->ActiveInHierarchy());
  EXPECT_FALSE(window->rightObj->ActiveSelf());
  EXPECT_FALSE(window->leftArrow->ActiveSelf());
  EXPECT_FALSE(window->rightArrow->ActiveSelf());
  Picture("GangFlagWindowNone");

  // Raised where the relocation window places it, the fortress's panel comes back to the open window.
  const Task<bool> built = GameDocument::Instance()->GangManager->CreateCastle(Own().X + 4, Own().Y + 4, 0);
  RunUntil([&] { return !built.IsPending(); });
  ASSERT_TRUE(built.Result());
  Frame(3);
  EXPECT_TRUE(Shows("Fortress Level 1"));
  EXPECT_TRUE(window->rightObj->ActiveSelf());
  EXPECT_EQ(window->expBar->sliderTxt->Value(), "0/1000");
  EXPECT_EQ(window->defenceBar.text->Value(), "20000/20000");
  EXPECT_TRUE(Shows("Raise Shield"));
  EXPECT_FALSE(window->leftArrow->ActiveSelf());
  EXPECT_TRUE(window->rightArrow->ActiveSelf());
  Picture("GangFlagWindow");

  // Another guild's panel, pushed while the own fortress shows, is not drawn over it.
  server->Push(SC_GangCastlePanel{
      .Base = New<GangCantleBase>(GangCantleBase{.Level = 4, .GangId = 104, .Name = "Silver Hawks"})});
  Frame(3);
  EXPECT_TRUE(Shows("Fortress Level 1"));
  EXPECT_FALSE(Shows("Fortress Level 4"));

  // A level above shows empty bars and none of the level's own controls.
  Tap(window->rightArrow);
  Frame(2);
  EXPECT_TRUE(Shows("Fortress Level 2"));
  EXPECT_EQ(window->expBar->sliderTxt->Value(), "0/2500");
  EXPECT_FALSE(window->addExpBtn->ActiveSelf());
  EXPECT_FALSE(window->shieldBtn->node->ActiveSelf());
  Tap(window->leftArrow);
  Frame(2);

  // Experience: asked, sent for the fund that the question names, and the push shows it with the cool-down.
  server->RunCommand("grant 21:200");
  Tap(window->addExpBtn);
  Frame(3);
  EXPECT_TRUE(Shows("Add 100 experience to the fortress for 200 guild fund?")) << AllTexts();
  const int64_t fund = sandbox::GuildFund(server->CurrentPlayer());
  Tap("MsgWindow/ConfirmBtn");
  Frame(5);
  EXPECT_EQ(server->Received<CS_GangCastleAddExp>().size(), 1u);
  EXPECT_EQ(sandbox::GuildFund(server->CurrentPlayer()), fund - 200);
  EXPECT_EQ(window->expBar->sliderTxt->Value(), "100/1000");
  EXPECT_FLOAT_EQ(window->expBar->slider->FillAmount(), 0.1f);
  EXPECT_FALSE(window->addExpBtn->ActiveSelf());
  EXPECT_TRUE(window->expCdObj->ActiveSelf());

  // The shield: asked, raised, then the button waits.
  Tap(window->shieldBtn->node);
  Frame(3);
  Tap("MsgWindow/ConfirmBtn");
  Frame(5);
  EXPECT_EQ(server->Received<CS_GangCastleOpenShield>().size(), 1u);
  EXPECT_TRUE(Shows("Shield holds for"));
  EXPECT_TRUE(Shows("Shielded"));
  Picture("GangFlagWindowShielded");

  // The garrison: a guild mate's army, which only its owner may recall.
  const Task<Ptr<SC_GangCastleArmys>> armies = GameDocument::Instance()->GangManager->GetCastleArmy();
  RunUntil([&] { return !armies.IsPending(); });
  ASSERT_TRUE(armies.Result());
  const auto team = UIManager::Instance().OpenWindowReturnWin<GangFlagTeamWindow>(UIUtils::kMaskHideTop);
  ASSERT_TRUE(team);
  List<int> joined;
  team->ShowData(armies.Result(), {kNoOwner, [&](int id) { joined.push_back(id); }});
  Frame(3);
  EXPECT_TRUE(Shows("Aldric Vane"));
  EXPECT_EQ(team->countLbl->Value(), "1");
  EXPECT_FALSE(team->noArmyObj->ActiveSelf());
  ASSERT_EQ(team->armyGrid->ItemUsed.size(), 1u);
  const auto mate = team->armyGrid->ItemUsed[0]->Get<GangFlagTeamItem>();
  EXPECT_EQ(mate->armyLbl->Value(), "Led by Tobias Greymantle") << "the hero of its first troop group, his own";
  EXPECT_FALSE(mate->recallBtn->ActiveSelf()) << "another member's army";
  Picture("GangFlagTeamWindow");
  Tap("GangFlagTeamWindow/mainRoot/footer/join");
  PickTheFirstArmy();
  EXPECT_EQ(joined.size(), 1u);
}

TEST_F(GuildWarJourney, TheFundShopSellsForGuildFundAndLogsThePurchase) {
  IntoTheCity();
  FoundAGuild();
  server->Refuse<CS_GangBuyFundRecord>();
  GangShopWindow::Open();
  ASSERT_TRUE(RunUntil([&] { return IsShown("GangShopWindow"); }, 20s)) << "it opens without its log too";
  Frame(3);
  const auto window = UIManager::Instance().FindWindow<GangShopWindow>();
  EXPECT_TRUE(window->noRecordObj->ActiveSelf());
  ASSERT_EQ(window->goods.Count(), 4);
  EXPECT_EQ(window->goods[0]->typeTxt->Value(), "Granary Crates");
  EXPECT_EQ(window->goods[0]->rewards.num_1->Value(), "+20000");
  EXPECT_EQ(window->goods[0]->costTxt->Value(), "200");
  server->Restore<CS_GangBuyFundRecord>();

  // Refused for want of fund, which the server says: the log is not read again.
  Tap(window->goods[1]->buyBtn->node);
  Frame(3);
  EXPECT_TRUE(Shows("Spend 400 Guild Fund on")) << AllTexts();
  Tap("MsgWindow/ConfirmBtn");
  Frame(5);
  EXPECT_TRUE(Shows("The guild fund is too small for that."));
  EXPECT_EQ(server->Received<CS_GangBuyFund>().back()->GoodsId, 1002);
  EXPECT_EQ(server->Received<CS_GangBuyFundRecord>().size(), 1u);

  // Bought: the fund goes by the price on the row, and its two goods come, no more, no less.
  server->RunCommand("grant 21:1000");
  Frame(2);
  sandbox::Player& me = server->CurrentPlayer();
  const int64_t fund = sandbox::GuildFund(me), food = me.Count(13), wood = me.Count(14);
  Tap(window->goods[0]->buyBtn->node);
  Frame(3);
  Tap("MsgWindow/ConfirmBtn");
  Frame(5);
  EXPECT_EQ(sandbox::GuildFund(me), fund - 200);
  EXPECT_EQ(me.Count(13), food + 20'000);
  EXPECT_EQ(me.Count(14), wood + 20'000);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(13), me.Count(13)) << "the bar shows the food that came";
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(14), me.Count(14));
  EXPECT_EQ(server->Received<CS_GangBuyFundRecord>().size(), 2u);
  EXPECT_FALSE(window->noRecordObj->ActiveSelf());
  EXPECT_TRUE(Shows("Ann"));
  Picture("GangShopWindow");
  // The goods start level with the log beside them.
  const Rect first = CanvasSpace::ScreenRect(window->goods[0]->node);
  EXPECT_NEAR(first.Max().y, CanvasSpace::ScreenRect(window->listView->node->Parent()).Max().y, 1);
}

TEST_F(GuildWarJourney, TheSalaryIsCollectedOnceADayAndTheCitiesPageListsTheGuildsCities) {
  IntoTheCity();
  FoundAGuild();
  server->RunCommand("hold 4");  // a county seat, held with the guild
  const Task<bool> house = GameDocument::Instance()->GangManager->GetGangHouse();
  RunUntil([&] { return !house.IsPending(); });
  ASSERT_TRUE(house.Result());
  const auto window = UIManager::Instance().OpenWindowReturnWin<GangPackageWindow>(kPopUp);
  ASSERT_TRUE(window);
  window->ShowData();
  Frame(5);
  const auto view = window->packView;
  EXPECT_TRUE(view->node->ActiveSelf());
  EXPECT_FALSE(view->TimeObj->ActiveSelf()) << "a salary ready to collect has no count-down";
  EXPECT_EQ(view->gangDuty->Value(), "Leader");
  ASSERT_EQ(view->curGrid->ItemUsed.size(), 4u);
  EXPECT_EQ(view->curGrid->ItemUsed[0]->Get<UIResourceItem>()->NumTxt->Value(), "180K") << "by item id: food first";
  Picture("GangPackageWindow");

  server->Refuse<CS_GangSalary>();
  Tap(view->select->node->Find("collect"));
  Frame(5);
  EXPECT_TRUE(Shows("The salary could not be collected."));
  Advance(3s);
  server->Restore<CS_GangSalary>();
  Tap(view->select->node->Find("collect"));
  Frame(5);
  EXPECT_TRUE(Shows("Salary collected."));
  EXPECT_TRUE(view->TimeObj->ActiveSelf()) << "the push shows the next salary's count-down";
  EXPECT_TRUE(view->select->node->Find("collected")->ActiveSelf());
  Picture("GangPackageWindowCollected");
  // The count-down says when the next salary comes: a second before its end the salary is not there, at its end it is.
  const std::string shown = view->timeTxt->Value();
  const int64_t comesAt = GameDocument::Instance()->GangManager->gangHouseData->CanTime;
  EXPECT_EQ(shown, UIUtils::ToTimespanFormatStrInShort(24 * 3600, false)) << "a day from the collection";
  EXPECT_NEAR(static_cast<double>(comesAt - ServerConnector::GameSvrTime().ClientTimeMillisecond()), 24 * 3600e3, 3e3);
  const auto claim = [&] {
    const Task<bool> claimed = GameDocument::Instance()->GangManager->GetSalary();
    RunUntil([&] { return !claimed.IsPending(); });
    return claimed.Result();
  };
  server->RunCommand("clock 86398s");
  EXPECT_FALSE(claim()) << "refused two seconds before the shown time";
  server->RunCommand("clock 2s");
  const int64_t salaryFood = server->CurrentPlayer().Count(13);
  EXPECT_TRUE(claim()) << "paid at the shown time";
  EXPECT_EQ(server->CurrentPlayer().Count(13), salaryFood + 10000) << "the leader's salary, once more";
  Advance(3s);  // the tips fade

  Tap(window->toggleGroup->lists[1]->node);
  Frame(5);
  EXPECT_TRUE(window->cityView->node->ActiveSelf());
  EXPECT_FALSE(view->node->ActiveSelf());
  EXPECT_TRUE(Shows("City score: 40"));
  EXPECT_TRUE(Shows("Westmarch(County seat)")) << AllTexts();  // the row joins the name and kind without spaces
  EXPECT_FALSE(window->cityView->noneObj->ActiveSelf());
  Advance(3s);  // the salary's tip fades
  Picture("GangPackageWindowCities");

  // The city's award pays what its reward window lists, once; then the row waits for the next.
  sandbox::Player& me = server->CurrentPlayer();
  const int64_t food = me.Count(13), stone = me.Count(15), gold = me.Count(10);
  const Ref<Node> ready = ActiveNamed(window->cityView->node, "ready");
  ASSERT_TRUE(ready);
  Tap(ready);
  ASSERT_TRUE(RunUntil([&] { return IsShown("RewardView"); }, 5s));
  Frame(3);
  EXPECT_TRUE(Shows("x20000")) << AllTexts();
  Tap(UIManager::Instance().FindWindow<RewardView>()->recieveBtn->node);
  Frame(5);
  ASSERT_EQ(server->Received<CS_CityAward>().size(), 1u);
  EXPECT_EQ(server->Received<CS_CityAward>()[0]->CityId, 4);
  EXPECT_EQ(me.Count(13), food + 20'000);
  EXPECT_EQ(me.Count(15), stone + 6'000);
  EXPECT_EQ(me.Count(10), gold + 30);
  ASSERT_TRUE(RunUntil(
      [&] {
        return window->cityView->listView->datas.Count() == 1 && window->cityView->listView->datas[0]->CanGet == 0;
      },
      5s));
  EXPECT_TRUE(ActiveNamed(window->cityView->node, "waiting"));
  EXPECT_FALSE(ActiveNamed(window->cityView->node, "ready"));
  // Claimed again at once, as a second tap would: nothing more comes.
  const auto again = GameDocument::Instance()->CityBetManager->GetCityAward(4, 2);
  RunUntil([&] { return !again.IsPending(); });
  EXPECT_EQ(me.Count(13), food + 20'000);
}

TEST_F(GuildWarJourney, AGuildHonourStageIsClaimedAndAGuildQuestsResourcesAreListed) {
  IntoTheCity();
  FoundAGuild();
  // The honour counts the days signed in while serving the guild: the lord, founder since noon, is still in the game at
  // midnight.
  PlayOnToMidnight();
  const Task<bool> honours = GameDocument::Instance()->AchievementManager->GetGangHonor();
  RunUntil([&] { return !honours.IsPending(); });
  ASSERT_TRUE(honours.Result());
  const auto window = UIManager::Instance().OpenWindowReturnWin<GangQuestsWindow>(kFullScreen);
  ASSERT_TRUE(window);
  window->ShowData();
  Frame(5);
  EXPECT_TRUE(window->honorQuests->ActiveSelf());
  Picture("GangQuestsWindow");
  const Ref<Node> stage = ActiveNamed(Find("GangQuestsWindow"), "claimable");
  ASSERT_TRUE(stage) << "a day served reaches the guild honour's first stage";
  Tap(stage);
  ASSERT_TRUE(RunUntil([&] { return IsShown("RewardView"); }, 5s));
  Frame(3);
  Tap(UIManager::Instance().FindWindow<RewardView>()->recieveBtn->node);
  Frame(5);
  ASSERT_EQ(server->Received<CS_HonorAward>().size(), 1u);
  EXPECT_EQ(server->Received<CS_HonorAward>()[0]->HonrId, 401);

  // The city quests' page; a toggle that is no number changes nothing further.
  Tap(window->toggleGroup->lists[1]->node);
  Frame(3);
  EXPECT_FALSE(window->honorQuests->ActiveSelf());
  EXPECT_TRUE(window->questsView->node->ActiveSelf());
  window->Select("deeds");
  EXPECT_FALSE(window->honorQuests->ActiveSelf());

  // Handing in: what is asked, what is held, and a refusal that keeps the window.
  server->RunCommand("set 14 0");
  Frame(2);
  UIManager::Instance().OpenWindowByStrAndParam("GangResourceWindow", {"9501"}, UIUtils::kMaskKeepTop);
  ASSERT_TRUE(RunUntil([&] { return IsShown("GangResourceWindow"); }, 5s));
  Frame(3);
  const auto hand = UIManager::Instance().FindWindow<GangResourceWindow>();
  ASSERT_EQ(hand->count->ItemUsed.size(), 2u);
  const auto food = hand->count->ItemUsed[0]->Get<GangResourceItem>();
  const auto wood = hand->count->ItemUsed[1]->Get<GangResourceItem>();
  EXPECT_EQ(food->resource, (std::pair{13, 5000}));
  EXPECT_TRUE(food->enoughSelect->node->Find("yes")->ActiveSelf());
  EXPECT_EQ(wood->resource, (std::pair{14, 5000}));
  EXPECT_TRUE(wood->enoughSelect->node->Find("no")->ActiveSelf()) << "the city holds no wood";
  Picture("GangResourceWindow");
  Tap(hand->submitBtn->node);
  Frame(5);
  EXPECT_EQ(server->Received<CS_GangWzjx>().back()->QuestId, 9501);
  EXPECT_TRUE(IsShown("GangResourceWindow"));
  Tap(hand->cancleBtn->node);
  Frame(3);
  EXPECT_FALSE(IsShown("GangResourceWindow"));

  // Sending a hero: the idle ones, the first chosen; a refusal keeps the window.
  UIManager::Instance().OpenWindowByStrAndParam("GangHeroWindow", {"9501"}, UIUtils::kMaskKeepTop);
  ASSERT_TRUE(RunUntil([&] { return IsShown("GangHeroWindow"); }, 5s));
  Frame(3);
  const auto send = UIManager::Instance().FindWindow<GangHeroWindow>();
  ASSERT_FALSE(send->count->ItemUsed.empty()) << "the starting heroes are idle";
  EXPECT_FALSE(send->noObj->ActiveSelf());
  EXPECT_EQ(send->hero, send->count->ItemUsed[0]->Get<EnemyHeroItem>()->hero);
  Picture("GangHeroWindow");
  Tap(send->submitBtn->node);
  Frame(5);
  ASSERT_EQ(server->Received<CS_GangJlxz>().size(), 1u);
  EXPECT_EQ(server->Received<CS_GangJlxz>()[0]->QuestId, 9501);
  EXPECT_TRUE(IsShown("GangHeroWindow"));
}

// The city quest's row leads to its hand-in: Go opens the submission on the quest, the goods go once, and the quest
// is claimed from its row.
TEST_F(GuildWarJourney, AGuildCityQuestIsHandedInFromItsRowAndClaimed) {
  IntoTheCity();
  FoundAGuild();
  server->RunCommand("grant 13:5000,14:5000");
  const auto window = UIManager::Instance().OpenWindowReturnWin<GangQuestsWindow>(kFullScreen);
  ASSERT_TRUE(window);
  window->ShowData();
  Frame(5);
  Tap(window->toggleGroup->lists[1]->node);
  Frame(3);
  const Ref<QuestsMainListView> list = window->questsView->listView;
  ASSERT_EQ(list->lists.Count(), 2);
  const auto row = CityQuestRow(list, 9501);
  ASSERT_TRUE(row);
  ASSERT_TRUE(row->goBtn->node->ActiveInHierarchy()) << "the quest leads to its hand-in";
  Picture("GangQuestsWindowCity");

  const int64_t food = server->CurrentPlayer().Count(13), wood = server->CurrentPlayer().Count(14);
  Tap(row->goBtn->node);
  ASSERT_TRUE(RunUntil([&] { return IsShown("GangResourceWindow"); }, 5s));
  Frame(3);
  const auto hand = UIManager::Instance().FindWindow<GangResourceWindow>();
  EXPECT_EQ(hand->questId, 9501);
  EXPECT_EQ(hand->count->ItemUsed.size(), 2u);
  Tap(hand->submitBtn->node);
  ASSERT_TRUE(RunUntil([&] { return !IsShown("GangResourceWindow"); }, 5s));
  EXPECT_EQ(server->CurrentPlayer().Count(13), food - 5000);
  EXPECT_EQ(server->CurrentPlayer().Count(14), wood - 5000);

  Frame(3);
  const auto done = CityQuestRow(list, 9501);
  ASSERT_TRUE(done && done->recieveBtn->node->ActiveInHierarchy());
  Advance(1s);
  Tap(done->recieveBtn->node);
  Frame(5);
  EXPECT_EQ(server->Received<CS_QuestsAward>().back()->Ids, (List<int32_t>{9501}));
}

// A city quest that lists nothing to hand in is served by a hero: its Go opens the picker on the quest, the first idle
// hero goes once, and the quest is claimed from its row for its reward.
TEST_F(GuildWarJourney, AGuildCityQuestThatAsksForAHeroIsServedFromItsRowAndClaimed) {
  IntoTheCity();
  FoundAGuild();
  const auto window = UIManager::Instance().OpenWindowReturnWin<GangQuestsWindow>(kFullScreen);
  ASSERT_TRUE(window);
  window->ShowData();
  Frame(5);
  Tap(window->toggleGroup->lists[1]->node);
  Frame(3);
  const Ref<QuestsMainListView> list = window->questsView->listView;
  const auto row = CityQuestRow(list, 9502);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->titleLbl->Value(), "Lend the Guild a Hero");
  ASSERT_TRUE(row->goBtn->node->ActiveInHierarchy()) << "the quest leads to the hero picker";

  Tap(row->goBtn->node);
  ASSERT_TRUE(RunUntil([&] { return IsShown("GangHeroWindow"); }, 5s));
  Frame(3);
  const auto send = UIManager::Instance().FindWindow<GangHeroWindow>();
  EXPECT_EQ(send->questId, 9502);
  ASSERT_FALSE(send->count->ItemUsed.empty()) << "the starting heroes are idle";
  const Ptr<Hero> first = send->hero;
  ASSERT_TRUE(first);
  Picture("GangHeroWindowFromQuest");
  Tap(send->submitBtn->node);
  ASSERT_TRUE(RunUntil([&] { return !IsShown("GangHeroWindow"); }, 5s)) << "served, the picker closes";
  ASSERT_EQ(server->Received<CS_GangJlxz>().size(), 1u);
  EXPECT_EQ(server->Received<CS_GangJlxz>()[0]->QuestId, 9502);
  EXPECT_EQ(server->Received<CS_GangJlxz>()[0]->HeroId, first->staticData()->Id);

  Frame(3);
  const auto done = CityQuestRow(list, 9502);
  ASSERT_TRUE(done && done->recieveBtn->node->ActiveInHierarchy());
  const int64_t wood = server->CurrentPlayer().Count(14);
  Advance(1s);
  Tap(done->recieveBtn->node);
  Frame(5);
  EXPECT_EQ(server->Received<CS_QuestsAward>().back()->Ids, (List<int32_t>{9502}));
  EXPECT_EQ(server->CurrentPlayer().Count(14), wood + 10000) << "the quest's reward is paid";
  const Task<bool> again = GameDocument::Instance()->QuestsManager->QuestsAward(9502);
  RunUntil([&] { return !again.IsPending(); });
  EXPECT_FALSE(again.Result()) << "and only once";
  EXPECT_EQ(server->CurrentPlayer().Count(14), wood + 10000);
}

// The level the hero picker's row of the hero reads.
std::string LevelShownFor(int heroId) {
  const auto window = UIManager::Instance().FindWindow<GangHeroWindow>();
  if (!window) return "no picker";
  for (const Ref<Node>& row : window->count->ItemUsed) {
    const auto item = row->Get<EnemyHeroItem>();
    if (!item || !item->hero || item->hero->dynamicData()->HeroId != heroId) continue;
    const Ref<Node> label = row->FindDeep("Lv");
    const Ref<Text> text = label ? label->Get<Text>() : Ref<Text>();
    return text ? text->Value() : "no label";
  }
  return "no row";
}

int LevelOf(sandbox::Player& player, int heroId) {
  const auto hero = sandbox::OwnedHero(player, heroId);
  return hero ? hero->Level : 0;
}

// A window that covers the picker hides it; a hero of it levels up meanwhile and his word comes while it is hidden:
// shown again, the picker reads his new level, as it shows opened afresh.
TEST_F(GuildWarJourney, TheHeroPickerShowsALevelGainedWhileAnotherWindowHidIt) {
  IntoTheCity();
  FoundAGuild();
  const auto open = [] {
    UIManager::Instance().OpenWindowByStrAndParam("GangHeroWindow", {"9501"}, UIUtils::kMaskKeepTop);
  };
  open();
  ASSERT_TRUE(RunUntil([&] { return IsShown("GangHeroWindow"); }, 5s));
  Frame(3);
  const auto send = UIManager::Instance().FindWindow<GangHeroWindow>();
  ASSERT_FALSE(send->count->ItemUsed.empty()) << "the starting heroes are idle";
  const int heroId = send->count->ItemUsed[0]->Get<EnemyHeroItem>()->hero->dynamicData()->HeroId;
  const int level = LevelOf(server->CurrentPlayer(), heroId);
  EXPECT_EQ(LevelShownFor(heroId), "Lv." + std::to_string(level));

  const auto cover = UIManager::Instance().OpenWindowReturnWin<GangQuestsWindow>(kFullScreen);
  ASSERT_TRUE(cover);
  Frame(3);
  ASSERT_FALSE(send->node->ActiveSelf()) << "the full-screen window hides the picker";
  ASSERT_GT(sandbox::GrantHeroExperience(server->CurrentPlayer(), heroId, 100000), 0);
  Frame(5);
  const int risen = LevelOf(server->CurrentPlayer(), heroId);
  ASSERT_GT(risen, level);
  cover->FinishWindow();
  Frame(5);
  ASSERT_TRUE(IsShown("GangHeroWindow"));
  EXPECT_EQ(LevelShownFor(heroId), "Lv." + std::to_string(risen));
  Picture("GangHeroWindowShownAgain");
  EXPECT_EQ(TopAgainstAfresh(open), "");
}

TEST(GangResourceWindow, ReadsTheItemAfterTheFirstUnderscoreAndSkipsWhatDoesNotRead) {
  using R = List<std::pair<int, int>>;
  EXPECT_EQ(GangResourceWindow::ParseResources("0_13:1000,1_2_14:5"), (R{{13, 1000}}));
  EXPECT_EQ(GangResourceWindow::ParseResources("x_15:3,16:4,_17:x"), (R{{15, 3}}));
  EXPECT_TRUE(GangResourceWindow::ParseResources("").empty());
}

}  // namespace
}  // namespace game
