#include "Sheet3/UICreateCharSel.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "Frame/DocFrameManager.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlListBox.h"
#include "Sheet3/PlayerCreateSheet.h"
#include "Sheet3/SelectPlayerSheetClass3.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "platform/FileSystem.h"
#include "platform/Window.h"


namespace {

constexpr const char* kCreateCharSelSource = "Sheet3/UICreateCharSel";

using contents::ContentOn;

// The window takes a click inside it that no one took before.
bool CreateSelTakesClick(const CUIBase& window) {
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (!window.IsMouseInRect() || (mouse && mouse->interfaceTookClick)) return false;
    if (mouse) mouse->interfaceTookClick = 1;
    return true;
}

// The first control that takes the event, by its index; -1 when none does.
int FirstTaking(const CUIBase& window, bool (CUIControlBase::*event)()) {
    for (size_t i = 0; i < window.GetControlCount(); ++i)
        if (CUIControlBase* control = window.GetControl(int(i)); control && (control->*event)()) return int(i);
    return -1;
}

// The choice buttons by control index: a pair (male, female) of one race, and the content switch
// that has to be on for it.
struct ChoiceButton {
    int control;
    uint32_t typeWord;
    int contentSwitch;
};
constexpr ChoiceButton kChoices[] = {
    {0, 196992, 0},  {1, 196868, 0},  {2, 197256, 0},  {3, 197132, 0},  {4, 197776, 0},  {5, 197652, 0},
    {6, 198808, 0},  {7, 198684, 0},  {14, 229560, 48}, {15, 229436, 48}, {18, 204968, 96}, {19, 204844, 96},
    {20, 200864, 189}, {21, 200740, 189}, {23, 213044, 0},
};

}  // namespace

// ---- the race and gender choice ----

CUICreateCharSel::CUICreateCharSel(PlayerCreateSheet2* sheet) : CUIBase(kWindowId), m_sheet(sheet) {
    LoadLayout(kLayout);
    UpdateChildPositions();
    if (GetControlCount() != kControlCount) NuvorException(10, "create char sel ui wrong!", "no function info", kCreateCharSelSource, __LINE__);
    for (const ChoiceButton& choice : kChoices)
        if (choice.contentSwitch != 0 && !ContentOn(choice.contentSwitch))
            if (CUIControlBase* button = GetControl(choice.control)) button->SetEnabled(false);
    Reset();
}

uint32_t CUICreateCharSel::TypeOfControl(int index) {
    for (const ChoiceButton& choice : kChoices)
        if (choice.control == index) return choice.typeWord;
    return 0;
}

void CUICreateCharSel::Choose(uint32_t typeWord) {
    m_chosen = typeWord;
    m_choiceTime = GetPerformanceTime();
}

void CUICreateCharSel::Reset() {
    Choose(0);
    m_shown = false;
    if (CUIControlBase* ok = GetControl(kOk)) {
        ok->SetVisible(false);
        ok->SetEnabled(false);
    }
}

void CUICreateCharSel::Act(int index) {
    if (const uint32_t type = TypeOfControl(index)) {
        Choose(type);
        // The way on to the scene once a kind is chosen.
        if (CUIControlBase* ok = GetControl(kOk)) {
            ok->SetVisible(true);
            ok->SetEnabled(true);
        }
        return;
    }
    if (index == kOk) {
        if (m_chosen != 0 && m_sheet) {
            m_sheet->SetChosenType(m_chosen);
            m_sheet->GoToScene();
        }
        return;
    }
    if (index != kBack) return;
    Choose(0);
    DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance();
    if (!frames) return;
    if (auto* create = dynamic_cast<PlayerCreateSheet*>(frames->FindSheet(SHEET_PLAYER_CREATE))) create->BackToSelection();
    // The character chosen before stays chosen when the choice screen shows again.
    if (auto* select = dynamic_cast<SelectPlayerSheetClass3*>(frames->FindSheet(SHEET_SELECT_PLAYER))) {
        const int32_t id = select->GetSelectedCharacterId();
        if (id != -1) select->preselectId = id;
    }
}

bool CUICreateCharSel::OnLButtonDown() {
    if (!CreateSelTakesClick(*this)) return false;
    return FirstTaking(*this, &CUIControlBase::OnLButtonDown) >= 0;
}

bool CUICreateCharSel::OnLButtonUp() {
    m_shown = false;
    if (!CreateSelTakesClick(*this)) return false;
    const int index = FirstTaking(*this, &CUIControlBase::OnLButtonUp);
    if (index >= 0) Act(index);
    return true;
}

bool CUICreateCharSel::OnMouseMove() {
    bool taken = false;
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(int(i))) taken = control->OnMouseMove() || taken;
    return taken;
}

void CUICreateCharSel::Show() {
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    for (size_t i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(int(i)));
    if (m_chosen != 0) m_shown = true;
}

// ---- the information pop-up ----

CUICharInfoPopUp::CUICharInfoPopUp(PlayerCreateSheet2* sheet, uint32_t typeWord, const char* layout)
    : CUIBase(kWindowId), m_sheet(sheet) {
    LoadLayout(layout);
    UpdateChildPositions();
    LoadCharInfo(typeWord);
}

CUIControlListBox* CUICharInfoPopUp::GetInfoList() const {
    CUIControlBase* control = GetControl(kInfoList);
    return control && control->GetType() == CUIControlBase::kListBox ? dynamic_cast<CUIControlListBox*>(control) : nullptr;
}

bool CUICharInfoPopUp::LoadCharInfo(uint32_t typeWord) {
    const std::string root = g_pNuvor3D ? g_pNuvor3D->GetRootPath() : plat::GameFolder();
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(root + "\\data\\charInfos.xml", bytes)) return false;
    return LoadCharInfoText(typeWord, std::string(bytes.begin(), bytes.end()));
}

bool CUICharInfoPopUp::LoadCharInfoText(uint32_t typeWord, const std::string& xml) {
    std::string shown;
    if (!ReadCharInfoText(xml, typeWord, shown)) return false;
    if (!shown.empty()) AddInfoRows(shown);
    return true;
}

void CUICharInfoPopUp::AddInfoRows(const std::string& shown) {
    CUIControlListBox* list = GetInfoList();
    if (!list) return;
    list->AddString(shown.c_str(), 13);
    list->SetScrollPos(0);
}

bool CUICharInfoPopUp::OnLButtonDown() { return FirstTaking(*this, &CUIControlBase::OnLButtonDown) >= 0; }

bool CUICharInfoPopUp::OnLButtonUp() {
    const int index = FirstTaking(*this, &CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    const int id = GetControl(index)->GetId();
    if (id == kGoControlId && m_sheet) {
        m_sheet->GoToScene();
    } else if (id == kBackControlId) {
        Deactivate();
        if (m_sheet && m_sheet->GetWindow()) m_sheet->GetWindow()->Activate();
    }
    return true;
}

bool CUICharInfoPopUp::OnMouseMove() {
    bool taken = false;
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(int(i))) taken = control->OnMouseMove() || taken;
    return taken;
}

void CUICharInfoPopUp::Show() {
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    for (size_t i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(int(i)));
}
