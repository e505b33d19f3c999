/*
 * Fills the attribute radar from a hero or a soldier stack and draws it as a polygon. Each Show
 * overload writes names and values into the parallel label lists, gathers each value's share of
 * its table maximum and ends by handing the shares to the polygon, which keeps them for its next
 * mesh build. The hero overloads pick their axes by configured rank, while the soldier one takes
 * them in the order of the stack's own attributes.
 */
#include "heroes/window/DimensionPropsPanel.h"

#include <algorithm>

#include "city/troops/Soldier.h"
#include "common/text/Format.h"
#include "config/app/Global.h"
#include "config/army/Armies.h"
#include "config/heroes/Heroes.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "network/GameDocument.h"
#include "protocol/heroes/Heroes.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {

COMPONENT(DrawPolygon, Graphic, OPTIONAL(vertexList, colors));
COMPONENT(DimensionPropsPanel, Component, FIELDS(propClientID, propVal, propName, drawPolygon));

namespace {

constexpr int kLoyalty = 501, kSoldierWeight = 401;
constexpr float kLeast = 0.01f;

// A maximum of 0 gives a share of 0 instead of a division by zero; 30 of 120 gives 0.25. Shares
// above 1 pass through here and are cut only in BuildMesh.
float Share(float value, int max) { return max != 0 ? value / static_cast<float>(max) : 0.f; }

}  // namespace

// ---- The polygon

void DrawPolygon::SetValue(const List<float>& listValue) {
  // On refusal the former values stay, so the polygon keeps its last shape. Surplus values are
  // accepted, and BuildMesh reads only the first ones, one per axis.
  if (listValue.Count() < vertexList.Count()) {
    Log::Error("传入的值数量小于顶点数，无法刷新视图");
    return;
  }
  abilityvalue = listValue;
  SetMeshDirty();
}

void DrawPolygon::BuildMesh(GraphicMesh& mesh) {
  const int n = vertexList.Count();
  // Until the first accepted SetValue the value list is empty, so this returns before the mesh is
  // touched.
  if (n < 3 || abilityvalue.Count() < n) return;
  mesh.Clear();
  const auto corner = [&](int i) {
    // The lower bound keeps a corner just off the centre when its value is 0; a share of 1.5 stops
    // at the axis end.
    const float share = std::clamp(abilityvalue[i], kLeast, 1.f);
    const Color color = i < colors.Count() ? colors[i] : GetColor();
    return mesh.AddVertex(vertexList[i] * share, color);
  };
  // One separate triangle per pair of neighbouring axes. The modulo closes the shape: with six
  // axes the last triangle joins corners 5 and 0.
  for (int a = 0; a < n; ++a) {
    const uint32_t centre = mesh.AddVertex({0, 0}, GetColor());
    const uint32_t first = corner(a);
    mesh.AddTriangle(centre, first, corner((a + 1) % n));
  }
}

// ---- The radar

void DimensionPropsPanel::OnCreate() { LoadProperties(); }

void DimensionPropsPanel::LoadProperties() {
  // Clearing first makes a second load harmless, as when Axis has filled the list before OnCreate
  // runs.
  PropertyDefineList.clear();
  for (const auto row : TableLoader::Config().Property()) PropertyDefineList.push_back(row);
}

Maybe<const PropertyDefine> DimensionPropsPanel::Axis(int rank) {
  // A page filled before it was first shown reaches here before the panel's own creation.
  if (PropertyDefineList.empty()) LoadProperties();
  for (const auto& row : PropertyDefineList) {
    if (row->Rank == rank) return row;
  }
  return nullptr;
}

void DimensionPropsPanel::Show(Ptr<Hero> hero) {
  List<float> shares;
  for (int i = 0; i < propClientID.Count(); ++i) {
    const auto row = Axis(propClientID[i]);
    if (!row) continue;
    const auto key = static_cast<propKey>(row->Id);
    propName[i]->SetText(ToLanguage(row->NameId));
    const int now = hero->GetCurrAttrVal(key);
    // Loyalty reads as current over maximum, such as 80/100. Other properties show the base and a
    // green surplus: base 90 and current 105 give "90 +15", while a current value at or below the
    // base shows the base alone. The share uses the current value either way.
    if (row->Id == kLoyalty) {
      propVal[i]->SetText(Concat(now, "/", row->HeroMax));
    } else {
      const int base = hero->GetBaseAttrVal(key);
      std::string label = std::to_string(base);
      if (now > base) label += ColorUtils::withColor(Concat(" +", now - base), ColorUtils::GREEN);
      propVal[i]->SetText(label);
    }
    shares.push_back(Share(static_cast<float>(now), row->HeroMax));
  }
  drawPolygon->SetValue(shares);
}

void DimensionPropsPanel::Show(const HeroDefine& hero) {
  const auto& roster = *GameDocument::Instance()->HeroTrainManager;
  List<float> shares;
  for (int i = 0; i < propClientID.Count(); ++i) {
    const auto row = Axis(propClientID[i]);
    if (!row) continue;
    const int value = roster.GetBaseAttrVal(hero, static_cast<propKey>(row->Id));
    propName[i]->SetText(ToLanguage(row->NameId));
    propVal[i]->SetText(row->Id == kLoyalty ? Concat(value, "/", row->HeroMax) : std::to_string(value));
    shares.push_back(Share(static_cast<float>(value), row->HeroMax));
  }
  drawPolygon->SetValue(shares);
}

void DimensionPropsPanel::Show(Soldier& soldier) {
  const std::string shown = TableLoader::GlobalConfig().SoldierShowProperty;
  List<float> shares;
  int i = 0;
  for (const auto& [key, base] : soldier.baseAttrProps) {
    // A plain substring test: key 1 is kept whenever the list names 17.
    if (shown.find(std::to_string(static_cast<int>(key))) == std::string::npos) continue;
    const auto row = ToPropertyDefine(key);
    // The index moves on only for an attribute that is drawn, so names, values and shares stay in
    // step. Once the labels run out, the remaining attributes are passed over.
    if (!row || i >= propName.Count()) continue;
    const auto soldierRow = soldier.staticData();
    // The weight comes from the soldier's table row when there is one; the stack's own attribute
    // is the fallback.
    const float value = row->Id == kSoldierWeight && soldierRow ? static_cast<float>(soldierRow->Weight) : base;
    propName[i]->SetText(ToLanguage(row->NameId));
    propVal[i]->SetText(ToText(static_cast<double>(value)));
    shares.push_back(Share(value, row->SolMax));
    ++i;
  }
  drawPolygon->SetValue(shares);
}

}  // namespace game
