#include "platform/DebugOutput.h"

#include <atomic>
#include <cstdio>

namespace plat {
namespace {
std::atomic<DebugOutputSink> g_sink{nullptr};
}

DebugOutputSink SetDebugOutputSink(DebugOutputSink sink) { return g_sink.exchange(sink); }

void DebugOutput(const char* text) {
    if (!text) return;
    if (DebugOutputSink s = g_sink.load()) {
        s(text);
        return;
    }
    std::fputs(text, stderr);
}
}  // namespace plat
