#pragma once
// Login and gate messages: the gate hello and login, the character list, character creation,
// deletion, renaming and state changes, the gate notices and the account link's login.
#include "Network/ProtocolData.h"

#include <cstdint>
#include <string>

class CDisposer;

enum : uint32_t {
    RCM_ACCOUNT_HELLO = 0x0001,
    RCM_SYSTEM_MSG_0002 = 0x0002,
    RCM_SYSTEM_MSG_00FE = 0x00FE,
    RCM_SYSTEM_ERROR = 0x00FF,
    RCM_GATE_HELLO = 0x2001,
    RCM_GATE_HELLO_RETRY = 0x2002,
    RCM_GATE_LOGIN = 0xE001,
    RCM_GATE_ALLCHARACTER = 0xE002,
    RCM_GATE_ADAPTER_ADDRESS = 0xE003,
    RCM_GATE_LAST_CHARACTER = 0xE004,
    RCM_GATE_MSG_E005 = 0xE005,
    RCM_GATE_MSG_E006 = 0xE006,
    RCM_GATE_RENAME_CHARACTER = 0xE007,
    RCM_GATE_MSG_E008 = 0xE008,
    RCM_GATE_MSG_E00A = 0xE00A,
    RCM_CHAR_CREATE = 0xA001,
    RCM_CHAR_DELETE = 0xA002,
    RCM_CHAR_SET_STATE1 = 0xA003,
    RCM_CHAR_CHECK_STATE1 = 0xA004,
    RCM_CHAR_SET_STATE2 = 0xA005,
    RCM_CHAR_CHECK_STATE2 = 0xA006,
    RCM_ACCOUNT_MSG_C003 = 0xC003,
    RCM_ACCOUNT_LOGIN = 0xC004,
    RCM_ACCOUNT_AUTH = 0xC005,
    RCM_ACCOUNT_SERVER_LIST = 0xC006,
    RCM_ACCOUNT_SERVER_LIST2 = 0xC007,
    RCM_ACCOUNT_MSG_C008 = 0xC008,
    RCM_ACCOUNT_MSG_C009 = 0xC009,
    RCM_ACCOUNT_WAIT_START = 0xC00A,
    RCM_ACCOUNT_ENTER_GATE = 0xC00B,
    RCM_ACCOUNT_WAIT_UPDATE = 0xC00C,
    RCM_ACCOUNT_MSG_C00D = 0xC00D,
};

// Body sizes.
enum : int32_t {
    kGateHelloKeySize = 172,
    kAccountHelloKeySize = 40,
    kGateLoginRequestSize = 71,
    kCharacterListSize = 1356,
    kCharacterListHeaderSize = 12,
    kCharacterRecordSize = 336,
    kCharacterEquipmentMax = 26,
    kCharacterEquipmentEntrySize = 10,
    kAccountAuthAnswerSize = 90,
    kServerListHeaderSize = 8,
    kServerEntrySize = 162,
    kServerEntryMax = 50,
};

// Content switches the login road tests.
enum : int {
    kContentAdapterAddress = 157,
    kContentNoGateLoginBox = 162,
    kContentLastCharacter = 174,
    kContentRename = 200,
};

// Registers every login and gate message kind.
void RegisterLoginProtocols(CDisposer& core);

int Flat_GateLogin(CProtocolData* packet, const void* argumentBlock);

int Unflat_AccountHello(CProtocolData* body);
int Unflat_SystemError(CProtocolData* body);
int Unflat_GateHello(CProtocolData* body);
int Unflat_GateHelloRetry(CProtocolData* body);
int Unflat_GateLogin(CProtocolData* body);
int Unflat_GateAllCharacter(CProtocolData* body);
int Unflat_GateAdapterAddress(CProtocolData* body);
int Unflat_GateLastCharacter(CProtocolData* body);
int Unflat_GateMsgE005(CProtocolData* body);
int Unflat_GateMsgE006(CProtocolData* body);
int Unflat_GateRenameCharacter(CProtocolData* body);
int Unflat_GateMsgE008(CProtocolData* body);
int Unflat_CharCreate(CProtocolData* body);
int Unflat_CharDelete(CProtocolData* body);
int Unflat_CharSetState1(CProtocolData* body);
int Unflat_CharCheckState1(CProtocolData* body);
int Unflat_CharSetState2(CProtocolData* body);
int Unflat_CharCheckState2(CProtocolData* body);
int Unflat_AccountLogin(CProtocolData* body);
int Unflat_AccountAuth(CProtocolData* body);
int Unflat_AccountServerList(CProtocolData* body);
int Unflat_AccountServerList2(CProtocolData* body);
int Unflat_AccountMsgC008(CProtocolData* body);
int Unflat_AccountWaitStart(CProtocolData* body);
int Unflat_AccountEnterGate(CProtocolData* body);
int Unflat_AccountWaitUpdate(CProtocolData* body);
int Unflat_AccountMsgC00D(CProtocolData* body);

// Fills a fixed text field: the text cut to size - 1 bytes, the rest zero.
void WriteTextField(uint8_t* field, size_t size, const std::string& text);
// 0xA001, 31 bytes: the name's 21-byte field, the character type, u8 the first and the second style
// variant, the start location.
int SendCharCreate(const std::string& name, uint32_t type, uint8_t firstVariant, uint8_t secondVariant, uint32_t start);
// 4 bytes each: the character's id; deletion, and the check and the setting of state 1 or 2.
int SendCharDelete(int32_t characterId);
int SendCharCheckState(int which, int32_t characterId);
int SendCharSetState(int which, int32_t characterId);
// 25 bytes: the character's id, the new name's 21-byte field.
int SendCharRename(int32_t characterId, const std::string& name);
// 0xC004, 91 bytes: the account's 21-byte field, the password's 51, the nation's 3, an empty 16. The
// block is wiped once it went out.
constexpr int kAccountLoginSize = 91;
int SendAccountLogin(const std::string& account, const char* password, const std::string& nation);
// 0xC005, 127 bytes: the account's 21-byte field, the second text's 51, the nation's 3, the client
// version's 31, u8 the test client's flag, an empty 16, i32 0. Wiped as the login's.
constexpr int kAccountAuthSize = 127;
int SendAccountAuth(const std::string& account, const char* secondText, const std::string& nation,
                    const std::string& version, uint8_t testClient);
// The gate's greeting, no body: its answer carries the gate's key.
int SendGateHello();
