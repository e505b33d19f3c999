/*
 * Puts two portrait widgets, one with stars and one compact, into a bare dialog and checks their
 * stars, names and levels. The same widgets are reused through the whole test, so a later call
 * starts from what the earlier ones left, and some checks rely on a value staying as it was.
 */
#include "assets/AC_UI.h"
#include "config/heroes/Heroes.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/text/Text.h"
#include "heroes/model/HeroShow.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

class HeroPortraitsJourney : public test::ClientTest {
 protected:
  HeroPortraitsJourney() {
    // The dialog has to exist first, as its row becomes the parent of both widgets.
    InstantiateXml(R"(<Dialog name="Portraits" title="Portraits" onClose=""><Row name="row" gap="24"/></Dialog>)",
                   UIManager::Instance().root);
    const auto place = Find("Portraits/row");
    starred = AC_UI::GetAssetFromUI<HeroShowWithStar>("HeroShowWithStar", place);
    compact = AC_UI::GetAssetFromUI<HeroShowView>("HeroShowView", place);
  }

  int LitStars() const {
    return static_cast<int>(
        std::ranges::count_if(starred->Stars, [](const Ref<Node>& star) { return star->ActiveSelf(); }));
  }

  Ref<HeroShowWithStar> starred;
  Ref<HeroShowView> compact;
};

TEST_F(HeroPortraitsJourney, StarsLevelsAndTheSoldierForm) {
  // Set before Show to prove that this form of Show leaves the name alone.
  starred->SetName("Kept");
  starred->Show(*ToHeroDefine(10086), 3);
  EXPECT_EQ(LitStars(), 3);
  EXPECT_TRUE(starred->StarBg->node->ActiveSelf());
  EXPECT_EQ(starred->nameTxt->Value(), "Kept");
  EXPECT_EQ(starred->LvTxt->Value(), "");
  starred->SetStar(0);
  EXPECT_EQ(LitStars(), 0);
  EXPECT_FALSE(starred->StarBg->node->ActiveSelf());
  // A count above the five stars lights all five: 9 gives 5.
  starred->SetStar(9);
  EXPECT_EQ(LitStars(), 5);

  // A hero at level 0 takes the soldier's level; an id without a hero row shows the soldier, fallen.
  starred->Show(10027, 2001, 0, 2, false);
  EXPECT_EQ(starred->LvTxt->Value(), "1");
  EXPECT_EQ(starred->nameTxt->Value(), "Aldric the Bold");
  // No hero has id 1, so the name and level both come from soldier 4002.
  starred->Show(1, 4002, 0, 0, true);
  EXPECT_EQ(starred->nameTxt->Value(), "Veteran Cavalry");
  EXPECT_EQ(starred->LvTxt->Value(), "2");
  EXPECT_TRUE(starred->SelectImg->node->ActiveSelf());
  EXPECT_FALSE(starred->starObj->ActiveSelf());

  compact->SetHero(10054, 7);
  EXPECT_EQ(compact->Lv->Value(), "Lv.7");
  starred->Show(10072, 0, 12, 4, false);
  Picture("TestHeroPortraits");
  // Announced before the call that logs it. The unknown id 5 leaves the portrait as it was, so the
  // level still reads 7 and not 1.
  ExpectError("配置 找不到该英雄:ID=5");
  compact->SetHero(5, 1);
  EXPECT_EQ(compact->Lv->Value(), "Lv.7");
  compact->SetGray(true);
  compact->SetGray(false);
}

}  // namespace
}  // namespace game
