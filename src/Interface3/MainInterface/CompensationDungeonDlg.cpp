/*
 * Shows a compensation offer and sends the player's acceptance of it. A model change copies the
 * offer from the NPC service board into SetOffer, which keeps the kind and amount and fills two
 * text controls. A mouse release on a button later sends the kept kind and closes the window.
 * Controls are addressed by fixed index, so the code depends on the layout's control order.
 */
#include "Interface3/MainInterface/CompensationDungeonDlg.h"

#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Network/Disposer.h"
#include "Text/FontClass.h"
#include "tables/TextMgr.h"
#include "Network/NpcServiceRequests.h"
#include "Network/NpcServiceProtocols.h"

namespace {

void PlayClick() {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("click.wav", false, 0.0f);
}

CUIControlTextBox* TextBox(const CUIBase& window, int index) {
    return dynamic_cast<CUIControlTextBox*>(window.GetControl(index));
}

}  // namespace

CCompensationDungeonDlg::CCompensationDungeonDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Guild_2_1_request.ui");
    // A layout with another control count is refused: the window cannot be opened, since the fixed
    // indices used below might then name other controls.
    if (GetControlCount() != kControlCount) {
        SetOpenable(false);
        return;
    }
    SetRect(GetScreenWidth() / 2 - m_width / 2, GetScreenHeight() / 2 - m_height / 2, m_width, m_height);
}

void CCompensationDungeonDlg::Close() {
    // Falls back to the global manager when none was given at construction.
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindow(kWindowId);
}

void CCompensationDungeonDlg::SetOffer(uint8_t kind, int64_t amount) {
    m_kind = kind;
    m_amount = amount;
    // The kind and amount are already stored when an unknown kind closes the window, so the
    // getters still report the refused values.
    if (kind < 1 || kind > 3) {
        Close();
        return;
    }
    CTextMgr* texts = CTextMgr::GetInstance();
    char offer[1024] = "";
    // The kind selects a name that is put into the pattern text 700514: kind 2, for example,
    // inserts text 700516.
    if (texts) texts->FormatText(700514, offer, sizeof offer, "%s", texts->GetText(700514 + kind));
    if (CUIControlTextBox* box = TextBox(*this, 5)) box->SetText(offer);
    std::string number;
    FontClass::FormatNumber(number, amount);
    if (CUIControlTextBox* box = TextBox(*this, 4)) box->SetText(number);
}

std::string CCompensationDungeonDlg::GetOfferText() const {
    const CUIControlTextBox* box = TextBox(*this, 5);
    return box ? box->GetText() : std::string();
}

std::string CCompensationDungeonDlg::GetAmountText() const {
    const CUIControlTextBox* box = TextBox(*this, 4);
    return box ? box->GetText() : std::string();
}

bool CCompensationDungeonDlg::OnLButtonDown() { return PressAndStartDrag(m_dragX, m_dragY); }

bool CCompensationDungeonDlg::OnLButtonUp() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        // The first control that takes the release ends the loop, so one click triggers one action
        // at most.
        if (!m_controls[i]->OnLButtonUp()) continue;
        // Control 2 accepts with the kind kept by SetOffer; controls 1 and 3 close without sending
        // anything.
        if (i == 2) {
            SendGuildCompensationAccept(m_kind);
            PlayClick();
            Close();
        } else if (i == 1 || i == 3) {
            PlayClick();
            Close();
        }
        return true;
    }
    return false;
}

bool CCompensationDungeonDlg::OnMouseMove() {
    auto* title = dynamic_cast<CUIControlButton*>(GetControl(0));
    // While control 0 is held, the window follows the cursor at the offset taken on the press, and
    // the other controls get no move events.
    if (title && title->IsPressed()) {
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        SetRect(x - m_dragX, y - m_dragY, m_width, m_height);
        return true;
    }
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

void CCompensationDungeonDlg::SetRect(int x, int y, int width, int height) {
    SnapToScreenEdges(x, y, m_width, m_height);
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    UpdateChildPositions();
}

void CCompensationDungeonDlg::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

void CCompensationDungeonDlg::OnModelChanged(int change) {
    // The listener is told of other model changes too; they must not touch the shown offer.
    if (change != npcservice::kCompensationOffer) return;
    const NpcServiceBoard::Compensation& offer = GetNpcServiceBoard().compensation;
    SetOffer(uint8_t(offer.kind), offer.amount);
}
