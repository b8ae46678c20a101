/*
 * Draws the guild skill page and handles its input: a scrolling tree of skill icons by guild
 * level, two side columns, the point totals and the held-skill count. The page builds one icon per
 * row of kSkillTable, places the icons by level and passes mouse events to them after its own
 * controls. RefreshStates gives the icons their states, and those states decide what a click does
 * and how the picture is drawn. Scrolling takes effect in Show, which compares the scroll bar with
 * m_firstRow and lays the rows out again before drawing the icons. While one of the page's three
 * message boxes is open, the page and its icons ignore mouse moves and clicks.
 */
#include "Interface3/Guild/UIGuildSkill.h"
#include "tables/TextIds.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/CursorManagerClass.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlScrollBar.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/Guild/GuildWindowMgr3.h"
#include "Interface3/Guild/UIGuildSkillHelp.h"
#include "Interface3/Inventory/SmallExplain.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Skill/SkillData.h"
#include "Skill/SkillSlotManager.h"
#include "tables/GuildSkillInfoTable.h"
#include "tables/ReservedDef.h"

#include <algorithm>
#include <cstdio>

// (guild level, connector type, skill kind); rows 0-49 the tree, 50-67 the two side columns.
const CUIGuildSkill::Row CUIGuildSkill::kSkillTable[kIconCount] = {
    {2, 7, 36866}, {2, 1, 36865}, {2, 1, 36868}, {2, 1, 36869}, {2, 1, 36867}, {2, 0, 36924},
    {3, 1, 36872}, {3, 1, 36873}, {3, 1, 36874}, {3, 2, 36875},
    {4, 1, 36876}, {4, 1, 36879}, {4, 1, 36877}, {4, 2, 36880},
    {5, 4, 36882}, {5, 4, 36881}, {5, 4, 36885}, {5, 4, 36883}, {5, 2, 36884},
    {6, 6, 36887}, {6, 4, 36888}, {6, 4, 36889}, {6, 4, 36890}, {6, 4, 36891}, {6, 0, 36892},
    {7, 1, 36895}, {7, 1, 36898}, {7, 1, 36896}, {7, 2, 36897},
    {8, 1, 36899}, {8, 4, 36900}, {8, 4, 36901}, {8, 4, 36902}, {8, 4, 36903}, {8, 1, 36904}, {8, 2, 36905},
    {9, 1, 36912}, {9, 1, 36907}, {9, 1, 36908}, {9, 1, 36909}, {9, 1, 36910}, {9, 1, 36911}, {9, 2, 36913},
    {10, 7, 36922}, {10, 7, 36916}, {10, 7, 36917}, {10, 7, 36918}, {10, 7, 36919}, {10, 7, 36921}, {10, 0, 36920},
    {2, 2, 36925}, {3, 2, 36926}, {4, 2, 36927}, {5, 2, 36928}, {6, 2, 36929}, {7, 2, 36930}, {8, 2, 36934},
    {9, 2, 36935}, {10, 0, 36936},
    {2, 2, 36870}, {3, 2, 36871}, {4, 2, 36878}, {5, 2, 36886}, {6, 2, 36893}, {7, 2, 36894}, {8, 2, 36906},
    {9, 2, 36914}, {10, 0, 36915},
};

namespace {

// Connector pieces 1-5 drawn for each connector type 0-7 (bit n-1 = piece n).
constexpr uint8_t kConnectorPieces[8] = {0x00, 0x14, 0x10, 0x19, 0x18, 0x12, 0x08, 0x04};

// One image of a connector piece. image is added to CUIGuildSkill::kFirstPiece to find the
// control, and x and y are relative to the icon's top left corner, so negative x values lie to its
// left. A piece may use the same image twice, as image 1 is stacked at two heights.
struct PiecePart {
    int image, x, y;
};
// Each piece's decoration images (control 12 + image) at offsets from the icon's corner.
const std::vector<PiecePart> kPieceParts[5] = {
    {{0, -12, 22}, {1, -14, 0}, {1, -14, 12}, {2, -14, 24}},
    {{0, 38, 22}, {1, 46, 0}, {1, 46, 12}, {4, 48, 24}},
    {{0, 43, 22}},
    {{0, 43, 22}, {1, 46, 0}, {1, 46, 12}, {5, 48, 24}},
    {{1, 16, 56}},
};

// Null while there is no local player, so callers test the result before using it.
CSkillSlotManager* LocalSkills() { return g_pPlayerEntity ? &g_pPlayerEntity->GetSkillSlots() : nullptr; }

// Does nothing when the control is absent or is not a text box, because the cast then gives null.
void SetSkillTextBox(const CUIBase& page, int index, const std::string& text) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(page.GetControl(index))) box->SetText(text);
}

// The side columns' kinds and the excluded guild kinds do not count towards "%d/8".
bool CountsAsHeldGuildSkill(int kind) {
    // Kinds outside the guild range are dropped first, as the caller passes every learned skill of
    // the player.
    if (!GuildDataManager::IsGuildSkillKind(kind)) return false;
    // This range takes in the first side column of kSkillTable, 36925 to 36936. The case list
    // below is the second side column, whose kinds are scattered among the tree's, so a kind added
    // to that column must be listed here too or it raises the count.
    if (kind >= 36925 && kind <= 36939) return false;
    switch (kind) {
        case 36870: case 36871: case 36878: case 36886: case 36893: case 36894: case 36906: case 36914: case 36915:
            return false;
        default: return true;
    }
}

// Opens a box owned by the icon window id and returns it, or null when there is no box manager or
// no box was made. kind is what IsBoxOpen later looks for, so a new box kind must be added there
// as well if it is to block the page.
CUIMsgBox* OpenBox(int kind, const std::string& text, bool cancel) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    CUIMsgBox* box = boxes ? boxes->ShowMsgBox(CUIGuildSkillIcon::kWindowId, kind, 0, 0, 0, 0, 0, 0, text.c_str(), true,
                                               cancel, 120.0f)
                           : nullptr;
    if (box) box->PlaceAboveCentre();
    return box;
}

}  // namespace

// ---------------------------------------------------------------- one icon

CUIGuildSkillIcon::CUIGuildSkillIcon(CUIGuildSkill* owner, int level, int connector, uint16_t kind)
    : CUIBase(kWindowId), m_owner(owner), m_level(level), m_connector(connector), m_kind(kind) {
    // Each icon loads its own copy of the layout. With an unexpected number of controls the
    // control indices can't be relied on, so the children are not placed.
    LoadLayout("Guild_3_a.ui");
    if (GetControlCount() != size_t(kControlCount)) SetOpenable(false);
    else UpdateChildPositions();
}

// Tells whether the skill is offered at all, whatever its state. 36897 and 36920 never are. With
// content 121 on, only 36892 and 36913 are refused besides them. With it off, 36892, the first
// side column and all of levels 9 and 10 are refused: 36912 (level 9) needs the content, while
// 36895 (level 7) is offered either way.
bool CUIGuildSkillIcon::IsUsable() const {
    if (m_kind == 36897 || m_kind == 36920) return false;
    if (hud::ContentOn(121)) return m_kind != 36892 && m_kind != 36913;
    if (m_kind == 36892 || (m_kind >= 36925 && m_kind <= 36930) || (m_kind >= 36934 && m_kind <= 36936)) return false;
    return m_level != 9 && m_level != 10;
}

// Common guard of the mouse handlers. Icons scrolled out of view keep their old place in the
// layout, so without the m_shown test they could still react there.
bool CUIGuildSkillIcon::Ignored() const { return !m_shown || !IsOpenable() || CUIGuildSkill::IsBoxOpen(); }

// Asks for confirmation before learning or upgrading; nothing is learnt here. A skill that is
// already usable has no further step, and one without skill data has no name to show, so both
// return without a box.
void CUIGuildSkillIcon::AskLearn() {
    const SkillData* data = FindSkillData(m_kind);
    if (!data || m_state == kUsable) return;
    char text[256];
    std::snprintf(text, sizeof text, "%s %s", data->name, hud::GameText(m_state == kNotHeld ? 1905182 : 1905183));
    // The text carries only the skill's name, so the kind travels with the box as its extra value.
    if (CUIMsgBox* box = OpenBox(CUIGuildSkill::kLearnBox, text, true)) box->SetExtraValue(m_kind);
}

void CUIGuildSkillIcon::ShowCannotLearn() { OpenBox(CUIGuildSkill::kCannotLearnBox, hud::GameText(1905184), false); }

bool CUIGuildSkillIcon::OnLButtonDown() {
    if (Ignored()) return false;
    for (CUIControlBase* control : m_controls)
        if (control->OnLButtonDown()) return true;
    return false;
}

bool CUIGuildSkillIcon::OnMouseMove() {
    if (Ignored()) return false;
    // Cleared on each move and set again below only if the cursor is still over the picture; Draw
    // shows the explanation for as long as it is set.
    m_hover = false;
    const bool master = CUIGuildSkill::IsMaster();
    // Members who are not the master get mouse moves on the picture alone, so the learn and
    // upgrade buttons don't react to them, but the explanation still works.
    for (int i = 0; i < int(GetControlCount()); ++i)
        if (i == kPicture || master) GetControl(i)->OnMouseMove();
    if (GetControl(kPicture) && GetControl(kPicture)->IsMouseOver() && IsUsable()) m_hover = true;
    return HitTest();
}

// Acts on the control released, by state. For the picture, a usable skill is used and a held one
// only gives a chat line. Upgrade on a held skill or learn on one not held opens the question, or
// the refusal box if IsUsable says no. Upgrade on a skill not held gives a chat line. Other pairs
// just play the click and consume the event.
bool CUIGuildSkillIcon::OnLButtonUp() {
    if (Ignored() || !CUIGuildSkill::IsMaster()) return false;
    const int clicked = ReleasedControlIndex();
    if (clicked < 0) return false;
    hud::PlayUiSound("click.wav");
    if (clicked == kPicture && m_state == kUsable) {
        if (IsUsable())
            if (CSkillSlotManager* skills = LocalSkills()) skills->UseGuildSkill(m_kind);
    } else if (clicked == kPicture && m_state == kHeld) {
        hud::ChatLine(hud::GameText(1905169), 10);
    } else if ((clicked == kUpgrade && m_state == kHeld) || (clicked == kLearn && m_state == kNotHeld)) {
        IsUsable() ? AskLearn() : ShowCannotLearn();
    } else if (clicked == kUpgrade && m_state == kNotHeld) {
        hud::ChatLine(hud::GameText(1905170), 10);
    }
    return true;
}

bool CUIGuildSkillIcon::OnRButtonDown() {
    if (Ignored()) return false;
    if (IsUsable() && GetControl(kPicture)->OnRButtonDown()) return true;
    // A press that misses the picture still counts as handled when it lies on the icon, so the
    // page stops searching the other icons.
    return HitTest();
}

bool CUIGuildSkillIcon::OnRButtonUp() {
    if (Ignored()) return false;
    // A skill not held never passes the release to its picture, yet the HitTest below can still
    // return true. The page therefore checks the state again before it opens the explanation.
    if (m_state != kNotHeld && IsUsable() && GetControl(kPicture)->OnRButtonUp()) return true;
    return HitTest();
}

// The connector images belong to the page and are shared by all icons: each is moved to this icon
// and drawn at once, then moved again for the next. They can't be placed once in Layout for that
// reason.
void CUIGuildSkillIcon::DrawConnectors() {
    for (int piece = 0; piece < 5; ++piece) {
        // Masking with 7 keeps the index inside the eight-entry table. Type 3, for example, gives
        // 0x19, bits 0, 3 and 4, so pieces 1, 4 and 5 are drawn.
        if ((kConnectorPieces[m_connector & 7] & (1 << piece)) == 0) continue;
        for (const PiecePart& part : kPieceParts[piece]) {
            CUIControlBase* image = m_owner->GetControl(CUIGuildSkill::kFirstPiece + part.image);
            if (!image) continue;
            image->SetPosition(m_x + part.x, m_y + part.y);
            image->Show();
        }
    }
}

void CUIGuildSkillIcon::Draw() {
    DrawConnectors();
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    gfx::Texture* picture = textures ? textures->GetTexture(m_kind) : nullptr;
    // The texture is looked up by the skill kind itself. A skill not held gets no picture here, a
    // held one is drawn with a colour applied, and a usable one is drawn plain.
    if (render && picture && m_state != kNotHeld) {
        const gfx::Rect source{0, 0, 32, 32};
        if (m_state == kHeld)
            render->DrawTextureRectColor(picture, source, float(m_x), float(m_y), 2, 0xAA646464u, 0.0f, 1.0f);
        else
            render->DrawTextureRect(picture, source, float(m_x), float(m_y), 2);
    }
    // The cooldown comes from the local player's own skill slot, so it is drawn for the master
    // only. It goes over the picture but under the controls that follow.
    if (m_state == kUsable && CUIGuildSkill::IsMaster())
        if (CSkillSlotManager* skills = LocalSkills())
            if (const SkillSlotEntry* held = skills->GetSkill(m_kind))
                if (CUICoolingTimeImage* cooling = CUICoolingTimeImage::Find()) cooling->DrawSlotCooldown(*held, m_x, m_y);
    ShowImagesAndControls();
    if (m_hover)
        if (CSkillSlotManager* skills = LocalSkills()) skills->ShowGuildSkillExplain(m_kind);
}

// ---------------------------------------------------------------- the page

CUIGuildSkill::CUIGuildSkill(CGuildWindowMgr3* owner) : CUIBase(kWindowId), m_owner(owner) {
    LoadLayout("Guild_3_new.ui");
    // The rest of the class uses controls by fixed index and often without a null test. On a
    // mismatch m_ready stays false and no icons are created, which is why the handlers test
    // m_ready before they touch the icons.
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    m_ready = true;
    UpdateChildPositions();
    for (int i = 0; i < kIconCount; ++i)
        m_icons[size_t(i)] = new CUIGuildSkillIcon(this, kSkillTable[i].level, kSkillTable[i].connector, kSkillTable[i].kind);
    if (auto* scroll = dynamic_cast<CUIControlScrollBar*>(GetControl(kScroll))) scroll->SetRange(0, kRowCount, kVisibleRows, 0);
    // Offset of each level's row from the top of its area; index 0 is level 2. The offsets and the
    // icon size below must be set before Layout, which reads both.
    for (int row = 0; row < kRowCount; ++row) m_rowOffsets[size_t(row)] = 15 + kRowStep * row;
    m_iconWidth = m_icons[0]->GetWidth();
    m_iconHeight = m_icons[0]->GetHeight();
    Layout();
    ShowSkillPoints();
    ShowGuildPoints();
}

CUIGuildSkill::~CUIGuildSkill() {
    for (CUIGuildSkillIcon* icon : m_icons) delete icon;
}

bool CUIGuildSkill::IsMaster() { return g_pPlayerEntity && g_pPlayerEntity->IsGuildMaster(); }

bool CUIGuildSkill::IsBoxOpen() {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    return boxes && (boxes->HasBoxOfKind(kResetBox) || boxes->HasBoxOfKind(kLearnBox) ||
                     boxes->HasBoxOfKind(kCannotLearnBox));
}

// Clamped so that the last page of rows still fills the view; without a scroll bar the page stays
// at the top.
int CUIGuildSkill::ScrollPosition() const {
    auto* scroll = dynamic_cast<CUIControlScrollBar*>(GetControl(kScroll));
    return scroll ? std::clamp(scroll->GetPos(), 0, kRowCount - kVisibleRows) : 0;
}

// Places the tree icons. It relies on kSkillTable keeping the rows of one level together, since
// the column restarts whenever the level changes.
void CUIGuildSkill::LayoutRows() {
    const CUIControlBase* tree = GetControl(kTreeArea);
    const int pieceWidth = GetControl(kFirstPiece)->GetWidth();
    // Centres the widest row, seven icons with six connectors between them, in the tree area.
    const int originX = tree->GetX() + ((tree->GetWidth() - 7 * m_iconWidth - 6 * pieceWidth) >> 1);
    const int originY = tree->GetY() - m_firstRow * kRowStep;
    int level = -1, column = 0;
    for (int i = 0; i < kTreeRows; ++i) {
        const Row& row = kSkillTable[i];
        if (row.level != level) {
            level = row.level;
            column = 0;
        }
        // Centres the shorter rows: icons are 60 apart, so each one fewer than seven adds 30.
        // Level 3 has four icons and gets (7 - 4) * 30 = 90, level 5 has five and gets 60.
        // Changing the number of icons in a level means changing its indent here.
        const int indent = (level == 2 || level == 6) ? 30 : (level == 3 || level == 4 || level == 7) ? 90 : level == 5 ? 60 : 0;
        m_icons[size_t(i)]->SetPosition(originX + column * 60 + indent, originY + m_rowOffsets[size_t(level - 2)]);
        ++column;
    }
}

void CUIGuildSkill::Layout() {
    LayoutRows();
    const CUIControlBase* side = GetControl(kSideArea);
    // Equal gaps left of, between and right of the two columns. With an area 100 wide and icons of
    // 32 the gap is 12, putting the columns at 12 and 56.
    const int gap = (side->GetWidth() - 2 * m_iconWidth) / 3;
    int x = side->GetX() + gap;
    const int y = side->GetY() - m_firstRow * kRowStep;
    for (int i = kTreeRows; i < kIconCount; ++i) {
        m_icons[size_t(i)]->SetPosition(x, y + m_rowOffsets[size_t(kSkillTable[i].level - 2)]);
        // Level 10 ends the first side column, so the next entry starts the second. The step
        // brings x to the area's right edge less one gap and one icon; the very last entry has no
        // successor and needs no step.
        if (kSkillTable[i].level == 10 && i < kIconCount - 1) x += side->GetWidth() - 2 * gap - m_iconWidth;
    }
    const CUIControlBase* labels = GetControl(kLabelArea);
    const CUIControlBase* first = GetControl(kFirstRowLabel);
    for (int row = 0; row < kRowCount; ++row)
        if (CUIControlBase* label = GetControl(kFirstRowLabel + row))
            label->SetPosition(labels->GetX() + (labels->GetWidth() - first->GetWidth()) / 2,
                               labels->GetY() + (m_iconHeight - first->GetHeight()) / 2 - m_firstRow * kRowStep +
                                   m_rowOffsets[size_t(row)]);
    for (CUIGuildSkillIcon* icon : m_icons) {
        // Levels start at 2, so first row 3 shows levels 5 to 9. Icons outside the window are
        // closed to input as well as hidden.
        const bool shown = icon->GetLevel() >= m_firstRow + 2 && icon->GetLevel() <= m_firstRow + 6;
        icon->SetShown(shown);
        icon->SetOpenable(shown);
    }
}

void CUIGuildSkill::SetPosition(int x, int y) {
    MoveAndPlace(x, y);
    // The icons and row offsets exist only once the constructor has set m_ready; before that only
    // the page itself is moved.
    if (m_ready) Layout();
}

// Only the master sees the totals, so for others the box is left untouched.
void CUIGuildSkill::ShowSkillPoints() {
    if (!IsMaster() || !g_pGuildDataMgr) return;
    m_shownSkillPoints = g_pGuildDataMgr->GetGuildSkillPoints();
    SetSkillTextBox(*this, kSkillPoints, std::to_string(m_shownSkillPoints));
}

void CUIGuildSkill::ShowGuildPoints() {
    // Skips the text update when the total is the one already shown, unlike the skill points,
    // which are rewritten on each call.
    if (!IsMaster() || !g_pGuildDataMgr || g_pGuildDataMgr->GetGuildPoints() == m_shownGuildPoints) return;
    m_shownGuildPoints = int(g_pGuildDataMgr->GetGuildPoints());
    SetSkillTextBox(*this, kGuildPoints, std::to_string(m_shownGuildPoints));
}

// The master's states come from the guildValue of the local skill slots, everyone else's from the
// guild data, because only the master is treated as holding the skills. In both cases a value
// other than 1 or 2 becomes 0.
void CUIGuildSkill::RefreshStates() {
    if (!m_ready) return;
    const bool master = IsMaster();
    CSkillSlotManager* skills = LocalSkills();
    for (CUIGuildSkillIcon* icon : m_icons) {
        if (master) {
            // A master whose slots lost the skill keeps the icon's state until the guild data says otherwise.
            if (const SkillSlotEntry* held = skills ? skills->GetSkill(icon->GetKind()) : nullptr)
                icon->SetState(held->guildValue == 1 || held->guildValue == 2 ? held->guildValue : 0);
        } else {
            const int state = g_pGuildDataMgr ? g_pGuildDataMgr->GetGuildSkillLevel(icon->GetKind()) : 0;
            icon->SetState(state == 1 || state == 2 ? state : 0);
        }
    }
}

void CUIGuildSkill::Refresh() {
    if (g_pGuildDataMgr) SetSkillTextBox(*this, kGuildName, g_pGuildDataMgr->GetGuildName());
    ShowSkillPoints();
    RefreshStates();
    ShowGuildPoints();
}

// Counts for the "%d/8" text and the row of marks. It reads the local player's learned skills
// rather than the icon states, and skips empty entries.
int CUIGuildSkill::CountHeldSkills() const {
    CSkillSlotManager* skills = LocalSkills();
    if (!skills) return 0;
    int count = 0;
    for (const auto& [kind, entry] : skills->LearnedSkills())
        if (entry && CountsAsHeldGuildSkill(kind)) ++count;
    return count;
}

void CUIGuildSkill::AskResetSkills() {
    if (!m_ready || IsBoxOpen()) return;
    CGuildSkillInfoTable* table = CGuildSkillInfoTable::GetInstance();
    // The price follows the single highest casting cost among the usable skills, not their sum.
    // Costs of 100 and 300 with a factor of 5 give 300 * 5 = 1500. When no usable skill has a cost
    // there is nothing to charge for, and no box opens.
    int64_t largest = 0;
    for (CUIGuildSkillIcon* icon : m_icons)
        if (icon->GetState() == CUIGuildSkillIcon::kUsable)
            if (const CGuildSkillInfo* info = table ? table->Find(icon->GetKind()) : nullptr)
                largest = std::max<int64_t>(largest, info->CastingCost);
    if (largest <= 0) return;
    // Group 3, sub-key 3: KEY_GUILDSKILL / SKEY_GUILDSKILL_INIT_PRICE, the price per unit of casting cost.
    CReservedDef* reserved = CReservedDef::GetInstance();
    const int64_t factor = reserved ? reserved->GetInt(3, 3) : -1;
    CUIMsgBox* box = OpenBox(kResetBox, hud::GameText(1905180), true);
    if (!box) return;
    char line[256];
    // The product is 64-bit, hence the cast to match %lld.
    std::snprintf(line, sizeof line, "%s: %lld %s", hud::GameText(1905181), static_cast<long long>(largest * factor),
                  hud::GameText(texts::kMoneyUnit));
    box->SetMessage(line, 13);
    box->SetMessage(hud::GameText(2811), 13);
}

// ---------------------------------------------------------------- input and drawing

bool CUIGuildSkill::OnLButtonDown() {
    if (!m_ready || IsBoxOpen()) return false;
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonDown()) continue;
        if (i == kTitle) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            // Keeps the distance from the cursor to the page's corner, which OnMouseMove passes on
            // for dragging the window group by its title.
            m_dragX = x - m_x;
            m_dragY = y - m_y;
        }
        return true;
    }
    // Only the master can pick up a skill to carry it with the mouse.
    if (!IsMaster()) return false;
    for (CUIGuildSkillIcon* icon : m_icons) {
        if (!icon->OnLButtonDown()) continue;
        CSkillSlotManager* skills = LocalSkills();
        // What is handed over is a pointer to the slot entry, so the carried skill is the entry
        // itself. The press counts as handled even when the slots don't hold the skill.
        if (SkillSlotEntry* held = skills ? skills->GetSkill(icon->GetKind()) : nullptr) {
            hud::PlayUiSound("pickup.wav");
            if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetPickedSkill(held);
        }
        return true;
    }
    return false;
}

bool CUIGuildSkill::OnLButtonUp() {
    if (!m_ready || IsBoxOpen()) return false;
    const int clicked = ReleasedControlIndex();
    CUIMgr* ui = CUIMgr::GetInstance();
    if (clicked >= 0) {
        hud::PlayUiSound("click.wav");
        switch (clicked) {
            case kClose: if (ui) ui->CloseWindow(CGuildWindowMgr3::kWindowId); break;
            case kMemberTab: if (m_owner) m_owner->ShowPage(CGuildWindowMgr3::kMemberPage); break;
            case kMessageTab: if (m_owner) m_owner->ShowPage(CGuildWindowMgr3::kMessagePage); break;
            case kHelpTab: if (m_owner) m_owner->ShowPage(CGuildWindowMgr3::kHelpPage); break;
            case kReset: if (IsMaster()) AskResetSkills(); break;
            case kHelp: if (ui) ui->OpenWindow(CUIGuildSkillHelp::kWindowId, 0); break;
            case kSkillPointBuy: if (ui) ui->OpenWindow(440, 0); break;
            case kGuildPointBuy: if (ui) ui->OpenWindow(441, 0); break;
            default: break;
        }
        return true;
    }
    if (!IsMaster()) return false;
    for (CUIGuildSkillIcon* icon : m_icons)
        if (icon->OnLButtonUp()) {
            // A click on an icon may have used a skill, so the points are read again straight
            // away.
            ShowSkillPoints();
            return true;
        }
    return false;
}

bool CUIGuildSkill::OnMouseMove() {
    if (!m_ready || IsBoxOpen()) return false;
    const int kept = m_firstRow;
    DragGroupByTitle(m_dragX, m_dragY, m_owner);
    if (auto* scroll = dynamic_cast<CUIControlScrollBar*>(GetControl(kScroll)); scroll && m_firstRow != kept)
        scroll->SetPos(kept);
    // Repeated on every move so the cursor keeps the picture of the carried skill; only an entry
    // with guildValue 2 changes it.
    if (IsMaster())
        if (CMouseHandler* mouse = CMouseHandler::GetInstance())
            if (SkillSlotEntry* carried = mouse->GetPickedSkill(); carried && carried->guildValue == 2)
                if (CursorManagerClass* cursor = CursorManagerClass::GetInstance(); cursor && CUITextureMgr::GetInstance())
                    cursor->SetCursorTexture(CUITextureMgr::GetInstance()->GetSkillIconRef(carried->kind));
    // Every icon gets the move, with no stop at the first hit, because each must clear its own
    // hover flag when the cursor leaves it.
    for (CUIGuildSkillIcon* icon : m_icons) icon->OnMouseMove();
    return HitTest();
}

bool CUIGuildSkill::OnRButtonDown() {
    if (!m_ready || IsBoxOpen()) return false;
    for (CUIGuildSkillIcon* icon : m_icons)
        if (icon->OnRButtonDown()) return true;
    return false;
}

bool CUIGuildSkill::OnRButtonUp() {
    if (!m_ready || IsBoxOpen()) return false;
    for (CUIGuildSkillIcon* icon : m_icons) {
        if (!icon->OnRButtonUp()) continue;
        // The release is consumed, but a skill not held has no explanation window to open.
        if (icon->GetState() == CUIGuildSkillIcon::kNotHeld) return true;
        CUIMgr* ui = CUIMgr::GetInstance();
        auto* explain = ui ? dynamic_cast<CSkillExplain*>(ui->FindWindowById(CSkillExplain::kWindowId)) : nullptr;
        CSkillSlotManager* skills = LocalSkills();
        const SkillSlotEntry* held = IsMaster() && skills ? skills->GetSkill(icon->GetKind()) : nullptr;
        // Other members have no slot entry to read here, so the explanation gets level 0 for them.
        // The skill is set before the window opens, so that it opens on the right one.
        if (explain) explain->SetSkill(icon->GetKind(), held ? held->level : 0);
        hud::PlayUiSound("openwindow.wav");
        if (ui) ui->OpenWindow(CSkillExplain::kWindowId, 0);
        return true;
    }
    return false;
}

// Only moves the scroll bar; the rows follow at the next Show.
bool CUIGuildSkill::OnMouseWheel(int delta) {
    CUIControlBase* scroll = GetControl(kScroll);
    return scroll && scroll->OnMouseWheel(delta);
}

void CUIGuildSkill::Show() {
    if (!m_ready) return;
    const bool master = IsMaster();
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (int i = 0; i < int(GetControlCount()); ++i) {
        // These controls are templates or need placing first: connector pieces are drawn by the
        // icons, and the row labels, band and held mark further down.
        if ((i >= kFirstPiece && i <= kFirstRowLabel + kRowCount - 1) || (i >= kRowBand && i <= kHeldMark)) continue;
        if (!master && (i == kSkillPoints || i == kReset || i == kGuildPoints)) continue;
        DrawControl(GetControl(i));
    }
    // The one place where m_firstRow changes. It must come before the band and the icons, which
    // are placed from it.
    if (ScrollPosition() != m_firstRow) {
        m_firstRow = ScrollPosition();
        Layout();
    }
    if (CUIControlBase* band = GetControl(kRowBand)) {
        const CUIControlBase* tree = GetControl(kTreeArea);
        // Bands go on every second row, counted from the first level rather than from the top of
        // the view, so the stripes move with the rows. One control is reused for all of them and
        // drawn before the icons so that it lies behind.
        for (int row = 0; row < kRowCount; row += 2) {
            if (row < m_firstRow || row >= m_firstRow + kVisibleRows) continue;
            // Centres the band on the icons' height: a band 50 high with icons of 32 starts 9
            // above them.
            band->SetPosition(GetControl(kLabelArea)->GetX(), tree->GetY() - m_firstRow * kRowStep + m_rowOffsets[size_t(row)] -
                                                                    (band->GetHeight() - m_iconHeight) / 2);
            DrawControl(band);
        }
    }
    for (CUIGuildSkillIcon* icon : m_icons)
        if (icon->IsShown()) icon->Draw();
    const int held = CountHeldSkills();
    char count[32];
    std::snprintf(count, sizeof count, "%d/8", held);
    SetSkillTextBox(*this, kHeldCount, count);
    DrawControl(GetControl(kHeldCount));
    if (CUIControlBase* mark = GetControl(kHeldMark)) {
        const CUIControlBase* anchor = GetControl(kHeldAnchor);
        // One mark per counted skill, the same control drawn again one pixel past the previous
        // one.
        for (int i = 0; i < held; ++i) {
            mark->SetPosition(anchor->GetX() + anchor->GetWidth() + 5 + i * (mark->GetWidth() + 1), anchor->GetY() + 1);
            DrawControl(mark);
        }
    }
    for (int row = m_firstRow; row < m_firstRow + kVisibleRows && row < kRowCount; ++row)
        DrawControl(GetControl(kFirstRowLabel + row));
}

void CUIGuildSkill::Activate() {
    for (CUIGuildSkillIcon* icon : m_icons)
        if (icon) icon->Activate();
    CUIBase::Activate();
    // Brings the name, skill points and states up to date on opening, since they may have changed
    // while the page was closed.
    if (g_pGuildDataMgr) SetSkillTextBox(*this, kGuildName, g_pGuildDataMgr->GetGuildName());
    ShowSkillPoints();
    RefreshStates();
}

void CUIGuildSkill::Deactivate() {
    for (CUIGuildSkillIcon* icon : m_icons)
        if (icon) icon->Deactivate();
    CUIBase::Deactivate();
}
