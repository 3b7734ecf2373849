/*
 * Turns strings into laid-out text for the UI: UTF-8 conversion, line breaking, shrinking to a
 * box, variables, link and image markup, and typed input. A text change goes through Render, which
 * fills in variables, then OnDisplayTextChanged, then Relayout, which measures LayoutText() and
 * ends in OnLayout. Rich text hooks into both ends: it parses its markup before the measuring and
 * places its link and image rectangles after it. Measuring goes to the live stage's measurer, or
 * to the built-in rule when there is no stage. Layout and placement share one contract: characters
 * keep their order, newlines belong to no line, and each character has an x.
 */
#include "ui/Text.h"

#include <algorithm>
#include <cmath>

#include "ui/Stage.h"

namespace ui {

// [SECTION] UTF-8

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // Whatever no branch below accepts becomes one replacement character and uses up one byte, so
    // the loop moves on for every input. A three-byte sequence cut off after two bytes at the end
    // gives two of them.
    char32_t cp = 0xFFFD;
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 0x6 && i + 1 < s.size()) {
      // The lead byte gives the high bits and each following byte six more: C3 A9 is 3 << 6 =
      // 0xC0, joined with 0x29 to 0xE9.
      cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
      len = 2;
    } else if ((c >> 4) == 0xE && i + 2 < s.size()) {
      cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
           (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
      len = 3;
    } else if ((c >> 3) == 0x1E && i + 3 < s.size()) {
      cp = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12) |
           ((static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6) | (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
      len = 4;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

// Picks the shortest form by the size of the code point. U+20AC falls in the three-byte range and
// becomes E2 82 AC. The reserve is only a lower bound, since text outside ASCII needs more bytes
// than characters.
std::string EncodeUtf8(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t cp : s) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// [SECTION] Format, configuration and measuring

namespace {
// These ranges, both ends included, decide three things together: the full-size advance in
// Advance, the break allowed on either side in MeasureWith, and what Fit counts as a cut word.
// Changing a range changes all three.
bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}
}  // namespace

// The reference points into the live stage when there is one, so copy the string if it must
// outlive that stage. The static serves callers that run without a stage.
const std::string& Config::defaultFont() {
  static const std::string kStandard = Stage::kStandardFont;
  return Stage::HasCurrent() ? Stage::Current().defaultFont() : kStandard;
}

// Unlike the getter this has no fallback: the font is stored in the stage, so there must be a live
// one.
void Config::SetDefaultFont(std::string font) { Stage::Current().SetDefaultFont(std::move(font)); }

// At size 20 a space takes 6, a wide character or an image mark 20, and any other character 10.
// The image mark needs its own test because it lies outside the wide ranges and would otherwise
// get half the width.
float TextMeasure::Advance(char32_t c, float fontSize) {
  if (c == U' ') return fontSize * 0.3f;
  if (c == 0xFFFC) return fontSize;  // an inline image takes a square of the font size
  if (IsWide(c)) return fontSize;
  return fontSize * 0.5f;
}

TextMeasure::Layout TextMeasure::Measure(std::u32string_view text, const TextFormat& fmt, float maxWidth) {
  if (Stage::HasCurrent()) return Stage::Current().textMeasurer().Measure(text, fmt, maxWidth);
  return DefaultMeasure(text, fmt, maxWidth);
}

TextMeasure::Layout TextMeasure::DefaultMeasure(std::u32string_view text, const TextFormat& fmt, float maxWidth) {
  return MeasureWith(text, fmt, maxWidth, [size = fmt.size](char32_t c) { return Advance(c, size); });
}

// Breaks text into lines, with a maxWidth of zero or less meaning no wrapping. Each lineX entry
// holds one value more than its line has characters: every character's x, then the line's end. "ab
// " at size 20 with the built-in advances gives 0, 10, 20, 20 and a width of 20. Empty text still
// gives one empty line.
TextMeasure::Layout TextMeasure::MeasureWith(std::u32string_view text, const TextFormat& fmt, float maxWidth,
                                             const AdvanceFn& advance, const RunWidthFn& runWidth) {
  Layout out;
  const bool wraps = maxWidth > 0.f;
  // The lines of one paragraph are built word by word. A word is a run of characters that
  // are neither spaces nor wide (CJK breaks between any two characters) and is placed
  // whole; only a word wider than the box alone is cut between its characters.
  std::u32string* line = nullptr;
  std::vector<float>* xs = nullptr;
  float x = 0.f;    // the pen, after the line's last character
  float ink = 0.f;  // the line's end without trailing spaces
  // Growing the two vectors can move their elements, so both pointers are taken again here. Lines
  // must be added only through this lambda, or the pointers would be left dangling.
  auto newLine = [&] {
    out.lines.emplace_back();
    out.lineX.emplace_back();
    line = &out.lines.back();
    xs = &out.lineX.back();
    x = ink = 0.f;
  };
  auto endLine = [&] {
    for (float& v : *xs) v = std::min(v, ink);  // spaces after the last word sit at its end
    xs->push_back(ink);
    out.width = std::max(out.width, ink);
  };
  // Places a word at the pen, its characters' advances scaled to its measured width.
  auto place = [&](std::u32string_view w, const std::vector<float>& adv, float width, float sum) {
    // Spreads the word's measured width over its characters: advances adding up to 30 in a word
    // measured at 27 are each scaled by 0.9. Letter spacing is added outside the scaling. A sum of
    // zero leaves the factor at 1 and avoids the division.
    const float k = sum > 0.f ? width / sum : 1.f;
    for (size_t i = 0; i < w.size(); ++i) {
      if (!line->empty()) x += fmt.letterSpacing;
      line->push_back(w[i]);
      xs->push_back(x);
      x += adv[i] * k;
    }
    // Only words move the ink end. Spaces move the pen alone, which is how trailing spaces stay
    // out of the line's width.
    ink = x;
  };
  auto wordWidth = [&](std::u32string_view w, std::vector<float>& adv, float& sum) {
    adv.clear();
    sum = 0.f;
    for (char32_t c : w) {
      adv.push_back(advance(c));
      sum += adv.back();
    }
    float shaped = runWidth && w.size() > 1 ? runWidth(w) : sum;
    if (shaped < 0.f) shaped = sum;  // the measurer cannot shape this word
    // A word has at least one character, because its end starts at i + 1, so size() - 1 cannot
    // wrap around.
    return shaped + fmt.letterSpacing * static_cast<float>(w.size() - 1);
  };
  newLine();
  std::vector<float> adv;
  size_t i = 0;
  while (i < text.size()) {
    const char32_t c = text[i];
    // The newline is consumed without being stored in a line. Text that ends in one therefore gets
    // an empty last line.
    if (c == U'\n') {
      endLine();
      newLine();
      ++i;
      continue;
    }
    // A space never starts a new line, even past maxWidth; the next word decides that. Spaces at a
    // wrap thus stay at the end of the upper line, and no character is lost from the layout.
    if (c == U' ' || c == U'\t') {
      if (!line->empty()) x += fmt.letterSpacing;
      line->push_back(c);
      xs->push_back(x);
      x += advance(c);
      ++i;
      continue;
    }
    size_t e = i + 1;
    if (!IsWide(c)) {
      while (e < text.size() && text[e] != U'\n' && text[e] != U' ' && text[e] != U'\t' && !IsWide(text[e])) ++e;
    }
    const std::u32string_view word = text.substr(i, e - i);
    float sum = 0.f;
    const float w = wordWidth(word, adv, sum);
    const float gap = line->empty() ? 0.f : fmt.letterSpacing;
    // With size 20 and maxWidth 50, "aaa bbb" puts the pen at 36 after the space; 36 + 30 is over
    // 50, so "bbb" moves down. The test for an empty line keeps an overlong word from leaving a
    // blank line above it.
    if (wraps && !line->empty() && x + gap + w > maxWidth) {
      endLine();
      newLine();
    }
    // The gap is worked out again because the break above may have just emptied the line.
    if (!wraps || x + (line->empty() ? 0.f : fmt.letterSpacing) + w <= maxWidth) {
      // wordWidth included the spacing between the characters and place adds it itself, so it is
      // taken off here to avoid counting it twice.
      place(word, adv, w - fmt.letterSpacing * static_cast<float>(word.size() - 1), sum);
    } else {
      // Wider than the box alone: as many characters a line as fit, at least one.
      for (size_t k = 0; k < word.size(); ++k) {
        const float a = adv[k] + (line->empty() ? 0.f : fmt.letterSpacing);
        if (!line->empty() && x + a > maxWidth) {
          endLine();
          newLine();
        }
        // Each character is placed as a word of its own with equal width and sum, so it keeps its
        // plain advance instead of a share of the measured word width.
        place(word.substr(k, 1), {adv[k]}, adv[k], adv[k]);
      }
    }
    i = e;
  }
  endLine();
  const auto n = static_cast<float>(out.lines.size());
  // There is one gap fewer than lines: three lines of size 20 with spacing 4 are 68 high.
  out.height = n * fmt.size + (n - 1.f) * fmt.lineSpacing;
  return out;
}

TextMeasure::Fitted TextMeasure::Fit(std::u32string_view text, const TextFormat& fmt, float width, float height,
                                     bool wrap) {
  Fitted out;
  out.size = fmt.size;
  const float maxWidth = wrap ? width : 0.f;
  out.layout = Measure(text, fmt, maxWidth);
  // Without a real box or size there is nothing to fit, so the full-size layout stands. This also
  // keeps a zero size out of the divisions below.
  if (!(width > 0.f) || !(height > 0.f) || !(fmt.size > 0.f)) return out;
  // A word cut over two lines does not fit either: it was wider than the box alone.
  auto cutsAWord = [&](const Layout& l) {
    // Follows the position in the source text by adding up line lengths. When the next source
    // character is a newline, the text asked for the break and no word was cut; the newline is
    // then stepped over, as no line holds it.
    size_t at = 0;
    for (size_t i = 0; i + 1 < l.lines.size(); ++i) {
      at += l.lines[i].size();
      if (at < text.size() && text[at] == U'\n') {
        ++at;
        continue;
      }
      if (l.lines[i].empty() || l.lines[i + 1].empty()) continue;
      const char32_t a = l.lines[i].back(), b = l.lines[i + 1].front();
      if (a != U' ' && b != U' ' && !IsWide(a) && !IsWide(b)) return true;
    }
    return false;
  };
  // Smaller steps until the text fits the box, down to a size still legible.
  const float smallest = std::min(fmt.size, std::max(kSmallestFitSize, fmt.size * 0.4f));
  TextFormat smaller = fmt;
  // Each step takes 8% off, so 40 goes to 36.8 and then about 33.9, with half a unit of overflow
  // tolerated. The floor never exceeds the original size, so small text is not enlarged. If the
  // text does not fit even at the floor, that last layout is returned.
  while ((out.layout.width > width + 0.5f || out.layout.height > height + 0.5f || (wrap && cutsAWord(out.layout))) &&
         smaller.size > smallest) {
    smaller.size = std::max(smallest, smaller.size * 0.92f);
    // Spacing is scaled from the original format, not from the previous step, and matches the
    // formula in shownFormat(), so positions computed later agree with this layout.
    smaller.lineSpacing = fmt.lineSpacing * smaller.size / fmt.size;
    smaller.letterSpacing = fmt.letterSpacing * smaller.size / fmt.size;
    out.layout = Measure(text, smaller, maxWidth);
  }
  out.size = smaller.size;
  return out;
}

// [SECTION] TextField

TextField::TextField() { Relayout(); }

void TextField::SetText(std::string_view text) {
  text_ = std::string(text);
  Render();
}

// Only stores the value, so several calls can be chained; the shown text changes at the next
// FlushVars or SetText.
TextField& TextField::SetVar(std::string_view name, std::string_view value) {
  vars_[std::string(name)] = std::string(value);
  hasVars_ = true;
  return *this;
}

void TextField::FlushVars() { Render(); }

// Clearing the flag also ends the replacing of braces: "{n=3}" is then shown as written, not as
// its default.
void TextField::ClearVars() {
  vars_.clear();
  hasVars_ = false;
  Render();
}

// Builds the shown text from text_, which stays untouched so that it can be filled again with
// other values. With only max set to 9, "Lv {n=1}/{max}" becomes "Lv 1/9". Inserted values are not
// searched for further braces, and an opening brace with no closing one leaves the rest as
// written.
void TextField::Render() {
  std::string shown;
  if (!hasVars_) {
    shown = text_;
  } else {
    shown.reserve(text_.size());
    for (size_t i = 0; i < text_.size();) {
      const size_t open = text_.find('{', i);
      if (open == std::string::npos) {
        shown.append(text_, i, std::string::npos);
        break;
      }
      const size_t close = text_.find('}', open);
      if (close == std::string::npos) {
        shown.append(text_, i, std::string::npos);
        break;
      }
      shown.append(text_, i, open - i);
      std::string_view inner(text_.data() + open + 1, close - open - 1);
      std::string_view name = inner;
      std::string_view def;
      bool hasDefault = false;
      if (size_t eq = inner.find('='); eq != std::string_view::npos) {
        name = inner.substr(0, eq);
        def = inner.substr(eq + 1);
        hasDefault = true;
      }
      if (auto it = vars_.find(name); it != vars_.end()) {
        shown += it->second;
      } else if (hasDefault) {
        shown += def;
      } else {
        shown.append(text_, open, close - open + 1);  // not a variable we know: keep it
      }
      i = close + 1;
    }
  }
  displayText_ = std::move(shown);
  // Must come before Relayout: rich text parses here, and its LayoutText() returns the result of
  // that parse.
  OnDisplayTextChanged();
  Relayout();
}

std::u32string TextField::LayoutText() const { return DecodeUtf8(displayText_); }

void TextField::Relayout() {
  if (relayoutGuard_) return;
  // SetSize below can lead back here through OnSizeChanged; the guard turns that nested call into
  // a no-op.
  relayoutGuard_ = true;
  // Zero means no wrapping. With Both the width follows the text, so it cannot limit the text as
  // well.
  float maxWidth = 0.f;
  if (!singleLine_ && autoSize_ != AutoSizeType::Both) maxWidth = width();
  const std::u32string text = LayoutText();
  layout_ = TextMeasure::Measure(text, format_, maxWidth);
  shownSize_ = format_.size;
  if (autoSize_ == AutoSizeType::Shrink) {
    TextMeasure::Fitted fit = TextMeasure::Fit(text, format_, width(), height(), !singleLine_);
    layout_ = std::move(fit.layout);
    shownSize_ = fit.size;
  }
  // Rounding up keeps the box from being narrower than its text: 40.2 becomes 41.
  if (autoSize_ == AutoSizeType::Both) {
    SetSize(std::ceil(layout_.width), std::ceil(layout_.height));
  } else if (autoSize_ == AutoSizeType::Height) {
    SetSize(width(), std::ceil(layout_.height));
  }
  // Runs after the resizing, so that OnLayout sees the final width and height.
  OnLayout();
  relayoutGuard_ = false;
}

void TextField::OnSizeChanged() {
  // With Both the size is a result of the text, so a new size gives no reason to measure again.
  if (autoSize_ != AutoSizeType::Both) Relayout();
}

// The format as laid out after shrinking, while format_ keeps the requested one. Size 40 shown at
// 30 turns a line spacing of 8 into 6.
TextFormat TextField::shownFormat() const {
  TextFormat f = format_;
  if (shownSize_ != format_.size && format_.size > 0.f) {
    f.lineSpacing = format_.lineSpacing * shownSize_ / format_.size;
    f.letterSpacing = format_.letterSpacing * shownSize_ / format_.size;
    f.size = shownSize_;
  }
  return f;
}

void TextField::SetTextFormat(const TextFormat& fmt) {
  format_ = fmt;
  Relayout();
}

std::string TextField::effectiveFont() const { return format_.font.empty() ? Config::defaultFont() : format_.font; }

void TextField::SetFont(std::string font) {
  format_.font = std::move(font);
  Relayout();
}

void TextField::SetFontSize(float size) {
  format_.size = std::max(0.f, size);
  Relayout();
}

void TextField::SetColor(Color c) { format_.color = c; }
void TextField::SetAlign(AlignType a) { format_.align = a; }
void TextField::SetVerticalAlign(VertAlignType a) { format_.verticalAlign = a; }

void TextField::SetAutoSize(AutoSizeType a) {
  autoSize_ = a;
  Relayout();
}

void TextField::SetSingleLine(bool v) {
  singleLine_ = v;
  Relayout();
}

// [SECTION] RichTextField

namespace {
// Goes through the text once and never looks again at what it wrote, so "&amp;lt;" becomes "&lt;"
// and not "<". An ampersand that starts none of the listed entities is kept.
std::string DecodeEntities(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      static const std::pair<std::string_view, char> kEntities[] = {
          {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
      bool done = false;
      for (const auto& [name, ch] : kEntities) {
        if (s.substr(i, name.size()) == name) {
          out.push_back(ch);
          // One less than the entity's length, because the loop's own step adds the last one.
          i += name.size() - 1;
          done = true;
          break;
        }
      }
      if (done) continue;
    }
    out.push_back(s[i]);
  }
  return out;
}

// Returns the value of an attribute, or an empty string when it is not found. Names are matched
// with their case as written, and quoted values have their entities decoded.
std::string Attribute(std::string_view tag, std::string_view attr) {
  size_t p = 0;
  while ((p = tag.find(attr, p)) != std::string_view::npos) {
    size_t q = p + attr.size();
    while (q < tag.size() && tag[q] == ' ') ++q;
    // The name must start the tag or follow a space, and be followed by an equals sign. Looking
    // for "src" therefore passes over "data-src".
    if (q < tag.size() && tag[q] == '=' && (p == 0 || tag[p - 1] == ' ')) {
      ++q;
      while (q < tag.size() && tag[q] == ' ') ++q;
      if (q < tag.size() && (tag[q] == '"' || tag[q] == '\'')) {
        const char quote = tag[q];
        const size_t end = tag.find(quote, q + 1);
        if (end != std::string_view::npos) return DecodeEntities(tag.substr(q + 1, end - q - 1));
      } else {
        size_t end = q;
        while (end < tag.size() && tag[end] != ' ' && tag[end] != '/' && tag[end] != '>') ++end;
        return std::string(tag.substr(q, end - q));
      }
    }
    p += attr.size();
  }
  return {};
}

// Placeholder character an inline image occupies in the laid-out text.
constexpr char32_t kImageMark = 0xFFFC;
}  // namespace

// Splits the shown text into plain characters, link spans and image positions. Spans are half-open
// index ranges into plain32_: <a href="x">Go</a>! gives "Go!" and a link over 0 to 2. Unknown tags
// vanish but the text between them stays.
void RichTextField::Parse() {
  const std::string& src = displayText();
  plain_.clear();
  linkSpans_.clear();
  imageAt_.clear();
  std::u32string plain;
  bool inLink = false;
  Span link;
  size_t i = 0;
  auto appendText = [&](std::string_view t) {
    // Entities are decoded after the tags have been split off, so an escaped "<" is shown and
    // cannot open a tag.
    std::string decoded = DecodeEntities(t);
    plain += DecodeUtf8(decoded);
  };
  while (i < src.size()) {
    const size_t lt = src.find('<', i);
    if (lt == std::string::npos) {
      appendText(std::string_view(src).substr(i));
      break;
    }
    appendText(std::string_view(src).substr(i, lt - i));
    const size_t gt = src.find('>', lt);
    // A "<" that is never closed is ordinary text, together with all that follows it.
    if (gt == std::string::npos) {
      appendText(std::string_view(src).substr(lt));
      break;
    }
    std::string_view tag(src.data() + lt + 1, gt - lt - 1);
    std::string lower;
    for (char c : tag.substr(0, std::min<size_t>(tag.size(), 5)))
      lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (lower.rfind("a ", 0) == 0 || lower == "a") {
      inLink = true;
      link = Span{plain.size(), plain.size(), Attribute(tag, "href")};
    } else if (lower.rfind("/a", 0) == 0) {
      if (inLink) {
        link.end = plain.size();
        linkSpans_.push_back(link);
        inLink = false;
      }
    } else if (lower.rfind("img", 0) == 0) {
      // The index is taken before the mark is pushed, so it points at the mark itself. The mark
      // gives the image a width and a place in the line.
      imageAt_.emplace_back(plain.size(), Attribute(tag, "src"));
      plain.push_back(kImageMark);
    } else if (lower.rfind("br", 0) == 0) {
      plain.push_back(U'\n');
    }
    i = gt + 1;
  }
  // A link left open runs to the end of the text.
  if (inLink) {
    link.end = plain.size();
    linkSpans_.push_back(link);
  }
  plain32_ = plain;
  std::u32string visible;
  for (char32_t c : plain) {
    // The marks stay in plain32_, which is laid out and indexed, and are left out of the readable
    // plain_.
    if (c != kImageMark) visible.push_back(c);
  }
  plain_ = EncodeUtf8(visible);
}

void RichTextField::OnDisplayTextChanged() { Parse(); }

void RichTextField::OnLayout() { PlaceSpans(); }

std::u32string RichTextField::LayoutText() const { return plain32_; }

namespace {

// Whether a line's first letter reads right to left (Hebrew, Arabic): the line is then
// drawn from the right.
bool ReadsRightToLeft(std::u32string_view line) {
  // Digits, spaces and common punctuation decide nothing, so "12" before a Hebrew word still gives
  // true. The right-to-left ranges are tested first because some lie above 0x2E80, where the
  // second test would answer false. A line without letters counts as left to right.
  for (char32_t c : line) {
    if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)) return true;
    const bool latinLetter = (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0x00C0 && c < 0x0590);
    if (latinLetter || c >= 0x2E80) return false;
  }
  return false;
}

}  // namespace

// Rebuilds links_ and images_ from the current layout, in the field's own coordinates. Pointers
// returned earlier by LinkAt do not survive this.
void RichTextField::PlaceSpans() {
  links_.clear();
  images_.clear();
  const auto& lay = layout();
  const TextFormat shown = shownFormat();
  const float size = shown.size;
  const float lineStep = size + shown.lineSpacing;
  // Map each plain-text index to (line, column) as laid out; '\n' belongs to no line.
  struct Pos {
    size_t line, col;
  };
  // SIZE_MAX marks a character with no place: a newline, or one beyond the lines of the layout.
  std::vector<Pos> pos(plain32_.size(), Pos{SIZE_MAX, 0});
  size_t line = 0, col = 0;
  for (size_t k = 0; k < plain32_.size() && line < lay.lines.size(); ++k) {
    if (plain32_[k] == U'\n') {
      ++line, col = 0;
      continue;
    }
    if (col >= lay.lines[line].size()) ++line, col = 0;  // wrapped
    if (line >= lay.lines.size()) break;
    pos[k] = {line, col++};
  }
  // A renderer's measure may leave out the per-character positions: no link rectangles then.
  auto placed = [&](size_t k) {
    // The column after this one must exist too, since charRect reads the right edge from it.
    const Pos p = pos[k];
    return p.line != SIZE_MAX && p.line < lay.lineX.size() && p.col + 1 < lay.lineX[p.line].size();
  };
  // Where each line is drawn: moved by the alignment as the drawing moves it (a wrapped
  // line's closing spaces take no width), and, for a line that reads from the right, its
  // characters mirrored, so that underlines and taps land on the words as drawn.
  const float textHeight =
      lay.lines.empty() ? 0.f : static_cast<float>(lay.lines.size()) * lineStep - shown.lineSpacing;
  float top = 0.f;
  // Two lines of size 20 with spacing 4 are 44 high, so in a box of 100 they start at 28. Text
  // taller than the box gives a negative top.
  if (shown.verticalAlign == VertAlignType::Middle) top = (height() - textHeight) / 2.f;
  if (shown.verticalAlign == VertAlignType::Bottom) top = height() - textHeight;
  struct Placement {
    float shift = 0.f;
    float drawnWidth = 0.f;
    bool mirrored = false;
  };
  std::vector<Placement> placement(lay.lineX.size());
  for (size_t i = 0; i < lay.lineX.size() && i < lay.lines.size(); ++i) {
    const std::u32string& text = lay.lines[i];
    const std::vector<float>& xs = lay.lineX[i];
    // Limited by both vectors, so that xs[end] can be read even when a measurer gives fewer
    // positions than characters.
    size_t end = std::min(text.size(), xs.empty() ? 0 : xs.size() - 1);
    while (end > 0 && text[end - 1] == U' ') --end;
    Placement& at = placement[i];
    at.drawnWidth = end > 0 ? xs[end] : 0.f;
    if (shown.align == AlignType::Center) at.shift = (width() - at.drawnWidth) / 2.f;
    if (shown.align == AlignType::Right) at.shift = width() - at.drawnWidth;
    at.mirrored = ReadsRightToLeft(text);
  }
  auto charRect = [&](size_t k) -> Rect {
    const Pos p = pos[k];
    float x0 = lay.lineX[p.line][p.col];
    float x1 = lay.lineX[p.line][p.col + 1];
    const Placement& at = placement[p.line];
    if (at.mirrored) {
      const float m0 = at.drawnWidth - x1, m1 = at.drawnWidth - x0;
      x0 = m0, x1 = m1;
    }
    return {at.shift + x0, top + static_cast<float>(p.line) * lineStep, x1 - x0, size};
  };
  for (const auto& span : linkSpans_) {
    Link l{span.href, {}, {}};
    std::u32string t;
    for (size_t k = span.begin; k < span.end; ++k) {
      if (plain32_[k] != kImageMark) t.push_back(plain32_[k]);
      if (!placed(k)) continue;
      Rect r = charRect(k);
      // Characters on the same line grow one rectangle and a new line starts another, so a wrapped
      // link has one for each line. Both edges are recomputed because in a mirrored line the next
      // character lies to the left.
      if (!l.rects.empty() && std::abs(l.rects.back().y - r.y) < 0.01f) {
        Rect& last = l.rects.back();
        const float right = std::max(last.x + last.width, r.x + r.width);
        last.x = std::min(last.x, r.x);
        last.width = right - last.x;
      } else {
        l.rects.push_back(r);
      }
    }
    l.text = EncodeUtf8(t);
    links_.push_back(std::move(l));
  }
  for (const auto& [k, src] : imageAt_) {
    if (k < pos.size() && placed(k)) images_.push_back({src, charRect(k)});
  }
}

// Takes a point in local coordinates. Where rectangles overlap, the earlier link in the text wins.
const RichTextField::Link* RichTextField::LinkAt(Vec2 local) const {
  for (const auto& l : links_) {
    for (const auto& r : l.rects) {
      if (r.Contains(local)) return &l;
    }
  }
  return nullptr;
}

void RichTextField::OnClickDefault(const InputEvent& ev) {
  // The event carries global coordinates while the link rectangles are local, hence the
  // conversion.
  const Link* l = LinkAt(GlobalToLocal({ev.x, ev.y}));
  if (l != nullptr) BubbleEvent(Events::ClickLink, l->href);
}

// [SECTION] TextInput

TextInput::TextInput() {
  SetFocusable(true);
  // Relayout sets the size only for Both and Height, so with None the box keeps its size while
  // text is typed.
  SetAutoSize(AutoSizeType::None);
}

// An empty pattern lifts the restriction. The pattern applies to later typing; text already in the
// field is not checked again.
void TextInput::SetRestrict(std::string pattern) {
  restrictRe_.reset();
  if (!pattern.empty()) {
    std::string error;
    restrictRe_ = Pattern::Compile(pattern, &error);
    if (!restrictRe_) {
      throw std::logic_error("ui::TextInput::SetRestrict on '" + name() + "': \"" + pattern +
                             "\" is not a regular expression (" + error + ")");
    }
  }
  restrict_ = std::move(pattern);
}

// Appends what is allowed and returns whether anything was added; otherwise no Changed event is
// sent. Length is counted in code points, and a limit of zero means none. With limit 5, a digits
// pattern and "abc" in the field, typing "1x2y" gives "abc12": x is skipped without counting and
// the limit stops y.
bool TextInput::InputText(std::string_view typed) {
  if (!editable_) return false;
  std::u32string current = DecodeUtf8(text());
  std::u32string add;
  for (char32_t c : DecodeUtf8(typed)) {
    if (maxLength_ > 0 && current.size() + add.size() >= static_cast<size_t>(maxLength_)) break;
    // Each character is tested alone, so the pattern describes one allowed character and not the
    // whole text.
    if (restrictRe_ && !restrictRe_->Matches(EncodeUtf8(std::u32string_view(&c, 1)))) continue;
    add.push_back(c);
  }
  if (add.empty()) return false;
  SetText(EncodeUtf8(current + add));
  DispatchEvent(Events::Changed);
  return true;
}

// Works on code points, so a character of several bytes is removed whole. The event follows
// SetText, so listeners read the shortened text.
bool TextInput::DeleteBackward() {
  if (!editable_) return false;
  std::u32string current = DecodeUtf8(text());
  if (current.empty()) return false;
  current.pop_back();
  SetText(EncodeUtf8(current));
  DispatchEvent(Events::Changed);
  return true;
}

void TextInput::Submit() { DispatchEvent(Events::Submit); }

}  // namespace ui
