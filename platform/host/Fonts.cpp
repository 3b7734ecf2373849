#include "host/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fribidi.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <system_error>

#include "engine/Log.h"
#include "ui/Text.h"

namespace host {

namespace {

// A main font must come first: the first file found is the one most text is set in.
const char* const kMainFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
};
const char* const kWideFonts[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
};

bool Exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

const std::vector<std::filesystem::path>& Fonts::KnownPlaces() {
  static const std::vector<std::filesystem::path> places = [] {
    std::vector<std::filesystem::path> v;
    for (const char* f : kMainFonts) v.emplace_back(f);
    for (const char* f : kWideFonts) v.emplace_back(f);
    return v;
  }();
  return places;
}

Fonts::Fonts() {
  std::vector<std::filesystem::path> found;
  auto firstOf = [&](auto& list) {
    for (const char* f : list) {
      if (Exists(f)) {
        found.emplace_back(f);
        return;
      }
    }
  };
  firstOf(kMainFonts);
  firstOf(kWideFonts);
  Open(std::move(found));
}

Fonts::Fonts(std::vector<std::filesystem::path> files) { Open(std::move(files)); }

void Fonts::Open(std::vector<std::filesystem::path> files) {
  std::erase_if(files, [](const auto& f) { return !Exists(f); });
  if (files.empty()) {
    engine::Log::Warning("fonts: no font file found (install fonts-dejavu-core); text is drawn as boxes");
    return;
  }
  // Counted by the font library: each Fonts starts it once and ends it once.
  if (TTF_Init() != 0) {
    engine::Log::Warning(std::string("fonts: the font library did not start (") + TTF_GetError() +
                         "); text is drawn as boxes");
    return;
  }
  ttfStarted_ = true;
  files_ = std::move(files);
}

Fonts::~Fonts() {
  for (auto& [key, font] : open_) {
    if (font != nullptr) TTF_CloseFont(font);
  }
  if (ttfStarted_) TTF_Quit();
}

TTF_Font* Fonts::Get(size_t index, int pixelSize, int style) {
  const auto key = std::make_pair(index, std::make_pair(pixelSize, style));
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(files_[index].c_str(), pixelSize);
  if (f == nullptr) {
    engine::Log::Warning("fonts: cannot open the font " + files_[index].string() + ": " + TTF_GetError());
  } else {
    TTF_SetFontStyle(f, style);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  }
  open_[key] = f;
  return f;
}

float Fonts::Advance(char32_t c, int pixelSize, bool bold, bool italic) {
  pixelSize = std::clamp(pixelSize, 4, 512);
  int style = TTF_STYLE_NORMAL;
  if (bold) style |= TTF_STYLE_BOLD;
  if (italic) style |= TTF_STYLE_ITALIC;
  for (size_t i = 0; i < files_.size(); ++i) {
    TTF_Font* f = Get(i, pixelSize, style);
    if (f == nullptr || TTF_GlyphIsProvided32(f, static_cast<Uint32>(c)) == 0) continue;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(f, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance) == 0) {
      return static_cast<float>(advance);
    }
  }
  return -1.f;
}

namespace {

// Right-to-left letters (Hebrew, Arabic and their presentation forms).
bool IsRtl(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}
bool IsArabic(char32_t c) {
  return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF) ||
         (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}
// Spaces and punctuation take the direction of the text around them.
bool IsNeutral(char32_t c) { return c < 0x80 && !std::isalnum(static_cast<int>(c)); }

int Style(bool bold, bool italic, bool underline) {
  int style = TTF_STYLE_NORMAL;
  if (bold) style |= TTF_STYLE_BOLD;
  if (italic) style |= TTF_STYLE_ITALIC;
  if (underline) style |= TTF_STYLE_UNDERLINE;
  return style;
}

}  // namespace

namespace {

// Right-to-left letters, and the marks that start or force a right-to-left stretch.
bool NeedsBidi(char32_t c) { return IsRtl(c) || c == 0x200F || c == 0x202B || c == 0x202E || c == 0x2067; }

// Each character's embedding level by the bidi algorithm (odd: right to left); all zero,
// with no work, for a line without right-to-left letters.
std::vector<FriBidiLevel> BidiLevels(std::u32string_view text) {
  std::vector<FriBidiLevel> levels(text.size(), 0);
  if (std::none_of(text.begin(), text.end(), NeedsBidi)) return levels;
  const auto n = static_cast<FriBidiStrIndex>(text.size());
  const std::vector<FriBidiChar> chars(text.begin(), text.end());
  std::vector<FriBidiCharType> types(text.size());
  std::vector<FriBidiBracketType> brackets(text.size());
  fribidi_get_bidi_types(chars.data(), n, types.data());
  fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
  FriBidiParType base = FRIBIDI_PAR_ON;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0) {
    engine::Log::Warning("fonts: the bidi algorithm failed on a line; it is drawn left to right");
    std::fill(levels.begin(), levels.end(), FriBidiLevel{0});
    return levels;
  }
  // Spaces at the end of the line take the line's own direction (rule L1).
  const auto baseLevel = static_cast<FriBidiLevel>(FRIBIDI_IS_RTL(base) ? 1 : 0);
  for (size_t i = text.size(); i-- > 0 && FRIBIDI_IS_SPACE(types[i]);) levels[i] = baseLevel;
  return levels;
}

// Puts runs of known levels, given in reading order, into drawing order (rule L2): from
// the highest level down to the lowest odd one, every stretch at that level or above turns
// round. A run is then shaped in its own direction.
template <class R>
void OrderForDrawing(std::vector<R>& runs) {
  int high = 0, lowestOdd = INT_MAX;
  for (const R& r : runs) {
    high = std::max(high, r.level);
    if (r.level % 2 == 1) lowestOdd = std::min(lowestOdd, r.level);
  }
  for (int level = high; level >= lowestOdd; --level) {
    for (size_t i = 0; i < runs.size();) {
      if (runs[i].level < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < runs.size() && runs[j].level >= level) ++j;
      std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
}

bool IsHebrew(char32_t c) { return (c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F); }

}  // namespace

std::vector<BidiRun> VisualRuns(std::u32string_view line) {
  struct Leveled {
    int level = 0;
    std::u32string text;
  };
  const std::vector<FriBidiLevel> levels = BidiLevels(line);
  std::vector<Leveled> runs;
  for (size_t i = 0; i < line.size(); ++i) {
    if (runs.empty() || runs.back().level != levels[i]) runs.push_back({levels[i], {}});
    runs.back().text.push_back(line[i]);
  }
  OrderForDrawing(runs);
  std::vector<BidiRun> out;
  out.reserve(runs.size());
  for (Leveled& r : runs) out.push_back({std::move(r.text), r.level % 2 == 1});
  return out;
}

std::vector<Fonts::Run> Fonts::Runs(std::u32string_view text, int pixelSize, int style) {
  const std::vector<FriBidiLevel> levels = BidiLevels(text);
  std::vector<Run> runs;
  size_t pick = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t ch = text[i];
    // Spaces and punctuation stay in the font of the text before them.
    if (!IsNeutral(ch) || i == 0) {
      pick = 0;
      for (size_t f = 0; f < files_.size(); ++f) {
        TTF_Font* font = Get(f, pixelSize, style);
        if (font != nullptr && TTF_GlyphIsProvided32(font, static_cast<Uint32>(ch))) {
          pick = f;
          break;
        }
      }
    }
    const int level = levels[i];
    if (runs.empty() || runs.back().font != pick || runs.back().level != level) {
      runs.push_back({pick, level % 2 == 1, false, false, level, {}});
    }
    runs.back().text.push_back(ch);
    if (IsArabic(ch)) runs.back().arabic = true;
    if (IsHebrew(ch)) runs.back().hebrew = true;
  }
  OrderForDrawing(runs);
  return runs;
}

TTF_Font* Fonts::Shaping(const Run& run, int pixelSize, int style) {
  TTF_Font* f = Get(run.font, pixelSize, style);
  if (f == nullptr) return nullptr;
  // The shaper joins Arabic letters only when told the script; other text keeps the
  // library's default (the script guessed from nothing, left to right).
  TTF_SetFontDirection(f, run.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(f, run.arabic ? "Arab" : (run.hebrew ? "Hebr" : "Zzzz"));
  return f;
}

float Fonts::RunWidth(std::u32string_view text, int pixelSize, bool bold, bool italic) {
  if (files_.empty() || text.empty()) return -1.f;
  pixelSize = std::clamp(pixelSize, 4, 512);
  const int style = Style(bold, italic, false);
  std::string key = ui::EncodeUtf8(text);
  key += '\0';
  key += std::to_string(pixelSize * 8 + style);
  if (auto it = widths_.find(key); it != widths_.end()) return it->second;
  float width = 0.f;
  for (const Run& run : Runs(text, pixelSize, style)) {
    TTF_Font* f = Shaping(run, pixelSize, style);
    int w = 0, h = 0;
    if (f == nullptr || TTF_SizeUTF8(f, ui::EncodeUtf8(run.text).c_str(), &w, &h) != 0) return -1.f;
    width += static_cast<float>(w);
  }
  // Bounded: texts that change every second (timers) would otherwise fill it for ever.
  if (widths_.size() >= kMaxCachedWidths) widths_.clear();
  widths_.emplace(std::move(key), width);
  return width;
}

SDL_Surface* Fonts::RenderLine(std::string_view utf8, int pixelSize, bool bold, bool italic, bool underline) {
  if (files_.empty() || utf8.empty()) return nullptr;
  pixelSize = std::clamp(pixelSize, 4, 512);
  const int style = Style(bold, italic, underline);

  // Runs of one font and one direction each, shaped apart and set side by side in the
  // order the bidi algorithm gives.
  const std::vector<Run> runs = Runs(ui::DecodeUtf8(utf8), pixelSize, style);

  std::vector<SDL_Surface*> parts;
  int width = 0, height = 0;
  for (const Run& run : runs) {
    TTF_Font* f = Shaping(run, pixelSize, style);
    SDL_Surface* s = f != nullptr
                         ? TTF_RenderUTF8_Blended(f, ui::EncodeUtf8(run.text).c_str(), SDL_Color{255, 255, 255, 255})
                         : nullptr;
    if (s == nullptr) continue;
    parts.push_back(s);
    width += s->w;
    height = std::max(height, s->h);
  }
  if (parts.empty()) return nullptr;
  if (parts.size() == 1) return parts[0];
  SDL_Surface* line = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  int x = 0;
  for (SDL_Surface* s : parts) {
    if (line != nullptr) {
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
      SDL_Rect dst{x, (height - s->h) / 2, s->w, s->h};
      SDL_BlitSurface(s, nullptr, line, &dst);
    }
    x += s->w;
    SDL_FreeSurface(s);
  }
  return line;
}

}  // namespace host
