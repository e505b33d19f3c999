#include "city/buildings/CityBuildBase.h"
#include "city/buildings/CityBuilding.h"
#include "city/scene/CityCamera.h"
#include "city/scene/CitySceneManager.h"
#include "config/items/Items.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Camera.h"
#include "engine/text/Text.h"
#include "items/ItemManager.h"
#include "items/blacksmith/BlackSmithManager.h"
#include "items/blacksmith/BlackSmithWindow.h"
#include "items/blacksmith/EquipOneKeyWindow.h"
#include "items/blacksmith/GemSocketWindows.h"
#include "items/model/ItemBase.h"
#include "network/GameDocument.h"
#include "protocol/app/Session.h"
#include "protocol/city/Buildings.h"
#include "protocol/items/Crafting.h"
#include "protocol/items/Equipment.h"
#include "protocol/items/Items.h"
#include "sandbox/core/Player.h"
#include "support/journey/WordsOnScreen.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowView.h"
#include "ui/items/ItemsGainWindow.h"
#include "ui/lists/ListView.h"
#include "ui/lists/ListViewDragers.h"
#include "ui/widgets/ColorUtils.h"

namespace game {
namespace {

constexpr int32_t kSmithy = 123;
constexpr int kSwordRecipe = 101, kIronSword = 3101001, kRidingBoots = 3105001, kSwordShards = 1801001;
constexpr int kTimber = 104, kGold = 10, kCopper = 12, kBlade = 3001002;
constexpr int kRoughRuby = 1401001;

class BlackSmithWindowJourney : public CityJourney {
 protected:
  BlackSmithWindowJourney() {
    LogIn();
    EnterCity();
  }
  ~BlackSmithWindowJourney() override { UIManager::Instance().FinishAllWindow(); }

  static Ref<CityBuildBase> Smithy() { return CitySceneManager::Instance()->GetCityBuildBase(kSmithy); }
  static Ref<BlackSmithWindow> Window() { return UIManager::Instance().FindWindow<BlackSmithWindow>(); }
  static BlackSmithView& View() { return *Window()->View; }

  // Taps the smithy and the first button of its ring, the forge.
  Ref<BlackSmithWindow> OpenForge() {
    const Vec3 at = Smithy()->node->Position();
    CitySceneManager::Instance()->mCityCamera->node->Get<CameraTranslation>()->SetTarget(Vec3(at.x, at.y, 0), true);
    Frame(2);
    Tap(Smithy()->node);
    Advance(1s);
    Tap("tipMenu/slot0");
    Frame(3);
    return Window();
  }

  void OpenTab(BlackSmithType type) {
    for (const auto& toggle : Window()->Toggles()) {
      if (toggle->BlackSmithType == type) Tap(toggle->node);
    }
    Frame(2);
    ASSERT_EQ(Window()->SelectedBlackSmithType(), type);
  }

  static int Held(int item) { return UIUtils::GetItemNumByConfigId(item); }

  // The forge opened, and the first piece set forging with the goods and gold it needs.
  bool StartForging() {
    if (!OpenForge()) return false;
    server->RunCommand("grant 104:5,10:2000");
    Frame(3);
    Tap(View().MakeButton->node);
    Frame(3);
    return true;
  }

  // The finish-now question up: its price falls 0.035 gold a second while it waits, and a yes takes what it says.
  void QuestionFollowsTheTimeAndTakesWhatItSays(std::chrono::seconds wait) {
    const auto asked = [] {
      const std::string text = UIManager::Instance().FindWindow<MsgWindow>()->MsgTxt->Value();
      return std::stoll(text.substr(text.find_first_of("0123456789")));
    };
    const int64_t first = asked();
    Advance(wait);
    const int64_t later = asked();
    // 30 s are worth 1.05 gold: the rounded-up price drops by one or two.
    EXPECT_LT(later, first);
    EXPECT_GE(later, first - 2);
    const int64_t gold = server->CurrentPlayer().Count(kGold);
    Tap("MsgWindow/ConfirmBtn");
    Frame(3);
    EXPECT_EQ(server->CurrentPlayer().Count(kGold), gold - later);
  }
};

TEST_F(BlackSmithWindowJourney, APieceIsForgedCountedDownOverTheSmithySpedUpAndCollected) {
  const auto window = OpenForge();
  ASSERT_TRUE(window);
  // The socket and take-apart tabs wait for their city buttons.
  List<BlackSmithType> tabs;
  for (const auto& toggle : window->Toggles()) tabs.push_back(toggle->BlackSmithType);
  EXPECT_EQ(tabs, (List<BlackSmithType>{BlackSmithType::Make, BlackSmithType::Composite, BlackSmithType::Reciycling}));
  ASSERT_EQ(window->SelectedBlackSmithType(), BlackSmithType::Make);
  ASSERT_EQ(window->SelectedEquipIndex(), 0);
  EXPECT_EQ(window->GetSelectedEquip()->ItemMake->Id, kSwordRecipe);
  EXPECT_EQ(View().VScrollItems.size(), 1u);
  EXPECT_EQ(View().VScrollItems[0]->GetItemNumText()->Value(), "0/2");

  // Short of timber: a tip, and nothing goes out.
  Tap(View().MakeButton->node);
  Frame(2);
  EXPECT_TRUE(Shows("You do not have enough materials."));
  EXPECT_TRUE(server->Received<CS_ItemMake>().empty());

  server->RunCommand("grant 104:5,10:2000");
  Frame(3);
  EXPECT_EQ(View().VScrollItems[0]->GetItemNumText()->Value(), "5/2");
  Advance(3s);
  Picture("BlackSmithWindow");
  // "Bundle of Timber" takes two lines under its icon, all inside the strip of costs.
  const Rect costName = CanvasSpace::ScreenRect(View().VScrollItems[0]->vItemName->node);
  const Ref<Node> strip = View().VScrollItems[0]->node->Parent()->Parent()->Parent();
  EXPECT_EQ(costName.Intersection(CanvasSpace::ScreenRect(strip)), costName);
  // Its words stand clear of the card's drawn edge.
  test::ExpectItemNamesWithin(strip, CanvasSpace::ScreenRect(strip), -4);
  Tap(View().MakeButton->node);
  Frame(3);
  ASSERT_EQ(server->Received<CS_ItemMake>().size(), 1u);
  EXPECT_EQ(server->Received<CS_ItemMake>()[0]->Index, kSwordRecipe);
  EXPECT_EQ(server->Received<CS_ItemMake>()[0]->Mode, 0);
  EXPECT_EQ(Held(kTimber), 3);

  // The queue's push turns the make group into the piece in the making, and the smithy shows that it works.
  ASSERT_TRUE(View().BlackSmithInMakingItem->node->ActiveInHierarchy());
  EXPECT_FALSE(View().MakeButton->node->ActiveInHierarchy());
  EXPECT_EQ(View().BlackSmithInMakingItem->State(), InMakeingState::InTiming);
  EXPECT_EQ(View().BlackSmithInMakingItem->ItemMakeNameText->Value(), "Iron Sword");
  EXPECT_TRUE(Smithy()->cityBuilding->GetAllStates().Contains(BuildingState::BdstMake));
  Advance(10s);
  Picture("BlackSmithWindowForging");

  Tap(View().BlackSmithInMakingItem->ItemMakeSpeedUpButton->node);
  Frame(3);
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  ASSERT_EQ(server->Received<CS_ItemMakeSpeed>().size(), 1u);
  // The panel runs two seconds behind the count, and ends once it is past.
  Advance(3s);
  EXPECT_EQ(View().BlackSmithInMakingItem->State(), InMakeingState::ClientTimeOver);
  ASSERT_TRUE(View().BlackSmithInMakingItem->ItemMakeGetButton->node->ActiveInHierarchy());
  EXPECT_FALSE(View().BlackSmithInMakingItem->ItemMakeSpeedUpButton->node->ActiveInHierarchy());
  Picture("BlackSmithWindowForged");

  Tap(View().BlackSmithInMakingItem->ItemMakeGetButton->node);
  Frame(3);
  EXPECT_EQ(Held(kIronSword), 1);
  EXPECT_TRUE(View().MakeButton->node->ActiveInHierarchy());
  EXPECT_FALSE(Smithy()->cityBuilding->GetAllStates().Contains(BuildingState::BdstMake));
}

// The question of the forge's speed-up follows the time left while the player reads it, and a yes takes the gold
// that it said at that moment.
TEST_F(BlackSmithWindowJourney, TheSpeedUpsQuestionFollowsTheTimeLeftAndTakesWhatItSays) {
  ASSERT_TRUE(StartForging());
  Advance(10s);
  Tap(View().BlackSmithInMakingItem->ItemMakeSpeedUpButton->node);
  Frame(3);
  QuestionFollowsTheTimeAndTakesWhatItSays(30s);
  Advance(3s);
  EXPECT_EQ(View().BlackSmithInMakingItem->State(), InMakeingState::ClientTimeOver);
}

// The same question asked from the smithy's progress tip over the city, once the window is closed.
TEST_F(BlackSmithWindowJourney, TheTipsSpeedUpQuestionFollowsTheTimeLeftAndTakesWhatItSays) {
  ASSERT_TRUE(StartForging());
  BackToCity();
  Advance(10s);
  Tap("tip_123/speedUpButton");
  Frame(3);
  QuestionFollowsTheTimeAndTakesWhatItSays(30s);
}

TEST_F(BlackSmithWindowJourney, ForgingAtOnceAsksForTheWholeTimesWorthAndNeedsTheGold) {
  server->RunCommand("grant 104:4");
  server->RunCommand("set 10 3");
  Frame(2);
  ASSERT_TRUE(OpenForge());
  // 90 s at 0.035 a second, and a gold worth 1: 3.15, rounded up.
  EXPECT_EQ(View().MakeNeedGood->Value(), "3/4");
  Tap(View().MakeByGoldButton->node);
  Frame(2);
  EXPECT_TRUE(Shows("You do not have enough to pay for it."));

  // Resources are read when the row is drawn: a player comes back to it.
  server->RunCommand("set 10 4");
  Frame(3);
  OpenTab(BlackSmithType::Composite);
  OpenTab(BlackSmithType::Make);
  Tap(View().MakeByGoldButton->node);
  Frame(2);
  EXPECT_TRUE(Shows("Spend 4 gold to forge it at once?"));
  Tap("MsgWindow/ConfirmBtn");
  Frame(3);
  ASSERT_EQ(server->Received<CS_ItemMake>().size(), 1u);
  EXPECT_EQ(server->Received<CS_ItemMake>()[0]->Mode, 1);
  EXPECT_EQ(Held(kIronSword), 1);
  EXPECT_EQ(Held(kGold), 0);
  EXPECT_EQ(Held(kTimber), 2);
}

TEST_F(BlackSmithWindowJourney, FragmentsComposeOneOrAllForTheirResource) {
  server->RunCommand("grant 1801001:7");
  server->RunCommand("set 12 99");
  Frame(2);
  ASSERT_TRUE(OpenForge());
  OpenTab(BlackSmithType::Composite);
  ASSERT_EQ(Window()->LeftDataList().size(), 1u);
  EXPECT_EQ(View().ComposeNeedRes->Value(), "50");
  EXPECT_EQ(View().ComPoseAllNeedRes->Value(), "100");
  EXPECT_EQ(View().ComposeFragItemShowView->GetItemNumText()->Value(), "7/3");
  EXPECT_EQ(View().BlackSmithEquipShowTop->EquipName->Value(), "Iron Sword");
  Advance(3s);
  Picture("BlackSmithWindowCompose");
  // "Iron Sword Fragments" takes two lines, inside its row and clear of the buttons under the stage.
  EXPECT_THAT(CutTexts("BlackSmithWindow"), testing::IsEmpty());
  const auto rectOf = [](const Ref<ItemShowView>& view) { return CanvasSpace::ScreenRect(view->vItemName->node); };
  EXPECT_FALSE(rectOf(View().ComposeFragItemShowView).Overlaps(CanvasSpace::ScreenRect(View().ComposeButton->node)));
  for (const auto& row : Window()->node->GetAllInChildren<BlackSmithEquipListviewItem>()) {
    const Rect name = rectOf(row->ItemShowView);
    EXPECT_EQ(name.Intersection(CanvasSpace::ScreenRect(row->node)), name);
  }

  // Two pieces need 100 copper.
  Tap(View().ComposeAllButton->node);
  Frame(2);
  EXPECT_TRUE(Shows("You do not have enough Copper."));
  EXPECT_TRUE(server->Received<CS_ItemMake>().empty());

  server->RunCommand("set 12 100");
  Frame(3);
  OpenTab(BlackSmithType::Make);
  OpenTab(BlackSmithType::Composite);
  Tap(View().ComposeAllButton->node);
  Frame(3);
  ASSERT_EQ(server->Received<CS_ItemMake>().size(), 1u);
  EXPECT_EQ(server->Received<CS_ItemMake>()[0]->Index, kSwordShards);
  EXPECT_EQ(server->Received<CS_ItemMake>()[0]->Mode, 0);
  EXPECT_EQ(Held(kIronSword), 2);
  EXPECT_EQ(Held(kSwordShards), 1);
  // One fragment left: nothing can be composed, and the list keeps the stack.
  EXPECT_EQ(View().ComposeNeedRes->Value(), "--");
  EXPECT_EQ(View().ComposeFragItemShowView->GetItemNumText()->GetColor(), ColorUtils::RED);

  // The fragments are the server's to count: one piece is still asked for, announced before any answer comes.
  server->RunCommand("set 12 100");
  Advance(3s);
  OpenTab(BlackSmithType::Make);
  OpenTab(BlackSmithType::Composite);
  server->Withhold<CS_ItemMake>();
  Tap(View().ComposeButton->node);
  Frame(2);
  EXPECT_TRUE(Shows("Composing 1…"));
  ASSERT_EQ(server->Received<CS_ItemMake>().size(), 2u);
  EXPECT_EQ(server->Received<CS_ItemMake>()[1]->Index, kSwordShards);
  EXPECT_EQ(server->Received<CS_ItemMake>()[1]->Mode, 1);
  EXPECT_EQ(Held(kSwordShards), 1);
}

TEST_F(BlackSmithWindowJourney, APieceIsRecycledForWhatTheServerPreviewsAndTheGainShows) {
  server->RunCommand("grant 3105001:1,3101001:1");
  Frame(2);
  ASSERT_TRUE(OpenForge());
  OpenTab(BlackSmithType::Reciycling);
  // A blue piece that was never worked on is kept from recycling.
  ASSERT_EQ(Window()->LeftDataList().size(), 1u);
  EXPECT_EQ(Window()->GetSelectedEquip()->ItemDefine->Id, kRidingBoots);
  Frame(3);
  ASSERT_EQ(server->Received<CS_GetCutResult>().size(), 1u);
  ASSERT_EQ(View().VScrollItems.size(), 1u);
  EXPECT_EQ(View().VScrollItems[0]->GetItemNumText()->Value(), "300");
  Advance(3s);
  Picture("BlackSmithWindowRecycle");

  const int copper = Held(kCopper);
  Tap(View().RecycleButton->node);
  Frame(3);
  ASSERT_EQ(server->Received<CS_EquipRecovery>().size(), 1u);
  ASSERT_TRUE(IsShown("ItemsGainWindow"));
  EXPECT_TRUE(Shows("300"));
  EXPECT_EQ(Held(kCopper), copper + 300);
  EXPECT_EQ(Held(kRidingBoots), 0);
  UIManager::Instance().FinishWindow<ItemsGainWindow>();
  Frame(2);
  EXPECT_TRUE(View().RightEmptyObj->ActiveInHierarchy());

  // The one-key window holds the smithy's refresh until it closes, and then refreshes it once.
  server->RunCommand("grant 3105001:1");
  Frame(3);
  ASSERT_EQ(Window()->LeftDataList().size(), 1u);
  Tap(View().OneKeyRecycleButton->node);
  Frame(2);
  ASSERT_TRUE(IsShown("EquipOneKeyWindow"));
  EXPECT_TRUE(Window()->refreshBlock);
  server->RunCommand("grant 3105001:1");
  Frame(3);
  EXPECT_EQ(Window()->LeftDataList().size(), 1u);
  UIManager::Instance().FinishWindow<EquipOneKeyWindow>();
  Frame(2);
  EXPECT_FALSE(Window()->refreshBlock);
  EXPECT_EQ(Window()->LeftDataList().size(), 2u);
}

// The scroll hint beside the list shows only for more rows than the view holds, and follows the list down.
TEST_F(BlackSmithWindowJourney, TheListsScrollHintShowsForALongListAndFollowsIt) {
  ASSERT_TRUE(OpenForge());
  const Ref<ListViewSlider> hint = View().listViewSlider;
  EXPECT_EQ(hint->MaxCount(), 2) << "two recipes";
  EXPECT_EQ(hint->handle->GetColor().a, 0);
  EXPECT_EQ(hint->bgImg->GetColor().a, 0);

  server->RunCommand("grant 3105001:6");
  Frame(2);
  OpenTab(BlackSmithType::Reciycling);
  ASSERT_EQ(Window()->LeftDataList().size(), 6u);
  EXPECT_EQ(hint->MaxCount(), 6);
  EXPECT_EQ(hint->handle->GetColor().a, 1);
  EXPECT_EQ(hint->bgImg->GetColor().a, 1);
  Frame(2);
  const float full = hint->DefHandleRect.width;
  EXPECT_FLOAT_EQ(hint->handle->node->Size().x, full / 2) << "three rows of six in view";
  const float top = hint->handle->node->Position().y;
  View().EquipListView->SetScrollPercent(1);
  Frame(2);
  EXPECT_FLOAT_EQ(hint->Val.Value(), 1);
  EXPECT_LT(hint->handle->node->Position().y, top) << "the handle went down with the list";
  Advance(3s);
  Picture("BlackSmithWindowLongList");
  EXPECT_EQ(WhyTheTopDoesNotAnswer(), "");
}

TEST_F(BlackSmithWindowJourney, RecyclingAGradeAtOncePaysWhatEachPiecePaysAlone) {
  // Two dragon blades, gold grade, each worth 2,000 copper recycled alone.
  server->RunCommand("grant 3001002:2");
  Frame(2);
  ASSERT_TRUE(OpenForge());
  OpenTab(BlackSmithType::Reciycling);
  Frame(3);
  const int copper = Held(kCopper);
  Tap(View().OneKeyRecycleButton->node);
  Frame(2);
  const auto window = UIManager::Instance().FindWindow<EquipOneKeyWindow>();
  ASSERT_TRUE(window);
  const auto gold = window->Options().Find([](const auto& option) { return option->Grade == 5; });
  ASSERT_TRUE(gold);
  Tap(gold->node);
  Tap("EquipOneKeyWindow/confirm");
  Frame(3);
  Tap("MsgWindow/ConfirmBtn");  // gold is a rare quality, asked about first
  Frame(3);
  ASSERT_EQ(server->Received<CS_EquipRecovery>().size(), 1u);
  EXPECT_EQ(server->Received<CS_EquipRecovery>()[0]->Grade, List<int32_t>{5});
  EXPECT_EQ(Held(kBlade), 0);
  EXPECT_EQ(Held(kCopper), copper + 4000);
}

TEST_F(BlackSmithWindowJourney, ARecyclePreviewAnsweredAfterTheTabChangedLeavesTheNewTabAlone) {
  server->RunCommand("grant 3105001:1,3101001:1");
  Frame(2);
  ASSERT_TRUE(OpenForge());
  const auto strip = [] {
    List<std::string> counts;
    for (const auto& cell : View().VScrollItems) counts.push_back(cell->GetItemNumText()->Value());
    return counts;
  };
  server->SetMood(sandbox::GameServer::Mood::Late, 2s);
  OpenTab(BlackSmithType::Reciycling);
  OpenTab(BlackSmithType::Make);
  const List<std::string> forging = strip();
  Advance(3s);
  server->SetMood(sandbox::GameServer::Mood::Normal);
  EXPECT_EQ(server->Received<CS_GetCutResult>().size(), 1u);
  EXPECT_EQ(strip(), forging);

  // Back on its own tab the preview is asked again and shown.
  OpenTab(BlackSmithType::Reciycling);
  Frame(3);
  ASSERT_EQ(View().VScrollItems.size(), 1u);
  EXPECT_EQ(View().VScrollItems[0]->GetItemNumText()->Value(), "300");
}

TEST_F(BlackSmithWindowJourney, TheGemTabOpensASocketAndInlaysAGemThroughItsSockets) {
  // The socket tab waits for its city button; a sword in the bag, and the ingot that opens its first socket.
  server->RunCommand("guide mask 4096");
  server->RunCommand("grant 3101001:1,106:1");
  const auto window = OpenForge();
  ASSERT_TRUE(window);
  OpenTab(BlackSmithType::Gem);
  ASSERT_EQ(window->LeftDataList().size(), 1u);
  EXPECT_EQ(window->LeftDataList()[0].ItemDefine->Id, kIronSword);
  // A sword of its grade has two sockets, both shut, standing round it.
  const auto& holes = window->EquipHoles();
  ASSERT_EQ(holes.size(), 2u);
  for (const auto& hole : holes) {
    EXPECT_TRUE(hole->LockImg->ActiveSelf());
    EXPECT_FALSE(hole->CouldGem());
  }
  EXPECT_TRUE(holes[0]->canHole) << "one ingot pays for the first";
  EXPECT_FALSE(holes[1]->canHole);
  Advance(1s);
  EXPECT_NE(holes[0]->node->Position(), holes[1]->node->Position());
  Picture("BlackSmithWindowSockets");

  Tap(holes[1]->LockImg->FindDeep("open"));
  ASSERT_TRUE(RunUntil([&] { return IsShown("BlackSmithHoleWindow"); }, 5s));
  EXPECT_EQ(UIManager::Instance().FindWindow<BlackSmithHoleWindow>()->HoleRateTxt->Value(), "Chance to open: 80%");
  Tap("BlackSmithHoleWindow/close");
  Frame(3);
  Tap(holes[0]->LockImg->FindDeep("open"));
  ASSERT_TRUE(RunUntil([&] { return IsShown("BlackSmithHoleWindow"); }, 5s));
  Frame(2);
  Tap("BlackSmithHoleWindow/open");
  Frame(5);
  ASSERT_EQ(server->Received<CS_EquipGemHole>().size(), 1u);
  EXPECT_EQ(server->Received<CS_EquipGemHole>()[0]->Pos, 1);
  EXPECT_FALSE(IsShown("BlackSmithHoleWindow"));

  // The pushed sword redraws the tab: the first socket is open and empty.
  const auto& opened = window->EquipHoles();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_FALSE(opened[0]->LockImg->ActiveSelf());
  EXPECT_TRUE(opened[0]->AddImge->node->ActiveSelf());
  EXPECT_TRUE(opened[1]->LockImg->ActiveSelf());

  server->RunCommand("grant 1401001:1");
  Frame(3);
  Tap(window->EquipHoles()[0]->node->FindDeep("inlay"));
  ASSERT_TRUE(RunUntil([&] { return IsShown("BlackSmithGemWindow"); }, 5s));
  Frame(3);
  Tap("BlackSmithGemWindow/list/cell/hit");
  Frame(2);
  Tap("BlackSmithGemWindow/inlay");
  Frame(5);
  ASSERT_EQ(server->Received<CS_EquipGem>().size(), 1u);
  EXPECT_EQ(server->Received<CS_EquipGem>()[0]->Pos, 1);
  EXPECT_FALSE(IsShown("BlackSmithGemWindow"));
  const auto inlaid = window->EquipHoles()[0];
  EXPECT_TRUE(inlaid->GemImg->node->ActiveSelf());
  EXPECT_FALSE(inlaid->AddImge->node->ActiveSelf());
  EXPECT_EQ(inlaid->GemName->Value().find("Rough Ruby") != std::string::npos, true) << inlaid->GemName->Value();
  EXPECT_EQ(inlaid->GemAttrNum->Value(), "60");
  EXPECT_EQ(Held(kRoughRuby), 0);
  Advance(1s);
  Picture("BlackSmithWindowGemInlaid");

  // A finer piece comes first in the list and stands three sockets round it.
  server->RunCommand("grant 3001002:1");
  Frame(3);
  ASSERT_EQ(window->LeftDataList().size(), 2u);
  ASSERT_EQ(window->GetSelectedEquip()->ItemDefine->Id, 3001002);
  EXPECT_EQ(window->EquipHoles().size(), 3u);
  Advance(3s);  // the gained piece's notice has gone
  Picture("BlackSmithWindowThreeSockets");
}

TEST_F(BlackSmithWindowJourney, TakingApartIsWorthTheAttributesAndTheMoreTipEscapesNames) {
  struct Case {
    List<std::pair<int32_t, float>> props;
    int32_t amount;
  };
  // Worths 1.5 for attributes 1 and 2; 9 has no row.
  const List<Case> cases = {{{{1, 10.5f}, {2, 3}}, 20}, {{{9, 100}}, 0}, {{}, 0}};
  for (const Case& c : cases) {
    auto record = New<SC_ItemAddUpdate>(SC_ItemAddUpdate{.Id = 1, .ModelId = kIronSword, .Count = 1});
    record->Equip = New<EquipInfo>();
    for (const auto& [key, value] : c.props)
      record->Equip->Props.push_back(New<Propertys>(Propertys{.Key = key, .Value = value}));
    EXPECT_EQ(BlackSmithWindow::TakeApartAmount(NormItem(1, record)), c.amount);
  }
  EXPECT_EQ(BlackSmithWindow::TakeApartAmount(NormItem(2, New<SC_ItemAddUpdate>(SC_ItemAddUpdate{.Id = 2}))), 0);

  OrderedMap<int32_t, float> attributes;
  attributes.Set(1, 10.5f);
  attributes.Set(2, 3);
  const std::string xml = BlackSmithEquipListviewItem::AttributesXml(attributes);
  EXPECT_NE(xml.find("textValue = '10.5'"), std::string::npos);
  EXPECT_NE(xml.find("textValue = '3'"), std::string::npos);
  EXPECT_EQ(xml.find("'3.0'"), std::string::npos);
}

}  // namespace
}  // namespace game
