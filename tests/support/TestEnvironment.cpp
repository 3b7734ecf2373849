// Tests never open a window or a sound device: SDL gets its dummy drivers unless the
// caller chose others. Set before any test runs, whether through ctest or by hand.
#include <cstdlib>

namespace {

struct DummyDrivers {
  DummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
};

const DummyDrivers g_dummyDrivers;

}  // namespace
