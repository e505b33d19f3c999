/*
 * Fills the role part of the heads-up display from the player's data and builds its resource
 * counters. Draw refreshes everything at once, while ShowVip changes only the VIP text when a
 * message brings a new level. FillResourceCounters works on a pool that its caller owns.
 */
#include "city/hud/HudRole.h"

#include "assets/AC_UI.h"
#include "city/hud/MyCityResView.h"
#include "common/text/Format.h"
#include "config/player/Player.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/widgets/TextEffects.h"

namespace game {

void HudRole::Draw(bool showPowerAnimation) const {
  const auto document = GameDocument::Instance();
  const Ptr<PlayerData> player = document && document->PlayerManager ? document->PlayerManager->mPlayerData : nullptr;
  if (!player) return;
  // Without a row for the level the bar keeps what it showed.
  if (const auto row = ToPlayerLevelDefine(player->PlayerLevel); row && row->Exp > 0) {
    // The division is done in double, so whole numbers keep their fraction: 50 of 200 fills 0.25
    // of the bar. The check on Exp above rules out a division by zero.
    expSlider->SetFillAmount(static_cast<float>(static_cast<double>(player->Experience) / row->Exp));
  }
  // The animated counter sits on the parent of the power text. It receives the formatter too:
  // 9,999,999 is written in full, and from 10,000,000 on the short form is used.
  powerTxt->node->Parent()->Get<AnimatableText>()->SetNum(player->Power, showPowerAnimation, [](int power) {
    constexpr int kShortFrom = 10'000'000;
    return power < kShortFrom ? ToText(power) : UIUtils::ResourceFormatByInt(power);
  });
  vip->SetText(ToText(document->PlayerManager->VipLevel()));
  level->SetText(ToText(player->PlayerLevel));
  UIUtils::SetPlayerText(playerName, player->Name);
  // If no sprite is found for the avatar, the previous portrait stays.
  if (const auto portrait = AC_UI::GetAssetFromUI<Sprite>(player->Avatar)) headIcon->SetSprite(portrait);
}

void HudRole::ShowVip(const Ptr<SC_VipInfo>& info) const {
  if (info && info->VipInfo) vip->SetText(ToText(info->VipInfo->Level));
}

std::map<int, Ref<MyCityResView>> FillResourceCounters(std::unique_ptr<GoPool<MyCityResView>>& pool,
                                                       Ref<MyCityResView> mod, std::span<const int> ids) {
  if (!pool) pool = std::make_unique<GoPool<MyCityResView>>(mod);
  // Counters handed out by an earlier call go back to the pool here, so a map returned earlier
  // must no longer be used.
  pool->RecycleAll();
  std::map<int, Ref<MyCityResView>> counters;
  for (const int id : ids) {
    const Ref<MyCityResView> counter = pool->Get(true)->Init(id);
    // The key is the counter's own ResId after Init. If two counters share one, both stay on
    // display but the map holds the later.
    counters[counter->ResId] = counter;
  }
  return counters;
}

}  // namespace game
