#pragma once

#include "host/FontMeasurer.h"
#include "render/Fonts.h"

namespace render {
using FontMeasurer = host::FontMeasurer;
}
