// Value fields are read from authored JSON by the engine's own readers, so that Fields.h needs
// only json_fwd.hpp; they must take and refuse exactly what nlohmann's get_to does.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Color.h"
#include "engine/Fields.h"
#include "engine/Vector2.h"

namespace {

enum class Mode { Off = 0, On = 1, Far = 7 };
enum Small : unsigned char { kTiny = 1 };
struct Opaque {
  int x = 0;
};

template <class T>
constexpr bool kEngineReads = requires(const nlohmann::json& j, T& t) {
  engine::detail::ReadJson(j, t);
};
template <class T>
constexpr bool kNlohmannReads = requires(const nlohmann::json& j, T& t) {
  j.get_to(t);
};

// The kinds of value field the components declare, and one that neither can read.
static_assert(kEngineReads<bool> && kEngineReads<int> && kEngineReads<float> && kEngineReads<std::string>);
static_assert(kEngineReads<Mode> && kEngineReads<Small>);
static_assert(kEngineReads<engine::Vector2> && kEngineReads<engine::Vector3> && kEngineReads<engine::Color>);
static_assert(kEngineReads<std::vector<int>> && kEngineReads<std::vector<engine::Vector2>>);
static_assert(kEngineReads<std::map<std::string, bool, std::less<>>>);
static_assert(!kEngineReads<Opaque> && !kNlohmannReads<Opaque>);

// Both read `j` into a T: the same error, or the same value.
template <class T>
void ExpectSameAsNlohmann(const nlohmann::json& j) {
  T ours{};
  T theirs{};
  std::string ourError = "none";
  std::string theirError = "none";
  try {
    engine::detail::ReadJson(j, ours);
  } catch (const nlohmann::json::exception& e) {
    ourError = e.what();
  }
  try {
    j.get_to(theirs);
  } catch (const nlohmann::json::exception& e) {
    theirError = e.what();
  }
  EXPECT_EQ(ourError, theirError) << typeid(T).name() << " from " << j.dump();
  if (theirError == "none") {
    EXPECT_TRUE(ours == theirs) << typeid(T).name() << " from " << j.dump();
  }
}

TEST(FieldsJson, ReadsAndRefusesWhatNlohmannDoes) {
  // Numbers of each kind, a boolean, a string, null, lists, objects, and a list of mixed kinds.
  const auto docs = nlohmann::json::parse(R"([true, 3, -2, 2.5, "text", null, [1, 2], ["a", "b"],
                                               {"on": true, "off": false}, [1, "x"], {"x": 1}])");
  for (const auto& j : docs) {
    ExpectSameAsNlohmann<bool>(j);
    ExpectSameAsNlohmann<int>(j);
    ExpectSameAsNlohmann<unsigned>(j);
    ExpectSameAsNlohmann<float>(j);
    ExpectSameAsNlohmann<double>(j);
    ExpectSameAsNlohmann<std::string>(j);
    ExpectSameAsNlohmann<Mode>(j);
    ExpectSameAsNlohmann<Small>(j);
    ExpectSameAsNlohmann<std::vector<int>>(j);
    ExpectSameAsNlohmann<std::vector<std::string>>(j);
    ExpectSameAsNlohmann<std::map<std::string, bool, std::less<>>>(j);
  }
}

}  // namespace
