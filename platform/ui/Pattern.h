#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ui {

// A compiled regular expression that whole strings are matched against (the character
// filter of text inputs). Kept apart so that <regex> is compiled in one place only.
class Pattern {
 public:
  // nullptr and `error` filled when the text is not a regular expression.
  static std::shared_ptr<const Pattern> Compile(std::string_view text, std::string* error);
  bool Matches(std::string_view s) const;
  ~Pattern();

 private:
  Pattern();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ui
