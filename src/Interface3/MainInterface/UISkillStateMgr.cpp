/*
 * Draws the player's status icons in lines running left from the mini map, together with a cast
 * gauge and two timed gauges. WalkCells works out the icon cells afresh from the player's current
 * state, and Show, HitTest and OnLButtonDblClk all use it, so what is drawn and what can be
 * clicked agree. OnModelChanged starts and ends the gauges, while Update advances them and drops
 * those that are finished. A m_castSkill of 0 means that no cast is being shown.
 */
#include "Interface3/MainInterface/UISkillStateMgr.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Frame/GameDocFrame.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "utility/OptionConfig.h"
#include "Interface3/MainInterface/UICoolingTimeImage.h"
#include "Network/PvPActionMessages.h"
#include "Network/SkillMessages.h"
#include "Network/StatusHudProtocols.h"
#include "Skill/SkillData.h"
#include "Skill/SkillSlotManager.h"
#include "Text/FontClass.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"

#include <cstdio>
#include <cstring>

namespace {

// Indexed by the cell's modeButton, 0 or 1, as are the two layout buttons.
constexpr int kModeTexts[2] = {400015, 400016};
constexpr int kCancelBoxKind = 51;

const char* SkillName(const SkillData& data) { return data.name[0] ? data.name : data.secondName; }

// The left and top edges belong to the square, the right and bottom ones do not. A square at 100
// of size 30 covers 100 to 129, so neighbouring cells never both match.
bool CursorIn(int x, int y, int size) {
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    return cx >= x && cx < x + size && cy >= y && cy < y + size;
}

// Kind 3 players of the two assassin-capable families show the mode button.
bool ShowsModeButton(uint32_t typeWord) { return (typeWord >> 16) == 3 && (typeWord & 0x8800) != 0; }

// The width kept in the options comes first; the interface's own width serves when that is missing
// or not positive.
int SkillStateScreenWidth() {
    COptionConfig* options = COptionConfig::GetInstance();
    return options && options->screenWidth > 0 ? options->screenWidth : CUIBase::GetScreenWidth();
}

}  // namespace

CUISkillStateMgr::CUISkillStateMgr(CUIMgr* manager, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_manager(manager), m_castGauge(std::make_unique<CUIGauge>(manager)) {
    m_castGauge->imageChoice = 1;
    LoadLayoutKeepingRect("Mode.ui");
    for (int i = 0; i < 2; ++i)
        if (CUIControlBase* button = GetControl(i)) {
            // Both start hidden and disabled; DrawCell turns on the one that fits the current
            // mode.
            button->SetVisible(false);
            button->SetEnabled(false);
        }
    // Run again after the layout is loaded, because the buttons it places do not exist before
    // that. It also uses m_castGauge, which the initializer list has already made.
    SetRect(x, y, width, height);
}

// Goes through RemoveTimedGauge rather than leaving it to the smart pointer, so a running
// gathering is ended as well.
CUISkillStateMgr::~CUISkillStateMgr() { RemoveTimedGauge(1); }

void CUISkillStateMgr::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    m_castGauge->SetRect(m_castGauge->GetX(), m_castGauge->GetY(), m_castGauge->GetWidth(), m_castGauge->GetHeight());
    const CUIBase* miniMap = m_manager ? m_manager->FindWindowById(kMiniMapWindowId) : nullptr;
    // On a screen 1024 wide with a mini map 200 wide, the buttons go to 824 less one cell. Without
    // a mini map nothing is taken off for it.
    const int buttonX = SkillStateScreenWidth() - kCell - (miniMap ? miniMap->GetWidth() : 0);
    for (int i = 0; i < 2; ++i)
        if (CUIControlBase* button = GetControl(i)) button->SetPosition(buttonX, 0);
}

// False means there is no mini map to anchor to. With a map but no player the result is true and
// the list is empty. The order is mode button, mount, toggles, helpful affects, harmful affects.
bool CUISkillStateMgr::WalkCells(std::vector<Cell>& cells) const {
    cells.clear();
    const CUIBase* miniMap = m_manager ? m_manager->FindWindowById(kMiniMapWindowId) : nullptr;
    CPlayer* player = g_pPlayerEntity;
    if (!miniMap || !player) return miniMap != nullptr;
    const int x0 = miniMap->GetX();
    int cellX = x0, y = miniMap->GetY(), inLine = 0;
    const int lineLimit = m_lineLimitSetting;
    auto place = [&](Cell cell) {
        cellX -= kCell;
        cell.x = cellX;
        cell.y = y;
        cells.push_back(cell);
        // The limit is one less than the cells in a line: with 9, the tenth cell raises inLine to
        // 10 and the next one starts a new line at the map's edge.
        if (++inLine > lineLimit) {
            cellX = x0;
            y += kCell;
            inLine = 0;
        }
    };
    CUITextureMgr* icons = CUITextureMgr::GetInstance();
    if (ShowsModeButton(player->GetTypeWord())) {
        Cell cell(CellKind::Mode);
        // The lowest bit of the condition word picks which of the two buttons stands for the mode.
        cell.modeButton = (player->conditionWord & 1) ? 1 : 0;
        place(cell);
    }
    if (NuvorItemSlotManager* slots = player->GetItemSlotManager(); slots && !slots->IsNotRiding()) {
        NuvorItemManager* items = NuvorItemManager::GetInstance();
        // The mount gets a cell only if its item is found and has an icon; otherwise the following
        // cells move up.
        NuvorItem* ridingItem = slots->FindIdleItemByType(slots->RidingItemType());
        gfx::Texture* texture = items && ridingItem ? items->GetItemIconTexture(ridingItem) : nullptr;
        if (texture) {
            Cell cell(CellKind::Mount);
            cell.itemType = slots->RidingItemType();
            cell.texture = texture;
            place(cell);
        }
    }
    CSkillSlotManager& skills = player->GetSkillSlots();
    uint8_t toggles[kMaxRecords * 14];
    const int toggleCount = skills.GetActiveToggles(toggles, kMaxRecords, 0xFF);
    for (int i = 0; i < toggleCount; ++i) {
        const uint8_t* r = toggles + size_t(i) * 14;
        // Records are 14 bytes long, with the kind in the first two, low byte first, and the level
        // in the fifth. Bytes 0x2C and 0x02 give 0x022C, which is 556.
        const uint16_t kind = uint16_t(r[0] | r[1] << 8);
        const SkillData* data = FindSkillData(kind);
        // Toggles of type 144 are left out except for these two kinds, as are kinds without skill
        // data.
        if (!data || (data->Type == 144 && kind != 16429 && kind != 556)) continue;
        gfx::Texture* texture = icons ? icons->GetTexture(kind) : nullptr;
        // A toggle without an icon takes no cell. Affects further down keep theirs even with a
        // null texture, so they can still be pointed at and cancelled.
        if (!texture) continue;
        Cell cell(CellKind::Toggle);
        cell.skill = kind;
        cell.level = r[4];
        cell.texture = texture;
        place(cell);
    }
    AffectSkillRecord affects[kMaxRecords];
    const int affectCount = skills.CopyAffects(affects, kMaxRecords);
    // The same list is walked twice, first for the helpful affects and then for the rest, which
    // keeps each group in its original order.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            // Harmful affects start a new line; the count of the line carries on.
            cellX = x0;
            // The step down is taken even if no cell came before. With a limit of 9 and three
            // cells already counted, the first harmful line holds seven.
            y += kCell;
        }
        for (int i = 0; i < affectCount; ++i) {
            const uint16_t kind = affects[i].Kind();
            if (!FindSkillData(kind) || CSkillSlotManager::IsBeneficialAffect(kind) != (pass == 0)) continue;
            Cell cell(pass == 0 ? CellKind::Buff : CellKind::Debuff);
            cell.skill = kind;
            cell.affect = affects[i];
            cell.texture = icons ? icons->GetTexture(kind) : nullptr;
            place(cell);
        }
    }
    return true;
}

// Values are cut, not rounded: 59,999 ms gives 59s, 60,000 gives 1m, 3,599,999 gives 59m and
// 5,400,000 gives 1h.
std::string CUISkillStateMgr::RemainingText(uint32_t remainingMs) {
    char text[32];
    const uint32_t seconds = remainingMs / 1000;
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%dh", int(remainingMs / 3600000));
    else if (seconds < 60)
        std::snprintf(text, sizeof text, "%ds", int(seconds));
    else
        std::snprintf(text, sizeof text, "%dm", int(remainingMs / 60000));
    return text;
}

// Called from drawing, so a matching second repeats the notice on each frame that falls within it.
void CUISkillStateMgr::ShowCountdownNotice(const std::string& skillName, uint32_t seconds) {
    GameDocFrameClass* frame = g_pGameDocFrame;
    if (!frame) return;
    bool show = false, opaque = false, release = false;
    switch (seconds) {
        case 10800: case 7200: case 3600: case 1800: case 600: case 300: case 120: case 60: case 30: show = true; break;
        case 0: show = release = true; break;
        // The last nine seconds each show a notice and make it opaque. Zero shows the final one
        // and then lifts the opacity again; seconds not listed show nothing.
        default: show = opaque = seconds >= 1 && seconds <= 9; break;
    }
    if (!show) return;
    CTextMgr* texts = CTextMgr::GetInstance();
    char line[512] = {};
    if (texts) {
        // The comparisons are strict, so 7200 reads as 2 hours, but 3600 reads as 60 minutes and
        // 60 as 60 seconds.
        if (seconds > 3600)
            texts->FormatText(100100, line, sizeof line, "%s,%d", skillName.c_str(), int(seconds / 3600));
        else if (seconds > 60)
            texts->FormatText(100101, line, sizeof line, "%s,%d", skillName.c_str(), int(seconds / 60));
        else
            texts->FormatText(100102, line, sizeof line, "%s,%d", skillName.c_str(), int(seconds));
    }
    if (opaque) frame->SetNoticeOpaque(true);
    frame->ShowRedNotice(line);
    if (release) frame->SetNoticeOpaque(false);
}

void CUISkillStateMgr::ShowModeToolTip(int textNumber) {
    CUIToolTipBox* tip = CUIToolTipBox::GetInstance();
    if (!tip) return;
    tip->Deactivate();
    tip->Activate();
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    tip->SetPosition(x, y);
    tip->AddText(hud::GameText(textNumber), 13);
}

// Mode, mount and toggle cells are finished inside the switch; only affects go on to the remaining
// time. The tick comes from the caller, so all cells of a frame are measured against the same
// moment.
void CUISkillStateMgr::DrawCell(const Cell& cell, uint32_t now) {
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    const bool hovered = CursorIn(cell.x, cell.y, kCell);
    switch (cell.kind) {
        case CellKind::Mode: {
            CUIControlBase* chosen = GetControl(cell.modeButton);
            // The button of the other mode is reset and switched off first, so a change of mode
            // never leaves both live.
            if (CUIControlBase* other = GetControl(1 - cell.modeButton)) {
                other->ResetState();
                other->SetEnabled(false);
                other->SetVisible(false);
            }
            if (!chosen) return;
            chosen->SetEnabled(true);
            chosen->SetVisible(true);
            chosen->SetPosition(cell.x, cell.y);
            DrawControl(chosen);
            if (hovered) ShowModeToolTip(kModeTexts[cell.modeButton]);
            return;
        }
        case CellKind::Mount:
            if (batcher) batcher->DrawTexture(cell.texture, float(cell.x), float(cell.y), 2);
            // The cell holds just the item's type, so the item is looked up again and no
            // information appears if it is gone.
            if (hovered)
                if (NuvorItemManager* items = NuvorItemManager::GetInstance())
                    if (NuvorItemSlotManager* slots = g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr)
                        if (NuvorItem* item = slots->FindIdleItemByType(cell.itemType))
                            items->ShowItemInfo(item, false, false, false, false, 0, 0);
            return;
        case CellKind::Toggle:
            if (batcher) batcher->DrawTexture(cell.texture, float(cell.x), float(cell.y), 2);
            if (hovered && g_pPlayerEntity) g_pPlayerEntity->GetSkillSlots().ShowSkillLevelExplain(uint16_t(cell.skill), cell.level);
            return;
        case CellKind::Buff:
        case CellKind::Debuff: break;
    }
    if (batcher && cell.texture) batcher->DrawTexture(cell.texture, float(cell.x), float(cell.y), 2);
    if (hovered && g_pPlayerEntity) g_pPlayerEntity->GetSkillSlots().ShowAffectExplain(cell.affect);
    const SkillData* data = FindSkillData(cell.skill);
    // From here on only the remaining time is at stake; the icon and its explanation are already
    // done. Level 7 and above, and the types listed below, show no time.
    if (!data || cell.affect.Level() >= 7) return;
    switch (data->Type) {
        case 3: case 5: case 128: case 144: return;
        default: break;
    }
    const uint32_t duration = cell.affect.Duration();
    // Signed 64-bit arithmetic lets an affect that has run out go negative instead of wrapping.
    // Started at 1000 for 5000 ms, it has 2000 left at tick 4000 and gives -500 at 6500, which
    // shows nothing. More than the full duration means the tick lies before the start.
    const int64_t remaining = int64_t(cell.affect.Time()) + int64_t(duration) - int64_t(now);
    if (remaining < 0 || remaining > int64_t(duration)) return;
    if (cell.skill == kNoticeAffect) ShowCountdownNotice(SkillName(*data), uint32_t(remaining / 1000));
    if (FontClass* fonts = FontClass::GetInstance()) {
        const std::string text = RemainingText(uint32_t(remaining));
        fonts->DrawText(2, gfx::Rect{cell.x + 2, cell.y + 20, cell.x + 30, cell.y + 30}, 7, 0xFFFFFFFFu, 2, 2,
                        text.c_str());
    }
}

void CUISkillStateMgr::Show() {
    // In the narrow layout the ordinary draw is skipped while the flag is set; DrawDeferred lifts
    // it for its own call.
    if (narrowLayout && deferredToTarget) return;
    std::vector<Cell> cells;
    if (!WalkCells(cells)) return;
    if (const CUIBase* miniMap = m_manager ? m_manager->FindWindowById(kMiniMapWindowId) : nullptr)
        SetPosition(miniMap->GetX() - kCell, miniMap->GetY());
    const uint32_t now = SkillTickNow();
    bool modeShown = false;
    for (const Cell& cell : cells) {
        modeShown |= cell.kind == CellKind::Mode;
        DrawCell(cell, now);
    }
    // Without a mode cell DrawCell never reaches the buttons, so they would keep the visible,
    // enabled state of an earlier frame.
    if (!modeShown)
        for (int i = 0; i < 2; ++i)
            if (CUIControlBase* button = GetControl(i)) {
                button->SetEnabled(false);
                button->SetVisible(false);
            }
    CPlayer* player = g_pPlayerEntity;
    if (m_castSkill != 0) {
        SkillSlotEntry* entry = player ? player->GetSkillSlots().GetSkill(uint16_t(m_castSkill)) : nullptr;
        // Checked here as well as in Update, so a cast that ended in between is cleared rather
        // than drawn once more.
        if (entry && entry->state == kSkillCasting)
            m_castGauge->Show();
        else
            SetCastGauge(0);
    }
    for (int i = 0; i < 2; ++i) {
        if (!m_timed[i]) continue;
        // Death removes both timed bars, and for the second one that also ends a running
        // gathering.
        if (player && player->IsDeadState())
            RemoveTimedGauge(i);
        else
            m_timed[i]->Show();
    }
}

// Tests the cells themselves, so gaps and the empty ends of lines do not count as part of the
// window.
bool CUISkillStateMgr::HitTest() {
    std::vector<Cell> cells;
    if (!WalkCells(cells)) return false;
    for (const Cell& cell : cells)
        if (CursorIn(cell.x, cell.y, kCell)) return true;
    return false;
}

bool CUISkillStateMgr::OnMouseMove() {
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    // The controls follow the cursor, but the move is never claimed.
    return false;
}

bool CUISkillStateMgr::OnLButtonDblClk() {
    CPlayer* player = g_pPlayerEntity;
    if (!player) return false;
    // In this state the double click is answered with a chat line and taken, wherever the cursor
    // is.
    if (player->GetState() == 0xE0001) {
        hud::ChatLine(hud::GameText(721), 6);
        return true;
    }
    std::vector<Cell> cells;
    if (!WalkCells(cells)) return false;
    for (const Cell& cell : cells) {
        // Only helpful affects react; a double click on a harmful affect, toggle, mount or mode
        // cell falls through to false.
        if (cell.kind != CellKind::Buff || !CursorIn(cell.x, cell.y, kCell)) continue;
        if (IsUncancellable(cell.skill)) {
            hud::ChatLine(hud::GameText(127), 6);
            return true;
        }
        // With the switch on, a question box comes first; otherwise the cancel request goes out at
        // once.
        if (hud::ContentOn(131)) {
            CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
            const SkillData* data = FindSkillData(cell.skill);
            if (boxes && data) {
                // An earlier question of this kind is closed first, so two cancel boxes do not
                // stand side by side.
                boxes->CloseBoxes(kWindowId, kCancelBoxKind, true);
                char text[256];
                // The name is limited to 40 bytes, which leaves room in the buffer for the
                // question after it.
                std::snprintf(text, sizeof text, "%.40s %s", SkillName(*data), hud::GameText(919));
                const int w = 300, h = 120;
                // The box's OK cancels the affect its extra value names.
                if (CUIMsgBox* box = boxes->ShowMsgBox(kWindowId, kCancelBoxKind, cell.skill, 0, (GetScreenWidth() - w) / 2,
                                                       (GetScreenHeight() - h) / 2, w, h, text, true, true))
                    box->SetExtraValue(cell.skill);
            }
        } else {
            SendCancelAffect(cell.skill);
        }
        return true;
    }
    return false;
}

bool CUISkillStateMgr::IsUncancellable(int kind) {
    switch (kind) {
        case 599: case 32990: case 32992: case 32994: case 32995: case 32996: case 32997: case 32998: case 32999:
        case 36897: case 40975: case 41041:
            return true;
        default:
            return false;
    }
}

void CUISkillStateMgr::Update(float seconds) {
    CPlayer* player = g_pPlayerEntity;
    if (m_castSkill != 0) {
        SkillSlotEntry* entry = player ? player->GetSkillSlots().GetSkill(uint16_t(m_castSkill)) : nullptr;
        if (entry && entry->state == kSkillCasting) {
            m_castGauge->Update(seconds);
        } else {
            m_castSkill = 0;
            m_castGauge->Deactivate();
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (!m_timed[i]) continue;
        m_timed[i]->Update(seconds);
        // Tested after the advance, so a bar whose time has come is gone before the next draw.
        if (m_timed[i]->elapsed >= m_timed[i]->total) RemoveTimedGauge(i);
    }
}

// Zero ends the display. A kind the player has no slot for changes nothing, so a gauge already
// running stays.
void CUISkillStateMgr::SetCastGauge(int skillKind) {
    if (skillKind == 0) {
        m_castSkill = 0;
        m_castGauge->Deactivate();
        return;
    }
    CPlayer* player = g_pPlayerEntity;
    // The range is checked before the cast to 16 bits; otherwise 65541 would be looked up as skill
    // 5.
    SkillSlotEntry* entry = player && skillKind > 0 && skillKind <= 0xFFFF
                                ? player->GetSkillSlots().GetSkill(uint16_t(skillKind))
                                : nullptr;
    if (!entry) return;
    m_castSkill = skillKind;
    m_castGauge->total = float(player->GetRequiredValue(entry) / 1000);
    m_castGauge->elapsed = 0.0f;
    m_castGauge->Activate();
    // The pointer carries the skill number itself, not an address, and must not be followed.
    m_castGauge->SetOwnerData(reinterpret_cast<void*>(intptr_t(skillKind)));
}

bool CUISkillStateMgr::AddTimedGauge(int index, float seconds) {
    if (index != 0 && index != 1) return false;
    // Replaces a running bar. For index 1 this also moves a gathering from phase 3 to 4, so a
    // phase 3 set before this call does not survive it.
    RemoveTimedGauge(index);
    m_timed[index] = std::make_unique<CUIGauge>(m_manager);
    m_timed[index]->total = seconds;
    m_timed[index]->elapsed = 0.0f;
    m_timed[index]->Activate();
    return true;
}

// For index 1 the phase change happens even if there was no bar to remove.
bool CUISkillStateMgr::RemoveTimedGauge(int index) {
    if (index != 0 && index != 1) return false;
    m_timed[index].reset();
    // Taking the gathering bar away ends a running gathering.
    if (index == 1 && g_pPlayerEntity && g_pPlayerEntity->gatheringPhase == 3) g_pPlayerEntity->gatheringPhase = 4;
    return true;
}

void CUISkillStateMgr::SetIconsPerRow(int n) {
    // Stored as one less than the wanted number, to match the comparison in WalkCells: 10 icons
    // become a limit of 9. With the switch off the call has no effect.
    if (hud::ContentOn(210)) m_lineLimitSetting = n - 1;
}

void CUISkillStateMgr::DrawDeferred() {
    if (!narrowLayout) return;
    // The flag is down just for this one Show and is raised again afterwards, so the ordinary draw
    // keeps skipping the icons.
    deferredToTarget = 0;
    Show();
    deferredToTarget = 1;
}

void CUISkillStateMgr::OnModelChanged(int change) {
    if (change == screens::kCastGaugeStarted) SetCastGauge(screens::KeptValue(kWindowId, change));
    // The first timed bar runs for the mount's summoning.
    else if (change == pvpaction::kSummoningStarted) AddTimedGauge(0, float(screens::KeptValue(kWindowId, change)));
    else if (change == pvpaction::kSummoningEnded) RemoveTimedGauge(0);
    else if (change == skillmsg::kGatherGaugeEnded) RemoveTimedGauge(kGatheringBar);
    else if (change == screens::kGatherGaugeStarted) {
        const std::span<const uint8_t> kept = screens::KeptAnswer(kWindowId, change);
        float seconds = 0.0f;
        // The seconds arrive as the raw bytes of a float and are copied out, since the bytes need
        // not be aligned. An answer of any other size leaves 0, and a bar with a total of 0 is
        // removed at the next Update.
        if (kept.size() == sizeof seconds) std::memcpy(&seconds, kept.data(), sizeof seconds);
        AddTimedGauge(kGatheringBar, seconds);
    }
}
