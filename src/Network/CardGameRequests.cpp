/*
 * Builds the bodies of the card games' requests and sends each under its opcode, mostly as a
 * single byte through SendCardByte. Nothing here sets or tests the busy lock that the answers
 * release, so guarding against a second request is up to the caller. The field order and total
 * size must agree with the writers registered in RegisterCardGameProtocols.
 */
#include "Network/CardGameRequests.h"

#include "Network/BaccaratMessages.h"
#include "Network/CardGameMessages.h"
#include "Network/WorldMessageKit.h"

namespace {

int SendCardByte(uint32_t opcode, uint8_t value) { return worldmsg::Request().U8(value).Send(opcode); }

// A text in a field of size bytes, cut or zero-padded, then its terminating zero.
void PutCardField(worldmsg::Request& body, const std::string& text, size_t size) {
    // Writes size + 1 bytes whatever the text's length: "abc" in a field of 6 gives three letters,
    // three zeros and the final zero. The cut counts bytes, not characters.
    for (size_t i = 0; i < size; ++i) body.U8(i < text.size() ? uint8_t(text[i]) : 0);
    body.U8(0);
}

}  // namespace

int SendCardGameExit() { return SendCardByte(RCM_CARD_CLOSE, 0); }
int SendCardMoneyInfo() { return SendCardByte(RCM_CARD_MONEY, 0); }
int SendCardQuickEnter() { return SendCardByte(RCM_CARD_LOBBY_REQUEST, 0); }
int SendCardStartGame() { return SendCardByte(RCRES_MAP_MINIGAME_GAMBLING_START, 0); }
// Its answer arrives as RCM_CARD_WEB_MONEY and ends in OnFreeRechargeInfo.
int SendCardChannelInfo() { return SendCardByte(RCM_CARD_WEB_MONEY, 0); }
int SendCardFreeRecharge() { return SendCardByte(RCM_CARD_FREE_RECHARGE, 0); }
int SendCardRechargeInfo() { return SendCardByte(RCM_CARD_MONEY_REFRESH, 0); }
int SendCardLeaveChannel() { return SendCardByte(RCM_CARD_CHANNEL_LEAVE, 0); }

// The signed amount is sent as its 64 bits, with no range check.
int SendCardMoneyExchange(int64_t amount) {
    return worldmsg::Request().U64(uint64_t(amount)).Send(RCM_BACCARAT_EXCHANGE_OUT);
}

int SendCardWebRecharge(int64_t amount) { return worldmsg::Request().U64(uint64_t(amount)).Send(RCM_CARD_WEB_RECHARGE); }

int SendCardEnterChannel(uint8_t channelType) { return SendCardByte(RCM_CARD_CHANNEL, channelType); }
int SendCardRoomInfo(uint8_t room) { return SendCardByte(RCM_CARD_ROOM_INFO, room); }
int SendCardReserveLeave(bool on) { return SendCardByte(RCM_CARD_ROOM_EXIT, on ? 1 : 0); }
int SendCardBet(uint8_t bits) { return SendCardByte(RCM_CARD_BET, bits); }
int SendCardChoice(uint8_t choice) { return SendCardByte(RCM_CARD_EXCHANGE, choice); }

int SendCardRoomList(uint8_t page, uint8_t filter) {
    return worldmsg::Request().U8(page).U8(filter).Send(RCM_CARD_ROOM_LIST);
}

// The body's order differs from the parameters': the stake leads and the password precedes the
// title.
int SendCardMakeRoom(const std::string& title, const std::string& password, uint8_t option, int64_t stake) {
    worldmsg::Request body;
    body.U64(uint64_t(stake)).U8(password.empty() ? 0 : 1).U8(option);
    PutCardField(body, password, 6);
    PutCardField(body, title, 50);
    return body.Send(RCM_CARD_MAKE_ROOM);
}

// The password field is sent even when empty, which keeps the room number at offset 7.
int SendCardEnterRoom(uint16_t room, const std::string& password) {
    worldmsg::Request body;
    PutCardField(body, password, 6);
    return body.U16(room).Send(RCRES_MAP_MINIGAME_GAMBLING_ENTER_ROOM);
}

int SendCardBanish(uint32_t entityId, uint32_t gameNumber) {
    return worldmsg::Request().U32(entityId).U32(gameNumber).Send(RCM_CARD_BANISH);
}

// The registered writer takes the text length from bytes 13 and 14, so the record needs its full
// 15-byte head and the text it announces.
int SendCardOneToOneChat(const std::vector<uint8_t>& record) {
    return worldmsg::Request().Bytes(record.data(), record.size()).Send(RCM_CARD_ONE_TO_ONE_CHAT);
}
