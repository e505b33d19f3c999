#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// How the engine turns a text id into words. The game's language layer fills it in.
namespace Translation {

/// Until shut-down. Without one, id 7 reads "@7".
void SetSource(std::function<std::string(int id)> source);
/// Has every text that shows an id look it up again.
void Invalidate();
/// Differs from an earlier answer when either of the above was called since.
int Revision();

}  // namespace Translation

/// Words, or the id of some. In a template "@10963" is an id; what code sets is always taken as it stands.
class Translatable {
 public:
  Translatable() = default;
  explicit Translatable(std::string_view words) : words_(words) {}
  static Translatable FromId(int id);

  /// 0 for plain words.
  int Id() const { return id_; }
  /// In the present language.
  const std::string& Words() const;

 private:
  int id_ = 0;
  mutable int revision_ = -1;
  mutable std::string words_;
};

void ParseField(std::string_view text, Translatable& value);

}  // namespace engine
