#include <cstdio>
#include <cstring>

namespace {

void PrintHelp() {
  std::puts(
      "Usage: brainteaser [options]\n"
      "  --help            show this text\n"
      "  --headless        run without a window\n"
      "  --frames N        stop after N frames\n"
      "  --data-dir DIR    where saves live (default $XDG_DATA_HOME/brainteaser)\n"
      "  --assets DIR      the authored data folder");
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      PrintHelp();
      return 0;
    }
  }
  std::puts("brainteaser: nothing to run yet");
  return 0;
}
