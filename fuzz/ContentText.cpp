// Everything that reads patchable text: formulas, table cells and format patterns. Any input may throw an `Error`;
// none may crash, hang or leak.

#include "common/formula/VoidLisp.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Utf8.h"
#include "common/time/DateTime.h"

using namespace game;

namespace {

// Swallows `Error` alone; an exception of another type escapes and ends the run as a finding.
void MayThrow(const std::function<void()>& read) {
  try {
    read();
  } catch (const Error&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::SetHandler([](LogLevel, std::string_view) {});
  // Odd ids have a name and even ones none, so both outcomes of the look-up are reached.
  ParseExcelStringTool::SetAttributeNameLookup([](int id) { return id % 2 ? std::optional("name") : std::nullopt; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ParseExcelStringTool;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  VoidLisp lisp;
  lisp.AddValueNumber("sh", 200);
  MayThrow([&] { lisp.GetTree(text)->ToString(); });
  MayThrow([&] { lisp.Eval(text)->ToString(); });

  MayThrow([&] { ParseAttrPairs(text, "fuzz"); });
  MayThrow([&] { ToIntList(text, ','); });
  // Called without MayThrow, so here even an `Error` would end the run.
  ParseAttrStrToListParas(text);
  ToVec2(text, ':');
  GetIntVec2(text, ',', ':');
  ToStringList(text, ':');

  // The input is the pattern; the arguments offer it an extreme integer, a negative and a tiny
  // real, non-ASCII text and a date.
  MayThrow([&] { Format(text, INT64_MIN, -1234.5678, 1e-30f, "城", DateTime()); });
  DateTime::TryParse(text);
  Utf8::FromBytes({data, size});
  return 0;
}
