#pragma once

#include "common/Prelude.h"
#include "protocol/Fwd.h"
#include "social/mail/MailBaseWindow.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class SearchSoldierGroup;
class UIResourceItem;

/// A gathering's report: which resource point, where and when, what the army brought home, and the army.
class CollectWindow : public MailBaseWindow {
  REFLECTED;

 public:
  Ptr<SpecialMailGather> specialMailData;
  Ref<Text> timeLbl, nameLbl, cordLbl;
  Ref<Image> headImg;
  Ref<UIResourceItem> resouceItem;
  Ref<SearchSoldierGroup> soldierGroup;
  Ref<Button> cordBtn;

  void ShowData(Ptr<MailInfo> mailInfo, Ptr<SpecialMail> special, bool show) override;
  void AddListener() override;
  void RemoveListener() override;
  void CordBtn();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

  void InitBaseData();
  void InitSource();
  void InitSoldierGroup();

 private:
  /// The template's picture, for a point this client does not know.
  Ref<Sprite> unknownPoint_;
};

}  // namespace game
