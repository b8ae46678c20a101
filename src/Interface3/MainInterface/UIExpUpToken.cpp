/*
 * Fills a list box with a line for each bonus flag that is set, followed by the lines of the
 * player's extra level. OnModelChanged only stores the flags; Show rebuilds the whole list before
 * drawing, so new flags or a new level appear at the next Show without further notice.
 */
#include "Interface3/MainInterface/UIExpUpToken.h"

#include "Network/EventRewardMessages.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "tables/ExpTable.h"
#include "tables/ReservedDef.h"
#include "tables/TextMgr.h"

#include <cstdio>
#include <string>

namespace {

// One row a set flag bit, in this order; the last two add a reserved value.
struct ExpBonusRow {
    // byte and bit pick a flag in bonusFlags, text is the number of the line's text. The row {1,
    // 2, 5636, 165} tests mask 0x04 of bonusFlags[1] and appends the reserved value of key 165 to
    // text 5636.
    int byte, bit, text;
    int reservedKey;  // 0: none
};
// The row order is the order on screen, not the bit order: bits 4 and 5 of byte 0 come before bits
// 2 and 3. byte must stay 0 or 1, as bonusFlags holds two bytes.
constexpr ExpBonusRow kExpBonusRows[] = {
    {0, 0, 5625, 0}, {0, 1, 5626, 0}, {0, 4, 5627, 0}, {0, 5, 5628, 0}, {0, 2, 5629, 0}, {0, 3, 5630, 0},
    {0, 6, 5631, 0}, {0, 7, 5632, 0}, {1, 0, 5633, 0}, {1, 1, 5638, 0}, {1, 2, 5636, 165}, {1, 3, 5637, 166},
};
constexpr int kExpBonusReservedGroup = 327;
constexpr int kExtraLevelBase = 115;

void AddExpBonusLine(CUIControlListBox& list, const std::string& text) {
    list.AddString(text.c_str(), 13, false, 15, 0, 0, 2);
}

// A missing text manager or text gives an empty string, since a std::string must not be built from
// a null pointer.
std::string ExpBonusText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? text : "";
}

// If the formatting reports failure, the plain text is used and the value is not shown.
std::string ExpBonusFilled(int number, int value) {
    char line[512];
    CTextMgr* texts = CTextMgr::GetInstance();
    return texts && texts->FormatText(number, line, sizeof line, "%d", value) ? std::string(line) : ExpBonusText(number);
}

}  // namespace

CUIExpUpToken::CUIExpUpToken(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Window_EXP.ui");
    // The other methods address the controls by fixed index, so a layout with a different count
    // makes the window unopenable. The early return also leaves homeX and homeY at 0.
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    ApplyAnchor(m_anchorKind);
    SetPosition(m_x, m_y);
    UpdateChildPositions();
    homeX = m_x;
    homeY = m_y;
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList))) list->SetMaxItems(kListLimit);
}

void CUIExpUpToken::RebuildList() {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    if (!list) return;
    list->ResetContent();
    for (const ExpBonusRow& row : kExpBonusRows) {
        // The shift binds tighter than the mask, so this reads (flags >> bit) & 1. With
        // bonusFlags[0] at 0x12, bits 1 and 4 are set and texts 5626 and 5627 are listed.
        if (!(bonusFlags[row.byte] >> row.bit & 1)) continue;
        std::string text = ExpBonusText(row.text);
        if (row.reservedKey) {
            const CReservedDef* reserved = CReservedDef::GetInstance();
            char value[24];
            std::snprintf(value, sizeof value, "+%d", reserved ? reserved->GetInt(kExpBonusReservedGroup, row.reservedKey) : -1);
            text += value;
        }
        AddExpBonusLine(*list, text);
    }
    CPlayer* player = g_pPlayerEntity;
    const CharacterStatusRecord* status = player ? player->GetStatus() : nullptr;
    // The extra lines need a level of exactly 115 and a conquerorLevel that is not negative; 0
    // counts as valid. The table is indexed by the sum, so an extra level of 5 reads entry 120.
    if (player && status && player->GetLevel() == kExtraLevelBase && status->conquerorLevel >= 0 && g_pExpTable) {
        const int extra = status->conquerorLevel;
        if (const CExpLevelInfo* info = g_pExpTable->GetLevelInfo(extra + kExtraLevelBase)) {
            // A transcendence stage hides the extra level beside the level too.
            AddExpBonusLine(*list, player->auraGrade != 0 ? ExpBonusText(1952009) : ExpBonusFilled(1952000, extra));
            // Both attribute slots are searched for type 99, while only the first option slot is
            // checked for type 34. Entries of other types add no line.
            for (int i = 0; i < 2; ++i)
                if (info->attributeType[i] == 99) AddExpBonusLine(*list, ExpBonusFilled(1952001, info->attributeValue[i]));
            if (info->optionType[0] == 34) AddExpBonusLine(*list, ExpBonusFilled(1952010, info->optionValue[0]));
            // The integer division drops the remainder: a skillResist of 25000 is shown as 2.
            AddExpBonusLine(*list, ExpBonusFilled(1952002, info->skillResist / 10000));
            // equipLevel is stored relative to 115, so 3 is shown as 118.
            AddExpBonusLine(*list, ExpBonusFilled(1952008, info->equipLevel + kExtraLevelBase));
        }
    }
    list->SetListRect(list->GetX(), list->GetY(), list->GetWidth(), list->GetHeight());
    list->SetScrollPos(0);
}

void CUIExpUpToken::Show() {
    RebuildList();
    ShowImagesAndControls();
}

bool CUIExpUpToken::OnLButtonDown() { return AnyControlLButtonDown(); }

bool CUIExpUpToken::OnMouseMove() {
    bool taken = false;
    // The call stands left of the ||, so the controls after one that took the move still get it
    // and can update their hover state.
    for (size_t i = 0; i < GetControlCount(); ++i) taken = GetControl(int(i))->OnMouseMove() || taken;
    return taken || IsMouseInRect();
}

bool CUIExpUpToken::OnLButtonUp() {
    const int released = ReleasedControlIndex();
    if (released == kClose)
        if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
    return released >= 0;
}

bool CUIExpUpToken::OnMouseWheel(int delta) {
    for (size_t i = 0; i < GetControlCount(); ++i) GetControl(int(i))->OnMouseWheel(delta);
    return false;
}

// Aligns the right edges: with the mini status at x 800 and 200 wide, a window 150 wide goes to x
// 850, its top at the status window's bottom edge. If window 8 is not found, the position stays as
// it is.
void CUIExpUpToken::OnResolutionChanged() {
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    const CUIBase* status = ui ? ui->FindWindowById(kMiniStatusId) : nullptr;
    if (!status) return;
    SetPosition(status->GetX() + status->GetWidth() - m_width, status->GetY() + status->GetHeight());
}

void CUIExpUpToken::OnModelChanged(int change) {
    if (change == eventreward::kBonusFlags) SetBonusFlags(screens::KeptAnswer(kWindowId, change).data());
}
