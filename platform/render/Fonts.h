#pragma once

// The fonts live with the host, so that runs without a window measure with them too.
#include "host/Fonts.h"

namespace render {
using Fonts = host::Fonts;
}
