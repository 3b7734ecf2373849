/*
 * Sends log entries to stderr and to the registered sinks under one mutex, kept in a state that
 * the whole process shares. The level functions end in Write, which filters only the console by
 * level; sinks get everything. LogCapture registers a sink for its own lifetime and copies entries
 * into its list, guarded by a second mutex so that it can be read while other threads log.
 */
#include "engine/Log.h"

#include <atomic>
#include <cstdio>
#include <utility>

namespace engine {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
  }
  return "?";
}

struct Log::State {
  // Recursive, so that a sink can add or remove sinks on the thread that is delivering to it.
  std::recursive_mutex mutex;
  std::vector<std::pair<int, Sink>> sinks;
  int nextKey = 1;
  bool console = true;
  LogLevel consoleMin = LogLevel::Info;
};

Log::State& Log::state() {
  static State s;
  return s;
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::Exception(std::string_view text) { Write(LogLevel::Exception, text); }
void Log::Exception(const std::exception& e) { Write(LogLevel::Exception, e.what()); }

void Log::Write(LogLevel level, std::string_view text) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  LogEntry entry{level, std::string(text)};
  // The order of the enum is the order of severity: with Warning as the minimum, Info is dropped
  // and the other three print.
  if (s.console && level >= s.consoleMin) {
    std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), entry.text.c_str());
  }
  // Copy so that a sink removed by another sink's side effects is still safe to skip.
  auto sinks = s.sinks;
  for (auto& [key, sink] : sinks) {
    if (sink) sink(entry);
  }
}

int Log::AddSink(Sink sink) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  int key = s.nextKey++;
  s.sinks.emplace_back(key, std::move(sink));
  return key;
}

void Log::RemoveSink(int key) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [key](const auto& p) { return p.first == key; });
}

void Log::SetConsole(bool on) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.console = on;
}

void Log::SetConsoleLevel(LogLevel minLevel) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.consoleMin = minLevel;
}

namespace {
std::atomic<int> g_activeCaptures{0};
}  // namespace

int LogCapture::ActiveCount() { return g_activeCaptures.load(); }

LogCapture::LogCapture(bool quietConsole) : quietConsole_(quietConsole) {
  ++g_activeCaptures;
  if (quietConsole_) Log::SetConsole(false);
  // The sink holds this, so it must be unregistered before the members go.
  key_ = Log::AddSink([this](const LogEntry& e) {
    std::lock_guard lock(mutex_);
    entries_.push_back(e);
  });
}

LogCapture::~LogCapture() {
  // Write holds the log's mutex while it delivers, so once this returns no other thread is still
  // inside the sink and entries_ can be destroyed.
  Log::RemoveSink(key_);
  --g_activeCaptures;
  if (quietConsole_) Log::SetConsole(true);
}

// Returns a copy, which stays valid while other threads go on logging.
std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

size_t LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (const auto& e : entries_) n += e.level == level ? 1 : 0;
  return n;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  for (const auto& e : entries_) {
    if (e.level == level && e.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

bool LogCapture::Contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  for (const auto& e : entries_) {
    if (e.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace engine
