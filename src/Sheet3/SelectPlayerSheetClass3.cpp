#include "Sheet3/SelectPlayerSheetClass3.h"

#include "EntityManager/EnviornmentSystem.h"
#include "Frame/DocFrameManager.h"
#include "Frame/GateDocFrame.h"
#include "Network/Disposer.h"
#include "Network/NetGameFunction.h"
#include "Sheet3/LoadingSheet.h"
#include "Text/FontClass.h"
#include "app/ClientLoginInfo.h"
#include "app/ContentsManager.h"
#include "app/base/ConsoleVariables.h"
#include "tables/ReservedDef.h"
#include "Network/login_func.h"
#include "tables/TextMgr.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {
std::string Text(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    return texts ? std::string(texts->GetText(number)) : std::string();
}

int Send(uint32_t opcode, const void* block) {
    CDisposer* core = CDisposer::GetInstance();
    return core ? core->SendProtocol(opcode, block, g_NullNuvorID2) : 1;
}

void PutI32(uint8_t* out, int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

bool ContainsNoCase(const std::string& text, const char* part) {
    const size_t n = std::strlen(part);
    if (n == 0 || text.size() < n) return false;
    for (size_t i = 0; i + n <= text.size(); ++i) {
        size_t k = 0;
        while (k < n && std::tolower(static_cast<unsigned char>(text[i + k])) == std::tolower(static_cast<unsigned char>(part[k])))
            ++k;
        if (k == n) return true;
    }
    return false;
}

bool ContentOn(int n) {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(n);
}

bool LocalMode() { return GetCVarValue("LOCALMODE") != 0.0; }
}  // namespace

SelectPlayerSheetClass3::SelectPlayerSheetClass3(GateDocFrameClass2* owner) : SheetClass(SHEET_SELECT_PLAYER), m_owner(owner) {
    for (int i = 0; i < kSlotCount; ++i) {
        m_platforms[size_t(i)] = owner ? owner->DropToGround(owner->GetPlacement(i)) : gfx::Vector3();
        const gfx::Vector3& at = m_platforms[size_t(i)];
        m_models[size_t(i)] = std::make_unique<PlayerDisplayClass>(at.x, at.y, at.z, owner);
        EmptySlot(i);
    }
    m_window = std::make_unique<CUISelectCharacter>(this);
    if (LocalMode()) {
        const char* names[3] = {"localmode", "localmode2", "localmode3"};
        const uint8_t firstVariants[3] = {0, 2, 2};
        for (int i = 0; i < 3; ++i) {
            CharacterSlot& slot = slots[size_t(i)];
            slot.inUse = true;
            slot.id = 10 + i;
            slot.typeWord = 196992;
            slot.name = names[i];
            slot.level = 99;
            slot.variant = firstVariants[i];
        }
        PlaceCharacters();
    }
}

SelectPlayerSheetClass3::~SelectPlayerSheetClass3() = default;

void SelectPlayerSheetClass3::Enter() {
    if (EnviornmentSystemClass* environment = EnviornmentSystemClass::GetInstance()) environment->SetFixedDaylight(false);
    selected = -1;
    waiting = false;
    if (m_window) m_window->ResetButtons();
    // The first time the sheet waits for the gate's character list.
    if (!LocalMode() && m_firstEntry) {
        messageBoxOpen = true;
        m_firstEntry = false;
    }
}

void SelectPlayerSheetClass3::Render(double) {
    if (m_window) m_window->Show();
}

bool SelectPlayerSheetClass3::OnLButtonDown() {
    if (messageBoxOpen || waiting) return false;
    return m_window && m_window->OnLButtonDown();
}

bool SelectPlayerSheetClass3::OnLButtonUp() {
    if (messageBoxOpen || waiting) return false;
    return m_window && m_window->OnLButtonUp();
}

bool SelectPlayerSheetClass3::OnMouseMove() {
    if (!messageBoxOpen && m_window) m_window->OnMouseMove();
    return false;
}

void SelectPlayerSheetClass3::RequestCreation() {
    if (FirstFreeSlot() < 0) return;
    if (DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance()) frames->RequestSheet(SHEET_PLAYER_CREATE2, 1);
}

void SelectPlayerSheetClass3::Leave() {
    if (EnviornmentSystemClass* environment = EnviornmentSystemClass::GetInstance()) environment->SetFixedDaylight(true);
}

void SelectPlayerSheetClass3::PlaceCharacters() {
    for (int i = 0; i < kSlotCount; ++i) {
        CharacterSlot& slot = slots[size_t(i)];
        slot.modelShown = slot.inUse;
        if (!slot.inUse) {
            slot.modelAnimation = 0;
            continue;
        }
        PlayerDisplayClass& model = *m_models[size_t(i)];
        model.homePos = model.shownPos = m_platforms[size_t(i)];
        model.facing = gfx::Vector3(0, 0, 0);
        model.SetAnimState(0);
        slot.modelAnimation = 0;
    }
    messageBoxOpen = false;
    waiting = false;
    m_firstEntry = false;
}

void SelectPlayerSheetClass3::Refresh() { PlaceCharacters(); }

std::string SelectPlayerSheetClass3::LevelText(int level) {
    char text[32];
    if (level >= 116) std::snprintf(text, sizeof text, "%d (+%d)", 115, level - 115);
    else std::snprintf(text, sizeof text, "%d", level);
    return text;
}

bool SelectPlayerSheetClass3::ConfirmDelete(const std::string& typed) {
    if (selected < 0 || selected >= kSlotCount) return false;
    if (typed != slots[size_t(selected)].name) {
        if (m_owner) m_owner->ShowError(11);
        return false;
    }
    return SendDelete();
}

int SelectPlayerSheetClass3::TestNewName(const std::string& name) {
    if (name.size() >= kRenameField) return 2;  // the name field holds 20 bytes and its end
    if (FontClass* fonts = FontClass::GetInstance()) {
        const int code = fonts->CheckName(name.c_str());
        if (code != 0) return code;
    } else if (!IsNameAcceptable(name)) {
        return 5;
    }
    if (ContainsNoCase(name, "GM")) return 3;
    if (CReservedDef* reserved = CReservedDef::GetInstance())
        for (int sub = 39; sub <= 48; ++sub) {
            const char* word = reserved->GetText(18, sub);
            if (word && *word && ContainsNoCase(name, word)) return 3;
        }
    return 0;
}

bool SelectPlayerSheetClass3::TryRename(const std::string& typed) {
    const std::string name = typed.substr(0, 64);
    lastNameError = TestNewName(name);
    if (lastNameError != 0) return false;
    return SendRename(name);
}

void SelectPlayerSheetClass3::ShowMessage(int code) {
    messages.push_back(code);
    if (m_owner) m_owner->ShowError(code);
}

int32_t SelectPlayerSheetClass3::GetSelectedCharacterId() const {
    return selected >= 0 && selected < kSlotCount ? slots[size_t(selected)].id : -1;
}

bool SelectPlayerSheetClass3::StartGame() {
    if (selected < 0 || selected >= kSlotCount) return false;
    const CharacterSlot& slot = slots[size_t(selected)];
    if (ContentOn(kContentRename) && slot.name.find('#') != std::string::npos) {
        lastNameError = 210;
        renameWindowOpen = true;
        return false;
    }
    if (slot.state != 0) return false;
    ChosenCharacterId = LocalMode() ? kLocalModeCharacter : slot.id;
    // The map login starts: the loading sheet keeps the step it waits for.
    m_startedLoginStep = kStartLoginStep;
    if (DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance())
        if (auto* loading = dynamic_cast<CLoadingSheet*>(frames->FindSheet(SHEET_LOADING)))
            loading->SetLoginStep(int(kStartLoginStep));
    if (DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance()) frames->RequestSheet(SHEET_CONNECT_GAME, 1);
    return true;
}

void SelectPlayerSheetClass3::EmptySlot(int index) {
    if (index < 0 || index >= kSlotCount) return;
    CharacterSlot& slot = slots[static_cast<size_t>(index)];
    slot = CharacterSlot();
}

void SelectPlayerSheetClass3::RemoveSelected() {
    if (selected >= 0 && selected < kSlotCount) {
        CharacterSlot& slot = slots[static_cast<size_t>(selected)];
        slot.inUse = false;
        slot.typeWord = 0xFFFFFFFFu;
        slot.state = 0;
        slot.furtherByte = 0;
        slot.furtherValue = 0;
        slot.position = Vector3();
        slot.equipment.fill({});
        slot.modelShown = false;
        slot.modelAnimation = 0;
    }
    selected = -1;
    Refresh();
    waiting = false;
    if (m_window) m_window->ResetButtons();
}

void SelectPlayerSheetClass3::ShowPopup(const std::string& text) {
    popups.push_back({kPopupKind, text});
    messageBoxOpen = true;
}

int MapStateChangeResult(int32_t result) {
    if (result >= -1114 && result <= -1101) return 20 + (-1101 - result);
    switch (result) {
        case -1124: return 47;
        case -6026: return 46;
        case -1225: return -1125;
        case -1121: return -6023;
        case -1122: return -6024;
        case -1123: return -6019;
        case -6014: case -6100: case -6200: case -6202: case -6302: case -6401:
        case -1120: case -1224: case 45: case -9000001:
            return result;
        default:
            break;
    }
    if ((result >= -6010 && result <= -6000) || (result >= -6025 && result <= -6017) ||
        (result >= -1118 && result <= -1115))
        return result;
    return 19;
}

void SelectPlayerSheetClass3::ApplyStateResult(int32_t result, int32_t characterId, int which) {
    int index = FindSlotById(characterId);
    if (index < 0) return;
    if (result == 0) {
        ShowPopup(Text(which == 1 ? 2031 : 70442));
        CharacterSlot& slot = slots[static_cast<size_t>(index)];
        slot.state = static_cast<uint8_t>(which == 1 ? 1 : 2);
        slot.modelAnimation = 3;
        keptValues.fill(0);
        selected = -1;
        return;
    }
    if (result >= -1004 && result <= -1002) return;
    ShowMessage(MapStateChangeResult(result));
}

bool SelectPlayerSheetClass3::SelectSlot(int index, int animation) {
    if (index < 0 || index >= kSlotCount) return false;
    const CharacterSlot& slot = slots[static_cast<size_t>(index)];
    if (!slot.inUse) return false;
    switch (slot.state) {
        case 1: ShowPopup(Text(2025)); return false;
        case 2: ShowPopup(Text(70440)); return false;
        case 101: ShowPopup(Text(2026)); return false;
        default: break;
    }
    selected = index;
    slots[static_cast<size_t>(index)].modelAnimation = animation;
    if (m_window) m_window->EnableSelectionButtons();
    return true;
}

bool SelectPlayerSheetClass3::SelectById(int32_t characterId, int animation) {
    return SelectSlot(FindSlotById(characterId), animation);
}

void SelectPlayerSheetClass3::ShowWaitCount(int value) {
    if (value <= 4) {
        keptWaitCount = 0;
        return;
    }
    keptWaitCount = value;
    char count[32];
    std::snprintf(count, sizeof(count), " %d ", value);
    waitCountDialog = ChildDialog{kChildDialogWaitCount, Text(2068), {Text(2069), Text(2070) + count}};
    waitCountShown = true;
}

void SelectPlayerSheetClass3::Update() {
    if (preselectId != 0) {
        SelectById(preselectId, 7);
        preselectId = 0;
    }
    // A character chosen ahead (console or configuration) starts once the list is in.
    const double index = GetCVarValue("CharacterIndex");
    if (!messageBoxOpen && index >= 1 && index <= kSlotCount) {
        if (CVariableManagerClass* vars = CVariableManagerClass::GetInstance()) vars->SetVariable("CharacterIndex", "0");
        if (SelectSlot(int(index) - 1, 2)) StartGame();
    }
    if (m_window) m_window->Update(0.0f);
}

int SelectPlayerSheetClass3::FindSlotById(int32_t characterId) const {
    for (int i = 0; i < kSlotCount; ++i)
        if (slots[static_cast<size_t>(i)].inUse && slots[static_cast<size_t>(i)].id == characterId) return i;
    return -1;
}

int SelectPlayerSheetClass3::FirstFreeSlot() const {
    for (int i = 0; i < kSlotCount; ++i)
        if (!slots[static_cast<size_t>(i)].inUse) return i;
    return -1;
}

bool SelectPlayerSheetClass3::SendDelete() {
    if (waiting || selected < 0 || selected >= kSlotCount) return false;
    const CharacterSlot& slot = slots[static_cast<size_t>(selected)];
    if (!slot.inUse || slot.state != 0) return false;
    uint8_t block[4];
    PutI32(block, slot.id);
    if (Send(RCM_CHAR_DELETE, block) != 0) return false;
    deleteSentAt = NetClockSeconds();
    waiting = true;
    return true;
}

bool SelectPlayerSheetClass3::SendCheckState(int which) {
    if (waiting || selected < 0 || selected >= kSlotCount) return false;
    const CharacterSlot& slot = slots[static_cast<size_t>(selected)];
    if (!slot.inUse || slot.state != 0) return false;
    keptValues.fill(0);
    uint8_t block[4];
    PutI32(block, slot.id);
    if (Send(which == 1 ? RCM_CHAR_CHECK_STATE1 : RCM_CHAR_CHECK_STATE2, block) != 0) return false;
    waiting = true;
    return true;
}

bool SelectPlayerSheetClass3::SendSetState(int which) {
    if (waiting || selected < 0 || selected >= kSlotCount) return false;
    const CharacterSlot& slot = slots[static_cast<size_t>(selected)];
    if (!slot.inUse || slot.state != 0) return false;
    uint8_t block[4];
    PutI32(block, slot.id);
    if (Send(which == 1 ? RCM_CHAR_SET_STATE1 : RCM_CHAR_SET_STATE2, block) != 0) return false;
    waiting = true;
    return true;
}

bool SelectPlayerSheetClass3::IsNameAcceptable(const std::string& name) {
    if (name.empty() || name.size() > CharacterSlot::kNameMax) return false;
    for (unsigned char c : name)
        if (c < 0x21 || c == 0x7F) return false;
    return true;
}

bool SelectPlayerSheetClass3::SendRename(const std::string& newName) {
    if (waiting || selected < 0 || selected >= kSlotCount || !IsNameAcceptable(newName)) return false;
    const CharacterSlot& slot = slots[static_cast<size_t>(selected)];
    if (!slot.inUse) return false;
    uint8_t block[25];
    PutI32(block, slot.id);
    WriteTextField(block + 4, 21, newName);
    if (Send(RCM_GATE_RENAME_CHARACTER, block) != 0) return false;
    renameName = newName;
    renameSlot = selected;
    waiting = true;
    return true;
}
