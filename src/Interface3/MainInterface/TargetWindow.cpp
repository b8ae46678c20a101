/*
 * Follows the local player's selected entity through a frame window and closes itself once that
 * entity can't be found. Update turns the target's grade into a vertical offset and a grade
 * picture, while DrawTarget looks the target up again and paints the frame, name, level, bars and
 * icon rows from its current data. No entity pointer is kept between calls; the player's selector
 * is the shared state, and Deactivate clears it. m_baseX and m_baseY hold the ungraded position
 * that ApplyGrade offsets from. Activate must run before the first Update of an opening, so that
 * the grade is applied afresh.
 */
#include "Interface3/MainInterface/TargetWindow.h"

#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/PvPBattlefieldState.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UISkillStateMgr.h"
#include "Guild/GuildDataManager.h"
#include "Skill/PartyMgr.h"
#include "Skill/SkillData.h"
#include "Skill/SkillSlotManager.h"
#include "Text/FontClass.h"
#include "tables/ExpTable.h"
#include "tables/RegionMgr.h"
#include "tables/ReservedDef.h"

#include <cmath>
#include <cstdio>

namespace {

// Indexes into the controls of the layout, so they depend on its order. Controls 0 (close button),
// 2 (name) and 7 to 9 (grade pictures) are also addressed by plain number further down.
constexpr int kTargetLifeBar = 3, kTargetManaBar = 4, kHonorMark = 5, kLevelBox = 6, kFirstGradePicture = 7;

// An entity without a status record counts as level 0, which the level comparisons below then use
// like a real level.
int LevelOf(NetEntityClass2& entity) {
    const CharacterStatusRecord* status = entity.GetStatus();
    return status ? status->level : 0;
}

// The right and bottom edges are excluded, so adjoining cells never both match: with x 100 and
// size 22, cursor columns 100 to 121 hit and 122 belongs to the next cell.
bool CursorInCell(int x, int y, int size) {
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    return cx >= x && cx < x + size && cy >= y && cy < y + size;
}

float Distance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// The layout must have exactly kLayoutControls controls. Otherwise the window is marked as not
// openable and the constructor stops before it touches the grade pictures.
CTargetWindow::CTargetWindow(CUIMgr* manager, int x, int y, int width, int height, int windowId)
    : CUIBase(windowId, x, y, width, height), m_manager(manager) {
    if (CReservedDef* reserved = CReservedDef::GetInstance())
        m_honorLevelDiff = reserved->GetInt(CReservedDef::GetKeyIndex("KEY_HONOR_REWARD_LEVEL_DIFF"),
                                            CReservedDef::GetSubKeyIndex("SKEY_HONOR_REWARD_LEVEL_DIFF"));
    // Without a renderer there is no root path to load from, so the table stays null and
    // GetMonsterLevelColour falls back to row 13 where it would need it.
    if (g_pNuvor3D) m_expTable = std::make_unique<CExpTable>((std::string(g_pNuvor3D->GetRootPath()) + "\\data").c_str());
    LoadLayoutKeepingRect(windowId == kSecondWindowId ? "TargetWindow_3.ui" : "TargetWindow.ui");
    if (GetControlCount() != kLayoutControls) {
        SetOpenable(false);
        return;
    }
    // GetControl's result is used without a null test here, which relies on the control count
    // checked just above.
    for (int i = kFirstGradePicture; i < kFirstGradePicture + 3; ++i) GetControl(i)->SetVisible(false);
    m_baseX = x;
    m_baseY = y;
}

CTargetWindow::~CTargetWindow() = default;

void CTargetWindow::SetExpTable(std::unique_ptr<CExpTable> table) { m_expTable = std::move(table); }

// The new position also becomes the base for the grade offset, so a later ApplyGrade counts from
// here and not from the old place.
void CTargetWindow::SetRect(int x, int y, int width, int height) {
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    m_baseX = x;
    m_baseY = y;
    UpdateChildPositions();
}

// Pairs with Deactivate: deferredToTarget is 1 while this window is active, and DrawTarget then
// draws the skill state window's deferred part.
void CTargetWindow::Activate() {
    if (hud::ContentOn(210) && m_manager)
        if (auto* states = dynamic_cast<CUISkillStateMgr*>(m_manager->FindWindowById(CUISkillStateMgr::kWindowId)))
            states->deferredToTarget = 1;
    // 4 lies outside the grades 0 to 3, so the next Update sees a difference for any of them, even
    // grade 0, and runs ApplyGrade.
    m_gradeState = 4;
    m_active = true;
}

// Hands the screen place over to the other target window, then drops the selection, so a window
// opened in its stead appears where this one stood.
void CTargetWindow::Deactivate() {
    m_active = false;
    // Any id other than the two target windows gives 0, which skips the hand-over.
    const int otherId = GetId() == kWindowId ? kSecondWindowId : GetId() == kSecondWindowId ? kWindowId : 0;
    if (CUIBase* other = otherId && m_manager ? m_manager->FindWindowById(otherId) : nullptr) {
        // Centres the other window on this one: at x 100 with width 300, a window 200 wide goes to
        // 150. The snap comes afterwards because the different width may change how it meets the
        // screen edge.
        int x = m_x + (m_width - other->GetWidth()) / 2, y = m_y;
        SnapToScreenEdges(x, y, other->GetWidth(), other->GetHeight());
        other->SetRect(x, y, other->GetWidth(), other->GetHeight());
    }
    // Closing the window also ends the attack and the selection. If the id stayed set, FindTarget
    // could still return the entity after the window is gone.
    if (CPlayer* player = g_pPlayerEntity)
        if (TargetSelectClass* select = player->GetTargetSelect()) {
            select->StopAttack();
            select->ClearTargetId();
        }
    m_noticePending = true;
    if (hud::ContentOn(210) && m_manager)
        if (auto* states = dynamic_cast<CUISkillStateMgr*>(m_manager->FindWindowById(CUISkillStateMgr::kWindowId)))
            states->deferredToTarget = 0;
}

bool CTargetWindow::OnLButtonDown() {
    return IsMouseInRect() && hud::PressAndStartDrag(*this, 1, m_dragX, m_dragY);
}

// Moves the window while a drag is held, and passes the movement to the controls whether or not
// one is.
bool CTargetWindow::OnMouseMove() {
    if (int x = 0, y = 0; hud::HeldDragPosition(*this, 1, m_dragX, m_dragY, x, y)) {
        m_x = x;
        m_y = y;
        UpdateChildPositions();
    }
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return false;
}

// The first control that accepts the release ends the search. Only control 0 has an effect of its
// own here, closing the window; a release that no control takes returns false.
bool CTargetWindow::OnLButtonUp() {
    if (!IsMouseInRect()) return false;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonUp()) continue;
        if (i == 0) {
            hud::PlayUiSound("click.wav");
            if (m_manager) m_manager->CloseWindow(GetId());
        }
        return true;
    }
    return false;
}

// Looked up anew on each call, because the entity can leave the scene while its id is still
// selected. An entity that isn't a NetEntityClass2 also gives null.
NetEntityClass2* CTargetWindow::FindTarget() {
    CPlayer* player = g_pPlayerEntity;
    TargetSelectClass* select = player ? player->GetTargetSelect() : nullptr;
    if (!select || !g_pSceneGraph || select->GetTargetId().IsNull()) return nullptr;
    return dynamic_cast<NetEntityClass2*>(g_pSceneGraph->FindEntity(select->GetTargetId()));
}

void CTargetWindow::Update(float seconds) {
    (void)seconds;
    NetEntityClass2* target = FindTarget();
    if (!target) {
        // The close is requested through CloseWindowLater because this window is still inside its
        // own Update.
        if (m_manager) m_manager->CloseWindowLater(GetId());
        return;
    }
    const int kind = target->GetKind();
    // Only kinds 3 and 4 carry a grade here; others use state 0, which hides the pictures and puts
    // the window at its base height.
    const int wanted = kind == 3 || kind == 4 ? target->auraGrade : 0;
    if (wanted != m_gradeState) {
        m_gradeState = wanted;
        ApplyGrade();
    }
}

// Offsets are added to m_baseY, never to the current m_y, so changes don't add up: with base 10,
// grade 3 gives 34 and a later grade 1 gives 13.
void CTargetWindow::ApplyGrade() {
    CUIControlBase* pictures[3] = {GetControl(7), GetControl(8), GetControl(9)};
    if (!pictures[0] || !pictures[1] || !pictures[2]) return;
    static constexpr int kOffsets[4] = {0, 3, 10, 24};
    // Keeps the index into kOffsets in range. Any other state, such as the 4 set by Activate,
    // leaves position and pictures as they are.
    if (m_gradeState < 0 || m_gradeState > 3) return;
    m_y = m_baseY + kOffsets[m_gradeState];
    for (int i = 0; i < 3; ++i) pictures[i]->SetVisible(m_gradeState == i + 1);
    UpdateChildPositions();
}

// Rows are colour numbers shared with NameColourRow and GetMonsterLevelColour. Row 13, their
// neutral result, has no case and comes out white through the default.
uint32_t CTargetWindow::NameColour(int row) {
    switch (row) {
        case 5: return 0xFF808080u;
        case 12: return 0xFF800080u;
        case 14: return 0xFFFF0000u;
        case 15: return 0xFF00FF00u;
        case 16: return 0xFF0000FFu;
        case 17: return 0xFFFFFF00u;
        case 18: return 0xFFFF8000u;
        case 34: return 0xFFAB64F4u;
        default: return 0xFFFFFFFFu;
    }
}

// The order of the tests forms the bands. For a local level of 50, monsters up to 40 give row 5,
// 41 to 46 row 15, 47 to 49 row 16, 50 row 13, 51 and 52 row 17, and 60 or more row 12. Levels 53
// to 59 are left for the experience table to decide.
int CTargetWindow::GetMonsterLevelColour(int level) const {
    CPlayer* player = g_pPlayerEntity;
    const int local = player ? LevelOf(*player) : 0;
    const int d = local - level;
    if (d > 9) return 5;
    if (d < -9) return 12;
    if (d >= 4) return 15;
    if (d >= 1) return 16;
    if (d == 0) return 13;
    if (d >= -2) return 17;
    // Reached only for monsters 3 to 9 levels above the player. Row 14 (red) means the monster
    // level's monsterExp exceeds the maxExp of the player's level, otherwise it is row 18
    // (orange); a missing table or level row gives the neutral 13.
    const CExpLevelInfo* mine = m_expTable ? m_expTable->GetLevelInfo(local) : nullptr;
    const CExpLevelInfo* theirs = m_expTable ? m_expTable->GetLevelInfo(level) : nullptr;
    if (!mine || !theirs) return 13;
    return mine->maxExp < theirs->monsterExp ? 14 : 18;
}

// Strict comparison: with a difference of 10 and a local level of 50, a player of level 39 counts
// as low but one of level 40 doesn't.
bool CTargetWindow::IsLowLevelPlayer(NetEntityClass2& target) const {
    CPlayer* player = g_pPlayerEntity;
    return player && target.GetKind() == 3 && LevelOf(target) + m_honorLevelDiff < LevelOf(*player);
}

// Later blocks overwrite earlier ones, so their order is the priority: level colour, then war
// area, then battlefield enemy, then low-level player.
int CTargetWindow::NameColourRow(NetEntityClass2& target) const {
    int row = 13;
    if (target.GetKind() == 4) row = GetMonsterLevelColour(LevelOf(target));
    CPlayer* player = g_pPlayerEntity;
    CRegionMgr* regions = CRegionMgr::GetInstance();
    // Inside a war area the level colour is always replaced, for monsters too, since the last
    // branch sets 13 again. Own guild wins over allied guild, that over party, and that over the
    // zone timer.
    if (regions && regions->IsInOccupationWarArea(target.position)) {
        auto* other = dynamic_cast<CPlayer*>(&target);
        const uint32_t guild = other ? other->GetGuildId() : 0;
        CPartyMgr* party = player ? player->GetParty() : nullptr;
        if (!g_pGuildDataMgr)
            row = 13;
        else if (g_pGuildDataMgr->IsMyGuild(guild))
            row = 15;
        else if (g_pGuildDataMgr->IsAllyGuild(guild))
            row = 34;
        else if (party && party->IsMember(target.GetId()))
            row = 17;
        else if (other && other->zoneTimerElapsed > CPlayer::GetRegionTimeLimit(other))
            row = 18;
        else
            row = 13;
    }
    if (PvPBattlefieldState::IsEnemyPlayer(target.GetId(), false)) row = 14;
    // Comes last on purpose of priority: a battlefield enemy who is also a low-level player shows
    // row 17 (yellow), not row 14 (red).
    if (IsLowLevelPlayer(target)) row = 17;
    return row;
}

bool CTargetWindow::HasLevelText(int kind) {
    switch (kind) {
        case 3: case 4: case 5: case 11: case 27: case 49: case 51: case 62: case 71: case 76: return true;
        default: return false;
    }
}

// Kind 65 is the one kind with bars but no level text.
bool CTargetWindow::HasBars(int kind) { return HasLevelText(kind) || kind == 65; }

bool CTargetWindow::HasIcons(int kind) { return kind == 3 || kind == 4 || kind == 65 || kind == 71; }

bool CTargetWindow::HidesBarsAndIcons(NetEntityClass2& target) {
    const int authority = target.GetAuthorityLevel();
    return target.GetKind() == 3 && authority >= 11 && authority <= 199;
}

// The first matching rule wins. Party members show their real level before the kind is considered,
// and a local player with authority sees the level of all remaining kinds. Otherwise only monsters
// less than 10 levels above the player are readable: at level 50, a monster of 59 shows "59" and
// one of 60 shows "?". Players outside the party show "?" too.
std::string CTargetWindow::LevelText(NetEntityClass2& target) {
    const int kind = target.GetKind();
    // A graded target has no level text at all; its grade picture is shown instead.
    if (!HasLevelText(kind) || target.auraGrade != 0) return {};
    const int level = LevelOf(target);
    CPlayer* player = g_pPlayerEntity;
    CPartyMgr* party = player ? player->GetParty() : nullptr;
    if (party && party->IsMember(target.GetId())) return std::to_string(level);
    if (kind == 11) return "0";
    if (player && player->GetAuthorityLevel() >= 1) return std::to_string(level);
    if (kind == 4 && player && level < LevelOf(*player) + 10) return std::to_string(level);
    return "?";
}

// The control serves as position and full size only; the texture is drawn with a reduced width
// from its left edge. With a width of 200 and 300 of 400 life, 150 pixels are drawn. A maximum
// below 1 draws nothing, which also avoids a division by zero.
void CTargetWindow::DrawBar(int controlIndex, int value, int maximum) {
    auto* image = dynamic_cast<CUIControlImage*>(GetControl(controlIndex));
    if (!image || maximum < 1) return;
    gfx::Texture* texture = InterfaceImageTexture(image->GetImageId());
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (!texture || !batcher) return;
    // Life above its maximum draws at most the whole control.
    int width = int(float(value) * (float(image->GetWidth()) / float(maximum)));
    if (width > image->GetWidth()) width = image->GetWidth();
    if (width < 0) width = 0;
    batcher->DrawTextureRect(texture, gfx::Rect{0, 0, width, image->GetHeight()}, float(image->GetX()),
                             float(image->GetY()), 2);
}

// Places cells from left to right below the frame: first toggles, then beneficial affects in the
// same rows, then the remaining affects from a new row. The cursor test uses the same x and y as
// the drawing, so next() must come after both.
void CTargetWindow::DrawIcons(NetEntityClass2& target) {
    CUITextureMgr* icons = CUITextureMgr::GetInstance();
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    int x = m_x, y = m_y + m_height;
    auto next = [&]() {
        x += kIconCell;
        // Wraps when a whole cell no longer fits: a window 220 wide takes ten cells of 22, and the
        // eleventh starts the next row.
        if (x + kIconCell > m_x + m_width) {
            x = m_x;
            y += kIconCell;
        }
    };
    auto draw = [&](gfx::Texture* texture) {
        if (texture && batcher) batcher->DrawTexture(texture, float(x), float(y), 2);
    };
    CSkillSlotManager& skills = target.GetSkillSlots();
    // Raw toggle records of 14 bytes each. The buffer size and the stride in the loop must change
    // together with the record size.
    uint8_t toggles[kMaxRecords * 14];
    // While the local player's speed override holds, only the harmful row is shown.
    const bool beneficialRows = !(g_pPlayerEntity && g_pPlayerEntity->speedOverride);
    const int toggleCount = beneficialRows ? skills.GetActiveToggles(toggles, kMaxRecords, 2) : 0;
    for (int i = 0; i < toggleCount; ++i) {
        const uint8_t* r = toggles + size_t(i) * 14;
        // Bytes 0 and 1 hold the skill id, low byte first, so 0x2C 0x01 reads as 300. Byte 2 is
        // passed on as the level for the explanation.
        const uint16_t kind = uint16_t(r[0] | r[1] << 8);
        const SkillData* data = FindSkillData(kind);
        // Skipped toggles leave before next(), so they take up no cell. A missing texture, in
        // contrast, still uses one.
        if (!data || (data->Type == 144 && kind != 16429 && kind != 556)) continue;
        draw(icons ? icons->GetSkillSmallIconTexture(kind) : nullptr);
        if (CursorInCell(x, y, kIconCell)) skills.ShowSkillLevelExplain(uint16_t(kind), r[2]);
        next();
    }
    AffectSkillRecord affects[kMaxRecords];
    const int count = skills.CopyAffects(affects, kMaxRecords);
    // One pass per group over the same copied records: pass 0 takes the beneficial affects, pass 1
    // the others.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            // The second group moves down a row even when nothing was drawn above it, so harmful
            // icons never share a row with beneficial ones.
            x = m_x;
            y += kIconCell;
        }
        for (int i = 0; i < count; ++i) {
            const uint16_t kind = affects[i].Kind();
            if (CSkillSlotManager::IsBeneficialAffect(kind) != (pass == 0)) continue;
            if (pass == 0 && !beneficialRows) continue;
            draw(icons ? icons->GetSkillSmallAffectIconTexture(kind) : nullptr);
            if (CursorInCell(x, y, kIconCell)) skills.ShowAffectExplain(affects[i]);
            next();
        }
    }
}

// The target may be null here, for instance before Update has closed the window; the frame is then
// drawn without name, level, bars or icons.
void CTargetWindow::DrawTarget() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    NetEntityClass2* target = FindTarget();
    for (size_t i = 0; i < m_controls.size(); ++i) {
        const int index = int(i);
        // These three controls only mark places. Their contents are drawn further down, and
        // drawing them here would show full bars whatever the target's life and mana.
        if (index == kTargetLifeBar || index == kTargetManaBar || index == kLevelBox) continue;
        if (index == kHonorMark && !(target && IsLowLevelPlayer(*target))) continue;
        DrawControl(m_controls[i]);
    }
    if (target) {
        const int kind = target->GetKind();
        if (auto* name = dynamic_cast<CUIControlTextBox*>(GetControl(2))) {
            name->SetShorten(true);
            const char* shown = g_pPlayerEntity ? g_pPlayerEntity->GetShownName(target, true) : nullptr;
            // Entities without a name of their own show their template's display name.
            name->SetText(shown && *shown ? std::string(shown) : target->GetDisplayName());
            const uint32_t colour = NameColour(NameColourRow(*target));
            name->SetColours(colour, colour, colour);
        }
        const std::string level = LevelText(*target);
        // An empty text means that the target shows no level, so the box is left blank.
        if (CUIControlBase* box = GetControl(kLevelBox); box && !level.empty())
            if (FontClass* font = FontClass::GetInstance())
                font->PutStringToRect(2, gfx::Rect{box->GetX(), box->GetY(), box->GetX() + box->GetWidth(),
                                                   box->GetY() + box->GetHeight()},
                                      3, 0xFFFFFFFFu, 2, "%s", level.c_str());
        if (!HidesBarsAndIcons(*target)) {
            if (HasBars(kind)) {
                DrawBar(kTargetLifeBar, target->GetLife(), target->GetMaxLife());
                DrawBar(kTargetManaBar, target->GetMana(), target->GetMaxMana());
            }
            if (HasIcons(kind)) DrawIcons(*target);
        }
        if (m_showTargetInfo) DrawDeveloperOverlay(*target);
    }
    // Runs even without a target, since the skill state window relies on this one for its deferred
    // drawing while the flag from Activate is set.
    if (hud::ContentOn(210) && m_manager)
        if (auto* states = dynamic_cast<CUISkillStateMgr*>(m_manager->FindWindowById(CUISkillStateMgr::kWindowId));
            states && states->narrowLayout)
            states->DrawDeferred();
}

// Prints the target's and the player's client and server positions side by side, so that a gap
// between the two distances reveals a lag between them.
void CTargetWindow::DrawDeveloperOverlay(NetEntityClass2& target) {
    FontClass* font = FontClass::GetInstance();
    CPlayer* player = g_pPlayerEntity;
    if (!font || !player) return;
    const int x = m_x, y = m_y;
    auto line = [&](int left, int top, int right, int bottom, const char* text) {
        // The text is passed as an argument and not as the format, so a percent sign in an
        // entity's name is printed as it is.
        font->PutStringToRect(2, gfx::Rect{left, top, right, bottom}, 3, 0xFFFFFFFFu, 2, "%s", text);
    };
    char text[256];
    const Vector3& t = target.position;
    const Vector3& p = player->position;
    std::snprintf(text, sizeof text, "x:%f, y:%f, z:%f", t.x, t.y, t.z);
    line(x, y + 100, x + 400, y + 120, text);
    std::snprintf(text, sizeof text, "distance:%f", Distance(p, t));
    line(x, y + 130, x + 400, y + 150, text);
    std::snprintf(text, sizeof text, "x:%f, y:%f, z:%f", p.x, p.y, p.z);
    line(x, y + 160, x + 400, y + 180, text);
    const uint32_t type = target.GetTypeWord();
    // The type is shown in hex as a whole and as its upper and lower 16 bits: 0x00120034 appears
    // as 120034(12,34).
    std::snprintf(text, sizeof text, "Type:%x(%x,%x),   ID:%d,   Lv:%d", type, type >> 16, type & 0xFFFF,
                  int(target.GetId()), LevelOf(target));
    line(x, y + 180, x + 400, y + 200, text);
    std::snprintf(text, sizeof text, "cur hp:%d, max hp:%d", target.GetLife(), target.GetMaxLife());
    line(x, y + 200, x + 400, y + 220, text);
    std::snprintf(text, sizeof text, "name : %s", target.GetName().c_str());
    line(x, y + 230, x + 400, y + 255, text);
    std::snprintf(text, sizeof text, "cur mp:%d, max mp:%d", target.GetMana(), target.GetMaxMana());
    line(x, y + 260, x + 400, y + 280, text);
    const Vector3& ts = target.serverPosition;
    const Vector3& ps = player->serverPosition;
    std::snprintf(text, sizeof text, "Target Remote Pos -> x:%f, y:%f, z:%f", ts.x, ts.y, ts.z);
    line(x + 200, y + 290, x + 600, y + 310, text);
    std::snprintf(text, sizeof text, "Remote Pos -> distance:%f", Distance(ts, ps));
    line(x + 200, y + 310, x + 600, y + 330, text);
    std::snprintf(text, sizeof text, "My Remote Pos -> x:%f, y:%f, z:%f", ps.x, ps.y, ps.z);
    line(x + 200, y + 330, x + 600, y + 350, text);
    if (NuvorMultiRender* batcher = NuvorMultiRender::GetInstance()) {
        // Each box reaches 15 units from its point in every direction. Blue marks the target's
        // server position, red the point it is moving to, and green the player's own server
        // position.
        auto box = [&](const Vector3& at, uint32_t argb) {
            batcher->DrawDebugBox(gfx::Vector3{at.x - 15.0f, at.y - 15.0f, at.z - 15.0f},
                                  gfx::Vector3{at.x + 15.0f, at.y + 15.0f, at.z + 15.0f}, argb,
                                  gfx::Matrix4::Identity());
        };
        box(ts, 0xFF0000FFu);
        box(target.GetMoveTarget(), 0xFFFF0000u);
        box(ps, 0xFF00FF00u);
    }
}
