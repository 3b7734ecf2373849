#pragma once

#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

const char* LogLevelName(LogLevel level);

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string text;
};

// The engine log. Thread-safe: the SDK callback threads and the HTTP client log too.
// Every entry goes to the registered sinks in the order they were added; the console
// (stderr) is one more sink that can be switched off.
class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Exception(std::string_view text);
  static void Exception(const std::exception& e);
  static void Write(LogLevel level, std::string_view text);

  // Returns a key for RemoveSink. A sink must not log from inside itself.
  static int AddSink(Sink sink);
  static void RemoveSink(int key);

  // Console output on or off (on by default); a capture switches it off while it lives.
  static void SetConsole(bool on);
  // The least level the console prints (Info by default); kept while captures come and go.
  static void SetConsoleLevel(LogLevel minLevel);

 private:
  struct State;
  static State& state();
};

// Collects every entry written while it lives. Tests read it.
class LogCapture {
 public:
  explicit LogCapture(bool quietConsole = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> Entries() const;
  size_t Count(LogLevel level) const;
  // True when some entry of `level` contains `fragment`.
  bool Contains(LogLevel level, std::string_view fragment) const;
  bool Contains(std::string_view fragment) const;
  void Clear();

  // How many captures are alive: a test that holds one expects the errors it logs.
  static int ActiveCount();

 private:
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
  int key_ = 0;
  bool quietConsole_ = true;
};

}  // namespace engine
