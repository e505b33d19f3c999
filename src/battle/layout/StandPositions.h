#pragma once

#include <map>
#include <string>

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

/// One slot of a layout as the layout editor holds it: its kind (0 the aim point, 1 a unit, 2 a hero unit) and its
/// place in file coordinates, 0 to 1 across the editing field.
struct UnitEntity {
  int32_t unitType = 1;
  Vec2 position{};

  std::string ToString() const;
};

/// A stand-position layout: where the figures of a formation stand around its point, one slot each, in [-1, 1].
/// Slot 0 is the hero's.
class StandPositionDAO {
 public:
  /// Reads the named layout of the stand-file container anew; each coordinate is jittered by up to `randomOffset`.
  static Ptr<StandPositionDAO> GetStandPositionDao(std::string_view fileName, float randomOffset);
  static Task<Ptr<StandPositionDAO>> GetStandPositionDaoAsync(std::string fileName, float randomOffset);
  /// A layout file is the binary layout record, or the editor's CSV text, which starts with a byte-order mark.
  /// Throws `FormatError` for anything else.
  static Ptr<StandPositionDAO> GetDaoByByte(std::string_view bytes, float randomOffset, std::string_view fileName);
  /// The editor's CSV text: its slots in order and the aim point, in file coordinates.
  static List<UnitEntity> ParseCsv(std::string_view text, UnitEntity* aimPoint = nullptr);
  static std::string ToCsv(const List<UnitEntity>& units, const UnitEntity& aimPoint);

  StandPositionDAO();

  int32_t Id() const { return id_; }
  int32_t Count() const { return posArray_.Count(); }
  const std::string& Name() const { return name_; }
  const std::string& ToString() const { return name_; }
  /// Slot `index`. An index past the last slot reads the last slot, and a layout with no slots answers the
  /// formation's own point, so a formation with more figures than its layout has slots still stands together.
  Vec2 GetPoint(int32_t index) const;

 private:
  static int32_t idMark_;

  int32_t id_;
  std::string name_;
  List<Vec2> posArray_;
};

struct OldAndNewStandPositionMap {
  int32_t OldIndex = 0;
  int32_t NewIndex = 0;
};

/// Which slot of a new layout each slot of an old one moves to.
class OldAndNewStandPositionMapPair {
 public:
  /// Greedy, in old-slot order: each old slot takes the nearest free new slot; slot 0 (the hero's) keeps slot 0, and
  /// old slots left without a free one go to 0 as well.
  static OldAndNewStandPositionMapPair GetMapListRealTime(const StandPositionDAO& oldStandPosition,
                                                          const StandPositionDAO& newStandPosition);
  /// A random search, `trials` orderings long, for the assignment of least total distance. Meant for baking offline.
  static OldAndNewStandPositionMapPair GetMapListBake(const StandPositionDAO& oldStandPosition,
                                                      const StandPositionDAO& newStandPosition,
                                                      int64_t trials = kBakeTrials);
  /// An index past the map reads the last entry.
  int32_t GetNewIndexByOldIndex(int32_t OldIndex) const;

  static constexpr int64_t kBakeTrials = 10'000'000;

  List<OldAndNewStandPositionMap> Maps;
  std::string OldName;
  std::string NewName;
};

/// The baked maps between every pair of layouts. The battle maps slots at run time and does not read them.
class BakedMapVisitor {
 public:
  static BakedMapVisitor& LoadBakedMapVisitor();
  /// Reads a baked-maps file; a second map for the same pair of names is logged and the first one kept.
  static std::unique_ptr<BakedMapVisitor> FromBytes(std::string_view bytes);

  /// Throws `KeyError` when either layout has no baked map.
  const OldAndNewStandPositionMapPair& GetMap(const StandPositionDAO& oldPosition,
                                              const StandPositionDAO& newPosition) const;
  std::string ToString() const;

 private:
  std::map<std::string, std::map<std::string, OldAndNewStandPositionMapPair>> maps_;
};

/// Marks a sample layout in a scene; it carries nothing.
class StandPositionSample : public Component {
  REFLECTED;
};

}  // namespace game
