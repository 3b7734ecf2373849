/*
 * Turns the text of an input script into a list of timed events and a list of the lines it
 * rejected. Load reads a file and hands it to Parse, which splits each line into words, checks the
 * time itself and leaves the action to ParseAction. ParseAction finds the verb in kVerbs and fills
 * the event fields that verb uses. An error comes back as a message, with an empty string for
 * success, so one bad line does not stop the rest.
 */
#include "engine/InputScript.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <type_traits>
#include <utility>

#include "engine/Log.h"

namespace engine {

namespace {

// The words are views into `line`, so the text must outlive them. A '#' starts a comment only at
// the start of a word: "key a#b" keeps "a#b". Treating the carriage return as a blank lets files
// with Windows line ends parse the same way.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size() || line[i] == '#') break;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The whole word must be a number, so "12px" fails although from_chars would accept its start.
// from_chars also reads "inf" and "nan", which the finite check turns away.
template <typename T>
bool Number(std::string_view word, T& out) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  if (ec != std::errc() || ptr != end) return false;
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
  return true;
}

struct Verb {
  const char* name;
  InputScriptEvent::Op op;
  const char* usage;  // the arguments after the verb
};

constexpr Verb kVerbs[] = {
    {"down", InputScriptEvent::Op::Down, "<x> <y>"},
    {"move", InputScriptEvent::Op::Move, "<x> <y>"},
    {"up", InputScriptEvent::Op::Up, "<x> <y>"},
    {"touch", InputScriptEvent::Op::Touch, "began|moved|ended|canceled <id> <x> <y>"},
    {"wheel", InputScriptEvent::Op::Wheel, "<dx> <dy>"},
    {"key", InputScriptEvent::Op::Key, "<name>"},
    {"keydown", InputScriptEvent::Op::KeyDown, "<name>"},
    {"keyup", InputScriptEvent::Op::KeyUp, "<name>"},
    {"text", InputScriptEvent::Op::Text, "<word>"},
    {"accel", InputScriptEvent::Op::Accel, "<x> <y> <z>"},
    {"orientation", InputScriptEvent::Op::Orientation, "<name>"},
    {"shake", InputScriptEvent::Op::Shake, ""},
    {"turn", InputScriptEvent::Op::Turn, "<orientation>"},
    {"tilt", InputScriptEvent::Op::Tilt, "<right degrees> <up degrees>"},
};

// Fills `e` from the words after the time; returns an error message, empty when fine.
std::string ParseAction(const std::vector<std::string_view>& w, InputScriptEvent& e) {
  // Reads w[1] unchecked below: the caller makes sure that a word follows the time.
  const Verb* verb = nullptr;
  for (const Verb& v : kVerbs) {
    if (w[1] == v.name) verb = &v;
  }
  if (verb == nullptr) return "unknown action \"" + std::string(w[1]) + "\"";
  e.op = verb->op;
  const std::string usage =
      std::string("expected \"<time> ") + verb->name + (*verb->usage != '\0' ? " " : "") + verb->usage + "\"";
  // Leaves out the time and the verb. The cases test this count before calling floats, which
  // indexes `w` without a check.
  const size_t args = w.size() - 2;
  auto floats = [&](size_t from, size_t n) {
    float* out[] = {&e.x, &e.y, &e.z};
    for (size_t i = 0; i < n; ++i) {
      if (!Number(w[from + i], *out[i])) return false;
    }
    return true;
  };
  using Op = InputScriptEvent::Op;
  switch (e.op) {
    case Op::Down:
    case Op::Move:
    case Op::Up:
    case Op::Wheel:
      if (args != 2 || !floats(2, 2)) return usage;
      return {};
    case Op::Accel:
      if (args != 3 || !floats(2, 3)) return usage;
      return {};
    case Op::Tilt:
      if (args != 2 || !floats(2, 2)) return usage;
      if (std::fabs(e.x) > 90.f || std::fabs(e.y) > 90.f) return "a tilt is at most 90 degrees each way";
      return {};
    case Op::Shake:
      if (args != 0) return usage;
      return {};
    case Op::Key:
    case Op::KeyDown:
    case Op::KeyUp:
    case Op::Text:
      if (args != 1) return usage;
      e.key = std::string(w[2]);
      return {};
    case Op::Orientation:
    case Op::Turn:
      if (args != 1) return usage;
      if (!ParseDeviceOrientation(w[2], e.orientation) ||
          (e.op == Op::Turn && e.orientation == DeviceOrientation::Unknown)) {
        // A device cannot be turned to "unknown"; the orientation line can report it.
        return "unknown orientation \"" + std::string(w[2]) + "\" (" + (e.op == Op::Turn ? "" : "Unknown, ") +
               "Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown)";
      }
      return {};
    case Op::Touch: {
      // For "0.5 touch began 1 540 960" there are six words, so args is 4, the id is w[3] and the
      // position starts at w[4].
      if (args != 4) return usage;
      const std::string_view phase = w[2];
      if (phase == "began") {
        e.phase = TouchPhase::Began;
      } else if (phase == "moved") {
        e.phase = TouchPhase::Moved;
      } else if (phase == "ended") {
        e.phase = TouchPhase::Ended;
      } else if (phase == "canceled") {
        e.phase = TouchPhase::Canceled;
      } else {
        return usage;
      }
      if (!Number(w[3], e.fingerId) || !floats(4, 2)) return usage;
      return {};
    }
  }
  return usage;
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, std::string_view source) {
  InputScript script;
  double lastTime = 0.0;
  int lineNumber = 0;
  while (!text.empty()) {
    // Blank and comment lines count too, so reported numbers match the file.
    ++lineNumber;
    const size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);

    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) continue;
    InputScriptEvent e;
    e.line = lineNumber;
    std::string error;
    if (!Number(words[0], e.time) || e.time < 0.0) {
      error.append("\"").append(words[0]).append("\" is not a time in seconds (a number >= 0)");
    } else if (e.time < lastTime) {
      error.append("time ").append(words[0]).append(" is before the previous line's");
    } else if (words.size() < 2) {
      error = "an action must follow the time";
    } else {
      error = ParseAction(words, e);
    }
    if (!error.empty()) {
      // Logged first, because the next statement moves the message away.
      Log::Error(std::string(source) + ":" + std::to_string(lineNumber) + ": " + error + "; line skipped");
      script.errors.push_back({lineNumber, std::move(error)});
      continue;
    }
    // Only an accepted line moves the clock. After a line at 1.0 and a rejected one at 9.0, a line
    // at 2.0 is still accepted, and a line at the same time as the last accepted one passes too.
    lastTime = e.time;
    script.events.push_back(std::move(e));
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) {
    Log::Error("InputScript: cannot read " + file.string());
    return std::nullopt;
  }
  // The events copy their words into strings of their own, so nothing refers to this local text
  // after Parse returns.
  const std::string text(std::istreambuf_iterator<char>(in), {});
  return Parse(text, file.string());
}

}  // namespace engine
