#include "framework/UtilPlatform.h"

namespace Orvane {

UtilPlatform::Kind UtilPlatform::Current() { return Kind::Desktop; }

}  // namespace Orvane
