/*
 * Checks the queue that carries work to the main thread: QueueOnMainThread stores an action, with
 * a delay if wanted, and Update runs those that are due. The tests pass the time to Update
 * themselves, so no delay waits on a real clock.
 */
#include "sdk/Loom.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"

using sdk::utils::Loom;

namespace {

TEST(Loom, QueuedActionsRunInTheNextDrainInOrder) {
  Loom& loom = Loom::Current();
  std::vector<int> ran;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&ran, t] {
      // The value encodes producer and step, so 207 is step 7 of thread 2. The vector needs no
      // lock, because the actions run only in Update on this thread.
      for (int i = 0; i < 25; ++i) Loom::QueueOnMainThread([&ran, t, i] { ran.push_back(t * 100 + i); });
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_TRUE(ran.empty());
  loom.Update(0.0);
  ASSERT_EQ(ran.size(), 100u);
  // Each producer's actions keep their order.
  for (int t = 0; t < 4; ++t) {
    int last = -1;
    for (int v : ran) {
      if (v / 100 == t) {
        EXPECT_GT(v, last);
        last = v;
      }
    }
  }
}

TEST(Loom, ActionQueuedByAnActionWaitsAFrame) {
  Loom& loom = Loom::Current();
  std::vector<std::string> ran;
  Loom::QueueOnMainThread([&] {
    ran.push_back("first");
    Loom::QueueOnMainThread([&] { ran.push_back("second"); });
  });
  loom.Update(0.0);
  EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
  loom.Update(0.016);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  loom.Update(0.032);
  EXPECT_EQ(loom.PendingCount(), 0u);
}

TEST(Loom, DelayedActionsRunWhenDue) {
  Loom& loom = Loom::Current();
  // Sets the time that delays count from: 0.5 queued at 1.0 is due at 1.5, so the update at 1.25
  // runs only the negative delay.
  loom.Update(1.0);
  std::vector<std::string> ran;
  Loom::QueueOnMainThread([&] { ran.push_back("half"); }, 0.5f);
  Loom::QueueOnMainThread([&] { ran.push_back("negative"); }, -1.f);
  loom.Update(1.25);
  EXPECT_EQ(ran, (std::vector<std::string>{"negative"}));
  loom.Update(1.5);
  EXPECT_EQ(ran, (std::vector<std::string>{"negative", "half"}));
}

TEST(Loom, ThrowingActionDoesNotLoseTheRestOfTheBatch) {
  engine::LogCapture capture;
  Loom& loom = Loom::Current();
  int payouts = 0;
  // One payout before the throwing action and one after it; both must run, and the exception ends
  // up in the log.
  Loom::QueueOnMainThread([&] { ++payouts; });
  Loom::QueueOnMainThread([] { throw std::runtime_error("callback failed"); });
  Loom::QueueOnMainThread([&] { ++payouts; });
  loom.Update(0.0);
  EXPECT_EQ(payouts, 2);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Exception, "callback failed"));
}

}  // namespace
