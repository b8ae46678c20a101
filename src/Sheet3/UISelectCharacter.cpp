#include "Sheet3/UISelectCharacter.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Interface/MouseHandler.h"
#include "Interface/UIControlTextBox.h"
#include "Sheet3/SelectPlayerSheetClass3.h"
#include "app/ContentsManager.h"
#include "app/GameClientManager.h"
#include "app/base/ConsoleVariables.h"
#include "tables/ReservedDef.h"
#include "tables/TextMgr.h"

namespace {

std::string Text(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? std::string(text) : std::string();
}

void PlayClick() {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("click.wav", false, 0.0f);
}

bool TakeClick(const CUIBase& window) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!window.IsMouseInRect() || (mouse && mouse->interfaceTookClick)) return false;
    if (mouse) mouse->interfaceTookClick = 1;
    return true;
}

constexpr int kContentSeal = 41;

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
    if (!m_enabled || !TakeClick(*this)) return false;
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(int(i)); control && control->OnLButtonDown()) break;
    return true;
}

bool CUISelectCharacter::OnLButtonUp() {
    if (!m_enabled || !TakeClick(*this)) return false;
    int index = -1;
    for (size_t i = 0; i < GetControlCount() && index < 0; ++i)
        if (CUIControlBase* control = GetControl(int(i)); control && control->OnLButtonUp()) index = int(i);
    if (index < 0) return true;
    PlayClick();
    if (!m_owner) return true;
    switch (index) {
        case kStart: m_owner->StartGame(); break;
        case kCreate: m_owner->RequestCreation(); break;
        case kExit: g_QuitRequested = true; break;
        default: break;
    }
    return true;
}

bool CUISelectCharacter::OnMouseMove() {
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
        texts[3] = Text(2045);
    }
    for (int box = kName; box <= kLocation; ++box)
        if (auto* text = dynamic_cast<CUIControlTextBox*>(GetControl(box)))
            if (text->GetText() != texts[box - kName]) text->SetText(texts[box - kName]);
}

void CUISelectCharacter::Show() {
    if (!m_enabled) return;
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    FillTexts();
    for (size_t i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(int(i)));
}
