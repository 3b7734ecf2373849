#include "sdk/NetImageLoader.h"

#include "engine/Log.h"
#include "sdk/NetIconManager.h"

namespace Net {

void NetImageLoader::LoadExternal() {
  if (url.rfind("http", 0) != 0) {
    LoadFromToolkit();
    return;
  }
  std::weak_ptr<char> alive = alive_;
  NetIconManager::inst()->LoadIcon(
      url,
      [this, alive](std::shared_ptr<NetTexture> texture) {
        if (alive.expired()) {
          --texture->refCount;
          return;
        }
        OnLoadSuccess(std::move(texture));
      },
      [this, alive](const std::string& error) {
        if (!alive.expired()) OnLoadFail(error);
      });
}

void NetImageLoader::OnLoadSuccess(std::shared_ptr<NetTexture> texture) {
  if (url.empty()) {
    --texture->refCount;
    return;
  }
  onExternalLoadSuccess(std::move(texture));
}

void NetImageLoader::OnLoadFail(const std::string& error) {
  engine::Log::Warning("load " + url + " failed: " + error);
  onExternalLoadFailed();
}

void NetImageLoader::FreeExternal(const std::shared_ptr<NetTexture>& texture) {
  if (texture && texture->refCount > 0) --texture->refCount;
}

}  // namespace Net
