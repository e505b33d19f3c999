// Finds the mistakes in the sample content that a player would otherwise find by opening a window.

#include <nlohmann/json.hpp>

#include "assets/AC_UI.h"
#include "assets/AssetBundleManager.h"
#include "assets/Catalog.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "engine/bundle/Bundle.h"
#include "engine/scene/Markup.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "support/journey/ClientTest.h"
#include "tools/tablec/Csv.h"
#include "ui/framework/WindowBase.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

namespace fs = std::filesystem;

struct Cell {
  std::string value, place;
};

std::string Shown(const fs::path& file) { return file.lexically_relative(test::SourceDir()); }

std::string_view WordAt(std::string_view text, size_t from) {
  size_t end = from;
  while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
  return text.substr(from, end - from);
}

bool IsText(std::string_view id) {
  const std::optional<int> number = TryParseInt(id);
  return number && LanguageManager::Languages().contains(*number);
}

void AddValues(std::vector<Cell>& cells, const nlohmann::json& value, const std::string& place) {
  if (!value.is_array()) return cells.push_back({value.is_string() ? value.get<std::string>() : value.dump(), place});
  for (const auto& each : value) AddValues(cells, each, place);
}

/// The values of "Table.Column" in the sources of all features; lists count element by element.
std::vector<Cell> Column(const std::string& name) {
  const std::string table = name.substr(0, name.find('.')), column = name.substr(name.find('.') + 1);
  std::vector<Cell> cells;
  for (const char* extension : {".csv", ".json"}) {
    static std::map<std::string, std::vector<fs::path>> sources;
    if (!sources.contains(extension)) sources[extension] = tools::FindSources(test::SourceDir() / "content", extension);
    for (const fs::path& file : sources[extension]) {
      if (file.parent_path().filename() != "tables" || !file.filename().string().starts_with(table + '.')) continue;
      const std::string text = tools::ReadSource(file);
      if (file.extension() == ".json") {
        for (const auto& row : nlohmann::json::parse(text, nullptr, true, true)) {
          if (row.contains(column)) AddValues(cells, row[column], Shown(file));
        }
        continue;
      }
      const std::vector<tools::CsvRow> rows = tools::ParseCsv(Shown(file), text);
      const int index = rows.empty() ? -1 : List<std::string>(rows.front().cells).IndexOf(column);
      for (size_t i = 1; index >= 0 && i < rows.size(); ++i) {
        if (index >= std::ssize(rows[i].cells)) continue;
        const std::string& cell = rows[i].cells[index];
        const auto values =
            cell.starts_with('[') ? nlohmann::json::parse(cell) : nlohmann::json(tools::Split(cell, '|'));
        AddValues(cells, values, rows[i].place.ToString());
      }
    }
  }
  return cells;
}

/// Whether the element shrinks its words to fit, by the theme's `fit` or `caption` style or by its own `bestFit`.
bool ShrinksToFit(const Markup& element) {
  const std::vector<std::string> styles = tools::Split(std::string(element.Value("style")), ' ');
  const auto has = [&](std::string_view style) { return std::ranges::find(styles, style) != styles.end(); };
  return element.Value("bestFit", has("fit") || has("caption") ? "true" : "false") == "true";
}

bool Has(const Markup& element, std::string_view component) {
  const std::vector<std::string> components = tools::Split(std::string(element.Value("component")), ' ');
  return std::ranges::find(components, component) != components.end();
}

/// Whether the element draws one entry of a list: its component is a list's or grid's row.
bool IsRowComponent(const Markup& element) {
  static const std::vector<const TypeInfo*> rows = {TypeInfo::Find("BaseListViewItem"),
                                                    TypeInfo::Find("UIGridItemBase"), TypeInfo::Find("EasyGridItem")};
  for (const std::string& name : tools::Split(std::string(element.Value("component")), ' ')) {
    const TypeInfo* type = name.empty() ? nullptr : TypeInfo::Find(name);
    if (type && std::ranges::any_of(rows, [&](const TypeInfo* row) { return row && type->Is(*row); })) return true;
  }
  return false;
}

class ContentCheck : public test::ClientTest {
 protected:
  ~ContentCheck() override { EXPECT_TRUE(problems_.empty()) << fmt::format("\n{}", fmt::join(problems_, "\n")); }

  void Problem(std::string_view place, std::string_view reason) {
    problems_.insert(fmt::format("{}: {}", place, reason));
  }

  void CheckTemplate(const Template& source) {
    const TemplateReport report = source.Check();
    problems_.insert(report.problems.begin(), report.problems.end());
    for (const auto& use : report.assets) {
      if (!FindAsset(use.name, use.typeName))
        Problem(use.source.ToString(), Concat("no ", use.typeName, " is named ", use.name));
    }
    for (const auto& use : report.texts) {
      if (!IsText(ToText(use.id))) Problem(use.source.ToString(), Concat("there is no text ", use.id));
    }
  }

  void CheckBundle(Bundle& bundle) {
    for (const Bundle::Listing& entry : bundle.Contents()) {
      if (entry.typeName != "Template" && entry.typeName != "Scene" && entry.typeName != "Settings") continue;
      try {
        if (const auto source = bundle.Load(entry.path).As<Template>()) CheckTemplate(*source);
      } catch (const Error& error) {
        Problem(entry.source, error.what());
      }
    }
  }

  void CheckCodeLine(std::string_view line, const std::string& place) {
    line = line.substr(0, line.find("//"));
    constexpr std::string_view kItems = "::Items::";
    for (size_t at = line.find("AC_"); at != line.npos; at = line.find("AC_", at + 1)) {
      const std::string_view catalog = WordAt(line, at);
      if (!line.substr(at + catalog.size()).starts_with(kItems)) continue;
      const std::string_view item = WordAt(line, at + catalog.size() + kItems.size());
      const Ref<AssetContainer> container = AssetContainer::GetContainerByName(catalog.substr(3));
      // Code also names scenes only to tell them apart.
      if (catalog != "AC_Scenes" && !container->IsInContainer(item)) Problem(place, Concat(catalog, " lacks ", item));
    }
  }

  /// Reads every number of a declaration such as `constexpr TextId kYes{10573}, kNo{10574};`.
  void CheckTextIds(std::string_view code, const fs::path& file) {
    constexpr std::string_view kStart = "constexpr TextId ";
    for (size_t start = code.find(kStart); start != code.npos; start = code.find(kStart, start + 1)) {
      const std::string_view declaration = code.substr(start, code.find(';', start) - start);
      for (size_t at = 0; at < declaration.size(); ++at) {
        if (declaration.substr(at).starts_with("//")) at = std::min(declaration.find('\n', at), declaration.size());
        const std::string_view word = WordAt(declaration, at);
        at += word.size();
        if (word.size() < 4 || !TryParseInt(word) || IsText(word)) continue;
        Problem(Concat(Shown(file), ':', std::ranges::count(code.substr(0, start), '\n') + 1),
                Concat("there is no text ", word));
      }
    }
  }

  void CheckReference(const std::string& column, const std::string& target, const std::string& place) {
    const Ref<AssetContainer> container = AssetContainer::GetContainerByName(target);
    if (!container && target != "text" && !target.contains('.')) return Problem(place, "unknown target " + target);
    std::set<std::string> keys;
    if (target.contains('.')) {
      for (const Cell& key : Column(target)) keys.insert(key.value);
    }
    for (const auto& [value, row] : Column(column)) {
      if (value.empty() || value == "0") continue;
      if (container ? container->IsInContainer(value) : target == "text" ? IsText(value) : keys.contains(value))
        continue;
      Problem(row, Concat(column, " is ", value, ", which ", target, " lacks"));
    }
  }

  /// Rows of a list are written once and drawn many times: a label of one that shrank to fit its own words would read
  /// at another size than its neighbours. Inside a row is a `List`'s first child, a `Grid`'s cell, a copy that a grid
  /// count makes, an element written several times by `repeat` and an element whose component draws a list's entry.
  /// Under `EvenLabelSize` the labels of its name shrink together, to the smallest size that any of them needs.
  void CheckListRows(const Markup& element, bool inRow, const std::set<std::string>& spared,
                     std::string_view even = {}) {
    inRow = inRow || element.Find("repeat") || IsRowComponent(element);
    if (Has(element, "EvenLabelSize")) even = element.Value("labelName", "label");
    const std::string_view name = element.Value("name", element.Value("bind"));
    const std::string label = Concat(*element.source.file, ' ', name);
    if (inRow && element.name == "Text" && ShrinksToFit(element) && !spared.contains(label) &&
        (even.empty() || name != even))
      Problem(element.source.ToString(), "a label of a list's row shrinks to fit; let it wrap or widen its column");
    for (size_t i = 0; i < element.children.size(); ++i) {
      const bool row = (element.name == "List" && i == 0) || element.name == "Grid" || Has(element, "UIGridCount");
      CheckListRows(element.children[i], inRow || row, spared, even);
    }
  }

  /// A toggle group colours a label only once its tab turns on or off, so a tab that starts in another colour than the
  /// group's for its state changes colour at the first tap of any tab, and a group that names no colours turns its
  /// labels white, which is none of the palette's.
  void CheckTabColours(const Markup& element, const Markup* group) {
    const std::vector<std::string> components = tools::Split(std::string(element.Value("component")), ' ');
    const auto has = [&](std::string_view name) { return std::ranges::find(components, name) != components.end(); };
    if (group && has("UIToggleItem")) {
      for (const char* colour : {"NormalColor", "SelectColor"}) {
        if (!group->Find(colour)) Problem(group->source.ToString(), Concat("a toggle group of tabs names no ", colour));
      }
      const bool on = element.Value("isOn") == "true";
      const std::string_view wanted = group->Value(on ? "SelectColor" : "NormalColor");
      // The theme's `Tab` writes its label in cream unless told otherwise.
      const std::string_view shown = element.Value("labelColor", element.name == "Tab" ? "cream" : "");
      if (!wanted.empty() && shown != wanted) {
        Problem(element.source.ToString(), Concat("a tab starts ", shown.empty() ? "uncoloured" : shown, " where its ",
                                                  "group colours it ", wanted));
      }
    }
    if (has("UIToggleGroup")) group = &element;
    for (const Markup& child : element.children) CheckTabColours(child, group);
  }

  std::set<std::string> problems_;
};

TEST_F(ContentCheck, TemplatesScenesAndSettings) {
  CheckBundle(*Bundle::BuiltIn());
  for (const auto& file : fs::directory_iterator(AssetBundleManager::AssetBundlesPath())) {
    const auto wrapper = AssetBundleManager::GetAssetBundleWrapper(file.path().stem().string());
    wrapper->Load();
    CheckBundle(wrapper->Content());
  }
}

TEST_F(ContentCheck, AssetsAndTextsThatCodeNames) {
  for (const char* extension : {".h", ".cpp"}) {
    for (const fs::path& file : tools::FindSources(test::SourceDir() / "src", extension)) {
      const std::string code = tools::ReadSource(file);
      CheckTextIds(code, file);
      if (!code.contains("::Items::")) continue;
      int number = 0;
      for (const std::string& line : tools::Split(code, '\n')) CheckCodeLine(line, Concat(Shown(file), ':', ++number));
    }
  }
}

// The window manager loads a window by its class's name, so that name must be a template of the interface. These
// classes are opened nowhere, or serve only as the bases of windows.
TEST_F(ContentCheck, EveryWindowClassHasATemplateOfItsName) {
  const std::set<std::string_view> withoutTemplate = {
      "BattleAnalysisWindow", "CitySkinWindow", "EscortSettingWindow", "EscortTargetWindow",  "LoseWindow",
      "MaskWindow",           "RansomWindow",   "WallRepairWindow",    "CommonTabPageWindow", "GangBaseWindow"};
  const TypeInfo& window = *TypeInfo::Find(typeid(WindowBase));
  for (const fs::path& file : tools::FindSources(test::SourceDir() / "src", ".cpp")) {
    const std::string code = tools::ReadSource(file);
    for (size_t at = code.find("\nCOMPONENT("); at != code.npos; at = code.find("\nCOMPONENT(", at + 1)) {
      const std::string_view name = WordAt(code, at + std::string_view("\nCOMPONENT(").size());
      const TypeInfo* type = TypeInfo::Find(name);
      if (!type || !type->Is(window) || type == &window || withoutTemplate.contains(name)) continue;
      if (!AssetContainer::GetContainerByName("UI")->IsInContainer(name))
        Problem(Shown(file), Concat("the window ", name, " has no template"));
    }
  }
}

// A tab window turns these into items of the interface's catalog, so each must be a name of its table. A window's name
// may carry one parameter after "|", which names no window.
TEST_F(ContentCheck, ActivitiesNameWindowsOfTheInterfacesTable) {
  const std::vector<Cell> cells = Column("Activity.WindowName");
  for (size_t i = 0; i < cells.size(); ++i) {
    const auto& [value, row] = cells[i];
    if (i > 0 && cells[i - 1].place == row) continue;  // the parameter of the name before it
    if (!value.empty() && !AC_UI::TryParse(value)) Problem(row, Concat("AC_UI has no item ", value));
  }
}

TEST_F(ContentCheck, RowsPointAtWhatExists) {
  for (const fs::path& file : tools::FindSources(test::SourceDir() / "content", ".refs")) {
    int number = 0;
    for (const std::string& line : tools::Split(tools::ReadSource(file), '\n')) {
      const std::string place = Concat(Shown(file), ':', ++number);
      std::istringstream words(line.substr(0, line.find('#')));
      if (std::string column, target; words >> column >> target) CheckReference(column, target, place);
    }
  }
}

TEST_F(ContentCheck, ListRowsKeepOneTextSize) {
  // Labels in a box of fixed height, which a second line would leave: each keeps its fit until its row makes room.
  const std::set<std::string> fixedBoxes = {
      "content/army/window/DrillGroundWindow.xml name",
      "content/army/window/DrillGroundWindow.xml classText",
      "content/army/window/DrillGroundWindow.xml state",
      "content/campaign/windows/WarChapterCampItem.xml name",
      "content/campaign/windows/WarMapWindow.xml content",
      "content/city/ui/MyCityUIInterface.xml caption",
      "content/city/windows/BuildLevelUpWindow.xml viewText",
      "content/city/windows/BuildingChooseWindow.xml lockedReason",
      "content/city/windows/HeroSelectToDispatchWindow.xml HeroName",
      "content/city/windows/SpeedUpWindow.xml propName",
      "content/events/windows/AchievementWindow.xml description",
      "content/events/windows/RankActivitView.xml name",
      "content/guild/windows/GangBossWindow.xml who",
      "content/guild/windows/GangFlagWindow.xml label",
      "content/guild/windows/GangHelpWindow.xml what",
      "content/guild/windows/GangHelpWindow.xml who",
      "content/guild/windows/GangJoinWindow.xml name",
      "content/guild/windows/GangPackageWindow.xml name",
      "content/guild/windows/GangPackageWindow.xml e1",
      "content/guild/windows/GangPackageWindow.xml e2",
      "content/guild/windows/GangPackageWindow.xml e3",
      "content/guild/windows/GangPackageWindow.xml e4",
      "content/guild/windows/GangQuestsWindow.xml title",
      "content/guild/windows/GangQuestsWindow.xml description",
      "content/guild/windows/GangScienceWindow.xml name",
      "content/guild/windows/GangShopWindow.xml name",
      "content/guild/windows/GangShopWindow.xml good",
      "content/guild/windows/MassInfoWindow.xml name",
      "content/heroes/window/WishRecordWindow.xml text",
      "content/items/window/BackPackWindow.xml label",
      "content/items/window/ItemMarketWindow.xml word",
      "content/items/window/ItemMarketWindow.xml condition",
      "content/pve/windows/PvpRecordWindow.xml content",
      "content/pve/windows/WorshipWindow.xml name",
      "content/shop/windows/DailyRechargeView.xml DailyRechargeRewardItem:valueLbl",
      "content/worldmap/windows/ArmySpeedUpWindow.xml propName",
      "content/worldmap/windows/WorldDeploymentWindow.xml name"};
  for (const fs::path& file : tools::FindSources(test::SourceDir() / "content", ".xml")) {
    CheckListRows(Markup::Parse(tools::ReadSource(file), Shown(file)), false, fixedBoxes);
  }
}

TEST_F(ContentCheck, TabsStartInTheirGroupsColours) {
  for (const fs::path& file : tools::FindSources(test::SourceDir() / "content", ".xml")) {
    CheckTabColours(Markup::Parse(tools::ReadSource(file), Shown(file)), nullptr);
  }
}

}  // namespace
}  // namespace game
