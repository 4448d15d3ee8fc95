/*
 * Puts a severity prefix before each log line and hands it to one process-wide sink, or to
 * standard error while none is set.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <string>

namespace engine::Log {
namespace {

// The engine is single-threaded, so one sink for the process is enough.
std::function<void(std::string_view)>& Sink() {
    // Made on first use, so logging also works from the constructors of other static objects.
    static std::function<void(std::string_view)> sink;
    return sink;
}

void Write(std::string_view prefix, std::string_view line) {
    std::string text;
    text.reserve(prefix.size() + line.size());
    text.append(prefix).append(line);
    if (Sink()) {
        Sink()(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace

void Info(std::string_view line) { Write("", line); }
void Warning(std::string_view line) { Write("warning: ", line); }
void Error(std::string_view line) { Write("error: ", line); }
void SetSink(std::function<void(std::string_view)> sink) { Sink() = std::move(sink); }

}  // namespace engine::Log
