#include "Network/MessageBody.h"

#include "app/base/BugReport.h"

#include <cstdio>

bool MessageBodyTooShort(const MessageBody& body, uint32_t opcode, int32_t needed, const char* subject) {
    if (body.Size() >= needed) return false;
    char text[128];
    std::snprintf(text, sizeof(text), "Bad body of 0x%04X: %d bytes, %d needed", opcode, body.Size(), needed);
    SendBugReport(601, subject, text);
    return true;
}
