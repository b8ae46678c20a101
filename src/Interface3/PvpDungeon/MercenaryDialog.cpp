/*
 * Gives the mercenary dialogs their common mouse handling and draws guild marks in list rows. A
 * press on control 0 stores the cursor as the drag anchor; each mouse move then asks
 * honor::DragStep for a new place and hands it to MoveTo and Anchor, which derived dialogs may
 * override. Derived release handlers get the clicked index from ClickedControl.
 */
#include "Interface3/PvpDungeon/MercenaryDialog.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "Interface/UIControlBase.h"
#include "Guild/GuildDataManager.h"
#include "Interface3/PvpDungeon/HonorKit.h"

CUIMercenaryDialog::CUIMercenaryDialog(int windowId, const char* layout) : CUIBase(windowId) {
    LoadLayout(layout);
    UpdateChildPositions();
}

bool CUIMercenaryDialog::OnLButtonDown() {
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonDown()) continue;
        if (i == 0) {
            int x = 0, y = 0;
            CUIControlBase::CursorPos(x, y);
            Anchor(x, y);
        }
        return true;
    }
    return false;
}

bool CUIMercenaryDialog::OnMouseMove() {
    // DragStep works on copies; the new anchor is stored through Anchor, so an override sees it as
    // well.
    int anchorX = m_anchorX, anchorY = m_anchorY, x = 0, y = 0;
    bool moved = false;
    if (honor::DragStep(*this, anchorX, anchorY, x, y, moved)) {
        if (moved) MoveTo(x, y);
        Anchor(anchorX, anchorY);
    }
    for (int i = 0; i < int(GetControlCount()); ++i) GetControl(i)->OnMouseMove();
    return HitTest();
}

void CUIMercenaryDialog::SetRect(int x, int y, int width, int height) {
    (void)width;
    (void)height;
    // The size arguments are ignored. The children have to be placed again, or they would stay
    // behind.
    m_x = x;
    m_y = y;
    UpdateChildPositions();
}

int CUIMercenaryDialog::ClickedControl() {
    // Controls after the first hit do not see the release.
    for (int i = 0; i < int(GetControlCount()); ++i)
        if (GetControl(i)->OnLButtonUp()) return i;
    return -1;
}

void DrawGuildMarkCell(CUIBase& window, int cellIndex, int32_t guildId) {
    CUIControlBase* cell = window.GetControl(cellIndex);
    // An empty row (no guild) shows no mark: guild 0's was a flat square on every empty row.
    if (!cell || guildId == 0) return;
    GuildMarkTable* marks = g_pGuildDataMgr ? &g_pGuildDataMgr->guildMarks : nullptr;
    if (GuildMarkEntry* mark = marks ? marks->Find(guildId) : nullptr) {
        if (mark->texture)
            if (NuvorMultiRender* render = NuvorMultiRender::GetInstance())
                render->DrawTexture(mark->texture.get(), float(cell->GetX()), float(cell->GetY()), 2);
        return;
    }
    honor::RequestGuildMark(guildId);
    window.DrawControl(cell);
}
