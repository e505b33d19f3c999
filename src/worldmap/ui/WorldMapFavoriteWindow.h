#pragma once

#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Image;
class InputField;
class Text;
class Toggle;
}  // namespace engine

namespace proto {
struct MapFavoriteItem;
}

namespace game {

class WorldMapFavoriteManager;
class WorldMapFavoriteWindow;

/// One bookmark of the favourites list.
class FavoriteListItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<WorldMapFavoriteWindow> _window;
  Ref<Image> _icon;
  Ref<Text> _tagName, _pos;
  Ptr<MapFavoriteItem> data;

  void SetData(const std::any& entry, Ref<ListView> listView) override;
  void OnClick_SelectItem();
};

/// The player's bookmarks by category: the selected one in detail, deleted, shared with the guild or gone to.
class WorldMapFavoriteWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<ListView> _listView;
  Ref<Text> _name, _pos, _type;
  Ref<Image> _icon;
  Ref<Node> _btn1, _btn2, _btn3;
  Ref<Node> _hint, _details, _list;
  /// The tabs; each one's name is its category.
  List<Ref<Toggle>> tabs;
  List<Ptr<MapFavoriteItem>> curData;
  int32_t curType = 0;
  Ptr<MapFavoriteItem> selectData;
  Ref<WorldMapFavoriteManager> manager;

  /// Whether a bookmark of this type shows on the tab of this category.
  static bool InCategory(int32_t category, int32_t type);
  /// The kind of a bookmark, as the details name it.
  static std::string GetShowType(int32_t type);

  void OnAwake() override;
  void DoEnable() override;

  Task<> RefreshList();
  void RefreshList(int32_t type);
  void RefreshState();
  void SetSelectData(Ptr<MapFavoriteItem> data);
  void RefreshItem();
  void ToolStatusSwitch(bool isOn);

  void OnClick_Tab(int32_t category);
  void OnClick_DeleteOne();
  Task<> OnClick_AllDelete();
  Task<> OnClikc_ShareOnce();
  void OnClick_Goto();
  void OnClick_Back();
  void CloseWindow();
};

/// Types a coordinate and takes the map there.
class WorldMapGotoWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<InputField> _inputX, _inputY;

  void Show(int32_t posX, int32_t posY);
  /// A number of the map: 0 for what does not read as one, at most 511.
  static int32_t Confine(std::string_view value);
  void OnChange_PosX(std::string value);
  void OnChange_PosY(std::string value);
  void OnClick_OK();
  void OnClick_Cancel();
};

}  // namespace game
