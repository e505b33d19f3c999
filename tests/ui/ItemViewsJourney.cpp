/*
 * Exercises the item cell, the picker row, the reward window and the grid of reward cells on real
 * nodes under the front canvas. SetConfigId or a Show call fills a view, and the tests then read
 * its sprites, texts and scales, or tap it and look for the window that should follow. Several
 * tests reuse a view or window on purpose, to show that nothing of the previous item remains.
 * Animations need time to pass, so where a test calls Advance decides whether it sees a window
 * growing, ready or closing.
 */
#include "assets/AC_UI.h"
#include "config/RowAssets.h"
#include "config/heroes/Heroes.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "engine/text/Text.h"
#include "items/window/ItemDetailWindow.h"
#include "player/GameSettingManager.h"
#include "protocol/app/Language.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShow.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"
#include "ui/items/ItemsGainWindow.h"
#include "ui/items/SmallDialogs.h"
#include "ui/widgets/ColorUtils.h"

namespace game {
namespace {

class ItemViewsJourney : public test::ClientTest {
 protected:
  // The name is what taps and long presses later use to find the view, so it has to be set on the
  // node itself.
  Ref<ItemShowView> NewView(std::string_view name) {
    const Ref<ItemShowView> view =
        AC_UI::GetAssetFromUI<ItemShowView>("ItemShowView", UICanvasRoot::Instance()->FrontUI);
    view->node->SetName(name);
    return view;
  }
  static std::string SpriteOf(const Ref<Image>& image) { return image->GetSprite() ? image->GetSprite()->name : ""; }
  // The views hide a picture by scaling it to zero. Its node can still be active, so ActiveSelf
  // would not answer this.
  static bool Hidden(const Ref<Image>& image) { return image->node->LocalScale().x == 0; }
  // Gives the index of the one active effect, -1 when none is active and -2 when there are
  // several. Leftovers from an earlier item therefore fail the comparison instead of passing as
  // the first match.
  static int ShownEffect(const Ref<ItemShowView>& view) {
    const Ref<Node> effects = view->node->Find("Effects");
    int shown = -1;
    for (int i = 0; i < effects->ChildCount(); ++i) {
      if (effects->Child(i)->ActiveSelf()) shown = shown == -1 ? i : -2;
    }
    return shown;
  }
};

TEST_F(ItemViewsJourney, AnIconDrawsEachKindOfItemAndKeepsNothingWhenReused) {
  const Ref<ItemShowView> view = NewView("icon");
  view->SetConfigId(5001003, 3, true);
  EXPECT_EQ(SpriteOf(view->vNomalItemImg), "ItemEnergy");
  EXPECT_EQ(SpriteOf(view->vNomalItemImgBG), "TY059_IconBg07");
  EXPECT_EQ(view->vNum->PlainText(), "3");
  EXPECT_EQ(view->vItemName->Value(), "<color=#e8b64a>Energy Draught</color>");
  // This label belongs to the item and is separate from the owned count of 3 in vNum.
  EXPECT_EQ(view->ItemIconHead->PlainText(), "x20");
  EXPECT_TRUE(view->ItemIconHeadBg->node->ActiveSelf());
  EXPECT_EQ(ShownEffect(view), 5);
  EXPECT_TRUE(Hidden(view->vHeroItemImg));

  // A hero fragment shows the hero's head on the hero-style frame.
  view->SetConfigId(4000101, 0, true);
  EXPECT_EQ(SpriteOf(view->vHeroItemImg), "HeroHead101");
  EXPECT_EQ(SpriteOf(view->vHeroItemImgBG), "TY273_IconBg06");
  EXPECT_TRUE(Hidden(view->vNomalItemImg) && Hidden(view->vNomalItemImgBG));
  EXPECT_FALSE(Hidden(view->vHeroItemImg));
  // A count of 0 leaves the number blank instead of showing "0".
  EXPECT_EQ(view->vNum->PlainText(), "");
  EXPECT_EQ(view->ItemIconHead->PlainText(), "Hero");

  // A resource after it: the normal style again, and no label.
  view->SetConfigId(13, 25'000, true);
  EXPECT_FALSE(Hidden(view->vNomalItemImg));
  EXPECT_TRUE(Hidden(view->vHeroItemImg));
  EXPECT_EQ(view->vNum->PlainText(), "25K");
  EXPECT_EQ(view->ItemIconHead->PlainText(), "");
  // The label's background is a node of its own and has to go too, or an empty plate would stay on
  // the icon.
  EXPECT_FALSE(view->ItemIconHeadBg->node->ActiveSelf());
  EXPECT_EQ(ShownEffect(view), 1);

  // A hero as an item, and a fragment that is not a hero's.
  view->SetConfigId(2200102, 1, true);
  // A whole hero uses the hero-style frame but sits in the normal image slots. The fragment below
  // does the opposite: it fills the hero slots, though its picture is an ordinary item.
  EXPECT_EQ(SpriteOf(view->vNomalItemImg), "HeroHead102");
  EXPECT_EQ(SpriteOf(view->vNomalItemImgBG), "TY273_IconBg06");
  EXPECT_EQ(view->vItemName->PlainText(), "Edwin Thorne");
  view->SetConfigId(1800001, 2, true);
  EXPECT_EQ(SpriteOf(view->vHeroItemImg), "ItemTokenShard");
  EXPECT_EQ(SpriteOf(view->vHeroItemImgBG), "TY273_IconBg06");

  ExpectError("该物品在表中不存在,ConfigID=424242");
  ExpectError("物品ID找不到:424242");
  AllowError("道具id：424242不存在！");
  EXPECT_EQ(UIUtils::GetItemIconByConfigID(424242)->name, "TB_not_Fond");
  // Nothing is checked afterwards: the point is that a view given an unknown id logs the errors
  // and carries on.
  view->SetConfigId(424242, 1, true);
}

TEST_F(ItemViewsJourney, LooksUpHeadsAndFramesWithPlaceholders) {
  EXPECT_EQ(UIUtils::GetIconByString("")->name, "RandomHead");
  EXPECT_EQ(UIUtils::GetIconByString("NoSuchHead")->name, "RandomHead");
  EXPECT_EQ(UIUtils::GetHeadIconWithDefault(777)->name, "RandomHead");
  // This lookup returns null for an unknown hero, while GetHeadIconWithDefault puts a placeholder
  // in its place. Callers of this one have to test the result.
  EXPECT_FALSE(UIUtils::GetHeroHeadIcon(777));
  EXPECT_EQ(UIUtils::GetHeroLongHeadIcon(103)->name, "HeroLong103");
  EXPECT_EQ(UIUtils::GetItemIconBgByQuatity(3, UIUtils::ItemIconType::Hero)->name, "TY273_IconBg03");
  EXPECT_EQ(UIUtils::GetIconOrFragById(4000101)->name, "HeroHead101");
  AllowError("找不到品质为99");
  EXPECT_EQ(UIUtils::GetItemIconBgByQuatity(99, UIUtils::ItemIconType::Item)->name, "TB_not_Fond");
  EXPECT_EQ(ColorUtils::withColor("Hal Fenwick", 11), "<color=#ff5a46>Hal Fenwick</color>");
  EXPECT_EQ(HeroNameWithColor(*ToHeroDefine(102)), "<color=#ff7a66>Edwin Thorne</color>");
}

TEST_F(ItemViewsJourney, CountsShowInRedWhenBelowZeroAndNamesHideInEnglish) {
  const Ref<ItemShowView> view = NewView("icon");
  // Set before SetConfigId, after which the name is already hidden. The test never calls Speak, so
  // it relies on the client starting in English.
  view->hideWhenEnglish = {view->vItemName->node};
  const Ptr<ItemShowControler> controler = view->SetConfigId(16, 1, false);
  EXPECT_FALSE(view->vItemName->node->ActiveSelf());
  controler->SetItemNum(-5);
  EXPECT_EQ(view->vNum->PlainText(), "-5");
  // The red is the colour of the text component and not a tag inside the string, which stays a
  // plain "-5".
  EXPECT_EQ(view->vNum->GetColor(), (Color{1, 0, 0, 1}));
  controler->SetItemStrenth(3);
  EXPECT_TRUE(view->EquipStrenthText->ActiveSelf());
  EXPECT_EQ(view->EquipStrenthText->Find("Text")->Get<Text>()->PlainText(), "x3");
  controler->SetItemStrenth(0);
  EXPECT_FALSE(view->EquipStrenthText->ActiveSelf());
  controler->SetLocalScale({0.5f, 0.5f});
  EXPECT_EQ(controler->LocalScale(), (Vec2{0.5f, 0.5f}));
}

TEST_F(ItemViewsJourney, ItemsGrowInAndTheWindowClosesOnlyOnceTheyAreIn) {
  // The last two arguments are the separators: a comma between entries and a colon between id and
  // count. The text holds five entries, matching the five views counted below.
  UIUtils::ShowItemGotWindow("10:500,13:20000,3001001:1,4000101:6,5001003:2", ',', ':');
  const auto window = UIManager::Instance().FindWindow<ItemsGainWindow>();
  ASSERT_TRUE(window);
  EXPECT_TRUE(IsShown("ItemsGainWindow/mainRoot/normalTitleImg"));
  EXPECT_FALSE(IsShown("ItemsGainWindow/mainRoot/extraTitleImg"));
  // Tapped while the icons are still growing, so the tap must be ignored. Closing now would cut
  // the reveal short.
  Tap("ItemsGainWindow/_backGround");
  EXPECT_FALSE(window->CanCloseWindow());
  EXPECT_TRUE(UIManager::Instance().FindWindow<ItemsGainWindow>());

  Advance(1s);
  ASSERT_EQ(window->ItemShowViews().Count(), 5);
  EXPECT_TRUE(window->CanCloseWindow());
  Picture("ItemsGainWindow");
  Tap("ItemsGainWindow/_backGround");
  // While the items fly off the notice is gone: a title and a "tap" line left over them read as a second notice.
  Advance(300ms);
  // The window outlives the tap because it still carries the flying items. It is found here and
  // gone after the next two seconds.
  ASSERT_TRUE(UIManager::Instance().FindWindow<ItemsGainWindow>());
  EXPECT_FALSE(Shows("Items gained")) << AllTexts();
  EXPECT_FALSE(Shows("Tap anywhere to continue")) << AllTexts();
  EXPECT_FALSE(IsShown("ItemsGainWindow/_backGround"));
  Picture("ItemsGainWindowFlying");
  Advance(2s);
  EXPECT_FALSE(UIManager::Instance().FindWindow<ItemsGainWindow>());

  // Shown again, the window is whole again.
  UIUtils::ShowItemGotWindow(List<IntPair>{{10, 500}}, false);
  Advance(1s);
  EXPECT_TRUE(Shows("Items gained")) << AllTexts();
  EXPECT_TRUE(Shows("Tap anywhere to continue")) << AllTexts();
  EXPECT_TRUE(IsShown("ItemsGainWindow/_backGround"));
}

TEST_F(ItemViewsJourney, TheFirstTapAfterTheItemsFlyOffReachesTheWindowBelow) {
  const auto below = UIManager::Instance().OpenWindowReturnWin<MessageBoxWindow>(kFullScreen);
  below->Show("Royal Decree", "The harvest is in.");
  UIUtils::ShowItemGotWindow(List<IntPair>{{10, 500}, {13, 20000}}, false);
  Advance(1s);
  Tap("ItemsGainWindow/_backGround");
  // No time passes between the two taps, so the reward window is still open above this one. It
  // must let the tap through, or the player's first tap after dismissing the rewards would be
  // lost.
  Tap("MessageBoxWindow/close");
  Advance(2s);
  EXPECT_FALSE(UIManager::Instance().FindWindow<ItemsGainWindow>());
  EXPECT_EQ(UIManager::Instance().WindowCount(), 0);
}

TEST_F(ItemViewsJourney, AWindowOpenedWithNoItemsClosesOnATap) {
  // Opened by name with no parameters, so there are no icons whose growth could mark the window as
  // ready. It has to become closable all the same.
  UIManager::Instance().OpenWindowByStrAndParam("ItemsGainWindow", {}, kPopUp);
  Advance(1s);
  Tap("ItemsGainWindow/_backGround");
  Advance(1s);
  EXPECT_FALSE(UIManager::Instance().FindWindow<ItemsGainWindow>());
}

TEST_F(ItemViewsJourney, TheExtraTitleShowsAlone) {
  UIUtils::ShowItemGotWindow(List<IntPair>{{11, 3000}}, true);
  // Read before any time passes: the title is already chosen when the window opens.
  EXPECT_FALSE(IsShown("ItemsGainWindow/mainRoot/normalTitleImg"));
  EXPECT_TRUE(IsShown("ItemsGainWindow/mainRoot/extraTitleImg"));
  Advance(1s);
  Picture("ItemsGainWindowExtra");
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(ItemViewsJourney, ALongPressOpensTheDetailsUnlessTheViewSaysNo) {
  const Ref<ItemShowView> view = NewView("icon");
  // The last argument allows the details to open from the icon. With false, further down, neither
  // a hold nor a tap opens them.
  view->SetConfigId(13, 5, true);
  const auto details = [] { return UIManager::Instance().FindWindow<ItemDetailWindow>(); };
  // With a tap also opening them, a hold opens them too.
  LongPress("icon");
  ASSERT_TRUE(details());
  EXPECT_EQ(details()->itemId, 13);
  details()->FinishWindow();
  // Lets the closed window leave before the next lookup. Otherwise the old one could be found and
  // taken for a new one.
  Frame(2);
  Tap("icon");
  ASSERT_TRUE(details());
  details()->FinishWindow();
  Frame(2);

  view->SetConfigId(14, 5, false);
  LongPress("icon");
  Tap("icon");
  EXPECT_FALSE(details());
}

TEST_F(ItemViewsJourney, AnOwnedItemIsFoundByItsWholeBagId) {
  ExpectError("ItemShowControler 没有此物品");
  // The id does not fit in 32 bits: cut to that width it would become 705,032,827. No such item is
  // owned, so an error is logged, yet the controler comes back with the whole id.
  const auto controler = ItemShowControler::GetNewItemShowControler(5'000'000'123, false);
  EXPECT_EQ(controler->Uuid, 5'000'000'123);
}

TEST_F(ItemViewsJourney, IconAndTextShowsOwnedOverNeeded) {
  // The Icon and Num attributes name the child nodes that fill the component's fields, so the
  // names have to match the children inside the row.
  const Ref<Node> node = InstantiateXml(R"(<Row component="IconAndText" Icon="icon" Num="num" gap="6">
      <Icon name="icon"/><Text name="num"/></Row>)",
                                        UICanvasRoot::Instance()->FrontUI);
  node->Get<IconAndText>()->Show(13, 2'000);
  // The red covers the owned part alone. The need of 2,000 is shortened to 2K and keeps the text's
  // own colour.
  EXPECT_EQ(node->Get<IconAndText>()->Num->Value(), "<color=red>0</color>/2K");
  EXPECT_EQ(SpriteOf(node->Get<IconAndText>()->Icon), "FoodIcon");
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(ItemViewsJourney, AnIconWithoutALabelMakesOneOverItsPicture) {
  const Ref<Node> node = InstantiateXml(R"(<Node component="ItemShowView" size="96" vNomalItemImg="icon" vNum="num">
      <Image name="icon" anchor="stretch" margin="12"/>
      <Text name="num" anchor="bottom-right" margin="6"/>
    </Node>)",
                                        UICanvasRoot::Instance()->FrontUI);
  const Ref<ItemShowView> view = node->Get<ItemShowView>();
  view->SetConfigId(5001003, 3, true);
  // The XML has no label, so both parts must have been made by SetConfigId. Asserted because the
  // lines below go through the pointers.
  ASSERT_TRUE(view->ItemIconHead && view->ItemIconHeadBg);
  EXPECT_EQ(SpriteOf(view->ItemIconHeadBg), "TY065_WujiangNameBG02");
  EXPECT_EQ(view->ItemIconHead->GetColor(), ColorUtils::LightYellow);
  EXPECT_EQ(view->ItemIconHead->PlainText(), "x20");
  EXPECT_FLOAT_EQ(view->ItemIconHeadBg->node->LocalPosition().y, 28.8f);
}

TEST_F(ItemViewsJourney, APickerRowBuildsWhatItLacksAndOpensDetailsOnlyOnALongPress) {
  const Ref<Node> row =
      InstantiateXml(R"(<Node component="ItemShow" size="100" viewNum="num" viewName="name" viewIcon="showItemIcon">
      <Image name="showItemBG" sprite="TY059_IconBg01" anchor="stretch"/>
      <Image name="showItemIcon" component="Button" anchor="stretch" margin="12"/>
      <Text name="num" anchor="bottom-right" margin="6"/>
      <Text name="name" anchor="bottom" y="-30"/>
    </Node>)",
                     UICanvasRoot::Instance()->FrontUI);
  row->SetName("row");
  const Ref<ItemShow> item = row->Get<ItemShow>();
  item->showItemByConfigID(1800001, 3);
  EXPECT_TRUE(item->ViewBuilded());
  // The row declares neither hero images, nor a label, nor a button field. Showing the first item
  // has to supply them all before they can be used.
  ASSERT_TRUE(item->HeroIcon && item->HeroBg && item->ItemIconHead && item->ItemButton);
  EXPECT_EQ(SpriteOf(item->HeroIcon), "ItemTokenShard");
  EXPECT_EQ(SpriteOf(item->HeroBg), "TY273_IconBg06");
  EXPECT_EQ(item->viewNum->PlainText(), "3");
  // As in the item cell, zero clears the number.
  item->ShowNumber(0);
  EXPECT_EQ(item->viewNum->PlainText(), "");

  item->showItemByConfigID(5001003, 1);
  Tap("row/showItemIcon");
  EXPECT_FALSE(UIManager::Instance().FindWindow<ItemDetailWindow>());
  // Proves that the tap reached the button, so the missing details window is not just the result
  // of a tap that landed nowhere.
  EXPECT_EQ(Logged("clicked"), 1);
  LongPress("row/showItemIcon");
  const auto details = UIManager::Instance().FindWindow<ItemDetailWindow>();
  ASSERT_TRUE(details);
  EXPECT_EQ(details->itemId, 5001003);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(ItemViewsJourney, ASecondShowingWhileIconsGrowTakesOver) {
  UIUtils::ShowItemGotWindow(List<IntPair>{{13, 1}, {14, 2}, {15, 3}}, false);
  Advance(100ms);
  // Arrives 100 ms into the growth of the first three icons. The later list replaces the earlier
  // one instead of adding to it, which leaves one view.
  UIUtils::ShowItemGotWindow(List<IntPair>{{16, 4}}, true);
  Advance(1s);
  const auto window = UIManager::Instance().FindWindow<ItemsGainWindow>();
  ASSERT_EQ(window->ItemShowViews().Count(), 1);
  EXPECT_TRUE(window->CanCloseWindow());
  // The remaining icon must reach full size. A scale below 1 would mean that the interrupted
  // animation still had a hold on it.
  EXPECT_EQ(window->ItemShowViews()[0]->node->LocalScale(), Vec3(1));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(ItemViewsJourney, AnEasyGridOfRewardCellsShowsEachPairAndTapsReportTheItem) {
  const Ref<Node> grid = InstantiateXml(R"(<Row name="rewards" component="EasyGrid" ui.list="first second" gap="8">
      <Node name="first" component="RewardListItem" size="96"><ItemShowView bind="ui.item" size="96"/></Node>
      <Node name="second" component="RewardListItem" size="96"><ItemShowView bind="ui.item" size="96"/></Node>
    </Row>)",
                                        UICanvasRoot::Instance()->FrontUI);
  const Ref<RewardListItem> first = grid->Find("first")->Get<RewardListItem>();
  const Ref<RewardListItem> second = grid->Find("second")->Get<RewardListItem>();
  // ui.list names the cells in the order they are filled. One pair for two cells fills the first
  // and switches the second off.
  grid->Get<EasyGrid>()->UpdateList(List<IntPair>{{5001003, 3}});
  EXPECT_EQ(first->Data().x, 5001003);
  EXPECT_EQ(first->Data().y, 3);
  EXPECT_EQ(first->ui.item->vNum->PlainText(), "3");
  EXPECT_FALSE(second->node->ActiveSelf());

  int tapped = 0;
  // The callback is stored with an owner, here the cell itself, and is handed the item id rather
  // than the position or the count.
  first->clickback = {first, [&](int id) { tapped = id; }};
  first->OnClick_Select();
  EXPECT_EQ(tapped, 5001003);

  // An entry of another type empties the pair.
  grid->Get<EasyGrid>()->UpdateList(List<int>{7});
  EXPECT_EQ(first->Data().x, 0);
  EXPECT_EQ(first->Data().y, 0);
}

}  // namespace
}  // namespace game
