/*
 * Turns presses and releases on the small windows of the guild chart into chat, take-off and grant
 * actions. A press is offered to the window's controls, and the release then tells which control
 * was clicked and so which action runs. The menu acts on the member set through SetMember, while
 * the two kinds of box find theirs at the release by comparing places in the guild's member list.
 * They share the layout check, the caption helper and the lookup by character id, which goes
 * through g_pGuildDataMgr.
 */
#include "Interface3/Guild/UINewGuildChartBoxes.h"

#include "Interface/UIControlBase.h"
#include "Interface/UIControlTextBox.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/UIGuildMemberMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/GuildRequests.h"

namespace {

// The code addresses controls by fixed index, so a layout with another number of controls is
// refused: the window is made unopenable and its children stay unplaced.
bool CheckChartLayout(CUIBase& window, size_t controls) {
    if (window.GetControlCount() != controls) {
        window.SetOpenable(false);
        return false;
    }
    window.UpdateChildPositions();
    return true;
}

bool LoadChartLayout(CUIBase& window, const char* file, size_t controls) {
    window.LoadUI(CUIBase::LayoutPath(file).c_str());
    return CheckChartLayout(window, controls);
}

// Id 0 stands for no member and gives null without a search. The pointer leads into the guild's
// data, so callers fetch it again for each use and store the id.
GuildMemberInfo* MemberById(uint32_t id) { return id && g_pGuildDataMgr ? g_pGuildDataMgr->FindMemberInfo(id) : nullptr; }

// The first control that takes the press.
bool AnyControlPress(const CUIBase& window) {
    for (size_t i = 0; i < window.GetControlCount(); ++i)
        if (window.GetControl(int(i))->OnLButtonDown()) return true;
    return false;
}

// Unlike a press, a move goes to all controls with no early stop, so a control the cursor has just
// left hears of it too.
void MoveOverControls(const CUIBase& window) {
    for (size_t i = 0; i < window.GetControlCount(); ++i) window.GetControl(int(i))->OnMouseMove();
}

}  // namespace

void SetChartBoxLine(CUIBase& box, int control, const std::string& text, uint32_t colour) {
    // The cast gives null both for a missing control and for one that is no text box; either way
    // nothing is written.
    if (auto* line = dynamic_cast<CUIControlTextBox*>(box.GetControl(control))) {
        line->SetColours(colour, colour, colour);
        line->SetText(text);
    }
}

// ---------------------------------------------------------------- menu

CUINewGuildRightMenu::CUINewGuildRightMenu(CUIGuildMemberMgr* memberPage)
    : CUIBase(kInnerWindowId), m_memberPage(memberPage) {
    LoadChartLayout(*this, "07_Guild_User_Tip.ui", kControlCount);
}

// Null clears the menu's member, after which a release on a control does nothing.
void CUINewGuildRightMenu::SetMember(const GuildMemberInfo* member) { m_member = member ? member->characterId : 0; }

GuildMemberInfo* CUINewGuildRightMenu::GetMember() const { return MemberById(m_member); }

void CUINewGuildRightMenu::Close() {
    // The page's popup is closed only if it is this menu, so a different popup that has opened
    // meanwhile stays.
    if (m_memberPage && m_memberPage->GetOpenPopup() == this) m_memberPage->ClosePopup();
    m_member = 0;
}

// A press on bare menu ground counts as taken as well, so the caller does not treat it as a press
// outside the menu.
bool CUINewGuildRightMenu::OnLButtonDown() { return AnyControlPress(*this) || IsMouseInRect(); }

bool CUINewGuildRightMenu::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    if (index < 0) return IsMouseInRect();
    GuildMemberInfo* member = GetMember();
    // The member may have left the guild while the menu was open. The click is still consumed, but
    // no action runs.
    if (!member) return true;
    switch (index) {
        case kChat:
            // The menu stays open when the chat could not be opened, unlike the other two actions,
            // which close it whatever comes of them.
            if (CUIGuildMemberMgr::OpenChatWith(member->name)) Close();
            break;
        case kTakeOff:
            CUIGuildMemberMgr::AskTakeOff(*member);
            Close();
            break;
        case kGrant: {
            // The master check is made at the click; anyone else gets a chat line and no request
            // is sent.
            if (g_pGuildDataMgr && g_pGuildDataMgr->IsOwnMaster()) {
                const uint32_t id = member->characterId;
                SendOldGuildSetMember(id, kGrantRights, kGrantGrade);
            } else {
                hud::ChatLine(hud::GameText(kNotMasterText), 12);
            }
            Close();
            break;
        }
        default: break;
    }
    return true;
}

bool CUINewGuildRightMenu::OnMouseMove() {
    MoveOverControls(*this);
    return IsMouseInRect();
}

void CUINewGuildRightMenu::Update(float) {
    // The name is written anew at each update, so it follows a change of member. With no member
    // found, the last text stays on the control.
    if (const GuildMemberInfo* member = GetMember()) SetChartBoxLine(*this, kName, member->name, 0xFFFFFFFF);
}

// ---------------------------------------------------------------- master box

CUINewGuildMasterBox::CUINewGuildMasterBox() : CUIBase(kInnerWindowId) {
    LoadChartLayout(*this, "GuildMaster_1.ui", kControlCount);
}

void CUINewGuildMasterBox::SetCaptions(const std::string& line1, const std::string& line2, uint32_t colour) {
    m_line1 = line1;
    m_line2 = line2;
    SetNameText(line1.c_str(), colour);
    SetChartBoxLine(*this, kRankLine, line2, colour);
}

GuildMemberInfo* CUINewGuildMasterBox::GetMember() const { return MemberById(m_member); }

bool CUINewGuildMasterBox::OnLButtonDown() { return AnyControlPress(*this); }

bool CUINewGuildMasterBox::OnLButtonUp() {
    // Cleared at each release, so GetMember gives a member only when the latest one was a chat
    // click that found the master.
    m_member = 0;
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    if (index == kChat && g_pGuildDataMgr)
        for (const GuildMemberInfo& info : g_pGuildDataMgr->memberInfos)
            if (info.formationLevel == 1 && info.formationSlot == 1) {
                m_member = info.characterId;
                CUIGuildMemberMgr::OpenChatWith(info.name);
                break;
            }
    return true;
}

bool CUINewGuildMasterBox::OnMouseMove() {
    MoveOverControls(*this);
    return IsMouseInRect();
}

// ---------------------------------------------------------------- member box

CUINewGuildMemberBox::CUINewGuildMemberBox(const LayoutBytes& layout) : CUIBase(kInnerWindowId) {
    // Takes bytes already read instead of a file name, so building many boxes does not read the
    // file again; the control count is still checked.
    LoadUI(layout);
    CheckChartLayout(*this, kControlCount);
}

const char* const CUINewGuildMemberBox::kLayoutFile = "GuildUser_1.ui";

void CUINewGuildMemberBox::SetCaptions(const std::string& line1, const std::string& line2, uint32_t colour) {
    m_line1 = line1;
    m_line2 = line2;
    // Kept beside the two lines so that GetColour can return what was last set; the text controls
    // are written at the same time.
    m_colour = colour;
    SetChartBoxLine(*this, kNameLine, line1, colour);
    SetChartBoxLine(*this, kRankLine, line2, colour);
}

GuildMemberInfo* CUINewGuildMemberBox::GetMember() const { return MemberById(m_member); }

GuildMemberInfo* CUINewGuildMemberBox::MemberOnPlace() const {
    if (!g_pGuildDataMgr) return nullptr;
    // Level 0 with slot 0 means the member has no place. Without the first test, a box still at
    // its default 0/0 would match such a member; with it, a box at level 3, slot 2 matches just a
    // member holding 3/2.
    for (GuildMemberInfo& info : g_pGuildDataMgr->memberInfos)
        if ((info.formationLevel != 0 || info.formationSlot != 0) && info.formationLevel == formationLevel &&
            info.formationSlot == formationSlot)
            return &info;
    return nullptr;
}

bool CUINewGuildMemberBox::OnLButtonDown() { return AnyControlPress(*this); }

bool CUINewGuildMemberBox::OnLButtonUp() {
    m_member = 0;
    for (size_t i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(int(i));
        // A completed click ends the search here, even on an empty place, where m_member stays 0
        // and no action runs.
        if (control->OnLButtonUp()) {
            GuildMemberInfo* member = MemberOnPlace();
            m_member = member ? member->characterId : 0;
            if (member && int(i) == kChat) CUIGuildMemberMgr::OpenChatWith(member->name);
            if (member && int(i) == kTakeOff) CUIGuildMemberMgr::AskTakeOff(*member);
            return true;
        }
        // The button was let go over this control without a click on it. If a member is being
        // carried, this ends the drag and hands over the box's own place as the target.
        if (control->OnLButtonRelease() && CUIGuildMemberMgr::CarriedMember())
            CUIGuildMemberMgr::DropCarriedOn(formationLevel, formationSlot);
    }
    return false;
}

bool CUINewGuildMemberBox::OnMouseMove() {
    MoveOverControls(*this);
    return IsMouseInRect();
}

void CUINewGuildMemberBox::Show() {
    // Images go first so that the controls lie on top. The loop below starts at 1 because control
    // 0 is the background, which is left undrawn.
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (size_t i = 1; i < GetControlCount(); ++i) DrawControl(GetControl(int(i)));
}
