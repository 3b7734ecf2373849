// A link's rectangles (its underline, where a tap finds it) lie on its words where the
// line is drawn: moved by the alignment, mirrored on a line that reads from the right, one
// per wrapped line, at the shrunk size.

#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"

namespace {

using LinkPlacement = UiTest;

struct Field {
  ui::AlignType align = ui::AlignType::Left;
  ui::VertAlignType valign = ui::VertAlignType::Top;
  ui::AutoSizeType autoSize = ui::AutoSizeType::None;
  float width = 300.f, height = 100.f;
};

ui::RichTextField* Make(ui::Root* root, const Field& f, const std::string& text) {
  auto* rt = ui::Create<ui::RichTextField>();
  rt->SetFontSize(20);
  rt->SetAutoSize(f.autoSize);
  rt->SetSize(f.width, f.height);
  rt->SetAlign(f.align);
  rt->SetVerticalAlign(f.valign);
  rt->SetText(text);
  root->AddChild(rt);
  return rt;
}

TEST_F(LinkPlacement, LinksLieOnTheirWordsAsDrawn) {
  const std::string text = "Read <a href=\"rules\">the rules</a>";
  // "Read " is 4 * 10 + 6 wide: the link starts there, from the line's own left end.
  auto at = [](float start) { return start + 46.f; };
  // Each case: how the field aligns, the share of the free width left of the line, the
  // line's top.
  for (const auto& [what, field, shift, top] : {
           std::tuple{"left and top", Field{}, 0.f, 0.f},
           std::tuple{"centred in the middle", Field{ui::AlignType::Center, ui::VertAlignType::Middle}, 0.5f, 40.f},
           std::tuple{"right at the bottom", Field{ui::AlignType::Right, ui::VertAlignType::Bottom}, 1.f, 80.f},
       }) {
    SCOPED_TRACE(what);
    ui::RichTextField* rt = Make(root, field, text);
    const float w = rt->layout().lineX[0].back();
    ASSERT_EQ(rt->links().size(), 1u);
    ASSERT_EQ(rt->links()[0].rects.size(), 1u);
    const ui::Rect r = rt->links()[0].rects[0];
    EXPECT_FLOAT_EQ(r.x, at(shift * (field.width - w)));
    EXPECT_FLOAT_EQ(r.y, top);
    EXPECT_FLOAT_EQ(r.x + r.width, shift * (field.width - w) + w) << "the link ends the line";
  }
}

TEST_F(LinkPlacement, ALineThatReadsFromTheRightHasItsFirstLinkAtItsRightEnd) {
  // "Privacy" and "and" in Arabic: the link opens the line, so it is drawn at the right.
  ui::RichTextField* rt =
      Make(root, Field{}, "<a href=\"p\">\u0633\u064A\u0627\u0633\u0629</a> \u0648 \u0634\u0631\u0648\u0637");
  const auto& xs = rt->layout().lineX[0];
  const float w = xs.back();
  ASSERT_EQ(rt->links().size(), 1u);
  const ui::Rect r = rt->links()[0].rects.at(0);
  EXPECT_FLOAT_EQ(r.x + r.width, w);
  EXPECT_FLOAT_EQ(r.x, w - xs[5]) << "five letters wide, from the right";
}

TEST_F(LinkPlacement, AWrappedOrShrunkLinkKeepsARectangleUnderEachOfItsLines) {
  ui::RichTextField* wrapped =
      Make(root, Field{ui::AlignType::Center, ui::VertAlignType::Top, ui::AutoSizeType::Height, 120.f, 100.f},
           "See <a href=\"t\">terms of use</a>");
  ASSERT_EQ(wrapped->links().size(), 1u);
  const auto& rects = wrapped->links()[0].rects;
  ASSERT_GE(rects.size(), 2u);
  for (size_t i = 0; i < rects.size(); ++i) {
    const auto& xs = wrapped->layout().lineX.at(static_cast<size_t>(rects[i].y / 23.f + 0.5f));
    EXPECT_GE(rects[i].x, (120.f - xs.back()) / 2.f - 0.01f) << "rectangle " << i << " inside its centred line";
    EXPECT_LE(rects[i].x + rects[i].width, (120.f + xs.back()) / 2.f + 0.01f) << "rectangle " << i;
  }
  EXPECT_LT(rects[0].y, rects[1].y);

  ui::RichTextField* shrunk =
      Make(root, Field{ui::AlignType::Left, ui::VertAlignType::Top, ui::AutoSizeType::Shrink, 100.f, 20.f},
           "Read <a href=\"rules\">the rules</a>");
  ASSERT_LT(shrunk->shownFontSize(), 20.f);
  ASSERT_EQ(shrunk->links().size(), 1u);
  EXPECT_FLOAT_EQ(shrunk->links()[0].rects.at(0).height, shrunk->shownFontSize()) << "as tall as the shrunk text";
}

}  // namespace
