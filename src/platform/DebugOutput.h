#pragma once
// The debugger output channel: developer traces go to standard error unless a sink is set.
namespace plat {
using DebugOutputSink = void (*)(const char* text);
DebugOutputSink SetDebugOutputSink(DebugOutputSink sink);
void DebugOutput(const char* text);
}  // namespace plat
