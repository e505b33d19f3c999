#pragma once

#include <memory>
#include <string>

#include "common/Prelude.h"

namespace game {

class VoidLisp;

enum class MetType { BaseMat = 0, List = 1, StringMet = 2, Number = 3, CsObject = 4 };

// Something of the embedding code that travels through a formula as a value.
class HostObject {
 public:
  virtual ~HostObject() = default;
  virtual std::string ToString() const = 0;
};

// A node of a parsed formula and, at the same time, a value of the evaluator. Nodes are shared, never copied.
// A tree may be read after its interpreter is gone, but no longer evaluated.
class Met : public std::enable_shared_from_this<Met> {
 public:
  Met(std::weak_ptr<VoidLisp> eviroment, MetType type, std::string content);
  ~Met();

  Ptr<Met> Exec();
  std::string ToString() const;
  // Only the content "T" is true.
  bool IsTrue() const;

  std::string Token;
  List<Ptr<Met>> Mets;
  MetType Type;
  std::string MetContent;
  double Num = 0;
  Ptr<HostObject> Obj;

 private:
  void Write(std::string& text, int depth) const;

  std::weak_ptr<VoidLisp> eviroment_;
};

}  // namespace game
