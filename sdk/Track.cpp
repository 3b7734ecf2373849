/*
 * Collects key/value pairs for tracking and ad calls and flattens them to text. Both builders
 * store through SetPair, but analy::Track treats a null value as removal while ad::AdEvent stores
 * an empty text. Track::Commit hands the flattened text to bridge::Mgr; an AdEvent is not sent
 * from here. The SdkTrack calls all go through Build and differ in source number and in whether
 * they commit.
 */
#include "sdk/Track.h"

#include <algorithm>

#include "sdk/Mgr.h"

namespace sdk {

// The pair eb_key1 and 14 gives "eb_key1,14#"; the last pair keeps its "#", and no pairs give an
// empty text. The separators repeat SplitKey and SplitArray in the header, so change them
// together.
std::string FlattenPairs(const TrackPairs& pairs) {
  std::string text;
  for (const auto& [key, value] : pairs) {
    text += key;
    text += ",";
    text += value;
    text += "#";
  }
  return text;
}

namespace {

// Keeps each key unique: with a=1, b=2, putting a=3 flattens to "a,3#b,2#".
void SetPair(TrackPairs& pairs, const std::string& key, std::string value) {
  auto it = std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == key; });
  if (it != pairs.end()) {
    it->second = std::move(value);
  } else {
    pairs.emplace_back(key, std::move(value));
  }
}

}  // namespace

namespace analy {

Track& Track::Put(const std::string& key, const char* value) {
  if (key.empty()) return *this;
  if (value == nullptr) {
    // A key removed here and put again later goes to the end, since its old place is gone.
    std::erase_if(_dictionary, [&](const auto& p) { return p.first == key; });
    return *this;
  }
  SetPair(_dictionary, key, value);
  return *this;
}

// c_str() is never null, so this overload cannot remove a key; an empty string is stored as an
// empty value.
Track& Track::Put(const std::string& key, const std::string& value) { return Put(key, value.c_str()); }

Track& Track::Put(const TrackPairs* pairs) {
  if (pairs == nullptr) return *this;
  for (const auto& [key, value] : *pairs) Put(key, value);
  return *this;
}

// An absent value removes eb_key1 if it was set, whereas Put12 leaves the earlier value in place.
Track& Track::Put1(const TrackValue& value) { return Put(EbKey1, value.present ? value.text.c_str() : nullptr); }
Track& Track::Put2(const TrackValue& value) { return Put(EbKey2, value.present ? value.text.c_str() : nullptr); }

Track& Track::Put12(const TrackValue& value1, const TrackValue& value2) {
  if (value1.present) Put(EbKey1, value1.text);
  if (value2.present) Put(EbKey2, value2.text);
  return *this;
}

// The pairs are not cleared, so a second Commit sends the same event again.
void Track::Commit() { bridge::Mgr::Instance().Track(_src, _name, Expands()); }

}  // namespace analy

namespace ad {

AdEvent& AdEvent::Put(const std::string& key, const char* value) {
  if (key.empty()) return *this;
  SetPair(_dictionary, key, value != nullptr ? value : "");
  return *this;
}

AdEvent& AdEvent::Put(const std::string& key, const std::string& value) { return Put(key, value.c_str()); }

AdEvent& AdEvent::Put(const TrackPairs* pairs) {
  if (pairs == nullptr) return *this;
  for (const auto& [key, value] : *pairs) Put(key, value);
  return *this;
}

// An absent value still leaves "ext_key1,#" in the text; Put12 adds nothing for it.
AdEvent& AdEvent::Put1(const TrackValue& value) { return Put(ExtKey1, value.present ? value.text.c_str() : nullptr); }
AdEvent& AdEvent::Put2(const TrackValue& value) { return Put(ExtKey2, value.present ? value.text.c_str() : nullptr); }

AdEvent& AdEvent::Put12(const TrackValue& value1, const TrackValue& value2) {
  if (value1.present) Put(ExtKey1, value1.text);
  if (value2.present) Put(ExtKey2, value2.text);
  return *this;
}

}  // namespace ad

namespace {

// The pairs go in last and so win over v1 and v2: v1 = 14 with a pair eb_key1 = 15 gives
// "eb_key1,15#", still in first place.
analy::Track Build(int16_t src, const std::string& name, const TrackValue& v1, const TrackValue& v2,
                   const TrackPairs* pairs) {
  analy::Track track(src, name);
  track.Put12(v1, v2);
  track.Put(pairs);
  return track;
}

}  // namespace

// Nothing is sent until the caller commits the returned event, so more pairs can be added first.
analy::Track SdkTrack::Track512(const std::string& name, const TrackValue& v1, const TrackValue& v2,
                                const TrackPairs* pairs) {
  return Build(512, name, v1, v2, pairs);
}
void SdkTrack::Track512Commit(const std::string& name, const TrackValue& v1, const TrackValue& v2,
                              const TrackPairs* pairs) {
  Build(512, name, v1, v2, pairs).Commit();
}
analy::Track SdkTrack::Track513(const std::string& name, const TrackValue& v1, const TrackValue& v2,
                                const TrackPairs* pairs) {
  return Build(513, name, v1, v2, pairs);
}
void SdkTrack::Track513Commit(const std::string& name, const TrackValue& v1, const TrackValue& v2,
                              const TrackPairs* pairs) {
  Build(513, name, v1, v2, pairs).Commit();
}

}  // namespace sdk
