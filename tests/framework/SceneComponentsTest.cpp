/*
 * Steps small scene components through engine frames of a chosen length and checks what each
 * leaves behind: a destroyed object, a changed scale or alpha, a list of shots, a smoothed time.
 * Components are configured before the first Frames call, because that call is what starts them.
 * The tween tests then advance the default tween manager by hand, so that values can be read at
 * exact half-second marks. The VR test needs no frames: it queues commands through static
 * functions and runs them one at a time.
 */
#include "framework/SceneComponents.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "framework/VRSupport.h"
#include "support/EngineFixture.h"
#include "support/ScratchDir.h"
#include "tween/Manager.h"

namespace {

class SceneComponentsTest : public bt_test::EngineTest {};

TEST_F(SceneComponentsTest, AutoDestroyRemovesItsObjectAfterItsTime) {
  // Held as a Ref because the object is asked about after its destruction, when a plain pointer
  // could no longer be used.
  engine::Ref<engine::GameObject> now = engine::GameObject::Create("now");
  now->AddComponent<AutoDestroy>()->time = 0.f;
  engine::Ref<engine::GameObject> later = engine::GameObject::Create("later");
  later->AddComponent<AutoDestroy>();  // one second by default
  Frames(1, 0.25f);
  EXPECT_FALSE(now.alive()) << "time 0 destroys in the frame in which it starts";
  // Four frames add up to 1.0 s and the object must still be there; after six, 1.5 s, it must be
  // gone. The fifth frame is left unchecked.
  Frames(3, 0.25f);
  EXPECT_TRUE(later.alive());
  Frames(2, 0.25f);
  EXPECT_FALSE(later.alive());
}

TEST_F(SceneComponentsTest, BreathingAnimPulsesAndStopsWithItsObject) {
  auto& tweens = tween::Manager::Default();
  engine::GameObject* go = engine::GameObject::Create("heart");
  engine::Ref<engine::Transform> t(&go->transform());
  go->AddComponent<BreathingAnim>()->scaleNum = 1.1f;
  Frames(1);
  // One second up to 1.1 and one second back to 1, read every half second. The fifth value shows
  // that the pulse starts again.
  const float expected[] = {1.05f, 1.1f, 1.05f, 1.f, 1.05f};
  for (float scale : expected) {
    tweens.Update(0.5f);
    EXPECT_NEAR(t->localScale().x, scale, 1e-4f);
    EXPECT_FLOAT_EQ(t->localScale().x, t->localScale().z);
  }
  // The key is asked of the Ref, not of the transform, since the same question is put again once
  // the transform is gone.
  EXPECT_TRUE(tweens.HasTarget(t.key()));
  engine::DestroyImmediate(go);
  EXPECT_FALSE(tweens.HasTarget(t.key()));
  // One more update after the destruction: a tween left behind would now write to the dead
  // transform.
  tweens.Update(0.5f);
}

TEST_F(SceneComponentsTest, FadeAnimFadesTheSpriteBackAndForthAndStopsWithItsObject) {
  auto& tweens = tween::Manager::Default();
  engine::GameObject* go = engine::GameObject::Create("ghost");
  auto* sprite = go->AddComponent<engine::SpriteRenderer>();
  engine::Ref<engine::SpriteRenderer> r(sprite);
  go->AddComponent<FadeAnim>()->fadeNum = 0.2f;
  Frames(1);
  // Alpha runs from 1 to 0.2 in a second and back, so halfway it is 1 - 0.8 / 2 = 0.6.
  const float expected[] = {0.6f, 0.2f, 0.6f, 1.f};
  for (float alpha : expected) {
    tweens.Update(0.5f);
    EXPECT_NEAR(r->color.a, alpha, 1e-4f);
  }
  engine::DestroyImmediate(go);
  EXPECT_FALSE(tweens.HasTarget(r.key())) << "no tween keeps writing to a destroyed renderer";
  tweens.Update(0.5f);
}

TEST_F(SceneComponentsTest, FadeAnimWithoutASpriteSaysSoAndDoesNothing) {
  engine::LogCapture log;
  engine::GameObject::Create("plain")->AddComponent<FadeAnim>();
  Frames(1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "has no sprite renderer"));
}

TEST_F(SceneComponentsTest, ScreenshotRecorderShootsEveryHalfSecondWhileSnapIsOn) {
  // The number is padded to at least four digits; a longer one is written in full.
  EXPECT_EQ(ScreenshotRecorder::ShotName("Shots", 7), "Shots/0007 shot.png");
  EXPECT_EQ(ScreenshotRecorder::ShotName("Shots", 12345), "Shots/12345 shot.png");

  bt_test::ScratchDir dir;
  std::vector<std::string> shots;
  // Replaces the real capture and keeps only the file names. The lambda refers to the local list,
  // so it must not be called once this test has ended.
  ScreenshotRecorder::CaptureScreenshot = [&](const std::filesystem::path& file) {
    shots.push_back(file.filename().string());
    return true;
  };
  auto* recorder = engine::GameObject::Create("rec")->AddComponent<ScreenshotRecorder>();
  recorder->folder = (dir / "shots").string();
  Frames(4, 0.3f);
  EXPECT_TRUE(shots.empty()) << "snap off takes no shots";
  EXPECT_TRUE(std::filesystem::is_directory(dir / "shots"));

  recorder->snap = true;
  Frames(6, 0.3f);
  // 0.3, 0.6 (shot, the extra 0.1 dropped), 0.3, 0.6 (shot), ...
  ASSERT_EQ(shots.size(), 3u);
  int64_t first = std::stoll(shots[0].substr(0, 4));
  for (size_t i = 0; i < shots.size(); ++i) {
    // The numbers rise by two between shots, like the frames, so they do not count shots. An even
    // spacing also shows the timer restarting from zero: with the remainder carried over, shots
    // would fall on frames 2, 4 and 5. The substr(2) drops the "x/" folder part.
    EXPECT_EQ(shots[i], ScreenshotRecorder::ShotName("x", first + 2 * static_cast<int64_t>(i)).substr(2));
  }

  // Without a window it says so once.
  ScreenshotRecorder::CaptureScreenshot = nullptr;
  // Snap is still on, so three shots fall due in these frames, yet only one warning may appear.
  Frames(6, 0.3f);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  ExpectLogged(engine::LogLevel::Warning, "no window");
}

TEST_F(SceneComponentsTest, FpsDisplaySmoothsTheFrameTime) {
  auto* fps = engine::GameObject::Create("fps")->AddComponent<FPSDisplay>();
  Frames(1, 0.02f);
  // The smoothed time moves a tenth of the way to each new frame time: from 0 towards 0.02 gives
  // 0.002, which reads as 500 fps.
  EXPECT_FLOAT_EQ(fps->smoothedDeltaTime(), 0.002f);
  EXPECT_EQ(fps->Text(), "2.0 ms (500 fps)");
  // After 200 frames the distance left is multiplied by 0.9 to the power 200, practically nothing.
  // 1 / 0.016 is 62.5, shown as 63.
  Frames(200, 0.016f);
  EXPECT_EQ(fps->Text(), "16.0 ms (63 fps)");
  FPSDisplay::Label label = FPSDisplay::Layout(1080, 1920);
  EXPECT_EQ(label.fontSize, 38);
  EXPECT_EQ(label.y, 1720.f);
}

TEST_F(SceneComponentsTest, VRSupportQueuesCameraCommands) {
  engine::GameObject* rig = engine::GameObject::Create("rig");
  engine::GameObject* eye = engine::GameObject::Create("eye");
  engine::GameObject* target = engine::GameObject::Create("target");
  target->transform().SetPosition({10.f, 0.f, 10.f});

  VRSupport::RotateObject(&rig->transform(), {0.f, 90.f, 0.f});
  VRSupport::ObjectLookAt("target", "eye");
  // Despite its name it returns the number of waiting commands, here both of those queued above.
  EXPECT_EQ(VRSupport::IsQueueEmpty(), 2);
  ExpectLogged(engine::LogLevel::Info, "Checking queue");

  // Runs the oldest command and also removes it, so the count falls from 2 to 1.
  VRSupport::PeekCommand();
  EXPECT_NEAR(rig->transform().eulerAngles().y, 90.f, 1e-3f);
  EXPECT_EQ(VRSupport::Count(), 1u);
  VRSupport::PeekCommand();
  // The eye is at the origin and the target at x 10, z 10, hence a yaw of 45 degrees.
  EXPECT_NEAR(eye->transform().eulerAngles().y, 45.f, 1e-3f);
  EXPECT_EQ(VRSupport::IsQueueEmpty(), 0) << "answered at once, without waiting";
  ExpectLogged(engine::LogLevel::Info, "looking at target");

  VRSupport::recoverOffset(&rig->transform());
  EXPECT_NEAR(rig->transform().eulerAngles().y, 0.f, 1e-3f);

  EXPECT_FALSE(VRSupport::isVRSupported());
  VRSupport::LoadedDeviceName = "CARDBOARD";
  EXPECT_TRUE(VRSupport::isVRSupported());
  // No objects have these names; the command is only queued and then dropped without being run.
  VRSupport::ObjectLookAt("a", "b");
  VRSupport::ClearCommands();
  EXPECT_EQ(VRSupport::Count(), 0u);
}

}  // namespace
