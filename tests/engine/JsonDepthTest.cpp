#include "engine/JsonDepth.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Nested(int levels, char open, char close) { return std::string(levels, open) + std::string(levels, close); }

TEST(JsonDepth, CountsArraysAndObjectsButNotBracketsInStrings) {
  struct Case {
    std::string text;
    int limit;
    bool tooDeep;
  } cases[] = {
      {"", 0, false},
      {"1", 0, false},
      {"[]", 0, true},
      {"[]", 1, false},
      {R"({"a":[1,{"b":2}]})", 3, false},
      {R"({"a":[1,{"b":2}]})", 2, true},
      {"[][][]", 1, false},                     // siblings, not nesting
      {R"(["[[[[", "{{{{"])", 1, false},        // brackets in strings
      {R"(["\"[[[[", "\\", [[]]])", 3, false},  // escaped quote and backslash end where they should
      {R"(["\"[[[[", "\\", [[]]])", 2, true},
      {"]]]][", 1, false},  // stray closers never go below zero
      {Nested(64, '[', ']'), 64, false},
      {Nested(65, '{', '}'), 64, true},
      {std::string(100000, '[') + "\"", 64, true},  // not JSON at all: still bounded
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::JsonNestsTooDeep(c.text, c.limit), c.tooDeep) << c.text.substr(0, 40) << " limit " << c.limit;
  }
  EXPECT_FALSE(engine::JsonNestsTooDeep(Nested(engine::kMaxJsonDepth, '[', ']')));
  EXPECT_TRUE(engine::JsonNestsTooDeep(Nested(engine::kMaxJsonDepth + 1, '[', ']')));
}

}  // namespace
