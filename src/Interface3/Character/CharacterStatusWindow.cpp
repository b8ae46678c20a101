/*
 * Fills and drives the status page. Show rewrites the texts from the local player's status record
 * on each draw, and the bonus columns subtract bases built from m_sheet and the equipped items.
 * Mouse events go to the title selector first while it is open, then to the other controls.
 * Raising a stat or choosing a title only sends a request; the shown state changes later, when the
 * owner passes the answer in through SelectTitle, SetBaseStats or ClearPending. Title entries
 * count from 1 because entry 0 means no title, so entry and m_choices index differ by one.
 */
#include "Interface3/Character/CharacterStatusWindow.h"
#include "Network/QuestProgressMessages.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/GameKeyboard.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Character/CharacterPages.h"
#include "Interface3/Character/CharacterWindowManager.h"
#include "Interface3/Character/UISetValueBox.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UICharacterInfoWindow.h"
#include "Interface3/Quest/UIAchieveTitleDlg.h"
#include "Network/StatusHudProtocols.h"
#include "Skill/SkillData.h"
#include "Skill/SkillSlot.h"
#include "app/base/ConsoleVariables.h"
#include "item/ItemScript.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/CharacterTableSchemas.h"
#include "tables/ItemDataTables.h"
#include "tables/TableLayout.h"

#include <algorithm>
#include <cstdio>

// Holds -1 for no title. SelectTitle writes it even when it cannot show the title yet, and
// RebuildTitleList applies it once the list is there.
int32_t CCharacterStatusWindow::s_currentTitleId = -1;

namespace {

// Null when there is no UI manager or the window is not found under its id; callers treat that as
// "titles not available" and stop.
CUIAchieveTitleDlg* StatusPageTitleWindow() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<CUIAchieveTitleDlg*>(ui->FindWindowById(CUIAchieveTitleDlg::kWindowId)) : nullptr;
}

// A control that is missing or is no text box is skipped, so callers need no test of their own.
void StatusPageText(CUIBase& page, int index, const std::string& text) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(page.GetControl(index))) box->SetText(text);
}

// Null both for an empty slot and for a player without a slot manager. Container 0 holds the worn
// items; slot 5 is the weapon and slot 13 the item that goes with it.
NuvorItem* StatusPageEquipped(const CPlayer& player, int slot) {
    NuvorItemSlotManager* slots = player.GetItemSlotManager();
    return slots ? slots->GetItem(0, slot) : nullptr;
}

// Attribute 146 set and option 87 spent: the item gives nothing.
bool StatusPageWornOut(const NuvorItem* item) { return item->GetAttribute(146) != 0 && item->GetOption(87) <= 0; }

// The bases the bonus columns subtract (value table of the page).
struct StatusPageBases {
    // All zero by default, which is what FillTexts uses when there is no player.
    int melee = 0, ranged = 0, magic = 0, armourA = 0, armourB = 0, weaponTiming = 0;
};

// Starts melee, ranged and magic from the sheet's stats 6 to 8 and adds the weapon's attribute 14
// to the one column its kind belongs to. The armour sums start at 0 and hold item values only;
// FillTexts adds their sheet stats.
StatusPageBases ReadStatusPageBases(const CPlayer& player, const CharacterStatSheet& sheet) {
    StatusPageBases b;
    b.melee = sheet.GetStat(6);
    b.ranged = sheet.GetStat(7);
    b.magic = sheet.GetStat(8);
    NuvorItem* weapon = StatusPageEquipped(player, 5);
    NuvorItem* second = StatusPageEquipped(player, 13);
    // Without a weapon the kind is -1, which matches none of the kinds below. The ranged and magic
    // branches rely on this, as they use the weapon without a null test.
    const int kind = weapon ? weapon->GetAttribute(0) : -1;
    const bool worn = weapon && StatusPageWornOut(weapon);
    // Any kind not claimed by the ranged or magic branch counts as melee. With stat 6 at 25 and
    // attribute 14 at 40, melee becomes 65 and the other two columns keep their sheet values.
    if (weapon && !worn && kind != 9 && kind != 10 && kind != 11 && kind != 12 && kind != 235)
        b.melee += weapon->GetAttribute(14);
    if (kind == 11 || kind == 12) {
        b.ranged += weapon->GetAttribute(14);
        if (!worn && second) {
            const int k = second->GetAttribute(0);
            // The second item counts only if it matches the weapon: 29 or 219 for kind 11, 30 or
            // 220 for kind 12, and 34 or 167 for both. Kind 11 with a second item of kind 30
            // therefore adds nothing.
            const bool fits = (kind == 11 && (k == 29 || k == 219)) || (kind == 12 && (k == 30 || k == 220)) || k == 34 ||
                              k == 167;
            if (fits) b.ranged += second->GetAttribute(14);
        }
    }
    if ((kind == 9 || kind == 10 || kind == 235) && !worn) b.magic += weapon->GetAttribute(14);
    if (NuvorItemManager* items = NuvorItemManager::GetInstance())
        for (int slot = 0; slot <= 6; ++slot) {
            // Slot 5 is the weapon, already counted above, so it is treated as empty here. The
            // null test must come before StatusPageWornOut, which reads the item.
            NuvorItem* item = slot == 5 ? nullptr : StatusPageEquipped(player, slot);
            if (!item || StatusPageWornOut(item)) continue;
            b.armourA += items->GetShieldDefenceBonus(player.GetTypeWord(), item);
            b.armourB += items->GetShieldMagicDefenceBonus(player.GetTypeWord(), item);
        }
    // Three cases: no weapon takes the sheet's stat 19, a worn-out weapon gives 0, and a usable
    // one gives its attribute 15.
    b.weaponTiming = weapon ? (worn ? 0 : weapon->GetAttribute(15)) : sheet.GetStat(19);
    return b;
}

}  // namespace

// A layout with the wrong number of controls makes the page unopenable and ends the constructor
// early, because the loop at the end uses controls 66 to 71 without a null test.
CCharacterStatusWindow::CCharacterStatusWindow(CCharacterWindowManager* owner) : CUIBase(kInnerWindowId), m_owner(owner) {
    LoadLayout("Characterstatus_Hcs.ui");
    if (GetControlCount() != kControlCount) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    // Images 64 and 65 stay visible: they are the pair of tab 52, the tab the owner starts with.
    for (int i = 66; i <= kLastHighlight; ++i) GetControl(i)->SetVisible(false);
}

// The page belongs to the manager window, so the pointer is good only as long as that window
// exists.
CCharacterStatusWindow* CCharacterStatusWindow::Find() {
    CUIMgr* ui = CUIMgr::GetInstance();
    auto* manager =
        ui ? dynamic_cast<CCharacterWindowManager*>(ui->FindWindowById(CCharacterWindowManager::kWindowId)) : nullptr;
    return manager ? &manager->GetStatusPage() : nullptr;
}

// An unknown name gives 0, the same answer as for a control stored with index 0. The lookup uses
// find so that asking for a name never adds it to the map.
int CCharacterStatusWindow::GetControlIndexByName(std::string name) {
    auto at = m_controlNames.find(name);
    return at == m_controlNames.end() ? 0 : at->second;
}

void CCharacterStatusWindow::SetBaseStats(uint32_t typeWord, int16_t level, const int16_t record[8]) {
    // Steps over the two point counts, so b[0] to b[5] are the six base values. The sheet wants
    // them in another order: b[4] goes in third, ahead of b[2] and b[3].
    const int16_t* b = record + 2;
    m_sheet.SetBaseStats(typeWord, level, b[0], b[1], b[4], b[2], b[3], b[5], 600, 2000);
}

// One step per five levels by integer division: levels 0 to 4 give step 0 and level 12 gives step
// 2. The sign test is needed because -3 / 5 is 0 in C++ and would pass as a valid step.
int CCharacterStatusWindow::GetLifeBonusAtLevel(int level) { return level < 0 ? 0 : CharacterStatSheet::LifeStep(level / 5); }
int CCharacterStatusWindow::GetManaBonusAtLevel(int level) { return level < 0 ? 0 : CharacterStatSheet::ManaStep(level / 5); }

// On failure x and y are left as they were, so callers must look at the result before using them.
bool CCharacterStatusWindow::GetFrameOrigin(int& x, int& y) const {
    CUIControlBase* origin = GetControl(kFrameOrigin);
    if (!origin || origin->GetType() != CUIControlBase::kBox) return false;
    x = origin->GetX();
    y = origin->GetY();
    return true;
}

// Turns a byte offset into a word number and picks the field for it. Byte 8 is word 2 and gives
// baseValues[4]; byte 24 is word 6 and gives valuesA[0].
int32_t CCharacterStatusWindow::RecordValue(const CharacterStatusRecord& s, int byte) {
    // The record's words as the status record keeps them (see CBiotic::ApplyCharacterStatus).
    static const int kBaseOfWord[6] = {0, 1, 4, 2, 3, 5};
    // Words 21 to 26 use the same reordering as words 0 to 5, so adding 84 to a base value's
    // offset gives the matching valuesH entry. The tooltip depends on this.
    static const int kHOfWord[6] = {0, 1, 4, 2, 3, 5};
    // Must come before the multiple-of-4 test, which would turn 74 away. It is the upper half of
    // word 18, which covers bytes 72 to 75.
    if (byte == 74) return s.valueD;
    if (byte < 0 || byte % 4 != 0) return 0;
    const int w = byte / 4;
    if (w < 6) return s.baseValues[kBaseOfWord[w]];
    if (w < 14) return s.valuesA[w - 6];
    switch (w) {
        case 14: return s.valueB;
        case 15: return s.maxMana;
        case 16: return s.valuesC[0];
        case 17: return s.valuesC[1];
        // Packs attackSpeed into the low half and valueD into the high half. Going through
        // uint16_t first keeps a negative attackSpeed from spreading its sign bits over valueD.
        case 18: return int32_t(uint32_t(uint16_t(s.attackSpeed)) | uint32_t(uint16_t(s.valueD)) << 16);
        case 19: return s.valueE;
        // Four single bytes joined with the lowest one first.
        case 20: return int32_t(uint32_t(s.bytesG[0]) | uint32_t(s.bytesG[1]) << 8 | uint32_t(s.bytesG[2]) << 16 |
                                uint32_t(s.bytesG[3]) << 24);
        default: break;
    }
    if (w >= 21 && w <= 26) return s.valuesH[kHOfWord[w - 21]];
    return 0;
}

// Multiplies the forward speed by the skill rate and the weight factor, then by the weapon's
// percentage, and last by the active pet's. FillTexts calls it on each draw.
float CCharacterStatusWindow::GetMoveSpeed() {
    CPlayer* player = g_pPlayerEntity;
    if (!player) return 0.0f;
    // With this content switched on the player works out the speed itself and none of the steps
    // below apply.
    if (hud::ContentOn(146)) return player->GetAdditiveMoveSpeed(false);
    float rate = player->skillSlots.GetMoveSpeedRate(player);
    // A rate of 0 is read as "no rate set"; multiplied in as it stands it would show a speed of 0.
    if (rate == 0.0f) rate = 1.0f;
    if (hud::ContentOn(76) && g_cvForwardSpeed) {
        const uint32_t type = player->GetTypeWord();
        // This writes the shared console variable, so merely showing the page sets the forward
        // speed: 660 for type words 0x30000 to 0x3FFFF with bit 0x400 set, 600 for the others.
        g_cvForwardSpeed->m_value = type >= 0x30000 && type <= 0x3FFFF && (type & 0x400) ? 660.0f : 600.0f;
    }
    const float forward = g_cvForwardSpeed ? g_cvForwardSpeed->m_value : 600.0f;
    const float s = forward * rate * CUICharacterInfoWindow::ModeSpeedFactor(player->weightLevel);
    float p = 0.0f;
    if (NuvorItem* weapon = StatusPageEquipped(*player, 5)) {
        if (weapon->GetOption(11) > 0) p = float(weapon->GetOption(11)) * 0.01f;
        // Both weapon values are percentages and add up before they multiply. Option 11 at 10 and
        // a socket value of 5 give p = 0.15, so a speed of 600 becomes 690.
        p += NetEntityClass2::GetSocketMoveSpeedValue(weapon) * 0.01f;
    }
    float e = (p + 1.0f) * s;
    e = CUICharacterInfoWindow::RiddenMoveSpeed(*player, e, 1230, "Interface3\\CharacterInterface\\CharacterStatusWindow");
    // While this affect is on, the pet bonus below is left out.
    if (player->skillSlots.HasAffect(4131)) return e;
    int number = 0, stage = 0;
    const CItemScript* pet = nullptr;
    if (!player->GetActiveItemPet(number, stage, pet) || !pet || stage < 1 || stage > 3) return e;
    int index = -1;
    // The pet's number and stage choose the attribute that holds its percentage: 37 to 39 for
    // number 1, 90 to 92 for numbers 10 and 20. Other numbers add nothing. The stage was checked
    // to be 1 to 3 just above.
    if (number == 1) index = 36 + stage;
    else if (number == 10 || number == 20) index = 89 + stage;
    return index < 0 ? e : e * (1.0f + float(pet->GetAttribute(index)) * 0.01f);
}

// Without a player the name, guild and job lines keep their last text while the number fields go
// to 0. Without a status record the record values count as 0.
void CCharacterStatusWindow::FillTexts(CPlayer* player) {
    char line[256];
    CTextMgr* texts = CTextMgr::GetInstance();
    const CharacterStatusRecord* status = player ? player->GetStatus() : nullptr;
    if (player) {
        std::snprintf(line, sizeof line, "Lv.%d %s", player->GetLevel(), player->GetName().c_str());
        StatusPageText(*this, 8, line);
        StatusPageText(*this, 9, texts ? texts->GetFlagGroupText(player->GetTypeWord()) : "");
        StatusPageText(*this, 10, GuildDataManager::GetMemberGuildLevelText(*player));
        StatusPageText(*this, 11, player->GetGuildName());
        StatusPageText(*this, 12, texts ? texts->GetJobText(player->GetTypeWord()) : "");
        const bool guild = g_pGuildDataMgr && g_pGuildDataMgr->HasGuild();
        StatusPageText(*this, 13, guild ? GuildDataManager::GetGradeName(player->guildAuthority) : "");
    }
    CharacterStatusRecord none;
    const CharacterStatusRecord& s = status ? *status : none;
    auto value = [&](int byte) { return status ? RecordValue(s, byte) : 0; };
    // Pairs of control and record byte. The bytes do not rise with the controls: control 15 shows
    // byte 8 and control 17 shows byte 4. ShowBaseStatTooltip keeps the same order in kBytes, so
    // change both together.
    const int plain[][2] = {{14, 0}, {15, 8}, {16, 12}, {17, 4}, {18, 16}, {19, 20}};
    for (const auto& [control, byte] : plain) StatusPageText(*this, control, std::to_string(value(byte)));
    StatusPageText(*this, 20, std::to_string(status ? s.statPoints : 0));
    StatusPageBases b;
    if (player) b = ReadStatusPageBases(*player, m_sheet);
    const int64_t S = 0;
    auto stat = [&](int id) { return player ? int64_t(m_sheet.GetStat(id)) : S; };
    // Each row is a control, the value shown there and the base; the next control gets the
    // difference. A value of 120 over a base of 90 writes "120" to control 21 and "30" to 22. The
    // armour rows add stats 9 and 10 here, whereas melee, ranged and magic already contain their
    // sheet stat.
    const int64_t pairs[][3] = {{21, value(24), b.melee},
                                {23, value(28), b.ranged},
                                {25, value(32), b.magic},
                                {27, value(36), stat(9) + b.armourA},
                                {29, value(40), stat(10) + b.armourB},
                                {37, value(44), stat(11)},
                                {39, value(48), stat(12)},
                                {31, value(52), stat(13)},
                                {45, value(56), stat(14)},
                                {33, value(60), stat(15)},
                                {47, value(64), stat(16)},
                                {35, value(68), stat(17)}};
    for (const auto& [control, shown, base] : pairs) {
        StatusPageText(*this, int(control), std::to_string(shown));
        StatusPageText(*this, int(control) + 1, std::to_string(shown - base));
    }
    // Truncated once, so that the speed and its bonus column are worked out from the same whole
    // number.
    const int speed = int(GetMoveSpeed());
    StatusPageText(*this, 41, std::to_string(speed));
    StatusPageText(*this, 42, std::to_string(speed - (status ? s.moveSpeed : 0)));
    StatusPageText(*this, 43, std::to_string(value(74)));
    StatusPageText(*this, 44, std::to_string(value(74) - (player ? b.weaponTiming : 0)));
    NuvorItemSlotManager* slots = player ? player->GetItemSlotManager() : nullptr;
    std::snprintf(line, sizeof line, "%d / %d", slots ? slots->GetCarriedWeight() : 0, value(76));
    StatusPageText(*this, 49, line);
}

// Shows a tip only while the mouse is over controls 14 to 19 and the player's auraGrade is not 0.
void CCharacterStatusWindow::ShowBaseStatTooltip(CPlayer* player) {
    CUIToolTipBox* tip = CUIToolTipBox::GetInstance();
    const CharacterStatusRecord* status = player ? player->GetStatus() : nullptr;
    if (!tip || !status || m_hoveredStat < kFirstValue || m_hoveredStat > kLastBaseValue || player->auraGrade == 0) return;
    // Hovering control 15 gives index 1: text 90111 and byte 8 + 84 = 92, which RecordValue reads
    // as word 23, valuesH[4].
    static const int kBytes[6] = {0, 8, 12, 4, 16, 20};
    const int index = m_hoveredStat - kFirstValue;
    const std::string line =
        // The six base stats' tips: texts 90110 to 90115.
        std::string(hud::GameText(kFirstTooltipText + index)) + " : " + std::to_string(RecordValue(*status, kBytes[index] + 84));
    tip->Deactivate();
    tip->Activate();
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    tip->SetPosition(x, y);
    tip->AddLine(line, 15);
}

// The drawing order decides what covers what: images, controls, the chosen tab's faces, and the
// title selector last so that its open list lies over the rest. The texts are refilled first, so
// each draw shows current values.
void CCharacterStatusWindow::Show() {
    CPlayer* player = g_pPlayerEntity;
    FillTexts(player);
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (int(i) != kTitleSelector) DrawControl(m_controls[i]);
    // The chosen tab's face once more above its neighbours.
    if (auto* tab = dynamic_cast<CUIControlButton*>(GetControl(m_owner ? m_owner->GetActiveTab() : kFirstTab))) {
        if (CUIControlBase* face = tab->GetChild(1)) DrawControl(face);
        if (CUIControlBase* face = tab->GetChild(3)) DrawControl(face);
    }
    if (CUIControlBase* selector = GetControl(kTitleSelector)) DrawControl(selector);
    ShowBaseStatTooltip(player);
}

void CCharacterStatusWindow::Deactivate() {
    CUIBase::Deactivate();
    // Closing an open selector: a click outside it shuts it.
    if (auto* selector = dynamic_cast<CUIControlComboBox*>(GetControl(kTitleSelector)))
        if (selector->IsOpen()) selector->OnLButtonDown();
}

// An open selector takes the move first: outside it nothing else reacts, and over a title entry
// the preview list shows that title's effects. Over "no title" the preview is emptied and the move
// goes on to the page.
bool CCharacterStatusWindow::OnMouseMove() {
    auto* selector = dynamic_cast<CUIControlComboBox*>(GetControl(kTitleSelector));
    if (selector && selector->IsOpen()) {
        if (!selector->OnMouseMove()) return false;
        const int n = selector->GetHoverIndex();
        if (n > 0) {
            FillTitleList(kPreviewTitleList, n);
            return true;
        }
        FillTitleList(kPreviewTitleList, 0);
    }
    if (int x = 0, y = 0; hud::HeldDragPosition(*this, 0, m_dragX, m_dragY, x, y)) {
        MoveAndPlace(x, y);
        // The neighbouring pages take their place from this page's frame control, so they must be
        // placed again after each drag step.
        if (m_owner) m_owner->PlacePagesBesideStatus();
    }
    m_hoveredStat = -1;
    // The loop does not stop at the first hit, so that each control gets the move and can update
    // its own hover state.
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (m_controls[i]->OnMouseMove() && int(i) >= kFirstValue && int(i) <= kLastBaseValue) m_hoveredStat = int(i);
    CMouseHandler* mouse = CMouseHandler::GetInstance();
    if (mouse && mouse->GetKind() != 0) {
        // While the mouse carries something the hovered slot is cleared, which keeps the owner's
        // Show from drawing item information.
        if (m_owner) m_owner->SetHoveredSlot(-1);
        CharacterPageCursorIcon(*mouse);
    }
    return IsMouseInRect();
}

bool CCharacterStatusWindow::OnLButtonDown() {
    // While a raise waits for its answer the click is swallowed: it counts as handled but does
    // nothing.
    if (m_pending) return true;
    auto* selector = dynamic_cast<CUIControlComboBox*>(GetControl(kTitleSelector));
    // Must come before the rectangle test, since a click outside the page also has to reach an
    // open selector to shut it.
    if (selector && selector->IsOpen()) return selector->OnLButtonDown();
    if (!IsMouseInRect()) return false;
    return hud::PressAndStartDrag(*this, 0, m_dragX, m_dragY);
}

// Returns true in each case, as the click is used up even when nothing can be raised. With Shift
// held it opens the amount box for this stat instead of sending a single point.
bool CCharacterStatusWindow::OnRaise(int stat) {
    const CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    if (m_pending || !status || status->statPoints <= 0) return true;
    GameKeyboardClass* keyboard = GetGameKeyboard();
    CUIMgr* ui = m_owner ? m_owner->GetManager() : nullptr;
    if (keyboard && keyboard->IsShiftHeld()) {
        // A box that is already open keeps its stat and its entry.
        if (ui && !ui->IsWindowOpen(CUISetValueBox::kWindowId))
            if (auto* box = dynamic_cast<CUISetValueBox*>(ui->FindWindowById(CUISetValueBox::kWindowId))) {
                ui->ToggleWindow(CUISetValueBox::kWindowId);
                box->statIndex = stat;
                box->Reset();
            }
        hud::PlayUiSound("click.wav");
        return true;
    }
    // Locks the page only if the send succeeded (0). After a failed send no answer would come to
    // unlock it.
    if (SendStatPointUse(stat) == 0) m_pending = true;
    hud::PlayUiSound("click.wav");
    return true;
}

// With the selector open, a changed selection is put back and sent as a request; SelectTitle moves
// it later. Otherwise the first control that takes the release decides the action, and the release
// counts as handled even if that control has none.
bool CCharacterStatusWindow::OnLButtonUp() {
    auto* selector = dynamic_cast<CUIControlComboBox*>(GetControl(kTitleSelector));
    if (selector && selector->IsOpen()) {
        const int before = selector->GetCurSel();
        const bool taken = selector->OnLButtonUp();
        const int after = selector->GetCurSel();
        if (taken && after != before) {
            // The selection follows only once the server accepts.
            selector->SetCurSel(before);
            RequestTitle(after);
        }
        return taken;
    }
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonUp()) continue;
        const int c = int(i);
        if (c == kClose) {
            hud::PlayUiSound("click.wav");
            if (CUIMgr* ui = m_owner ? m_owner->GetManager() : nullptr) {
                ui->CloseWindow(CCharacterWindowManager::kWindowId);
                // The costume preview is closed along with the character window.
                ui->CloseWindow(340);
            }
        } else if (c >= kFirstRaise && c <= kLastRaise) {
            // Controls 2 to 7 become stat numbers 0 to 5.
            OnRaise(c - kFirstRaise);
        } else if (c >= kFirstTab && c <= kLastTab && m_owner) {
            // Tabs and page codes run in opposite directions: tab 55 is code 0 and tab 52 is code
            // 3. SelectPage turns the code back with 55 - code.
            m_owner->SelectPage(kLastTab - c);
        }
        return true;
    }
    return false;
}

void CCharacterStatusWindow::ShowTabHighlight(int tab) {
    // Tab t owns images 2t - 40 and 2t - 39: tab 52 has 64 and 65, tab 55 has 70 and 71.
    for (int i = kFirstHighlight; i <= kLastHighlight; ++i)
        if (CUIControlBase* image = GetControl(i)) image->SetVisible(i == 2 * tab - 40 || i == 2 * tab - 39);
}

// ---- titles ----

void CCharacterStatusWindow::FillTitleList(int list, int titleEntry) {
    // Serves both the current and the preview list. titleEntry counts from 1; 0 empties the list
    // and its name line.
    auto* lines = dynamic_cast<CUIControlListBox*>(GetControl(list));
    const int nameText = list == kCurrentTitleList ? kCurrentTitleName : kPreviewTitleName;
    if (lines) lines->ResetContent();
    CUIAchieveTitleDlg* titles = StatusPageTitleWindow();
    const uint8_t* title = titles && titleEntry > 0 ? titles->GetCompletedTitle(titleEntry - 1) : nullptr;
    StatusPageText(*this, nameText, title ? CUIAchieveTitleDlg::TitleName(title) : std::string());
    if (!title || !lines) return;
    const TableLayout& layout = AchieveTableLayout();
    for (int k = 1; k <= 8; ++k) {
        const int type = layout.FieldIndex("ItemOptionType_" + std::to_string(k));
        const int value = layout.FieldIndex("ItemOptionValue_" + std::to_string(k));
        // Stops at the first number for which the table has no columns, so a table with fewer than
        // eight options works too.
        if (type < 0 || value < 0) break;
        const int code = int(RecordField(layout, title, ("ItemOptionType_" + std::to_string(k)).c_str()));
        // An unused option is skipped rather than ending the loop, as a later one may still be
        // filled.
        if (code == 0) continue;
        std::string text;
        int colour = 13;
        // The colour goes in as 13 and is passed by address, so the formatter can change it before
        // the line is added.
        CChatWindows::FormatAttributeText(text, code, int(RecordField(layout, title, ("ItemOptionValue_" + std::to_string(k)).c_str())),
                                          &colour, 0);
        lines->AddString(text.c_str(), colour);
    }
}

void CCharacterStatusWindow::SelectTitle(int32_t titleId) {
    // Stored before the window test, so an id that arrives too early is not lost.
    s_currentTitleId = titleId;
    if (!StatusPageTitleWindow()) return;
    auto* selector = dynamic_cast<CUIControlComboBox*>(GetControl(kTitleSelector));
    if (titleId == -1) {
        m_currentName.clear();
        m_selectedEntry = 0;
        FillTitleList(kCurrentTitleList, 0);
        if (selector) selector->SetCurSel(0);
        return;
    }
    for (size_t i = 0; i < m_choices.size(); ++i)
        if (m_choices[i].titleId == titleId) {
            m_currentName = m_choices[i].name;
            // Selector entry i + 1 stands for m_choices[i]. FillTitleList uses the same number to
            // read the title window's completed list, so the two lists have to keep the same
            // order.
            m_selectedEntry = int(i) + 1;
            FillTitleList(kCurrentTitleList, m_selectedEntry);
            FillTitleList(kPreviewTitleList, 0);
            if (selector) selector->SetCurSel(m_selectedEntry);
            return;
        }
}

// Adds to m_choices and to the selector together, which keeps their numbering aligned. The
// selected title does not change.
void CCharacterStatusWindow::AddTitleName(const std::string& name, int32_t titleId) {
    m_choices.push_back(TitleChoice{titleId, name});
    if (auto* selector = dynamic_cast<CUIControlComboBox*>(GetControl(kTitleSelector)))
        selector->AddString(name.c_str(), 17);
}

// Without the title window the old list stays as it is.
void CCharacterStatusWindow::RebuildTitleList() {
    CUIAchieveTitleDlg* titles = StatusPageTitleWindow();
    if (!titles) return;
    m_choices.clear();
    auto* selector = dynamic_cast<CUIControlComboBox*>(GetControl(kTitleSelector));
    CUIControlListBox* list = selector ? selector->GetListBox() : nullptr;
    if (list) {
        list->ResetContent();
        selector->SetRect(selector->GetX(), selector->GetY(), selector->GetWidth(), selector->GetHeight());
        // Has to go in first, because entry 0 must be "no title".
        selector->AddString(hud::GameText(kNoTitleText), 17);
    }
    for (int i = 0; i < titles->GetCompletedCount(); ++i) {
        const uint8_t* title = titles->GetCompletedTitle(i);
        if (!title) continue;
        m_choices.push_back(TitleChoice{CUIAchieveTitleDlg::TitleId(title), CUIAchieveTitleDlg::TitleName(title)});
        if (list) selector->AddString(m_choices.back().name.c_str(), 17);
    }
    // A title's entry number may have moved in the refill, so it is looked up again by the stored
    // id.
    SelectTitle(s_currentTitleId);
}

// Entry 0 and an entry past the end both send -1, the request for no title. Nothing changes
// locally; true only means that the send succeeded.
bool CCharacterStatusWindow::RequestTitle(int entry) {
    if (!StatusPageTitleWindow()) return false;
    int32_t id = -1;
    if (entry > 0 && size_t(entry - 1) < m_choices.size()) id = m_choices[size_t(entry - 1)].titleId;
    return SendSetTitle(id) == 0;
}
