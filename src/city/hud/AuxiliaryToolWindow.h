#pragma once

#include <memory>

#include "ui/framework/WindowBase.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Text;
}

namespace proto {
struct AutoToolProInfo;
}

namespace game {

class ToggleList;

/// What the automation window asks of each settings view.
class IAuxiliaryToolRightItem {
 public:
  virtual ~IAuxiliaryToolRightItem() = default;
  virtual std::string GetName() const = 0;
  virtual void SetShow(bool isShow) = 0;
  virtual Task<> Refresh() = 0;
};

/// One settings view of the automation window, for one tool.
class AuxiliaryToolRightBase : public Component, public IAuxiliaryToolRightItem {
  REFLECTED;

 public:
  int32_t AutoConfigType = 0;
  /// The tab's label and key.
  std::string Name;

  std::string GetName() const override { return Name; }
  void SetShow(bool isShow) override;
  /// Reloads the view from the server.
  Task<> Refresh() override;
};

/// A tool's name as an overview row shows it.
struct IntAndString {
  REFLECTED;
  int32_t type = 0;
  std::string Name;
};

/// One tool in the overview, with its switch.
class AutoToolOverviewItem : public Component {
  REFLECTED;

  List<Ref<Text>> Text1To4;
  Ref<Node> InOpenShowObj, InCloseShowObj;
  List<IntAndString> IntAndStrings;

  void Show(Ptr<AutoToolProInfo> info);
  Task<> OnButtonClicked(int openState);

 private:
  Task<> RequestOpen(int openState);
  Ptr<AutoToolProInfo> _info;
};

/// Every tool, on or off.
class AuxiliaryToolAll : public AuxiliaryToolRightBase {
  REFLECTED;

  Ref<Node> EmptyObj;
  Ref<AutoToolOverviewItem> ItemMod;

  Task<> Refresh() override;

 private:
  std::unique_ptr<GoPool<AutoToolOverviewItem>> pool_;
};

/// The steward: the tools that build, research and gather for the player, a tab each.
class AuxiliaryToolWindow : public WindowBase {
  REFLECTED;

  List<Ref<AuxiliaryToolRightBase>> RightViews;
  Ref<ToggleList> LeftToggles;

  /// Closes again, with a tip, while no tool is unlocked.
  void Show();
  /// Whether any tool but the bought builder is unlocked for this VIP level and month card.
  static bool Check(int vip, int mCard);
  static std::string Des();
  void ShowLeft();
  void OnToggleSelected(const std::string& name);
};

}  // namespace game
