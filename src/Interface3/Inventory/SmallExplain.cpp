#include "Interface3/Inventory/SmallExplain.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Inventory/ItemExplain.h"
#include "Interface3/NpcService/NpcScriptFile.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/UIFlexibleSizeWindow.h"
#include "Skill/SkillData.h"
#include "Skill/SkillSlot.h"
#include "tables/PortalMgr.h"
#include "tables/TextMgr.h"

#include <cstdio>

namespace {

constexpr int kLineWhite = 13, kLineRed = 14;
constexpr int kWorldMapWindow = 13;


template <typename... Args>
std::string FormatLine(const char* format, Args... args) {
    char line[512];
    std::snprintf(line, sizeof line, format, args...);
    return line;
}

}  // namespace

// ---- the shared window ----

void CSmallExplainWindow::DrawWith(const char* name, gfx::Texture* icon) {
    if (m_frame) m_frame->Draw();
    if (auto* text = dynamic_cast<CUIControlTextBox*>(GetImageControl(9))) text->SetText(name);
    if (auto* text = dynamic_cast<CUIControlTextBox*>(GetControl(kNameText))) text->SetText(name);
    for (int index : {9, 10})
        if (CUIControlBase* image = GetImageControl(index)) DrawControl(image);
    for (CUIControlBase* control : m_controls)
        if (control) DrawControl(control);
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    const CUIControlBase* place = GetControl(kIconPlace);
    if (icon && render && place) render->DrawTexture(icon, float(place->GetX()), float(place->GetY()), 2);
}

// ---- skills ----

CSkillExplain::CSkillExplain(CUIMgr* manager) : CSmallExplainWindow(kWindowId, manager, "Explain_Window_S.ui") {}

bool CSkillExplain::LoadExplainText(const std::string& path, std::string& out) {
    return LoadInterfaceText(path, "\\bitmaps\\interface4\\skillscript", out);
}

void CSkillExplain::Activate() {
    CUIBase::Activate();
    CUIControlListBox* list = GetList();
    if (!list) {
        if (m_manager) m_manager->CloseWindowLater(kWindowId);
        return;
    }
    const int oldHeight = list->GetHeight();
    list->ResetContent();
    const SkillData* skill = m_skill >= 0 ? FindSkillData(uint16_t(m_skill)) : nullptr;
    SkillSlotEntry* learned = g_pPlayerEntity && skill ? g_pPlayerEntity->GetSkillSlots().GetSkill(uint16_t(m_skill)) : nullptr;
    const int bonus = learned ? learned->bonusLevel : 0;
    const int shown = m_level + bonus;
    if (!skill || shown < 0 || shown >= kSkillLevelCount) return;
    const SkillLevelData& data = skill->levels[shown];
    const uint8_t type = skill->Type;
    Add(type == 3 || type == 5 || type == 144 ? FormatLine("%s:%d", texts::Text(8001), data.ManaPerSec) : std::string(), kLineWhite);
    if (data.CastingMana > 0) Add(FormatLine("%s:%d", texts::Text(8007), data.CastingMana), kLineWhite);
    std::string line;
    if (data.DurationTime / 1000 > 0) line = FormatLine("%s:%d", texts::Text(8006), data.DurationTime / 1000);
    if (skill->Range > 0) line += FormatLine("   %s:%dm", texts::Text(8008), skill->Range / 100);
    if (!line.empty()) Add(line, kLineWhite);
    line.clear();
    if ((data.CastingTime + data.SkillAniTime) / 1000 > 0) line = FormatLine("%s:%d", texts::Text(8003), (data.CastingTime + data.SkillAniTime) / 1000);
    if (data.CoolingTime / 1000 > 0) line += (line.empty() ? "" : "   ") + FormatLine("%s:%d", texts::Text(8004), data.CoolingTime / 1000);
    if (!line.empty()) Add(line, kLineWhite);
    if (m_level < 4) {
        const int next = learned ? m_level + 1 : 0;
        const SkillLevelData* record = FindSkillLevelData(uint16_t(m_skill), unsigned(next));
        const CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
        if (record && record->LearnLevel > 0) {
            const bool second = record->LearnLevel > 115;
            const int need = second ? record->LearnLevel - 115 : record->LearnLevel;
            const int have = status ? (second ? status->conquerorLevel : status->level) : 0;
            const int text = m_level < 0 ? (second ? 8211 : 8005) : (second ? 8212 : 8013);
            Add(FormatLine("%s : %d", texts::Text(text), need), need > have ? kLineRed : kLineWhite);
            const SkillLevelData* described =
                bonus > 0 ? FindSkillLevelData(uint16_t(m_skill), unsigned(bonus + next)) : record;
            // A missing record above the bonus adds its requirement only once.
            if (described && described->Description[0]) Add(FormatLine("%s : %s", texts::Text(8010), described->Description), kLineWhite);
        }
    }
    Add("\n", kLineWhite);
    const std::string name = data.ExplainFileName;
    if (name.size() > 4 && CItemExplain::IsBareFileName(name) && g_pNuvor3D) {
        std::string text;
        if (LoadExplainText(std::string(g_pNuvor3D->GetRootPath()) + "\\bitmaps\\interface4\\skillscript\\" + name, text)) {
            Add(text, kLineWhite);
            Add("\n", kLineWhite);
        }
    }
    FitToLines(oldHeight);
}

void CSkillExplain::Deactivate() {
    CUIBase::Deactivate();
    m_skill = -1;
    m_level = 0;
}

void CSkillExplain::Show() {
    const SkillData* skill = m_skill >= 0 ? FindSkillData(uint16_t(m_skill)) : nullptr;
    if (!skill) return;
    CUITextureMgr* images = CUITextureMgr::GetInstance();
    DrawWith(skill->name, images ? images->GetTexture(m_skill) : nullptr);
}

// ---- menu entries ----

CMenuExplain::CMenuExplain(CUIMgr* manager) : CSmallExplainWindow(kWindowId, manager, "Explain_Window_s.ui") {}

bool CMenuExplain::TitleOf(int windowId, std::string& title) {
    struct Title {
        int window;
        int text;
    };
    // Most titles are layout texts; two are game texts.
    static const Title kLayoutTitles[] = {
        {1, 375},   {2, 96},    {7, 374},   {339, 374}, {11, 378}, {14, 376}, {15, 379}, {16, 386}, {17, 382},
        {18, 380},  {287, 380}, {27, 377},  {455, 377}, {30, 387}, {31, 384}, {42, 388}, {48, 381}, {312, 1810},
    };
    static const Title kGameTitles[] = {{49, 130}, {415, 128}};
    CTextMgr* texts = CTextMgr::GetInstance();
    for (const Title& t : kLayoutTitles)
        if (t.window == windowId) {
            const char* text = texts ? texts->GetUIText(t.text) : nullptr;
            title = text ? text : "";
            return true;
        }
    for (const Title& t : kGameTitles)
        if (t.window == windowId) {
            const char* text = texts ? texts->GetText(t.text) : nullptr;
            title = text ? text : "";
            return true;
        }
    return false;
}

void CMenuExplain::Activate() {
    CUIBase::Activate();
    CUIControlListBox* list = GetList();
    if (!list || m_menu == -1) {
        if (m_manager) m_manager->CloseWindowLater(kWindowId);
        return;
    }
    const int oldHeight = list->GetHeight();
    list->ResetContent();
    Add("\n", kLineWhite);
    // An unknown id keeps the title it had.
    TitleOf(m_menu, m_title);
    FitToLines(oldHeight);
}

void CMenuExplain::Deactivate() {
    CUIBase::Deactivate();
    m_menu = -1;
    m_icon = nullptr;
}

void CMenuExplain::Show() { DrawWith(m_title.c_str(), m_icon); }

void AppendPortalIds(std::vector<int>& ids) {
    CUIMgr* ui = CUIMgr::GetInstance();
    CPortalMgr* portals = CPortalMgr::GetInstance();
    if (!ui || !ui->FindWindowById(kWorldMapWindow) || !portals) return;
    for (const PortalNameEntry& entry : portals->ShowTotalPortals) ids.push_back(entry.id);
}
