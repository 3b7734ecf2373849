/*
 * Gives a test a uniquely named directory under the system's temporary path: the constructor makes
 * it, Write fills it and the destructor deletes the whole tree.
 */
#include "ScratchDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

namespace bt_test {

ScratchDir::ScratchDir() {
  // mkdtemp replaces the X characters in place, so it needs a writable string, which afterwards
  // holds the real name.
  std::string pattern = (std::filesystem::temp_directory_path() / "bt-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("ScratchDir: mkdtemp failed for " + pattern);
  }
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  // With an error_code a failed removal is dropped instead of throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path ScratchDir::Write(std::string_view relative, std::string_view bytes) const {
  std::filesystem::path file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("ScratchDir: cannot write " + file.string());
  return file;
}

std::string ScratchDir::Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace bt_test
