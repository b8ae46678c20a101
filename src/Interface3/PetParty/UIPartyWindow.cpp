/*
 * Draws the party's rows and turns clicks into party requests. Input goes first to the find dialog
 * and the item division window, which this window owns, and then to its own controls, where a
 * release ends in ActOn. Rows are matched by position: the nth member uses the nth row button,
 * text group and pair of bars, and selectedRow holds that position, not a member's id. Moves go
 * through Relayout, which places the children again. The party pointer may be null, so its users
 * test it first.
 */
#include "Interface3/PetParty/UIPartyWindow.h"
#include "tables/TextIds.h"
#include "Network/MessengerMessages.h"
#include "Network/PartyMessages.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/TargetSelect.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIChildDlg.h"
#include "Interface3/PetParty/UIMiniPartyMemberStatus.h"
#include "Interface3/PetParty/UIPartyBootyDivision.h"
#include "Interface3/PetParty/UIPartyItemDivisionWindow.h"
#include "Interface3/PetParty/UIPartyKillCount.h"
#include "Network/Disposer.h"
#include "Skill/PartyMgr.h"
#include "Skill/SkillSlotManager.h"
#include "Text/FontClass.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kPartyWhite = 0xFFFFFFFFu, kPartyLeaderColour = 0xFFFFAA00u;
constexpr int kFindDialogId = 134, kPartyTargetWindow = 20, kMaxAffects = 20, kIconStep = 20;

// An entity without a status counts as level 0.
int MemberLevelOf(const CBiotic& entity) { return entity.status ? entity.status->level : 0; }

}  // namespace

CUIPartyWindow::CUIPartyWindow(CUIMgr* manager, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_manager(manager) {
    LoadLayoutKeepingRect("Party_new.ui");
    // The Control enum addresses children by fixed index, so a layout with another count cannot be
    // used. The window is then made unopenable, and Show tests the count again.
    if (GetControlCount() != kControls) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    Relayout();
}

CUIPartyWindow::~CUIPartyWindow() {
    // Both children are deactivated before they are destroyed; the unique_ptr members alone would
    // only destroy them.
    CloseItemDivision();
    CloseFindDialog();
}

int CUIPartyWindow::BarFill(int fullWidth, int value, int maximum) {
    return CUIMiniPartyMemberStatus::BarFill(fullWidth, value, maximum);
}

void CUIPartyWindow::Relayout() {
    int x = m_x, y = m_y;
    SnapToScreenEdges(x, y, m_width, m_height);
    m_x = x;
    m_y = y;
    // This has to run before the loot button is moved. The 25 pixels are added to the button's
    // present position, so without fresh child positions they would add up with each call, and
    // dragging calls this again and again.
    UpdateChildPositions();
    // No overseas service here: the loot-division button shows, 25 pixels below its layout place.
    if (CUIControlBase* loot = GetControl(kLootDivision)) {
        loot->SetVisible(true);
        loot->SetEnabled(true);
        loot->SetPosition(loot->GetX(), loot->GetY() + 25);
    }
}

void CUIPartyWindow::SetRect(int x, int y, int width, int height) {
    (void)width;
    (void)height;
    // Only the position is taken over; the width and height of the window stay as they are.
    m_x = x;
    m_y = y;
    Relayout();
}

void CUIPartyWindow::DrawRowText(int index, const char* text, uint32_t colour, int alignment) {
    CUIControlBase* box = GetControl(index);
    FontClass* font = FontClass::GetInstance();
    if (!box || !font) return;
    auto* textBox = dynamic_cast<CUIControlTextBox*>(box);
    // A control that is no text box still serves as the rectangle for the text, with font index 2.
    font->PutStringToRect(textBox ? textBox->GetFontIndex() : 2,
                          gfx::Rect{box->GetX(), box->GetY(), box->GetX() + box->GetWidth(), box->GetY() + box->GetHeight()},
                          alignment, colour, 2, "%s", text);
}

// Draws the affect icons from the left edge of the row's fourth text control and goes on in its
// second-line control. Row 2 uses controls 25 and 52.
void CUIPartyWindow::DrawAffects(int row, NetEntityClass2& entity) {
    CUIControlBase* first = GetControl(kFirstRowText + 3 + 4 * row);
    CUIControlBase* second = GetControl(kFirstSecondLine + row);
    CUITextureMgr* icons = CUITextureMgr::GetInstance();
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!first || !icons || !batcher) return;
    AffectSkillRecord records[kMaxAffects];
    const int count = entity.GetSkillSlots().CopyAffects(records, kMaxAffects);
    int x = first->GetX(), y = first->GetY();
    int right = first->GetX() + first->GetWidth();
    bool wrapped = false;
    for (int i = 0; i < count; ++i) {
        const uint16_t icon = records[i].Kind();
        gfx::Texture* texture = icons->GetSkillSmallAffectIconTexture(icon);
        // An affect without a texture takes no place, so the icons stay side by side.
        if (!texture) continue;
        batcher->DrawTexture(texture, float(x), float(y), 2);
        x += kIconStep;
        // The test looks one icon ahead. In a control at x 100 that is 50 wide, icons go to 100
        // and 120; the next would end at 160, past 150, so it starts the second line. This happens
        // once at most.
        if (!wrapped && second && x + kIconStep > right) {
            wrapped = true;
            x = second->GetX();
            y = second->GetY();
            right = second->GetX() + second->GetWidth();
        }
    }
}

// A row has two sources. Without an entity the level, name and class come from the party's own
// record and the row ends there; with one they come from the entity, which is also needed for the
// bars and affects.
void CUIPartyWindow::DrawRow(int row, const CPartyMember& member, NetEntityClass2* entity) {
    const bool leader = hud::ContentOn(164) && party && party->IsLeader(member.key.id);
    const uint32_t nameColour = leader ? kPartyLeaderColour : kPartyWhite;
    CTextMgr* texts = CTextMgr::GetInstance();
    // Each row owns four text controls: level, name, class and the affect area. Row 2 starts at 14
    // + 8 = 22.
    const int base = kFirstRowText + 4 * row;
    const char* job = texts ? texts->GetJobText(member.key.type) : nullptr;
    if (!entity) {
        DrawRowText(base, std::to_string(member.level).c_str(), kPartyWhite, 3);
        DrawRowText(base + 1, member.name.c_str(), nameColour, 1);
        DrawRowText(base + 2, job ? job : "", nameColour, 1);
        return;
    }
    DrawRowText(base, std::to_string(MemberLevelOf(*entity)).c_str(), kPartyWhite, 3);
    DrawRowText(base + 1, entity->GetName().c_str(), nameColour, 1);
    const char* entityJob = texts ? texts->GetJobText(entity->key.type) : nullptr;
    DrawRowText(base + 2, entityJob ? entityJob : "", kPartyWhite, 1);
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    auto bar = [&](int index, int value, int maximum) {
        auto* image = dynamic_cast<CUIControlImage*>(GetControl(index));
        // A maximum of 0 leaves the bar undrawn and never reaches BarFill.
        if (!image || maximum == 0 || !batcher) return;
        gfx::Texture* texture = InterfaceImageTexture(image->GetImageId());
        const int width = BarFill(image->GetWidth(), value, maximum);
        if (texture && width > 0)
            batcher->DrawTextureRect(texture, gfx::Rect{0, 0, width, image->GetHeight()}, float(image->GetX()),
                                     float(image->GetY()), 2);
    };
    // Life and mana bars alternate in the layout, so row 2 uses 42 for life and 43 for mana.
    bar(kFirstBar + 2 * row, entity->GetLife(), entity->GetMaxLife());
    bar(kFirstBar + 2 * row + 1, entity->GetMana(), entity->GetMaxMana());
    DrawAffects(row, *entity);
}

void CUIPartyWindow::Show() {
    if (GetControlCount() != kControls) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    // This covers controls 0 to 13, from the title to the sixth row button. Controls 14 to 55 are
    // not drawn here, because DrawRow uses them as places for text, bars and icons; the find
    // button, 56, follows separately.
    for (int i = 0; i <= kFirstRowButton + 5; ++i) {
        if (i == kLeader && !hud::ContentOn(164)) continue;
        if (i == kLootDivision && !hud::ContentOn(206)) continue;
        DrawControl(GetControl(i));
    }
    DrawControl(GetControl(kFind));
    if (party) {
        int row = 0;
        for (const auto& member : party->GetMembers()) {
            // The layout has six rows. A seventh member would run into the controls of the next
            // group, as row 6 would take its level text from 38, the first bar.
            if (row > 5) break;
            auto* entity =
                g_pSceneGraph ? dynamic_cast<NetEntityClass2*>(g_pSceneGraph->FindEntity(member->key)) : nullptr;
            DrawRow(row++, *member, entity);
        }
    }
    if (selectedRow >= 0 && selectedRow <= 5)
        if (auto* button = dynamic_cast<CUIControlButton*>(GetControl(kFirstRowButton + selectedRow))) {
            // The chosen row's button is drawn a second time with its highlight on, then gets its
            // old flag back. The selection thus lives in selectedRow alone and leaves no trace in
            // the button.
            const bool was = button->IsHighlight();
            button->SetHighlight(true);
            DrawControl(button);
            button->SetHighlight(was);
        }
    // The child windows come last so that they lie over the rows.
    if (m_itemDivision) m_itemDivision->Show();
    if (m_findDialog) m_findDialog->Show();
}

void CUIPartyWindow::Update(float seconds) {
    if (m_findDialog) {
        m_findDialog->Update(seconds);
        // Picks up an answer that was not already taken on a mouse release.
        TakeFindAnswer();
    }
}

bool CUIPartyWindow::TakeFindAnswer() {
    // A result of 0 means no answer yet. With 1 the name is sent unless it is empty; other results
    // only close the dialog. In both cases the dialog is destroyed, so no pointer to it may be
    // used after this returns true.
    if (!m_findDialog || m_findDialog->result == 0) return false;
    if (m_findDialog->result == 1) {
        std::string name = m_findDialog->GetEditText();
        // The length is counted in bytes: of a name with 25 bytes the first 20 are sent.
        if (name.size() > size_t(kFindNameLength)) name.resize(size_t(kFindNameLength));
        if (!name.empty()) SendFindPlayer(name);
    }
    CloseFindDialog();
    return true;
}

bool CUIPartyWindow::HitTest() {
    // The children may reach beyond this window's rectangle, so a hit on one of them counts as a
    // hit here.
    if (m_itemDivision && m_itemDivision->IsMouseInRect()) return true;
    if (m_findDialog && m_findDialog->HitTest()) return true;
    return IsMouseInRect();
}

bool CUIPartyWindow::OnLButtonDown() {
    if (m_findDialog && m_findDialog->OnLButtonDown()) return false;
    // While the item division window is open it gets the press, and this window cannot be dragged.
    if (m_itemDivision) return m_itemDivision->OnLButtonDown();
    return hud::PressAndStartDrag(*this, kTitle, m_dragX, m_dragY);
}

bool CUIPartyWindow::OnMouseMove() {
    if (m_findDialog && m_findDialog->OnMouseMove()) return false;
    if (m_itemDivision) {
        m_itemDivision->OnMouseMove();
        return false;
    }
    int x = 0, y = 0;
    // While the title is held this yields the new position, which Relayout then snaps to the
    // screen edges.
    if (hud::HeldDragPosition(*this, kTitle, m_dragX, m_dragY, x, y)) {
        m_x = x;
        m_y = y;
        Relayout();
    }
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

bool CUIPartyWindow::OnLButtonUp() {
    if (m_findDialog && m_findDialog->OnLButtonUp()) TakeFindAnswer();
    if (m_itemDivision) {
        if (!m_itemDivision->OnLButtonUp()) return false;
        // The result is valid once the release has been handled. The mode must be copied to the
        // party before CloseItemDivision destroys the window that holds it.
        if (m_itemDivision->result == 1 && party) {
            party->distributionMode = m_itemDivision->mode;
            party->SendDistributionMode();
        }
        if (m_itemDivision->result != 0) CloseItemDivision();
        return true;
    }
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonUp()) continue;
        const int index = int(i);
        // The first control that takes the release decides. Closing stays possible while the
        // player's actions are restricted; the other controls only give a chat line.
        if (index != kClose && g_pPlayerEntity && g_pPlayerEntity->IsActionRestricted()) {
            hud::ChatLine(hud::GameText(texts::kCannotDoThatNow), 12);
            return false;
        }
        return ActOn(index);
    }
    return false;
}

bool CUIPartyWindow::ActOn(int index) {
    CPlayer* self = g_pPlayerEntity;
    // True only with both a party and a player, so branches guarded by it may use both pointers
    // without another test.
    const bool isLeader = party && self && party->IsLeader(self->GetCharacterId());
    switch (index) {
        case kClose:
            hud::PlayUiSound("click.wav");
            if (m_manager) m_manager->CloseWindow(kWindowId);
            break;
        case kInvite:
            hud::PlayUiSound("click.wav");
            if (party) party->InviteTarget(nullptr);
            break;
        case kLeave:
            hud::PlayUiSound("click.wav");
            if (party && self) party->LeaveParty(self->key);
            // The selection is a position, and the list behind it changes, so it is dropped here
            // as after an expulsion.
            selectedRow = -1;
            break;
        case kExpel:
            hud::PlayUiSound("click.wav");
            if (party && selectedRow >= 0 && isLeader) {
                const NuvorID2 member = party->GetMemberIdAt(selectedRow);
                // The leader's own row is no member to put out.
                if (!member.IsNull() && member != self->key) party->KickMember(member);
            }
            selectedRow = -1;
            break;
        case kDistribution:
            hud::PlayUiSound("click.wav");
            if (isLeader) OpenItemDivision();
            break;
        case kLeader:
            if (!hud::ContentOn(164)) break;
            hud::PlayUiSound("click.wav");
            if (party && selectedRow >= 0) {
                const NuvorID2 member = party->GetMemberIdAt(selectedRow);
                // A null id marks a row without a member, so choosing an empty row and pressing
                // this does nothing.
                if (!member.IsNull() && isLeader) party->HandOverLeader(member);
            }
            break;
        case kLootDivision: {
            hud::PlayUiSound("click.wav");
            if (!hud::ContentOn(206) || !m_manager) break;
            auto* division =
                dynamic_cast<CUIPartyBootyDivision*>(m_manager->FindWindowById(CUIPartyBootyDivision::kWindowId));
            if (!division || division->IsActive()) break;
            if (isLeader) {
                division->RequestStart();
                m_manager->CloseWindowLater(kWindowId);
            } else {
                CUIPartyBootyDivision::ShowError(9);
            }
            break;
        }
        case kFind: FindMember(); break;
        default:
            if (index >= kFirstRowButton && index < kFirstRowButton + 6) {
                hud::PlayUiSound("click.wav");
                // Control 10 selects row 2. The row is selected even when it is empty; a target is
                // set only if a member is found there.
                selectedRow = index - kFirstRowButton;
                const NuvorID2 member = party ? party->GetMemberIdAt(selectedRow) : g_NullNuvorID2;
                if (!member.IsNull() && self)
                    if (TargetSelectClass* targets = self->GetTargetSelect()) {
                        targets->SetTargetId(member);
                        if (m_manager) m_manager->OpenWindow(kPartyTargetWindow, 0);
                    }
            }
            break;
    }
    return true;
}

void CUIPartyWindow::FindMember() {
    if (party && selectedRow >= 0) {
        const NuvorID2 member = party->GetMemberIdAt(selectedRow);
        // A selected member is sent by name at once. With no selection, or with an empty row, the
        // dialog asks for a name.
        if (!member.IsNull()) return SendFindPlayer(party->GetMemberName(member.id));
    }
    CloseFindDialog();
    m_findDialog = std::make_unique<CUIChildDlg>(kFindDialogId, 0, 0, 100, 100, hud::GameText(7820), 0.0f, true, true,
                                                 true, false, uint16_t(kFindNameLength), false, 0);
    m_findDialog->CenterOnScreen();
    m_findDialog->Activate();
}

void CUIPartyWindow::SendFindPlayer(const std::string& name) {
    // Names from the dialog and from a selected row both end here, as an add-friend request.
    messenger::SendAddFriendByName(name);
}

void CUIPartyWindow::CloseFindDialog() {
    if (!m_findDialog) return;
    m_findDialog->Deactivate();
    m_findDialog.reset();
}

void CUIPartyWindow::OpenItemDivision() {
    CloseItemDivision();
    m_itemDivision = std::make_unique<CUIPartyItemDivisionWindow>(this);
    // The mode is set before ShowMode, so the window opens on the party's present mode, or on 0
    // without a party.
    m_itemDivision->mode = party ? party->distributionMode : 0;
    m_itemDivision->ShowMode();
    m_itemDivision->Activate();
}

void CUIPartyWindow::CloseItemDivision() {
    if (!m_itemDivision) return;
    m_itemDivision->Deactivate();
    m_itemDivision.reset();
}

void CUIPartyWindow::OnDistributionModeNotice(int mode) {
    auto* kills = m_manager ? dynamic_cast<CUIPartyKillCount*>(m_manager->FindWindowById(CUIPartyKillCount::kWindowId))
                            : nullptr;
    // The kill counter window is required: without it the party's mode and the chat stay untouched
    // too.
    if (!kills) return;
    const int texts[3] = {7010, 7009, 7763};
    // Both array lookups depend on this range. A notice of 1 sets mode 1 in the counter and the
    // party and prints text 7009.
    const bool known = mode >= 0 && mode <= 2;
    if (known) {
        kills->SetMode(mode);
        if (party) party->distributionMode = mode;
    }
    hud::ChatLine(known ? hud::GameText(texts[mode]) : "", 6);
}

void CUIPartyWindow::Activate() {
    m_active = true;
    if (m_itemDivision) m_itemDivision->Activate();
}

void CUIPartyWindow::Deactivate() {
    m_active = false;
    // The children do not survive a close, so the window reopens without them; selectedRow is
    // kept.
    CloseItemDivision();
    CloseFindDialog();
}

void CUIPartyWindow::OnModelChanged(int change) {
    if (change == party::kLootMode) OnDistributionModeNotice(screens::KeptValue(kWindowId, change));
}
