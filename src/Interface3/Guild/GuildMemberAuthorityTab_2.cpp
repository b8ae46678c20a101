/*
 * Looks a guild member up by name, shows the member's five authority bits as check boxes and sends
 * the edited set back. The look-up button and the Enter key both lead to LookUpMember, which keeps
 * the name in requestedName because the answer brings an id and bits but no name.
 * OnAuthorityAnswer joins the two into the member shown, and apply sends nothing until that has
 * happened.
 */
#include "Interface3/Guild/GuildMemberAuthorityTab_2.h"

#include "Interface/EditControl.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/GuildManager_2.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/Disposer.h"
#include "Network/GuildRequests.h"
#include "Network/NuvorID.h"
#include "Text/FontClass.h"

CGuildMemberAuthorityTab_2::CGuildMemberAuthorityTab_2(CGuildManager_2* owner) : CUIBase(kWindowId), owner(owner) {
    LoadLayout("Guild_Guild_Tab4_Z.ui");
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    // The input is created from the edit box's own coordinates, so this follows the placing of the
    // children.
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kNameEdit))) {
        edit->CreateInput(2, edit->GetX(), edit->GetY(), edit->GetWidth(), edit->GetHeight(), kNameInput);
        edit->SetText("");
    }
}

// Bit k belongs to control kFirstBox + k: bits 5 (binary 00101) checks controls 4 and 6 and clears
// 5, 7 and 8. The boxes are all found before the first is set, so a missing one leaves the others
// unchanged.
void CGuildMemberAuthorityTab_2::SetAuthorityChecks(int bits) {
    CUIControlCheckBox* boxes[5];
    for (int k = 0; k < 5; ++k)
        if (!(boxes[k] = dynamic_cast<CUIControlCheckBox*>(GetControl(kFirstBox + k)))) return;
    for (int k = 0; k < 5; ++k) boxes[k]->SetCheck(((bits >> k) & 1) != 0);
}

int CGuildMemberAuthorityTab_2::GetAuthorityChecks() const {
    int bits = 0;
    for (int k = 0; k < 5; ++k) {
        auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(kFirstBox + k));
        // A missing box gives 0 instead of a partial set.
        if (!box) return 0;
        if (box->GetCheck()) bits |= 1 << k;
    }
    return bits;
}

bool CGuildMemberAuthorityTab_2::LookUpMember(const char* name) {
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts || fonts->CheckGuildName(name) != 0) {
        hud::ChatLine(hud::GameText(kRefusedNameText), 12);
        return false;
    }
    if (SendGuildFindMember(name) != 0) return false;
    // Kept only once the request went out; a refused name leaves the earlier one in place.
    requestedName = name;
    return true;
}

void CGuildMemberAuthorityTab_2::ClearMember() {
    memberId = MemberId{};
    memberName.clear();
    lookupResult = 0;
    authorityBits = 0;
    SetAuthorityChecks(0);
}

void CGuildMemberAuthorityTab_2::OnAuthorityAnswer(const uint8_t* answer) {
    // Cleared before the result is read, so a failed lookup leaves no id that apply could send.
    ClearMember();
    if (answer[0] != 0) {
        requestedName.clear();
        return;
    }
    // Low byte first: 10 27 00 00 gives 10000. The casts keep the shift by 24 out of signed
    // arithmetic.
    const uint32_t id = uint32_t(answer[1]) | uint32_t(answer[2]) << 8 | uint32_t(answer[3]) << 16 | uint32_t(answer[4]) << 24;
    memberId.kindWord = memberId.characterId = id;
    memberName = requestedName;
    authorityBits = answer[5];
    SetAuthorityChecks(answer[5]);
}

std::string CGuildMemberAuthorityTab_2::TypedName() const {
    auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kNameEdit));
    char text[1024] = {};
    if (edit) edit->GetText(text);
    return text;
}

bool CGuildMemberAuthorityTab_2::OnLButtonDown() {
    for (CUIControlBase* control : m_controls)
        if (control->OnLButtonDown()) return true;
    return false;
}

bool CGuildMemberAuthorityTab_2::OnLButtonUp() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (i == kApply) {
            hud::PlayUiSound("click.wav");
            // Without a member the button clicks but sends nothing.
            if (!memberId.IsNull()) {
                SendGuildSetAuthority(memberId.characterId, uint8_t(GetAuthorityChecks()));
            }
        } else if (i == kLookUp) {
            hud::PlayUiSound("click.wav");
            LookUpMember(TypedName().c_str());
        } else if (i == kGradeTab) {
            hud::PlayUiSound("click.wav");
            owner->ShowTab(CGuildGradeAuthorityTab_2::kWindowId);
        }
        return true;
    }
    return false;
}

bool CGuildMemberAuthorityTab_2::OnMouseMove() {
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

void CGuildMemberAuthorityTab_2::Update(float) {
    auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kNameEdit));
    EditControlClass* input = edit ? edit->GetInput() : nullptr;
    if (!input || !input->m_enterPressed) return;
    // Cleared before the lookup, so one press of Enter makes one attempt even when the name is
    // refused.
    input->m_enterPressed = false;
    LookUpMember(TypedName().c_str());
}

void CGuildMemberAuthorityTab_2::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

void CGuildMemberAuthorityTab_2::Deactivate() {
    m_active = false;
    ClearMember();
}
