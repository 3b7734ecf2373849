/*
 * Stores an engine object and its scale in a graph's std::any slot, where Of finds them again by
 * type.
 */
#include "ui/GoWrapper.h"

#include <stdexcept>
#include <string>

#include "ui/Widgets.h"

namespace ui {

GoWrapper::GoWrapper(engine::GameObject* target, float scale) : target_(target), scale_(scale) {}

void GoWrapper::Wrap(Graph& holder, engine::GameObject* target, float scale) {
  if (target == nullptr) {
    throw std::logic_error("GoWrapper::Wrap(\"" + holder.name() +
                           "\"): no engine object to show (was the template instantiated?)");
  }
  // The negated test refuses NaN as well. Both checks come before any change to the target or the
  // holder.
  if (!(scale > 0.f)) {
    throw std::logic_error("GoWrapper::Wrap(\"" + holder.name() + "\"): scale " + std::to_string(scale) +
                           " must be above 0 (UI units per world unit)");
  }
  target->SetLayer(kLayer);
  holder.SetWrapTarget(GoWrapper(target, scale));
}

void GoWrapper::Unwrap(Graph& holder) { holder.SetWrapTarget(std::any()); }

// The result points into the holder's slot, so it must not be kept past the next Wrap or Unwrap.
const GoWrapper* GoWrapper::Of(const Graph& holder) { return std::any_cast<GoWrapper>(&holder.wrapTarget()); }

}  // namespace ui
