#pragma once

// The fonts live with the host, so that runs without a window measure with them too; the
// window and the offscreen picture draw with them under this name.
#include "host/Fonts.h"

namespace render {

class Fonts final : public host::Fonts {
 public:
  using host::Fonts::Fonts;
};

}  // namespace render
