/*
 * Checks how the game picks its language, reads its text table and keeps visible text in step with
 * later changes. LanguageFixture builds the surroundings: a scratch directory with a table, a
 * faked SDK bridge that reports the device language, and a stage on top of both. The language is
 * chosen lazily, by the first call that needs it, so a test can still prepare preferences, files
 * and listeners after the fixture is up. From then on SetCurLanguageKey drives everything: it
 * tells the SDK, retranslates registered objects, changes the default font and calls the
 * subscribers.
 */
#include "framework/LanguageMgr.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/Log.h"
#include "framework/DialogTestKit.h"
#include "framework/STopUILayer.h"
#include "framework/Util.h"
#include "support/DialogStage.h"
#include "support/FakeHost.h"
#include "support/ScratchDir.h"

namespace {

using Orvane::LanguageMgr;

// Several tests lean on the gaps in this table. The key "hello#Card.label" stands for two keys
// with the same texts, "hello" and "Card.label". The row "only_en" has an empty French cell and no
// German one, and "textFont" is empty for English and Arabic.
constexpr const char* kTable = R"([
  { "textKey": "languageName", "en": "English", "fr": "Français", "ar": "العربية", "de": "Deutsch" },
  { "textKey": "textFont", "en": "", "fr": "Serif", "ar": "", "de": "Serif" },
  { "textKey": "hello#Card.label", "en": "Hello", "fr": "Bonjour", "ar": "مرحبا", "de": "Hallo" },
  { "textKey": "common_title", "en": "Notice", "fr": "Avis", "ar": "تنبيه", "de": "Hinweis" },
  { "textKey": "only_en", "en": "Only", "fr": "", "ar": "x" }
])";

// The SDK on an Android bridge whose device language the test sets, over a table of its own.
struct LanguageFixture {
  // The order matters: the table and the bridge's answers must be in place before the stage starts
  // the engine over them, while a stored choice can be written only once the engine and its
  // preferences exist. That is still early enough, as no language has been chosen yet.
  explicit LanguageFixture(std::string table = kTable, std::string device = "en", std::string stored = "")
      : deviceLanguage(std::move(device)) {
    dir.Write("config/language_config.json", table);
    host = testsupport::FakeHost::WithSdkBridge(bridge);
    bridge->AnswerValue("Is", false);
    // Captures this, so a fixture has to stay where it was constructed.
    bridge->Answer("getString", [this](const engine::HostArgs& args) -> engine::HostValue {
      if (std::get<std::string>(args[0]) == "SysLanguageCode") return deviceLanguage;
      return std::string();
    });
    s = std::make_unique<testsupport::DialogStage>(dir.path(), engine::PlatformId::Android);
    if (!stored.empty()) s->engine->Prefs().SetString(LanguageMgr::SaveKey, stored);
  }
  // The last code handed to the SDK, or "".
  std::string toldSdk() const {
    // Keeps one copy of the list, so that both iterators belong to the same container; walking it
    // backwards finds the latest code first.
    const auto calls = bridge->Calls();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
      if (it->method == "SetKeyVal" && std::get<std::string>(it->args[0]) == "AppLanguageCode") {
        return std::get<std::string>(it->args[1]);
      }
    }
    return "";
  }
  // The name matters as well as the text: a field "label" inside a component "Card" can be
  // translated through the key "Card.label".
  ui::TextField* Text(ui::Component* parent, const char* name, const char* text) {
    auto* t = ui::Create<ui::TextField>();
    t->SetName(name);
    t->SetText(text);
    parent->AddChild(t);
    return t;
  }

  // Members are destroyed from the bottom up, so the stage with its engine goes first, while the
  // host and the directory it was built on still exist.
  bt_test::ScratchDir dir;
  std::string deviceLanguage;
  std::shared_ptr<testsupport::FakeHostObject> bridge;
  std::unique_ptr<testsupport::FakeHost> host;
  std::unique_ptr<testsupport::DialogStage> s;
};

// [SECTION] Choosing the language

struct FirstChoice {
  const char* device;
  const char* stored;
  const char* expected;
  const char* type;  // nullptr: no first-set line (the stored choice holds)
};

class FirstChoiceTest : public ::testing::TestWithParam<FirstChoice> {};

// Walks through the order of precedence. A supported stored code wins and is kept silently;
// otherwise the device language is tried, then English, and that new choice is saved, passed to
// the SDK and logged with its origin.
TEST_P(FirstChoiceTest, StoredThenDeviceThenEnglish) {
  const FirstChoice& c = GetParam();
  Orvane::Util::IsLog = true;
  LanguageFixture f(kTable, c.device, c.stored);
  engine::LogCapture log;
  // This first read makes the choice; the checks below look at what it left behind.
  EXPECT_EQ(LanguageMgr::curLanguageKey(), c.expected);
  EXPECT_EQ(f.s->engine->Prefs().GetString(LanguageMgr::SaveKey), c.expected);
  if (c.type != nullptr) {
    EXPECT_FALSE(f.s->engine->Prefs().HasUnsavedChanges()) << "a new choice is saved at once";
    EXPECT_EQ(f.toldSdk(), c.expected);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, std::string("GameLanguage First Set --> ") + c.expected));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, std::string("Type=") + c.type));
  } else {
    EXPECT_FALSE(log.Contains("GameLanguage First Set"));
  }
  // The flag was set before the fixture existed and outlives it, so it is put back by hand.
  Orvane::Util::IsLog = false;
}

// "FR" shows that the device code is matched without regard to case. "pt" is not in the table and
// falls to English, as does an empty code. Stored "ar" beats device "fr", but stored "zz" is
// unsupported, so the device's "de" decides and replaces it.
INSTANTIATE_TEST_SUITE_P(Cases, FirstChoiceTest,
                         ::testing::Values(FirstChoice{"fr", "", "fr", "Device"}, FirstChoice{"FR", "", "fr", "Device"},
                                           FirstChoice{"pt", "", "en", "Default"}, FirstChoice{"", "", "en", "Default"},
                                           FirstChoice{"fr", "ar", "ar", nullptr},
                                           FirstChoice{"de", "zz", "de", "Device"}),
                         [](const ::testing::TestParamInfo<FirstChoice>& info) {
                           // Several cases expect the same language, so the index is needed to
                           // keep names unique, as in "Case0_fr" and "Case1_fr".
                           return "Case" + std::to_string(info.index) + "_" + info.param.expected;
                         });

TEST(LanguageMgr, WithoutEnglishOrTheDeviceLanguageTheFirstLanguageIsChosenOnce) {
  LanguageFixture f(R"([{ "textKey": "languageName", "fr": "Français", "de": "Deutsch" },
                        { "textKey": "hello", "fr": "Bonjour", "de": "Hallo" }])",
                    "pt");
  auto* owner = ui::Create<ui::Component>();
  int changes = 0;
  std::string seen;
  // Subscribed before the first read, because the initial choice is announced like any later
  // change. The callback reads the language during that announcement; if this started another
  // choice, changes would exceed 1.
  LanguageMgr::Instance().listener.OnLanguageChange(owner, [&] {
    ++changes;
    seen = LanguageMgr::curLanguageKey();  // reading it meanwhile does not choose again
  });
  EXPECT_EQ(LanguageMgr::curLanguageKey(), "fr");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(seen, "fr");
  EXPECT_EQ(LanguageMgr::curLanguageKey(), "fr");
  EXPECT_EQ(changes, 1);
  // The component was never added to the stage, so the test disposes of it itself.
  owner->Dispose();
}

TEST(LanguageMgr, UnsupportedCodeIsRefused) {
  LanguageFixture f;
  engine::LogCapture log;
  // A refused code leaves the language that would have applied anyway, here the device's "en".
  LanguageMgr::SetCurLanguageKey("xx");
  EXPECT_EQ(LanguageMgr::curLanguageKey(), "en");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GameLanguage This language is not supported: xx"));
  LanguageMgr::SetCurLanguageKey("de");
  EXPECT_EQ(LanguageMgr::curLanguageKey(), "de");
  EXPECT_EQ(LanguageMgr::Instance().curLanguageName(), "Deutsch");
  EXPECT_EQ(f.toldSdk(), "de");
}

// [SECTION] Reading the table

TEST(LanguageMgr, MalformedRowsAreSkippedAndLogged) {
  // Set up ahead of the fixture, so that errors logged while the stage starts are counted too.
  engine::LogCapture log;
  LanguageFixture f(R"([
    { "textKey": "languageName", "en": "English", "fr": "Français" },
    "not a row",
    { "en": "no key" },
    { "textKey": "count", "en": 3 },
    { "textKey": "hello", "en": "Hello", "fr": "Bonjour" }
  ])");
  std::string text;
  EXPECT_TRUE(LanguageMgr::Instance().GetTextByKey("hello", text));
  EXPECT_EQ(text, "Hello");
  EXPECT_FALSE(LanguageMgr::Instance().GetTextByKey("count", text));
  EXPECT_EQ(LanguageMgr::supportTypes().size(), 2u);
  // One error for each bad row: the bare string, the object without a key and the number in a text
  // column. Rows are counted from 0, so the string is row 1. The good row after them is still
  // read.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "language_config: row 1 is not an object; row skipped"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "row 2 has no text \"textKey\""));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "column \"en\" is not a text"));
}

// The "languageName" row defines which languages exist. Without it the French column counts for
// nothing, even with a French device, and English alone remains.
TEST(LanguageMgr, TableWithoutLanguageNamesSupportsEnglishOnly) {
  engine::LogCapture log;
  LanguageFixture f(R"([{ "textKey": "hello", "en": "Hello", "fr": "Bonjour" }])", "fr");
  EXPECT_EQ(LanguageMgr::curLanguageKey(), "en");
  EXPECT_EQ(LanguageMgr::supportTypes().size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no \"languageName\" row"));
  EXPECT_EQ(LanguageMgr::GetLanguageText("hello"), "Hello");
}

TEST(LanguageMgr, MissingTableSupportsEnglishAndShowsKeys) {
  // An empty directory in place of the fixture, so there is no table to find. A key then serves as
  // its own text, which keeps the screen readable.
  bt_test::ScratchDir empty;
  testsupport::DialogStage s(empty.path());
  engine::LogCapture log;
  EXPECT_EQ(LanguageMgr::curLanguageKey(), "en");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Not Found Json File:language_config"));
  auto* t = ui::Create<ui::TextField>();
  LanguageMgr::Instance().SetText(t, "common_ok");
  EXPECT_EQ(t->text(), "common_ok");
  t->Dispose();
}

TEST(LanguageMgr, MissingKeysAndLanguagesGiveTheKeyBack) {
  LanguageFixture f;
  LanguageMgr::SetCurLanguageKey("de");
  std::string text;
  LanguageMgr& m = LanguageMgr::Instance();
  EXPECT_FALSE(m.GetTextByKey("", text));
  EXPECT_FALSE(m.GetTextByKey("unknown", text));
  EXPECT_FALSE(m.GetTextByKey("only_en", text)) << "no German cell";
  EXPECT_EQ(LanguageMgr::GetLanguageText("Card.label"), "Hallo");
  // Capturing starts after the GetTextByKey calls, so the two errors belong to the two failed
  // GetLanguageText calls below.
  engine::LogCapture log;
  EXPECT_EQ(LanguageMgr::GetLanguageText("unknown"), "unknown");
  EXPECT_EQ(LanguageMgr::GetLanguageText("only_en"), "only_en");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no text for \"only_en\" in \"de\""));
}

// [SECTION] Registered content

TEST(LanguageMgr, RegisteredContentIsTranslatedAndSwitchedAgain) {
  LanguageFixture f;
  auto* panel = ui::Create<ui::Component>();
  f.s->root->AddChild(panel);
  ui::TextField* hello = f.Text(panel, "a", "hello");
  ui::TextField* only = f.Text(panel, "b", "only_en");
  ui::TextField* free = f.Text(panel, "c", "free text");
  auto* card = ui::Create<ui::Component>();
  card->SetName("Card");
  panel->AddChild(card);
  ui::TextField* label = f.Text(card, "label", "placeholder");
  auto* input = ui::Create<ui::TextInput>();
  input->SetPromptText("hello");
  panel->AddChild(input);

  // Registering the panel covers the objects below it and translates them at once. A field whose
  // text is a key is bound by that text, and the label by its path; "free text" matches neither
  // and is not registered.
  LanguageMgr::AddObserver(panel);
  EXPECT_EQ(hello->text(), "Hello");
  EXPECT_EQ(label->text(), "Hello") << "bound through the prefix of \"Card.label\"";
  EXPECT_EQ(input->promptText(), "Hello");
  EXPECT_EQ(only->text(), "Only");
  EXPECT_EQ(free->text(), "free text");
  EXPECT_FALSE(LanguageMgr::Instance().IsObserved(free));

  LanguageMgr::SetCurLanguageKey("fr");
  EXPECT_EQ(hello->text(), "Bonjour");
  EXPECT_EQ(label->text(), "Bonjour");
  EXPECT_EQ(only->text(), "Only") << "an empty cell leaves the text";
  LanguageMgr::SetCurLanguageKey("de");
  EXPECT_EQ(hello->text(), "Hallo");
  EXPECT_EQ(only->text(), "Only") << "a missing cell leaves the text";

  // A disposed object leaves the registry.
  hello->Dispose();
  EXPECT_FALSE(LanguageMgr::Instance().IsObserved(hello));
  LanguageMgr::SetCurLanguageKey("en");
  EXPECT_EQ(label->text(), "Hello");
  // Taking the label out stops further updates but does not undo the last one: it keeps "Hello"
  // when French is set.
  LanguageMgr::RemoveObserver(label);
  LanguageMgr::SetCurLanguageKey("fr");
  EXPECT_EQ(label->text(), "Hello");
  panel->Dispose();
}

TEST(LanguageMgr, DialogContentFollowsLanguageChanges) {
  LanguageFixture f;
  dialogkit::LoadPackage();
  // The title's authored text is the key "common_title". The test registers nothing, so the
  // translation shows that the dialog registers its own content.
  auto* d = dialogkit::DialogA::OpenDialog();
  auto* title = d->names()["title"].asTextField();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Notice");
  LanguageMgr::SetCurLanguageKey("ar");
  EXPECT_EQ(title->text(), "تنبيه");
}

TEST(LanguageMgr, SetTextTurnsLeftAlignedFieldsRightForArabic) {
  LanguageFixture f;
  const struct {
    const char* lang;
    ui::AlignType from, to;
  } rows[] = {{"ar", ui::AlignType::Left, ui::AlignType::Right},
              {"ar", ui::AlignType::Center, ui::AlignType::Center},
              {"ar", ui::AlignType::Right, ui::AlignType::Right},
              {"en", ui::AlignType::Left, ui::AlignType::Left}};
  // Each row gets a new field, since SetText may change the alignment. Only left-aligned text
  // under Arabic is turned; centred and right-aligned text stays as it is. A key without a text is
  // shown as it stands.
  for (const auto& r : rows) {
    LanguageMgr::SetCurLanguageKey(r.lang);
    auto* t = ui::Create<ui::TextField>();
    t->SetAlign(r.from);
    LanguageMgr::Instance().SetText(t, "hello");
    EXPECT_EQ(t->align(), r.to) << r.lang;
    LanguageMgr::Instance().SetText(t, "nope");
    EXPECT_EQ(t->text(), "nope");
    t->Dispose();
  }
}

TEST(LanguageMgr, EachLanguageGetsItsOwnFont) {
  LanguageFixture f;
  // Read before any language has been chosen. Languages with an empty "textFont" must return to
  // this font, not keep the one of the language before them: "ar" follows "de" and still gets the
  // initial font.
  const std::string initial = ui::Config::defaultFont();
  const struct {
    const char* lang;
    std::string font;
  } steps[] = {{"fr", "Serif"}, {"de", "Serif"}, {"en", initial}, {"de", "Serif"}, {"ar", initial}};
  for (const auto& step : steps) {
    LanguageMgr::SetCurLanguageKey(step.lang);
    EXPECT_EQ(ui::Config::defaultFont(), step.font) << step.lang;
  }
}

// [SECTION] Subscriptions

TEST(LanguageMgr, SubscriptionsEndWithTheirOwner) {
  LanguageFixture f;
  // Makes the first choice now; its announcement would otherwise add to the counts below.
  LanguageMgr::curLanguageKey();
  auto& listener = LanguageMgr::Instance().listener;
  auto* item = ui::Create<ui::Component>();
  auto* kept = ui::Create<ui::Component>();
  auto* removed = ui::Create<ui::Component>();
  int itemCalls = 0, keptCalls = 0, removedCalls = 0;
  listener.OnLanguageChange(item, [&] { ++itemCalls; });
  // An owner may hold several callbacks. This one has two, so each change adds 2 to keptCalls: 2
  // after French, 4 after German.
  listener.OnLanguageChange(kept, [&] {
    ++keptCalls;
    if (ui::Object* o = ui::Ref<ui::Object>(item).get()) o->Dispose();  // disposed in the middle of an emit
  });
  listener.OnLanguageChange(kept, [&] { ++keptCalls; });
  listener.OnLanguageChange(removed, [&] { ++removedCalls; });
  // Drops the subscription while its owner lives on, so removedCalls stays 0 throughout.
  listener.Remove(removed);

  LanguageMgr::SetCurLanguageKey("fr");
  EXPECT_EQ(itemCalls, 1);
  EXPECT_EQ(keptCalls, 2);
  // item was disposed by the first emit, after it had run; kept's own callbacks run on.
  LanguageMgr::SetCurLanguageKey("de");
  EXPECT_EQ(itemCalls, 1);
  EXPECT_EQ(keptCalls, 4);
  EXPECT_EQ(removedCalls, 0);
  kept->Dispose();
  LanguageMgr::SetCurLanguageKey("en");
  EXPECT_EQ(keptCalls, 4);
  // A subscription ends with its owner, so one without an owner is refused.
  EXPECT_THROW(listener.OnLanguageChange(nullptr, [] {}), std::logic_error);
  removed->Dispose();
}

TEST(LanguageMgr, CallbackOfAnOwnerDisposedEarlierInTheSameEmitIsSkipped) {
  LanguageFixture f;
  LanguageMgr::curLanguageKey();
  auto& listener = LanguageMgr::Instance().listener;
  auto* first = ui::Create<ui::Component>();
  auto* second = ui::Create<ui::Component>();
  int secondCalls = 0;
  // Callbacks run in the order they were subscribed. The first one disposes the owner of the
  // second, whose callback must then be skipped although the emit is already under way.
  listener.OnLanguageChange(first, [second] { second->Dispose(); });
  listener.OnLanguageChange(second, [&] { ++secondCalls; });
  LanguageMgr::SetCurLanguageKey("fr");
  EXPECT_EQ(secondCalls, 0);
  first->Dispose();
}

TEST(LanguageMgr, TestBuildsGetALanguageSwitch) {
  // Set before the first language choice, which is when the switch is created.
  Orvane::Util::IsTestMode = true;
  LanguageFixture f;
  // The switch comes from the game's own package, copied into the fixture's assets.
  std::ifstream framework(BT_ASSETS_DIR "/ui/Framework.json", std::ios::binary);
  // Has to be written before curLanguageKey() below, since the button is built from this package.
  f.dir.Write("ui/Framework.json", std::string(std::istreambuf_iterator<char>(framework), {}));
  LanguageMgr::curLanguageKey();
  auto* btn = Orvane::STopUILayer::instance()->GetChild<ui::Component>("LanguageTestBtn");
  ASSERT_NE(btn, nullptr);
  auto* title = btn->GetChild<ui::TextField>("title");
  EXPECT_EQ(title->text(), "语言=en");
  // The button's right edge lies 2 units inside the right edge of the root.
  EXPECT_FLOAT_EQ(btn->x() + btn->width(), f.s->root->width() - 2.f);
  // Taps 40 units in from the right and 20 up from the bottom, which lands on the button. One tap
  // moves on to the next language of the table, from "en" to "fr".
  f.s->stage->Tap(f.s->root->width() - 40.f, f.s->root->height() - 20.f);
  EXPECT_EQ(LanguageMgr::curLanguageKey(), "fr");
  EXPECT_EQ(title->text(), "语言=fr");
  Orvane::Util::IsTestMode = false;
}

// [SECTION] The game's table

TEST(LanguageMgr, AuthoredTableLoadsWithEveryLanguageInEveryRow) {
  Orvane::Util::IsLog = true;  // reports every missing cell as an error
  testsupport::DialogStage s;
  const auto& types = LanguageMgr::supportTypes();
  ASSERT_FALSE(types.empty());
  // The order counts as well as the content: the first language is the fallback when neither the
  // device language nor English is available.
  EXPECT_EQ(types.front(), (std::pair<std::string, std::string>{"en", "English"}));
  EXPECT_EQ(LanguageMgr::GetLanguageText("common_ok"), "OK");
  Orvane::Util::IsLog = false;
}

}  // namespace
