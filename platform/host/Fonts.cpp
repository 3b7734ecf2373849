#include "host/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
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

std::vector<Fonts::Run> Fonts::Runs(std::u32string_view text, int pixelSize, int style) {
  std::vector<Run> runs;
  for (char32_t ch : text) {
    size_t pick = runs.empty() ? 0 : runs.back().font;
    bool rtl = runs.empty() ? false : runs.back().rtl;
    if (!IsNeutral(ch) || runs.empty()) {
      pick = 0;
      for (size_t i = 0; i < files_.size(); ++i) {
        TTF_Font* f = Get(i, pixelSize, style);
        if (f != nullptr && TTF_GlyphIsProvided32(f, static_cast<Uint32>(ch))) {
          pick = i;
          break;
        }
      }
      rtl = IsRtl(ch);
    }
    if (runs.empty() || runs.back().font != pick || runs.back().rtl != rtl) runs.push_back({pick, rtl, false, {}});
    runs.back().text.push_back(ch);
    if (IsArabic(ch)) runs.back().arabic = true;
  }
  return runs;
}

TTF_Font* Fonts::Shaping(const Run& run, int pixelSize, int style) {
  TTF_Font* f = Get(run.font, pixelSize, style);
  if (f == nullptr) return nullptr;
  // The shaper joins Arabic letters only when told the script; other text keeps the
  // library's default (the script guessed from nothing, left to right).
  TTF_SetFontDirection(f, run.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(f, run.arabic ? "Arab" : (run.rtl ? "Hebr" : "Zzzz"));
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

  // Runs of one font and one direction each, shaped apart. A line whose first letter reads
  // right to left is laid out right to left: its runs in reverse order.
  std::vector<Run> runs = Runs(ui::DecodeUtf8(utf8), pixelSize, style);
  for (const Run& run : runs) {
    bool strong = false;
    for (char32_t ch : run.text) strong = strong || !IsNeutral(ch);
    if (!strong) continue;
    if (run.rtl) std::reverse(runs.begin(), runs.end());
    break;
  }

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
