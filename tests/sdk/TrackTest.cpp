/*
 * Checks how tracking events turn their parameters into "key,value#" text, and that a committed
 * event is logged with that text.
 */
#include "sdk/Track.h"

#include <gtest/gtest.h>

#include <memory>

#include "sdk/Mgr.h"
#include "support/SdkFixture.h"

namespace {

using sdk::SdkTrack;
using sdk::TrackPairs;
using sdk::ad::AdEvent;
using sdk::analy::Track;

TEST(Track, BuildsAndFlattensPairs) {
  EXPECT_EQ(SdkTrack::Track512("stage_finish", 12, 0).Expands(), "eb_key1,12#eb_key2,0#");
  EXPECT_EQ(SdkTrack::Track512("s_load").Expands(), "");
  TrackPairs pairs{{"k", "v"}};
  Track t = SdkTrack::Track512("e", "a", std::nullopt, &pairs);
  EXPECT_EQ(t.Expands(), "eb_key1,a#k,v#");
  EXPECT_EQ(t.src(), 512);
  // An absent first value leaves no gap entry and does not renumber the second, which stays
  // eb_key2.
  EXPECT_EQ(SdkTrack::Track513("e", std::nullopt, 3).Expands(), "eb_key2,3#");

  // A null value removes the existing "k", and an empty key is dropped.
  t.Put("k", static_cast<const char*>(nullptr)).Put("", "ignored").Put("flag", true).Put("n", int64_t{5});
  EXPECT_EQ(t.Expands(), "eb_key1,a#flag,True#n,5#");
}

TEST(Track, AdEventKeepsAbsentValues) {
  AdEvent empty;
  EXPECT_EQ(empty.ToString(), "");
  AdEvent ev;
  ev.Put1("ji_1").Put("gone", static_cast<const char*>(nullptr)).Put("", "x");
  // Unlike Track, an ad event keeps a key whose value is null and writes it with nothing after the
  // comma.
  EXPECT_EQ(ev.ToString(), "ext_key1,ji_1#gone,#");
}

TEST(Track, CommitReachesTheBridgeWithItsLogLine) {
  testsupport::SdkFixture sdk;  // desktop: DefaultProxy, SDK log on
  engine::LogCapture capture;
  SdkTrack::Track512Commit("stage_finish", 12, 0);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Info,
                               "SdkMgr:--Track-eventName:stage_finish--espands:eb_key1,12#eb_key2,0#"));
}

}  // namespace
