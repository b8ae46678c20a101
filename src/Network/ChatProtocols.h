#pragma once
// The chat messages (opcode group 0x1F): chat lines of every channel with their links, whispers,
// notices, the GM notice box, chat mutes and the whisper switch.
#include "Network/Disposer.h"

#include <cstdint>
#include <string>
#include <string_view>

class CChattingLinkInfo;

namespace chat {
// What the game master's notice box (37) is told: a line of the notice kept whole; a new notice
// first moves the box to its place and empties it.
enum Change : int {
    kGmNoticeStarted = 130,
    kGmNoticeLine = 131,
};
}  // namespace chat

// The argument block of the chat line, short line and whisper requests.
struct ChatRequest {
    uint32_t characterId = 0;
    std::string text;
    std::string name;                          // the whisper's addressee
    const CChattingLinkInfo* links = nullptr;  // links typed into the line, or null
};

// The argument block of the chat-service registration.
struct ChatLoginRequest {
    uint32_t number = 0;
    uint32_t characterId = 0;
    std::string key;  // at most 36 characters
};

// The argument block of the GM notice.
struct ChatGmNoticeRequest {
    uint8_t kind = 0;
    std::string text;
};

// Content switches the chat reads.
inline constexpr int kContentGuildChat = 16;
inline constexpr int kContentGuildLeaderChat = 29;
inline constexpr int kContentBaccarat1 = 30;
inline constexpr int kContentBaccarat2 = 31;
inline constexpr int kContentCardGameNotice = 151;
inline constexpr int kContentCardGameRoom = 153;
inline constexpr int kContentChatSubmit = 204;

// True while the card-game window (331) sits in a room and its content switch is on.
bool InCardGameRoom(int content = kContentCardGameRoom);

// A game text by number; empty when the text manager or the text is missing.
std::string ChatText(int number);
// True while the content switch is on.
bool ChatContentOn(int content);

// The request opcode of a chat type; 0 for a type that sends nothing.
uint32_t ChatRequestOpcode(int chatType);
// Whether a line of that chat type goes out as a request (the windows ask this, never the opcode).
inline bool HasChatRequest(int chatType) { return ChatRequestOpcode(chatType) != 0; }
// The longest line a player sends and the longest whisper addressee.
inline constexpr int kChatSendTextMax = 160, kWhisperNameMax = 20;
// A name a whisper may go to: 1 to 20 bytes of letters, digits, underscores and double-byte characters (a
// character's name, with a server's suffix after an '@'). Blanks, signs and control bytes are no
// part of a name: a line typed fast or a name from a peer never sends them as the addressee.
bool IsWhisperName(std::string_view name);
// A player's chat line of a type: the type picks its request, whose packer writes the sender, the text,
// its links and a whisper's addressee. False for a type that sends nothing, a text above 160 bytes, a
// whisper to no name a character can have, or when the network core refused it.
bool SendChatLine(short type, uint32_t characterId, const std::string& text, const std::string& whisperName,
                  const CChattingLinkInfo* links);

inline constexpr uint32_t kChatLoginOpcode = 0x1F01;
inline constexpr uint32_t kChatWhisperOpcode = 0x1F05;
// The game masters' notice (kind, u16 length, the text).
inline constexpr uint32_t kChatGmNoticeOpcode = 0x1F09;
inline constexpr uint32_t kChatNoticeOpcode = 0x1F0A;
inline constexpr uint32_t kChatMuteOpcode = 0x1F1B;
inline constexpr uint32_t kChatWhisperSwitchOpcode = 0x1F1C;
// The chat lines of the other types, the game masters' notice box, the guild-war notice and the
// channel kinds the client reads and drops.
inline constexpr uint32_t kChatReserved02Opcode = 0x1F02;
inline constexpr uint32_t kChatLineT0Opcode = 0x1F03;
inline constexpr uint32_t kChatLineT3Opcode = 0x1F04;
inline constexpr uint32_t kChatLineT1Opcode = 0x1F06;
inline constexpr uint32_t kChatLineT2Opcode = 0x1F07;
inline constexpr uint32_t kChatLineT4Opcode = 0x1F08;
inline constexpr uint32_t kChatNoticeBoxOpenOpcode = 0x1F0C;
inline constexpr uint32_t kChatNoticeBoxLineOpcode = 0x1F0D;
inline constexpr uint32_t kChatGuildWarNoticeOpcode = 0x1F15;
inline constexpr uint32_t kChatLineT17Opcode = 0x1F1D;
inline constexpr uint32_t kChatLineT18Opcode = 0x1F22;
inline constexpr uint32_t kChatLineT19Opcode = 0x1F23;
inline constexpr uint32_t kChatLineT23Opcode = 0x1F29;
inline constexpr uint32_t kChatChannelLineOpcode = 0x1F2B;
inline constexpr uint32_t kChatChannel2COpcode = 0x1F2C;
inline constexpr uint32_t kChatChannel2DOpcode = 0x1F2D;
inline constexpr uint32_t kChatChannel31Opcode = 0x1F31;
inline constexpr uint32_t kChatChannel32Opcode = 0x1F32;

// Record limits: a chat line's text after its header in the 1024-byte record, a whisper's, and the link
// block's buffer.
inline constexpr int kChatLineTextMax = 991;
inline constexpr int kWhisperTextMax = 966;
inline constexpr int kChatLinkBlockMax = 512;
inline constexpr int kNoticeTextMax = 2048;

int Flat_ChatLogin(CProtocolData* packet, const void* argumentBlock);
int Flat_ChatLine(CProtocolData* packet, const void* argumentBlock);
int Flat_ChatShortLine(CProtocolData* packet, const void* argumentBlock);
int Flat_ChatShortLineIfPlayer(CProtocolData* packet, const void* argumentBlock);
int Flat_ChatWhisper(CProtocolData* packet, const void* argumentBlock);
int Flat_ChatGmNotice(CProtocolData* packet, const void* argumentBlock);

// Reads the links of a line from its link block into info; the number of links (non-zero kinds).
int Unflat_ChatLinkBlock(const uint8_t kinds[3], const uint8_t* block, int blockLength, CChattingLinkInfo& info);
int Unflat_WhisperLinkBlock(const uint8_t kinds[3], const uint8_t* block, int blockLength, CChattingLinkInfo& info);

// The line and displayer kind of a guild-war notice (0x1F15, 45 bytes): the name and text of the
// player's side (own or allied guild) or of the other side; false for kinds that show nothing, a
// short body, or without the guild data and the local player.
bool GuildWarNoticeLine(CProtocolData* body, std::string& line, unsigned& displayKind);

void RegisterChatProtocols(CDisposer& core);
