/*
 * Lets the player pick a town and a kind of store and hands both to the manager's SearchStore.
 * FillLists collects the choices in m_towns and m_storeKinds, FillComboBoxes writes them into the
 * combo boxes in the same order, and the Selected methods turn the chosen row back into a value by
 * its position. Lists and boxes must therefore be filled together. An open combo box takes mouse
 * presses and releases before any other control.
 */
#include "Interface3/MiniMap/UIWorldMapStoreSearch.h"

#include "EngineLib/Src/render/NuvorException.h"
#include "Interface/UIControlListBox.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MiniMap/WorldMapManager.h"
#include "tables/RegionTable.h"

CUIWorldMapStoreSearch::CUIWorldMapStoreSearch(CWorldMapManager* manager) : CUIBase(kWindowId), m_manager(manager) {
    m_active = false;
    LoadLayout(kLayout);
    // Both combo boxes are checked by type as well, since the filling and the selection depend on
    // them.
    if (GetControlCount() != size_t(kControlCount) || !Combo(kTownCombo) || !Combo(kKindCombo)) {
        NuvorException(10, LayoutPath(kLayout), "no function info", "Interface3\\UIWorldMapStoreSearch", 47);
        return;
    }
    // The lists come first, because the combo boxes are filled from them.
    FillLists();
    FillComboBoxes();
    UpdateChildPositions();
}

// Each row is a text number, a character type and a content switch. {3485, 1032, 63} is offered
// only while switch 63 is on; a switch of 0 means always. The order here is the order in the combo
// box, and several rows may share one type, as the four with 1056 do.
const std::vector<CUIWorldMapStoreSearch::StoreKindRow>& CUIWorldMapStoreSearch::StoreKindTable() {
    static const std::vector<StoreKindRow> rows = {
        {3470, -1, 0},    {3471, 257, 0},   {3472, 258, 0},   {3473, 259, 0},    {3474, 260, 0},   {3475, 261, 0},
        {3476, 1026, 0},  {3477, 1027, 0},  {3478, 1025, 0},  {3479, 1028, 0},   {3482, 263, 0},   {3483, 1029, 0},
        {3484, 1031, 0},  {3485, 1032, 63}, {3486, 1030, 0},  {3487, 1281, 0},   {3488, 7, 0},     {3491, 1, 0},
        {3552, 1056, 0},  {3553, 1056, 0},  {3554, 1056, 0},  {3555, 1056, 0},   {4314, 1038, 134}, {4331, 269, 154},
        {3905, 270, 175}, {3481, 1036, 0},  {3903, 12, 0},    {3480, 262, 0},    {3489, 5, 0},     {3490, 4, 0},
        {3904, 266, 83},
    };
    return rows;
}

CUIControlComboBox* CUIWorldMapStoreSearch::Combo(int index) const {
    return dynamic_cast<CUIControlComboBox*>(GetControl(index));
}

// The first open box wins, the town box before the kind box; null means that both are closed.
CUIControlComboBox* CUIWorldMapStoreSearch::OpenCombo() const {
    for (int index : {kTownCombo, kKindCombo})
        if (CUIControlComboBox* combo = Combo(index); combo && combo->IsOpen()) return combo;
    return nullptr;
}

void CUIWorldMapStoreSearch::FillLists() {
    m_towns.clear();
    m_storeKinds.clear();
    if (CRegionTable* table = GetRegionTable()) {
        std::vector<int> ids;
        table->ListRoomIds(ids);
        for (int id : ids)
            if (const RoomRecord* room = table->GetRoom(id); room && room->town != 0 && id != kLeftOutRoom)
                m_towns.push_back({room->koreanName, room->mapIndex});
    }
    for (const StoreKindRow& row : StoreKindTable())
        if (row.content == 0 || hud::ContentOn(row.content)) m_storeKinds.push_back({hud::GameText(row.text), row.npcType});
}

void CUIWorldMapStoreSearch::FillComboBoxes() {
    CUIControlComboBox* towns = Combo(kTownCombo);
    CUIControlComboBox* kinds = Combo(kKindCombo);
    if (!towns || !kinds) return;
    // The old rows are removed first, so a second filling does not append to them.
    if (CUIControlListBox* list = towns->GetListBox()) list->ResetContent();
    // This extra row stands before the towns, so the town at index i sits in row i + 1.
    towns->AddString(hud::GameText(kAllTownsText), 13);
    for (const Town& town : m_towns) towns->AddString(town.name.c_str(), 13);
    towns->SetCurSel(0);
    towns->SetRect(towns->GetX(), towns->GetY(), towns->GetWidth(), towns->GetHeight());
    if (CUIControlListBox* list = kinds->GetListBox()) list->ResetContent();
    for (const StoreKind& kind : m_storeKinds) kinds->AddString(kind.text.c_str(), 13);
    kinds->SetCurSel(0);
    kinds->SetRect(kinds->GetX(), kinds->GetY(), kinds->GetWidth(), kinds->GetHeight());
}

int CUIWorldMapStoreSearch::SelectedTownMap() const {
    const CUIControlComboBox* towns = Combo(kTownCombo);
    const int row = towns ? towns->GetCurSel() : 0;
    // Row 2 gives m_towns[1]; row 0, no selection or a row past the end gives 0, so 0 also stands
    // for all towns.
    return row >= 1 && size_t(row - 1) < m_towns.size() ? m_towns[size_t(row - 1)].map : 0;
}

int CUIWorldMapStoreSearch::SelectedStoreKind() const {
    const CUIControlComboBox* kinds = Combo(kKindCombo);
    const int row = kinds ? kinds->GetCurSel() : -1;
    // There is no extra row here, so row and index are equal. The first row yields -1 from the
    // table, which differs from the 0 returned when no valid row is selected.
    return row >= 0 && size_t(row) < m_storeKinds.size() ? m_storeKinds[size_t(row)].npcType : 0;
}

bool CUIWorldMapStoreSearch::OnLButtonDown() {
    // An open list can lie over other controls, so the press goes to it alone and its answer is
    // final.
    if (CUIControlComboBox* open = OpenCombo()) return open->OnLButtonDown();
    for (CUIControlBase* control : m_controls)
        if (control->OnLButtonDown()) return true;
    return false;
}

bool CUIWorldMapStoreSearch::OnLButtonUp() {
    // A release for an open box returns here, before the click sound and the button actions.
    if (CUIControlComboBox* open = OpenCombo()) return open->OnLButtonUp();
    int index = -1;
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (m_controls[i]->OnLButtonUp()) {
            index = int(i);
            break;
        }
    if (index < 0) return false;
    hud::PlayUiSound("click.wav");
    if (!m_manager) return true;
    // The selections are read only now, so the search uses what the boxes show at the moment of
    // the click.
    if (index == kSearchButton) m_manager->SearchStore(SelectedTownMap(), SelectedStoreKind());
    else if (index == kCloseButton) m_manager->CloseStoreSearch();
    return true;
}

bool CUIWorldMapStoreSearch::OnMouseMove() {
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    for (int index : {kTownCombo, kKindCombo}) {
        CUIControlComboBox* combo = Combo(index);
        CUIControlListBox* list = combo ? combo->GetListBox() : nullptr;
        // Only an open list under the cursor keeps the move to itself; elsewhere the controls are
        // asked in order until one takes it.
        if (list && combo->IsOpen() && list->HitTest(cx, cy)) return list->OnMouseMove();
    }
    for (CUIControlBase* control : m_controls)
        if (control->OnMouseMove()) return true;
    return false;
}

bool CUIWorldMapStoreSearch::OnMouseWheel(int delta) {
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    for (int index : {kTownCombo, kKindCombo})
        if (CUIControlComboBox* combo = Combo(index); combo && combo->HitTest(cx, cy)) return combo->OnMouseWheel(delta);
    return false;
}

void CUIWorldMapStoreSearch::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (int(i) != kTownCombo && int(i) != kKindCombo) DrawControl(m_controls[i]);
    DrawControl(Combo(kKindCombo));
    DrawControl(Combo(kTownCombo));
}

void CUIWorldMapStoreSearch::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    UpdateChildPositions();
}
