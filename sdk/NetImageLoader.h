#pragma once

#include <memory>
#include <string>

#include "sdk/NetTexture.h"
#include "ui/Widgets.h"

namespace Net {

// The toolkit loaders' external loading for remote pictures: "http" and "https" addresses
// come from the remote image cache, every other external address goes to `fallback` (the
// toolkit's own loading, when there is one). Installed with
//   ui::Loader::SetExtension(std::make_shared<Net::NetImageLoader>());
// A shown picture holds one reference in the cache; it is given back when the loader lets
// the picture go, or at once when the answer comes for a loader that no longer wants it.
class NetImageLoader : public ui::LoaderExtension {
 public:
  explicit NetImageLoader(std::shared_ptr<ui::LoaderExtension> fallback = nullptr) : fallback_(std::move(fallback)) {}

  void Load(ui::Loader& loader, const std::string& url) override { LoadExternal(loader, url); }
  void Free(ui::Loader& loader) override { FreeExternal(loader); }

  void LoadExternal(ui::Loader& loader, const std::string& url);
  // Shown only while the loader is alive and still asks for `url`.
  static void OnLoadSuccess(const ui::Ref<ui::Loader>& loader, const std::string& url,
                            std::shared_ptr<NetTexture> texture);
  static void OnLoadFail(const ui::Ref<ui::Loader>& loader, const std::string& url, const std::string& error);
  // The loader stops showing its picture; the picture stays pooled.
  void FreeExternal(ui::Loader& loader);

 private:
  std::shared_ptr<ui::LoaderExtension> fallback_;
};

}  // namespace Net
