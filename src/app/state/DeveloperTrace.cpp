#include "app/state/DeveloperTrace.h"

#include "app/state/ClientLoginInfo.h"
#include "app/base/BugReport.h"
#include "app/base/ConsoleVariables.h"
#include "platform/DebugOutput.h"
#include "platform/CodePage.h"
#include "utility/ScreenPort.h"

#include <cstdio>
#include <string>

const char* const kDeveloperTraceVariable = "DeveloperTraceLevel";
const char* const kFrameRateTraceVariable = "DeveloperFrameRateTrace";

namespace {
constexpr int kTraceMessageType = 12;

void TraceToChat(const char* text) { screens::PostLine(text, kTraceMessageType); }
}  // namespace

void DeveloperTrace(const char* text) {
    if (!text) return;
    const int level = static_cast<int>(GetCVarValue(kDeveloperTraceVariable));
    switch (level) {
        case 4:
            TraceToChat(text);
            plat::DebugOutput((std::string(text) + "\n").c_str());
            break;
        case 2:
            TraceToChat(text);
            break;
        case 1:
            plat::DebugOutput(text);
            break;
        default:
            break;
    }
}

void DeveloperTraceToDebugger(const char* text) {
    if (!text) return;
    const int level = static_cast<int>(GetCVarValue(kDeveloperTraceVariable));
    // At level 4 the traces reach the chat as well: a chat line traced there would come twice.
    if (level != 1) return;
    std::string line(text);
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    plat::DebugOutput(line.c_str());
}

char* GetQuestMoveQuestionText(char* buffer, uint32_t size) {
    static const std::u16string kQuestion = u"\u201c\u672a\u63a5\u4efb\u52a1\u201d\uff0c\u662f\u5426\u79fb\u52a8\u5230\u4efb\u52a1npc\uff1f";
    if (buffer && size) plat::WideToCodePage(kQuestion, plat::AnsiCodePage(), buffer, size);
    return buffer;
}

int PostLoginRequest(const char* address, char* replyBuffer, uint32_t replySize, const char* body) {
    // Login requests carry the account's texts: they go only to the allowed hosts.
    const std::string why =
        CheckLoginAddress(address ? address : "", LoginAllowedHosts(LoginAddressSettings::FromEnvironment()));
    if (!why.empty()) {
        if (replyBuffer && replySize) replyBuffer[0] = '\0';
        std::fprintf(stderr, "login request to \"%s\" refused: %s\n", address ? address : "", why.c_str());
        return -1;
    }
    return HttpPostRequest(address, replyBuffer, replySize, body, GetCVarString(kLoginCaFileVariable));
}
