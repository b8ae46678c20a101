#pragma once
// Opcode group 0x1B: the requests of the game masters' slash commands and the answers to them
// (character, monster and server information, item and chat restrictions, item creation, guild
// switches, list dumps, war times and plain texts), most of them printed as chat lines. One table
// holds every kind's packer and handler; the position jump 0x1B02 is the path finder's.
#include <cstdint>
#include <string>
#include <vector>

class CDisposer;
class CProtocolData;

inline constexpr uint32_t kGmCharacterInfoOpcode = 0x1B05;
inline constexpr uint32_t kGmServerInfoOpcode = 0x1B06;
inline constexpr uint32_t kGmMakeItemOpcode = 0x1B09;
inline constexpr uint32_t kGmSetValueAOpcode = 0x1B0D;
inline constexpr uint32_t kGmSetValueBOpcode = 0x1B0E;
inline constexpr uint32_t kGmConsignReportOpcode = 0x1B10;
inline constexpr uint32_t kGmServerTimeOpcode = 0x1B12;
inline constexpr uint32_t kGmItemRestrictionOpcode = 0x1B16;
inline constexpr uint32_t kGmItemBlockOpcode = 0x1B17;
inline constexpr uint32_t kGmSanctionsOpcode = 0x1B18;
inline constexpr uint32_t kGmCharacterFullInfoOpcode = 0x1B19;
inline constexpr uint32_t kGmHidePlayerOpcode = 0x1B1F;
inline constexpr uint32_t kGmMonsterInfoOpcode = 0x1B20;
inline constexpr uint32_t kGmTargetValueOpcode = 0x1B23;
inline constexpr uint32_t kGmBlackPointOpcode = 0x1B25;
inline constexpr uint32_t kGmListDumpOpcode = 0x1B26;
inline constexpr uint32_t kGmTripleDumpOpcode = 0x1B27;
inline constexpr uint32_t kGmWarTimesOpcode = 0x1B29;
inline constexpr uint32_t kGmGuildWarEqualOpcode = 0x1B2B;
inline constexpr uint32_t kGmGuildWarBlockOpcode = 0x1B2C;
inline constexpr uint32_t kGmTwoValuesOpcode = 0x1B2D;
inline constexpr uint32_t kGmPartyRemoveOpcode = 0x1B2E;
inline constexpr uint32_t kGmTextOpcode = 0x1B31;
inline constexpr uint32_t kGmTextBOpcode = 0x1B32;
// The guild-war request of the command table (u16 kind 7, i32 value); answered in the war group.
inline constexpr uint32_t kGuildWarRequestOpcode = 0x2202;

// Answer sizes; a shorter answer is reported and changes nothing.
inline constexpr int32_t kGmCharacterInfoSize = 63;
inline constexpr int32_t kGmMonsterInfoSize = 39;
inline constexpr int32_t kGmServerInfoSize = 25;
inline constexpr int32_t kGmMakeItemSize = 62;
inline constexpr int32_t kGmFullInfoSize = 289;
inline constexpr int32_t kGmListDumpSize = 2464;
inline constexpr int32_t kGmListDumpEntries = 60;
inline constexpr int32_t kGmTripleDumpSize = 71;

// Registers every kind of the group (and the guild-war request) with the core.
// What the black-point window (274) is told: the points an answer named (kept as a value).
namespace gm {
enum Change : int { kBlackPoints };
}  // namespace gm

void RegisterGmCommandProtocols(CDisposer& core);

// 0x1B23, 26 bytes: the player's name in 21 bytes (at most 20 characters, zero-padded), u8 the reason,
// i32 the black points given (the target value's request).
std::vector<uint8_t> GmBlackPointBlock(const std::string& name, int32_t reason, int32_t points);
int SendGmBlackPoint(const std::string& name, int32_t reason, int32_t points);
