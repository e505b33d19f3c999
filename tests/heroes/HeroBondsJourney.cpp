#include "config/RowAssets.h"
#include "config/heroes/Heroes.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "heroes/bonds/Hero2JibanView.h"
#include "heroes/bonds/HeroTraitWindow.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroShow.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/skills/Hero2SkillView.h"
#include "heroes/skills/SkillOperationWindow.h"
#include "heroes/skills/SkillUIItem.h"
#include "heroes/window/DimensionPropsPanel.h"
#include "heroes/window/Hero2StarView.h"
#include "heroes/window/Hero2Window.h"
#include "heroes/window/HeroAttributePanel.h"
#include "heroes/window/HeroBaseAttributHaveHeroView.h"
#include "heroes/window/HeroBaseAttributView.h"
#include "heroes/window/HeroDetailWindow.h"
#include "heroes/window/HeroLoyalPanel.h"
#include "heroes/window/HeroLvAttrsWindow.h"
#include "heroes/window/HeroResetWindow.h"
#include "heroes/window/HeroSelectWindow.h"
#include "items/equipment/EquipAttrNameAndNum.h"
#include "network/GameDocument.h"
#include "protocol/city/Captives.h"
#include "protocol/heroes/Heroes.h"
#include "pve/stages/ChallengeHeroDetail.h"
#include "support/journey/WordsOnScreen.h"
#include "tests/heroes/HeroWindowJourney.h"
#include "ui/effects/UISpecialEffect.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowView.h"

namespace game {
namespace {

class HeroBondsJourney : public HeroWindowJourney {
 protected:
  // The hero window in the details of that hero, on the tab of that name.
  Ref<Hero2Window> OpenDetails(int heroId, std::string_view tab) {
    const auto window = TapDetailsTab(heroId, tab);
    if (window) Advance(1s);
    return window;
  }

  static float Saturation(const Ref<Image>& image) {
    const auto material = image->GetMaterial();
    return material ? material->GetFloat(UISpecialEffectProperties::Consts::ImageSaturation) : 1;
  }

  static Ptr<Hero> HeroOf(int id) { return GameDocument::Instance()->HeroTrainManager->GetHeroById(id); }
};

TEST_F(HeroBondsJourney, ABondJoinsItsPartnersToTheHeroAndGreysThoseThePlayerLacks) {
  server->RunCommand("hero 10041");
  Frame(2);
  const auto window = OpenDetails(10041, "bonds");
  ASSERT_TRUE(window);
  const auto view = window->Hero2JibanView;
  ASSERT_TRUE(view->node->ActiveInHierarchy());
  EXPECT_TRUE(view->HaveJibanObg->ActiveSelf());
  EXPECT_EQ(view->Toggles->Items.Count(), 1);
  const auto partners = view->Partners();
  ASSERT_EQ(partners.Count(), 2);
  for (const auto& partner : partners) EXPECT_EQ(Saturation(partner->Head), 0);
  EXPECT_EQ(Saturation(view->ThisHero->Head), 1);
  EXPECT_TRUE(view->ThisHeroLable->ActiveSelf());
  EXPECT_FALSE(view->EnemyHeroLable->ActiveSelf());
  // One stub up from the hero, the bar, and a stub down to each partner.
  EXPECT_EQ(view->LinesUsed(), 4);
  // At any shape of the screen the bar runs from the first partner to the last, and each stub drops onto one.
  const auto centre = [](const Ref<Node>& node) { return CanvasSpace::ScreenRect(node).Center().x; };
  const Rect bar = CanvasSpace::ScreenRect(view->Lines()[1]->node);
  const float left = std::min(centre(partners[0]->node), centre(partners[1]->node));
  const float right = std::max(centre(partners[0]->node), centre(partners[1]->node));
  EXPECT_NEAR(bar.Min().x, left, 2);
  EXPECT_NEAR(bar.Max().x, right, 2);
  for (int i = 2; i < 4; ++i) {
    const float x = centre(view->Lines()[i]->node);
    EXPECT_TRUE(std::abs(x - left) < 2 || std::abs(x - right) < 2) << x;
  }
  int bonuses = 0;
  for (const auto& row : view->AtrrAddViews) bonuses += row->node->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(bonuses, 3);
  EXPECT_EQ(view->AtrrAddViews[0]->NextTxt->Value(), "+15");
  Picture("Hero2JibanView");
}

TEST_F(HeroBondsJourney, OwnedPartnersStayInColourOpponentsNeverGreyAndABondlessHeroSaysSo) {
  server->RunCommand("hero 10019");
  server->RunCommand("hero 10048");
  Frame(2);
  struct Case {
    int hero;
    bool bonds;
    int partners;
    bool against;
    float saturation;
  };
  // 10027 fights beside 10072, whom the player has; 10019 stands against 10003, whom the player lacks; 10048's row
  // says it has no bonds.
  for (const Case& c :
       {Case{10027, true, 1, false, 1}, Case{10019, true, 1, true, 1}, Case{10048, false, 0, false, 1}}) {
    SCOPED_TRACE(c.hero);
    const auto window = OpenDetails(c.hero, "bonds");
    ASSERT_TRUE(window);
    const auto view = window->Hero2JibanView;
    EXPECT_EQ(view->HaveJibanObg->ActiveSelf(), c.bonds);
    EXPECT_EQ(view->NoJibanObg->ActiveSelf(), !c.bonds);
    if (c.bonds) {
      ASSERT_EQ(view->Partners().Count(), c.partners);
      EXPECT_EQ(Saturation(view->Partners()[0]->Head), c.saturation);
      EXPECT_EQ(view->EnemyHeroLable->ActiveSelf(), c.against);
      EXPECT_EQ(view->LinesUsed(), 2 + c.partners);
    }
    UIManager::Instance().FinishWindow<Hero2Window>();
    Frame(2);
  }
}

TEST_F(HeroBondsJourney, ATraitIconListsItsHeroesOwnedFirstAndWhatEachLevelGrants) {
  const auto window = OpenDetails(10054, "attributes");
  ASSERT_TRUE(window);
  const auto icon = window->TraitParent->Child(0);
  ASSERT_TRUE(icon);
  Tap(icon);
  Frame(3);
  const auto traits = UIManager::Instance().FindWindow<HeroTraitWindow>();
  ASSERT_TRUE(traits);
  EXPECT_EQ(traits->Tittle->Value(), "Lore of the Wilds");
  List<int> listed;
  for (const auto& entry : traits->Heros()) listed.push_back(entry->Hero->Id);
  // 10054 and 10086 are the player's, the grade 5 one first; then the others by grade.
  ASSERT_GE(listed.Count(), 3);
  EXPECT_EQ(listed[0], 10054);
  EXPECT_EQ(listed[1], 10086);
  EXPECT_EQ(listed[2], 10063);
  const auto levels = traits->TraitRows();
  ASSERT_EQ(levels.Count(), 2);
  EXPECT_EQ(levels[0]->desText->Value(), "With 2 heroes of Lore of the Wilds, the whole army gains ");
  Frame(2);
  Picture("HeroTraitWindow");
  // Every carrier's name reads at the theme's small print, a long one ("Maren of the Marsh") on a second line that
  // stays inside its cell of the grid.
  int names = 0;
  for (const Ref<HeroShow>& portrait : traits->heroListView->node->GetAllInChildren<HeroShow>()) {
    if (!portrait->node->ActiveInHierarchy() || portrait->vName->Value().empty()) continue;
    ++names;
    EXPECT_EQ(portrait->vName->CurrentLayout().fontSize, 18) << portrait->vName->Value();
    EXPECT_FALSE(portrait->vName->CurrentLayout().truncated) << portrait->vName->Value();
    const auto words = test::WordsOnScreen(portrait->vName);
    ASSERT_TRUE(words);
    EXPECT_TRUE(test::Within(*words, CanvasSpace::ScreenRect(portrait->node))) << portrait->vName->Value();
  }
  EXPECT_EQ(names, listed.Count());

  // The army's sums: both heroes of the trait reach its first level, and a repeated hero counts twice.
  EXPECT_EQ(HeroTraitWindow::GetTraitAndHeros({10054, 10086}).Count(), 1);  // Vanguard has one carrier
  const auto sums = HeroTraitWindow::GetTraitPropsInArmy({10054, 10086, 10086});
  EXPECT_EQ(sums.Get(2).flat, 90);  // three carriers reach both levels of the lore: 30 + 60
  EXPECT_EQ(sums.Get(1).flat, 30);  // and two, the same hero twice, Vanguard's first
}

TEST_F(HeroBondsJourney, AResetShowsWhatComesBackAndSendsOnlyAfterTheQuestion) {
  // A new hero has nothing to give back.
  auto window = OpenDetails(10054, "attributes");
  ASSERT_TRUE(window);
  Tap(Concat(kStage, "views/slide/attributes/aptitudes/reset"));
  Advance(1s);
  ASSERT_EQ(server->Received<CS_HeroRsest>().size(), 1u);
  EXPECT_EQ(server->Received<CS_HeroRsest>().back()->IsView, 0);
  EXPECT_TRUE(Shows("This hero has nothing to give back."));
  EXPECT_FALSE(IsShown("HeroResetWindow"));

  server->RunCommand("herogrow 10054 6 2");
  server->RunCommand("set 10 200");
  Advance(1s);
  Tap(Concat(kStage, "views/slide/attributes/aptitudes/reset"));
  Advance(1s);
  auto reset = UIManager::Instance().FindWindow<HeroResetWindow>();
  ASSERT_TRUE(reset);
  // Two stars' gold and silver and the experience of five levels.
  EXPECT_EQ(reset->ItemViews().Count(), 3);
  EXPECT_EQ(reset->itemNeedTxt->Value(), "<color=#ff0000>250</color>/200");
  Tap("HeroResetWindow/mainRoot/body/footer/reset");
  Frame(2);
  EXPECT_TRUE(Shows("You do not hold enough items."));
  EXPECT_TRUE(IsShown("HeroResetWindow"));

  server->RunCommand("set 10 1000");
  Advance(1s);
  reset->OnClose();
  Frame(2);
  Tap(Concat(kStage, "views/slide/attributes/aptitudes/reset"));
  Advance(1s);
  reset = UIManager::Instance().FindWindow<HeroResetWindow>();
  ASSERT_TRUE(reset);
  EXPECT_EQ(reset->itemNeedTxt->Value(), "<color=#00ff00>250</color>/1K");
  Picture("HeroResetWindow");
  Tap("HeroResetWindow/mainRoot/body/footer/reset");
  Frame(2);
  // The window goes first; the question alone decides.
  EXPECT_FALSE(IsShown("HeroResetWindow"));
  EXPECT_TRUE(Shows("Reset the hero?")) << AllTexts();
  Tap("MsgWindow/ConfirmBtn");
  RunUntil([&] { return HeroOf(10054)->dynamicData()->Star == 0; });
  EXPECT_EQ(server->Received<CS_HeroRsest>().back()->IsView, 1);
  EXPECT_EQ(server->Received<CS_HeroRsest>().back()->HeroId, 10054);
  EXPECT_EQ(HeroOf(10054)->dynamicData()->Level, 1);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(10), 1000 - 250 + 300);
}

TEST_F(HeroBondsJourney, ACapturedHeroOffersRevengeAndTheChosenArmyIsSent) {
  server->RunCommand("captive 10054 5000");
  Frame(2);
  const auto window = OpenDetails(10054, "attributes");
  ASSERT_TRUE(window);
  EXPECT_TRUE(IsShown(Concat(kStage, "actions/revenge")));
  // The army the player picks goes out against the captor.
  const auto sent = window->Attak(1, 10054);
  RunUntil([&] { return !sent.IsPending(); });
  ASSERT_EQ(server->Received<CS_Revenge>().size(), 1u);
  EXPECT_EQ(server->Received<CS_Revenge>().back()->HeroId, 10054);
  EXPECT_EQ(server->Received<CS_Revenge>().back()->ArmyId, 1);
  Frame(2);
  EXPECT_EQ(HeroOf(10054)->dynamicData()->State, HeroState::Idle);
  EXPECT_FALSE(IsShown(Concat(kStage, "actions/revenge")));
}

TEST_F(HeroBondsJourney, TheDetailsListTheBaseAttributesAndEveryCombatOneThatIsNotZero) {
  const auto window = OpenDetails(10027, "attributes");
  ASSERT_TRUE(window);
  Tap(Concat(kStage, "views/slide/attributes/who/more"));
  Frame(3);
  const auto details = UIManager::Instance().FindWindow<HeroDetailWindow>();
  ASSERT_TRUE(details);
  EXPECT_EQ(details->vName->Value(), "Aldric the Bold");
  const auto base = details->BaseRows();
  ASSERT_EQ(base.Count(), 5);
  EXPECT_EQ(base[0]->Num->Value(), std::to_string(HeroOf(10027)->GetCurrAttrVal(propKey::Strength)));
  for (const auto& row : details->OtherRows()) EXPECT_NE(row->Num->Value(), "0");
  int shown = 0;
  for (const propKey key : HeroBaseAttributHaveHeroView::GetOtherKeys()) {
    shown += HeroOf(10027)->GetCurrAttrVal(key) != 0 ? 1 : 0;
  }
  EXPECT_EQ(details->OtherRows().Count(), shown);
  EXPECT_EQ(shown, 10) << "the stand-in gives every combat figure";
  // The combat column holds its heading and its rows, and nothing else.
  for (const auto& child : details->node->FindDeep("combat")->Children()) {
    EXPECT_TRUE(child->Name() == "attr" || child->Name().starts_with("attr(") || child->SiblingIndex() == 0)
        << child->Name();
  }
  {
    // Once it has bounced in, the window stands clear of the screen's top and bottom, a margin on each side.
    Advance(1s);
    const Rect frame = CanvasSpace::ScreenRect(details->node->Find("mainRoot"));
    const float margin = 12.f * static_cast<float>(Screen::Height()) / 720;
    EXPECT_GE(frame.y, margin);
    EXPECT_LE(frame.Max().y, static_cast<float>(Screen::Height()) - margin);
  }
  Picture("HeroDetailWindow");
  // The configured hero is shown from its base row, in its own window.
  details->ShowHeroDetails(10027, true);
  Frame(2);
  EXPECT_FALSE(UIManager::Instance().FindWindow<HeroDetailWindow>());
  const auto baseHero = UIManager::Instance().FindWindow<ChallengeHeroDetail>();
  ASSERT_TRUE(baseHero);
  const std::pair<std::string, std::string> attributes[] = {
      {"Strength", "132"}, {"Intellect", "64"}, {"Vitality", "118"}, {"Endurance", "96"}};
  ASSERT_EQ(baseHero->props.Count(), 4);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(baseHero->props[k]->Name->Value(), attributes[k].first) << k;
    EXPECT_EQ(baseHero->props[k]->Num->Value(), attributes[k].second) << k;
  }
  EXPECT_EQ(baseHero->lv->Value(), "Lv.1");
  EXPECT_FALSE(baseHero->soldierNumText->node->ActiveInHierarchy());
  EXPECT_EQ(baseHero->soldierTypeText->Value(), "Leadership");
  EXPECT_EQ(baseHero->soldierTypeText->node->Parent()->Find("lead")->Get<engine::Text>()->Value(), "120");
  Picture("ChallengeHeroDetailBase");
}

TEST_F(HeroBondsJourney, TheDetailsShowTheHeroAtAGlanceAndLeadToItsLoyaltyAndSkillBooks) {
  ASSERT_TRUE(OpenDetails(10027, "attributes"));
  Tap(Concat(kStage, "views/slide/attributes/who/more"));
  Frame(3);
  const auto details = UIManager::Instance().FindWindow<HeroDetailWindow>();
  ASSERT_TRUE(details);
  const auto panel = details->attributePanel;
  const auto hero = HeroOf(10027);
  const auto& row = *hero->staticData();
  EXPECT_EQ(panel->HeroName->Value(), hero->NameWithColor());
  int stars = 0;
  for (const auto& star : panel->starsParent->Children()) stars += star->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(stars, hero->dynamicData()->Star);
  // Each troop type's aptitude beside its own label, as the hero's row has it.
  EXPECT_EQ(panel->qiang->Value(), row.Qiang);
  EXPECT_EQ(panel->dao->Value(), row.Dao);
  EXPECT_EQ(panel->gong->Value(), row.Gong);
  EXPECT_EQ(panel->qi->Value(), row.Qibing);
  EXPECT_EQ(panel->qixie->Value(), row.Qixie);
  EXPECT_EQ(panel->dimensionPropsPanel->drawPolygon->Values().Count(), 6);
  const int loyalty = hero->GetCurrAttrVal(propKey::Loyalty);
  EXPECT_EQ(panel->zhongcheng->Value(), Concat(loyalty, "/100"));
  EXPECT_FLOAT_EQ(panel->mSlider_zhongcheng->FillAmount(), static_cast<float>(loyalty) / 100);
  // One cell per slot, in slot order: the main skill first.
  const auto& slots = hero->Skills();
  ASSERT_EQ(panel->skillUIItems.Count(), slots.Count());
  for (int i = 0; i < slots.Count(); ++i) EXPECT_EQ(panel->skillUIItems[i]->currSkillId, slots[i].skillId);
  // A locked slot says which star opens it, in place of a name, at the theme's small print or more as drawn (measured
  // against the window's own units, so every screen size shows the same), whole and inside its own cell.
  {
    Layout::RebuildNow(panel->node);
    const float unit = CanvasSpace::ScreenRect(details->node).height / details->node->Size().y;
    int locked = 0;
    for (int i = 0; i < slots.Count(); ++i) {
      const auto& cell = *panel->skillUIItems[i];
      const auto& lock = cell.lockTxt;
      EXPECT_EQ(lock->node->ActiveInHierarchy(), !slots[i].unlock) << i;
      if (slots[i].unlock) continue;
      ++locked;
      EXPECT_EQ(lock->Value(), Concat(slots[i].unlockStar, "★ opens this slot"));
      EXPECT_FALSE(cell.skillName->node->ActiveInHierarchy()) << i;
      const float printed =
          lock->CurrentLayout().fontSize * CanvasSpace::ScreenRect(lock->node).height / lock->node->Size().y / unit;
      EXPECT_GE(printed, 18 - 0.01f) << lock->Value();
      EXPECT_FALSE(lock->CurrentLayout().truncated) << lock->Value();
      const auto words = test::WordsOnScreen(lock);
      ASSERT_TRUE(words);
      EXPECT_TRUE(test::Within(*words, CanvasSpace::ScreenRect(cell.node))) << lock->Value();
      EXPECT_TRUE(test::Within(CanvasSpace::ScreenRect(cell.node), CanvasSpace::ScreenRect(panel->node))) << i;
    }
    EXPECT_EQ(locked, 3) << "a new hero has its main skill and three slots to open";
  }
  Picture("HeroAttributePanel");

  // Without a loyalty item the panel stays shut and says why; with one it opens on this hero.
  const std::string add = Concat(panel->node->Path(), "/body/Column/loyalty/add");
  Tap(add);
  Frame(2);
  EXPECT_TRUE(Shows("You have no loyalty items."));
  EXPECT_FALSE(panel->heroLoyalPanel->node->ActiveSelf());
  server->RunCommand("additem 3004001 2");
  Advance(2s);  // the refusal's tip has faded: the picture shows the panel alone
  EXPECT_FALSE(Shows("You have no loyalty items."));
  Tap(add);
  Frame(2);
  ASSERT_TRUE(panel->heroLoyalPanel->node->ActiveSelf());
  EXPECT_EQ(panel->heroLoyalPanel->hero, hero);
  Picture("HeroAttributePanelLoyalty");
  panel->heroLoyalPanel->Close();
  Frame(2);

  // A locked slot leads nowhere; the skill books open from their button.
  for (const auto& item : panel->skillUIItems) {
    if (item->go_lock && item->go_lock->ActiveSelf()) Tap(item->node);
  }
  Frame(2);
  EXPECT_FALSE(UIManager::Instance().FindWindow<SkillOperationWindow>());
  Tap(Concat(panel->node->Path(), "/skillsHead/books"));
  Frame(3);
  EXPECT_TRUE(UIManager::Instance().FindWindow<SkillOperationWindow>());
}

TEST_F(HeroBondsJourney, ACapturedHeroAtAGlanceLearnsNoSkill) {
  server->RunCommand("captive 10054 5000");
  Frame(2);
  ASSERT_TRUE(OpenDetails(10054, "attributes"));
  Tap(Concat(kStage, "views/slide/attributes/who/more"));
  Frame(3);
  const auto details = UIManager::Instance().FindWindow<HeroDetailWindow>();
  ASSERT_TRUE(details);
  const auto panel = details->attributePanel;
  ASSERT_FALSE(panel->skillUIItems.empty());
  Tap(panel->skillUIItems.back()->node);
  Frame(2);
  EXPECT_TRUE(Shows("This hero cannot learn skills now."));
  EXPECT_FALSE(UIManager::Instance().FindWindow<SkillOperationWindow>());
}

TEST_F(HeroBondsJourney, AHeroNotOwnedShowsItsConfiguredAttributesOnARadar) {
  server->RunCommand("grant 4010003:5");
  Frame(2);
  Tap("MainCityWindow/Bottom/heroes");
  Frame(3);
  const auto window = UIManager::Instance().FindWindow<Hero2Window>();
  ASSERT_TRUE(window);
  Tap("Hero2Window/mainRoot/body/Row/left/lists/frag");
  Frame(2);
  Tap("Hero2Window/mainRoot/body/Row/left/fragSorts/count");
  Frame(2);
  ASSERT_EQ(window->SelectedId(), 4010003);
  Tap(Concat(kStage, "actions/details"));
  Advance(1s);
  const auto page = window->HeroBaseAttributView;
  ASSERT_TRUE(page->node->ActiveInHierarchy());
  EXPECT_EQ(page->NameTxt->Value(), HeroNameWithColor(*ToHeroDefine(10003)));
  EXPECT_EQ(page->Skill->NameTxx->Value(), "Stonebreaker");
  // Six axes: the five base attributes at their share of 150, and the loyalty a new hero starts with.
  const auto& radar = *page->dimensionPropsPanel;
  const auto& shares = radar.drawPolygon->Values();
  ASSERT_EQ(shares.Count(), 6);
  const int strength =
      GameDocument::Instance()->HeroTrainManager->GetBaseAttrVal(*ToHeroDefine(10003), propKey::Strength);
  EXPECT_FLOAT_EQ(shares[0], static_cast<float>(strength) / 150);
  EXPECT_EQ(radar.propVal[0]->Value(), std::to_string(strength));
  EXPECT_EQ(radar.propName[5]->Value(), "Loyalty");
  EXPECT_EQ(radar.propVal[5]->Value(),
            Concat(GameDocument::Instance()->HeroTrainManager->GetBaseAttrVal(*ToHeroDefine(10003), propKey::Loyalty),
                   "/100"));
  Picture("HeroBaseAttributView");
  // Too few values for the axes leave the picture as it was.
  ExpectError("传入的值数量小于顶点数，无法刷新视图");
  radar.drawPolygon->SetValue({0.5f});
  EXPECT_EQ(radar.drawPolygon->Values().Count(), 6);
}

TEST_F(HeroBondsJourney, TheLevelTableShowsEachBaseAttributeNowAndBeforeTheLevelsItsGrowthAdded) {
  server->RunCommand("herogrow 10027 5");
  Frame(2);
  const auto hero = HeroOf(10027);
  const auto table = UIManager::Instance().OpenWindowReturnWin<HeroLvAttrsWindow>(kPopUp);
  ASSERT_TRUE(table);
  table->Show(hero, 5, 1);
  Frame(2);
  const auto rows = table->Rows();
  ASSERT_EQ(rows.Count(), 5);
  // Strength grows 2 a level: four levels took 8 of it.
  const int strength = hero->GetCurrAttrVal(propKey::Strength);
  EXPECT_EQ(rows[0]->Name->Value(), "Strength");
  EXPECT_EQ(rows[0]->cur->Value(), std::to_string(strength));
  EXPECT_EQ(rows[0]->add->Value(), std::to_string(strength - 8));
  Picture("HeroLvAttrsWindow");
  // No span of levels: both columns the same.
  table->Show(hero, 5, 5);
  EXPECT_EQ(table->Rows()[0]->add->Value(), std::to_string(strength));
  EXPECT_EQ(HeroLvAttrsWindow::GetLvPropByLv(3, *hero).Get(1), 132 + 2 * 2);
}

}  // namespace
}  // namespace game
