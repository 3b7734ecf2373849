#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct _TTF_Font;
struct SDL_Surface;

namespace host {

// A stretch of a line in one direction, its characters in reading (logical) order.
struct BidiRun {
  std::u32string text;
  bool rtl = false;
};

// A line's stretches in the order they are drawn from left to right, by the Unicode bidi
// algorithm: the line takes the direction of its first strong letter (left to right when
// it has none), numbers and Latin words inside right-to-left text keep their own order,
// spaces and punctuation between them take the direction around them.
std::vector<BidiRun> VisualRuns(std::u32string_view line);

// The fonts text is drawn with: a main font for Latin text and, where one is installed, a
// second one for the characters the first lacks (Chinese). Found at run time in the
// places Debian's font packages install them; when none is found, a line says so and
// text is drawn as boxes.
class Fonts {
 public:
  // Looks in the known places. Needs no video subsystem.
  Fonts();
  // The given files, in order of preference (tests, or a caller that found its own).
  explicit Fonts(std::vector<std::filesystem::path> files);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  bool available() const { return !files_.empty(); }
  const std::vector<std::filesystem::path>& files() const { return files_; }

  // One line in white on transparent, at a size in pixels; nullptr when no font is
  // available or the text is empty. The caller frees the surface.
  SDL_Surface* RenderLine(std::string_view utf8, int pixelSize, bool bold, bool italic, bool underline);

  // The width of a run of text as drawn, shaped as RenderLine shapes it (joined Arabic
  // letters, kerning); a negative value when no font is available. Remembered per text.
  float RunWidth(std::u32string_view text, int pixelSize, bool bold, bool italic);

  // How far the character moves the pen at a size in pixels, from the first font that has
  // it; a negative value when no font has it.
  float Advance(char32_t c, int pixelSize, bool bold, bool italic);

  // The font files looked for, main fonts first.
  static const std::vector<std::filesystem::path>& KnownPlaces();

 private:
  // A stretch of text set in one font and one direction.
  struct Run {
    size_t font = 0;
    bool rtl = false;
    bool arabic = false;
    bool hebrew = false;
    int level = 0;  // the bidi embedding level: odd reads right to left
    std::u32string text;
  };
  void Open(std::vector<std::filesystem::path> files);
  _TTF_Font* Get(size_t index, int pixelSize, int style);
  // The text's runs in drawing order, left to right.
  std::vector<Run> Runs(std::u32string_view text, int pixelSize, int style);
  // The run's font, set up to shape it (direction, script).
  _TTF_Font* Shaping(const Run& run, int pixelSize, int style);

  static constexpr size_t kMaxCachedWidths = 4096;
  std::map<std::string, float, std::less<>> widths_;

  std::vector<std::filesystem::path> files_;
  std::map<std::pair<size_t, std::pair<int, int>>, _TTF_Font*> open_;
  bool ttfStarted_ = false;
};

}  // namespace host
