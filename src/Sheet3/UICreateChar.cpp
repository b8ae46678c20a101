/*
 * Runs the character creation window: a typed name, a race description, a list of start locations,
 * and buttons for variants, turning and zoom. SetCharacterType prepares the window for one type
 * word, and the mouse handlers then pass choices on to the sheet, which holds the start location
 * and the variants. The window itself keeps the type word, the chosen start row and the turn
 * flags. Create tests the name and the start, stores m_name and hands over to the sheet's
 * RequestCreate.
 */
#include "Sheet3/UICreateCharSel.h"

#include "Interface/EditControl.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlListBox.h"
#include "Sheet3/PlayerCreateSheet.h"
#include "Sheet3/SelectPlayerSheetClass3.h"
#include "platform/CodePage.h"
#include "platform/Window.h"
#include "tables/PortalMgr.h"
#include "tables/TextMgr.h"

namespace {

// A missing text manager or text gives an empty string, so a joined description row just lacks
// that part.
std::string CreateCharText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? std::string(text) : std::string();
}

// Race bits in a type word or a start's mask. The two families share no bit and together make up
// kEveryRace: 0x7700 | 0x8800 = 0xFF00.
constexpr int kLightFamily = 0x7700;
constexpr int kDarkFamily = 0x8800;
constexpr int kEveryRace = 0xFF00;
constexpr int kPlainColour = 13, kGreyColour = 14, kEveryRaceColour = 17;

// The description of each pair of type words: one game text a row, or two texts in one row.
struct DescriptionEntry {
    // Either word finds the entry; 213044 stands in both fields because that entry has one word
    // only.
    uint32_t male, female;
    std::vector<std::vector<int>> rows;
};
const std::vector<DescriptionEntry>& Descriptions() {
    static const std::vector<DescriptionEntry> entries = {
        {196992, 196868, {{2009}, {2010}, {2011}}},
        {197256, 197132, {{2013}, {2014}, {5000056, 5000057}}},
        {197776, 197652, {{2017}, {2018}, {2019}, {2020}}},
        {198808, 198684, {{2022}, {2023}, {5000058, 5000059}}},
        {200864, 200740, {{2065}, {2066}, {2067}}},
        {204968, 204844, {{2062}, {2063}, {2064}}},
        {213044, 213044, {{2071}, {2072}, {2073}}},
        {229560, 229436, {{5000084, 5000085}, {2060}, {2061}}},
    };
    return entries;
}

}  // namespace

// The sheet must be ready for SetStartLocation when this runs, because BuildStartRows ends in a
// call to it. A null sheet is allowed.
CUICreateChar::CUICreateChar(PlayerCreateSheet* sheet) : CUIBase(kWindowId), m_sheet(sheet) {
    LoadLayout(kLayout);
    UpdateChildPositions();
    // The input copies the box's position and size, so the layout has to be loaded and placed
    // before this.
    if (auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kName)))
        box->CreateInput(kEditFont, box->GetX(), box->GetY(), box->GetWidth(), box->GetHeight(), int(kNameBytes));
    if (CUIControlListBox* description = GetDescriptionList()) description->SetFont(kEditFont);
    BuildStartRows();
}

CUICreateChar::~CUICreateChar() = default;

EditControlClass* CUICreateChar::GetNameInput() const {
    auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kName));
    return box ? box->GetInput() : nullptr;
}

CUIControlListBox* CUICreateChar::GetDescriptionList() const {
    CUIControlBase* control = GetControl(kDescription);
    return control && control->GetType() == CUIControlBase::kListBox ? dynamic_cast<CUIControlListBox*>(control) : nullptr;
}

CUIControlComboBox* CUICreateChar::GetStartCombo() const {
    CUIControlBase* control = GetControl(kStartList);
    return control && control->GetType() == CUIControlBase::kComboBox ? dynamic_cast<CUIControlComboBox*>(control) : nullptr;
}

CUIControlListBox* CUICreateChar::GetStartRows() const {
    CUIControlComboBox* combo = GetStartCombo();
    return combo ? combo->GetListBox() : nullptr;
}

// A type word without an entry gives no rows, which leaves the description empty.
std::vector<std::vector<int>> CUICreateChar::DescriptionRows(uint32_t typeWord) {
    for (const DescriptionEntry& entry : Descriptions())
        if (entry.male == typeWord || entry.female == typeWord) return entry.rows;
    return {};
}

// Turns a race mask into a start portal id. A missing portal manager or a negative answer becomes
// 0; Create later looks the stored id up again and refuses it if its race mask comes back
// negative.
int32_t CUICreateChar::StartFromMask(int mask) {
    CPortalMgr* portals = CPortalMgr::HasInstance() ? CPortalMgr::GetInstance() : nullptr;
    const int id = portals ? portals->GetStartPortalIdForRace(mask, mask == kEveryRace ? -1 : kEveryRace) : -1;
    return id < 0 ? 0 : id;
}

// Row 0 is the heading; then one row per start location of the portal manager, its race mask
// kept with it.
void CUICreateChar::BuildStartRows() {
    // The heading is pushed even without a portal manager, so row 0 exists and real starts begin
    // at row 1.
    m_startRows.clear();
    m_startRows.push_back({CreateCharText(kStartHeadingText), 0});
    if (CPortalMgr::HasInstance())
        for (const StartPortalEntry& entry : CPortalMgr::GetInstance()->StartPortalRaces)
            m_startRows.push_back({entry.name, entry.raceMask});
    ResetStartList(0);
}

// Colours the rows for a type word and preselects one. Example: 196992 is 0x30180, whose bit
// 0x0100 puts it in the light family. A start with mask 0x0800 turns grey and cannot be chosen,
// one with 0x0200 stays selectable, and one with 0x0100 is preselected. Type word 0 has no family,
// so no row turns grey and the heading stays selected unless a start is open to every race.
void CUICreateChar::ResetStartList(uint32_t typeWord) {
    std::vector<int> colours(m_startRows.size(), kPlainColour);
    std::vector<bool> selectable(m_startRows.size(), true);
    const int family = (typeWord & kLightFamily) ? kLightFamily : (typeWord & kDarkFamily) ? kDarkFamily : 0;
    int remembered = 0, rememberedMask = 0;
    if (family != 0)
        for (size_t row = 1; row < m_startRows.size(); ++row) {
            const int mask = m_startRows[row].mask;
            if ((mask & family) == 0) {
                colours[row] = kGreyColour;
                selectable[row] = false;
            } else if ((uint32_t(mask) & typeWord) != 0) {
                // There is no break here, so the last matching row wins.
                remembered = int(row);
                rememberedMask = mask;
            }
        }
    // A start open to every race wins.
    for (size_t row = 1; row < m_startRows.size(); ++row)
        if (m_startRows[row].mask == kEveryRace) {
            colours[row] = kEveryRaceColour;
            selectable[row] = true;
            remembered = int(row);
            rememberedMask = kEveryRace;
            break;
        }
    if (CUIControlListBox* rows = GetStartRows()) {
        rows->ResetContent();
        // List rows keep the order of m_startRows; ChooseStartRow uses one index for both.
        for (size_t row = 0; row < m_startRows.size(); ++row) {
            rows->AddString(m_startRows[row].name.c_str(), colours[row], selectable[row]);
            rows->SetItemData(int(row), m_startRows[row].mask);
        }
    }
    if (m_sheet) m_sheet->SetStartLocation(StartFromMask(rememberedMask));
    m_startRow = remembered;
    if (CUIControlComboBox* combo = GetStartCombo()) combo->SetCurSel(remembered);
}

void CUICreateChar::SetCharacterType(uint32_t typeWord) {
    m_type = typeWord;
    if (EditControlClass* input = GetNameInput()) {
        input->ClearText();
        input->BeginInput();
    }
    if (CUIControlListBox* description = GetDescriptionList()) {
        description->ResetContent();
        for (const std::vector<int>& row : DescriptionRows(typeWord)) {
            std::string text;
            // The races' rows: texts 2009 to 2011, 2013, 2014, 2017 to 2020, 2022, 2023, 2060 to 2067,
            // 2071 to 2073, 5000056 to 5000059, 5000084 and 5000085.
            for (int number : row) text += CreateCharText(number);
            description->AddString(text.c_str(), kPlainColour);
        }
    }
    // kTrinity has a fixed start: the variant buttons and the start list are hidden and disabled,
    // and ResetStartList is skipped. Switching back to another type runs ResetStartList, which
    // replaces kTrinityStart in the sheet.
    const bool trinity = typeWord == kTrinity;
    for (int control : {kFirstMinus, kFirstPlus, kSecondMinus, kSecondPlus, kStartList})
        if (CUIControlBase* c = GetControl(control)) {
            c->SetEnabled(!trinity);
            c->SetVisible(!trinity);
        }
    if (CUIControlBase* mark = GetControl(kTrinityMark)) {
        mark->SetEnabled(trinity);
        mark->SetVisible(trinity);
    }
    if (!trinity) ResetStartList(typeWord);
    if (CUIControlListBox* description = GetDescriptionList()) description->Relayout();
    if (trinity && m_sheet) m_sheet->SetStartLocation(kTrinityStart);
}

// Shows the text for a name-error code, then empties the input and gives it the keyboard for
// another try.
void CUICreateChar::RefuseName(int code) {
    if (m_sheet) m_sheet->ShowMessage(CreateCharText(SelectPlayerSheetClass3::NameErrorText(code)));
    if (EditControlClass* input = GetNameInput()) {
        input->ClearText();
        input->BeginInput();
    }
}

void CUICreateChar::Create() {
    // Zeroed so that the name is an empty string when there is no input control.
    char typed[EditTextInputClass::kTextSize] = {};
    if (EditControlClass* input = GetNameInput()) input->GetText(typed);
    const std::string name = typed;
    if (const int code = SelectPlayerSheetClass3::TestNewName(name)) {
        RefuseName(code);
        return;
    }
    // kTrinity skips this test because its start does not come from the list. A refusal here keeps
    // the typed name, unlike RefuseName.
    if (m_type != kTrinity) {
        CPortalMgr* portals = CPortalMgr::HasInstance() ? CPortalMgr::GetInstance() : nullptr;
        if (!portals || !m_sheet || portals->GetStartPortalRaceMask(m_sheet->GetStartLocation()) < 0) {
            if (m_sheet) m_sheet->ShowMessage(CreateCharText(kNoStartText));
            return;
        }
    }
    // The kept name never ends in half a double-byte character.
    m_name = name.substr(0, plat::CharBoundaryPrefix(plat::MainWindow::Translator().CodePage(), name, kNameBytes));
    if (m_sheet) m_sheet->RequestCreate();
}

void CUICreateChar::ChooseStartRow() {
    CUIControlComboBox* combo = GetStartCombo();
    if (!combo) return;
    // The combo box handles the release first, so that GetCurSel below reads the row just clicked.
    combo->OnLButtonUp();
    const int row = combo->GetCurSel();
    CUIControlListBox* rows = GetStartRows();
    const CUIListBoxItem* item = rows ? rows->GetItem(row) : nullptr;
    // The heading is marked selectable in the list, so row 0 has to be refused here. A refused row
    // leaves m_startRow and the sheet's start location unchanged.
    if (row <= 0 || row >= int(m_startRows.size()) || !item || !item->selectable) return;
    m_startRow = row;
    if (m_sheet) m_sheet->SetStartLocation(StartFromMask(m_startRows[size_t(row)].mask));
}

bool CUICreateChar::OnLButtonDown() {
    CUIControlComboBox* combo = GetStartCombo();
    // While the list is open it gets the press alone, so controls beneath it do not react.
    if (combo && combo->IsOpen()) return combo->OnLButtonDown();
    int index = -1;
    // Stops at the first control that takes the press; its index doubles as the control's id.
    for (size_t i = 0; i < GetControlCount() && index < 0; ++i)
        if (CUIControlBase* control = GetControl(int(i)); control && control->OnLButtonDown()) index = int(i);
    // At most one turn flag is set. It stays set while the button is held, and Update turns the
    // model on each call.
    if (index == kTurnLeft) {
        m_turnLeft = true;
        m_turnRight = false;
    } else if (index == kTurnRight) {
        m_turnRight = true;
        m_turnLeft = false;
    }
    return index >= 0;
}

bool CUICreateChar::OnLButtonUp() {
    // Cleared before any early return, so a release outside the window also ends the turn.
    m_turnLeft = m_turnRight = false;
    CUIControlComboBox* combo = GetStartCombo();
    if (combo && combo->IsOpen()) {
        ChooseStartRow();
        return true;
    }
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    // A release that another part of the interface has already taken is ignored. Otherwise it is
    // claimed before the controls see it, and counts as handled even if none of them reacts.
    if (!IsMouseInRect() || (mouse && mouse->interfaceTookClick)) return false;
    if (mouse) mouse->interfaceTookClick = 1;
    int index = -1;
    for (size_t i = 0; i < GetControlCount() && index < 0; ++i)
        if (CUIControlBase* control = GetControl(int(i)); control && control->OnLButtonUp()) index = int(i);
    if (!m_sheet) return true;
    switch (index) {
        // The new value goes to the sheet without a limit applied here: minus at 0 passes -1.
        case kFirstMinus: m_sheet->SetFirstVariant(m_sheet->GetFirstVariant() - 1); break;
        case kFirstPlus: m_sheet->SetFirstVariant(m_sheet->GetFirstVariant() + 1); break;
        case kSecondMinus: m_sheet->SetSecondVariant(m_sheet->GetSecondVariant() - 1); break;
        case kSecondPlus: m_sheet->SetSecondVariant(m_sheet->GetSecondVariant() + 1); break;
        case kBack:
            m_startRow = 0;
            if (CUIControlComboBox* list = GetStartCombo()) list->SetCurSel(0);
            m_sheet->GoToChoice();
            break;
        case kCreate: Create(); break;
        case kZoomIn: m_sheet->StartZoomIn(); break;
        case kZoomOut: m_sheet->StartZoomOut(); break;
        default: break;
    }
    return true;
}

bool CUICreateChar::OnMouseMove() {
    bool taken = false;
    // The control's call stands left of the ||, so every control sees the move even after one has
    // taken it.
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(int(i))) taken = control->OnMouseMove() || taken;
    return taken;
}

// The time step is unused: turning advances once per call, not by elapsed time.
void CUICreateChar::Update(float) {
    // The name is the one input of the screen: it takes the keyboard back from any other.
    if (EditControlClass* input = GetNameInput()) {
        EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance();
        if (pool && pool->GetFocused() != input) input->BeginInput();
    }
    if (!m_sheet) return;
    if (m_turnLeft) m_sheet->RotateLeft();
    else if (m_turnRight) m_sheet->RotateRight();
}

void CUICreateChar::Show() {
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    // The name box is held back and drawn last, so it lies on top of the other controls.
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (int(i) != kName) DrawControl(GetControl(int(i)));
    DrawControl(GetControl(kName));
}
