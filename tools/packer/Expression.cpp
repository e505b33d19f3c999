/*
 * Fills values into texts and computes the expressions written in them. Substitute copies plain
 * text and, at a dollar sign, looks a name up or hands the content of the braces to Evaluate, then
 * applies colour modifiers to the result. Evaluate runs a recursive-descent parser that computes
 * while it reads, with one method per level of precedence from Choice down to Atom. Values pass
 * between the levels as texts, so a number is formatted after each step and parsed again before
 * the next. Unknown names and unreadable expressions end in Fail.
 */
#include "packer/Expression.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools {
namespace {

using Arguments = std::vector<std::string>;

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)); }
bool IsLetterOrDigit(char c) { return std::isalnum(static_cast<unsigned char>(c)); }

// Takes letters and digits only, so an underscore ends a name: $row_2 is the value of row followed
// by _2.
std::string_view WordAt(std::string_view text, size_t start) {
  size_t end = start;
  while (end < text.size() && IsLetterOrDigit(text[end])) ++end;
  return text.substr(start, end - start);
}

// Keeps four decimals, so 1 / 3 becomes 0.3333. Adding 0.0 turns a negative zero into plain zero;
// written as -0 it would count as true. Infinity and NaN fail here, which is how a division by
// zero or the root of a negative number gets reported.
std::string Text(double number) {
  if (!std::isfinite(number)) Fail("the result is not a number");
  return fmt::format("{:.10g}", std::round(number * 1e4) / 1e4 + 0.0);
}

double Value(std::string_view text) {
  double value = 0;
  if (!TryNumber(text, value)) Fail("'{}' is not a number", text);
  return value;
}

const std::string& Lookup(std::string_view name, const Scope& scope) {
  const std::string* value = scope.Find(name);
  if (!value) Fail("'{}' is neither a parameter nor a palette colour", name);
  return *value;
}

// Parsing the colour and writing it again normalises it, so #f80 and #ff8800 share the gradient
// name auto-v-ff8800. An unknown modifier gives nullopt, and Substitute reports it.
std::optional<std::string> Modified(std::string_view color, std::string_view modifier) {
  static const std::map<std::string_view, float> kShades = {
      {"light", 0.3f}, {"lighter", 0.6f}, {"dark", -0.3f}, {"darker", -0.6f}};
  if (auto shade = kShades.find(modifier); shade != kShades.end()) return Rgb::Parse(color).Shaded(shade->second).Hex();
  // The picture that uses one of these gets the gradient's definition; see Svg.cpp.
  for (std::string_view gradient : {"v", "h", "r", "glow", "fade"})
    if (modifier == gradient) return fmt::format("url(#auto-{}-{})", gradient, Rgb::Parse(color).Hex().substr(1));
  return std::nullopt;
}

// Name and argument count are matched together, so a known name with a wrong count reaches the
// failure at the end. Angles are in degrees: sin(30) is 0.5.
std::string Call(std::string_view name, const Arguments& arguments) {
  auto is = [&](std::string_view function, size_t count) { return name == function && arguments.size() == count; };
  auto number = [&](size_t index) { return Value(arguments[index]); };
  constexpr double kDegree = std::numbers::pi / 180;
  if (is("sin", 1)) return Text(std::sin(number(0) * kDegree));
  if (is("cos", 1)) return Text(std::cos(number(0) * kDegree));
  if (is("abs", 1)) return Text(std::abs(number(0)));
  if (is("floor", 1)) return Text(std::floor(number(0)));
  if (is("sqrt", 1)) return Text(std::sqrt(number(0)));
  if (is("min", 2)) return Text(std::min(number(0), number(1)));
  if (is("max", 2)) return Text(std::max(number(0), number(1)));
  // If the limits are crossed the upper one wins, so clamp(5, 8, 3) is 3; std::clamp would be
  // undefined there.
  if (is("clamp", 3)) return Text(std::min(std::max(number(0), number(1)), number(2)));
  // Pads the text as it stands: pad(7, 3) is 007.
  if (is("pad", 2)) return fmt::format("{:0>{}}", arguments[0], static_cast<int>(number(1)));
  if (is("shade", 2)) return Rgb::Parse(arguments[0]).Shaded(Number(arguments[1])).Hex();
  if (is("mix", 3)) return Rgb::Parse(arguments[0]).Mixed(Rgb::Parse(arguments[1]), Number(arguments[2])).Hex();
  if (name == "rand") {
    uint64_t seed = 0;
    // The seed depends on nothing but the argument texts and their order. Unsigned overflow wraps,
    // which is fine for a hash.
    for (char c : fmt::format("{}", fmt::join(arguments, ","))) seed = seed * 131 + static_cast<uint8_t>(c);
    // Rounding down first keeps 0.99997 at 0.9999, where Text alone would make it 1.
    return Text(std::floor(Random(seed).Unit() * 1e4) / 1e4);
  }
  // The index wraps around the choices: pick(4, a, b, c) takes 4 % 3 = 1 and returns b. The size
  // check also keeps the divisor above zero.
  if (name == "pick" && arguments.size() > 1)
    return arguments[1 + static_cast<size_t>(std::abs(number(0))) % (arguments.size() - 1)];
  Fail("there is no function {} of {} arguments", name, arguments.size());
}

// Values are texts; an operator reads them as numbers when it needs to.
class Parser {
 public:
  Parser(std::string_view text, const Scope& scope) : text_(text), scope_(scope) {}

  // Anything but blanks after a complete expression is an error, so "1 2" fails instead of
  // yielding 1.
  std::string Whole() {
    std::string value = Choice();
    if (!Trim(text_.substr(at_)).empty()) Unexpected();
    return value;
  }

 private:
  [[noreturn]] void Unexpected() const { Fail("cannot read '{}' from '{}' on", text_, text_.substr(at_)); }

  void SkipBlanks() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }
  bool Accept(std::string_view token) {
    SkipBlanks();
    // A word must match as a whole, or the operator "or" would be found at the start of a name
    // like "orange". Blanks stay skipped even when the token is refused, and Atom relies on that.
    if (IsLetter(token[0]) ? WordAt(text_, at_) != token : !text_.substr(at_).starts_with(token)) return false;
    at_ += token.size();
    return true;
  }
  void Expect(std::string_view token) {
    if (!Accept(token)) Unexpected();
  }

  // Both branches are computed before one is chosen, so an unknown name fails even in the branch
  // that is not taken. The last branch is a Choice again, which lets conditions be chained.
  std::string Choice() {
    std::string condition = Either();
    if (!Accept("?")) return condition;
    std::string yes = Choice();
    Expect(":");
    std::string no = Choice();
    return IsTrue(condition) ? yes : no;
  }
  // The new operand is computed before the old value is tested. The other way round, || would skip
  // the call once the value is true and leave the operand's text unread. Both does the same for
  // "and".
  std::string Either() {
    std::string value = Both();
    while (Accept("or")) value = Text(IsTrue(Both()) || IsTrue(value));
    return value;
  }
  std::string Both() {
    std::string value = Comparison();
    while (Accept("and")) value = Text(IsTrue(Comparison()) && IsTrue(value));
    return value;
  }
  std::string Comparison() {
    if (Accept("not")) return Text(!IsTrue(Comparison()));
    std::string left = Sum();
    // Equality compares texts, so it works for words and colours too; the ordering operators below
    // need numbers on both sides.
    if (Accept("==")) return Text(left == Sum());
    if (Accept("!=")) return Text(left != Sum());
    // The two-character operators are tried first, since ">" would also match the start of ">="
    // and leave the "=" behind.
    if (Accept(">=")) return Text(Value(left) >= Value(Sum()));
    if (Accept("<=")) return Text(Value(left) <= Value(Sum()));
    if (Accept(">")) return Text(Value(left) > Value(Sum()));
    if (Accept("<")) return Text(Value(left) < Value(Sum()));
    return left;
  }
  std::string Sum() {
    for (std::string value = Product();;) {
      if (Accept("+"))
        value = Text(Value(value) + Value(Product()));
      else if (Accept("-"))
        value = Text(Value(value) - Value(Product()));
      else
        return value;
    }
  }
  // Works from left to right and rounds at each step through Text: 1 / 3 * 3 is 0.9999. The
  // remainder takes the sign of the left side, so -7 % 3 is -1.
  std::string Product() {
    for (std::string value = Atom();;) {
      if (Accept("*"))
        value = Text(Value(value) * Value(Atom()));
      else if (Accept("/"))
        value = Text(Value(value) / Value(Atom()));
      else if (Accept("%"))
        value = Text(std::fmod(Value(value), Value(Atom())));
      else
        return value;
    }
  }
  std::string Atom() {
    if (Accept("-")) return Text(-Value(Atom()));
    if (Accept("(")) {
      std::string value = Choice();
      Expect(")");
      return value;
    }
    if (Accept("'")) {
      size_t start = at_;
      // Without a closing quote this stops at the end of the text, where Expect then fails. Blanks
      // inside the quotes are kept.
      at_ = std::min(text_.find('\'', at_), text_.size());
      std::string value(text_.substr(start, at_ - start));
      Expect("'");
      return value;
    }
    // The dollar sign is optional inside an expression: $size and size mean the same.
    Accept("$");
    if (at_ < text_.size() && IsLetter(text_[at_])) return Named();
    size_t start = at_;
    at_ = std::min(text_.find_first_not_of("0123456789.", at_), text_.size());
    if (at_ == start) Unexpected();
    return Text(Value(text_.substr(start, at_ - start)));
  }
  std::string Named() {
    std::string_view name = WordAt(text_, at_);
    at_ += name.size();
    if (!Accept("(")) return Lookup(name, scope_);
    // At least one argument is read, so empty parentheses are an error.
    Arguments arguments;
    do arguments.push_back(Choice());
    while (Accept(","));
    Expect(")");
    return Call(name, arguments);
  }

  std::string_view text_;
  const Scope& scope_;
  size_t at_ = 0;
};

}  // namespace

// The innermost scope that has the name wins, so a loop variable hides a palette colour of the
// same name. The pointer refers into that scope's map and must not outlive it.
const std::string* Scope::Find(std::string_view name) const {
  if (auto found = values.find(name); found != values.end()) return &found->second;
  return outer ? outer->Find(name) : nullptr;
}

std::string Evaluate(std::string_view expression, const Scope& scope) { return Parser(expression, scope).Whole(); }

bool IsTrue(std::string_view value) { return !value.empty() && value != "0" && value != "false" && value != "none"; }

// A value that was filled in is not searched for dollar signs again.
std::string Substitute(std::string_view text, const Scope& scope) {
  std::string out;
  for (size_t dollar; (dollar = text.find('$')) != text.npos;) {
    out += text.substr(0, dollar);
    text.remove_prefix(dollar + 1);
    std::string value;
    if (text.starts_with('{')) {
      // The first closing brace ends the expression, even one inside quotes.
      size_t close = text.find('}');
      if (close == text.npos) Fail("'${{' is not closed");
      value = Evaluate(text.substr(1, close - 1), scope);
      text.remove_prefix(close + 1);
    } else if (!text.empty() && IsLetter(text[0])) {
      std::string_view name = WordAt(text, 0);
      value = Lookup(name, scope);
      text.remove_prefix(name.size());
    } else {
      // A doubled dollar sign gives one, and a single one before anything but a letter or brace
      // stays as it is.
      value = "$";
      if (text.starts_with('$')) text.remove_prefix(1);
    }
    // Modifiers can be chained, as in $gold.dark.v. A gradient ends the chain because its value
    // begins with "url", and after a value that is no colour the dot is plain text, as in
    // $name.png.
    while (value.starts_with('#') && text.starts_with('.')) {
      std::string_view modifier = WordAt(text, 1);
      std::optional<std::string> modified = Modified(value, modifier);
      if (!modified) Fail("a colour has no '.{}' (it has: light lighter dark darker v h r glow fade)", modifier);
      value = *modified;
      text.remove_prefix(1 + modifier.size());
    }
    out += value;
  }
  return out.append(text);
}

Rgb Rgb::Parse(std::string_view text) {
  if (!text.starts_with('#') || (text.size() != 4 && text.size() != 7) ||
      text.find_first_not_of("0123456789abcdefABCDEF", 1) != text.npos)
    Fail("'{}' is not a colour: write $name or #rrggbb", text);
  // Integer division gives 1 digit per channel for the 4 characters of #rgb and 2 for the 7 of
  // #rrggbb.
  size_t digits = text.size() / 3;
  auto channel = [&](size_t index) {
    int value = std::stoi(std::string(text.substr(1 + index * digits, digits)), nullptr, 16);
    return static_cast<float>(value) / (digits == 1 ? 15.f : 255.f);
  };
  return {channel(0), channel(1), channel(2)};
}

// The amount is not limited here; Hex clamps whatever leaves the range 0 to 1.
Rgb Rgb::Mixed(Rgb other, float amount) const {
  return {std::lerp(r, other.r, amount), std::lerp(g, other.g, amount), std::lerp(b, other.b, amount)};
}

Rgb Rgb::Shaded(float amount) const {
  return amount >= 0 ? Mixed({1.f, 0.97f, 0.86f}, amount) : Mixed({0.07f, 0.03f, 0.08f}, -amount);
}

std::string Rgb::Hex() const {
  // Rounds to the nearest step: black and white mixed by 0.5 give 127.5, hence 128 and #808080.
  auto byte = [](float channel) { return std::lround(std::clamp(channel, 0.f, 1.f) * 255); };
  return fmt::format("#{:02x}{:02x}{:02x}", byte(r), byte(g), byte(b));
}

}  // namespace tools
