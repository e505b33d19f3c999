#pragma once

#include "common/Prelude.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

struct LinkPackClientData;

/// A pack inside the chain: its goods preview, former and current price, and a cover while the pack before is unbought.
class LinkPackItem : public Component {
  REFLECTED;

 public:
  Ref<Image> img_Icon, img_delline, img_Mask;
  Ref<Text> text_Title, text_Show, text_Buy, text_lock, text_Zhekou, text_Yigoumai;
  Ref<Node> text_Parent;
  Ref<Button> btn_Buy;
  Maybe<const LinkPackClientData> currentdata;

  void SetData(Maybe<const LinkPackClientData> data);
  void OnIconClick();
  void OnBuy();
};

/// The chain's final pack: it stays in view while the chain is bought, and closes the window once it is bought.
class LinkPackItemLast : public Component {
  REFLECTED;

 public:
  Ref<Image> img_Icon, img_delline, img_Lock;
  Ref<Text> text_Desc, text_Show, text_Buy, text_lock, text_Zhekou;
  Ref<Node> text_Parent;
  Ref<Button> btn_Buy;
  Maybe<const LinkPackClientData> currentdata;

  void SetData(Maybe<const LinkPackClientData> data);
  void OnIconClick();
  void OnBuy();
};

/// The linked packs: the pack to buy now, the one after it, and the final pack, with an arrow between.
class LinkPackWindow : public WindowBase {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<LinkPackItem> itemFirst, itemSecond;
    Ref<LinkPackItemLast> itemLast;
    Ref<Image> img_Jiantou;
  } tData;

  /// Asks for the panel; the window closes when it cannot be had.
  Task<> ShowUI();
  void OnDataReceive();
  void SetUIData();

 protected:
  void DoEnable() override;
  void DoDisable() override;
};

}  // namespace game
