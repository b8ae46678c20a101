/*
 * Draws the whole-continent map, turns clicks on its regions into map changes and marks the
 * characters found by name. ShowSearchResults drops the old results, fills searchResults, switches
 * the manager to this map and lets PlaceSearchMarks create or move the arrows, with pixels from
 * WorldToOverviewPoint. The arrows are not among the window's controls, so drawing, mouse moves
 * and deletion handle them separately. The memo, party and character templates are controls of
 * this window, but the manager is given pointers to them.
 */
#include "Interface3/MiniMap/UIWorldMapPartMain.h"

#include "EntityManager/NpcInfoManager.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MiniMap/KavelMapManager.h"
#include "Interface3/MiniMap/WorldMapManager.h"
#include "PathFind/PathFindProtocols.h"
#include "platform/Window.h"
#include "tables/RegionMgr.h"
#include "Interface/UIHelper.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

const char* const CUIWorldMapPartMain::kUnknownNpc = "unknown npc";

// Each row is control, tile x, tile y, map: {13, 1, 4, 4} says that control 13 stands for tile (1,
// 4) and opens map 4. The control numbers must match the layout, since clicks and captions are
// both found through them.
const std::vector<CUIWorldMapPartMain::RegionButton>& CUIWorldMapPartMain::RegionButtons() {
    // In the order of the region name list.
    static const std::vector<RegionButton> buttons = {
        {13, 1, 4, 4},  {14, 2, 4, 9},  {15, 1, 3, 3},  {16, 2, 3, 8},  {17, 1, 2, 2},  {18, 2, 2, 7},
        {19, 1, 1, 1},  {20, 2, 1, 6},  {21, 1, 0, 0},  {22, 2, 0, 5},  {31, 3, 3, 15}, {30, 3, 4, 16},
        {34, 3, 2, 19}, {35, 3, 1, 20}, {36, 3, 0, 21}, {39, 0, 4, 25}, {40, 0, 3, 24}, {41, 0, 2, 28},
    };
    return buttons;
}

CUIWorldMapPartMain::CUIWorldMapPartMain(CWorldMapManager* manager, int x, int y, int width, int height)
    : CWorldMapParent(CWorldMapManager::kWindowId, x, y, width, height), m_manager(manager) {
    LoadLayout(kLayout);
    // A layout with another number of controls would make the fixed indices wrong, so the window
    // is kept from opening and the manager gets no templates.
    if (GetControlCount() != size_t(kControlCount)) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    // The origin is computed from the map box's position, so it has to follow the placing of the
    // children.
    SetMapOrigin();
    ApplyContentSwitches();
    if (m_manager) {
        m_manager->memoMarkTemplate = dynamic_cast<CUIControlButton*>(GetControl(kMemoTemplate));
        // The five party images are controls 7 to 11; a control of another type leaves a null
        // entry.
        for (int i = 0; i < 5; ++i)
            m_manager->partyMarkImages[i] = dynamic_cast<CUIControlImage*>(GetControl(kFirstPartyImage + i));
        m_manager->npcMarkTemplate = dynamic_cast<CUIControlButton*>(GetControl(kNpcTemplate));
        if (m_manager->npcMarkTemplate) m_manager->npcMarkTemplate->SetHighlight(true);
        m_manager->questNpcMarkTemplate = dynamic_cast<CUIControlButton*>(GetControl(kQuestNpcTemplate));
    }
    labelShown = false;
}

CUIWorldMapPartMain::~CUIWorldMapPartMain() { ClearSearchMarks(); }

void CUIWorldMapPartMain::ApplyContentSwitches() {
    if (!IsValid()) return;
    CUIBase* self = this;
    hud::ContentOn(kSearchContent) ? KavelUIHelper::ShowControl(self, kSearchButton)
                                   : KavelUIHelper::HideControl(self, kSearchButton);
}

void CUIWorldMapPartMain::SetMapOrigin() {
    if (CUIControlBase* box = GetMapBox()) {
        mapOriginX = box->GetX() + 10;
        mapOriginY = box->GetY() + 10;
    }
}

CUIControlTextBox* CUIWorldMapPartMain::GetHoverTextBox() { return TextBoxAt(kHoverLabel); }

CUIControlBase* CUIWorldMapPartMain::GetMapBox() { return BoxAt(kMapBox); }

namespace {
// The model's finds as the map's search results (no marks yet).
bool ToSearchResults(const std::vector<NpcOnTile>& finds, std::list<SearchResult>& out) {
    for (const NpcOnTile& find : finds) {
        SearchResult result;
        result.npc.key = EntityKey{find.info.typeWord, find.info.id};
        result.npc.name = find.info.name;
        result.npc.title = find.info.jobName;
        result.npc.kind = find.info.job;
        result.npc.position = find.info.position;
        result.npc.showOnMiniMap = find.info.mapView != 0;
        result.tileX = find.tileX;
        result.tileY = find.tileY;
        out.push_back(result);
    }
    // The result tells whether the list holds anything, not whether this call added something:
    // finds are appended, so a caller that wants a fresh answer must pass an empty list.
    return !out.empty();
}
}  // namespace

bool CUIWorldMapPartMain::FindNpcsByName(const char* name, std::list<SearchResult>& out) {
    CNpcInfoManager* npcs = CNpcInfoManager::GetInstance();
    std::vector<NpcOnTile> finds;
    // A null name or a missing manager leaves finds empty, which counts as no match.
    if (name && npcs) npcs->FindNpcsOnContinent(name, finds);
    return ToSearchResults(finds, out);
}

bool CUIWorldMapPartMain::FindNpcsByNameOuter(const char* name, std::list<SearchResult>& out) {
    CNpcInfoManager* npcs = CNpcInfoManager::GetInstance();
    std::vector<NpcOnTile> finds;
    if (name && npcs) npcs->FindNpcsOnOuterTiles(name, finds);
    return ToSearchResults(finds, out);
}

bool CUIWorldMapPartMain::ShowSearchResults(const char* name) {
    // Clearing comes first because the search appends; without it old results would stay in the
    // list and be counted again.
    ClearSearchMarks();
    if (!FindNpcsByName(name, searchResults)) return false;
    searchResultCount = int(searchResults.size());
    CWorldMapManager* map = FindWorldMapManager();
    if (!map) return false;
    map->ChooseMap(true, CWorldMapManager::kWholeWorldKey);
    PlaceSearchMarks();
    return searchResultCount != 0;
}

void CUIWorldMapPartMain::ClearSearchMarks() {
    // The list holds plain pointers, so the arrows must be deleted before the entries are dropped.
    for (SearchResult& result : searchResults) delete result.mark;
    searchResults.clear();
    searchResultCount = 0;
}

void CUIWorldMapPartMain::CopySearchResults(std::list<SearchResult>& out) const {
    // The copy carries no marks: they stay with this window.
    out = searchResults;
    // A copied pointer would dangle as soon as ClearSearchMarks deletes the arrow.
    for (SearchResult& result : out) result.mark = nullptr;
}

// Can be called again at any time: existing arrows are reused and moved. Each one is hidden first,
// so a result that cannot be placed does not stay visible at its old point.
void CUIWorldMapPartMain::PlaceSearchMarks() {
    for (SearchResult& result : searchResults) {
        if (result.mark) {
            result.mark->SetVisible(false);
            result.mark->SetHighlight(false);
        }
        // The overview has 4 columns and 5 rows of tiles; results beyond them stay in the list
        // without a shown arrow.
        if (result.tileX >= 4 || result.tileY >= 5) continue;
        if (!result.mark) result.mark = CreateArrowButton();
        if (!result.mark) continue;
        int point[2] = {0, 0};
        if (!WorldToOverviewPoint(result.npc.position, result.tileX, result.tileY, point)) continue;
        const std::string label = result.npc.name.empty() ? std::string(kUnknownNpc) : result.npc.name;
        // The arrow is centred on the point and then shifted by 4 and 8 pixels: one of 32 by 32 at
        // point (200, 300) gets its corner at (188, 292).
        result.mark->SetPosition(point[0] - result.mark->GetWidth() / 2 + 4, point[1] - result.mark->GetHeight() / 2 + 8);
        result.mark->PlaceChildren();
        result.mark->SetTooltip(label);
        result.mark->SetHighlight(true);
        result.mark->SetVisible(true);
    }
}

// Builds the arrow from the quest character template with its own pictures, the same one for all
// three images. The caller owns the clone; null means that the template is missing.
CUIControlButton* CUIWorldMapPartMain::CreateArrowButton() {
    auto* templ = dynamic_cast<CUIControlButton*>(GetControl(kQuestNpcTemplate));
    if (!templ) return nullptr;
    CUIControlButton* mark = CUIControlButton::Clone(*templ);
    KavelUIHelper::SetButtonImages(mark, 32, 32, "\\Bitmaps\\interface4\\WorldMap\\", "worldmap_arrow.qtx",
                                   "worldmap_arrow.qtx", "worldmap_arrow.qtx");
    return mark;
}

void CUIWorldMapPartMain::BuildRegionNameList(std::vector<RegionNameEntry>& out) const {
    for (const RegionButton& button : RegionButtons()) {
        CUIControlBase* control = GetControl(button.control);
        // The caption is the region control's child 3; a region without it gets no entry, so the
        // list can be shorter than the table.
        auto* caption = control ? dynamic_cast<CUIControlTextBox*>(control->GetChild(3)) : nullptr;
        if (!caption) continue;
        out.push_back({caption->GetText(), button.tileX, button.tileY});
    }
}

bool CUIWorldMapPartMain::OnLButtonDown() { return PressMapControl(kTitleBar); }

bool CUIWorldMapPartMain::OnMouseMove() {
    auto* title = dynamic_cast<CUIControlButton*>(GetControl(kTitleBar));
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    // While the title bar is held, all maps move together, so switching to another map keeps the
    // place on the screen.
    if (title && title->IsPressed() && m_manager) m_manager->MoveAllMaps(cx - m_grabX, cy - m_grabY);
    // Every control hears of the move, whatever it answers, while the arrows stop at the first one
    // that takes it.
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    for (SearchResult& result : searchResults)
        if (result.mark && result.mark->OnMouseMove()) return true;
    return IsPointInside(cx, cy);
}

bool CUIWorldMapPartMain::OnLButtonUp() {
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    const RegionButton* region = nullptr;
    // Region buttons are recognised through the table, so a new region needs a row there and no
    // new branch below.
    for (const RegionButton& button : RegionButtons())
        if (button.control == index) region = &button;
    if (index == kCloseButton || index == kOwnMapButton || index == kSoundButton || index == kSearchButton || region)
        hud::PlayUiSound("click.wav");
    if (!m_manager) return true;
    if (index == kCloseButton) {
        if (CUIMgr* ui = m_manager->GetManager()) ui->CloseWindow(CWorldMapManager::kWindowId);
    } else if (index == kOwnMapButton) {
        m_manager->ChooseMap(false, 0);
    } else if (region) {
        m_manager->ChooseMap(true, region->map);
        // The region's map is chosen first, then the manager is asked for the results of that same
        // tile.
        m_manager->ShowSearchResultInTile(region->tileX, region->tileY);
    } else if (index == kSearchButton) {
        m_manager->OpenNpcSearch();
    } else if (index == kClearSearchButton) {
        m_manager->ClearNpcSearch();
    }
    return true;
}

// Moves the local player to the double-clicked point of the map, only for a player whose authority
// level is not zero.
bool CUIWorldMapPartMain::OnRButtonDblClk() {
    CUIControlBase* grid = GetControl(kGridButton);
    if (!g_pPlayerEntity || g_pPlayerEntity->authorityLevel == 0 || !grid || !IsMouseInRect()) return false;
    int cx = 0, cy = 0;
    if (!plat::MainWindow::GetCursorClientPos(cx, cy)) CUIControlBase::CursorPos(cx, cy);
    const int gx = grid->GetX(), gy = grid->GetY(), w = grid->GetWidth(), h = grid->GetHeight();
    if (w <= 0 || h <= 0) return true;
    const double tile = CRegionMgr::kTileSize;
    // The grid button is the region of tile (1, 0) and serves as the measure of one tile. Adding w
    // makes its left edge count as column 1, and subtracting h makes its bottom edge count as z =
    // 0, because z grows up the screen.
    const int dx = cx + w - gx;
    const int dy = std::abs(cy - h - gy);
    // Whole tiles and the remainder are added separately: with w = 100, dx = 250 gives 2 tiles
    // plus 50/100 of one, so 2.5 tile sizes.
    const double x = (dx / w) * tile + double(dx % w) / w * tile;
    const double z = (dy / h) * tile + double(dy % h) / h * tile;
    JumpLocalPlayerTo(Vector3(float(x), 8000.0f, float(z)));
    return true;
}

void CUIWorldMapPartMain::Show() {
    if (IsDeviceLost()) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (size_t i = 0; i < m_controls.size(); ++i) {
        const int index = int(i);
        // The map box, the templates, the hover label and the party images are left out here.
        if (index == kMapBox || (index >= kMemoTemplate && index <= kLastPartyImage) || index == kNpcTemplate ||
            index == kQuestNpcTemplate)
            continue;
        DrawControl(m_controls[i]);
    }
    for (SearchResult& result : searchResults)
        if (result.mark && result.mark->IsVisible()) result.mark->Show();
}

void CUIWorldMapPartMain::Activate() { hud::PlayUiSound("openwindow.wav"); }

void CUIWorldMapPartMain::Deactivate() { hud::PlayUiSound("openwindow.wav"); }

void CUIWorldMapPartMain::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    UpdateChildPositions();
    // The arrows are not moved with the children, so they are placed anew from the window's new
    // position.
    PlaceSearchMarks();
}

bool CUIWorldMapPartMain::HitTest() { return IsMouseInRect(); }

// Turns a world position into screen pixels at 103 per tile across and 100 per tile up. The middle
// of tile (1, 2) gives int(51.5 + 103) + 139 = 293 right of the window's corner and 597 - (50 +
// 200) = 347 below it. The vertical part is subtracted because z grows upwards and screen y
// downwards. The out array is left untouched on failure.
bool WorldToOverviewPoint(const Vector3& position, int tileX, int tileY, int out[2]) {
    CWorldMapManager* map = FindWorldMapManager();
    CUIWorldMapPartMain* world = map ? map->GetWholeWorldMap() : nullptr;
    if (tileX >= 4 || tileY >= 5 || !world || !out) return false;
    const double size = CRegionMgr::kTileSize;
    out[0] = int((double(position.x) - tileX * size) / size * 103 + tileX * 103) + world->GetX() + 139;
    out[1] = world->GetY() - int((double(position.z) - tileY * size) / size * 100 + tileY * 100) + 597;
    return true;
}
