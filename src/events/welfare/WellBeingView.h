#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "engine/scene/Asset.h"
#include "ui/lists/UIGridCount.h"
#include "ui/tabs/CommonTabPageWindow.h"

namespace proto {
struct SC_GetWellbeingPanel;
}  // namespace proto

namespace engine {
class Text;
}  // namespace engine

namespace game {

class HeroStateAndObjectsToShowProfile;
class ItemShowView;
class SpriteNumGroup;
class UISelectGroup;

/// One welfare step: its gold, its conditions and the counter it waits for, and a look for its state.
class WellBeingListItem : public UIGridItemBase {
  REFLECTED;

 public:
  struct Parts {
    REFLECTED;
    Ref<ItemShowView> item;
    Ref<Text> content, num;
    Ref<UISelectGroup> select;
    Ref<Node> GotBtn;
  } ui;
  AssetRef<HeroStateAndObjectsToShowProfile> HeroStateAndStateNameProfile;
  Maybe<const WellbeingDefine> define;

  void ShowData(const std::any& value) override;
  void ShowData(Maybe<const WellbeingDefine> row);
  /// -1 claimed, 0 not yet, 1 claimable; any other value keeps the look.
  void SetState(int32_t state);
  Task<> WellBeingBtn();
  /// The conditions and the counter of a step, as its text reads.
  std::string Content(const WellbeingDefine& row) const;

 private:
  std::string Coloured(std::string_view text, int heroState) const;
};

/// The welfare page: the counter, and every step of the welfare table with its state.
class WellBeingView : public Component, public CommonTabPageWindow::ITabPagePrefab {
  REFLECTED;

 public:
  Ref<UIGridCount> gridCount;
  Ref<SpriteNumGroup> numGroup;

  void OnAddPage(int pageCode, const std::any& param) override;
  Task<bool> WaitForShow() override;
  bool AllowExit() override;
  void ShowData(const Ptr<SC_GetWellbeingPanel>& panel);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
