/*
 * Copies each log line into a list through a sink, which the queries then search in order.
 * Matching is by case-sensitive substring, so an empty text matches any line.
 */
#include "tests/support/LogCapture.h"

namespace testing_support {

LogCapture::LogCapture() {
  engine::Log::SetEnabled(true);
  engine::Log::ClearOnce();
  id_ = engine::Log::AddSink([this](engine::LogLevel l, std::string_view t) { lines_.push_back({l, std::string(t)}); });
}

// The sink writes through this object, so it must go before the lines do.
LogCapture::~LogCapture() { engine::Log::RemoveSink(id_); }

bool LogCapture::Contains(std::string_view text) const {
  for (auto& l : lines_)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}

bool LogCapture::ContainsError(std::string_view text) const {
  for (auto& l : lines_)
    if (l.level == engine::LogLevel::Error && l.text.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(engine::LogLevel level) const {
  int n = 0;
  for (auto& l : lines_) n += l.level == level;
  return n;
}

}  // namespace testing_support
