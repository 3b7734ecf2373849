#pragma once

// Text fields: plain, rich (links and inline images) and input.
//
// Index
// [SECTION] Format, configuration and measuring
// [SECTION] TextField
// [SECTION] RichTextField
// [SECTION] TextInput

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Object.h"
#include "ui/Pattern.h"

namespace ui {

// [SECTION] Format, configuration and measuring

struct TextFormat {
  std::string font;  // "" draws with Config::defaultFont()
  float size = 24.f;
  Color color = Color::Black();
  AlignType align = AlignType::Left;
  VertAlignType verticalAlign = VertAlignType::Top;
  float lineSpacing = 3.f;
  float letterSpacing = 0.f;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

struct Config {
  // The font of text fields whose format names none; localisation switches it per
  // language. It is the live stage's (Stage::defaultFont()), so every stage starts with
  // "Sans"; with no stage alive it reads "Sans" and setting it throws std::logic_error.
  static const std::string& defaultFont();
  static void SetDefaultFont(std::string font);
};

enum class AutoSizeType { None, Both, Height, Shrink };

// Text layout in stage units. Text fields measure through the live stage's TextMeasurer
// (Stage::SetTextMeasurer); without a stage, or until one is installed, through the
// stand-in rule: each character advances a fraction of the font size (CJK and other wide
// characters a full size), lines are the font size apart plus the line spacing. Both wrap
// at word boundaries (MeasureWith).
class TextMeasure {
 public:
  struct Layout {
    float width = 0.f;
    float height = 0.f;
    // Per line: the x of each character's left edge, then the line's end x.
    std::vector<std::vector<float>> lineX;
    std::vector<std::u32string> lines;
  };
  // The advance of one character at the format's size, before letter spacing.
  using AdvanceFn = std::function<float(char32_t c)>;
  // The width of a word as drawn (shaped: joined letters, kerning), before letter spacing.
  using RunWidthFn = std::function<float(std::u32string_view run)>;

  // maxWidth <= 0: lines break only at '\n'.
  static Layout Measure(std::u32string_view text, const TextFormat& fmt, float maxWidth = 0.f);
  // The stand-in rule.
  static Layout DefaultMeasure(std::u32string_view text, const TextFormat& fmt, float maxWidth);
  static float Advance(char32_t c, float fontSize);

  // The text at the largest size up to the format's that fits width x height (wrapped at
  // the width when `wrap`), in steps of 8 %, down to 40 % of the size or kSmallestFitSize,
  // whichever is larger; the layout at the smallest when nothing fits.
  struct Fitted {
    Layout layout;
    float size = 0.f;
  };
  static Fitted Fit(std::u32string_view text, const TextFormat& fmt, float width, float height, bool wrap);
  static constexpr float kSmallestFitSize = 10.f;
  // The line breaking and spacing with given character advances (a measurer with real font
  // metrics keeps the rest of the rule this way). Lines break after spaces and around wide
  // (CJK) characters, inside a word only when it alone is wider than maxWidth; spaces that
  // end a line take no width. With runWidth, each word is as wide as it says and its
  // characters' advances are scaled to fill it.
  static Layout MeasureWith(std::u32string_view text, const TextFormat& fmt, float maxWidth, const AdvanceFn& advance,
                            const RunWidthFn& runWidth = {});
};

// How a stage measures text. The interface lets a renderer fill in real font metrics
// without the toolkit knowing the font library.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // maxWidth <= 0: lines break only at '\n'.
  virtual TextMeasure::Layout Measure(std::u32string_view text, const TextFormat& fmt, float maxWidth) const = 0;
};

// The stand-in rule as a measurer: what a stage measures with until another is installed.
class StandInTextMeasurer final : public TextMeasurer {
 public:
  TextMeasure::Layout Measure(std::u32string_view text, const TextFormat& fmt, float maxWidth) const override {
    return TextMeasure::DefaultMeasure(text, fmt, maxWidth);
  }
};

std::u32string DecodeUtf8(std::string_view s);
std::string EncodeUtf8(std::u32string_view s);

// [SECTION] TextField
class TextField : public Object {
 public:
  TextField();
  ObjectKind kind() const override { return ObjectKind::TextField; }

  // The authored or set text, before template variables are filled in.
  std::string text() const override { return text_; }
  void SetText(std::string_view text) override;
  // What is shown: the text with template variables replaced.
  const std::string& displayText() const { return displayText_; }

  // Template variables: "{name}" or "{name=default}" in the text. SetVar stores, FlushVars
  // shows; without any variable set the text is shown as it is.
  TextField& SetVar(std::string_view name, std::string_view value);
  void FlushVars();
  void ClearVars();
  bool hasTemplateVars() const { return hasVars_; }

  const TextFormat& textFormat() const { return format_; }
  void SetTextFormat(const TextFormat& fmt);
  // The font drawn with: the format's, else the default font.
  std::string effectiveFont() const;
  void SetFont(std::string font);
  void SetFontSize(float size);
  void SetColor(Color c);
  Color color() const { return format_.color; }
  void SetAlign(AlignType a);
  AlignType align() const { return format_.align; }
  void SetVerticalAlign(VertAlignType a);
  VertAlignType verticalAlign() const { return format_.verticalAlign; }
  AutoSizeType autoSize() const { return autoSize_; }
  void SetAutoSize(AutoSizeType a);
  bool singleLine() const { return singleLine_; }
  void SetSingleLine(bool v);

  // The format drawn with: the authored one, at a smaller size when autoSize Shrink made
  // the text fit its box (wrapped at its width unless singleLine).
  TextFormat shownFormat() const;
  float shownFontSize() const { return shownSize_; }

  float textWidth() const { return layout_.width; }
  float textHeight() const { return layout_.height; }
  const TextMeasure::Layout& layout() const { return layout_; }

 protected:
  // The text as laid out (rich text strips its markup).
  virtual std::u32string LayoutText() const;
  virtual void OnDisplayTextChanged() {}
  virtual void OnLayout() {}
  void Relayout();
  void OnSizeChanged() override;

 private:
  void Render();
  std::string text_;
  std::string displayText_;
  std::map<std::string, std::string, std::less<>> vars_;
  bool hasVars_ = false;
  TextFormat format_;
  AutoSizeType autoSize_ = AutoSizeType::Both;
  bool singleLine_ = false;
  bool relayoutGuard_ = false;
  float shownSize_ = 24.f;
  TextMeasure::Layout layout_;
};

// [SECTION] RichTextField
// Markup: <a href="...">text</a> for links, <img src="ui://pkg/item"/> for inline
// images, and <b>, <i>, <u>, <font ...>, <br/> (style tags are kept out of the text).
// A click on a link's text bubbles onClickLink with the href as data.
class RichTextField : public TextField {
 public:
  ObjectKind kind() const override { return ObjectKind::RichTextField; }

  struct Link {
    std::string href;
    std::string text;
    std::vector<Rect> rects;  // local, one per line the link spans
  };
  struct InlineImage {
    std::string src;
    Rect rect;
  };
  const std::vector<Link>& links() const { return links_; }
  const std::vector<InlineImage>& images() const { return images_; }
  const std::string& plainText() const { return plain_; }
  // The href under a local point, or nullptr.
  const Link* LinkAt(Vec2 local) const;
  EventListener& onClickLink() { return On(Events::ClickLink); }

 protected:
  std::u32string LayoutText() const override;
  void OnDisplayTextChanged() override;
  void OnLayout() override;
  void OnClickDefault(const InputEvent& ev) override;

 private:
  struct Span {
    size_t begin = 0, end = 0;  // in the plain text (code points)
    std::string href;
  };
  void Parse();
  void PlaceSpans();
  std::string plain_;
  std::u32string plain32_;
  std::vector<Span> linkSpans_;
  std::vector<std::pair<size_t, std::string>> imageAt_;
  std::vector<Link> links_;
  std::vector<InlineImage> images_;
};

// [SECTION] TextInput
// Typing enters through InputText (the window's text events, or a test); code setting
// the text through SetText fires no event.
class TextInput : public TextField {
 public:
  TextInput();
  ObjectKind kind() const override { return ObjectKind::TextInput; }

  const std::string& promptText() const { return prompt_; }
  void SetPromptText(std::string p) { prompt_ = std::move(p); }
  int keyboardType() const { return keyboardType_; }
  void SetKeyboardType(int t) { keyboardType_ = t; }
  // A pattern every typed character must match (for example "[0-9]"); "" allows all.
  // A pattern that is not a valid regular expression throws std::logic_error.
  const std::string& restrict() const { return restrict_; }
  void SetRestrict(std::string pattern);
  // Code points; 0 for no limit.
  int maxLength() const { return maxLength_; }
  void SetMaxLength(int n) { maxLength_ = n < 0 ? 0 : n; }
  bool editable() const { return editable_; }
  void SetEditable(bool v) { editable_ = v; }
  bool displayAsPassword() const { return password_; }
  void SetDisplayAsPassword(bool v) { password_ = v; }

  // Appends typed text (filtered by restrict and maxLength); fires onChanged when the
  // text changed. Returns whether it did.
  bool InputText(std::string_view typed);
  // Deletes the last character as the user would; fires onChanged.
  bool DeleteBackward();
  // The user confirms (return key): onSubmit.
  void Submit();

  EventListener& onChanged() { return On(Events::Changed); }
  EventListener& onFocusIn() { return On(Events::FocusIn); }
  EventListener& onFocusOut() { return On(Events::FocusOut); }
  EventListener& onSubmit() { return On(Events::Submit); }

 private:
  std::string prompt_;
  int keyboardType_ = 0;
  std::string restrict_;
  std::shared_ptr<const Pattern> restrictRe_;
  int maxLength_ = 0;
  bool editable_ = true;
  bool password_ = false;
};

}  // namespace ui
