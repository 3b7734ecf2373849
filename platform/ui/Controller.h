#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/Event.h"

namespace ui {

class Component;

// Named pages of a component. Children bound to pages show only on them (see
// Object::SetDisplayPages).
class Controller {
 public:
  Controller(Component* owner, std::string name, std::vector<std::string> pages);
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;

  const std::string& name() const { return name_; }
  Component* parent() const { return owner_; }
  const std::vector<std::string>& pageNames() const { return pages_; }
  int pageCount() const { return static_cast<int>(pages_.size()); }
  int GetPageIndex(std::string_view page) const;  // -1 when absent
  bool HasPage(std::string_view page) const { return GetPageIndex(page) >= 0; }
  void AddPage(std::string page);

  // -1 only while there are no pages.
  int selectedIndex() const { return selected_; }
  // Fires onChanged when the index changes. An index outside the pages throws
  // std::logic_error.
  void SetSelectedIndex(int index);
  // nullptr when nothing is selected.
  const std::string* selectedPage() const;
  // An unknown page name logs a warning and changes nothing.
  void SetSelectedPage(std::string_view page);
  int previousIndex() const { return previous_; }
  const std::string* previousPage() const;

  // Sender: the owning component; data: this controller.
  EventListener& onChanged() { return onChanged_; }

 private:
  Component* owner_;
  std::string name_;
  std::vector<std::string> pages_;
  int selected_ = -1;
  int previous_ = -1;
  EventListener onChanged_;
};

}  // namespace ui
