#pragma once
// The instance-dungeon answers of group 0x25 that drive the game frame's dungeon object: the entry
// chain, the stage events, the elemental steps and the mission kind's answers.
#include <cstdint>

class CDisposer;
class MessageBody;
class CProtocolData;

void RegisterIndunProtocols(CDisposer& core);
// Answers registered with their requests elsewhere (the NPC menu's rows).
int Unflat_IndunEnterParty(CProtocolData* packet);
int Unflat_IndunDiceStart(CProtocolData* packet);
int Unflat_IndunMissionResult(CProtocolData* packet);
int Unflat_IndunLeavePosition(CProtocolData* packet);
int Unflat_IndunList(CProtocolData* packet);
int Unflat_IndunRank(CProtocolData* packet);
// Refills the open-dungeon list from a 0x251A or 0x252A body (only the entries the player may delete
// for the latter); the number kept.
int FillIndunList(const MessageBody& body, bool deletableOnly);
