#pragma once

#include <any>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/Device.h"
#include "framework/CsText.h"
#include "framework/SEventDispatch.h"
#include "framework/Session.h"

namespace Orvane {

// Process-wide switches, the debug log line and the text formats the screens show.
class Util {
 public:
  // [SECTION] Switches
  static inline SessionValue<bool> IsLog{false};
  static inline SessionValue<bool> IsTestMode{false};

  // [SECTION] Logging
  // tag + "->" + the values joined by ", " (an empty value as "null").
  static std::string ToLogMessage(std::string_view tag, const Args& values);
  // Written only while IsLog is on; on iPhone it goes to the native log.
  static void LogDebug(std::string_view tag, const Args& values = {});
  template <class... V>
  static void LogDebugValues(std::string_view tag, const V&... values) {
    if (!IsLog) return;
    LogDebug(tag, Args{std::any(values)...});
  }

  // [SECTION] Platform
  static bool IsIOS();
  static bool IsAndroid();

  // [SECTION] Numbers and amounts
  // Decimal and group separators of the current culture.
  struct Culture {
    char decimal = '.';
    char group = ',';
  };
  static Culture& CurrentCulture();
  static std::string NumberToString(double value, int keepCount, bool isTrimZero = false);
  static std::string ToThousandsString(int64_t v);
  static std::string ToThousandAtomString(int64_t atomValue, int keepCount = 3);
  static std::string ToThousandString(double v);
  static std::string ToKMBTUnitString(int64_t v);
  static std::string ToKMBTUnitString(const std::string& digits);
  static int64_t KMBTStringToLong(const std::string& str);
  static char GetDotChar();
  static std::string ToUsdStrAuto(int64_t value);

  // [SECTION] Times (Unix seconds; local dates from the device's zone)
  static int64_t localTimeStamp();
  static int64_t localTimeStampMill();
  static engine::LocalDateTime TimeStampToDate(int64_t secondTick);
  static int64_t DateToTimeStamp(const engine::LocalDateTime& date);
  static int64_t DateToTimeStampMill(const engine::LocalDateTime& date);
  static std::string TimeStampFormat(int64_t secondTick);      // "yyyy-MM-dd HH:mm:ss"
  static std::string TimeStampFormatDate(int64_t secondTick);  // "yyyy-MM-dd"
  static std::string TimeLogStr(int64_t secondTick);           // "yyyy/MM/dd/HH:mm:ss", "0" for 0
  static std::string FormatSeconds(int64_t seconds, int maxCount = 3);
  static std::string FormatSecondsWithDay(int64_t seconds);
  static void FormatSeconds(int64_t seconds, std::string& hourStr, std::string& minStr, std::string& secStr);
  static void FormatSeconds(int64_t seconds, std::string& minStr, std::string& secStr);

  // [SECTION] Collections and arguments
  template <class T>
  static std::string ListToStr(const std::vector<T>* values) {
    if (values == nullptr) return "null";
    std::string out = "[";
    for (size_t i = 0; i < values->size(); ++i) {
      if (i > 0) out += ",";
      out += CsText(std::any((*values)[i]));
    }
    return out + "]";
  }
  template <class T>
  static std::string List2ToStr(const std::vector<std::vector<T>>* values, size_t index) {
    if (values == nullptr) return "null";
    std::string out = "[";
    for (size_t i = 0; i < values->size(); ++i) {
      if (i > 0) out += ", ";
      out += CsText(std::any((*values)[i].at(index)));
    }
    return out + "]";
  }
  static bool HasArrayKey(const std::vector<int32_t>& array, int32_t value);
  static bool EqualsIgnoreCase(std::string_view str1, std::string_view str2);

  // The argument at `index` as T, or `defaultValue` when there is none there. An argument
  // of another type is a programming error; an empty argument gives T's empty value.
  template <class T>
  static T TryGetArgs(const Args& args, int index, T defaultValue) {
    if (args.empty()) {
      LogArgsProblem("GetArgsException on getting index=" + std::to_string(index) + " >>>args is null!!! ");
      return defaultValue;
    }
    if (index < 0 || static_cast<size_t>(index) >= args.size()) {
      LogArgsProblem("GetArgsException on getting index=" + std::to_string(index) +
                     " >>>error index!!! args Length=" + std::to_string(args.size()));
      return defaultValue;
    }
    const std::any& arg = args[static_cast<size_t>(index)];
    if (!arg.has_value()) return T{};
    if (const T* value = std::any_cast<T>(&arg)) return *value;
    throw std::logic_error("Util::TryGetArgs: argument " + std::to_string(index) + " holds " + arg.type().name() +
                           ", not " + typeid(T).name() + " (a dialog opened with arguments of another type?)");
  }

 private:
  static void LogArgsProblem(const std::string& text);
};

// Fixed settings of the framework.
struct OrvaneConst {
  static constexpr bool UseNetworkTime = true;
  static constexpr int32_t RequestNetworkTimeMode = 0;
  static constexpr bool TestAllowFunGameSwitch = true;
  static constexpr float TestAllowFunGameSwitchInterval = 0.f;
  static inline SessionValue<bool> ValidPausePhysic2D{false};
  static inline SessionValue<bool> ValidPausePhysic3D{false};
  static inline SessionValue<float> FlyRewardCashSize{98.f};
  static inline SessionValue<float> FlyRewardGoldSize{78.f};
};

}  // namespace Orvane
