/*
 * Handles the three things offered for a captured or lost hero: the ransom question, the wording
 * of an attack and the revival window. The functions keep no state between calls; each works from
 * the hero passed in plus the configuration tables and the bag as they stand at that moment. A
 * ransom request leaves only from the confirmation's callback, so asking alone sends nothing.
 */
#include "heroes/window/HeroCaptiveActions.h"

#include "config/app/Global.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "court/captive/HeroReBirthWindow.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/city/Captives.h"
#include "protocol/heroes/Heroes.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/localisation/LanguageManager.h"

namespace game::HeroCaptiveActions {

namespace {

constexpr TextId kRansomAsk{11463}, kRansomShort{11464}, kRansomConfirm{11470};
constexpr TextId kRescue{13301}, kRevenge{13302}, kAttack{5750};

}  // namespace

void AskRansom(const Ptr<Hero>& hero) {
  if (!hero) return;
  const auto item = TableLoaderExtension::ToItemDefine(TableLoader::GlobalConfig().CaptiveRansomId);
  if (!item) return;
  const int owned = UIUtils::GetItemNumByConfigId(item->Id);
  const auto enemy = hero->dynamicData()->EnemyData;
  // Without EnemyData the price is 0: the question is still put, and the shortage test below
  // cannot fail.
  const int price = enemy ? static_cast<int>(enemy->Money) : 0;
  const std::string name = ToLanguage(item->NameId);
  const std::string message =
      FormatText(kRansomAsk, UIUtils::ResourceFormatByInt(price), name, UIUtils::ResourceFormatByInt(owned), name);
  if (owned < price) {
    // Both handlers are empty here, so however the message is answered, no ransom is sent.
    UIUtils::MsgWindowAsk(message + ToLanguage(kRansomShort), {}, {});
    return;
  }
  // The hero is looked up again at the confirmation: it may have come home meanwhile.
  const int heroId = hero->Id();
  UIUtils::MsgWindowAsk(message + ToLanguage(kRansomConfirm),
                        {kNoOwner,
                         [heroId] {
                           // The answer can come much later, so the document and its manager are
                           // tested again before use.
                           const auto document = GameDocument::Instance();
                           if (!document || !document->HeroTrainManager) return;
                           if (document->HeroTrainManager->GetHeroById(heroId)) {
                             ServerConnector::SendToGameSvr(CS_PayRansom{.HeroId = heroId}, true);
                           }
                         }},
                        {});
}

std::string AttackCaption(std::string_view kind) {
  // The kind must match exactly; other text, the empty string included, gets the plain attack
  // caption.
  return ToLanguage(kind == "营救" ? kRescue : kind == "复仇" ? kRevenge : kAttack);
}

void OpenRevive(const Ptr<Hero>& hero, int type) {
  if (!hero) return;
  UIManager::Instance().OpenWindow<HeroReBirthWindow>(
      [hero, type](const Ref<HeroReBirthWindow>& window) { window->Show(hero, type); }, kPopUp);
}

}  // namespace game::HeroCaptiveActions
