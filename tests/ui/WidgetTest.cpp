#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"

namespace {

using WidgetTest = UiTest;

// With auto size the field follows its text at once. At size 20 the two-line text is 2 * 20 = 40
// wide and 20 + 3 + 20 = 43 high.
TEST_F(WidgetTest, TextMeasuresDeterministicallyAndAcceptsARendererMeasure) {
  auto* t = ui::Create<ui::TextField>();
  t->SetFontSize(20);
  t->SetText("ab");  // 0.5 of the size per Latin character
  EXPECT_EQ(t->textWidth(), 20.f);
  EXPECT_EQ(t->textHeight(), 20.f);
  EXPECT_EQ(t->size(), (ui::Vec2{20, 20}));  // sized to the text
  t->SetText("中文\nab");                    // CJK advances a full size; two lines 3 apart
  EXPECT_EQ(t->textWidth(), 40.f);
  EXPECT_EQ(t->textHeight(), 43.f);

  // A fixed width wraps.
  t->SetAutoSize(ui::AutoSizeType::Height);
  // Six characters need 60, twice the fixed width, so they break into two lines and only the
  // height follows.
  t->SetWidth(30);
  t->SetText("abcdef");
  EXPECT_EQ(t->layout().lines.size(), 2u);
  EXPECT_EQ(t->height(), 43.f);

  // A renderer's measurer, installed on the stage.
  struct SevenWide final : ui::TextMeasurer {
    // Ignores the format and the wrap width on purpose, so a size of 7 per character by 11 can
    // only have come from this measurer.
    ui::TextMeasure::Layout Measure(std::u32string_view s, const ui::TextFormat&, float) const override {
      ui::TextMeasure::Layout l;
      l.width = static_cast<float>(s.size()) * 7.f;
      l.height = 11.f;
      return l;
    }
  };
  stage->SetTextMeasurer(std::make_shared<SevenWide>());
  t->SetAutoSize(ui::AutoSizeType::Both);
  // The text is set again after each change of measurer, so the checked size comes from a
  // measurement made with the new one.
  t->SetText("abc");
  EXPECT_EQ(t->size(), (ui::Vec2{21, 11}));
  stage->SetTextMeasurer(nullptr);  // back to the stand-in
  t->SetText("abcd");
  EXPECT_EQ(t->size(), (ui::Vec2{40, 20}));

  EXPECT_EQ(t->effectiveFont(), ui::Config::defaultFont());
  t->SetFont("Serif");
  EXPECT_EQ(t->effectiveFont(), "Serif");
}

// Covers where lines may break and then how a box of fixed size shrinks its text. Widths are
// chosen just above or at a limit, so a change in the width of a character or space shows up as a
// different break.
TEST_F(WidgetTest, LinesBreakBetweenWordsAndShrinkFitsTheBox) {
  // Stand-in widths at size 20: a Latin character 10, a space 6, a CJK character 20.
  ui::TextFormat fmt;
  fmt.size = 20.f;
  struct Case {
    std::u32string text;
    float width;
    std::vector<std::u32string> lines;
  };
  // In the second case "ab cdefgh" would be 86 wide, while "cdefgh" is exactly 60 and still fits.
  // In the third, four characters take 40 and a fifth would reach 50. In the fifth, "ab 中" ends at
  // 46 and one more character at 66. A width of 0 turns wrapping off, leaving only the line feed
  // as a break.
  const Case cases[] = {
      {U"ab cd ef", 60.f, {U"ab cd ", U"ef"}},           // "ab cd" is 46 wide; "ef" would end at 72
      {U"ab cdefgh", 60.f, {U"ab ", U"cdefgh"}},         // a word that fits alone moves down whole
      {U"abcdefghij", 45.f, {U"abcd", U"efgh", U"ij"}},  // wider than the box alone: cut
      {U"中文字", 45.f, {U"中文", U"字"}},               // CJK breaks between any two characters
      {U"ab 中文", 50.f, {U"ab 中", U"文"}},
      {U"ab\ncd", 0.f, {U"ab", U"cd"}},
  };
  for (const Case& c : cases) {
    const auto l = ui::TextMeasure::DefaultMeasure(c.text, fmt, c.width);
    // The lines keep their trailing spaces, so joining them gives back the text apart from line
    // feeds.
    EXPECT_EQ(l.lines, c.lines) << ui::EncodeUtf8(c.text) << " in " << c.width;
    if (c.width > 0.f) {
      EXPECT_LE(l.width, c.width) << ui::EncodeUtf8(c.text);
    }
  }
  // Spaces that end a wrapped line take no width: "ab " is as wide as "ab".
  const auto spaced = ui::TextMeasure::DefaultMeasure(U"ab cd", fmt, 30.f);
  // The whole text is 46 wide and breaks after the space. The last position in the first line
  // stays at 20 instead of 26.
  EXPECT_EQ(spaced.lineX[0].back(), 20.f);
  EXPECT_EQ(spaced.width, 20.f);

  // Shrink: wrapped at the width, smaller until it fits; a text that fits keeps its size.
  auto* t = ui::Create<ui::TextField>();
  t->SetFontSize(40);
  t->SetAutoSize(ui::AutoSizeType::Shrink);
  t->SetSize(200, 90);
  t->SetText("short");
  EXPECT_EQ(t->shownFontSize(), 40.f);
  // At size 40 this text is 42 * 20 + 10 * 12 = 960 wide, at least five lines in a box 200 wide,
  // and five lines of 40 cannot fit in a height of 90.
  t->SetText("a question far too long for this little box at forty");
  EXPECT_LT(t->shownFontSize(), 40.f);
  EXPECT_GE(t->shownFontSize(), 16.f) << "never below 40 % of the size";
  EXPECT_LE(t->textWidth(), 200.f);
  EXPECT_LE(t->textHeight(), 90.f);
  EXPECT_GT(t->layout().lines.size(), 1u) << "wrapped before shrinking";
  EXPECT_EQ(t->shownFormat().size, t->shownFontSize());
  EXPECT_EQ(t->size(), (ui::Vec2{200, 90})) << "the box keeps its size";
  t->SetText("short");
  EXPECT_EQ(t->shownFontSize(), 40.f) << "grows back when the text allows";
  t->Dispose();
}

// Braces are shown as written until variables are in use. After a flush a variable without a value
// takes its default, as {max=10} does, and one with neither value nor default stays as written.
TEST_F(WidgetTest, TemplateVariablesFillInOnFlush) {
  auto* t = ui::Create<ui::TextField>();
  t->SetText("{n} of {max=10}, {unknown}");
  EXPECT_EQ(t->displayText(), "{n} of {max=10}, {unknown}");
  t->SetVar("n", "3");
  EXPECT_EQ(t->displayText(), "{n} of {max=10}, {unknown}");  // not until flushed
  t->FlushVars();
  EXPECT_EQ(t->displayText(), "3 of 10, {unknown}");
  t->SetVar("max", "5").SetVar("n", "4").FlushVars();
  EXPECT_EQ(t->displayText(), "4 of 5, {unknown}");
  // Once variables are set, a new text is filled in immediately, without another flush.
  t->SetText("{n}!");  // new text, same variables
  EXPECT_EQ(t->displayText(), "4!");
}

// Markup is turned into plain text first, with entities decoded and a break tag as a line feed,
// and link rectangles are laid out in that text. The second link starts a line, at y = 20 + 3.
TEST_F(WidgetTest, RichTextLinksFireOnClickWithTheirHref) {
  auto* rt = ui::Create<ui::RichTextField>();
  rt->SetFontSize(20);
  rt->SetText("Read <a href=\"rules\">the rules</a> &amp; <b>more</b><br/><a href='faq'>FAQ</a>");
  root->AddChild(rt);
  EXPECT_EQ(rt->plainText(), "Read the rules & more\nFAQ");
  ASSERT_EQ(rt->links().size(), 2u);
  EXPECT_EQ(rt->links()[0].text, "the rules");
  // "Read " is 4 * 10 + 6 wide; the link starts there.
  EXPECT_FLOAT_EQ(rt->links()[0].rects[0].x, 46.f);
  EXPECT_FLOAT_EQ(rt->links()[1].rects[0].y, 23.f);

  std::vector<std::string> hrefs;
  // Listening on the root shows that the link event bubbles. Its data must hold exactly a
  // std::string, since any_cast throws on another type.
  root->On(ui::Events::ClickLink).Add([&](ui::EventContext& ctx) {
    hrefs.push_back(std::any_cast<std::string>(ctx.data));
  });
  stage->Tap(50, 5);  // on "the rules"
  stage->Tap(5, 5);   // on "Read": no link
  stage->Tap(5, 30);  // on "FAQ"
  EXPECT_EQ(hrefs, (std::vector<std::string>{"rules", "faq"}));
}

TEST_F(WidgetTest, TextInputFiltersTypingAndFiresItsEvents) {
  auto* in = ui::Create<ui::TextInput>();
  in->SetRestrict("[0-9]");
  in->SetMaxLength(4);
  std::vector<std::string> seen;
  in->onChanged().Add([&] { seen.push_back("changed " + in->text()); });
  in->onSubmit().Add([&] { seen.push_back("submit"); });
  in->SetText("1");  // by code: no event
  // The letter and the CJK character are dropped, then 2, 3 and 5 fill the field to four
  // characters and the rest is cut. The whole insertion fires one change event.
  EXPECT_TRUE(in->InputText("2a3四567"));
  EXPECT_EQ(in->text(), "1235");
  // Returns false when nothing could be inserted, and fires no change event.
  EXPECT_FALSE(in->InputText("8"));  // full
  EXPECT_TRUE(in->DeleteBackward());
  in->Submit();
  EXPECT_EQ(seen, (std::vector<std::string>{"changed 1235", "changed 123", "submit"}));

  in->SetRestrict("");
  // A maximum of 0 does not mean that nothing fits: the four characters below still go in.
  in->SetMaxLength(0);
  in->SetText("");
  in->InputText("中文ok");
  EXPECT_EQ(in->text(), "中文ok");
  EXPECT_THROW(in->SetRestrict("[a-"), std::logic_error);
}

// Steps one transition through its start, middle and end, then repeats it and stops it early. The
// fade runs over the full 0.4 s, so 0.1 s gives an alpha of 0.25.
TEST_F(WidgetTest, TransitionsPlayByNameAndCompleteOnce) {
  ui::Package::AddPackage("ui/Test");
  auto* dialog = ui::Package::CreateObjectFromURL("ui://Test/Dialog")->As<ui::Component>();
  root->AddChild(dialog);
  ui::Transition* show = dialog->GetTransition("show");
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(show->totalDuration(), 0.4f);
  int done = 0;
  show->Play([&] { ++done; });
  // Play applies the starting values at once, before any time has passed.
  EXPECT_EQ(dialog->alpha(), 0.f);
  stage->Update(0.1f);
  EXPECT_NEAR(dialog->alpha(), 0.25f, 1e-5f);
  stage->Update(0.2f);  // title started moving at 0.2 s from (100, 60) to (100, 80)
  EXPECT_NEAR(dialog->GetChild("title")->y(), 70.f, 1e-4f);
  // The total is now 0.55 s, so both values must rest exactly on their ends and not overshoot.
  stage->Update(0.25f);  // past the end: the rest of the step is not lost
  EXPECT_EQ(dialog->alpha(), 1.f);
  EXPECT_EQ(dialog->GetChild("title")->y(), 80.f);
  EXPECT_FALSE(show->playing());
  stage->Update(1.f);
  EXPECT_EQ(done, 1);

  // Two rounds take 0.8 s: at 0.7 s the second is still running. The callback fires once for the
  // whole play, not once per round.
  show->Play([&] { ++done; }, 2);
  stage->Update(0.7f);
  EXPECT_TRUE(show->playing());
  stage->Update(0.1f);
  EXPECT_EQ(done, 2);

  show->Play([&] { ++done; });
  // The first argument jumps to the final values; the second, false, keeps the completion callback
  // from running.
  show->Stop(true, false);
  EXPECT_EQ(dialog->alpha(), 1.f);
  EXPECT_EQ(done, 2);
}

// Switching sounds off must silence the click without affecting the toggle: two taps give two
// changes but one sound. The player receives the stage volume, 0.5, recorded as 50.
TEST_F(WidgetTest, ButtonsToggleOnClickAndPlayTheirSoundBehindTheSwitch) {
  ui::Package::AddPackage("ui/Test");
  std::vector<std::string> played;
  stage->SetSoundPlayer([&](const std::string& file, float volume) {
    played.push_back(file + " " + std::to_string(static_cast<int>(volume * 100)));
  });
  auto* b = ui::Package::CreateObjectFromURL("ui://Test/Button")->As<ui::Button>();
  root->AddChild(b);
  b->SetMode(ui::ButtonMode::Check);
  int changed = 0;
  b->onChanged().Add([&] { ++changed; });
  stage->SetSoundVolume(0.5f);
  stage->Tap(10, 10);
  EXPECT_TRUE(b->selected());
  stage->SetSoundEnabled(false);
  stage->Tap(10, 10);
  EXPECT_FALSE(b->selected());
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(played, (std::vector<std::string>{"sounds/click.wav 50"}));

  root->PlayOneShotSound("ui://Test/nothing");  // sounds are off: not even looked up
  stage->SetSoundEnabled(true);
  root->PlayOneShotSound("ui://Test/nothing");
  // A missing sound is only a warning, so the fixture's check for errors still passes.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no sound at 'ui://Test/nothing'"));
}

// The controller shows the press while the finger is down, and the release settles it on the page
// for the new selected state.
TEST_F(WidgetTest, ButtonControllerFollowsThePress) {
  ui::Package::AddPackage("ui/Test");
  auto* item = ui::Package::CreateObjectFromURL("ui://Test/Item")->As<ui::Button>();
  root->AddChild(item);
  ui::Controller* state = item->GetController("button");
  stage->TouchBegin(0, 10, 10);
  EXPECT_EQ(*state->selectedPage(), "down");
  stage->TouchEnd(0, 10, 10);
  EXPECT_EQ(*state->selectedPage(), "selected");  // a radio item stays selected
  EXPECT_TRUE(item->selected());
}

// The bar drives its children by their names, "title" and "bar", and takes the fill's own width of
// 400 as full: 50 of 200 gives 100. A value above the maximum still leaves the fill at 400.
TEST_F(WidgetTest, ProgressBarSliderAndComboBox) {
  auto* bar = ui::Create<ui::ProgressBar>();
  auto* title = ui::Create<ui::TextField>();
  title->SetName("title");
  auto* fill = ui::Create<ui::Image>();
  fill->SetName("bar");
  fill->SetSize(400, 20);
  bar->AddChild(title);
  bar->AddChild(fill);
  bar->SetMax(200);
  bar->SetValue(50);
  EXPECT_EQ(title->text(), "25%");
  EXPECT_EQ(fill->width(), 100.f);
  bar->SetTitleType(ui::ProgressTitleType::ValueAndMax);
  EXPECT_EQ(title->text(), "50/200");
  bar->SetValue(500);
  EXPECT_EQ(fill->width(), 400.f);

  auto* slider = ui::Create<ui::Slider>();
  slider->SetSize(100, 20);
  slider->SetWholeNumbers(true);
  root->AddChild(slider);
  std::vector<double> values;
  slider->onChanged().Add([&] { values.push_back(slider->value()); });
  // The slider is 100 wide over values 0 to 100, so x maps straight to the value, and whole
  // numbers turn 25.4 into 25. The release at the same place changes nothing and adds no fourth
  // event.
  stage->TouchBegin(0, 25.4f, 5);
  stage->TouchMove(0, 80, 5);
  stage->TouchMove(0, 400, 5);  // beyond the end: clamped
  stage->TouchEnd(0, 400, 5);
  EXPECT_EQ(values, (std::vector<double>{25, 80, 100}));
  slider->SetValue(-5);
  EXPECT_EQ(slider->value(), 0);

  auto* combo = ui::Create<ui::ComboBox>();
  combo->SetItems({"English", "Français"});
  combo->SetValues({"en", "fr"});
  int picks = 0;
  combo->onChanged().Add([&] { ++picks; });
  // Setting the value by code moves the selection silently; ChooseItem acts like a user's pick and
  // fires the change event.
  combo->SetValue("fr");
  EXPECT_EQ(combo->selectedIndex(), 1);
  EXPECT_EQ(combo->text(), "Français");
  EXPECT_EQ(picks, 0);
  combo->ChooseItem(0);
  EXPECT_EQ(combo->value(), "en");
  EXPECT_EQ(picks, 1);
  // An unknown value clears the selection to -1, whereas an index outside the two items throws.
  combo->SetValue("de");
  EXPECT_EQ(combo->selectedIndex(), -1);
  EXPECT_THROW(combo->SetSelectedIndex(2), std::logic_error);
}

TEST_F(WidgetTest, MovieClipPlaysARangeOnce) {
  auto* mc = ui::Create<ui::MovieClip>();
  mc->SetFrameCount(6);
  mc->SetInterval(0.1f);
  root->AddChild(mc);
  int ends = 0;
  mc->onPlayEnd().Add([&] { ++ends; });
  // Plays frames 2 to 4 once and then rests on frame 0. At 0.15 s one step has been taken, to
  // frame 3; at 0.35 s frame 4 has had its 0.1 s, so the end has fired.
  mc->SetPlaySettings(2, 4, 1, 0);
  stage->Update(0.15f);
  EXPECT_EQ(mc->frame(), 3);
  stage->Update(0.2f);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(mc->frame(), 0);
  EXPECT_FALSE(mc->playing());
}

// An address outside the packages goes to the extension, which may answer later through
// SetExternalContent. The fake holds weak references, so a waiting entry does not keep its loader
// alive.
TEST_F(WidgetTest, LoaderHandsExternalAddressesToTheExtension) {
  struct FakeIcons : ui::LoaderExtension {
    std::vector<ui::Ref<ui::Loader>> waiting;
    int freed = 0;
    void Load(ui::Loader& l, const std::string&) override { waiting.emplace_back(&l); }
    void Free(ui::Loader&) override { ++freed; }
  };
  auto ext = std::make_shared<FakeIcons>();
  ui::Loader::SetExtension(ext);
  auto* loader = ui::Create<ui::Loader>();
  loader->SetSize(100, 50);
  loader->SetFill(ui::FillType::Scale);
  loader->SetAlign(ui::AlignType::Center);
  loader->SetURL("https://icons.example/1.png");
  ASSERT_EQ(ext->waiting.size(), 1u);
  ext->waiting[0]->SetExternalContent({200, 200}, std::string("texture"));
  // Fitting 200 by 200 into 100 by 50 scales by 0.25 to 50 by 50, and centring leaves (100 - 50) /
  // 2 = 25 on the left.
  EXPECT_EQ(loader->contentRect(), (ui::Rect{25, 0, 50, 50}));
  EXPECT_TRUE(loader->hasExternalContent());
  loader->SetURL("");
  EXPECT_EQ(ext->freed, 1);
  // The extension is shared by loaders across tests, so it must be taken off again here.
  ui::Loader::SetExtension(nullptr);
}

// The loader creates the component, scales it to its box and owns it: disposing the loader ends
// the content too, which the weak reference shows.
TEST_F(WidgetTest, LoaderShowsAPackageComponentAsItsContent) {
  ui::Package::AddPackage("ui/Test");
  auto* loader = ui::Create<ui::Loader>();
  loader->SetSize(400, 160);
  loader->SetFill(ui::FillType::Scale);
  root->AddChild(loader);
  loader->SetURL("ui://Test/Button");
  ui::Component* content = loader->component();
  ASSERT_NE(content, nullptr);
  EXPECT_TRUE(content->onStage());
  EXPECT_EQ(content->scaleX(), 2.f);
  EXPECT_EQ(stage->HitTest({300, 100}), content->GetChild("bg"));  // touches pass to the content
  ui::Ref<ui::Component> ref(content);
  loader->Dispose();
  EXPECT_FALSE(ref.alive());
}

TEST_F(WidgetTest, GroupHidesItsMembers) {
  auto* g = ui::Create<ui::Group>();
  root->AddChild(g);
  auto* a = Box("a", 10, 10, 20, 20);
  auto* b = Box("b", 50, 40, 20, 20);
  a->SetGroup(g);
  b->SetGroup(g);
  // Brings the group's bounds up to date before they are read. They enclose both boxes, from (10,
  // 10) to (70, 60).
  g->EnsureBoundsCorrect();
  EXPECT_EQ(g->xy(), (ui::Vec2{10, 10}));
  EXPECT_EQ(g->size(), (ui::Vec2{60, 50}));
  // The boxes are children of the root and only refer to the group, yet hiding it hides them and
  // lets touches through.
  g->SetVisible(false);
  EXPECT_FALSE(a->internalVisible());
  EXPECT_EQ(stage->HitTest({15, 15}), root);
}

// Nodes exist apart from the list items that show them: a node has a cell only while its parent is
// expanded. The tree takes ownership of added nodes, and the raw pointers returned serve for later
// access. Levels count from 0 below the hidden root node.
TEST_F(WidgetTest, TreeShowsTheExpandedNodes) {
  ui::Package::AddPackage("ui/Test");
  auto* tree = ui::Create<ui::Tree>();
  tree->SetSize(300, 600);
  tree->SetDefaultItem("ui://Test/Item");
  tree->SetTreeNodeRender([](ui::TreeNode* node, ui::Object* item) { item->SetText(node->text); });
  auto folder = std::make_unique<ui::TreeNode>(true);
  folder->text = "folder";
  ui::TreeNode* f = tree->rootNode()->AddChild(std::move(folder));
  auto leaf = std::make_unique<ui::TreeNode>();
  leaf->text = "leaf";
  ui::TreeNode* l = f->AddChild(std::move(leaf));
  auto texts = [&] {
    std::vector<std::string> out;
    for (auto* c : tree->children()) out.push_back(c->text());
    return out;
  };
  EXPECT_EQ(texts(), (std::vector<std::string>{"folder"}));
  EXPECT_EQ(l->cell(), nullptr);
  f->SetExpanded(true);
  EXPECT_EQ(texts(), (std::vector<std::string>{"folder", "leaf"}));
  EXPECT_EQ(l->cell()->treeNode(), l);
  EXPECT_EQ(l->level(), 1);
  f->SetExpanded(false);
  EXPECT_EQ(tree->numItems(), 1);
}

// Linear easing makes the midpoints easy to work out: after 0.1 s the fade is a quarter done and
// the two 0.2 s tweens are half done, with the scale going from 1 to 2.
TEST_F(WidgetTest, ToolkitTweensAnimateAndEndWithTheirObject) {
  auto* box = Box("box", 0, 0, 100, 100);
  bool faded = false;
  box->SetAlpha(0.f);
  box->TweenFade(1.f, 0.4f).SetEase(tween::Ease::Linear).OnComplete([&] { faded = true; });
  box->TweenScale(2.f, 2.f, 0.2f).SetEase(tween::Ease::Linear);
  box->TweenMove(100.f, 50.f, 0.2f).SetEase(tween::Ease::Linear);
  stage->Update(0.1f);
  EXPECT_NEAR(box->alpha(), 0.25f, 1e-5f);
  EXPECT_NEAR(box->scaleX(), 1.5f, 1e-5f);
  EXPECT_NEAR(box->x(), 50.f, 1e-4f);
  stage->Update(0.3f);
  EXPECT_TRUE(faded);
  EXPECT_EQ(box->xy(), (ui::Vec2{100, 50}));

  auto* bar = ui::Create<ui::ProgressBar>();
  bar->SetValue(0);
  bar->TweenValue(80, 1.f).SetEase(tween::Ease::Linear);
  // The bar was never added to the stage, yet its tween advances with the stage's update.
  stage->Update(0.5f);
  EXPECT_NEAR(bar->value(), 40.0, 1e-4);
  stage->Update(0.5f);
  EXPECT_EQ(bar->value(), 80.0);

  bool killedComplete = false;
  auto t = box->TweenFade(0.f, 1.f).OnComplete([&] { killedComplete = true; });
  EXPECT_TRUE(stage->tweens().IsTweening(box));
  // Disposing kills the object's tweens without completing them. The handle can still be asked
  // afterwards, and a new tween on the disposed object is refused with an exception.
  box->Dispose();
  EXPECT_FALSE(t.IsActive());
  stage->Update(1.f);
  EXPECT_FALSE(killedComplete);
  EXPECT_THROW(stage->tweens().Fade(box, 1.f, 1.f), std::logic_error);
}

}  // namespace
