#pragma once
/// Log lines go to standard error, one line per call. Tests can capture them.

#include <functional>
#include <string_view>

namespace engine::Log {

/// Writes `line` and a newline to standard error (or to the capture sink, when one is set).
void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);

/// Sends every further line to `sink` instead of standard error; an empty function restores
/// standard error. Meant for tests that check what was logged.
void SetSink(std::function<void(std::string_view)> sink);

}  // namespace engine::Log
