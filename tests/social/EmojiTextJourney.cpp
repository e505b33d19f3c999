#include "social/chat/EmojiText.h"

#include "assets/AC_UI.h"
#include "common/text/Format.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/GraphicMesh.h"
#include "engine/render/Rendering.h"
#include "engine/render/Texture.h"
#include "engine/scene/Template.h"
#include "support/journey/SandboxClientTest.h"

namespace game {
namespace {

class EmojiTextJourney : public test::SandboxClientTest {
 protected:
  Ref<EmojiText> Show(std::string_view text, std::string_view attributes = R"(fontSize="28" width="520")") {
    const Ref<Node> root =
        InstantiateXml(Concat(R"(<Canvas><Image color="#3a2a1c" size="560 200"><EmojiText name="line" )", attributes,
                              R"(/></Image></Canvas>)"));
    const Ref<EmojiText> label = root->GetInChildren<EmojiText>();
    label->SetText(text);
    Frame(2);
    return label;
  }

  static bool DrawsAtlas(EmojiText& label) {
    const Ref<Texture> atlas = AC_UI::GetAsset<Texture>(AC_UI::Items::emoji_tex);
    return std::ranges::any_of(label.CurrentMesh().parts, [&](const auto& part) { return part.texture == atlas; });
  }
};

TEST_F(EmojiTextJourney, LinksAreColouredAndCountFromTheirShownText) {
  const Ref<EmojiText> label = Show("{a href=pos|12,34}Home at (12,34){/a} is ours");
  EXPECT_EQ(label->GetOutputText(label->Value()), "<color=#33ff33>Home at (12,34)</color> is ours");
  ASSERT_EQ(label->HrefInfos().size(), 1u);
  const auto& link = label->HrefInfos()[0];
  EXPECT_EQ(link.startIndex, 15u);
  EXPECT_EQ(link.endIndex, 15u + 15u);
  EXPECT_EQ(link.content, "pos|12,34");
  ASSERT_EQ(link.boxes.size(), 1u);
  EXPECT_FLOAT_EQ(link.boxes[0].x, label->CharacterBox(15).x);
  EXPECT_FALSE(DrawsAtlas(*label));
  // The underline is the last quad drawn: from 6 units left of the link to 4 right of it, its lower edge 5 units under
  // the link's box, 0.1 of the font size thick.
  const auto& vertices = label->CurrentMesh().vertices;
  ASSERT_GE(vertices.size(), 4u);
  Vec2 low{1e9f}, high{-1e9f};
  for (size_t i = vertices.size() - 4; i < vertices.size(); ++i) {
    low = glm::min(low, Vec2(vertices[i].position));
    high = glm::max(high, Vec2(vertices[i].position));
  }
  const Rect box = link.boxes[0];
  EXPECT_NEAR(low.x, box.x - 6, 0.01f);
  EXPECT_NEAR(high.x, box.x + box.width + 4, 0.01f);
  EXPECT_NEAR(low.y, box.y - 5, 0.01f);
  EXPECT_NEAR(high.y - low.y, 2.8f, 0.01f);
  // A tap on the underline's strip under the link's box is no tap on the link.
  int tapped = 0;
  label->onHrefClick = [&](const std::string&) { ++tapped; };
  Tap(CanvasSpace::LocalToScreen(label->node, Vec2{box.Center().x, box.y - 3}));
  EXPECT_EQ(tapped, 0);
  Tap(CanvasSpace::LocalToScreen(label->node, box.Center()));
  EXPECT_EQ(tapped, 1);

  // Plain text is drawn as the text element draws it.
  const std::string plain = "[nokey] stays, and so does [smile with words]";
  label->SetText(plain);
  const Ref<Text> twin = InstantiateXml(R"(<Text fontSize="28" width="520"/>)", label->node->Parent())->Get<Text>();
  twin->SetText(plain);
  Frame();
  EXPECT_TRUE(label->EmojiCharacters().empty());
  EXPECT_TRUE(label->HrefInfos().empty());
  ASSERT_EQ(label->CurrentMesh().vertices.size(), twin->CurrentMesh().vertices.size());
  for (size_t i = 0; i < twin->CurrentMesh().vertices.size(); ++i) {
    EXPECT_EQ(label->CurrentMesh().vertices[i].uv, twin->CurrentMesh().vertices[i].uv) << i;
  }
}

TEST_F(EmojiTextJourney, AnEmojiTakesOneSquareAndLinksAfterItFollowTheDrawnCharacters) {
  const Ref<EmojiText> label = Show("[crown][smile] {a href=joinGang|101}Oak Shield{/a}");
  EXPECT_EQ(label->EmojiCharacters(), (List<size_t>{0, 1}));
  ASSERT_EQ(label->HrefInfos().size(), 1u);
  const auto& link = label->HrefInfos()[0];
  // Two squares and a space, then the colour tag.
  EXPECT_EQ(link.startIndex, 3u + 15u);
  const Rect first = label->CharacterBox(link.startIndex);
  ASSERT_EQ(link.boxes.size(), 1u);
  EXPECT_FLOAT_EQ(link.boxes[0].x, first.x);
  EXPECT_NEAR(label->CharacterBox(1).x - label->CharacterBox(0).x, 28, 1);  // one square each
  EXPECT_TRUE(DrawsAtlas(*label));

  // Off the pixel grid emoji are drawn all the same.
  label->node->SetAnchoredPosition({0.37f, 0.41f});
  label->SetMeshDirty();
  Frame();
  EXPECT_TRUE(DrawsAtlas(*label));
  Picture("TestEmojiTextChatLine");

  // Without rich text keys and tags show as written.
  label->SetRichText(false);
  Frame();
  EXPECT_TRUE(label->EmojiCharacters().empty());
  EXPECT_FALSE(DrawsAtlas(*label));
}

TEST_F(EmojiTextJourney, ALinkThatWrapsHasABoxPerLineAndATapFindsIt) {
  const Ref<EmojiText> label =
      Show("Muster [sword] {a href=mass|7:2:9}at the old watchtower by the river ford{/a} tonight",
           R"(fontSize="24" width="260")");
  ASSERT_EQ(label->HrefInfos().size(), 1u);
  const auto boxes = label->HrefInfos()[0].boxes;
  ASSERT_EQ(boxes.size(), 3u);  // one per line
  EXPECT_GT(boxes[0].y, boxes[1].y);

  std::vector<std::string> tapped;
  label->onHrefClick = [&](const std::string& content) { tapped.push_back(content); };
  const Vec2 inside = CanvasSpace::LocalToScreen(label->node, boxes[1].Center());
  Tap(inside);
  EXPECT_EQ(tapped, std::vector<std::string>{"mass|7:2:9"});
  Tap(CanvasSpace::LocalToScreen(label->node, label->CharacterBox(0).Center()));  // "M" is no link
  EXPECT_EQ(tapped.size(), 1u);
  Picture("TestEmojiTextWrappedLink");
}

}  // namespace
}  // namespace game
