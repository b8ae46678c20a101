#include "Sheet3/UISelectCharacter.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/MouseHandler.h"
#include "Frame/GateDocFrame.h"
#include "Interface/UIControlTextBox.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Sheet3/SelectPlayerSheetClass3.h"
#include "app/state/ContentsManager.h"
#include "app/GameClientManager.h"
#include "app/base/ConsoleVariables.h"
#include "tables/RegionMgr.h"
#include "tables/RegionTable.h"
#include "tables/ReservedDef.h"
#include "tables/TextMgr.h"

namespace {

std::string SheetText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? std::string(text) : std::string();
}

void PlayClickSound() {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("click.wav", false, 0.0f);
}

bool TakeClick(const CUIBase& window) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!window.IsMouseInRect() || (mouse && mouse->interfaceTookClick)) return false;
    if (mouse) mouse->interfaceTookClick = 1;
    return true;
}

constexpr int kContentSeal = 41;
constexpr int kContentSealWarning = 215;

using contents::ContentOn;

}  // namespace

CUISelectCharacter::CUISelectCharacter(SelectPlayerSheetClass3* owner) : CUIBase(kWindowId), m_owner(owner) {
    LoadLayout(kLayout);
    UpdateChildPositions();
    m_enabled = IsLaidOut() && GetControlCount() == kControlCount;
    if (!m_enabled) return;
    for (int box = kName; box <= kLocation; ++box)
        if (auto* text = dynamic_cast<CUIControlTextBox*>(GetControl(box))) {
            text->SetText("");
            if (box == kName) text->SetShorten(true);
        }
    ResetButtons();
}

CUISelectCharacter::~CUISelectCharacter() = default;

CUIChildDlg* CUISelectCharacter::OpenDialog() const {
    if (m_deleteDialog) return m_deleteDialog.get();
    return m_sealDialog.get();
}

void CUISelectCharacter::OpenDeleteDialog() {
    m_deleteDialog = std::make_unique<CUIChildDlg>(kDialogWindow, 100, 100, 100, 100, SheetText(52).c_str(), 0.0f, true,
                                                   true, true, false, kDeleteNameMax, false, 0);
    m_deleteDialog->CenterOnScreen();
    m_deleteDialog->Activate();
}

void CUISelectCharacter::OpenSealDialog() {
    if (!m_owner || m_owner->selected < 0) return;
    m_sealDialog = std::make_unique<CUIChildDlg>(kDialogWindow, 100, 100, 100, 100, SheetText(2040).c_str(), 0.0f, true,
                                                 true, false, false, 0, false, 0);
    m_sealDialog->SetMessage(SheetText(2038).c_str(), 13);
    m_sealDialog->SetMessage(SheetText(2039).c_str(), 13);
    if (ContentOn(kContentSealWarning)) m_sealDialog->SetMessage(SheetText(2070).c_str(), 14);
    m_sealDialog->CenterOnScreen();
    m_sealDialog->Activate();
}

void CUISelectCharacter::Update(float seconds) {
    if (m_deleteDialog) {
        m_deleteDialog->Update(seconds);
        if (m_deleteDialog->result == 1) {
            const std::string typed = m_deleteDialog->GetEditText();
            if (m_owner && m_owner->selected >= 0 && typed != m_owner->slots[size_t(m_owner->selected)].name) {
                // Another spelling, case included, is refused: the entry is emptied for a new try.
                if (GateDocFrameClass2* gate = m_owner->GetOwner()) gate->ShowError(11);
                m_deleteDialog->ClearEdit();
            } else {
                if (m_owner) m_owner->SendDelete();
                if (CUIControlBase* button = GetControl(kDelete)) button->SetEnabled(true);
                m_deleteDialog.reset();
            }
        } else if (m_deleteDialog->result == 2) {
            m_deleteDialog.reset();
        }
    }
    if (m_sealDialog) {
        m_sealDialog->Update(seconds);
        if (m_sealDialog->result == 1 && m_owner) m_owner->SendSetState(1);
        if (m_sealDialog->result == 1 || m_sealDialog->result == 2) m_sealDialog.reset();
    }
}

bool CUISelectCharacter::OnChar(int ch, int flags) {
    CUIChildDlg* dialog = OpenDialog();
    return dialog && dialog->OnChar(ch, flags);
}

void CUISelectCharacter::ResetButtons() {
    if (!m_enabled) return;
    for (int control : {kStart, kDelete})
        if (CUIControlBase* button = GetControl(control)) {
            button->ResetState();
            button->SetEnabled(false);
        }
    bool slotFree = false;
    if (m_owner)
        for (const CharacterSlot& slot : m_owner->slots) slotFree = slotFree || !slot.inUse;
    if (CUIControlBase* create = GetControl(kCreate)) create->SetEnabled(slotFree);
    bool seal = false;
    if (CContentsManager* contents = CContentsManager::GetInstance()) seal = contents->IsContentEnabled(kContentSeal);
    if (CReservedDef* reserved = CReservedDef::GetInstance()) {
        const int decided = reserved->GetInt(19, 49);
        if (decided != -1) seal = decided != 0;
    }
    if (GetCVarValue("KAVELSEAL_MODE") != 0.0) seal = true;
    if (CUIControlBase* sealButton = GetControl(kSeal)) sealButton->SetEnabled(seal);
}

void CUISelectCharacter::EnableSelectionButtons() {
    if (!m_enabled) return;
    for (int control : {kStart, kDelete})
        if (CUIControlBase* button = GetControl(control)) button->SetEnabled(true);
}

bool CUISelectCharacter::OnLButtonDown() {
    if (CUIChildDlg* dialog = OpenDialog()) return dialog->OnLButtonDown();
    if (!m_enabled || !TakeClick(*this)) return false;
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(int(i)); control && control->OnLButtonDown()) break;
    return true;
}

bool CUISelectCharacter::OnLButtonUp() {
    if (CUIChildDlg* dialog = OpenDialog()) {
        if (!dialog->OnLButtonUp()) return false;
        PlayClickSound();
        return true;
    }
    if (!m_enabled || !TakeClick(*this)) return false;
    int index = -1;
    for (size_t i = 0; i < GetControlCount() && index < 0; ++i)
        if (CUIControlBase* control = GetControl(int(i)); control && control->OnLButtonUp()) index = int(i);
    if (index < 0) return true;
    PlayClickSound();
    if (!m_owner) return true;
    switch (index) {
        case kStart: m_owner->StartGame(); break;
        case kCreate: m_owner->RequestCreation(); break;
        case kDelete: OpenDeleteDialog(); break;
        case kExit: g_QuitRequested = true; break;
        case kSeal: OpenSealDialog(); break;
        default: break;
    }
    return true;
}

bool CUISelectCharacter::OnMouseMove() {
    if (CUIChildDlg* dialog = OpenDialog()) dialog->OnMouseMove();
    if (!m_enabled) return false;
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(int(i))) control->OnMouseMove();
    return false;
}

void CUISelectCharacter::FillTexts() {
    const int selected = m_owner ? m_owner->selected : -1;
    const CharacterSlot* slot = selected >= 0 && selected < SelectPlayerSheetClass3::kSlotCount ? &m_owner->slots[size_t(selected)] : nullptr;
    std::string texts[4];
    if (slot) {
        texts[0] = slot->name;
        texts[1] = SelectPlayerSheetClass3::LevelText(slot->level);
        if (CTextMgr* textMgr = CTextMgr::GetInstance())
            if (const char* job = textMgr->GetJobText(slot->typeWord)) texts[2] = job;
        texts[3] = LocationText(slot->position.x, slot->position.z);
    }
    for (int box = kName; box <= kLocation; ++box)
        if (auto* text = dynamic_cast<CUIControlTextBox*>(GetControl(box)))
            if (text->GetText() != texts[box - kName]) text->SetText(texts[box - kName]);
}

std::string CUISelectCharacter::LocationText(float x, float z) {
    CRegionMgr* regions = CRegionMgr::GetInstance();
    const RegionRecord* region = regions ? regions->GetRegionRecordAt(x, z) : nullptr;
    return region && !region->name.empty() ? region->name : SheetText(2045);
}

void CUISelectCharacter::Show() {
    if (!m_enabled) return;
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    FillTexts();
    for (size_t i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(int(i)));
    if (m_deleteDialog) m_deleteDialog->Show();
    if (m_sealDialog) m_sealDialog->Show();
}
