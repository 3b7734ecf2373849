#pragma once

// The stage: owner of every UI object, the root, touch dispatch and the frame.
//
// Index
// [SECTION] Root
// [SECTION] Stage
// [SECTION] Creation

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ui/Component.h"

namespace ui {

class TextMeasurer;
class Tweens;
class LoaderExtension;
struct PackageRegistry;

// [SECTION] Root
// The root of the UI tree. Its size follows the screen: the screen is fitted to the
// design size keeping its aspect, and the root takes the screen size in design units.
class Root : public Component {
 public:
  ObjectKind kind() const override { return ObjectKind::Root; }
  // The live stage's root; throws std::logic_error when there is no stage.
  static Root* inst();

  // Colour a dialog's modal layer uses.
  Color modalLayerColor() const { return modalLayerColor_; }
  void SetModalLayerColor(Color c) { modalLayerColor_ = c; }

  // Plays a package sound (ui://package/item) when sounds are on.
  void PlayOneShotSound(std::string_view url, float volumeScale = 1.f);

 private:
  Color modalLayerColor_{0.f, 0.f, 0.f, 0.4f};
};

struct StageOptions {
  float screenWidth = 1080.f;
  float screenHeight = 1920.f;
  float designWidth = 1080.f;
  float designHeight = 1920.f;
  // The folder package paths are relative to. Empty: the assets folder of the engine that
  // is alive when the stage is made (EngineOptions::assetsDir), else none.
  std::filesystem::path assetsRoot;
};

// [SECTION] Stage
// One live instance at a time. The lead wires Update and EndFrame to the engine's frame
// and the Touch* calls to the engine's input.
//
// The stage owns the UI's session state: besides its objects, the loaded packages, the
// extension classes bound to ui:// addresses and the loader extension all live here and
// die with it, so the next stage starts with none. Code that holds no stage (the static
// calls of Package and Loader, ui::Create, Ref) reaches the live one through
// Stage::Current(); with no stage alive nothing is loaded or bound, and a call that would
// load, bind or create throws std::logic_error.
class Stage {
 public:
  using SoundPlayer = std::function<void(const std::string& url, float volume)>;

  explicit Stage(StageOptions options = {});
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  static Stage& Current();
  static bool HasCurrent();

  Root* root() const { return root_; }

  // Screen and design size.
  void SetScreenSize(float width, float height);
  Vec2 screenSize() const { return {options_.screenWidth, options_.screenHeight}; }
  Vec2 designSize() const { return {options_.designWidth, options_.designHeight}; }
  // Screen pixels per stage unit.
  float contentScale() const { return contentScale_; }
  Vec2 ScreenToStage(Vec2 screen) const;

  // Frame: per-frame hooks, movie clips, transitions, toolkit tweens.
  void Update(float dt);
  // Frees the memory of objects disposed this frame. Calling it inside a dispatch or an
  // update throws std::logic_error.
  void EndFrame();
  size_t pendingFreeCount() const { return graveyard_.size(); }
  size_t liveObjectCount() const { return liveCount_; }

  // Touches, in stage coordinates.
  void TouchBegin(int touchId, float x, float y);
  void TouchMove(int touchId, float x, float y);
  void TouchEnd(int touchId, float x, float y);
  // The object a touch at this stage point would reach (the root when nothing else).
  Object* HitTest(Vec2 stagePoint) const;
  bool isTouchActive(int touchId) const;
  // Sends one touch begin and end at the same point.
  void Tap(float x, float y, int touchId = 0);

  // Keyboard focus (text inputs). nullptr clears it.
  Object* focus() const { return focus_.get(); }
  void SetFocus(Object* obj);

  // Package sounds.
  bool soundEnabled() const { return soundEnabled_; }
  void SetSoundEnabled(bool on) { soundEnabled_ = on; }
  float soundVolume() const { return soundVolume_; }
  void SetSoundVolume(float v) { soundVolume_ = v; }
  void SetSoundPlayer(SoundPlayer player) { soundPlayer_ = std::move(player); }
  void PlaySound(std::string_view url, float volumeScale = 1.f);

  // How this stage's text fields measure text: the stand-in rule (StandInTextMeasurer)
  // unless a renderer installs one with real font metrics; nullptr restores the stand-in.
  // Install it before building the UI: fields keep their layout until they lay out again.
  void SetTextMeasurer(std::shared_ptr<const TextMeasurer> measurer) { measurer_ = std::move(measurer); }
  const TextMeasurer& textMeasurer() const;
  const std::shared_ptr<const TextMeasurer>& installedTextMeasurer() const { return measurer_; }

  // The toolkit's tweens (advanced by Update).
  Tweens& tweens() { return *tweens_; }

  // The font of text fields that name none (ui::Config::defaultFont()).
  static constexpr const char* kStandardFont = "Sans";
  const std::string& defaultFont() const { return defaultFont_; }
  void SetDefaultFont(std::string font) { defaultFont_ = std::move(font); }

  // The folder package paths are relative to (see StageOptions::assetsRoot).
  const std::filesystem::path& assetsRoot() const { return options_.assetsRoot; }
  // Loaded packages and address bindings (used by Package's static calls).
  PackageRegistry& packages() { return *packages_; }
  // The loader's handler of external addresses (used by Loader's static calls).
  const std::shared_ptr<LoaderExtension>& loaderExtension() const { return loaderExtension_; }
  void SetLoaderExtension(std::shared_ptr<LoaderExtension> ext) { loaderExtension_ = std::move(ext); }

  // Registry (used by Create and Ref).
  Object* Adopt(std::unique_ptr<Object> obj);
  Object* Resolve(uint32_t slot, uint32_t generation) const;
  int dispatchDepth() const { return dispatchDepth_; }
  int& dispatchDepthRef() { return dispatchDepth_; }

 private:
  friend class Object;
  friend class EventListener;
  friend class Transition;
  struct Slot {
    std::unique_ptr<Object> obj;
    uint32_t generation = 0;
  };
  struct Touch {
    int id = 0;
    bool active = false;
    std::vector<Ref<Object>> downChain;
    std::vector<Ref<Object>> captures;
    Ref<Object> over;
  };
  void Release(Object* obj);
  void RegisterFrameObject(Object* obj);
  void TrackTransitions(Component* owner);
  Touch* FindTouch(int id);
  void UpdateRollOver(Touch& t, Object* target, const InputEvent& ev);

  StageOptions options_;
  std::shared_ptr<const TextMeasurer> measurer_;
  float contentScale_ = 1.f;
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<std::unique_ptr<Object>> graveyard_;
  size_t liveCount_ = 0;
  Root* root_ = nullptr;
  std::vector<Ref<Object>> frameObjects_;
  std::vector<Ref<Component>> transitionOwners_;
  std::vector<Ref<Component>> transitionPass_;
  std::vector<Touch> touches_;
  Ref<Object> focus_;
  bool soundEnabled_ = true;
  float soundVolume_ = 1.f;
  SoundPlayer soundPlayer_;
  std::unique_ptr<Tweens> tweens_;
  std::unique_ptr<PackageRegistry> packages_;
  std::shared_ptr<LoaderExtension> loaderExtension_;
  std::string defaultFont_ = kStandardFont;
  int dispatchDepth_ = 0;
  int updateDepth_ = 0;
};

// [SECTION] Creation
// Every UI object is made here; it belongs to the live stage until disposed.
template <class T, class... Args>
T* Create(Args&&... args) {
  static_assert(std::is_base_of_v<Object, T>, "ui::Create makes UI objects only");
  auto obj = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = obj.get();
  Stage::Current().Adopt(std::move(obj));
  return raw;
}

}  // namespace ui
