/*
 * Connects the toolkit's loaders to the remote picture cache. An address beginning with "http"
 * goes to NetIconManager, and the answer is shown only if the loader still exists and still wants
 * that address. The cache counts one reference for each answer, which must be given back exactly
 * once: by OnLoadSuccess when nobody shows the picture, otherwise by FreeExternal. Anything else
 * is passed to the fallback loader, if one was given.
 */
#include "sdk/NetImageLoader.h"

#include "engine/Log.h"
#include "sdk/NetIconManager.h"

namespace Net {

void NetImageLoader::LoadExternal(ui::Loader& loader, const std::string& url) {
  if (url.rfind("http", 0) != 0) {
    if (fallback_) {
      fallback_->Load(loader, url);
    } else {
      engine::Log::Warning("ui::Loader '" + loader.name() + "': nothing loads the external address '" + url + "'");
      loader.SetExternalFailed();
    }
    return;
  }
  // The answer may come after the loader is destroyed, so the callbacks hold a Ref instead of the
  // reference. For a pooled picture they can also run before LoadIcon returns.
  ui::Ref<ui::Loader> ref(&loader);
  NetIconManager::inst()->LoadIcon(
      url, [ref, url](std::shared_ptr<NetTexture> texture) { OnLoadSuccess(ref, url, std::move(texture)); },
      [ref, url](const std::string& error) { OnLoadFail(ref, url, error); });
}

void NetImageLoader::OnLoadSuccess(const ui::Ref<ui::Loader>& loader, const std::string& url,
                                   std::shared_ptr<NetTexture> texture) {
  ui::Loader* live = loader.get();
  // A loader that was given another address meanwhile must not be overwritten by this late answer.
  if (live == nullptr || live->url() != url) {
    // Nobody shows it, so nobody would ever give the reference back.
    if (texture->refCount > 0) --texture->refCount;
    return;
  }
  // The size is read in its own statement because the next one moves the texture into the
  // std::any.
  ui::Vec2 size{static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  live->SetExternalContent(size, std::any(std::move(texture)));
}

void NetImageLoader::OnLoadFail(const ui::Ref<ui::Loader>& loader, const std::string& url, const std::string& error) {
  engine::Log::Warning("load " + url + " failed: " + error);
  ui::Loader* live = loader.get();
  if (live != nullptr && live->url() == url) live->SetExternalFailed();
}

void NetImageLoader::FreeExternal(ui::Loader& loader) {
  // The pointer form of any_cast yields null for any other content type instead of throwing. It
  // matches only the exact type that OnLoadSuccess stored, which is how this class recognises its
  // own pictures.
  const auto* texture = std::any_cast<std::shared_ptr<NetTexture>>(&loader.externalContent());
  if (texture == nullptr || !*texture) {
    if (fallback_) fallback_->Free(loader);
    return;
  }
  // Only the count drops; the pixels stay pooled for the next request until a purge takes them.
  if ((*texture)->refCount > 0) --(*texture)->refCount;
}

}  // namespace Net
