#pragma once
// The engine log: three levels (message, warning, error) and one global switch.
// Tests attach a capture to read what was logged.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Write(LogLevel level, std::string_view text);

  template <class... A>
  static void Info(fmt::format_string<A...> f, A&&... a) {
    if (Enabled()) Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Warn(fmt::format_string<A...> f, A&&... a) {
    if (Enabled()) Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Error(fmt::format_string<A...> f, A&&... a) {
    if (Enabled()) Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
  }
  // Logs the text only the first time this key is seen (missing clips, sprites, resources).
  static void ErrorOnce(std::string_view key, std::string_view text);
  // What the player must hear of whatever the switches say (progress that cannot be saved):
  // always to standard error, and to the sinks.
  static void Always(LogLevel level, std::string_view text);
  static void ClearOnce();

  static bool Enabled();
  static void SetEnabled(bool on);
  // Lowest level that reaches the console (the capture sinks see everything).
  static void SetConsoleLevel(LogLevel level);
  static void SetConsole(bool on);

  // Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

}  // namespace engine
