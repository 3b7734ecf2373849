// GCC 12 reports a false "may be used uninitialized" inside <regex> when it inlines
// std::function under the sanitizers; the warning concerns the library, not this file.
// Clang has no such warning (and would reject the unknown name).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "ui/Pattern.h"

#include <regex>

namespace ui {

struct Pattern::Impl {
  std::regex re;
};

Pattern::Pattern() : impl_(std::make_unique<Impl>()) {}
Pattern::~Pattern() = default;

std::shared_ptr<const Pattern> Pattern::Compile(std::string_view text, std::string* error) {
  std::shared_ptr<Pattern> p(new Pattern());
  try {
    p->impl_->re = std::regex(text.begin(), text.end());
  } catch (const std::regex_error& e) {
    if (error != nullptr) *error = e.what();
    return nullptr;
  }
  return p;
}

bool Pattern::Matches(std::string_view s) const { return std::regex_match(s.begin(), s.end(), impl_->re); }

}  // namespace ui
