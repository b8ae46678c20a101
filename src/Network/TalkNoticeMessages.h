#pragma once
// The one-to-one talk messages of the chat group (0x1F16-0x1F1A, the whisper windows of window 25),
// the presence notice (0x1F0E) and the guild notices that concern other players too (founding and
// removal of guilds, members joining, leaving and seceding, alliances, relations, grade authority).
#include "Network/Disposer.h"

#include <cstdint>
#include <string>

// The text of a talk line notice (0x1F19) may be this long; longer texts are cut.
inline constexpr int kTalkLineTextMax = 970;

// The one-to-one talk's requests and answers.
constexpr uint32_t kTalkOpenOpcode = 0x1F16, kTalkReplyOpcode = 0x1F18, kTalkLineOpcode = 0x1F19,
                   kTalkCloseOpcode = 0x1F1A;

// The last talk notice for the talk manager (window 25): kept here, then the window told.
struct TalkNotice {
    int result = 0;
    uint32_t partnerId = 0;
    std::string name;
    std::string text;
};
TalkNotice& LastTalkNotice();
namespace talk {
enum Change : int { kInviteAnswer, kInvitation, kInviteAccepted, kLine, kPartnerLeft };
}  // namespace talk

void RegisterTalkNoticeProtocols(CDisposer& core);
