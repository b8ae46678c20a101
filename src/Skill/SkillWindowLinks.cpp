// What the skill slots show in the status windows: the info box texts of carried affects and
// running toggles, and the cast bar of the local player's cast.
#include "Interface/UIControlBase.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/UIInfoBox.h"
#include "Interface3/MainInterface/UISkillStateMgr.h"
#include "Network/SkillMessages.h"
#include "Skill/SkillData.h"
#include "Skill/SkillSlotManager.h"
#include "app/NuvorSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Gives null when the interface or the window is missing. An already open box is reused and only
// moved to the cursor.
CUIInfoBox* OpenInfoBoxAtCursor() {
    CUIMgr* ui = CUIMgr::GetInstance();
    auto* box = ui ? dynamic_cast<CUIInfoBox*>(ui->FindWindowById(CUIInfoBox::kWindowId)) : nullptr;
    if (!box) return nullptr;
    if (!ui->IsWindowOpen(CUIInfoBox::kWindowId)) ui->OpenWindow(CUIInfoBox::kWindowId, 0);
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    box->SetPosition(x, y);
    return box;
}

const char* ShownName(const SkillData& data) { return data.name[0] ? data.name : data.secondName; }

void AddNameLine(CUIInfoBox& box, const SkillData& data, int level) {
    char line[96];
    // At most 40 bytes of the name are printed, which keeps the line well inside its buffer.
    std::snprintf(line, sizeof line, "Lv%d %.40s", level, ShownName(data));
    box.AddString(line, 13, false);
}

}  // namespace

void CSkillSlotManager::ShowAffectToolTip(const AffectSkillRecord& record) {
    const SkillData* data = FindSkillData(record.Kind());
    CUIInfoBox* box = data ? OpenInfoBoxAtCursor() : nullptr;
    if (!box) return;
    // Levels count from 0 in the record and from 1 on screen.
    AddNameLine(*box, *data, record.Level() + 1);
    const uint32_t now = SkillTickNow();
    const uint32_t end = record.Time() + record.Duration();
    // A duration of 0 shows no time line. The signed difference keeps working when the tick
    // counter wraps: with end at 5 and now at 0xFFFFFFFB, 10 ms are left.
    if (record.Duration() != 0 && int32_t(end - now) >= 0) {
        const uint32_t seconds = (end - now) / 1000;
        char line[64];
        // 3725000 ms are 3725 seconds and print as 1:02:05.
        std::snprintf(line, sizeof line, "%u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
        box->AddString(line, 13, false);
    }
    const char* text = data->szAffectDescription[0] ? data->szAffectDescription : data->Description;
    box->AddString(std::string(text, strnlen(text, sizeof data->Description)), 13, true);
}

void CSkillSlotManager::ShowToggleToolTip(int kind, int level) {
    const SkillData* data = kind > 0 && kind <= 0xFFFF ? FindSkillData(uint16_t(kind)) : nullptr;
    CUIInfoBox* box = data ? OpenInfoBoxAtCursor() : nullptr;
    if (!box) return;
    AddNameLine(*box, *data, level + 1);
    // strnlen stops at the array size, so a description that fills its array without a terminator
    // is not read past the end.
    box->AddString(std::string(data->Description, strnlen(data->Description, sizeof data->Description)), 13, true);
}

// The skill and its start time are kept for every owner; only the local player has a cast bar to
// start. CancelLongCast measures from this time.
void CSkillSlotManager::StartSkillCast(uint16_t skill) {
    castingSkill = skill;
    castStartSeconds = FrameClockNow();
    if (!IsLocalPlayer()) return;
    CUIMgr* ui = CUIMgr::GetInstance();
    if (auto* states = ui ? dynamic_cast<CUISkillStateMgr*>(ui->FindWindowById(CUISkillStateMgr::kWindowId)) : nullptr)
        states->SetCastGauge(skill);
}

// Asks to stop a cast only when it takes over 1000 ms in total and more than 1000 ms remain. A
// 3000 ms cast can be stopped after 1.5 seconds (1500 ms left) but not after 2 (exactly 1000).
// True means that the stop request was sent with result 0.
bool CSkillSlotManager::CancelLongCast() {
    if (!IsLocalPlayer() || castingSkill == 0) return false;
    const SkillSlotEntry* entry = GetSkill(castingSkill);
    if (!entry) return false;
    // Base and bonus level together are held between 0 and 6 before the level table is read.
    const int level = std::min(6, int(entry->level) + int(entry->bonusLevel));
    const SkillLevelData* data = FindSkillLevelData(castingSkill, unsigned(std::max(0, level)));
    if (!data || data->CastingTime <= 1000) return false;
    const double leftMs = double(data->CastingTime) - (FrameClockNow() - castStartSeconds) * 1000.0;
    if (leftMs <= 1000.0) return false;
    return SendSkillCastStop(castingSkill) == 0;
}
