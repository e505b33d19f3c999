#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"

// What the windows sell for gold through a quick purchase (CS_FastBuyItemById), read from the cells and settings that
// the windows read. The client's windows list their choices with these, and the stand-in's gate takes what they list.
namespace game::quick_purchase {

// An item's details, opened with its gold list, offer a button for one and a button for ten.
inline constexpr std::array<int32_t, 2> kDetailsCounts{1, 10};
// The buy-and-use rows of the energy shop, the challenge's items and the resources' supplies buy one.
inline constexpr int32_t kRowCount = 1;
// The energy shop's one item.
inline constexpr int32_t kEnergyItem = 5001003;
// The draw lists whose heroes come to the hero party.
inline constexpr std::array<int32_t, 4> kPartyLists{7, 8, 9, 10};

// The challenge's item window: the ids of the settings cell, such as "2006001,2006002".
inline List<int32_t> ChallengeItems(std::string_view cell) {
  List<int32_t> items;
  for (const std::string& part : Split(cell, ',')) {
    if (const auto id = TryParseInt(part)) items.push_back(*id);
  }
  return items;
}

// The hero of a party list's reward, "10027#1".
inline int32_t PartyHeroOf(std::string_view reward) { return ParseInt(Split(reward, '#')[0]); }

// A party hero's gifts, his row's "item:favour" cell: each item of the party window's gift list, whose "get" button
// opens the item's details with their gold buttons.
inline List<ParseExcelStringTool::Paras> GiftsOf(std::string_view cell) {
  return ParseExcelStringTool::ParseItemStrToListParas(cell);
}

}  // namespace game::quick_purchase
