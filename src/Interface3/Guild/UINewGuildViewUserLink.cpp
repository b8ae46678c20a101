/*
 * Lets the player find places in the guild chart, while the linked member page holds the grid
 * itself. Link must run before each opening, because Deactivate drops the page. Searching by name
 * and asking for the own place both end in GoToMember, which turns a member's level and slot into
 * a node that the page selects and scrolls to. Releases are tried on the grid first and on the
 * window's controls after that.
 */
#include "Interface3/Guild/UINewGuildViewUserLink.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIMgr.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/UIGuildMemberMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"

#include <strings.h>

CUINewGuildViewUserLink::CUINewGuildViewUserLink(CUIMgr* manager) : CUIBase(kWindowId), windowMgr(manager) {
    LoadLayout("07_Guild_User_Data.ui");
    // Later code calls controls by index without a null test in several loops, so a layout of
    // another size makes the window unopenable.
    if (GetControlCount() != kControlCount) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kNameEdit))) {
        edit->CreateInput(1, edit->GetX(), edit->GetY(), edit->GetWidth(), edit->GetHeight(), 160);
        edit->SetText("");
    }
}

CUIControlScrollBar* CUINewGuildViewUserLink::Bar() const { return dynamic_cast<CUIControlScrollBar*>(GetControl(kBar)); }

// The page is stored even when it is null or a control is missing, but the view is set up only
// when page, grid area and scroll bar are all there.
void CUINewGuildViewUserLink::Link(CUIGuildMemberMgr* page) {
    memberPage = page;
    if (page && GetControl(kView) && Bar()) page->InitLinkView(Bar(), GetControl(kView));
}

void CUINewGuildViewUserLink::GoToMember(const GuildMemberInfo& member) {
    // Only 0/0 counts as having no place and brings the message; other values outside the chart
    // are dropped silently further down.
    if (member.formationLevel == 0 && member.formationSlot == 0) {
        hud::ChatLine(hud::GameText(kNoPlaceText), 12);
        return;
    }
    // The server's place counts only inside the chart: level 1..10, slot 1..2^(level-1).
    const int node = CUIGuildMemberMgr::GetNodeIndex(member.formationLevel, member.formationSlot - 1);
    if (node < 0 || !Bar() || !memberPage) return;
    memberPage->SelectLinkNode(node);
    memberPage->ScrollLinkTo(node, Bar());
}

bool CUINewGuildViewUserLink::OnLButtonDown() {
    for (size_t i = 0; i < GetControlCount(); ++i) {
        if (!GetControl(int(i))->OnLButtonDown()) continue;
        if (i == kTitle) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            // Keeps where in the window the title was gripped. With the window at x 100 and the
            // cursor at 130 the offset is 30; moving the cursor to 150 puts the window at 120.
            dragOffsetX = x - m_x;
            dragOffsetY = y - m_y;
            titleHeld = true;
        }
        return true;
    }
    return false;
}

bool CUINewGuildViewUserLink::OnLButtonUp() {
    // Cleared before any return below, so a release on the grid ends a drag too.
    titleHeld = false;
    const CUIControlBase* view = GetControl(kView);
    if (memberPage && view) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        // The clip area is given as edges, not as a size: a view at x 10 with width 200 reaches to
        // 211, one more than its width gives.
        const UIClipRect area{view->GetX(), view->GetY(), view->GetX() + view->GetWidth() + 1, view->GetY() + view->GetHeight()};
        if (memberPage->HitLinkNode(x, y, area, Bar())) {
            hud::PlayUiSound("click.wav");
            return true;
        }
    }
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    GuildDataManager* m = g_pGuildDataMgr;
    switch (index) {
        case kClose:
            hud::PlayUiSound("click.wav");
            if (windowMgr) windowMgr->CloseWindow(kWindowId);
            break;
        case kSearch:
            if (memberPage && m)
                if (auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kNameEdit))) {
                    char name[1024] = {};
                    edit->GetText(name);
                    for (const GuildMemberInfo& member : m->memberInfos)
                        if (strcasecmp(member.name.c_str(), name) == 0) {
                            GoToMember(member);
                            break;
                        }
                }
            break;
        case kOwnPlace:
            if (memberPage && m && g_pPlayerEntity)
                if (const GuildMemberInfo* own = m->FindMemberInfo(g_pPlayerEntity->GetCharacterId())) GoToMember(*own);
            break;
        default: break;
    }
    return true;
}

bool CUINewGuildViewUserLink::OnMouseMove() {
    if (titleHeld) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        // Only the position changes; the size is passed back as it was.
        SetRect(x - dragOffsetX, y - dragOffsetY, m_width, m_height);
    }
    for (size_t i = 0; i < GetControlCount(); ++i) GetControl(int(i))->OnMouseMove();
    return false;
}

void CUINewGuildViewUserLink::Show() {
    ShowImagesAndControls();
    // The page draws after the window's own images and controls, so the grid and labels lie on top
    // of them.
    if (memberPage) memberPage->DrawLinkView(GetControl(kView), GetControl(kLegend), Bar());
}

void CUINewGuildViewUserLink::Deactivate() {
    // Drops the borrowed pointer, so a closed window does not call into a page that may be gone.
    // Showing the grid again takes a new Link.
    memberPage = nullptr;
    CUIBase::Deactivate();
}
