/*
 * Holds the log lines received between construction and destruction, for tests to search or count
 * by level.
 */
#pragma once
// Captures what the engine log says while it lives.
#include "engine/core/Log.h"

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  // The registered sink points at this very object, so a copy would share its id and remove the
  // sink twice.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    engine::LogLevel level;
    std::string text;
  };
  const std::vector<Line>& lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  bool ContainsError(std::string_view text) const;
  int Count(engine::LogLevel level) const;
  int Errors() const { return Count(engine::LogLevel::Error); }
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  int id_;
};

}  // namespace testing_support
