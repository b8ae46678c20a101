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
// The requests that carry a command's block alone (their answers are skipped or a plain result code),
// and the answers printed as lines.
inline constexpr uint32_t kGmCommand01Opcode = 0x1B01;
inline constexpr uint32_t kGmCommand03Opcode = 0x1B03;
inline constexpr uint32_t kGmCommand04Opcode = 0x1B04;
inline constexpr uint32_t kGmCommand07Opcode = 0x1B07;
inline constexpr uint32_t kGmCommand08Opcode = 0x1B08;
inline constexpr uint32_t kGmCommand0AOpcode = 0x1B0A;
inline constexpr uint32_t kGmCommand0BOpcode = 0x1B0B;
inline constexpr uint32_t kGmCommand0COpcode = 0x1B0C;
inline constexpr uint32_t kGmCommand0FOpcode = 0x1B0F;
inline constexpr uint32_t kGmCharacterSummaryOpcode = 0x1B13;
inline constexpr uint32_t kGmGuildAuthorityOpcode = 0x1B14;
inline constexpr uint32_t kGmGuildMasterOpcode = 0x1B15;
inline constexpr uint32_t kGmCommand1AOpcode = 0x1B1A;
inline constexpr uint32_t kGmCommand1BOpcode = 0x1B1B;
inline constexpr uint32_t kGmCommand1COpcode = 0x1B1C;
inline constexpr uint32_t kGmCommand1DOpcode = 0x1B1D;
inline constexpr uint32_t kGmCommand1EOpcode = 0x1B1E;
inline constexpr uint32_t kGmCharacterNoteOpcode = 0x1B21;
inline constexpr uint32_t kGmCommand22Opcode = 0x1B22;
inline constexpr uint32_t kGmCommand24Opcode = 0x1B24;
inline constexpr uint32_t kGmValueDumpOpcode = 0x1B28;
inline constexpr uint32_t kGmCommandResultOpcode = 0x1B2A;
inline constexpr uint32_t kGmStatueResetOpcode = 0x1B2F;
inline constexpr uint32_t kGmCommand30Opcode = 0x1B30;
inline constexpr uint32_t kGmTextCOpcode = 0x1B33;
inline constexpr uint32_t kGmCommand34Opcode = 0x1B34;
inline constexpr uint32_t kGmCommand3COpcode = 0x1B3C;

// Answer sizes; a shorter answer is reported and changes nothing.
inline constexpr int32_t kGmCharacterInfoSize = 63;
inline constexpr int32_t kGmMonsterInfoSize = 39;
inline constexpr int32_t kGmServerInfoSize = 25;
inline constexpr int32_t kGmMakeItemSize = 62;
inline constexpr int32_t kGmFullInfoSize = 289;
inline constexpr int32_t kGmListDumpSize = 2464;
inline constexpr int32_t kGmListDumpEntries = 60;
inline constexpr int32_t kGmTripleDumpSize = 71;

// Registers every kind of the group with the core.
// What the black-point window (274) is told: the points an answer named (kept as a value).
namespace gm {
enum Change : int { kBlackPoints };
}  // namespace gm

void RegisterGmCommandProtocols(CDisposer& core);

// 0x1B23, 26 bytes: the player's name in 21 bytes (at most 20 characters, zero-padded), u8 the reason,
// i32 the black points given (the target value's request).
std::vector<uint8_t> GmBlackPointBlock(const std::string& name, int32_t reason, int32_t points);
int SendGmBlackPoint(const std::string& name, int32_t reason, int32_t points);
