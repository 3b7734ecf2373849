/*
 * Keeps an ordered list of page names with one selected index and tells listeners when it moves.
 * Selection by name is turned into an index and handed to SetSelectedIndex, which checks the
 * range, records the previous index and fires the event. Construction and AddPage select page 0
 * without an event.
 */
#include "ui/Controller.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Log.h"
#include "ui/Component.h"

namespace ui {

Controller::Controller(Component* owner, std::string name, std::vector<std::string> pages)
    : owner_(owner), name_(std::move(name)), pages_(std::move(pages)), onChanged_(owner, Events::Changed) {
  if (!pages_.empty()) selected_ = 0;
}

// With duplicate names the first one is found.
int Controller::GetPageIndex(std::string_view page) const {
  auto it = std::find(pages_.begin(), pages_.end(), page);
  return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

void Controller::AddPage(std::string page) {
  pages_.push_back(std::move(page));
  if (selected_ < 0) selected_ = 0;
}

void Controller::SetSelectedIndex(int index) {
  if (index < 0 || index >= pageCount()) {
    // Without pages the index is already -1, so asking for -1 changes nothing; once a page exists
    // it throws.
    if (index == -1 && pages_.empty()) return;
    throw std::logic_error("ui::Controller '" + name_ + "' of '" + (owner_ != nullptr ? owner_->name() : "") +
                           "': page index " + std::to_string(index) + " outside 0.." + std::to_string(pageCount() - 1));
  }
  if (index == selected_) return;
  // Both indices are stored before the event, so after a move from 0 to 2 handlers read previous 0
  // and selected 2.
  previous_ = selected_;
  selected_ = index;
  onChanged_.Call(this);
}

const std::string* Controller::selectedPage() const {
  return selected_ >= 0 && selected_ < pageCount() ? &pages_[static_cast<size_t>(selected_)] : nullptr;
}

void Controller::SetSelectedPage(std::string_view page) {
  const int i = GetPageIndex(page);
  if (i < 0) {
    engine::Log::Warning("ui::Controller '" + name_ + "' of '" + (owner_ != nullptr ? owner_->name() : "") +
                         "' has no page '" + std::string(page) + "'; selection kept");
    return;
  }
  SetSelectedIndex(i);
}

const std::string* Controller::previousPage() const {
  return previous_ >= 0 && previous_ < pageCount() ? &pages_[static_cast<size_t>(previous_)] : nullptr;
}

}  // namespace ui
