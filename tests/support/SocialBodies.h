#pragma once
// Bodies of the social messages the server sends besides the chat line of EntityMessageBodies.h,
// laid out from their byte tables: the friend and block lists and entries (0x1001-0x1008, 0xD10C,
// 0xD10D), the whisper answer (0x1F05), the short chat line (0x1F08, 0x1F1D, 0x1F22, 0x1F23), the
// server notice (0x1F0A), the presence notice (0x1F0E) and the one-to-one talk answers
// (0x1F16-0x1F1A).
#include "support/LeBytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// A friend entry (40 bytes): id, class code, name, level, online flag, region and room of its place.
inline std::vector<uint8_t> FriendEntry(uint32_t id, uint32_t job, const std::string& name, uint16_t level, bool online,
                                        uint32_t region = 0, uint32_t room = 0) {
    return BytesOf(LeBytes().U32(id).U32(job).Text(name, 21).U16(level).U8(online ? 1 : 0).U32(region).U32(room));
}

// A block entry (66 bytes): id, name, memo.
inline std::vector<uint8_t> BlockEntry(uint32_t id, const std::string& name, const std::string& memo) {
    return BytesOf(LeBytes().U32(id).Text(name, 21).Text(memo, 41));
}

// The friend list (0x1001 and the map login's 0xD10C, 3202 bytes): result, count, eighty entries.
inline std::vector<uint8_t> FriendListAnswer(uint8_t result, const std::vector<std::vector<uint8_t>>& entries) {
    LeBytes b(3202);
    b.At(0).U8(result).U8(uint8_t(entries.size() < 80 ? entries.size() : 80));
    for (size_t i = 0; i < entries.size() && i < 80; ++i)
        b.At(2 + 40 * i).Bytes(std::string(entries[i].begin(), entries[i].end()));
    return BytesOf(b);
}

// The block list (the map login's 0xD10D, 3302 bytes): result, count, fifty entries.
inline std::vector<uint8_t> BlockListAnswer(uint8_t result, const std::vector<std::vector<uint8_t>>& entries) {
    LeBytes b(3302);
    b.At(0).U8(result).U8(uint8_t(entries.size() < 50 ? entries.size() : 50));
    for (size_t i = 0; i < entries.size() && i < 50; ++i)
        b.At(2 + 66 * i).Bytes(std::string(entries[i].begin(), entries[i].end()));
    return BytesOf(b);
}

// 0x1F05: result, sender id and name, addressee id and name, text length; with result 0 the link
// block length, the three link kinds, the text and the link block follow.
inline std::vector<uint8_t> WhisperAnswer(uint8_t result, uint32_t senderId, const std::string& senderName,
                                          uint32_t toId, const std::string& toName, const std::string& text = {},
                                          const uint8_t kinds[3] = nullptr, const std::vector<uint8_t>& linkBlock = {}) {
    LeBytes b;
    b.U8(result).U32(senderId).Text(senderName, 21).U32(toId).Text(toName, 21).I16(int16_t(result ? 0 : text.size()));
    if (result == 0) {
        b.I16(int16_t(linkBlock.size()));
        for (int i = 0; i < 3; ++i) b.U8(kinds ? kinds[i] : 0);
        b.Bytes(text).Bytes(std::string(linkBlock.begin(), linkBlock.end()));
    }
    return BytesOf(b);
}

// The short chat line (types 4, 17, 18, 19): sender id, name, GM flag, text length, text.
inline std::vector<uint8_t> ShortChatLineAnswer(uint32_t senderId, const std::string& name, uint8_t gm,
                                                const std::string& text) {
    return BytesOf(LeBytes().U32(senderId).Text(name, 21).U8(gm).I16(int16_t(text.size())).Bytes(text));
}

// 0x1F0A: kind (0 notice, 1 GM, 2 event, 3 and others plain), text length, text.
inline std::vector<uint8_t> ServerNotice(uint8_t kind, const std::string& text) {
    return BytesOf(LeBytes().U8(kind).U16(uint16_t(text.size())).Bytes(text));
}

// 0x1F0E: a character's id, name and state (1 online, else offline).
inline std::vector<uint8_t> PresenceNotice(uint32_t id, const std::string& name, uint8_t state) {
    return BytesOf(LeBytes().U32(id).Text(name, 21).U8(state));
}

// 0x1F16: result, partner's id and name.
inline std::vector<uint8_t> TalkOpenAnswer(uint8_t result, uint32_t partnerId, const std::string& partnerName) {
    return BytesOf(LeBytes().U8(result).U32(partnerId).Text(partnerName, 21));
}

// 0x1F17: the inviter's id and name.
inline std::vector<uint8_t> TalkInvitation(uint32_t inviterId, const std::string& inviterName) {
    return BytesOf(LeBytes().U32(inviterId).Text(inviterName, 21));
}

// 0x1F18: result, partner's id, four bytes.
inline std::vector<uint8_t> TalkReplyAnswer(uint8_t result, uint32_t partnerId) {
    return BytesOf(LeBytes().U8(result).U32(partnerId).U32(0));
}

// 0x1F19: a byte, sender id and name, addressee id and name, text length, text.
inline std::vector<uint8_t> TalkLine(uint32_t senderId, const std::string& senderName, uint32_t toId,
                                     const std::string& toName, const std::string& text) {
    return BytesOf(LeBytes().U8(0).U32(senderId).Text(senderName, 21).U32(toId).Text(toName, 21)
                       .I16(int16_t(text.size())).Bytes(text));
}

// 0x1F1A: result, a byte, the partner's id.
inline std::vector<uint8_t> TalkCloseAnswer(uint8_t result, uint32_t partnerId) {
    return BytesOf(LeBytes().U8(result).U8(0).U32(partnerId));
}

}  // namespace kit
