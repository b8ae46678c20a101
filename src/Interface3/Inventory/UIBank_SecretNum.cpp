#include "Interface3/Inventory/UIBank_SecretNum.h"

#include "Actor/SceneGraph.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/EditControl.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Network/BankPinMessages.h"

#include <openssl/crypto.h>

#include <cmath>
#include <cstring>

CUIBank_SecretNum::CUIBank_SecretNum(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("07_Pass.ui");
    if (!IsLaidOut() || GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kPinEdit))) {
        edit->SetEditStyle(0);
        EditControlClass* input = edit->CreateInput(1, edit->GetX(), edit->GetY(), edit->GetWidth(), edit->GetHeight(), 30);
        if (input) input->SetPassword(true);
    }
}

void CUIBank_SecretNum::SetNpc(const EntityKey& npc) {
    NpcServiceWindow::SetNpc(npc);
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const auto* script = scripts ? dynamic_cast<const CNpcScript*>(scripts->FindScript(npc.type)) : nullptr;
    npcKind = !script ? -1 : script->Job == 7 ? 0 : script->Job == 1 ? 1 : -1;
}

int CUIBank_SecretNum::SubmitPin(std::string& pin) { return SendBankPinCheck(uint8_t(pendingAction), pin); }

int CUIBank_SecretNum::SubmitTypedPin() {
    auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kPinEdit));
    char buffer[1024] = {};
    if (edit) edit->GetText(buffer);
    // An empty PIN is sent all the same: the server answers it as a wrong one.
    std::string pin(buffer, strnlen(buffer, kMaxPinBytes));
    OPENSSL_cleanse(buffer, sizeof buffer);
    ClearEdit();
    return SubmitPin(pin);
}

void CUIBank_SecretNum::ShowPinError(int code) {
    lastError = code;
    if (CChatWindows* chat = CChatWindows::GetInstance()) chat->ShowErrorCode(code);
}

bool CUIBank_SecretNum::IsBankerInRange() const {
    if (npcKey.IsNull() && remoteItemPending) return true;
    EntityObjectClass* banker = g_pSceneGraph && !npcKey.IsNull() ? g_pSceneGraph->FindEntity(npcKey) : nullptr;
    const CPlayer* player = g_pPlayerEntity;
    if (!banker || !player) return false;
    const float dx = banker->position.x - player->position.x, dy = banker->position.y - player->position.y,
                dz = banker->position.z - player->position.z;
    // A distance that is not a number is out of range.
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= kBankerRange;
}

bool CUIBank_SecretNum::OnLButtonDown() {
    bool taken = false;
    for (CUIControlBase* control : m_controls)
        if (control && control->OnLButtonDown()) taken = true;
    return taken;
}

bool CUIBank_SecretNum::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonUp()) continue;
        if (i == kCancel) {
            if (m_manager) m_manager->CloseWindow(kWindowId);
        } else if (i == kOk) {
            SubmitTypedPin();
        }
        return true;
    }
    return false;
}

bool CUIBank_SecretNum::OnMouseMove() {
    for (CUIControlBase* control : m_controls)
        if (control) control->OnMouseMove();
    return HitTest();
}

void CUIBank_SecretNum::Update(float) {
    if (!IsBankerInRange() && m_manager) m_manager->CloseWindowLater(kWindowId);
}

void CUIBank_SecretNum::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

void CUIBank_SecretNum::Deactivate() {
    ClearEdit();
    failures = 0;
    CUIBase::Deactivate();
}

void CUIBank_SecretNum::ClearEdit() {
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kPinEdit))) edit->SetText("");
}
