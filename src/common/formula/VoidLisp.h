#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/containers/OrderedMap.h"
#include "common/formula/Met.h"
#include "common/text/Format.h"

namespace game {

// A built-in. It gets its arguments unevaluated and evaluates those it needs.
struct LispFunction {
  using Arguments = List<Ptr<Met>>;
  std::function<Ptr<Met>(const Arguments&)> Function;
};

// Evaluates prefix formulas such as "( * sh 1.5 )" and reads nested lists as data. Every failure is thrown.
class VoidLisp {
 public:
  // Formulas come with patchable content, so a bad one must fail rather than overflow the stack or hang the game.
  static constexpr int kMaxDepth = 200;
  static constexpr int kMaxWork = 1 << 20;
  static constexpr size_t kMaxTextSize = 1 << 20;

  VoidLisp();
  VoidLisp(const VoidLisp&) = delete;
  VoidLisp& operator=(const VoidLisp&) = delete;

  Ptr<Met> Eval(std::string_view code);
  // None when the text does not start with a list, or the list is not closed.
  Ptr<Met> GetTree(std::string_view code);
  void AddValueNumber(const std::string& vName, double n);

  // A ';' starts a comment even inside a string, and a last token with no delimiter after it is dropped.
  static List<std::string> Token(std::string_view exp);
  Ptr<Met> getAst(List<std::string> li);
  // Parses the rest of one list, from the current read position.
  Ptr<Met> Ast();
  static void Print(const FormatArg& o);

  Ptr<Met> MakeNode(MetType type, std::string content = "Nil");
  Ptr<Met> MakeNumber(double value);

  OrderedMap<std::string, LispFunction> Functions;
  OrderedMap<std::string, Ptr<Met>> Values;

 private:
  friend class Met;
  class Level;

  Ptr<Met> Call(Ptr<Met> list);
  Ptr<Met> MakeAtom(const std::string& token);
  void AddBuiltIns();
  void Spend(size_t work);

  std::shared_ptr<VoidLisp> self_;  // Owns nothing: nodes watch it to learn that their interpreter is gone.
  List<std::string> tokens_;
  size_t position_ = 0;
  int depth_ = 0;
  size_t work_ = 0;
};

}  // namespace game
