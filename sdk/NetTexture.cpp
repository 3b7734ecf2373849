/*
 * Turns encoded image bytes into a NetTexture holding its own RGBA pixels, or returns null when
 * stb_image cannot decode them.
 */
#include "sdk/NetTexture.h"

#include <stb_image.h>

#include <limits>

std::shared_ptr<NetTexture> NetTexture::Decode(std::string_view bytes) {
  // stb_image takes the length as an int, so larger inputs are refused before the cast.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return nullptr;
  int w = 0, h = 0, channels = 0;
  // The final 4 forces RGBA whatever the source has; a 2 by 3 picture gives 24 bytes.
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                        &w, &h, &channels, 4);
  if (data == nullptr) return nullptr;
  std::vector<uint8_t> rgba(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return std::make_shared<NetTexture>(w, h, std::move(rgba));
}
