#include "Network/login_func.h"
#include "Network/MessageBody.h"
#include "Network/LoginScreens.h"

#include "EngineLib/Src/render/NuvorException.h"
#include "Network/Disposer.h"
#include "Network/NetLocker.h"
#include "Network/PayloadCipher.h"
#include "Network/ProtocolRegistration.h"
#include "Network/SharedPackers.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/ContentsManager.h"
#include "app/state/LoginSteps.h"
#include "app/base/BugReport.h"
#include "platform/NetAdapter.h"
#include "tables/TextMgr.h"
#include "utility/SecretText.h"
#include "Network/WorldMessageKit.h"
#include "utility/ScreenPort.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using worldmsg::ContentOn;

namespace {

const char* const kLoginSource = "Network/login_func";
const char* const kGameSource = "Network/NetGameFunction";
const char* const kGateError = "Gate Error";

// The received body, copied whole; fields are read at fixed offsets after the length was checked.
using Body = MessageBody;

// A body too short for what it claims: reported, the message fails and nothing changes.
bool BodyTooShort(const Body& body, uint32_t opcode, int32_t needed) {
    return MessageBodyTooShort(body, opcode, needed, kGateError);
}

void ReportGate(const char* text) { SendBugReport(601, kGateError, text); }

void RaiseEngineError(const std::string& text, const char* source, int line) {
    NuvorException error(10, text, "no function info", source, line);
}

int SendLogin(uint32_t opcode, const void* block = nullptr) {
    CDisposer* core = CDisposer::GetInstance();
    return core ? core->SendProtocol(opcode, block, g_NullNuvorID2) : 1;
}

void PutU32(uint8_t* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

std::string LoginText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    return texts ? std::string(texts->GetText(number)) : std::string();
}

void Unlock(int32_t opcode) {
    if (g_pNetLocker) g_pNetLocker->Unlock(opcode);
}

bool InGateFrame() {
    LoginScreens* screens = GetLoginScreens();
    return screens && screens->InGateFrame();
}
bool InSystemFrame() {
    LoginScreens* screens = GetLoginScreens();
    return screens && screens->InSystemFrame();
}

// Nothing outside the gate frame.
void ShowGateError(int code) {
    if (LoginScreens* screens = GetLoginScreens()) screens->ShowGateError(code);
}

// The character choice, found in the frame in use; null outside the system and gate frames.
CharacterChoice* SelectSheet() {
    LoginScreens* screens = GetLoginScreens();
    return screens ? screens->ChoiceSheet() : nullptr;
}
// The login sheet, only while the system frame is current.
AccountLogin* SystemLoginSheet() {
    LoginScreens* screens = GetLoginScreens();
    return screens ? screens->LoginSheet() : nullptr;
}
// The character choice, only while the gate frame is current.
CharacterChoice* GateSelectSheet() { return InGateFrame() ? SelectSheet() : nullptr; }

// Set-state answers and the check answers that fall through to them.
int ApplySetStateAnswer(CharacterChoice& sheet, int32_t result, int32_t characterId, int which) {
    if (sheet.FindSlotById(characterId) < 0) {
        ShowGateError(20);
        return 0;
    }
    sheet.ApplyStateResult(result, characterId, which);
    return 0;
}

int SetStateAnswer(CProtocolData* packet, uint32_t opcode, int which) {
    Body body(packet);
    CharacterChoice* select = GateSelectSheet();
    if (!select) return 1;
    if (BodyTooShort(body, opcode, 8)) return 1;
    CharacterChoice& sheet = *select;
    sheet.waiting = false;
    return ApplySetStateAnswer(sheet, body.I32(0), body.I32(4), which);
}

int CheckStateAnswer(CProtocolData* packet, uint32_t opcode, int which) {
    Body body(packet);
    CharacterChoice* select = GateSelectSheet();
    if (!select) return 1;
    if (BodyTooShort(body, opcode, 16)) return 1;
    CharacterChoice& sheet = *select;
    sheet.waiting = false;
    int32_t result = body.I32(0);
    if (result == 0) {
        sheet.SendSetState(which);
        return 0;
    }
    if (result == -1112 || (which == 2 && result == -6016)) {
        sheet.keptValues = {body.I32(4), body.I32(8), body.I32(12)};
        sheet.confirmationPage = which;
        return 0;
    }
    return ApplySetStateAnswer(sheet, result, body.I32(4), which);
}

int ServerListAnswer(CProtocolData* packet, uint32_t opcode) {
    Body body(packet);
    // The list fills the server choice's window in use.
    LoginScreens* screens = GetLoginScreens();
    ServerChoice* choice = screens ? screens->ServerChoiceSheet() : nullptr;
    if (!choice) return 1;
    if (BodyTooShort(body, opcode, kServerListHeaderSize)) return 1;
    int32_t count = body.I32(4);
    if (count < 0 || count > kServerEntryMax) {
        char text[96];
        std::snprintf(text, sizeof(text), "Server list count out of range (%d)", count);
        ReportGate(text);
        return 1;
    }
    if (BodyTooShort(body, opcode, kServerListHeaderSize + count * kServerEntrySize)) return 1;
    std::vector<CServerItem> servers;
    for (int32_t i = 0; i < count; ++i) {
        int32_t at = kServerListHeaderSize + i * kServerEntrySize;
        CServerItem item;
        item.worldNo = body.U8(at);
        item.serverNo = body.U8(at + 1);
        item.name = body.Text(at + 2, 21);
        item.address = body.Text(at + 23, 16);
        item.port = body.U16(at + 39);
        item.load = body.I32(at + 45);
        item.state = body.U8(at + 49);
        item.extra = body.U8(at + 54);
        item.kind = body.I32(at + 55);
        item.description = body.Text(at + 59, 101);
        item.furtherWord = body.U16(at + 160);
        servers.push_back(std::move(item));
    }
    choice->ShowServers(std::move(servers), count);
    return 0;
}

}  // namespace

void WriteTextField(uint8_t* field, size_t size, const std::string& text) {
    if (size == 0) return;
    std::memset(field, 0, size);
    size_t n = std::min(text.size(), size - 1);
    std::memcpy(field, text.data(), n);
}

int SendCharCreate(const std::string& name, uint32_t type, uint8_t firstVariant, uint8_t secondVariant, uint32_t start) {
    constexpr size_t kNameField = 21;
    uint8_t field[kNameField];
    WriteTextField(field, kNameField, name);
    return worldmsg::Request().Bytes(field, kNameField).U32(type).U8(firstVariant).U8(secondVariant).U32(start).Send(
        RCM_CHAR_CREATE);
}

int SendCharDelete(int32_t characterId) { return worldmsg::Request().U32(uint32_t(characterId)).Send(RCM_CHAR_DELETE); }

int SendCharCheckState(int which, int32_t characterId) {
    return worldmsg::Request().U32(uint32_t(characterId)).Send(which == 1 ? RCM_CHAR_CHECK_STATE1 : RCM_CHAR_CHECK_STATE2);
}

int SendCharSetState(int which, int32_t characterId) {
    return worldmsg::Request().U32(uint32_t(characterId)).Send(which == 1 ? RCM_CHAR_SET_STATE1 : RCM_CHAR_SET_STATE2);
}

int SendCharRename(int32_t characterId, const std::string& name) {
    constexpr size_t kNameField = 21;
    uint8_t field[kNameField];
    WriteTextField(field, kNameField, name);
    return worldmsg::Request().U32(uint32_t(characterId)).Bytes(field, kNameField).Send(RCM_GATE_RENAME_CHARACTER);
}

int SendAccountLogin(const std::string& account, const char* password, const std::string& nation) {
    CDisposer* core = CDisposer::GetInstance();
    if (!core) return 1;
    uint8_t block[kAccountLoginSize] = {};
    WriteTextField(block, 21, account);
    WriteTextField(block + 21, 51, password ? password : "");
    WriteTextField(block + 72, 3, nation);
    // block + 75: char[16], an empty text
    const int result = core->SendProtocol(RCM_ACCOUNT_LOGIN, block, g_NullNuvorID2);
    WipeBytes(block, sizeof(block));
    return result;
}

int SendAccountAuth(const std::string& account, const char* secondText, const std::string& nation,
                    const std::string& version, uint8_t testClient) {
    CDisposer* core = CDisposer::GetInstance();
    if (!core) return 1;
    uint8_t block[kAccountAuthSize] = {};
    WriteTextField(block, 21, account);
    WriteTextField(block + 21, 51, secondText ? secondText : "");
    WriteTextField(block + 72, 3, nation);
    WriteTextField(block + 75, 31, version);
    block[106] = testClient;
    // block + 107: char[16] empty text; block + 123: i32 0
    const int result = core->SendProtocol(RCM_ACCOUNT_AUTH, block, g_NullNuvorID2);
    WipeBytes(block, sizeof(block));
    return result;
}

int SendGateHello() {
    CDisposer* core = CDisposer::GetInstance();
    return core ? core->SendProtocol(RCM_GATE_HELLO, nullptr, NuvorID2()) : 1;
}

namespace {
LoginScreens* g_loginScreens = nullptr;
}

LoginScreens* GetLoginScreens() { return g_loginScreens; }
void SetLoginScreens(LoginScreens* screens) { g_loginScreens = screens; }
uint32_t g_ChosenCharacterType = 0;

// ---- pack handlers ----

int Flat_GateLogin(CProtocolData* packet, const void*) {
    const CClientLoginInfo& v = ClientLoginInfo;
    uint8_t block[kGateLoginRequestSize] = {};
    PutU32(block, static_cast<uint32_t>(v.AccountNo));
    WriteTextField(block + 4, 37, v.LoginKey);
    block[41] = static_cast<uint8_t>(v.ChosenServer.serverNo);
    block[42] = static_cast<uint8_t>(v.ChosenServer.worldNo);
    WriteTextField(block + 43, 21, v.LoginId);
    WriteTextField(block + 64, 3, v.NationCode);
    // block + 67: u32 reserved, 0
    int result = packet->WriteBytes(kGateLoginRequestSize, block);
    WipeBytes(block, sizeof(block));
    return result;
}

// ---- gate link ----

int Unflat_SystemError(CProtocolData* packet) {
    Body body(packet);
    if (BodyTooShort(body, RCM_SYSTEM_ERROR, 4)) return 1;
    char text[64];
    std::snprintf(text, sizeof(text), "error code : %d", body.I32(0));
    RaiseEngineError(text, kGameSource, __LINE__);
    return 0;
}

int Unflat_GateHello(CProtocolData* packet) {
    Body body(packet);
    if (BodyTooShort(body, RCM_GATE_HELLO, kGateHelloKeySize)) return 1;
    BuildLoginStepList();
    PayloadCipher::SetKeyFromText(body.Raw(0), kGateHelloKeySize);
    SendLogin(RCM_GATE_LOGIN);
    return 0;
}

int Unflat_GateHelloRetry(CProtocolData* packet) {
    Body body(packet);
    if (BodyTooShort(body, RCM_GATE_HELLO_RETRY, 1)) return 1;
    if (body.U8(0) != 0) return 1;
    SendLogin(RCM_GATE_HELLO);
    return 0;
}

int Unflat_GateLogin(CProtocolData* packet) {
    Body body(packet);
    if (!InGateFrame()) return 1;
    if (BodyTooShort(body, RCM_GATE_LOGIN, 5)) return 1;
    int32_t result = body.I32(0);
    if (result != 0) {
        char text[64];
        std::snprintf(text, sizeof(text), "Gate Login Fail (%d)", result);
        RaiseEngineError(text, kLoginSource, __LINE__);
        if (!ContentOn(kContentNoGateLoginBox))
            screens::ShowCriticalError(static_cast<uint32_t>(result | 3000), result);
        return 1;
    }
    ClientLoginInfo.GateLoginFlag = body.U8(4);
    if (!ContentOn(kContentAdapterAddress)) {
        SendLogin(RCM_GATE_ALLCHARACTER);
    } else {
        uint8_t address[6];
        plat::FirstAdapterAddress(address);
        SendLogin(RCM_GATE_ADAPTER_ADDRESS, address);
    }
    return 0;
}

int Unflat_GateAdapterAddress(CProtocolData* packet) {
    Body body(packet);
    if (BodyTooShort(body, RCM_GATE_ADAPTER_ADDRESS, 4)) return 1;
    if (body.I32(0) == 0) SendLogin(RCM_GATE_ALLCHARACTER);
    return 0;
}

int Unflat_GateAllCharacter(CProtocolData* packet) {
    Body body(packet);
    if (!InGateFrame()) {
        ReportGate("It's not gate frame in ALLCHARACTER_1");
        return 1;
    }
    CharacterChoice* sheet = SelectSheet();
    if (!sheet) return 1;
    if (BodyTooShort(body, RCM_GATE_ALLCHARACTER, kCharacterListHeaderSize)) return 1;
    int32_t result = body.I32(0);
    int32_t count = body.I32(4);
    if (result >= 0) {
        // Everything is checked before the sheet changes.
        if (count < 0 || count > CharacterChoice::kSlotCount) {
            char text[96];
            std::snprintf(text, sizeof(text), "Character count out of range (%d)", count);
            ReportGate(text);
            return 1;
        }
        if (BodyTooShort(body, RCM_GATE_ALLCHARACTER, kCharacterListHeaderSize + count * kCharacterRecordSize)) return 1;
        for (int32_t i = 0; i < count; ++i) {
            int32_t equipmentCount = body.I32(kCharacterListHeaderSize + i * kCharacterRecordSize + 72);
            if (equipmentCount < 0 || equipmentCount > kCharacterEquipmentMax) {
                char text[96];
                std::snprintf(text, sizeof(text), "Character equipment count out of range (%d)", equipmentCount);
                ReportGate(text);
                return 1;
            }
        }
    }
    sheet->listMark = false;
    sheet->keptListValue = body.I32(8);
    if (result < 0) {
        char text[64];
        std::snprintf(text, sizeof(text), "Gate ALLCHARACTER_1 err (%d)", result);
        ReportGate(text);
        return 1;
    }
    for (int32_t i = 0; i < count; ++i) {
        int32_t at = kCharacterListHeaderSize + i * kCharacterRecordSize;
        CharacterSlot& slot = sheet->slots[static_cast<size_t>(i)];
        slot.id = body.I32(at);
        slot.typeWord = body.U32(at + 25);
        slot.name = body.Text(at + 4, 21);
        slot.style = body.U8(at + 29);
        slot.variant = body.U8(at + 33);
        slot.appearance1 = body.U8(at + 39);
        slot.appearance2 = body.U8(at + 40);
        if (slot.appearance1 == 0) slot.appearance1 = slot.appearance2 = 0xFF;
        slot.inUse = true;
        slot.position = Vector3(body.F32(at + 45), body.F32(at + 49), body.F32(at + 53));
        slot.furtherByte = body.U8(at + 37);
        slot.furtherValue = body.I32(at + 68);
        slot.state = body.U8(at + 38);
        slot.level = body.U16(at + 42);
        slot.equipment.fill({});
        int32_t equipmentCount = body.I32(at + 72);
        for (int32_t e = 0; e < equipmentCount; ++e) {
            int32_t entry = at + 76 + e * kCharacterEquipmentEntrySize;
            uint32_t itemType = body.U32(entry);
            uint8_t equipmentSlot = body.U8(entry + 9);
            if (equipmentSlot >= CharacterSlot::kEquipmentSlots) {
                char text[64];
                std::snprintf(text, sizeof(text), "ItemSlot Overflow... [nItemSlot:%d]", equipmentSlot);
                ReportGate(text);
                continue;
            }
            if (itemType == 0) {
                ReportGate("Character item type is zero");
                continue;
            }
            slot.equipment[equipmentSlot] = {itemType, body.U32(entry + 4)};
        }
    }
    for (int32_t i = count; i < CharacterChoice::kSlotCount; ++i) sheet->EmptySlot(i);
    if (ContentOn(kContentLastCharacter)) {
        uint8_t block[4];
        PutU32(block, static_cast<uint32_t>(ClientLoginInfo.AccountNo));
        SendLogin(RCM_GATE_LAST_CHARACTER, block);
    }
    sheet->Refresh();
    sheet->selectionMode = 0;
    ResetLoginStepIndex();
    return 0;
}

int Unflat_GateLastCharacter(CProtocolData* packet) {
    Body body(packet);
    CharacterChoice* select = SelectSheet();
    if (!select) return 1;
    if (BodyTooShort(body, RCM_GATE_LAST_CHARACTER, 8)) return 1;
    if (body.I32(0) == 0) select->preselectId = body.I32(4);
    return 0;
}

int Unflat_GateMsgE005(CProtocolData* packet) {
    Body body(packet);
    if (BodyTooShort(body, RCM_GATE_MSG_E005, 8)) return 1;
    if (body.I32(0) == 0) ClientLoginInfo.ServerEntryValue = 0;
    return 0;
}

int Unflat_GateMsgE006(CProtocolData*) {
    // The select sheet is found only in the system and gate frames, never in the game frame.
    if (CharacterChoice* select = SelectSheet()) select->listMark = true;
    return 0;
}

int Unflat_GateRenameCharacter(CProtocolData* packet) {
    Body body(packet);
    CharacterChoice* select = SelectSheet();
    if (!select) return 1;
    if (BodyTooShort(body, RCM_GATE_RENAME_CHARACTER, 4)) return 1;
    CharacterChoice& sheet = *select;
    sheet.waiting = false;
    int32_t result = body.I32(0);
    if (result != 0) {
        ShowGateError(result);
        return 0;
    }
    if (sheet.renameSlot >= 0 && sheet.renameSlot < CharacterChoice::kSlotCount)
        sheet.slots[static_cast<size_t>(sheet.renameSlot)].name = sheet.renameName;
    sheet.CloseRenameWindow();
    return 0;
}

int Unflat_GateMsgE008(CProtocolData* packet) {
    Body body(packet);
    CharacterChoice* select = GateSelectSheet();
    if (!select) return 1;
    if (BodyTooShort(body, RCM_GATE_MSG_E008, 1)) return 1;
    select->ShowWaitCount(body.U8(0));
    return 0;
}

// ---- characters ----

int Unflat_CharCreate(CProtocolData* packet) {
    Body body(packet);
    Unlock(RCM_CHAR_CREATE);
    LoginScreens* screens = GetLoginScreens();
    CharacterCreation* creating = screens ? screens->CreationSheet() : nullptr;
    if (!creating) {
        RaiseEngineError("current sheet is wrong", kLoginSource, __LINE__);
        return 1;
    }
    if (BodyTooShort(body, RCM_CHAR_CREATE, 8)) return 1;
    CharacterCreation& create = *creating;
    int32_t result = body.I32(0);
    if (result != 0) {
        create.OnCreateFailed(result);
        return 0;
    }
    CharacterChoice* select = GateSelectSheet();
    if (!select) return 0;
    int index = select->FirstFreeSlot();
    if (index < 0) {
        ReportGate("No free character slot for the created character");
        return 1;
    }
    CharacterSlot& slot = select->slots[static_cast<size_t>(index)];
    slot = CharacterSlot();
    slot.id = body.I32(4);
    slot.typeWord = g_ChosenCharacterType;
    slot.name = create.GetName().substr(0, CharacterCreation::kNameCopyMax);
    slot.level = 1;
    slot.inUse = true;
    slot.style = uint8_t(create.GetFirstVariant());
    slot.variant = uint8_t(create.GetSecondVariant());
    slot.appearance1 = 0xFF;
    select->Refresh();
    create.OnCreateSucceeded();
    if (ContentOn(kContentLastCharacter)) select->preselectId = slot.id;
    return 0;
}

int Unflat_CharDelete(CProtocolData* packet) {
    Body body(packet);
    CharacterChoice* select = GateSelectSheet();
    if (!select) return 1;
    if (BodyTooShort(body, RCM_CHAR_DELETE, 4)) return 1;
    CharacterChoice& sheet = *select;
    int32_t result = body.I32(0);
    if (result == 0) {
        sheet.RemoveSelected();
    } else {
        if (result == -1113 || result == -4)
            sheet.ShowPopup(LoginText(2028));
        else
            sheet.ShowPopup(LoginText(result == -3 ? 2027 : 2029));
        sheet.waiting = false;
    }
    Unlock(RCM_CHAR_DELETE);
    return 0;
}

int Unflat_CharSetState1(CProtocolData* packet) { return SetStateAnswer(packet, RCM_CHAR_SET_STATE1, 1); }
int Unflat_CharSetState2(CProtocolData* packet) { return SetStateAnswer(packet, RCM_CHAR_SET_STATE2, 2); }
int Unflat_CharCheckState1(CProtocolData* packet) { return CheckStateAnswer(packet, RCM_CHAR_CHECK_STATE1, 1); }
int Unflat_CharCheckState2(CProtocolData* packet) { return CheckStateAnswer(packet, RCM_CHAR_CHECK_STATE2, 2); }

// ---- account link ----

int Unflat_AccountHello(CProtocolData* packet) {
    Body body(packet);
    if (BodyTooShort(body, RCM_ACCOUNT_HELLO, kAccountHelloKeySize)) return 1;
    PayloadCipher::SetKeyFromText(body.Raw(0), kAccountHelloKeySize);
    AccountLogin* login = SystemLoginSheet();
    if (!login) return 1;
    login->SendAccountLogin();
    return 0;
}

int Unflat_AccountLogin(CProtocolData* packet) {
    Body body(packet);
    AccountLogin* login = SystemLoginSheet();
    if (!login) return 1;
    if (BodyTooShort(body, RCM_ACCOUNT_LOGIN, 4)) return 1;
    login->OnAccountLoginAnswer(body.I32(0));
    return 0;
}

int Unflat_AccountAuth(CProtocolData* packet) {
    Body body(packet);
    AccountLogin* login = SystemLoginSheet();
    if (!login) return 1;
    if (BodyTooShort(body, RCM_ACCOUNT_AUTH, kAccountAuthAnswerSize)) return 1;
    int32_t result = body.I32(0);
    if (result != 0) {
        login->ShowLoginError(result);
        return 0;
    }
    login->OnAuthAnswer(body.I32(4), body.Text(8, 37), body.I32(76));
    return 0;
}

int Unflat_AccountServerList(CProtocolData* packet) { return ServerListAnswer(packet, RCM_ACCOUNT_SERVER_LIST); }
int Unflat_AccountServerList2(CProtocolData* packet) { return ServerListAnswer(packet, RCM_ACCOUNT_SERVER_LIST2); }

int Unflat_AccountMsgC008(CProtocolData* packet) {
    Body body(packet);
    AccountLogin* login = SystemLoginSheet();
    if (!login) return 1;
    if (BodyTooShort(body, RCM_ACCOUNT_MSG_C008, 4)) return 1;
    if (body.I32(0) == 0) login->OnCodeAccepted();
    return 0;
}

int Unflat_AccountWaitStart(CProtocolData* packet) {
    Body body(packet);
    AccountLogin* login = SystemLoginSheet();
    if (!login) return 1;
    if (BodyTooShort(body, RCM_ACCOUNT_WAIT_START, 5)) return 1;
    login->StartWait(body.U8(0), body.I32(1));
    return 0;
}

int Unflat_AccountEnterGate(CProtocolData* packet) {
    Body body(packet);
    if (!InSystemFrame()) return 1;
    if (BodyTooShort(body, RCM_ACCOUNT_ENTER_GATE, 4)) return 1;
    ClientLoginInfo.EnterGateValue = body.I32(0);
    GetLoginScreens()->EnterGate();
    return 0;
}

int Unflat_AccountWaitUpdate(CProtocolData* packet) {
    Body body(packet);
    AccountLogin* login = SystemLoginSheet();
    if (!login) return 1;
    if (BodyTooShort(body, RCM_ACCOUNT_WAIT_UPDATE, 4)) return 1;
    AccountLogin& sheet = *login;
    if (!sheet.IsWaitShown()) sheet.ShowWaitMessage(50);
    sheet.UpdateWait(body.I32(0));
    return 0;
}

int Unflat_AccountMsgC00D(CProtocolData* packet) {
    Body body(packet);
    AccountLogin* login = SystemLoginSheet();
    if (!login) return 1;
    if (BodyTooShort(body, RCM_ACCOUNT_MSG_C00D, 1)) return 1;
    if (body.U8(0) == 0) {
        login->LeaveForServerChoice();
        if (LoginScreens* screens = GetLoginScreens()) screens->ShowServerChoice();
    }
    return 0;
}

// ---- registration ----

void RegisterLoginProtocols(CDisposer& core) {
    const uint32_t link0 = kProtoFlagLink0, link3 = kProtoFlagLink3;
    RegisterProtocolKind(core, RCM_ACCOUNT_HELLO, Flat_Empty, Unflat_AccountHello, link3);
    RegisterProtocolKind(core, RCM_SYSTEM_MSG_0002, Flat_Bytes8, nullptr, link3);
    RegisterProtocolKind(core, RCM_SYSTEM_MSG_00FE, Flat_Empty, Flat_Empty, link0);
    RegisterProtocolKind(core, RCM_SYSTEM_ERROR, nullptr, Unflat_SystemError, link0);

    RegisterProtocolKind(core, RCM_GATE_HELLO, Flat_Empty, Unflat_GateHello, link0);
    RegisterProtocolKind(core, RCM_GATE_HELLO_RETRY, Flat_Bytes8, Unflat_GateHelloRetry, link0);

    RegisterProtocolKind(core, RCM_GATE_LOGIN, Flat_GateLogin, Unflat_GateLogin, link0);
    RegisterProtocolKind(core, RCM_GATE_ALLCHARACTER, Flat_Empty, Unflat_GateAllCharacter, link0);
    RegisterProtocolKind(core, RCM_GATE_ADAPTER_ADDRESS, Flat_Bytes6, Unflat_GateAdapterAddress, link0);
    RegisterProtocolKind(core, RCM_GATE_LAST_CHARACTER, Flat_Bytes4, Unflat_GateLastCharacter, link0);
    RegisterProtocolKind(core, RCM_GATE_MSG_E005, Flat_Bytes6, Unflat_GateMsgE005, link0);
    RegisterProtocolKind(core, RCM_GATE_MSG_E006, Flat_Empty, Unflat_GateMsgE006, link0);
    RegisterProtocolKind(core, RCM_GATE_RENAME_CHARACTER, Flat_Bytes25, Unflat_GateRenameCharacter, link0);
    RegisterProtocolKind(core, RCM_GATE_MSG_E008, nullptr, Unflat_GateMsgE008, link0);
    RegisterProtocolKind(core, RCM_GATE_MSG_E00A, Flat_Empty, Flat_Empty, link0);

    RegisterProtocolKind(core, RCM_CHAR_CREATE, Flat_Bytes31, Unflat_CharCreate, link0);
    RegisterProtocolKind(core, RCM_CHAR_DELETE, Flat_Bytes4, Unflat_CharDelete, link0);
    RegisterProtocolKind(core, RCM_CHAR_SET_STATE1, Flat_Bytes4, Unflat_CharSetState1, link0);
    RegisterProtocolKind(core, RCM_CHAR_CHECK_STATE1, Flat_Bytes4, Unflat_CharCheckState1, link0);
    RegisterProtocolKind(core, RCM_CHAR_SET_STATE2, Flat_Bytes4, Unflat_CharSetState2, link0);
    RegisterProtocolKind(core, RCM_CHAR_CHECK_STATE2, Flat_Bytes4, Unflat_CharCheckState2, link0);

    RegisterProtocolKind(core, RCM_ACCOUNT_MSG_C003, Flat_Bytes4, nullptr, link3);
    RegisterProtocolKind(core, RCM_ACCOUNT_LOGIN, Flat_Bytes91, Unflat_AccountLogin, link3);
    RegisterProtocolKind(core, RCM_ACCOUNT_AUTH, Flat_Bytes127, Unflat_AccountAuth, link3);
    RegisterProtocolKind(core, RCM_ACCOUNT_SERVER_LIST, Flat_Bytes56, Unflat_AccountServerList, link3);
    RegisterProtocolKind(core, RCM_ACCOUNT_SERVER_LIST2, Flat_Bytes56, Unflat_AccountServerList2, link3);
    RegisterProtocolKind(core, RCM_ACCOUNT_MSG_C008, Flat_Bytes75, Unflat_AccountMsgC008, link3);
    RegisterProtocolKind(core, RCM_ACCOUNT_MSG_C009, Flat_Bytes123, nullptr, link3);
    RegisterProtocolKind(core, RCM_ACCOUNT_WAIT_START, Flat_Bytes6, Unflat_AccountWaitStart, link3);
    RegisterProtocolKind(core, RCM_ACCOUNT_ENTER_GATE, nullptr, Unflat_AccountEnterGate, link3);
    RegisterProtocolKind(core, RCM_ACCOUNT_WAIT_UPDATE, nullptr, Unflat_AccountWaitUpdate, link3);
    RegisterProtocolKind(core, RCM_ACCOUNT_MSG_C00D, Flat_Bytes4, Unflat_AccountMsgC00D, link3);
}
