#include "Interface3/Character/AutoBattleGuidePages.h"

#include "Interface/EditControl.h"
#include "Interface/IconMgr.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Character/AutoBattleGuideMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kClickSound = "Click.wav";
constexpr int kEditFont = 2, kEditLength = 13;

// The number typed into an edit: 0 when it is none.
long ParseNumber(const char* text) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE) return 0;
    while (*end == ' ') ++end;
    return *end == '\0' ? v : 0;
}

void ReopenOnPage(CAutoBattleGuideMgr* owner, int page) {
    CUIMgr* ui = owner->GetManager() ? owner->GetManager() : CUIMgr::GetInstance();
    if (ui) ui->CloseWindow(CAutoBattleGuideMgr::kWindowId);
    owner->SelectPage(page);
    if (ui) ui->OpenWindow(CAutoBattleGuideMgr::kWindowId, 0);
}

}  // namespace

void EnableSettingControls(CUIBase* page, bool enabled) {
    if (!page) return;
    for (size_t i = 0; i < page->GetControlCount(); ++i) {
        if (i <= 4 || i == 7) continue;
        page->GetControl(int(i))->SetEnabled(enabled);
    }
}

// ---------------------------------------------------------------------------------------------
// Notice page

CAutoBattleGuide_WarningMsg::CAutoBattleGuide_WarningMsg(CAutoBattleGuideMgr* owner)
    : CUIBase(CAutoBattleGuidePage::kChildWindowId), m_owner(owner) {
    LoadLayout("\\bitmaps\\interface4\\UI\\HuntingSystem_pop.ui");
    if (GetControlCount() != 2) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
}

bool CAutoBattleGuide_WarningMsg::OnLButtonDown() {
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (GetControl(int(i))->OnLButtonDown()) return true;
    return false;
}

bool CAutoBattleGuide_WarningMsg::OnMouseMove() {
    for (size_t i = 0; i < GetControlCount(); ++i) GetControl(int(i))->OnMouseMove();
    return HitTest();
}

bool CAutoBattleGuide_WarningMsg::OnLButtonUp() {
    for (size_t i = 0; i < GetControlCount(); ++i) {
        if (!GetControl(int(i))->OnLButtonUp()) continue;
        hud::PlayUiSound(kClickSound);
        if (i == 0) {
            if (m_owner->LoadSettings()) m_owner->SetStatusText(nullptr, "설정값을 불러왔습니다.");
            else m_owner->ResetSettings();
            ReopenOnPage(m_owner, 1);
        } else if (i == 1) {
            if (CUIMgr* ui = m_owner->GetManager()) ui->CloseWindow(CAutoBattleGuideMgr::kWindowId);
        }
        break;
    }
    return false;
}

void CAutoBattleGuide_WarningMsg::Show() { ShowImagesAndControls(); }

// ---------------------------------------------------------------------------------------------
// Common setting page

CAutoBattleGuidePage::CAutoBattleGuidePage(CAutoBattleGuideMgr* owner, int page, const char* layout, size_t controls)
    : CUIBase(kChildWindowId), m_owner(owner), m_page(page) {
    LoadLayout(layout);
    if (GetControlCount() != controls) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
}

void CAutoBattleGuidePage::SetCheck(int control, bool on) {
    if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(control))) box->SetCheck(on);
}

void CAutoBattleGuidePage::MakeEdit(NumberEdit& edit) {
    auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(edit.control));
    if (!box) return;
    EditControlClass* input = box->CreateInput(kEditFont, box->GetX(), box->GetY(), box->GetWidth(), box->GetHeight(), kEditLength);
    if (!input) return;
    input->m_numericOnly = true;
    input->SetText(std::to_string(*edit.value).c_str());
}

void CAutoBattleGuidePage::Activate() {
    CUIBase::Activate();
    if (!IsOpenable()) return;
    Refresh();
    for (NumberEdit& edit : m_edits) MakeEdit(edit);
}

void CAutoBattleGuidePage::CommitEdits() {
    for (NumberEdit& edit : m_edits) {
        auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(edit.control));
        EditControlClass* input = box ? box->GetInput() : nullptr;
        if (!input) continue;
        const bool focused = input->HasFocus();
        if (edit.editing && !focused) {
            edit.editing = false;
            char text[EditTextInputClass::kTextSize] = {};
            input->GetText(text);
            long value = ParseNumber(text);
            if (value > edit.high || value < edit.low) {
                value = value > edit.high ? edit.high : edit.low;
                input->SetText(std::to_string(value).c_str());
            }
            *edit.value = int16_t(value);
        } else if (!edit.editing && focused) {
            edit.editing = true;
            return;
        }
    }
}

void CAutoBattleGuidePage::Update(float seconds) {
    (void)seconds;
    if (IsOpenable()) CommitEdits();
}

void CAutoBattleGuidePage::TabTo(int page) { ReopenOnPage(m_owner, page); }

bool CAutoBattleGuidePage::OnLButtonDown() {
    for (size_t i = 0; i < GetControlCount(); ++i) {
        if (m_owner->IsRunning() && int(i) >= kFirstOwn) {
            m_owner->SetStatusText(nullptr, hud::GameText(2607));
            return true;
        }
        if (!GetControl(int(i))->OnLButtonDown()) continue;
        if (i == kTitle) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            m_dragX = x - m_owner->GetX();
            m_dragY = y - m_owner->GetY();
        }
        return true;
    }
    return false;
}

bool CAutoBattleGuidePage::OnLButtonUp() {
    for (size_t n = 0; n < GetControlCount(); ++n) {
        const int i = int(n);
        CUIControlBase* control = GetControl(i);
        int group = 0, index = 0;
        if (control->OnLButtonUp()) {
            hud::PlayUiSound(kClickSound);
            switch (i) {
                case kClose:
                    if (CUIMgr* ui = m_owner->GetManager()) ui->CloseWindow(CAutoBattleGuideMgr::kWindowId);
                    break;
                case kTab2: TabTo(m_page == 1 ? 2 : 1); break;
                case kTab3: TabTo(m_page <= 2 ? 3 : 2); break;
                case kTab4: TabTo(m_page <= 3 ? 4 : 3); break;
                case kStart: m_owner->SetRunning(1); break;
                case kStop: m_owner->SetRunning(0); break;
                default:
                    if (SlotOf(i, group, index)) m_owner->RemoveEntry(m_slotKind, group, index);
                    else OnOwnClick(i);
                    break;
            }
            return true;
        }
        if (!m_hasSlots) continue;
        if (control->OnLButtonRelease()) {
            if (SlotOf(i, group, index)) m_owner->RegisterDroppedEntry(m_slotKind, group, index, control);
            return true;
        }
    }
    return false;
}

bool CAutoBattleGuidePage::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, m_dragX, m_dragY, x, y)) m_owner->SetPosition(x, y);
    for (size_t i = 0; i < GetControlCount(); ++i) GetControl(int(i))->OnMouseMove();
    return HitTest();
}

void CAutoBattleGuidePage::Show() {
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    for (size_t i = 0; i < GetControlCount(); ++i) {
        if (i == kStatus) m_owner->SetStatusText(GetControl(kStatus), std::string());
        DrawControl(GetControl(int(i)));
    }
    if (IsOpenable()) DrawGroups();
}

// ---------------------------------------------------------------------------------------------
// Pattern page

CAutoBattleGuide_Pattern::CAutoBattleGuide_Pattern(CAutoBattleGuideMgr* owner)
    : CAutoBattleGuidePage(owner, 1, "\\bitmaps\\interface4\\UI\\HuntingSystem_1.ui", 15) {
    m_hasSlots = false;
    m_edits.push_back({12, &owner->Settings().HuntRadiusValue, 10, 50});
}

void CAutoBattleGuide_Pattern::Refresh() {
    const AutoBattleSettings& s = m_owner->Settings();
    SetCheck(8, s.HuntType == 0);
    SetCheck(9, s.HuntType == 1);
    SetCheck(10, s.HuntRadius == 0);
    SetCheck(11, s.HuntRadius == 1);
    SetCheck(13, s.MannerMode != 0);
    SetCheck(14, s.BossAvoid != 0);
}

void CAutoBattleGuide_Pattern::OnOwnClick(int control) {
    AutoBattleSettings& s = m_owner->Settings();
    if (control == 8 || control == 9) s.HuntType = s.HuntType == 0 ? 1 : 0;
    else if (control == 10 || control == 11) s.HuntRadius = s.HuntRadius == 0 ? 1 : 0;
    else if (control == 12) {
        if (auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(12))) box->FocusEdit();
    } else if (control == 13) s.MannerMode = !s.MannerMode;
    else if (control == 14) s.BossAvoid = !s.BossAvoid;
    Refresh();
}

// ---------------------------------------------------------------------------------------------
// Skill page

CAutoBattleGuide_Skill::CAutoBattleGuide_Skill(CAutoBattleGuideMgr* owner)
    : CAutoBattleGuidePage(owner, 2, "\\bitmaps\\interface4\\UI\\HuntingSystem_2.ui", 41) {
    for (int i = 0; i < 4; ++i) m_edits.push_back({28 + i, &owner->Settings().HealPercent[size_t(i)], 10, 90});
}

bool CAutoBattleGuide_Skill::SlotOf(int control, int& group, int& index) const {
    if (control >= 8 && control <= 27) group = 2, index = control - 8;
    else if (control >= 32 && control <= 35) group = 3, index = control - 32;
    else if (control == 37) group = 4, index = 0;
    else if (control == 39 || control == 40) group = 5, index = control - 39;
    else return false;
    return true;
}

void CAutoBattleGuide_Skill::Refresh() {
    SetCheck(36, m_owner->Settings().UseExtraSkill != 0);
    SetCheck(38, m_owner->Settings().UseComboSkills != 0);
}

void CAutoBattleGuide_Skill::OnOwnClick(int control) {
    AutoBattleSettings& s = m_owner->Settings();
    if (control == 36) s.UseExtraSkill = !s.UseExtraSkill;
    else if (control == 38) s.UseComboSkills = !s.UseComboSkills;
    else if (control >= 28 && control <= 31) {
        if (auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(control))) box->FocusEdit();
    }
    Refresh();
}

void CAutoBattleGuide_Skill::PlaceIcons() {
    for (int control = 8; control <= 40; ++control) {
        int group = 0, index = 0;
        if (!SlotOf(control, group, index)) continue;
        CIconBase* icon = m_owner->GetIcon(CAutoBattleGuideMgr::GroupFirstIcon(group) + index);
        if (icon && GetControl(control)) icon->SetPosition(GetControl(control)->GetX(), GetControl(control)->GetY());
    }
}

void CAutoBattleGuide_Skill::DrawGroups() {
    for (int group = 2; group <= 5; ++group) m_owner->DrawIconGroup(group);
}

// ---------------------------------------------------------------------------------------------
// Buff page

CAutoBattleGuide_Buff::CAutoBattleGuide_Buff(CAutoBattleGuideMgr* owner)
    : CAutoBattleGuidePage(owner, 3, "\\bitmaps\\interface4\\UI\\HuntingSystem_3.ui", 60) {}

bool CAutoBattleGuide_Buff::SlotOf(int control, int& group, int& index) const {
    if (control >= 8 && control <= 32) group = 6, index = control - 8;
    else if (control == 59) group = 7, index = 0;
    else return false;
    return true;
}

void CAutoBattleGuide_Buff::Refresh() {
    const AutoBattleSettings& s = m_owner->Settings();
    for (int i = 0; i < AutoBattleSettings::kBuffSkills; ++i) SetCheck(33 + i, s.BuffParty[size_t(i)] != 0);
    SetCheck(58, s.UseExtraBuff != 0);
}

void CAutoBattleGuide_Buff::OnOwnClick(int control) {
    AutoBattleSettings& s = m_owner->Settings();
    if (control >= 33 && control <= 57) s.BuffParty[size_t(control - 33)] = !s.BuffParty[size_t(control - 33)];
    else if (control == 58) s.UseExtraBuff = !s.UseExtraBuff;
    Refresh();
}

void CAutoBattleGuide_Buff::PlaceIcons() {
    for (int control = 8; control <= 59; ++control) {
        int group = 0, index = 0;
        if (!SlotOf(control, group, index)) continue;
        CIconBase* icon = m_owner->GetIcon(CAutoBattleGuideMgr::GroupFirstIcon(group) + index);
        if (icon && GetControl(control)) icon->SetPosition(GetControl(control)->GetX(), GetControl(control)->GetY());
    }
}

void CAutoBattleGuide_Buff::DrawGroups() {
    m_owner->DrawIconGroup(6);
    m_owner->DrawIconGroup(7);
}

// ---------------------------------------------------------------------------------------------
// Other page

CAutoBattleGuide_ETC::CAutoBattleGuide_ETC(CAutoBattleGuideMgr* owner)
    : CAutoBattleGuidePage(owner, 4, "\\bitmaps\\interface4\\UI\\HuntingSystem_4.ui", 21) {
    m_slotKind = 1;
    m_edits.push_back({8, &owner->Settings().HpPotionPercent, 10, 90});
    m_edits.push_back({9, &owner->Settings().MpPotionPercent, 10, 90});
}

bool CAutoBattleGuide_ETC::SlotOf(int control, int& group, int& index) const {
    if (control == 10 || control == 11) group = 8, index = control - 10;
    else if (control >= 14 && control <= 18) group = 9, index = control - 14;
    else if (control == 20) group = 10, index = 0;
    else return false;
    return true;
}

void CAutoBattleGuide_ETC::Refresh() {
    const AutoBattleSettings& s = m_owner->Settings();
    SetCheck(12, s.AutoLoot != 0);
    SetCheck(13, s.UseBuffItems != 0);
    SetCheck(19, s.FeedPet != 0);
}

void CAutoBattleGuide_ETC::OnOwnClick(int control) {
    AutoBattleSettings& s = m_owner->Settings();
    if (control == 12) s.AutoLoot = !s.AutoLoot;
    else if (control == 13) s.UseBuffItems = !s.UseBuffItems;
    else if (control == 19) s.FeedPet = !s.FeedPet;
    Refresh();
}

void CAutoBattleGuide_ETC::PlaceIcons() {
    for (int control = 10; control <= 20; ++control) {
        int group = 0, index = 0;
        if (!SlotOf(control, group, index)) continue;
        CIconBase* icon = m_owner->GetIcon(CAutoBattleGuideMgr::GroupFirstIcon(group) + index);
        if (icon && GetControl(control)) icon->SetPosition(GetControl(control)->GetX(), GetControl(control)->GetY());
    }
}

void CAutoBattleGuide_ETC::DrawGroups() {
    for (int group = 8; group <= 10; ++group) m_owner->DrawIconGroup(group);
}
