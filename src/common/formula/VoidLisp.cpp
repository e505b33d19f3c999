/*
 * Runs a formula in two steps: the text is cut into tokens and parsed into a tree of nodes, then
 * the tree is evaluated. Met::Exec passes a list to Call, which finds the built-in by name and
 * hands it the unevaluated arguments; the built-in calls Exec again on those it wants. Ast and
 * Call each open a Level, which limits nesting. Values holds the names bound by let or
 * AddValueNumber, and they last from one Eval to the next.
 */
#include "common/formula/VoidLisp.h"

#include "common/Prelude.h"
#include "common/text/Parse.h"

namespace game {

namespace {

using Arguments = LispFunction::Arguments;

constexpr int kMaxLoopRuns = 1024;

double EvalNumber(const Ptr<Met>& node) {
  const Ptr<Met> value = node->Exec();
  if (value->Type != MetType::Number) throw Error("not a number:" + value->MetContent);
  return value->Num;
}

template <class Operation>
double Fold(double start, const Arguments& args, size_t first, Operation operation) {
  for (size_t i = first; i < args.size(); ++i) start = operation(start, EvalNumber(args[i]));
  return start;
}

}  // namespace

// One level of parsing or evaluation. The outermost one starts a fresh work budget.
class VoidLisp::Level {
 public:
  explicit Level(VoidLisp& lisp) : depth_(lisp.depth_) {
    // Throws before the increment, since no destructor runs for a Level that failed to construct;
    // the depth stays balanced.
    if (depth_ >= kMaxDepth) throw StateError("The formula is nested too deeply.");
    // A nested Eval starts at a greater depth, so it keeps spending the budget of the formula
    // around it.
    if (depth_++ == 0) lisp.work_ = 0;
  }
  ~Level() { --depth_; }

 private:
  int& depth_;
};

// The empty deleter makes self_ a mere lifetime mark. The built-ins capture this, so the object
// must stay where it is.
VoidLisp::VoidLisp() : self_(this, [](VoidLisp*) {}) { AddBuiltIns(); }

Ptr<Met> VoidLisp::Eval(std::string_view code) {
  const Ptr<Met> tree = GetTree(code);
  if (!tree) throw FormatError(Concat("The formula is not a closed list: ", code));
  return tree->Exec();
}

Ptr<Met> VoidLisp::GetTree(std::string_view code) { return getAst(Token(code)); }

void VoidLisp::AddValueNumber(const std::string& vName, double n) { Values.Set(vName, MakeNumber(n)); }

List<std::string> VoidLisp::Token(std::string_view exp) {
  List<std::string> tokens;
  std::string pending;
  const auto emit = [&] {
    if (!pending.empty()) tokens.push_back(std::exchange(pending, {}));
  };
  bool inComment = false;
  bool inString = false;
  for (const char c : exp) {
    const bool endsLine = c == '\n' || c == '\r';
    // The line break that ends a comment is handled below as a delimiter, so in "12;x" plus a line
    // break, 12 is still emitted.
    inComment = c == ';' || (inComment && !endsLine);
    if (inComment) continue;

    if (c == '"') {
      if (!inString) emit();
      // The quotes stay in the token: MakeAtom tells the string "12" from the number 12 by them.
      pending += c;
      if (inString) emit();
      inString = !inString;
    } else if (!inString && (c == ' ' || c == '\t' || endsLine)) {
      emit();
    } else if (!inString && (c == '(' || c == ')')) {
      emit();
      tokens.emplace_back(1, c);
    } else {
      pending += c;
    }
  }
  return tokens;
}

Ptr<Met> VoidLisp::getAst(List<std::string> li) {
  tokens_ = std::move(li);
  // Token 0 is the opening bracket tested below, and whatever follows the closed list is ignored.
  position_ = 1;
  return tokens_[0] == "(" ? Ast() : nullptr;
}

Ptr<Met> VoidLisp::Ast() {
  const Level level(*this);
  Ptr<Met> list = MakeNode(MetType::List);
  while (position_ < tokens_.size()) {
    const std::string& token = tokens_[position_++];
    if (token == ")") return list;
    // An inner list left open has used up the tokens, so the null pushed for it is dropped with
    // this list, which also ends as none.
    list->Mets.push_back(token == "(" ? Ast() : MakeAtom(token));
  }
  return nullptr;
}

void VoidLisp::Print(const FormatArg& o) { Log::Info(ToText(o)); }

Ptr<Met> VoidLisp::MakeNode(MetType type, std::string content) { return New<Met>(self_, type, std::move(content)); }

Ptr<Met> VoidLisp::MakeNumber(double value) {
  Ptr<Met> number = MakeNode(MetType::Number);
  number->Num = value;
  return number;
}

Ptr<Met> VoidLisp::MakeAtom(const std::string& token) {
  if (token.size() >= 2 && token.front() == '"' && token.back() == '"') {
    return MakeNode(MetType::StringMet, token.substr(1, token.size() - 2));
  }
  const auto number = TryParseDouble(token);
  Ptr<Met> atom = MakeNode(number ? MetType::Number : MetType::BaseMat, token);
  atom->Num = number.value_or(0);
  return atom;
}

Ptr<Met> VoidLisp::Call(Ptr<Met> list) {
  const Level level(*this);
  Spend(list->Mets.size());
  // A head bound by let stands for its value: after ( let f + ), ( f 1 2 ) gives 3.
  const Ptr<Met> head = list->Mets[0]->Exec();
  const auto builtIn = Functions.Find(head->MetContent);
  if (!builtIn) throw KeyError(Concat("No built-in is named '", head->MetContent, "'."));
  return builtIn->Function(Arguments(list->Mets.begin() + 1, list->Mets.end()));
}

void VoidLisp::Spend(size_t work) {
  work_ += work;
  if (work_ > kMaxWork) throw StateError("The formula takes too long.");
}

void VoidLisp::AddBuiltIns() {
  const auto add = [this](const char* name, auto function) { Functions.Add(name, {std::move(function)}); };
  const auto symbol = [this](std::string name) { return MakeNode(MetType::BaseMat, std::move(name)); };
  const auto collect = [this](const char* content) {
    return [this, content](const Arguments& args) {
      Ptr<Met> list = MakeNode(MetType::List, content);
      for (const auto& arg : args) list->Mets.push_back(arg->Exec());
      return list;
    };
  };
  const auto compare = [symbol](auto holds) {
    return [symbol, holds](const Arguments& args) {
      const double first = args[0]->Exec()->Num;
      return symbol(holds(first, args[1]->Exec()->Num) ? "T" : "nil");
    };
  };

  add("runlist", collect("runlist"));
  add("list", collect("list"));
  add("index", [](const Arguments&) { return Ptr<Met>(); });
  add("eval", [this](const Arguments& args) {
    const Ptr<Met> code = args[0]->Exec();
    // Parsing does not spend by itself, so the text is charged here.
    Spend(code->MetContent.size());
    return Eval(code->MetContent);
  });
  add("exec", [](const Arguments& args) { return args[0]->Exec()->Exec(); });
  add("let", [this, symbol](const Arguments& args) {
    const std::string& name = args[0]->MetContent;
    const bool wasBound = Values.contains(name);
    const Ptr<Met> value = args[1]->Exec();
    wasBound ? Values.Set(name, value) : Values.Add(name, value);
    return symbol("T");
  });
  add("print", [this, symbol](const Arguments& args) {
    std::string text;
    for (const auto& arg : args) {
      const std::string value = arg->Exec()->ToString();
      Spend(value.size());
      text += ' ' + value;
    }
    Print(text);
    return symbol(text);
  });
  add("q", [](const Arguments& args) { return args[0]; });
  add("+", [this](const Arguments& args) { return MakeNumber(Fold(0, args, 0, std::plus())); });
  add("*", [this](const Arguments& args) { return MakeNumber(Fold(1, args, 0, std::multiplies())); });
  // Starts from the first argument: ( - 10 3 2 ) gives 5, and ( - 4 ) gives 4.
  add("-", [this](const Arguments& args) { return MakeNumber(Fold(EvalNumber(args[0]), args, 1, std::minus())); });
  add("/", [this](const Arguments& args) { return MakeNumber(Fold(EvalNumber(args[0]), args, 1, std::divides())); });
  add(">", compare(std::greater()));
  add("<", compare(std::less()));
  add("openMsgW", [symbol](const Arguments&) { return symbol("Nil"); });
  // Evaluates only the branch it picks; a condition of 1 picks the second, as its content is not
  // T.
  add("if", [](const Arguments& args) { return args[args[0]->Exec()->IsTrue() ? 1 : 2]->Exec(); });
  add("while", [this, symbol](const Arguments& args) {
    Ptr<Met> result = symbol("while return");
    for (int runs = 0; runs < kMaxLoopRuns && args[0]->Exec()->IsTrue(); ++runs) {
      // Charges even a body that makes no call; two nested loops of 1024 full runs each thus
      // exceed the budget of 1024 * 1024.
      Spend(1);
      result = args[1]->Exec();
    }
    return result;
  });
}

}  // namespace game
