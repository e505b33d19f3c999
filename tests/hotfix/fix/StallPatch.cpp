/*
 * Redefines three Stall operations, and registers a constructor hook, an entry point and a message
 * id through static objects.
 */
#include "../sample/Stall.h"
#include "hotfix/Patch.h"
#include "protocol/app/Language.h"

namespace sample {

int Stall::Tax() { return 2; }
// Builds on the replaced code's result: for 4 items, 40 / 2 = 20.
int Stall::Price(int count) const { return (this->*hotfix::Replaced(&Stall::Price))(count) / 2; }
int Stall::Greeting() const { return (this->*hotfix::Replaced(&Stall::Greeting))() * 3; }

namespace {

void Restock(Stall& stall, int) { stall.stock *= 2; }
const hotfix::AfterConstructor<&Restock> restock;

std::string Shout(std::string words) { return words + "!"; }
const hotfix::EntryPoint shout("hot.Sample", "Shout", &Shout);

const hotfix::HotMessage extra(30001, proto::LanguageInfo::kMessageType);

}  // namespace
}  // namespace sample
