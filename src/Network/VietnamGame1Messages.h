#pragma once
// The two-card betting game's messages (0x0316-0x0327): every answer and notice is size-checked and
// handed to the game's document; with the console variable "VG1LOG" at 2 each also prints its
// fields as a debug line. The requests' pack handlers are registered; this client sends none.
#include "Network/Disposer.h"

#include <cstdint>

enum VietnamGame1Opcode : uint32_t {
    WOLNAMPONG_CREATE = 0x0316,
    WOLNAMPONG_CREATE_BROADCAST = 0x0317,
    WOLNAMPONG_ENTER = 0x0318,
    WOLNAMPONG_ENTER_ROOM_BROADCAST = 0x0319,
    WOLNAMPONG_ENTER_BROADCAST = 0x031A,
    WOLNAMPONG_LEAVE_BROADCAST = 0x031B,
    WOLNAMPONG_CHANGESTATE_BROADCAST = 0x031C,
    WOLNAMPONG_START = 0x031D,
    WOLNAMPONG_START_ROOM_BROADCAST = 0x031E,
    WOLNAMPONG_ASSIGN_ROOM_BROADCAST = 0x031F,
    AUTOGIVEUP_ROOM_BROADCAST = 0x0320,
    WOLNAMPONG_STARTBETTING_ROOM_BROADCAST = 0x0321,
    WOLNAMPONG_BETTING = 0x0322,
    WOLNAMPONG_BETTING_ROOM_BROADCAST = 0x0323,
    WOLNAMPONG_GIVEUP = 0x0324,
    WOLNAMPONG_GIVEUP_ROOM_BROADCAST = 0x0325,
    WOLNAMPONG_RESERVELEAVE = 0x0326,
    WOLNAMPONG_RESERVELEAVE_ROOM_BROADCAST = 0x0327,
};

// Request sizes: the create request is the stake and a 51-byte title.
enum : int32_t { kWolnampongTitleSize = 51, kWolnampongCreateRequestSize = 8 + kWolnampongTitleSize };

void RegisterVietnamGame1Protocols(CDisposer& core);
