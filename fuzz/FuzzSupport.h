#pragma once

// Shared by the fuzz targets: each defines LLVMFuzzerTestOneInput, which libFuzzer calls
// with one input at a time (build/fuzz) and the replay main calls with every file of the
// target's corpus folder (the normal test build).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "engine/Log.h"

namespace fuzz {

// The input as text; parsers see arbitrary bytes, NULs and invalid UTF-8 included.
inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Parsers log every problem they find; millions of inputs would flood the console. Set
// FUZZ_VERBOSE=1 to see them while looking at one input.
inline void QuietLog() {
  static const bool once = [] {
    const char* verbose = std::getenv("FUZZ_VERBOSE");
    engine::Log::SetConsole(verbose != nullptr && *verbose != '\0' && *verbose != '0');
    return true;
  }();
  (void)once;
}

// A broken promise of the parser's contract: reported as a crash, with the reason.
[[noreturn]] inline void Fail(std::string_view why) {
  std::cerr << "fuzz: " << why << "\n";
  std::abort();
}

}  // namespace fuzz
