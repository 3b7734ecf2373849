#pragma once

#include <memory>
#include <string>

#include "sdk/NetTexture.h"

namespace Net {

// An image loader that takes "http" and "https" addresses from the remote image cache and
// hands every other address to the toolkit's own loading. The three protected hooks are
// the toolkit loader's side: its own loading, and showing a loaded or a failed picture.
class NetImageLoader {
 public:
  virtual ~NetImageLoader() = default;

  std::string url;

  void LoadExternal();
  // Shows the texture while the loader still has an address; otherwise the loader's
  // reference is given back at once, so the pool can free the picture.
  void OnLoadSuccess(std::shared_ptr<NetTexture> texture);
  void OnLoadFail(const std::string& error);
  // The picture stops being shown; it stays pooled.
  void FreeExternal(const std::shared_ptr<NetTexture>& texture);

 protected:
  virtual void LoadFromToolkit() {}
  virtual void onExternalLoadSuccess(std::shared_ptr<NetTexture> /*texture*/) {}
  virtual void onExternalLoadFailed() {}

 private:
  // Lets a late answer learn that the loader is gone.
  std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace Net
