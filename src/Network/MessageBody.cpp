/*
 * Limits complaints about malformed messages to one per opcode in a run: the length check still
 * fails every short body, but only the first for an opcode reaches the bug report.
 */
#include "Network/MessageBody.h"

#include "app/base/BugReport.h"

#include <bitset>
#include <mutex>

#include <cstdio>

namespace {

std::mutex g_reportedMutex;
std::bitset<0x10000> g_reported;

}  // namespace

bool FirstProtocolReport(uint32_t opcode) {
    std::lock_guard<std::mutex> lock(g_reportedMutex);
    // The mask keeps the index inside the set, so opcodes that differ only above bit 15 share a
    // bit: 0x12222 counts as 0x2222.
    const size_t at = opcode & 0xFFFF;
    if (g_reported.test(at)) return false;
    g_reported.set(at);
    return true;
}

void ResetProtocolReports() {
    std::lock_guard<std::mutex> lock(g_reportedMutex);
    g_reported.reset();
}

bool MessageBodyTooShort(const MessageBody& body, uint32_t opcode, int32_t needed, const char* subject) {
    if (body.Size() >= needed) return false;
    if (!FirstProtocolReport(opcode)) return true;
    char text[128];
    std::snprintf(text, sizeof(text), "Bad body of 0x%04X: %d bytes, %d needed", opcode, body.Size(), needed);
    SendBugReport(601, subject, text);
    return true;
}
