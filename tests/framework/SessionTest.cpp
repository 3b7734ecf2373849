// The session owner: each session starts from the starting values, hides the one it was made
// in while it lives, and destroys what it made newest first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/SDialogManager.h"
#include "framework/SPlayer.h"
#include "framework/Session.h"
#include "framework/Util.h"

namespace {

using Orvane::Session;

// A function-local static belongs to no session, so the entries can still be read after the
// session that caused them is destroyed.
std::vector<std::string>& Destroyed() {
  static std::vector<std::string> log;
  return log;
}

struct Early {
  ~Early() { Destroyed().push_back("early"); }
};
struct MadeInTeardown {
  ~MadeInTeardown() { Destroyed().push_back("made in teardown"); }
};
// Asks for a new object while its own session is being torn down. Session::Current() must still
// answer then, and the newcomer has to be destroyed too.
struct Late {
  ~Late() {
    Destroyed().push_back("late");
    Session::Current().Get<MadeInTeardown>();
  }
};

// Has one value with a starting value and one pointer without, to show what a new session sees in
// each case.
struct Counter {
  static inline Orvane::SessionValue<int> count{5};
  static inline Orvane::SessionPointer<Counter> Instance;
};

TEST(Session, ANewSessionStartsFromTheStartingValuesAndTheOldOneComesBack) {
  Session& outer = Session::Current();
  Counter counter;
  Counter::count = 9;
  Counter::Instance = &counter;
  Orvane::Util::IsLog = true;
  Orvane::SPlayer::SetRunning(false);
  Orvane::SDialogManager* outerDialogs = &Orvane::SDialogManager::instance();
  {
    // Constructing a session makes it the current one; the end of this block brings the outer one
    // back.
    Session inner;
    EXPECT_EQ(&Session::Current(), &inner);
    EXPECT_NE(inner.id(), outer.id());
    EXPECT_EQ(*Counter::count, 5);
    EXPECT_EQ(static_cast<Counter*>(Counter::Instance), nullptr);
    EXPECT_FALSE(Orvane::Util::IsLog);
    EXPECT_TRUE(Orvane::SPlayer::isRunning());
    EXPECT_NE(&Orvane::SDialogManager::instance(), outerDialogs);
    // Counts from the inner session's 5 to 6. The outer 9 must not notice, as the check after the
    // block shows.
    ++Counter::count;
    EXPECT_EQ(*Counter::count, 6);
  }
  EXPECT_EQ(&Session::Current(), &outer);
  EXPECT_EQ(*Counter::count, 9);
  EXPECT_EQ(Counter::Instance, &counter);
  EXPECT_TRUE(Orvane::Util::IsLog);
  EXPECT_FALSE(Orvane::SPlayer::isRunning());
  EXPECT_EQ(&Orvane::SDialogManager::instance(), outerDialogs);
}

TEST(Session, DestroysNewestFirstAndWhatItsTeardownMakes) {
  // The log is shared by the whole process, so entries from earlier sessions have to go first.
  Destroyed().clear();
  {
    Session session;
    // The order of the Get calls is the order of creation, so Early must be destroyed last.
    session.Get<Early>();
    session.Get<Late>();
  }
  EXPECT_EQ(Destroyed(), (std::vector<std::string>{"late", "made in teardown", "early"}));
}

TEST(Session, APointerReadWhileNoInstanceIsSetNamesTheCause) {
  Session session;
  try {
    // Going through the arrow throws when nothing is set, whereas converting to a plain pointer
    // just gives null.
    Counter::Instance->count = 1;
    FAIL() << "expected std::logic_error";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("no instance is set"), std::string::npos);
  }
}

}  // namespace
