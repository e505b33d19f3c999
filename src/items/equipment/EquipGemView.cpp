/*
 * Fills the gem page from the piece a hero wears at one body position, and handles the buttons of
 * its socket rows. The page looks the piece up on each showing and passes it to five pooled rows;
 * a row reads its socket's cell and turns on the parts for one of four states: outside the socket
 * count, not opened, empty or filled. The buttons send requests through the item manager or open a
 * window. While the page is enabled, the manager's item change event makes it show the piece
 * again. The header mark and the information line are separate components that use the same gem
 * lookups.
 */
#include "items/equipment/EquipGemView.h"

#include <array>

#include "assets/AC_UI.h"
#include "common/text/Format.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/items/Equipment.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "items/ItemManager.h"
#include "items/blacksmith/BlackSmithManager.h"
#include "items/blacksmith/GemSocketWindows.h"
#include "items/equipment/EquipWindow.h"
#include "items/model/ItemBase.h"
#include "network/GameDocument.h"
#include "protocol/items/Items.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Navigation.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(EquipGemListItem, Component,
          FIELDS(desTxt, pemNameTxt, properNameTxt, properValTxt, notOpenObj, upgradeObj, lockObj, IconImg, addImg,
                 HoleBtn, addBtn, replaceBtn, upgradeBtn, holeOpenerIcon, holeOpenerBg, holeOpenerNumText),
          OPTIONAL(unlockEff, upGradeEff, fullUnlockConsum), ACTIONS(OnOpenerClicked, OnGem, OnUnlockHole, OnUpgrade));
COMPONENT(EquipGemView, Component, FIELDS(itemMod), OPTIONAL(info));
COMPONENT(EquipGemHole, Component, FIELDS(Icon), OPTIONAL(Lock));
RECORD(UIGemItem::TransformData, FIELDS(icon, title, desc, value));
COMPONENT(UIGemItem, Component, FIELDS(data));

namespace {

// Indexed by socket position. The page numbers its rows from 1, so they use 0, 21, 41, 61 and 81,
// and the first entry is not reached from there.
constexpr std::array<int32_t, 9> kUnlockLevels{0, 0, 21, 41, 61, 81, 101, 111, 121};

ItemManager& Items() { return *GameDocument::Instance()->ItemManager; }

std::string QualityCode(int32_t grade) {
  const Maybe<const ItemQuatityDefine> quality = TableLoaderExtension::ToItemQuatityDefine(grade);
  return quality ? quality->Code : std::string();
}

// The effects are optional fields of the row, so an unset one is skipped.
void Play(const Ref<ParticleSystem>& effect) {
  if (effect) effect->Play();
}

}  // namespace

// ---- A socket row

void EquipGemListItem::HideAll() {
  // A row is reused for other pieces and states, so each showing first turns these parts off and
  // the chosen state then turns on its own. A part added to one state has to be turned off here
  // too, or it stays visible in the next.
  for (const Ref<Text>& text : {desTxt, pemNameTxt, properNameTxt, properValTxt}) text->node->SetActive(false);
  for (const Ref<Node>& part : {notOpenObj, upgradeObj, lockObj}) part->SetActive(false);
  IconImg->node->SetActive(false);
  for (const Ref<Button>& button : {addBtn, replaceBtn, upgradeBtn, HoleBtn}) button->node->SetActive(false);
  addImg->node->SetActive(false);
}

void EquipGemListItem::Show(Ptr<ItemBase> equip, int pos, bool within) {
  _equip = std::move(equip);
  _pos = pos;
  node->SetName(Format("socket{0}", pos));
  thisGem = BlackSmithManager::GetGemBean(_equip, pos);
  HideAll();
  // The socket count is tested first, so a position beyond it shows as not open whatever its cell
  // holds. After that, a null cell is a socket still to be opened, a ValId above 0 is the gem
  // inside, and any other cell is open and empty.
  if (!within) {
    notOpenObj->SetActive(true);
    if (const auto text = notOpenObj->GetInChildren<Text>()) {
      text->SetText(FormatText(kUnlockAt, EquipGemView::GetUnLockLevels(pos)));
    }
    lockObj->SetActive(true);
  } else if (!thisGem) {
    ShowLockedState();
  } else if (thisGem->ValId > 0) {
    ShowHaveGem();
  } else {
    addBtn->node->SetActive(true);
    addImg->node->SetActive(true);
    desTxt->node->SetActive(true);
    desTxt->SetText(ToLanguage(kEmpty));
  }
}

void EquipGemListItem::ShowLockedState() {
  lockObj->SetActive(true);
  desTxt->node->SetActive(true);
  // The rate is in hundredths of a percent, so 2550 is shown as 25; the integer division drops the
  // fraction.
  desTxt->SetText(FormatText(kRate, BlackSmithHoleWindow::GetHoleRateByHoleIndex(_pos) / 100));
  const Ptr<List<IntPair>> costs =
      ParseExcelStringTool::GetIntVec2(BlackSmithHoleWindow::GetHoleCosumByHoleIndex(_pos), ',', ':');
  // Just the first cost of the cell is shown, and a cell without costs falls back to a default
  // pair.
  const IntPair first = costs && !costs->empty() ? costs->front() : IntPair{};
  // Kept for OnOpenerClicked, which opens the details of this item.
  opernerId = first.x;
  // The two helpers take their arguments in opposite order: count and then item id in the first,
  // item id and then count in the second.
  holeOpenerNumText->SetText(fullUnlockConsum ? UIUtils::GetItemNumHaveAndNeedString(first.y, first.x)
                                              : UIUtils::GetItemNumStringByConfigId(first.x, first.y));
  holeOpenerIcon->SetSprite(UIUtils::GetItemIconByConfigID(first.x));
  const Maybe<const ItemDefine> item = TableLoaderExtension::ToItemDefine(first.x);
  holeOpenerBg->SetSprite(UIUtils::GetItemIconBgByQuatity(item ? item->Grade : 0, UIUtils::ItemIconType::Item));
  HoleBtn->node->SetActive(true);
}

void EquipGemListItem::ShowHaveGem() {
  const Maybe<const ItemDefine> gem = TableLoaderExtension::ToItemDefine(thisGem->ValId);
  IconImg->node->SetActive(true);
  IconImg->SetSprite(UIUtils::GetItemIconByConfigID(thisGem->ValId));
  replaceBtn->node->SetActive(true);
  // The icon and the replace button are already on, so a gem without an item row can still be
  // replaced; its name, attribute and upgrade are left out.
  if (!gem) return;
  pemNameTxt->node->SetActive(true);
  pemNameTxt->SetText("<color=#" + QualityCode(gem->Grade) + ">" + ToLanguage(gem->NameId) + "</color>");
  const auto entity = BlackSmithManager::GetGemEntity(*gem);
  const auto attribute = entity ? BlackSmithManager::GetAttrNameAndNumberOfGem(*entity) : std::nullopt;
  properNameTxt->node->SetActive(true);
  properValTxt->node->SetActive(true);
  // Written even without an attribute, so that the texts of a gem shown earlier do not remain.
  properNameTxt->SetText(attribute ? attribute->first : std::string());
  properValTxt->SetText(attribute ? Format("+{0}", attribute->second) : std::string());
  if (CanUpgrade(*gem)) {
    upgradeBtn->node->SetActive(true);
    upgradeObj->SetActive(true);
  }
}

// The inlaid gem counts as one of those the fusion uses. With a Num of 3, two more in the bag are
// enough, and upGradeGemNeedNum becomes 2. A gem without a fusion rule cannot be upgraded. On a
// false result the needed number keeps its old value, so it is to be read only after a true one.
bool EquipGemListItem::CanUpgrade(const ItemDefine& gem) {
  upGradeGemId = gem.Id;
  const int owned = UIUtils::GetItemNumByConfigId(gem.Id);
  const Maybe<const GemMakeDefine> rule = Items().HighGemIdByLowGemId(gem.Id);
  if (!rule || owned + 1 < rule->Num) return false;
  upGradeGemNeedNum = rule->Num - 1;
  return true;
}

void EquipGemListItem::OnOpenerClicked() { UIUtils::OpenItemDetailWindow(opernerId, false); }

void EquipGemListItem::OnGem() {
  if (!_equip) return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<BlackSmithGemWindow>(kPopUp)) {
    window->Show(_equip->id, _pos, {this, [this] { Play(upGradeEff); }});
  }
}

Task<> EquipGemListItem::OnUnlockHole() {
  if (!_equip) co_return;
  // The row can go away while the request runs, so `node` is tested after the wait, and the effect
  // plays only when the request succeeded.
  if (co_await Items().EquipGemHole(_equip, _pos) && node) Play(unlockEff);
}

void EquipGemListItem::OnUpgrade() { Upgrade(); }

Task<> EquipGemListItem::Upgrade() {
  if (!_equip || !thisGem) co_return;
  const Maybe<const ItemDefine> gem = TableLoaderExtension::ToItemDefine(thisGem->ValId);
  if (!gem) co_return;
  // The number asked for is the one CanUpgrade stored when the row was shown, without the inlaid
  // gem.
  const std::string ask = FormatText(kUpgradeAsk, upGradeGemNeedNum, QualityCode(gem->Grade), ToLanguage(gem->NameId));
  if (!co_await UIUtils::MsgWindowAskAwait(ask)) co_return;
  // The question can stay open for any length of time, so the row and the item's data are checked
  // again before the request.
  if (!node || !_equip->itemData) co_return;
  if (co_await Items().UpgradeGemInEquip(_equip->itemData->Id, _pos) && node) Play(upGradeEff);
}

// ---- A mark of the header

bool EquipGemHole::Show(const Ptr<ItemBase>& item, int pos) {
  const Ptr<EquipCellBean> cell = BlackSmithManager::GetGemBean(item, pos);
  // Hidden before the test, so that the early return leaves no icon of a piece shown earlier.
  Icon->node->SetActive(false);
  if (Lock) Lock->node->SetActive(false);
  if (!cell || cell->ValId < 1) return false;
  Icon->node->SetActive(true);
  Icon->SetSprite(UIUtils::GetItemIconByConfigID(cell->ValId));
  return true;
}

// ---- A socket line of the information page

void UIGemItem::SetTitle(int32_t pos) { data.title->SetText(FormatText(kTitle, pos)); }

void UIGemItem::DefaultData(int32_t pos, bool open) {
  (void)pos;
  data.value->SetText("");
  // The icon is scaled to nothing while its node stays active; ShowData scales it back to 1 for a
  // gem.
  data.icon->node->SetLocalScale(0.0f);
  data.desc->SetText(ToLanguage(open ? kOpen : kClosed));
}

void UIGemItem::ShowData(int32_t gemId, int32_t pos) {
  SetTitle(pos);
  if (gemId == -1) return DefaultData(pos, false);
  if (gemId == 0) return DefaultData(pos, true);
  data.icon->node->SetLocalScale(1.0f);
  const Maybe<const ItemDefine> gem = Items().GetItemDefineByID(gemId);
  // A gem id without an item row clears the sprite and leaves both texts empty.
  data.icon->SetSprite(gem ? AC_UI::GetAssetFromUI<Sprite>(gem->IconName) : nullptr);
  data.desc->SetText("");
  data.value->SetText("");
  const auto entity = gem ? BlackSmithManager::GetGemEntity(*gem) : std::nullopt;
  if (const auto attribute = entity ? BlackSmithManager::GetAttrNameAndNumberOfGem(*entity) : std::nullopt) {
    data.desc->SetText(attribute->first);
    data.value->SetText(Format("+{0}", attribute->second));
  }
}

// ---- The page

int32_t EquipGemView::GetUnLockLevels(int32_t pos) {
  // A position outside the table gives 0 instead of reading past its end.
  if (pos < 0 || pos >= static_cast<int32_t>(kUnlockLevels.size())) return 0;
  return kUnlockLevels[pos];
}

void EquipGemView::OnEnable() { Items().OnItemChangeAction.Add(this, &EquipGemView::Refresh); }

void EquipGemView::OnDisable() {
  // The document or its manager may already be gone when the page is disabled, so both are tested
  // here, unlike on enabling.
  const Ref<GameDocument> document = GameDocument::Instance();
  if (document && document->ItemManager) document->ItemManager->OnItemChangeAction.Remove(this, &EquipGemView::Refresh);
}

void EquipGemView::Show(Ptr<Hero> hero, int pos) {
  _hero = std::move(hero);
  _pos = pos;
  Ptr<ItemBase> worn;
  if (_hero) {
    for (const Ptr<ItemBase>& piece : Items().GetItemOnHero(_hero->Id())) {
      const Maybe<const ItemDefine> row = piece ? piece->GetItemDefine() : nullptr;
      // Body position is compared with the item row's Position, and the first match is taken.
      if (row && row->Position == pos) {
        worn = piece;
        break;
      }
    }
  }
  // Taken off or swapped away meanwhile: the page keeps what it showed.
  if (!worn) return;
  _equip = worn;
  if (info) info->ShowData(_equip);
  const Maybe<const ItemDefine> row = _equip->GetItemDefine();
  // The piece's grade decides the socket count; without a row for it the count is 0 and all five
  // rows show as not open.
  const Maybe<const EquipGemDefine> sockets = row ? TableLoaderExtension::ToEquipGemDefine(row->Grade) : nullptr;
  const int count = sockets ? sockets->Max : 0;
  // The rows are taken from the pool once, on the first showing with a worn piece; later calls
  // refill the same five.
  if (!_pool) {
    _pool = std::make_unique<GoPool<EquipGemListItem>>(itemMod);
    for (int i = 0; i < kRows; ++i) _list.push_back(_pool->Get(true));
  }
  // List indexes start at 0 and socket positions at 1: with a Max of 3, positions 1 to 3 are
  // within the count, 4 and 5 are not.
  for (int i = 0; i < kRows; ++i) _list[i]->Show(_equip, i + 1, i < count);
}

void EquipGemView::Refresh() {
  // An item change can arrive before Show has set a hero, and then there is nothing to refresh.
  if (_hero) Show(_hero, _pos);
}

}  // namespace game
