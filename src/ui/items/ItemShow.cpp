/*
 * Fills a picker row and builds the parts its template lacks. Each way of showing an item makes
 * sure that the parts exist, gives the item to the controller and lets it draw into this row.
 * ReBuildView clones the hero-style parts from the ordinary ones, so a template without those
 * simply goes without the clones.
 */
#include "ui/items/ItemShow.h"

#include "items/model/ItemBase.h"

#include "assets/AC_UI.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "engine/text/TextEffects.h"
#include "ui/framework/PointerHelpers.h"
#include "ui/helpers/Navigation.h"
#include "ui/items/ItemShowControler.h"

namespace game {
namespace {

constexpr Vec2 kIconSize{72, 72};
constexpr Vec2 kHeroIconSize{85, 85};

}  // namespace

COMPONENT(ItemShow, BaseListViewItem,
          OPTIONAL(hideWhenEnglish, viewNum, viewName, viewDec, vItemLevel, selectImg, viewIcon, HeroIcon, ItemBG,
                   HeroBg, ItemButton, ViewButton, VItemLevelGameObject, ItemIconHead, ItemIconHeadImg,
                   EquipStrenthText));

void ItemShow::OnCreate() { _con = New<ItemShowControler>(); }

void ItemShow::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  if (!viewBuilded_) ReBuildView();
  // An entry of another type, or a null one, leaves the previous item on the row.
  if (const auto entry = DataAs<Ptr<ItemBase>>(data); entry && *entry) {
    itemBase = *entry;
    show(static_cast<int>(itemBase->ModelID()), itemBase->ItemNumer());
    itemNum = itemBase->ItemNumer();
  }
  // The controller's selected flag is not reset here, so disabling the image is what hides the
  // mark on a reused row.
  if (selectImg) selectImg->SetEnabled(false);
}

// The parts are built before the first drawing, so that a fragment shown first has its hero-style frame.
void ItemShow::show(int configID, int num) {
  if (!viewBuilded_) ReBuildView();
  ItemConfigID = configID;
  _con->SetConfigID(configID, num)->ShowItemToView(*this);
}

void ItemShow::showItemByConfigID(int itemConfigID, int num) {
  itemNum = num;
  show(itemConfigID, num);
}

void ItemShow::showItemByID(int64_t id) {
  if (!viewBuilded_) ReBuildView();
  _con->SetItemUUID(id)->ShowItemToView(*this);
  // Read back after the lookup, because the long press and Selected work from the config id.
  ItemConfigID = _con->ConfigID;
}

void ItemShow::Selected() {
  if (selectImg) selectImg->SetEnabled(true);
  // The flag must be set before the redraw: ShowItem scales the mark to zero and restores it only
  // when the flag is set.
  _con->SetSelected(true);
  _con->ShowItem(ItemConfigID);
}

void ItemShow::ShowNumber(int number) {
  // Changes the label only; the next draw writes the controller's own count again.
  if (viewNum) viewNum->SetText(number < 1 ? std::string() : std::to_string(number));
}

Ref<Image> ItemShow::CloneImage(Ref<Image> source, std::string_view name) {
  const Ref<Node> copy = source->node->Instantiate(node);
  copy->SetName(name);
  copy->SetLocalScale(source->node->LocalScale());
  copy->SetLocalPosition(source->node->LocalPosition());
  return copy->Get<Image>();
}

void ItemShow::ReBuildView() {
  // Both actions are assigned unconditionally, so a caller's own must be set after the build.
  OnItemLongPressedAction = {this, [this] { UIUtils::OpenItemDetailWindow(ItemConfigID, false); }};
  OnItemClickedAction = {this, [] { Log::Info("clicked"); }};
  AddLongPressListner();
  if (!ItemBG) {
    if (const Ref<Node> frame = node->Find("showItemBG")) ItemBG = frame->Get<Image>();
  }
  if (!HeroBg && ItemBG) {
    HeroBg = CloneImage(ItemBG, "HeroBg");
    HeroBg->SetSprite(AC_UI::GetAssetFromUI<Sprite>("TY040_Head01BG"));
  }
  if (viewIcon) viewIcon->node->SetSize(kIconSize);
  if (!HeroIcon && viewIcon) {
    HeroIcon = CloneImage(viewIcon, "HeroIcon");
    HeroIcon->node->SetSize(kIconSize);
    ItemShowControler::SetHeroHeadCut(HeroIcon);
    HeroIcon->node->SetPivot({0, 1});
    HeroIcon->node->SetAnchoredPosition({0, -7});
    HeroIcon->node->SetSize(kHeroIconSize);
  }
  if (!ItemIconHead && viewNum) {
    const Ref<Node> label = viewNum->node->Instantiate(node);
    label->SetName("IconHead");
    label->SetActive(true);
    label->SetLocalScale(0.8f);
    if (viewIcon) label->SetLocalPosition(viewIcon->node->LocalPosition() + Vec3{2.4f, 31.8f, 0});
    ItemIconHead = label->Get<Text>();
    ItemIconHead->SetText("");
    ItemIconHead->SetAlignment(TextAlign::Center);
  }
  // Done after the label was cloned from the count, so an outline added here goes to the count
  // alone.
  if (viewNum) viewNum->node->GetOrAdd<Outline>()->SetColor(Color{0, 0, 0, 1});
  viewBuilded_ = true;
}

void ItemShow::AddLongPressListner() {
  // A trigger that is already set gets no listeners here, which also keeps a second call from
  // adding them twice.
  if (ItemButton) return;
  const Ref<Node> icon = node->Find("showItemIcon");
  if (!icon) return;
  ItemButton = icon->GetOrAdd<LongPressEventTrigger>();
  // The action is looked up at each press, so replacing it later takes effect. Drawing an item
  // that is not of the hero kind clears this listener and puts the controller's in its place.
  ItemButton->onLongPress.Add(this, [this] { OnItemLongPressedAction(); });
  if (const Ref<Button> button = icon->Get<Button>()) button->onClick.Add(this, [this] { OnItemClickedAction(); });
}

}  // namespace game
