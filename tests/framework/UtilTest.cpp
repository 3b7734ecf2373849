/*
 * Checks the shared text, number, argument and time helpers, mostly as tables or single calls with
 * their expected results. Several helpers read global state: the log switch, the number culture
 * and the device used for time. A test that changes one of these puts it back before it ends, so
 * that the next test starts from the usual settings. Numbers in texts are cut and not rounded,
 * which many of the expected values are chosen to show.
 */
#include "framework/Util.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "framework/EngineAccess.h"

using Orvane::Util;

namespace {

// Sets the separators for one scope. CurrentCulture returns a reference to the shared setting, so
// the old value is copied before the body overwrites it, and the destructor writes it back even if
// the test leaves early.
struct CultureScope {
  explicit CultureScope(char dec, char group) : saved(Util::CurrentCulture()) {
    Util::CurrentCulture() = {dec, group};
  }
  ~CultureScope() { Util::CurrentCulture() = saved; }
  Util::Culture saved;
};

TEST(CsText, ValuesAsTheGameWritesThem) {
  struct Row {
    std::any value;
    const char* text;
  };
  // Exponents begin at 1E+15 and 1E-05, so 123456789012345 and 0.0001 stay plain. The float 0.1
  // must be written with float precision; widened to double it would show extra digits.
  const Row rows[] = {
      {true, "True"},         {false, "False"},       {std::any(), "null"},  {1, "1"},
      {int64_t{-12}, "-12"},  {0.1, "0.1"},           {1.0, "1"},            {2.5f, "2.5"},
      {1e15, "1E+15"},        {123456789012345.0, "123456789012345"},       {1e-5, "1E-05"},
      {0.0001, "0.0001"},     {std::string("abc"), "abc"},                  {"lit", "lit"},
      {0.1f, "0.1"},          {-1.25, "-1.25"},
  };
  for (const Row& row : rows) EXPECT_EQ(Orvane::CsText(row.value), row.text) << row.text;
}

TEST(CsText, ToInt32RoundsHalfToEven) {
  // A tie goes to the even neighbour, so 2.5 and 3.5 become 2 and 4. A value beyond the 32-bit
  // range throws and does not wrap.
  EXPECT_EQ(Orvane::CsToInt32(2.5), 2);
  EXPECT_EQ(Orvane::CsToInt32(3.5), 4);
  EXPECT_EQ(Orvane::CsToInt32(-2.5), -2);
  EXPECT_EQ(Orvane::CsToInt32(2.6), 3);
  EXPECT_THROW(Orvane::CsToInt32(3e9), std::out_of_range);
}

TEST(Util, LogLineJoinsValues) {
  engine::LogCapture capture;
  Util::IsLog = false;
  Util::LogDebug("Tag", {1});
  EXPECT_TRUE(capture.Entries().empty());
  Util::IsLog = true;
  // With no values the line still carries the arrow.
  Util::LogDebug("Tag");
  Util::LogDebugValues("Shop", 1, std::any(), 2.5, true);
  Util::IsLog = false;
  auto entries = capture.Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].text, "Tag->");
  EXPECT_EQ(entries[1].text, "Shop->1, null, 2.5, True");
}

TEST(Util, NumberToStringCutsInsteadOfRounding) {
  EXPECT_EQ(Util::NumberToString(2.789, 2), "2.78");
  EXPECT_EQ(Util::NumberToString(2.5, 3, true), "2.5");
  // The cut goes towards zero, so -1.25 becomes -1.2 and not -1.3.
  EXPECT_EQ(Util::NumberToString(-1.25, 1), "-1.2");
  EXPECT_EQ(Util::NumberToString(7.9, 0, true), "7");
  EXPECT_EQ(Util::NumberToString(1.123456, 5, true), "1.12345");
}

TEST(Util, ThousandsAndAtoms) {
  EXPECT_EQ(Util::ToThousandsString(0), "0");
  // Negative amounts show as 0 here, while the atom form below keeps their sign.
  EXPECT_EQ(Util::ToThousandsString(-5), "0");
  EXPECT_EQ(Util::ToThousandsString(1234567), "1,234,567");
  EXPECT_EQ(Util::ToThousandsString(999), "999");
  // One whole unit is 10000 atoms: 12345678 / 10000 = 1234.5678, cut to 1,234.567. In the same way
  // 5000 is 0.5.
  EXPECT_EQ(Util::ToThousandAtomString(12345678), "1,234.567");
  EXPECT_EQ(Util::ToThousandAtomString(-12345678), "-1,234.567");
  EXPECT_EQ(Util::ToThousandAtomString(5000), "0.5");
  EXPECT_EQ(Util::ToThousandAtomString(10000), "1");
  EXPECT_EQ(Util::ToThousandAtomString(0), "0");
  EXPECT_EQ(Util::ToThousandString(1234.5678), "1,234.567");
}

TEST(Util, KmbtUnits) {
  EXPECT_EQ(Util::ToKMBTUnitString(999), "999");
  EXPECT_EQ(Util::ToKMBTUnitString(1000), "1.00k");
  EXPECT_EQ(Util::ToKMBTUnitString(1234), "1.23k");
  EXPECT_EQ(Util::ToKMBTUnitString(12345), "12.3k");
  EXPECT_EQ(Util::ToKMBTUnitString(123456), "123k");
  // Three digits are kept and the rest is cut, so an amount just below two million must not read
  // as 2.00m.
  EXPECT_EQ(Util::ToKMBTUnitString(1999999), "1.99m");
  EXPECT_EQ(Util::ToKMBTUnitString(int64_t{100000000000000}), "100t");
  EXPECT_EQ(Util::KMBTStringToLong("12k"), 12000);
  // A number without a unit letter gives 0, not its own value; a fraction before the letter
  // throws.
  EXPECT_EQ(Util::KMBTStringToLong("3"), 0);
  EXPECT_EQ(Util::KMBTStringToLong(""), 0);
  EXPECT_THROW(Util::KMBTStringToLong("1.2k"), std::invalid_argument);
}

TEST(Util, CommaCultureKeepsFractionOfWholeAmounts) {
  CultureScope culture(',', '.');
  EXPECT_EQ(Util::GetDotChar(), ',');
  EXPECT_EQ(Util::ToKMBTUnitString(1234), "1,23k");
  // Here the dot separates groups and the comma starts the fraction. Code that looked for a fixed
  // '.' would take the group separator for the decimal point.
  EXPECT_EQ(Util::ToThousandAtomString(12345678), "1.234,567");
  EXPECT_EQ(Util::ToThousandAtomString(-12345678), "-1.234,567");
  EXPECT_EQ(Util::ToThousandAtomString(10000), "1");
  EXPECT_EQ(Util::ToThousandString(1234.5678), "1.234,567");
  EXPECT_EQ(Util::ToThousandAtomString(5000), "0,5");
}

TEST(Util, FormatSeconds) {
  const std::pair<int64_t, const char*> rows[] = {
      {0, "0s"},         {5, "5s"},          {60, "1m 0s"},          {3600, "1h 0m "},
      {3661, "1h 1m 1s"}, {86400, "1d 0h "}, {90061, "1d 1h 1m "},
  };
  for (auto [seconds, text] : rows) EXPECT_EQ(Util::FormatSeconds(seconds), text) << seconds;
  // The day has no letter in this form, unlike the same name in TimeUtil, which writes "1D".
  EXPECT_EQ(Util::FormatSecondsWithDay(90061), "1 01:01:01");
  std::string h, m, s;
  Util::FormatSeconds(90061, h, m, s);
  EXPECT_EQ(h + ":" + m + ":" + s, "25:01:01");
}

TEST(Util, TryGetArgs) {
  engine::LogCapture capture;
  Util::IsLog = true;
  Orvane::Args args{std::string("x")};
  EXPECT_EQ(Util::TryGetArgs<std::string>(args, 0, "d"), "x");
  EXPECT_EQ(Util::TryGetArgs<std::string>(args, 1, "d"), "d");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "GetArgsException on getting index=1 >>>error index!!! args Length=1"));
  // An empty list returns the default as well, but logs a different message from an index that is
  // too large.
  EXPECT_EQ(Util::TryGetArgs<int>({}, 0, 4), 4);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, ">>>args is null!!! "));
  // An empty value at a valid index gives the type's zero, not the default 4. A value of the wrong
  // type throws.
  EXPECT_EQ(Util::TryGetArgs<int>(Orvane::Args{std::any()}, 0, 4), 0);
  EXPECT_THROW(Util::TryGetArgs<int>(args, 0, 4), std::logic_error);
  Util::IsLog = false;
}

TEST(Util, TimeTextsUseTheDeviceZone) {
  engine::Device device;
  device.SetFixedZone(8 * 3600);
  device.SetClock([] { return int64_t{1700000000123}; });
  // The device is a local passed by pointer, so the last line of the test must unset it before it
  // goes out of scope.
  Orvane::EngineAccess::Use(nullptr, &device);
  EXPECT_EQ(Util::localTimeStamp(), 1700000000);
  EXPECT_EQ(Util::localTimeStampMill(), 1700000000123);
  EXPECT_EQ(Util::TimeStampFormat(1700000000), "2023-11-15 06:13:20");
  EXPECT_EQ(Util::TimeStampFormatDate(1700000000), "2023-11-15");
  EXPECT_EQ(Util::TimeLogStr(1700000000), "2023/11/15/06:13:20");
  // Zero is written as "0" and not as a date in 1970.
  EXPECT_EQ(Util::TimeLogStr(0), "0");
  EXPECT_EQ(Util::DateToTimeStamp(Util::TimeStampToDate(1700000000)), 1700000000);
  Orvane::EngineAccess::Use(nullptr, nullptr);
}

TEST(Util, Collections) {
  std::vector<int> v{1, 2};
  EXPECT_EQ(Util::ListToStr<int>(&v), "[1,2]");
  EXPECT_EQ(Util::ListToStr<int>(nullptr), "null");
  std::vector<std::vector<int>> rows{{1, 2}, {3, 4}};
  // Takes the element at index 1 of each row, 2 and 4, and joins with a comma and a space, where
  // ListToStr uses a comma alone.
  EXPECT_EQ(Util::List2ToStr<int>(&rows, 1), "[2, 4]");
  EXPECT_TRUE(Util::EqualsIgnoreCase("AbC", "aBc"));
  EXPECT_FALSE(Util::EqualsIgnoreCase("Ab", "Abc"));
}

}  // namespace
