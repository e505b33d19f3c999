/*
 * Runs the item store against a scripted server, feeding it pushed records and request replies,
 * and checks what the bag, the worn gear, the counts and the new marks look like afterwards. The
 * fixture logs in, then counts change notices, and its push helper lets two frames pass so that a
 * message is handled before anything is checked. Some tests hand the store ready-made replies,
 * others grant goods by command and await the server's own verdict on a request. The rest cover
 * equipment limits, drop teams and the material that hero icons share.
 */
#include "assets/AC_UI.h"
#include "common/pool/MaterialPool.h"
#include "config/items/Items.h"
#include "engine/canvas/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Template.h"
#include "guild/GangManager.h"
#include "heroes/RosterTest.h"
#include "heroes/model/HeroTrainManager.h"
#include "items/ItemManager.h"
#include "items/drops/DropManager.h"
#include "player/PlayerManager.h"
#include "player/rankings/RankRewards.h"
#include "protocol/app/Session.h"
#include "protocol/events/Season.h"
#include "protocol/guild/Membership.h"
#include "protocol/items/Equipment.h"
#include "protocol/items/Items.h"
#include "protocol/player/Player.h"
#include "ui/effects/UISpecialEffect.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Lookups.h"
#include "ui/items/ItemShow.h"
#include "ui/items/ItemShowView.h"
#include "ui/widgets/ItemWidgets.h"

namespace game {
namespace {

// Configuration ids of the sample pack.
constexpr int kBread = 100, kRation = 101, kSword = 3001001, kGreatSword = 3001002, kShards = 4000101;
// An id the store answers from the player's resources instead of from a stack in the bag.
constexpr int kFood = 13;

// A heroId of 0 leaves the record in the bag; any other value makes it worn by that hero. The
// result is a pointer so that it fits straight into a record list, while a single push
// dereferences it.
Ptr<SC_ItemAddUpdate> Stack(int64_t id, int modelId, int count, int heroId = 0) {
  return New<SC_ItemAddUpdate>(SC_ItemAddUpdate{.Id = id, .ModelId = modelId, .HeroId = heroId, .Count = count});
}

class ItemManagerTest : public test::RosterTest {
 protected:
  // The listener is added after the log-in, so changes the log-in itself causes are not counted
  // and each test starts from 0.
  ItemManagerTest() {
    LogIn();
    Items().OnItemChangeAction.Add(engine::kNoOwner, [this] { ++changes; });
  }
  static ItemManager& Items() { return *Document().ItemManager; }
  // The frames let the pushed message reach the store; an expectation placed right after a bare
  // push could still see the old state.
  void Push(MessageView message) {
    server->Push(message);
    Frame(2);
  }

  // Counts notices, not records: one bag push with two stacks adds 1.
  int changes = 0;
};

TEST_F(ItemManagerTest, TheBagPushAddsAndReplacesButNeverClears) {
  // Three records travel in two pushes, which is why the count below is 2.
  Push(SC_ItemBagInfo{.Bags = {Stack(9001, kBread, 3), Stack(9002, kRation, 4)}});
  const auto first = Items().GetItemBaseByID(9002);
  Push(SC_ItemBagInfo{.Bags = {Stack(9002, kRation, 6)}});
  EXPECT_EQ(changes, 2);
  ASSERT_TRUE(Items().GetItemBaseByID(9001));
  const auto second = Items().GetItemBaseByID(9002);
  // A repeated id puts a new object in the store, so a pointer taken before a push may no longer
  // be the stored item. Look it up again by id.
  EXPECT_NE(first, second);
  EXPECT_EQ(second->ItemNumer(), 6);
  EXPECT_EQ(second->maxStackNum, second->GetItemDefine()->AddedMax);
  // Goods arriving by the bag push are not marked new, unlike those of a single add below.
  EXPECT_FALSE(second->IsNew);
  EXPECT_FALSE(Items().IsNewInBackPack());
}

TEST_F(ItemManagerTest, ARecordWithoutARowIsSkippedAndTheRestApply) {
  AllowError("服务端推送了客户端配置里没有的道具:ID=77777");
  Push(SC_ItemBagInfo{.Bags = {Stack(9001, 77777, 1), Stack(9002, kBread, 2)}});
  EXPECT_FALSE(Items().GetItemBaseByID(9001));
  EXPECT_TRUE(Items().GetItemBaseByID(9002));
  Push(*Stack(9003, 77777, 1));
  EXPECT_FALSE(Items().GetItemBaseByID(9003));
  // The second push stored nothing, yet it raised its notice: one for the bag, one for the skipped
  // record.
  EXPECT_EQ(changes, 2);
}

TEST_F(ItemManagerTest, NewMarksFollowArrivalsAndGrowthAndUpdatesClearThem) {
  Push(*Stack(9001, kBread, 5));
  EXPECT_TRUE(Items().GetItemBaseByID(9001)->IsNew);
  EXPECT_EQ(Items().NewItemKinds(), std::set<int32_t>{Items().GetItemBaseByID(9001)->GetItemDefine()->BigKind});
  // The same count of 5 again is no growth, so the mark set by the arrival goes.
  Push(*Stack(9001, kBread, 5));
  EXPECT_FALSE(Items().GetItemBaseByID(9001)->IsNew);

  // Fetched after the second push because an add replaces the object. The count updates below
  // change this one in place, so the pointer stays good.
  const auto item = Items().GetItemBaseByID(9001);
  // From 5 to 10 is growth, which sets the mark.
  Push(SC_ItemUpdateNum{.ItemId = 9001, .Num = 10});
  EXPECT_TRUE(item->IsNew);
  // Cleared by hand, so that the drop from 10 to 0 can be seen not to set it again.
  item->IsNew = false;
  Push(SC_ItemUpdateNum{.ItemId = 9001, .Num = 0});
  EXPECT_FALSE(item->IsNew);
  EXPECT_EQ(Items().GetItemBaseByID(9001), item);  // a count of 0 stays until deleted
  EXPECT_EQ(item->ItemNumer(), 0);

  // Worn items are marked, but the bag's badge ignores them.
  Push(*Stack(9005, kSword, 1, 10027));
  // The bread's mark is off by now, so this worn sword is the one thing that could light the
  // badge.
  EXPECT_TRUE(Items().GetItemBaseByID(9005)->IsNew);
  EXPECT_FALSE(Items().IsNewInBackPack());
}

TEST_F(ItemManagerTest, CountsAndDeletesOfUnknownItemsChangeNothingButStillTell) {
  AllowError("mes 物品数量变更时接受到未拥有的物品 Id:4242");
  const int before = Items().backPack.items.Count();
  Push(SC_ItemUpdateNum{.ItemId = 4242, .Num = 3});
  Push(SC_ItemDelete{.ItemId = 4242});
  EXPECT_EQ(Items().backPack.items.Count(), before);
  // One notice for the count and one for the delete, though neither found its item.
  EXPECT_EQ(changes, 2);

  Push(*Stack(9001, kBread, 1));
  Push(SC_ItemDelete{.ItemId = 9001});
  EXPECT_FALSE(Items().GetItemBaseByID(9001));
  // A delete must also leave the index by configuration id. The filter on id keeps any other bread
  // in the bag out of the check.
  EXPECT_TRUE(Items().GetItemBaseListByConfigId(kBread).Where([](const auto& i) { return i->id == 9001; }).empty());
}

TEST_F(ItemManagerTest, ConfigurationLookUpsSumStacksAndStandInForResourcesAndPoints) {
  // Read first, since the bag may already hold rations; the two stacks of 3 and 4 must then add
  // exactly 7.
  const int held = Items().GetItemNumByConfigId(kRation);
  Push(SC_ItemBagInfo{.Bags = {Stack(9001, kRation, 3), Stack(9002, kRation, 4)}});
  EXPECT_EQ(Items().GetItemNumByConfigId(kRation), held + 7);
  EXPECT_EQ(Items().GetItemBaseListByConfigId(kRation).size(), Items().backPack.itemDic.at(kRation).size());

  const auto food = Items().GetItemBaseListByConfigId(kFood);
  ASSERT_EQ(food.size(), 1u);
  EXPECT_EQ(food[0]->id, 0);
  EXPECT_EQ(food[0]->ItemNumer(), Document().PlayerManager->ResourceNum(ItemResType::Food));
  EXPECT_EQ(Items().GetItemNumByConfigId(kFood), Document().PlayerManager->ResourceNum(ItemResType::Food));
  EXPECT_FALSE(Items().backPack.items.contains(0));

  // Point 21 is the player's experience to the store, and the guild's fund to the interface's count.
  Document().PlayerManager->mPlayerData->Experience = 4321;
  // The same id 21 is given two different amounts, 4321 and 765, so that each count shows which
  // source it reads.
  Document().GangManager->gangHouseData =
      New<SC_GangHouse>(SC_GangHouse{.Stone = {New<GangRes>(GangRes{.ItemId = 21, .ItemNum = 765})}});
  EXPECT_EQ(Items().GetItemNumByConfigId(21), 4321);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(21), 765);

  AllowError("");  // the configuration look-up warns of the unknown id
  // An unknown id yields an empty list, 0 and null, not an exception.
  EXPECT_TRUE(Items().GetItemBaseListByConfigId(77777).empty());
  EXPECT_EQ(Items().GetItemNumByConfigId(77777), 0);
  EXPECT_FALSE(Items().GetItemBaseByModelID(77777));
}

TEST_F(ItemManagerTest, AHeroWearsOnlyEquipmentBestFirst) {
  Push(SC_ItemBodyHero{.Body = {Stack(9001, kSword, 1, 10027), Stack(9002, kGreatSword, 1, 10027),
                                Stack(9003, kBread, 1, 10027), Stack(9004, kSword, 1, 10054)}});
  // Of the hero's three records the bread is dropped as no equipment, and the great sword comes
  // first although it was pushed second.
  const auto worn = Items().GetItemOnHero(10027);
  ASSERT_EQ(worn.size(), 2u);
  EXPECT_EQ(worn[0]->ModelID(), kGreatSword);
  EXPECT_EQ(worn[1]->ModelID(), kSword);
  // Stays 0 for worn goods, where the bag push fills it from the item's row.
  EXPECT_EQ(worn[0]->maxStackNum, 0);
  // Takes in both heroes and does not filter by kind, so the bread counts: 3 + 1.
  EXPECT_EQ(Items().GetEquipedItemOnHero().size(), 4u);
  EXPECT_TRUE(Items().GetItemsInBag().Where([](const auto& i) { return i->id >= 9001; }).empty());
  // A kind named twice is gathered twice; the list is not cleared of duplicates.
  const auto twice = Items().GetItemBaseBySmallKindList({ItemType::ItemOutfit, ItemType::ItemOutfit});
  EXPECT_EQ(twice.size(), 2 * Items().GetItemsByItemType(ItemType::ItemOutfit).size());
}

TEST_F(ItemManagerTest, HeroFragmentsComposeWithEnoughOfThemAndTheHeroNotOwned) {
  Push(*Stack(9001, kShards, 10));  // "101:10"
  const auto shards = Items().GetItemBaseByID(9001);
  EXPECT_EQ(ItemBase::GetHeroFragNumNeed(*shards->GetItemDefine()), 10);
  EXPECT_TRUE(shards->CanCompseHero());
  // One short of the 10 needed.
  shards->SetItemNumer(9);
  EXPECT_FALSE(shards->CanCompseHero());
  // The fragments of a grade, worn goods and other kinds aside.
  Push(*Stack(9002, kBread, 2));
  // The stack holds 9 at this point, so listing fragments does not depend on having enough to
  // compose.
  EXPECT_EQ(UIUtils::GetDebrisInBag(9), (List<Ptr<ItemBase>>{shards}));
  EXPECT_TRUE(UIUtils::GetDebrisInBag(1).empty());

  // The data names the hero but lacks the count after the colon.
  ItemDefine broken{.Id = 4000199, .Data = "101"};
  // The inner catch checks the message and throws again, since EXPECT_THROW by itself looks at the
  // type alone.
  EXPECT_THROW(
      {
        try {
          ItemBase::GetHeroFragNumNeed(broken);
        } catch (const engine::Error& error) {
          EXPECT_STREQ(error.what(), "英雄碎片配置有问题:4000199");
          throw;
        }
      },
      engine::Error);
}

TEST_F(ItemManagerTest, EquipmentLimitsAndSlotsComeFromItsLevelsAndQuality) {
  // The item keeps this very record, so the later edits to its levels and cells show through
  // without building the item again.
  auto record = Stack(9001, kGreatSword, 1);
  // Both levels sit one below their limits of 99 and 9, so raising each by one crosses the edge.
  record->Equip = New<EquipInfo>(EquipInfo{.Level = 98, .QhLevel = 8});
  NormItem item(record->Id, record);
  EXPECT_FALSE(item.IsMaxLevel());
  EXPECT_FALSE(item.IsMaxQHLevel());
  record->Equip->Level = 99;
  record->Equip->QhLevel = 9;
  EXPECT_TRUE(item.IsMaxLevel());
  EXPECT_TRUE(item.IsMaxQHLevel());
  EXPECT_EQ(item.GetBodyPart(), ItemBase::BodyPart::Weapon);
  EXPECT_TRUE(item.CanIntensify());

  // Three slots at this quality: cells at 1 and 5 fill 1 and add 5; one naming no row leaves 3 empty.
  record->Equip->Fumos = {New<EquipCellBean>(EquipCellBean{.Pos = 1, .ValId = 1}),
                          New<EquipCellBean>(EquipCellBean{.Pos = 5, .ValId = 2}),
                          New<EquipCellBean>(EquipCellBean{.Pos = 3, .ValId = 999})};
  AllowError("");  // the missing enchantment row is warned of
  EXPECT_TRUE(item.CanMagic());
  const auto slots = item.PropsFumo();
  EXPECT_EQ(slots.Keys(), (List<int32_t>{1, 2, 3, 5}));
  ASSERT_TRUE(slots.at(1));
  EXPECT_FALSE(slots.at(2));
  EXPECT_FALSE(slots.at(3));
  EXPECT_EQ(slots.at(5)->pos, 5);

  // No Equip is set on this record, and the look-ups below still return empty lists.
  auto plain = Stack(9002, kSword, 1);
  NormItem sword(plain->Id, plain);
  EXPECT_EQ(sword.GetBodyPart(), ItemBase::BodyPart::Null);
  EXPECT_FALSE(sword.CanIntensify());  // grade 4
  EXPECT_FALSE(sword.CanMagic());
  EXPECT_TRUE(sword.PropsFumo().empty());
  EXPECT_TRUE(sword.PropsQh().empty());
}

TEST_F(ItemManagerTest, SeasonTargetRequestsHandOverTheReplyOrNone) {
  server->Answer<CS_SeasonTargetInfo>(SC_SeasonTaskActivityInfo{.Version = 3});
  const auto week = Await(ItemManager::GetMilityWeekMes());
  ASSERT_TRUE(week);
  EXPECT_EQ(week->Version, 3);
  // The week request takes no argument and sends week 0.
  EXPECT_EQ(server->Received<CS_SeasonTargetInfo>().back()->Week, 0);

  server->Answer<CS_SeasonTargetSign>(SC_OperState{.State = 0});
  const auto signed_ = Await(ItemManager::SeasonTargetSign(4));
  ASSERT_TRUE(signed_);
  EXPECT_EQ(signed_->State, 0);  // handed over whatever it says

  // A later request that awaits the same reply takes the earlier one's place.
  server->Answer<CS_GetSeasonTarget>(SC_OperState{.State = 1});
  // Both requests are sent before either is awaited, so they wait for the same kind of reply
  // together. The displaced one ends with nothing instead of hanging.
  const auto first = ItemManager::GetLevelReward(1);
  const auto second = ItemManager::GetLevelReward(2);
  EXPECT_FALSE(Await(first));
  EXPECT_TRUE(Await(second));

  AllowError("");  // the time-out is logged
  // With no reply coming, the request can end by its time-out alone, which the 30 seconds reach.
  server->Withhold<CS_SeasonTargetPanel>();
  const auto panel = ItemManager::GetMilityPanelMes();
  Advance(30s);
  EXPECT_FALSE(Await(panel));
}

TEST_F(ItemManagerTest, EquipmentRequestsTellSuccessByTheirOwnRules) {
  Push(SC_ItemBagInfo{.Bags = {Stack(7, kSword, 1)}});
  const auto sword = Items().GetItemBaseByID(7);
  ASSERT_TRUE(sword);

  // Taking off is a dress request with no hero; a state other than 1 is a refusal.
  server->Answer<CS_ItemDress>(SC_OperState{.MsgId = CS_ItemDress::kMsgId, .State = 2});
  EXPECT_FALSE(Await(Items().RemoveItemOnHero(sword)));
  EXPECT_EQ(server->Received<CS_ItemDress>().back()->HeroId, 0);
  EXPECT_EQ(server->Received<CS_ItemDress>().back()->Id, 7);

  // Equipment growth takes any non-zero state, and hands back what the store holds by then.
  server->Answer<CS_EquipUpLv>(SC_OperState{.State = 2});
  const auto raised = Items().EquipUpLv(sword, 1);
  // Arrives while the request is still open and replaces item 7, so the result can be told apart
  // from the sword passed in.
  Push(SC_ItemAddUpdate{.Id = 7, .ModelId = kSword, .Count = 1});
  const auto result = Await(raised);
  ASSERT_TRUE(result);
  EXPECT_NE(result.Get(), sword.Get());
  EXPECT_EQ(result.Get(), Items().GetItemBaseByID(7).Get());
  EXPECT_EQ(server->Received<CS_EquipUpLv>().back()->IsQuick, 1);
  // State 0 is the refusal under this rule, where 2 passed just above.
  server->Answer<CS_EquipFumo>(SC_OperState{.State = 0});
  EXPECT_FALSE(Await(Items().EquipFumo(sword, 2)));

  // A failed gem upgrade says it failed.
  server->Answer<CS_EquipGemUp>(SC_OperState{.MsgId = CS_EquipGemUp::kMsgId, .State = 0});
  EXPECT_FALSE(Await(Items().UpgradeGemInEquip(7, 1)));
  EXPECT_TRUE(Shows("That did not go through. Please try again."));
  // Only the state that names the request answers it: another request's success is not its own.
  server->Answer<CS_EquipGem>(SC_OperState{.MsgId = 4242, .State = 1});
  const Task<bool> socketed = Items().EquipGem(7, 1, 0);
  // Gives the foreign state time to arrive, so that still pending means it was ignored and not
  // merely late.
  Frame(3);
  EXPECT_TRUE(socketed.IsPending());
  Push(SC_OperState{.MsgId = CS_EquipGem::kMsgId, .State = 1});
  EXPECT_TRUE(Await(socketed));
  EXPECT_EQ(server->Received<CS_EquipGem>().back()->ItemIdGem, 0);
}

TEST_F(ItemManagerTest, ADropTeamGivesItsFixedItemsThenWhatItMayGive) {
  // Each entry below is the item id, the count and whether the drop is fixed.
  const auto& drops = *Document().DropManager;
  // Grade 2 of the random group (rations and grain, not the grade 4 gold), then the named blade.
  const List<std::tuple<int32_t, int32_t, bool>> expected{
      {kBread, 2, true}, {kRation, 1, false}, {103, 1, false}, {kGreatSword, 1, false}};
  EXPECT_EQ(drops.GetAllItemsAndTag(28001), expected);
  // Equal addresses show that the list is kept and handed out again, not rebuilt on every call.
  EXPECT_EQ(&drops.GetFixedtems(28001), &drops.GetFixedtems(28001));
  EXPECT_EQ(drops.GetAllItems(28001).size(), 4u);

  EXPECT_FALSE(drops.GetGroupDataById(999));
  EXPECT_TRUE(drops.GetShowItems(999).empty());
  EXPECT_TRUE(drops.GetAllItemsAndTag(999).empty());
  // The repeated 4 is listed once and the unreadable part becomes 0.
  EXPECT_EQ(DropManager::GetQuality("4,4,x"), (List<int32_t>{4, 0}));

  // A ranking's drop box opens into its team: the fixed items are given, the others may be.
  const RankReward reward("3#120:1,100:3");
  const auto pairs = [](const List<IntPair>& list) {
    List<std::pair<int, int>> plain;
    for (const IntPair& pair : list) plain.emplace_back(pair.x, pair.y);
    return plain;
  };
  EXPECT_EQ(reward.rank, 3);
  EXPECT_EQ(pairs(reward.rewards), (List<std::pair<int, int>>{{120, 1}, {kBread, 3}}));
  // The box's 2 bread and the 3 named directly stay separate entries; equal ids are not added up.
  EXPECT_EQ(pairs(reward.fixRewards), (List<std::pair<int, int>>{{kBread, 2}, {kBread, 3}}));
  EXPECT_EQ(pairs(reward.randomRewards), (List<std::pair<int, int>>{{kRation, 1}, {103, 1}, {kGreatSword, 1}}));
}

TEST_F(ItemManagerTest, HeroHeadsOfEveryItemIconShareOneCutMaterialOfThePool) {
  const Ref<Node> parent = UICanvasRoot::Instance()->FrontUI;
  const auto view = AC_UI::GetAssetFromUI<ItemShowView>("ItemShowView", parent);
  const auto other = AC_UI::GetAssetFromUI<ItemShowView>("ItemShowView", parent);
  const auto cost = AC_UI::GetAssetFromUI<Node>("UIItem", parent)->Get<UIItem>();
  // Builds the fourth kind of icon from a small layout whose viewNum and viewIcon attributes name
  // the child nodes.
  const auto row = InstantiateXml(R"(<Node component="ItemShow" size="100" viewNum="num" viewIcon="showItemIcon">
      <Image name="showItemBG" sprite="TY059_IconBg01" anchor="stretch"/>
      <Image name="showItemIcon" component="Button" anchor="stretch" margin="12"/>
      <Text name="num" anchor="bottom-right" margin="6"/>
    </Node>)",
                                  parent)
                       ->Get<ItemShow>();
  view->SetConfigId(kShards, 3, true);
  other->SetConfigId(kShards, 1, true);
  cost->SetData(kShards, 10);
  Frame(2);  // the cost's frame loads meanwhile
  row->showItemByConfigID(kShards, 2);

  const Ref<Material> cut = view->vHeroItemImg->GetMaterial();
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->GetTexture(UISpecialEffectProperties::Consts::MultiplyTex),
            AC_UI::GetAsset<Texture>(AC_UI::Items::TY273_HeadJigsaw2));
  EXPECT_TRUE(view->vHeroItemImg->node->Get<UIGenerateUV>());
  // Compared by identity: an equal copy would fail, and would also raise the pool's count above 1.
  EXPECT_EQ(other->vHeroItemImg->GetMaterial(), cut);
  EXPECT_EQ(cost->viewHeroIcon->GetMaterial(), cut);
  EXPECT_EQ(row->HeroIcon->GetMaterial(), cut);
  EXPECT_EQ(Items().itemMatPool->Count(), 1);
}

TEST_F(ItemManagerTest, ASocketOpensForItsCostTakesSwapsAndFusesAGemAndGivesItBack) {
  constexpr int kRoughRuby = 1401001, kCutRuby = 1401002, kIronIngots = 106;
  server->RunCommand("grant 3001002:1,1401001:4,106:1");
  Frame(2);
  // Looks the sword up on every use, because a request's reply may put a new object in the store.
  const auto piece = [&] { return Items().GetItemBaseByModelID(kGreatSword); };
  // -1 means the socket is not open, 0 open and empty, anything else the id of the gem in it.
  const auto socket = [&](int pos) -> int {
    for (const auto& cell : piece()->itemData->Equip->Gems) {
      if (cell->Pos == pos) return cell->ValId;
    }
    return -1;
  };
  const auto count = [&](int modelId) { return Items().GetItemNumByConfigId(modelId); };
  ASSERT_TRUE(piece());

  // Inlaying needs an open socket; opening a socket past the grade's number, or one already open, is refused.
  EXPECT_FALSE(Await(Items().EquipGem(piece()->id, 1, Items().GetItemBaseByModelID(kRoughRuby)->id)));
  EXPECT_FALSE(Await(Items().EquipGemHole(piece(), 3)));
  // Spends the single ingot granted, which is why socket 2 cannot be paid for further down.
  EXPECT_TRUE(Await(Items().EquipGemHole(piece(), 1)));
  Frame(2);
  EXPECT_EQ(socket(1), 0);
  EXPECT_EQ(count(kIronIngots), 0);
  EXPECT_FALSE(Await(Items().EquipGemHole(piece(), 1)));
  EXPECT_FALSE(Await(Items().EquipGemHole(piece(), 2)));  // too few ingots

  // The gem is passed by its stack's id, not its configuration id. One ruby leaves the bag, 4 to
  // 3.
  EXPECT_TRUE(Await(Items().EquipGem(piece()->id, 1, Items().GetItemBaseByModelID(kRoughRuby)->id)));
  Frame(2);
  EXPECT_EQ(socket(1), kRoughRuby);
  EXPECT_EQ(count(kRoughRuby), 3);

  // Fusing in the socket spends two more of its kind; taking it out gives the new kind back.
  EXPECT_TRUE(Await(Items().UpgradeGemInEquip(piece()->id, 1)));
  Frame(2);
  EXPECT_EQ(socket(1), kCutRuby);
  EXPECT_EQ(count(kRoughRuby), 1);
  EXPECT_TRUE(Await(Items().EquipGem(piece()->id, 1, 0)));
  Frame(2);
  EXPECT_EQ(socket(1), 0);
  EXPECT_EQ(count(kCutRuby), 1);
  // The socket is empty by now, and taking out nothing is refused.
  EXPECT_FALSE(Await(Items().EquipGem(piece()->id, 1, 0)));
}

}  // namespace
}  // namespace game
