// The entry points that the game calls by name.

#include "common/formula/VoidLisp.h"
#include "config/heroes/Heroes.h"
#include "config/heroes/Skills.h"
#include "hotfix/Patch.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

/// The skill's text with each {formula} worked out. A formula may use `wuli`, `zhili` and `lv`.
std::string GetSkillDes(Maybe<const SkillConifgDefine> skill, Maybe<const HeroDefine>, float wuli, float zhili,
                        Callback<void(std::string)> onException) {
  VoidLisp lisp;
  lisp.AddValueNumber("wuli", wuli);
  lisp.AddValueNumber("zhili", zhili);
  lisp.AddValueNumber("lv", skill->Skilllevel);

  std::string text = ToLanguage(skill->DescriptionId);
  for (size_t open = text.find('{'); open != text.npos; open = text.find('{', open + 1)) {
    const size_t close = text.find('}', open);
    if (close == text.npos) break;
    try {
      text.replace(open, close - open + 1, lisp.Eval(text.substr(open + 1, close - open - 1))->ToString());
    } catch (const Error& error) {
      onException(error.what());
    }
  }
  return text;
}
const hotfix::EntryPoint skillDescription("hot.HotUtils", "GetSkillDes", &GetSkillDes);

}  // namespace
}  // namespace game
