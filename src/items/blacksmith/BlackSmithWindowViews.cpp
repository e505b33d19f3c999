// The compose, take-apart and recycle views of the smithy's right side.

#include <cmath>

#include "assets/AC_Audio.h"
#include "assets/AudioManagerExtension.h"
#include "common/text/Format.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/app/Global.h"
#include "config/items/Equipment.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/text/Text.h"
#include "items/ItemManager.h"
#include "items/blacksmith/BlackSmithWindow.h"
#include "items/model/ItemBase.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/app/Session.h"
#include "protocol/items/Crafting.h"
#include "protocol/items/Items.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {
namespace {

constexpr TextId kBadFragment{10786}, kResourceShort{10787}, kComposing{10788}, kPreviewFailed{10789},
    kNothingBack{10790}, kAskRecycle{10791}, kAskTakeApart{10792}, kTakenApart{10793}, kTakeApartFailed{10794},
    kRecycled{10796}, kRecycleFailed{10798};
constexpr float kTipShown = 0.6f, kTipFade = 1.2f;
// Both values go to the server as the Type of a request: ItemCut carries kTakeApartType and the
// preview request kRecycleType. They have to agree with what the server expects, so neither can be
// renumbered here alone.
constexpr int kTakeApartType = 1, kRecycleType = 2;

// The document and its manager must both exist when this is called.
ItemManager& Items() { return *GameDocument::Instance()->ItemManager; }

void Tip(TextId id) { UIUtils::SimpleTips(ToLanguage(id), kTipShown, kTipFade); }

void ShowNode(const Ref<Node>& node, bool on) {
  if (node) node->SetActive(on);
}

// Up(node, 2) is the grandparent. The walk ends early at a missing parent and then returns null,
// which ShowNode and the test in ShowComposite both accept.
Ref<Node> Up(Ref<Node> node, int levels) {
  for (int i = 0; i < levels && node; ++i) node = node->Parent();
  return node;
}

// A grade without a quality row counts as one that needs no question.
bool AsksWhenBroken(const ItemDefine& row) {
  const auto quality = TableLoaderExtension::ToItemQuatityDefine(row.Grade);
  return quality && quality->IsAskWhenBreak == 1;
}

// An entry whose item row was not found is dropped, because a gain is named by the row's id. The
// result can therefore be shorter than the strip it came from.
List<UIUtils::ItemConfigIdAndNumber> Gains(const List<ScrollItemData>& strip) {
  List<UIUtils::ItemConfigIdAndNumber> gains;
  for (const auto& entry : strip) {
    if (entry.ItemDefine) gains.push_back({.ItemConfigId = entry.ItemDefine->Id, .ItemNum = entry.Num});
  }
  return gains;
}

}  // namespace

// Reads the recipe from the fragment's own row, shows held against needed, and gives both buttons
// handlers that carry the numbers counted here. ComposeItem thus checks against the counts of this
// call, not against fresh ones.
void BlackSmithWindow::ShowComposite(const BlackSmithEquipListData& data) {
  if (!data.Item || !data.ItemDefine) return;
  if (const auto group = Up(View->VInMakeingEquip->node, 2)) group->SetLocalPosition(View->ComposePos->LocalPosition());
  // The text holds pairs, the piece first and the resource second: "2001:30#5:1000" means 30
  // fragments make piece 2001 at a cost of 1000 of item 5. With fewer than two pairs the rest of
  // the view is left as it was.
  const auto pairs = ParseExcelStringTool::GetIntVec2(data.ItemDefine->Data, '#', ':');
  if (!pairs || pairs->size() < 2) {
    Log::Error("{}{}", ToLanguage(kBadFragment), data.ItemDefine->Id);
    return;
  }
  const auto [target, perPiece] = std::pair{(*pairs)[0].x, (*pairs)[0].y};
  const auto [resource, resourcePerPiece] = std::pair{(*pairs)[1].x, (*pairs)[1].y};
  View->BlackSmithEquipShowTop->ShowEquip(Items().GetItemDefineByID(target), nullptr);
  ShowNode(Up(View->ComposeNeedRes->node, 2), true);
  ShowNode(Up(View->ComposeFragItemShowView->node, 2), true);
  ShowNode(View->ComposeArrow, true);
  ShowNode(View->ComposeFragItemShowView->node, true);

  const int held = data.Item->ItemNumer();
  View->ComposeFragItemShowView->SetConfigId(data.ItemDefine->Id, held, true);
  // With 30 needed, 75 held reads 75/30 in white, and 20 held reads 20/30 in red.
  if (const auto count = View->ComposeFragItemShowView->GetItemNumText()) {
    count->SetText(fmt::format("{0}/{1}", held, perPiece));
    count->SetColor(held < perPiece ? ColorUtils::RED : ColorUtils::WHITE);
  }
  View->VInMakeingEquip->SetConfigId(target, 0, true);
  // Only whole pieces count: 75 held at 30 per piece gives 2, and composing all then costs twice
  // resourcePerPiece. A perPiece of zero gives 0 instead of a division by zero.
  const int possible = perPiece > 0 ? held / perPiece : 0;
  const int resourceHeld = UIUtils::GetItemNumByConfigId(resource);
  View->ComposeResSprit(UIUtils::GetItemIconByConfigID(resource));
  // The trailing underscore is needed because short is a keyword. When not even one piece can be
  // made, both costs read "--".
  const bool short_ = held < perPiece;
  View->ComposeNeedRes->SetText(short_ ? "--" : std::to_string(resourcePerPiece));
  View->ComPoseAllNeedRes->SetText(short_ ? "--" : std::to_string(resourcePerPiece * possible));

  const int fragment = data.ItemDefine->Id;
  // This runs again for another selection, so the old handlers go first; otherwise one click would
  // also send the request of a fragment chosen earlier.
  View->ComposeButton->onClick.Clear();
  View->ComposeButton->onClick.Add(this, [this, fragment, resourceHeld, resourcePerPiece, resource] {
    ComposeItem(fragment, 1, resourceHeld, resourcePerPiece, false, resource);
  });
  View->ComposeAllButton->onClick.Clear();
  View->ComposeAllButton->onClick.Add(this, [this, fragment, possible, resourceHeld, resourcePerPiece, resource] {
    ComposeItem(fragment, possible, resourceHeld, resourcePerPiece, true, resource);
  });
}

// The request names the fragment and a mode, 0 for as many as possible and 1 for a single piece.
// aimNumber is not sent; it serves the cost check and the tip.
Task<> BlackSmithWindow::ComposeItem(int fragItemId, int aimNumber, int resHave, int oneEquipResNeed, bool composeAll,
                                     int resId) {
  // Multiplied in 64 bits, since 200000 per piece times 20000 pieces is 4000000000, more than a
  // 32-bit int can hold.
  if (static_cast<int64_t>(oneEquipResNeed) * aimNumber > resHave) {
    const auto resource = Items().GetItemDefineByID(resId);
    UIUtils::SimpleTips(FormatText(kResourceShort, resource ? ToLanguage(TextId{resource->NameId}) : std::string{}),
                        kTipShown, kTipFade);
    co_return;
  }
  UIUtils::SimpleTips(FormatText(kComposing, aimNumber), kTipShown, kTipFade);
  const auto reply =
      co_await SendWithAwaiter<SC_OperState>(this, CS_ItemMake{.Index = fragItemId, .Mode = composeAll ? 0 : 1}, true);
  if (reply.IsSuccess() && reply.Result && reply.Result->State == 1) {
    AudioManagerExtension::PlaySound(AC_Audio::Items::hecheng);
  }
}

void BlackSmithWindow::ShowTakApartAndRecycle(const ItemBase& item) {
  ShowNode(View->ScrollObj(), true);
  ShowNode(View->TakeApartArrow, true);
  View->VInMakeingEquip->SetConfigId(static_cast<int>(item.ModelID()), 0, true);
}

// The sum is truncated once at the end, not per attribute: two attributes of value 3 at a worth of
// 0.5 give 1.5 + 1.5 = 3, where truncating each would give 2. An attribute without a worth row
// adds nothing.
int32_t BlackSmithWindow::TakeApartAmount(const ItemBase& item) {
  if (!item.itemData || !item.itemData->Equip) return 0;
  float sum = 0;
  for (const auto& prop : item.itemData->Equip->Props) {
    const auto worth = TableLoaderExtension::ToEquipWorthDefine(prop->Key);
    sum += prop->Value * (worth ? worth->Value : 0.0f);
  }
  return static_cast<int32_t>(sum);
}

// The yield is worked out locally by TakeApartAmount, so unlike the recycle view this one needs no
// request before its buttons work.
void BlackSmithWindow::ShowTakeApart(const BlackSmithEquipListData& data) {
  if (!data.Item || !data.ItemDefine) return;
  ShowTakApartAndRecycle(*data.Item);
  ShowNode(View->TakeApartButton->node->Parent(), true);
  ShowNode(View->OneKeyTakeApartButton->node->Parent(), true);
  View->TakeApartButton->onClick.Clear();
  View->OneKeyTakeApartButton->onClick.Clear();

  const List<ScrollItemData> strip = {{.ItemDefine = Items().GetItemDefineByID(TableLoader::GlobalConfig().EquipCutGet),
                                       .Num = TakeApartAmount(*data.Item),
                                       .ScrollViewItemType = ScrollViewItemType::ShowNumOfDeFinition}};
  RenderItemScroll(strip);
  const auto gains = Gains(strip);
  // The piece and its gains are captured by value: data is a reference to the caller's entry, and
  // the click or the answer to the question comes after this method has returned.
  View->TakeApartButton->onClick.Add(this, [this, data, gains] {
    if (!AsksWhenBroken(*data.ItemDefine)) {
      TakeApart(data, gains);
      return;
    }
    UIUtils::MsgWindowAsk(ToLanguage(kAskTakeApart), {this, [this, data, gains] { TakeApart(data, gains); }}, {});
  });
  View->OneKeyTakeApartButton->onClick.Add(this, [this] { OpenOneKey(true); });
}

// The parameters are taken by value because the coroutine still uses them after waiting for the
// reply, when the caller's objects may be gone.
Task<> BlackSmithWindow::TakeApart(BlackSmithEquipListData data, List<UIUtils::ItemConfigIdAndNumber> gains) {
  const auto reply =
      co_await SendWithAwaiter<SC_OperState>(this, CS_ItemCut{.ItemId = data.Item->id, .Type = kTakeApartType}, true);
  // Success takes three things: the request went through, it has a body, and its State is 1. The
  // gains shown afterwards are those computed for the strip, not read from this reply.
  if (!reply.IsSuccess() || !reply.Result || reply.Result->State != 1) {
    Tip(kTakeApartFailed);
    co_return;
  }
  Tip(kTakenApart);
  AudioManagerExtension::PlaySound(AC_Audio::Items::fenjie);
  UIUtils::ShowItemGotWindow(std::move(gains), false);
}

// Asks the server what the piece would give, then fills the strip and connects the buttons. The
// reply may come late, so what was selected at the start is compared again before anything is
// drawn.
Task<> BlackSmithWindow::ShowRecycleing(BlackSmithEquipListData data) {
  if (!data.Item) co_return;
  ShowTakApartAndRecycle(*data.Item);
  // Cleared before the request, so that a click made while the preview is pending cannot recycle
  // the piece selected before. The new handlers are added once the reply has been accepted.
  View->RecycleButton->onClick.Clear();
  View->OneKeyRecycleButton->onClick.Clear();
  ShowNode(View->RecycleButton->node->Parent(), true);
  ShowNode(View->OneKeyRecycleButton->node->Parent(), true);
  // Selecting piece A takes ticket 1 and piece B ticket 2; when A's reply arrives last, 1 no
  // longer equals 2 and it is dropped. The tab is kept as well, since moving to a tab without
  // previews leaves the ticket unchanged.
  const int32_t ticket = ++_previewTicket;
  const BlackSmithType tab = SelectedBlackSmithType();
  const auto reply = co_await SendWithAwaiter<SC_GetCutResult>(
      this, CS_GetCutResult{.ItemId = data.Item->id, .Type = kRecycleType}, true);
  if (!reply.IsSuccess() || !reply.Result) {
    Log::Info("{}", ToLanguage(kPreviewFailed));
    co_return;
  }
  // A preview answered after the player moved on belongs to no strip shown now.
  if (ticket != _previewTicket || tab != SelectedBlackSmithType()) co_return;
  List<ScrollItemData> strip;
  for (const auto& entry : reply.Result->Data) {
    Log::Info("recycle gives {} x{}", entry->ItemModelId, entry->ItemNum);
    strip.push_back({.ItemDefine = Items().GetItemDefineByID(entry->ItemModelId),
                     .Num = entry->ItemNum,
                     .ScrollViewItemType = ScrollViewItemType::ShowNumOfDeFinition});
  }
  RenderItemScroll(strip);
  ShowNode(View->CanNotRecycleLabel, strip.empty());
  const auto gains = Gains(strip);
  // An empty gains list ends here with a tip, before any question or request.
  View->RecycleButton->onClick.Add(this, [this, data, gains] {
    Log::Info("OnReCycle");
    if (gains.empty()) return Tip(kNothingBack);
    if (!data.ItemDefine || !AsksWhenBroken(*data.ItemDefine)) {
      RecycleEquip(data, gains);
      return;
    }
    UIUtils::MsgWindowAsk(ToLanguage(kAskRecycle), {this, [this, data, gains] { RecycleEquip(data, gains); }}, {});
  });
  View->OneKeyRecycleButton->onClick.Add(this, [this] { OpenOneKey(false); });
}

// Uses the same message as the one-key window, but with the id of one piece where that window
// sends grades.
Task<> BlackSmithWindow::RecycleEquip(BlackSmithEquipListData data, List<UIUtils::ItemConfigIdAndNumber> gains) {
  const auto reply = co_await SendWithAwaiter<SC_OperState>(this, CS_EquipRecovery{.ItemId = data.Item->id}, true);
  if (!reply.IsSuccess() || !reply.Result || reply.Result->State != 1) {
    Tip(kRecycleFailed);
    co_return;
  }
  Tip(kRecycled);
  AudioManagerExtension::PlaySound(AC_Audio::Items::fenjie);
  UIUtils::ShowItemGotWindow(std::move(gains), false);
}

}  // namespace game
