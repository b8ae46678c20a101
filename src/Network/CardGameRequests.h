#pragma once
// The card games' requests (the opcodes stand in CardGameMessages.h; the money exchange shares the
// baccarat hall's 0x0304). Each writes its body field by field and returns 0 when the network core
// took it, 1 when it did not.
#include <cstdint>
#include <string>
#include <vector>

// One byte (0): leave the card games, ask for the money, quick-enter a room, start the game, ask for
// the channel information, the free recharge and the recharge information; leave the channel.
int SendCardGameExit();
int SendCardMoneyInfo();
int SendCardQuickEnter();
int SendCardStartGame();
int SendCardChannelInfo();
int SendCardFreeRecharge();
int SendCardRechargeInfo();
int SendCardLeaveChannel();
// 8 bytes: the amount (i64) moved into the card money, or recharged through the web shop.
int SendCardMoneyExchange(int64_t amount);
int SendCardWebRecharge(int64_t amount);
// One byte each: the channel type, the room, the reserved leave (1 on, 0 off), the bet's bits, the
// chosen card.
int SendCardEnterChannel(uint8_t channelType);
int SendCardRoomInfo(uint8_t room);
int SendCardReserveLeave(bool on);
int SendCardBet(uint8_t bits);
int SendCardChoice(uint8_t choice);
// 2 bytes: u8 page, u8 filter.
int SendCardRoomList(uint8_t page, uint8_t filter);
// 68 bytes: i64 stake, u8 1 with a password, u8 option, the password (6 bytes and a zero), the title
// (50 bytes and a zero).
int SendCardMakeRoom(const std::string& title, const std::string& password, uint8_t option, int64_t stake);
// 9 bytes: the password (6 bytes and a zero), u16 room.
int SendCardEnterRoom(uint16_t room, const std::string& password);
// 8 bytes: the banished player's entity id and game number.
int SendCardBanish(uint32_t entityId, uint32_t gameNumber);
// The one-to-one talk record as the talk window wrote it.
int SendCardOneToOneChat(const std::vector<uint8_t>& record);
