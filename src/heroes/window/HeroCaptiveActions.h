#pragma once

#include <string>
#include <string_view>

#include "common/Prelude.h"

namespace game {

class Hero;

/// What the hero pages offer for an owned hero held by another lord or lost to one: the ransom's question, the army
/// that rescues or avenges it, and the window that brings a lost hero back.
namespace HeroCaptiveActions {

/// Asks whether to pay the captor's price in the ransom item; the question names what is owned, and its confirmation
/// sends the ransom only when enough is owned.
void AskRansom(const Ptr<Hero>& hero);

/// The army picker's confirm caption for the hero page's kind of attack: "营救" rescues, "复仇" avenges.
std::string AttackCaption(std::string_view kind);

/// Opens the window that brings a lost hero back: 1 its rebirth, 2 its rescue from exile or the block.
void OpenRevive(const Ptr<Hero>& hero, int type);

}  // namespace HeroCaptiveActions

}  // namespace game
