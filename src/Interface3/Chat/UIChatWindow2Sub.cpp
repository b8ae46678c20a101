/*
 * Turns clicks on numbered layout controls into changes of one chat tab. The sub-window manager
 * has one slot for a page and one for the colour picker; mouse input goes to the picker while it
 * is open, otherwise to the page, and the picker is drawn on top. Pages address their controls by
 * index, so a page whose layout has a different control count is marked unopenable and OpenSub
 * refuses it. Settings edits live in a working copy that reaches the chat window on confirmation,
 * and a picked colour goes into that copy first. Pages close themselves through CloseSub on the
 * manager.
 */
#include "Interface3/Chat/UIChatWindow2Sub.h"
#include "tables/TextIds.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Interface/EditControl.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Text/FontClass.h"

#include <algorithm>
#include <cstdio>

namespace {

// Sixteen colour table indices, one for each picker button: button c stands for colour c + 43, so
// buttons 4..19 give 47..62. Changing this range means changing that offset and the button range
// in the picker too.
constexpr int kFirstPickable = 47, kLastPickable = 62;
bool Pickable(int colour) { return colour >= kFirstPickable && colour <= kLastPickable; }

void CursorAt(int& x, int& y) { CUIControlBase::CursorPos(x, y); }

// Draws an interface image at a control's place in a colour of the chat colour table.
void DrawTinted(const CUIControlBase* templ, int x, int y, int colour) {
    // A null template or one that is not an image ends with a null texture, so the return below
    // comes before templ is dereferenced for its size.
    const auto* image = dynamic_cast<const CUIControlImage*>(templ);
    gfx::Texture* texture = image ? InterfaceImageTexture(image->GetImageId()) : nullptr;
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!texture || !batcher) return;
    // The table's top byte is replaced with 0xFF, so the tint is opaque whatever alpha the table
    // holds: 0x00123456 becomes 0xFF123456.
    const uint32_t argb = 0xFF000000u | (ListRowColour(colour) & 0x00FFFFFFu);
    batcher->DrawTextureRectColor(texture, {0, 0, templ->GetWidth(), templ->GetHeight()}, float(x), float(y), 2, argb,
                                  0.0f, 1.0f);
}

}  // namespace

// ---- shared page behaviour ----

CUIChatWindow2Page::CUIChatWindow2Page(CUIChatWindow2SubMgr* manager, const char* layout, size_t controls)
    : CUIBase(CUIBase::kInnerWindowId), m_manager(manager) {
    LoadLayout(layout);
    // The subclasses index their controls by fixed numbers, often without a null check. A layout
    // with another count therefore makes the page unopenable, and the subclass constructors that
    // touch controls test this flag first.
    if (GetControlCount() != controls) m_openable = false;
}

CUIChatWindow2* CUIChatWindow2Page::Owner() const { return m_manager ? m_manager->GetOwner() : nullptr; }

void CUIChatWindow2Page::CentreOnScreen() {
    // Integer halves are taken separately: on a screen 1024 wide, a page 301 wide starts at 512 -
    // 150 = 362.
    MoveAndPlace(GetScreenWidth() / 2 - m_width / 2, GetScreenHeight() / 2 - m_height / 2);
}

// Centring happens on every activation, so a page the player dragged away comes back to the middle
// when it is opened again.
void CUIChatWindow2Page::Activate() {
    CUIBase::Activate();
    CentreOnScreen();
}

void CUIChatWindow2Page::Show() {
    if (!m_active) return;
    // Images go first because they form the background; controls drawn earlier would be covered by
    // them.
    for (CUIControlBase* image : m_images) image->Show();
    for (CUIControlBase* control : m_controls)
        if (control->IsVisible()) control->Show();
}

bool CUIChatWindow2Page::OnLButtonDown() {
    if (!IsMouseInRect()) return false;
    for (CUIControlBase* control : m_controls)
        if (control->IsVisible() && control->OnLButtonDown()) break;
    // A press inside the page counts as handled even when no control took it, so the caller does
    // not treat it as a click on something behind the page.
    return true;
}

void CUIChatWindow2Page::PlayClick() {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("click.wav", false, 0.0f);
}

// The search stops at the first hit, so controls later in the list do not get this release. The
// index returned is what the OnLButtonUp methods branch on; a negative start is raised to 0.
int CUIChatWindow2Page::ClickedControl(int first) {
    for (size_t i = size_t(std::max(first, 0)); i < m_controls.size(); ++i)
        if (m_controls[i]->OnLButtonUp()) return int(i);
    return -1;
}

// ---- option menu ----

CUIChatWindow2Option::CUIChatWindow2Option(CUIChatWindow2SubMgr* manager)
    : CUIChatWindow2Page(manager, kLayout, kControls) {
    if (!m_openable) return;
    // Button 4 opens the delete page, so the main chat window's menu has it greyed out.
    if (Owner() && Owner()->IsMain()) SetMenuButtonEnabled(4, false);
    RefreshLockLabel();
}

// The caption follows the owner's lock state, so this has to run after each change of that state:
// text 351 when locked, 350 when not.
void CUIChatWindow2Option::RefreshLockLabel() {
    CUIChatWindow2* owner = Owner();
    CUIControlTextBox* caption = TabCaptionOf(GetControl(0));
    if (owner && caption) caption->SetText(ChatText(owner->IsLocked() ? 351 : 350));
}

void CUIChatWindow2Option::SetMenuButtonEnabled(int button, bool enabled) {
    CUIControlBase* control = GetControl(button);
    if (!control) return;
    control->SetEnabled(enabled);
    if (CUIControlTextBox* caption = TabCaptionOf(control)) {
        if (enabled)
            caption->SetColours(0xFFEDE5D3u, 0xFFFFFFFFu, 0xFFBEBEBEu);
        else
            caption->SetColours(0xFF6A6A6Au, 0xFF6A6A6Au, 0xFF6A6A6Au);
    }
}

void CUIChatWindow2Option::Activate() {
    // Calls the base class directly and skips the page version, which would centre the menu; its
    // place comes from SetRect instead.
    CUIBase::Activate();
    RefreshLockLabel();
}

void CUIChatWindow2Option::Update(float) {
    CUIChatWindow2* owner = Owner();
    CUIChatWindow2Mgr* tabs = owner ? owner->GetManager() : nullptr;
    // Checked on each update because tabs can come and go while the menu is open. With five
    // windows the new-tab button is enabled, with six it is not, and without an owner or tab
    // manager it stays disabled.
    SetMenuButtonEnabled(3, tabs && tabs->WindowCount() < 6);
}

// Puts the menu's left edge at the middle of the given rectangle and lines up the bottom edges.
// For x 10, y 400, width 300, height 200 and a menu 150 high, the menu goes to 160, 450.
void CUIChatWindow2Option::SetRect(int x, int y, int width, int height) {
    m_x = x + width / 2;
    m_y = y + height - m_height;
    UpdateChildPositions();
}

void CUIChatWindow2Option::OnKillFocus() {
    if (m_manager) m_manager->CloseSub(CUIChatWindow2SubMgr::kOption);
}

// Shared body of the three press handlers, with the control event passed as a member pointer so
// that the control's own override still runs. A press outside closes the menu and returns false;
// one inside that hits no control also returns false but leaves the menu open.
bool CUIChatWindow2Option::PressInside(bool (CUIControlBase::*event)()) {
    if (!IsMouseInRect()) {
        if (m_manager) m_manager->CloseSub(CUIChatWindow2SubMgr::kOption);
        return false;
    }
    for (CUIControlBase* control : m_controls)
        if ((control->*event)()) return true;
    return false;
}

bool CUIChatWindow2Option::OnLButtonDown() { return PressInside(&CUIControlBase::OnLButtonDown); }
bool CUIChatWindow2Option::OnRButtonDown() { return PressInside(&CUIControlBase::OnRButtonDown); }
bool CUIChatWindow2Option::OnRButtonUp() { return PressInside(&CUIControlBase::OnRButtonUp); }

bool CUIChatWindow2Option::OnLButtonUp() {
    if (!IsMouseInRect()) {
        if (m_manager) m_manager->CloseSub(CUIChatWindow2SubMgr::kOption);
        return false;
    }
    const int clicked = ClickedControl();
    // A release inside the menu but on no control still counts as handled.
    if (clicked < 0 || !m_manager) return true;
    PlayClick();
    CUIChatWindow2* owner = Owner();
    switch (clicked) {
    case 0:
        if (owner) owner->SetLocked(!owner->IsLocked());
        RefreshLockLabel();
        break;
    case 1:
    case 3:
        // The menu and the title page share the manager's page slot, so opening the title page
        // closes the menu. The mode is set afterwards; the page keeps its last mode through
        // Activate, so leaving this out would reuse the previous choice.
        m_manager->OpenSub(CUIChatWindow2SubMgr::kTitle);
        m_manager->GetTitleWindow()->SetMode(clicked == 1 ? CUIChatWindow2Title::kRename : CUIChatWindow2Title::kNewTab);
        break;
    case 2: m_manager->OpenSub(CUIChatWindow2SubMgr::kReset); break;
    case 4: m_manager->OpenSub(CUIChatWindow2SubMgr::kDelete); break;
    case 5: m_manager->OpenSub(CUIChatWindow2SubMgr::kSetting); break;
    case 6: m_manager->CloseSub(CUIChatWindow2SubMgr::kOption); break;
    case 8:
        // The tab manager found globally comes first; the owner's manager is the fallback when
        // there is none.
        if (CUIChatWindow2Mgr* tabs = FindChatTabManager())
            tabs->ClearAllTabs();
        else if (owner && owner->GetManager())
            owner->GetManager()->ClearAllTabs();
        break;
    default: break;
    }
    return true;
}

// ---- settings ----

CUIChatWindow2Setting::CUIChatWindow2Setting(CUIChatWindow2SubMgr* manager)
    : CUIChatWindow2Page(manager, kLayout, kControls) {
    if (!m_openable) return;
    // Control 51 lies in the gap between channel rows 3 and 4, which take 47..50 and 52..55, so no
    // row code would hide it.
    GetControl(51)->SetVisible(false);
    HideChannelRows();
}

// Matches the checkbox, swatch and colour button of a row but not its label: 41 is 39 + 2 and
// gives row 1, while the label 39 gives -1.
int CUIChatWindow2Setting::ChannelRowOfControl(int index) {
    for (int row = 0; row < kChannelRows; ++row)
        if (index >= kRowStarts[row] + 1 && index <= kRowStarts[row] + 3) return row;
    return -1;
}

void CUIChatWindow2Setting::Activate() {
    CUIChatWindow2Page::Activate();
    // Reloading on each opening drops edits left from a cancelled session, which is why cancelling
    // needs nothing more than closing the page.
    LoadFromChatWindow();
}

void CUIChatWindow2Setting::LoadFromChatWindow() {
    // Clears the picker target, so a picker opened without a new choice finds no colour to edit.
    m_pickerMode = -1;
    const CUIChatWindow2* owner = Owner();
    if (!owner || !m_openable) return;
    m_mask = owner->GetFilterMask();
    std::copy(owner->GetRowColours(), owner->GetRowColours() + CUIChatWindow2::kRows, m_colours);
    m_channels = owner->GetChannelTable();
    // Filter bit n belongs to checkbox 3 + n, so bit 2 is shown by control 5. OnLButtonUp uses the
    // same offset in the other direction.
    for (int bit = 0; bit < CUIChatWindow2::kRows; ++bit)
        if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(3 + bit))) box->SetCheck((m_mask >> bit) & 1);
    for (int row = 0; row < kChannelRows; ++row) {
        const uint16_t number = ChannelNumberOfControl(kRowStarts[row] + 1);
        auto it = m_channels.find(number);
        // Zero means that no channel belongs to the row, so its checkbox is left as it is.
        if (number == 0 || it == m_channels.end()) continue;
        if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(kRowStarts[row] + 1)))
            box->SetCheck(it->second.shown != 0);
    }
    FillChannelRows();
}

void CUIChatWindow2Setting::HideChannelRows() {
    for (int row = 0; row < kChannelRows; ++row)
        for (int part = 0; part < 3; ++part) {
            CUIControlBase* control = GetControl(kRowStarts[row] + part);
            if (!control) continue;
            control->SetVisible(false);
            control->SetEnabled(false);
            if (part == 0)
                if (auto* text = dynamic_cast<CUIControlTextBox*>(control)) text->SetAlignment(2);
        }
}

// Replaces the working channel table with the owner's, so calling it after the player has edited
// channels discards those edits.
void CUIChatWindow2Setting::FillChannelRows() {
    HideChannelRows();
    if (const CUIChatWindow2* owner = Owner()) m_channels = owner->GetChannelTable();
    int row = 0;
    for (const auto& [number, entry] : m_channels) {
        if (row >= kChannelRows) break;
        if (number != 0) ShowChannelRow(row, number, entry.active, entry.name, entry.colour, entry.shown);
        // The row advances for number 0 as well, which keeps rows in step with
        // ChannelNumberOfControl, where every entry is counted. For a table yielding 0, 5, 9, row
        // 0 stays hidden and 5 and 9 land in rows 1 and 2.
        ++row;
    }
}

void CUIChatWindow2Setting::ShowChannelRow(int row, uint16_t number, int32_t active, const std::string& name,
                                           int32_t, uint8_t shown) {
    if (row < 0 || row >= kChannelRows) return;
    const int first = kRowStarts[row];
    char label[512];
    // Channel 3 named Trade gives "3.Trade". The name is cut to kMaxName and snprintf limits the
    // whole label to the buffer.
    std::snprintf(label, sizeof label, "%d.%s", int(number), name.substr(0, ChatChannelEntry::kMaxName).c_str());
    if (auto* text = dynamic_cast<CUIControlTextBox*>(GetControl(first))) text->SetText(label);
    if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(first + 1))) box->SetCheck(shown != 0);
    for (int part = 0; part < 4; ++part) {
        CUIControlBase* control = GetControl(first + part);
        if (!control) continue;
        // An inactive channel keeps its row, with label and check state set, but all four controls
        // are hidden and disabled.
        control->SetVisible(active != 0);
        control->SetEnabled(active != 0);
    }
}

// Finds the row's channel by walking the owner's table to the row-th entry, not the working copy,
// so it relies on both having the same keys in the same order. Returns 0 for a control outside the
// rows, a row past the last channel or a missing owner; callers take 0 as no channel.
uint16_t CUIChatWindow2Setting::ChannelNumberOfControl(int index) const {
    const int row = ChannelRowOfControl(index);
    const CUIChatWindow2* owner = Owner();
    if (row < 0 || !owner) return 0;
    int at = 0;
    for (const auto& entry : owner->GetChannelTable())
        if (at++ == row) return entry.first;
    return 0;
}

int CUIChatWindow2Setting::GetRowColour(int row) const {
    return row >= 0 && row < CUIChatWindow2::kRows ? m_colours[row] : -1;
}

// Ignores a bad row and any colour outside 47..62. The picker can hand back -1 or an unpickable
// current colour when nothing new was chosen, and the row then keeps what it had.
void CUIChatWindow2Setting::SetRowColour(int row, int colour) {
    if (row >= 0 && row < CUIChatWindow2::kRows && Pickable(colour)) m_colours[row] = colour;
}

int CUIChatWindow2Setting::GetChannelColour(uint16_t number) const {
    auto it = m_channels.find(number);
    return it == m_channels.end() ? -1 : it->second.colour;
}

// Looks the channel up instead of indexing the table, so an unknown number changes nothing and
// adds no entry.
void CUIChatWindow2Setting::SetChannelColour(uint16_t number, int colour) {
    auto it = m_channels.find(number);
    if (it != m_channels.end() && Pickable(colour)) it->second.colour = colour;
}

bool CUIChatWindow2Setting::OnLButtonDown() {
    if (!IsMouseInRect()) return false;
    CUIControlBase* title = GetControl(0);
    int x = 0, y = 0;
    CursorAt(x, y);
    if (title && title->HitTest(x, y)) {
        m_titleHeld = true;
        // Remembers where inside the window the title was grabbed. With the window at x 100 and
        // the cursor at 130 the offset is 30, so moving the cursor to 200 puts the window at 170.
        m_grabX = x - m_x;
        m_grabY = y - m_y;
    }
    for (CUIControlBase* control : m_controls)
        if (control->IsVisible() && control->OnLButtonDown()) return true;
    return true;
}

bool CUIChatWindow2Setting::OnMouseMove() {
    if (m_titleHeld) {
        int x = 0, y = 0;
        CursorAt(x, y);
        x -= m_grabX;
        y -= m_grabY;
        // Snapping works on the wanted position before it is applied, and the children are placed
        // last because they follow the window.
        SnapToScreenEdges(x, y, m_width, m_height);
        SetPosition(x, y);
        UpdateChildPositions();
    }
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

bool CUIChatWindow2Setting::OnLButtonUp() {
    // The drag ends before any hit is looked for, so a release over empty space also lets go of
    // the window.
    m_titleHeld = false;
    const int c = ClickedControl();
    if (c < 0) return false;
    PlayClick();
    CUIChatWindow2* owner = Owner();
    if (c == 1) {
        // Confirming writes mask, row colours and channels to the chat window together; until here
        // the edits existed only in this page.
        if (owner) {
            owner->SetFilterMask(m_mask);
            owner->SetRowColours(m_colours);
            owner->SetChannelTable(m_channels);
        }
        m_manager->CloseSub(CUIChatWindow2SubMgr::kSetting);
    } else if (c == 2) {
        m_manager->CloseSub(CUIChatWindow2SubMgr::kSetting);
    } else if (c >= 3 && c <= 11) {
        const auto* box = dynamic_cast<const CUIControlCheckBox*>(GetControl(c));
        // Checkbox 5 gives 1 << 2 = 4 and checkbox 11 gives 256. The casts bring the results back
        // to 16 bits, since the operators work on int.
        const uint16_t bit = uint16_t(1u << (c - 3));
        if (box) m_mask = box->GetCheck() ? uint16_t(m_mask | bit) : uint16_t(m_mask & ~bit);
    } else if (c >= 23 && c <= 31) {
        // The picker copies mode and row from this page in its Activate, so both must be set
        // before OpenSub.
        m_pickerMode = 1;
        m_pickerRow = c - 23;
        m_manager->OpenSub(CUIChatWindow2SubMgr::kColour);
    } else if (const int row = ChannelRowOfControl(c); row >= 0 && c == kRowStarts[row] + 1) {
        const auto* box = dynamic_cast<const CUIControlCheckBox*>(GetControl(c));
        // The channel number comes from the owner's table, but the change goes to the working copy
        // and waits for confirmation.
        auto it = m_channels.find(ChannelNumberOfControl(c));
        if (box && it != m_channels.end()) it->second.shown = box->GetCheck() ? 1 : 0;
    } else if (row >= 0 && c == kRowStarts[row] + 3) {
        // Mode 2 tells the picker to edit a channel's colour by number, where mode 1 edits a row
        // colour by index.
        m_pickerMode = 2;
        m_pickerChannel = ChannelNumberOfControl(c);
        m_manager->OpenSub(CUIChatWindow2SubMgr::kColour);
    }
    return true;
}

void CUIChatWindow2Setting::DrawSwatch(const CUIControlBase* at, int colour) {
    // Control 34 lends its image and size to every swatch; Show skips it so that it does not
    // appear at its own place.
    const CUIControlBase* templ = GetControl(34);
    if (!at || !templ) return;
    DrawTinted(templ, at->GetX(), at->GetY(), colour);
}

// Swatches are drawn from the working copy, so a picked colour is visible before it is confirmed.
// Controls 14..22 show row colours and 23..31 are their buttons: swatch 16 shows m_colours[2], and
// button 25 edits that same row. The colour buttons are not drawn but still receive clicks.
void CUIChatWindow2Setting::Show() {
    if (!m_active) return;
    for (CUIControlBase* image : m_images) image->Show();
    for (size_t i = 0; i < m_controls.size(); ++i) {
        const int c = int(i);
        CUIControlBase* control = m_controls[i];
        if (c >= 14 && c <= 22) {
            DrawSwatch(control, m_colours[c - 14]);
            continue;
        }
        if ((c >= 23 && c <= 31) || c == 34) continue;
        const int row = ChannelRowOfControl(c);
        if (row >= 0 && c == kRowStarts[row] + 3) continue;
        if (row >= 0 && c == kRowStarts[row] + 2) {
            const int colour = GetChannelColour(ChannelNumberOfControl(c));
            // A row without a channel yields colour -1 and gets no swatch.
            if (colour >= 0 && control->IsVisible()) DrawSwatch(control, colour);
            continue;
        }
        if (control->IsVisible()) control->Show();
    }
}

// ---- colour picker ----

CUIChatWindow2Color::CUIChatWindow2Color(CUIChatWindow2SubMgr* manager)
    : CUIChatWindow2Page(manager, kLayout, kControls) {}

// Asks the settings page for the colour it currently holds for the chosen row or channel; -1 when
// there is no target.
int CUIChatWindow2Color::TargetColour() const {
    const CUIChatWindow2Setting* setting = m_manager ? m_manager->GetSetting() : nullptr;
    if (!setting) return -1;
    if (m_mode == 1) return setting->GetRowColour(m_row);
    if (m_mode == 2) return setting->GetChannelColour(m_channel);
    return -1;
}

void CUIChatWindow2Color::Activate() {
    CUIChatWindow2Page::Activate();
    const CUIChatWindow2Setting* setting = m_manager ? m_manager->GetSetting() : nullptr;
    m_mode = setting ? setting->GetPickerMode() : -1;
    m_row = setting ? setting->GetPickerRow() : -1;
    m_channel = setting ? setting->GetPickerChannel() : 0;
    // Must come last, because TargetColour reads the mode, row and channel copied just above.
    m_selected = TargetColour();
}

void CUIChatWindow2Color::Show() {
    // The openable test guards the fixed indices below, whose controls are used without null
    // checks.
    if (!m_active || !m_openable) return;
    for (CUIControlBase* image : m_images) image->Show();
    for (int c = 4; c <= 19; ++c) {
        const CUIControlBase* button = GetControl(c);
        // Paints each button's colour two pixels inside its corner, using control 21 as the
        // template image.
        DrawTinted(GetControl(21), button->GetX() + 2, button->GetY() + 2, c + 43);
    }
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (i != 20 && i != 21 && m_controls[i]->IsVisible()) m_controls[i]->Show();
    // Control 20 is moved onto the chosen button and drawn last, so it stays on top: colour 50
    // marks button 50 - 43 = 7. A current colour outside the pickable range shows no marker.
    if (Pickable(m_selected)) {
        CUIControlBase* marker = GetControl(20);
        const CUIControlBase* button = GetControl(m_selected - 43);
        marker->SetPosition(button->GetX(), button->GetY());
        marker->Show();
    }
}

bool CUIChatWindow2Color::OnLButtonDown() {
    // Starts at 1, so control 0 takes no input here. Unlike other pages, a press that hits nothing
    // returns false.
    for (size_t i = 1; i < m_controls.size(); ++i)
        if (m_controls[i]->OnLButtonDown()) return true;
    return false;
}

bool CUIChatWindow2Color::OnMouseMove() {
    for (size_t i = 1; i < m_controls.size(); ++i) m_controls[i]->OnMouseMove();
    return HitTest();
}

bool CUIChatWindow2Color::OnLButtonUp() {
    for (size_t i = 1; i < m_controls.size(); ++i) {
        PlayClick();
        if (!m_controls[i]->OnLButtonUp()) continue;
        const int c = int(i);
        if (c == 1) {
            // Undoes the choice by taking the colour the settings page still holds; the picker
            // stays open.
            m_selected = TargetColour();
        } else if (c == 2) {
            m_manager->CloseSub(CUIChatWindow2SubMgr::kColour);
        } else if (c == 3) {
            // Commits to the settings page's working copy, so cancelling the settings page
            // afterwards still drops the colour.
            if (CUIChatWindow2Setting* setting = m_manager->GetSetting()) {
                if (m_mode == 1) setting->SetRowColour(m_row, m_selected);
                if (m_mode == 2) setting->SetChannelColour(m_channel, m_selected);
            }
            m_manager->CloseSub(CUIChatWindow2SubMgr::kColour);
        } else if (c >= 4 && c <= 19) {
            m_selected = c + 43;
        }
        return true;
    }
    return false;
}

// ---- delete and reset pages ----

bool CUIChatWindow2Delete::OnLButtonUp() {
    const int c = ClickedControl();
    if (c < 0) return false;
    PlayClick();
    if (c == 0) {
        CUIChatWindow2* owner = Owner();
        // Owner and tab manager are fetched into locals before anything is closed. Without a tab
        // manager nothing can be deleted, and the page stays open.
        CUIChatWindow2Mgr* tabs = owner ? owner->GetManager() : nullptr;
        if (!tabs) return true;
        m_manager->CloseSub(CUIChatWindow2SubMgr::kDelete);
        // The tab and this page go together: nothing of this window is touched after the call.
        tabs->DeleteTab(owner);
    } else if (c == 1) {
        m_manager->CloseSub(CUIChatWindow2SubMgr::kDelete);
    }
    return true;
}

bool CUIChatWindow2Init::OnLButtonUp() {
    const int c = ClickedControl();
    if (c < 0) return false;
    PlayClick();
    if (c == 0) {
        m_manager->CloseSub(CUIChatWindow2SubMgr::kReset);
        if (CUIChatWindow2* owner = Owner()) owner->ResetToDefaults();
    } else if (c == 1) {
        m_manager->CloseSub(CUIChatWindow2SubMgr::kReset);
    }
    return true;
}

// ---- title page ----

CUIChatWindow2Title::CUIChatWindow2Title(CUIChatWindow2SubMgr* manager) : CUIChatWindow2Page(manager, kLayout, 4) {
    if (!m_openable) return;
    const CUIControlBase* box = GetControl(3);
    // Control 3 marks where the edit field goes. On an unopenable page m_edit stays null, which is
    // why the other methods test it.
    m_edit = new EditControlClass(2, box->GetX(), box->GetY(), box->GetWidth(), box->GetHeight(), kMaxTitleChars, 0);
    m_edit->m_hiddenWhenInactive = true;
}

CUIChatWindow2Title::~CUIChatWindow2Title() { delete m_edit; }

void CUIChatWindow2Title::Refocus() {
    if (!m_edit) return;
    m_edit->ClearText();
    m_edit->BeginInput();
}

void CUIChatWindow2Title::Activate() {
    CUIBase::Activate();
    Refocus();
    CentreOnScreen();
    // The edit field is not one of the layout controls, so it is moved by hand, and only after
    // centring has given control 3 its final place.
    if (m_edit) m_edit->SetPosition(GetControl(3)->GetX(), GetControl(3)->GetY());
}

// Returns true when the title was applied, which is the callers' signal to close the page. Without
// force it waits for Enter; a rejected text or a failed tab creation returns false and leaves the
// page open.
bool CUIChatWindow2Title::ApplyTitle(bool force) {
    if (!m_active || !m_edit) return false;
    char buffer[EditTextInputClass::kTextSize] = {};
    // The clamp keeps a negative length from turning into a huge size_t in the string constructor.
    const int length = std::clamp(m_edit->GetText(buffer), 0, 64);
    std::string text(buffer, size_t(length));
    if (!m_edit->m_enterPressed && !force) return false;
    // Enter is used up before the checks; otherwise a rejected text would be tried again, with its
    // message, on the next update.
    m_edit->m_enterPressed = false;
    CChatWindows* sink = CChatWindows::GetInstance();
    if (text.empty()) {
        if (sink) sink->AddMessage(ChatText(texts::kTypeTextFirst), 12);
        Refocus();
        return false;
    }
    // The curse word check gets a copy, so the title is set from the text as typed.
    std::string filtered = text;
    FontClass* fonts = FontClass::GetInstance();
    if (fonts && fonts->FilterCurseWords(filtered)) {
        if (sink) sink->AddMessage(ChatText(texts::kForbiddenWord), 12);
        Refocus();
        return false;
    }
    CUIChatWindow2* owner = Owner();
    CUIChatWindow2Mgr* tabs = owner ? owner->GetManager() : nullptr;
    if (m_mode == kRename) {
        if (!owner) return false;
        owner->SetTabButtonText(text.c_str());
        owner->SetTitle(text);
        // Strip buttons are relabelled from position 1 upwards; position 0 and a negative result
        // are left alone.
        if (tabs && tabs->TabOrderPosition(owner->GetWindowIndex()) > 0)
            tabs->SetTabButtonTitle(tabs->TabOrderPosition(owner->GetWindowIndex()), owner->GetTitle().c_str());
        return true;
    }
    CUIChatWindow2* main = tabs ? tabs->GetMainChatWindow() : nullptr;
    if (!main) return false;
    // A negative index means no tab slot is free, and nothing has been created at that point.
    const int index = tabs->FreeTabIndex();
    if (index < 0) return false;
    CUIChatWindow2* tab = tabs->CreateTab(index, CUIChatWindow2::DefaultFilterMask(index));
    if (!tab) return false;
    // Appends the tab at the end of the strip. This has to precede the TabOrderPosition lookup
    // below, which needs the tab in the order to find its button.
    tabs->InsertTabOrder(index, tabs->StripLength());
    tab->SetRect(main->GetX(), main->GetY(), main->GetWidth(), main->GetHeight());
    tab->ResetRowColours();
    tab->SetTabButtonText(text.c_str());
    tab->SetTitle(text);
    const int position = tabs->TabOrderPosition(index);
    if (position > 0) tabs->SetTabButtonTitle(position, tab->GetTitle().c_str());
    return true;
}

void CUIChatWindow2Title::Update(float) {
    // Polls for Enter on each update; the button path in OnLButtonUp passes force instead.
    if (ApplyTitle(false) && m_manager) m_manager->CloseSub(CUIChatWindow2SubMgr::kTitle);
}

bool CUIChatWindow2Title::OnLButtonUp() {
    const int c = ClickedControl();
    if (c < 0) return false;
    PlayClick();
    if (c == 1) {
        if (ApplyTitle(true)) m_manager->CloseSub(CUIChatWindow2SubMgr::kTitle);
    } else if (c == 2) {
        if (m_edit) m_edit->ClearText();
        m_manager->CloseSub(CUIChatWindow2SubMgr::kTitle);
    }
    return true;
}

// ---- the sub-window manager ----

CUIChatWindow2SubMgr::CUIChatWindow2SubMgr(CUIChatWindow2* owner) : CUIBase(CUIBase::kInnerWindowId), m_owner(owner) {
    // Pages receive this manager while it is still being built. The option page already asks for
    // the owner in its constructor, which works because m_owner is set in the initialiser list.
    m_colour = std::make_unique<CUIChatWindow2Color>(this);
    m_reset = std::make_unique<CUIChatWindow2Init>(this);
    m_setting = std::make_unique<CUIChatWindow2Setting>(this);
    m_title = std::make_unique<CUIChatWindow2Title>(this);
    m_option = std::make_unique<CUIChatWindow2Option>(this);
    m_delete = std::make_unique<CUIChatWindow2Delete>(this);
}

CUIChatWindow2SubMgr::~CUIChatWindow2SubMgr() {
    m_colour.reset();
    m_reset.reset();
    m_setting.reset();
    m_title.reset();
    m_option.reset();
    m_delete.reset();
}

CUIBase* CUIChatWindow2SubMgr::Window(int kind) const {
    switch (kind) {
    case kOption: return m_option.get();
    case kReset: return m_reset.get();
    case kSetting: return m_setting.get();
    case kTitle: return m_title.get();
    case kDelete: return m_delete.get();
    case kColour: return m_colour.get();
    default: return nullptr;
    }
}

// Pages share one slot and the picker has its own, so the picker can open over the settings page
// without closing it. An unknown or unopenable kind returns early and leaves whatever is open
// untouched.
void CUIChatWindow2SubMgr::OpenSub(int kind) {
    CUIBase* window = Window(kind);
    if (!window || !window->IsOpenable()) return;
    if (kind == kColour) {
        if (m_openPicker) m_openPicker->Deactivate();
        m_openPicker = window;
    } else {
        if (m_openPage) m_openPage->Deactivate();
        m_openPage = window;
        m_openKind = kind;
    }
    if (!window->IsActive()) window->Activate();
}

void CUIChatWindow2SubMgr::CloseSub(int kind) {
    if (kind == kColour) {
        if (m_openPicker) m_openPicker->Deactivate();
        m_openPicker = nullptr;
        return;
    }
    // Any page kind empties the page slot, whichever page is in it; the kind decides whether the
    // main chat window is told to clear its active sub-windows, which the option menu skips. The
    // picker slot is not touched.
    if (kind < kOption || kind > kDelete) return;
    if (kind != kOption && m_owner && m_owner->GetManager())
        if (CUIChatWindow2* main = m_owner->GetManager()->GetMainChatWindow()) main->ClearActiveSubWindows();
    if (m_openPage) m_openPage->Deactivate();
    m_openPage = nullptr;
    m_openKind = -1;
}

// While the picker is open it alone receives the event, even if it does not handle it, so the page
// behind cannot be clicked.
template <typename Event>
bool CUIChatWindow2SubMgr::ToOpen(Event event) {
    if (m_openPicker) return event(*m_openPicker);
    if (m_openPage) return event(*m_openPage);
    return false;
}

bool CUIChatWindow2SubMgr::OnLButtonDown() { return ToOpen([](CUIBase& w) { return w.OnLButtonDown(); }); }
bool CUIChatWindow2SubMgr::OnLButtonUp() { return ToOpen([](CUIBase& w) { return w.OnLButtonUp(); }); }
bool CUIChatWindow2SubMgr::OnRButtonDown() { return ToOpen([](CUIBase& w) { return w.OnRButtonDown(); }); }
bool CUIChatWindow2SubMgr::OnRButtonUp() { return ToOpen([](CUIBase& w) { return w.OnRButtonUp(); }); }
bool CUIChatWindow2SubMgr::OnMouseWheel(int delta) {
    return ToOpen([delta](CUIBase& w) { return w.OnMouseWheel(delta); });
}
bool CUIChatWindow2SubMgr::OnMouseMove() { return ToOpen([](CUIBase& w) { return w.OnMouseMove(); }); }

bool CUIChatWindow2SubMgr::HitTest() {
    // Both windows count here, unlike in ToOpen, so the cursor over the page is still a hit while
    // the picker is open.
    return (m_openPicker && m_openPicker->HitTest()) || (m_openPage && m_openPage->HitTest());
}

// A page may close itself (and the picker) while it runs: each step reads the pointers afresh.
void CUIChatWindow2SubMgr::Update(float seconds) {
    if (m_openPicker) m_openPicker->Update(seconds);
    if (m_openPage) m_openPage->Update(seconds);
}

void CUIChatWindow2SubMgr::OnKillFocus() {
    if (m_openPicker) m_openPicker->OnKillFocus();
    if (m_openPage) m_openPage->OnKillFocus();
}

void CUIChatWindow2SubMgr::Activate() {
    if (m_openPicker) m_openPicker->Activate();
    if (m_openPage) m_openPage->Activate();
}

// Keeps the slots filled, unlike CloseSub, so a later Activate brings the same windows back.
void CUIChatWindow2SubMgr::Deactivate() {
    if (m_openPicker) m_openPicker->Deactivate();
    if (m_openPage) m_openPage->Deactivate();
}

void CUIChatWindow2SubMgr::Show() {
    // The page is drawn before the picker so that the window receiving the input is the one on
    // top.
    if (m_openPage) m_openPage->Show();
    if (m_openPicker) m_openPicker->Show();
}

void CUIChatWindow2SubMgr::SetRect(int x, int y, int width, int height) {
    if (m_openPicker) m_openPicker->SetRect(x, y, width, height);
    if (m_openPage) m_openPage->SetRect(x, y, width, height);
}

void CUIChatWindow2SubMgr::SetPosition(int x, int y) {
    if (m_openPicker) m_openPicker->SetPosition(x, y);
    if (m_openPage) m_openPage->SetPosition(x, y);
}
