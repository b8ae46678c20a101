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
// The presence, the talk invitation and the guild notices.
constexpr uint32_t kChatPresenceOpcode = 0x1F0E, kChatTalkInvitationOpcode = 0x1F17;
constexpr uint32_t kChatGuildFoundedOpcode = 0x1F0F, kChatGuildRemovedOpcode = 0x1F10,
                   kChatGuildMemberJoinedOpcode = 0x1F11, kChatGuildMemberLeftOpcode = 0x1F12,
                   kChatGuildAlliedOpcode = 0x1F13, kChatGuildAllianceEndedOpcode = 0x1F14,
                   kChatGuildMemberSecededOpcode = 0x1F1E, kChatGuildRelationAddedOpcode = 0x1F1F,
                   kChatGuildRelationRemovedOpcode = 0x1F20, kChatGuildAuthorityOpcode = 0x1F21,
                   kChatGuildAlliancePairOpcode = 0x1F24, kChatGuildRelationResetOpcode = 0x1F25;
// The talk's requests, 0 when the network core took them: a talk asked of a player by name (0x1F16, 21
// bytes: at most 20 characters, zero-filled), the answer to a player who asked (0x1F18, 5 bytes: u8 1
// accepted or 0 refused, u32 the partner's id), a line to the partner (0x1F19: u32 the partner's id,
// u16 the text's length, the text), the talk closed (0x1F1A, u32 the partner's id).
constexpr int kTalkNameField = 21;
int SendTalkOpen(const std::string& name);
int SendTalkReply(bool accepted, uint32_t partnerId);
int SendTalkLine(uint32_t partnerId, const std::string& text);
int SendTalkClose(uint32_t partnerId);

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
