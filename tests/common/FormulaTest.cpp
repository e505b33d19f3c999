/*
 * Runs small Lisp formulas through the interpreter and compares the printed form of their results.
 * The cases go from evaluation down to tokens and parsed trees, then to failures, which must
 * surface as particular exception types, and to formulas that would otherwise run away.
 * Definitions stay in the interpreter between evaluations, which some cases rely on and which
 * makes their order matter. The last test drives the same evaluation through a component that
 * reads its code from a text field.
 */
#include "common/formula/LispRuner.h"
#include "common/formula/VoidLisp.h"
#include "common/text/StringUtils.h"
#include "engine/scene/Template.h"
#include "engine/text/Text.h"
#include "support/EngineTest.h"

namespace game {
namespace {

class Formula : public test::EngineTest {
 protected:
  std::string Eval(std::string_view code) { return lisp.Eval(code)->ToString(); }

  VoidLisp lisp;
};

TEST_F(Formula, Evaluates) {
  lisp.AddValueNumber("sh", 200);
  // The rows share one interpreter, so the n left at 1024 by the loop row is read by the next.
  // That loop ends because a while stops after 1024 passes. No function boom exists, so a row that
  // names it and still succeeds shows that the argument was never evaluated.
  const std::pair<const char*, const char*> cases[] = {
      {"( * sh 1.5 )", "300"},
      {"(list (+) (*) (- 5) (- 9 2 3) (/ 1 0) (+ 0.1 0.2) 1,000 1.50)", "( 0 1 5 4 Infinity 0.3 1000 1.5 )"},
      {"(/ 2 3)", "0.666666666666667"},
      {"(runlist (> 2 1) (< 2 1) (> x -1 (boom)) (openMsgW (boom)))", "( T nil T Nil )"},
      {"(if (> 1 2) (boom) 20)", "20"},
      {"(if t 1 (if 1 2 (if T 3)))", "3"},
      {"(while nil 5)", "while return"},
      {"(list (let n 0) (while T (let n (+ n 1))) n)", "( T T 1024 )"},
      {"(+ n)", "1024"},
      {"(list (q (+ 1 2)) (exec (q (+ 1 2))) (eval \"(+ 1 sh)\") (q ()))", "( ( + 1 2 ) 3 201 ( ) )"},
      {"(list (let op +) (op 1 2) (\"*\" 2 3))", "( T 3 6 )"},
      {"(+ 1 ; one\n 2) (+ 3 4)", "3"},
      {"(print 1 \"a b\")", " 1 \"a b\""},
  };
  for (const auto& [code, value] : cases) EXPECT_EQ(Eval(code), value) << code;
  EXPECT_EQ(Logged(" 1 \"a b\""), 1);
  EXPECT_FALSE(lisp.Eval("(index 1)"));
}

TEST_F(Formula, TokensEndOnlyAtADelimiter) {
  // A quote ends the word before it. A semicolon starts a comment even inside quotes, so ;y\"
  // vanishes up to the line end, and the final word is dropped because no delimiter follows it.
  EXPECT_THAT(VoidLisp::Token("a\"b (c)\"\"\"(\"x;y\"\nz\" lost"),
              testing::ElementsAre("a", "\"b (c)\"", "\"\"", "(", "\"x\nz\""));
}

TEST_F(Formula, TreesOutliveTheirInterpreterAsData) {
  // The interpreter dies at the end of this statement. The tree's data stays readable, but Exec
  // needs the interpreter and throws.
  const Ptr<Met> tree = VoidLisp().GetTree("((1 \"城\" icon) (2.50))");
  EXPECT_EQ(tree->Mets[0]->Mets[1]->MetContent, "城");
  EXPECT_EQ(tree->Mets[0]->Mets[2]->Type, MetType::BaseMat);
  EXPECT_EQ(tree->Mets[1]->Mets[0]->Num, 2.5);
  EXPECT_EQ(tree->Mets[1]->Mets[0]->MetContent, "2.50");
  EXPECT_THROW(tree->Exec(), StateError);
  for (const char* code : {"a (b)", "(a", "((a)"}) EXPECT_FALSE(lisp.GetTree(code)) << code;
}

TEST_F(Formula, EveryFailureIsCatchable) {
  for (const char* code : {"", " ; note", "()", "(if nil 1)", "(-)", "(let x)"}) {
    EXPECT_THROW(Eval(code), IndexError) << code;
  }
  // (index) yields an empty value, which must raise an error wherever it is used instead of being
  // dereferenced.
  for (const char* code : {"(+ (index))", "(if (index) 1 2)", "((index))", "(print (index))", "(list (index))"}) {
    EXPECT_THROW(Eval(code), NoneError) << code;
  }
  EXPECT_THROW(Eval("(+ 1 2"), FormatError);
  EXPECT_THROW(Eval("(boom)"), KeyError);
  EXPECT_THROW(Eval("(let y (let y 1))"), KeyError);
  EXPECT_THAT([&] { Eval("(- 1 z)"); }, testing::ThrowsMessage<Error>(testing::StrEq("not a number:z")));
}

TEST_F(Formula, HostileFormulasFailAndLeaveTheInterpreterUsable) {
  // Each formula grows along another path: nesting, recursion through exec or eval, time and size.
  // Four nested loops of 1024 passes would make about 10^12 steps, so a limit per loop is not
  // enough, and wide doubles on each pass.
  const std::string cases[] = {
      StringUtils::ToRepeatStr("(", 100'000),
      "(list (let f (q (exec f))) (exec f))",
      "(list (let s \"(eval s)\") (eval s))",
      "(while T (while T (while T (while T 1))))",
      "(list (let deep 0) (while T (while T (let deep (list deep)))))",
      "(list (let wide 0) (while T (let wide (list wide wide))) wide)",
  };
  for (const std::string& code : cases) {
    EXPECT_THROW(Eval(code), StateError) << code.substr(0, 60);
    // Uses the same interpreter, so whatever limit stopped the previous formula must start afresh.
    EXPECT_EQ(Eval("(+ 1 2)"), "3");
  }
}

TEST_F(Formula, ARunnerEvaluatesWhatItsFieldShows) {
  constexpr std::string_view kXml =
      R"x(<Node component="LispRuner"><Text bind="CodeText" text="(print (* 2 1.5))"/></Node>)x";
  const Ref<LispRuner> runner = InstantiateXml(kXml)->Get<LispRuner>();
  runner->OnRun();
  EXPECT_EQ(Logged(" 3"), 1);
  runner->CodeText->SetText("(boom)");
  EXPECT_THROW(runner->OnRun(), KeyError);
}

}  // namespace
}  // namespace game
