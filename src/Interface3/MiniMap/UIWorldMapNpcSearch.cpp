/*
 * Looks up a character by name and shows the first match with its title and region. Every route
 * goes through Search, which fills m_result and the text boxes; the lookup button and the enter
 * key stop there. The search button goes on to mark the matches on the whole-world map, open the
 * map window and set the guide. Region captions are collected once, at construction, and
 * FindRegionName reads only that copy.
 */
#include "Interface3/MiniMap/UIWorldMapNpcSearch.h"

#include "Frame/GameDocFrame.h"
#include "Interface/UIMgr.h"
#include "Interface3/MiniMap/WorldMapManager.h"
#include "Interface/UIHelper.h"

#include <list>

namespace KavelUIHelper {

CUIWorldMapNpcSearch::CUIWorldMapNpcSearch() : UIHelperTableWindow(kWindowId, kLayout) {
    InitControls();
    m_buttonHandlers.Register(kSearchButton, kLButtonUp, &CUIWorldMapNpcSearch::OnSearchClicked);
    m_buttonHandlers.Register(kLookupButton, kLButtonUp, &CUIWorldMapNpcSearch::OnLookupClicked);
    m_buttonHandlers.Register(kCloseButton, kLButtonUp, &CUIWorldMapNpcSearch::OnCloseClicked);
    m_buttonHandlers.Register(kCloseLowerButton, kLButtonUp, &CUIWorldMapNpcSearch::OnCloseClicked);
    m_checkHandlers.Register(kGuideCheck, kLButtonUp, &CUIWorldMapNpcSearch::OnGuideToggled);
    m_editHandlers.Register(kNameEdit, kEditEnter, &CUIWorldMapNpcSearch::OnNameEntered);
}

void CUIWorldMapNpcSearch::InitControls() {
    CUIBase* self = this;
    InitEditBox(self, kNameEdit, kNameFont, kMaxName, false);
    SetCheck(self, kGuideCheck, true);
    CWorldMapManager* map = FindWorldMapManager();
    // Without a whole-world map at this moment the list stays empty, and later results show no
    // region name.
    if (CUIWorldMapPartMain* world = map ? map->GetWholeWorldMap() : nullptr) world->BuildRegionNameList(m_regionNames);
}

// The map is tested before the name, so an empty name without a map answers kNoWorldMap. On any
// failure m_result and the shown texts keep the previous match.
int CUIWorldMapNpcSearch::Search(const std::string& name) {
    CWorldMapManager* map = FindWorldMapManager();
    if (!map) return kNoWorldMap;
    if (name.empty()) return kEmptyName;
    std::list<SearchResult> found;
    if (!CUIWorldMapPartMain::FindNpcsByName(name.c_str(), found)) return kNotFound;
    // Only the first match is shown, even when several characters share the name.
    m_result.npc = found.front().npc;
    m_result.regionName = FindRegionName(found.front().tileX, found.front().tileY);
    ShowResult();
    return kFound;
}

bool CUIWorldMapNpcSearch::SearchByName(const std::string& name) { return !name.empty() && Search(name) == kFound; }

std::string CUIWorldMapNpcSearch::FindRegionName(int tileX, int tileY) const {
    for (const RegionNameEntry& entry : m_regionNames)
        if (entry.tileX == tileX && entry.tileY == tileY) return entry.caption;
    return {};
}

void CUIWorldMapNpcSearch::ShowResult() {
    CUIBase* self = this;
    SetEditText(self, kNameEdit, m_result.npc.name.c_str());
    SetTextBoxTextAt(self, kTitleText, m_result.npc.title.empty() ? kUnknownTitle : m_result.npc.title.c_str());
    SetTextBoxTextAt(self, kRegionText, m_result.regionName.c_str());
}

void CUIWorldMapNpcSearch::OnSearchClicked(const UIEventRecord&) {
    CUIBase* self = this;
    const std::string name = GetEditText(self, kNameEdit);
    if (name.empty() || Search(name) != kFound) return;
    CWorldMapManager* map = FindWorldMapManager();
    CUIWorldMapPartMain* world = map ? map->GetWholeWorldMap() : nullptr;
    // This searches again by the matched name, because Search keeps only one match while the map
    // needs a mark for each.
    if (!world || !world->ShowSearchResults(m_result.npc.name.c_str())) return;
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->OpenWindow(CWorldMapManager::kWindowId, 0);
    // The target is set even with the check box off, so ticking it later can start the effect
    // without a new search.
    SetTargetGuide(m_result.npc.position, kGuideDistance);
    if (GetCheck(self, kGuideCheck)) StartTargetGuideEffect();
}

void CUIWorldMapNpcSearch::OnLookupClicked(const UIEventRecord&) {
    CUIBase* self = this;
    const std::string name = GetEditText(self, kNameEdit);
    if (!name.empty()) Search(name);
}

// The answer is dropped: a name without a match leaves the window as it was.
void CUIWorldMapNpcSearch::OnNameEntered(const UIEventRecord& record) { Search(record.text); }

void CUIWorldMapNpcSearch::OnCloseClicked(const UIEventRecord&) {
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
}

void CUIWorldMapNpcSearch::OnGuideToggled(const UIEventRecord& record) {
    if (record.checked)
        StartTargetGuideEffect();
    else
        StopTargetGuideEffect();
}

}  // namespace KavelUIHelper
