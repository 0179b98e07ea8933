/*
 * Sends each log text to the console and to the registered sinks, with all settings in one shared
 * state behind a mutex. Write filters by console switch and level, Always skips both, and
 * ErrorOnce remembers its keys before handing over to Write. The global on/off switch is tested by
 * the callers of Write, not by Write itself.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <mutex>
#include <set>
#include <vector>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Log::Sink>> sinks;
  // The transparent comparator lets find take a string_view without building a string.
  std::set<std::string, std::less<>> once;
  int nextId = 1;
  bool console = true;
  LogLevel consoleLevel = LogLevel::Info;
  std::shared_ptr<spdlog::logger> logger;
};

LogState& State() {
  static LogState s;
  return s;
}

std::atomic<bool> gEnabled{true};

// Creates the logger on first use, so the caller must already hold the state's mutex.
spdlog::logger& Console(LogState& s) {
  if (!s.logger) {
    s.logger = std::make_shared<spdlog::logger>("gooler", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    s.logger->set_pattern("[%l] %v");
    // Lets everything through here, which leaves consoleLevel as the one filter.
    s.logger->set_level(spdlog::level::trace);
  }
  return *s.logger;
}

spdlog::level::level_enum ToSpdlog(LogLevel level) {
  return level == LogLevel::Error ? spdlog::level::err : level == LogLevel::Warning ? spdlog::level::warn : spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  std::vector<Sink> sinks;
  {
    std::lock_guard lock(s.mutex);
    if (s.console && level >= s.consoleLevel) {
      Console(s).log(ToSpdlog(level), "{}", text);
    }
    sinks.reserve(s.sinks.size());
    // Sinks are copied under the lock and called after it is released. A sink may therefore log or
    // remove itself without deadlocking on the mutex, but one removed by another thread meanwhile
    // can still get this text.
    for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
  }
  for (auto& sink : sinks) sink(level, text);
}

void Log::Always(LogLevel level, std::string_view text) {
  auto& s = State();
  std::vector<Sink> sinks;
  {
    std::lock_guard lock(s.mutex);
    Console(s).log(ToSpdlog(level), "{}", text);
    Console(s).flush();
    for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
  }
  for (auto& sink : sinks) sink(level, text);
}

void Log::ErrorOnce(std::string_view key, std::string_view text) {
  // Tested before the key is stored, so a text dropped while the log is off does not use up its
  // key.
  if (!Enabled()) return;
  auto& s = State();
  {
    std::lock_guard lock(s.mutex);
    if (s.once.find(key) != s.once.end()) return;
    s.once.emplace(key);
  }
  Write(LogLevel::Error, text);
}

void Log::ClearOnce() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.once.clear();
}

bool Log::Enabled() { return gEnabled.load(std::memory_order_relaxed); }
void Log::SetEnabled(bool on) { gEnabled.store(on, std::memory_order_relaxed); }

void Log::SetConsoleLevel(LogLevel level) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.consoleLevel = level;
}

void Log::SetConsole(bool on) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.console = on;
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](auto& p) { return p.first == id; });
}

}  // namespace engine
