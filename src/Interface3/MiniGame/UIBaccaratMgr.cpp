/*
 * Runs the baccarat hall: one window that holds four pages and forwards input, updates and drawing
 * to the current one. The model reports changes by number, and OnModelChanged turns them into
 * calls on the hall, the channel page or the room. Switching pages closes the window, swaps the
 * page and opens it again, so a page can set up in Activate and clean up in Deactivate. The
 * channel, booth and help pages find their buttons by control number. Requests to enter or
 * exchange go to the shared model, which also holds the balances shown.
 */
#include "Interface3/MiniGame/UIBaccaratMgr.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/EditTextInput.h"
#include "Interface/UIControlImage.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Chat/UIChatWindow2Mgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MainInterface/UIItemCountInput.h"
#include "MiniGame/BaccaratData.h"
#include "Interface3/MiniGame/UICardGamePages.h"
#include "effectengine/BgmMgr.h"

#include <algorithm>

namespace baccaratui {

// Draws nothing if the control isn't an image, its texture is missing or there is no batcher. A
// negative alpha draws without a colour; otherwise alpha fills the top byte over white, so 128
// gives 0x80FFFFFF.
void DrawImage(const CUIBase& window, int control, float x, float y, int alpha) {
    const auto* picture = dynamic_cast<const CUIControlImage*>(window.GetControl(control));
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    gfx::Texture* texture = picture ? InterfaceImageTexture(picture->GetImageId()) : nullptr;
    if (!texture || !batcher) return;
    const gfx::Rect whole{0, 0, picture->GetWidth(), picture->GetHeight()};
    if (alpha < 0) batcher->DrawTextureRectEx(texture, whole, x, y, 2, 0, 1.0f);
    else batcher->DrawTextureRectColor(texture, whole, x, y, 2, uint32_t(alpha) << 24 | 0xFFFFFFu, 0.0f, 1.0f);
}

// Half the screen minus half the page: 1024 and 600 give x = 212. The qualified call matters,
// because the page's own override would lead back here without end.
void CentreOnScreen(CUIBase& page) {
    // The base placement: the pages' own SetPosition comes here.
    page.CUIBase::SetPosition(CUIBase::GetScreenWidth() / 2 - page.GetWidth() / 2,
                              CUIBase::GetScreenHeight() / 2 - page.GetHeight() / 2);
    page.UpdateChildPositions();
}

void CentreOf(const CUIBase& page, const CUIBase& images, int control, int& x, int& y) {
    const CUIControlBase* picture = images.GetControl(control);
    const int w = picture ? picture->GetWidth() : 0, h = picture ? picture->GetHeight() : 0;
    x = page.GetX() + page.GetWidth() / 2 - w / 2;
    y = page.GetY() + page.GetHeight() / 2 - h / 2;
}

}  // namespace baccaratui

// The model and the window each define the hall's id; a difference stops the build.
static_assert(CUIBaccaratMgr::kWindowId == CUIBaccaratData::kHallWindow);

void CUIBaccaratMgr::OnModelChanged(int change) {
    // Some changes carry a value; it is read once here and used by the card phase and banner
    // cases.
    const int value = screens::KeptValue(kWindowId, change);
    CUIGameRoom* room = GetRoom();
    switch (change) {
        case kHallChannelsListed:
            if (m_channel) m_channel->RefreshChannelList();
            break;
        case kHallToggled: Toggle(); break;
        case kHallTablePage:
            if (m_channel) m_channel->GoToTablePage();
            break;
        case kHallCardPhase:
            if (room) room->SetCardPhase(uint16_t(value));
            break;
        case kHallBanner:
            if (room) room->ShowBanner(value);
            break;
        case kHallBannerCleared:
            if (room) room->ClearBanner(value);
            break;
        case kHallCardsReset:
            if (room) room->ResetCardLayout();
            break;
        case kHallBetCancelled:
            if (room) room->CancelPendingBet();
            break;
        case kHallChannelPage:
            if (room) room->ReturnToChannelPage();
            break;
        default: break;
    }
}

CUIBaccaratMgr* BaccaratHall() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<CUIBaccaratMgr*>(ui->FindWindowById(CUIBaccaratMgr::kWindowId)) : nullptr;
}

namespace {

CUIBaccaratData* HallModel() { return g_pBaccaratData; }

// The first control, in control order, that reports the event; -1 when none does.
template <typename Event>
int FirstHallControl(const CUIBase& page, Event event) {
    // Stops at the first control that answers, so those after it don't get the event.
    for (size_t i = 0; i < page.GetControlCount(); ++i)
        if (event(page.GetControl(int(i)))) return int(i);
    return -1;
}

int ClickedHallControl(const CUIBase& page) {
    return FirstHallControl(page, [](CUIControlBase* c) { return c->OnLButtonUp(); });
}

bool PressHallControls(const CUIBase& page) {
    return FirstHallControl(page, [](CUIControlBase* c) { return c->OnLButtonDown(); }) >= 0;
}

// Pages reach their controls by fixed number, so a count that differs bars the page from opening
// instead of letting wrong controls be used.
bool CheckHallLayout(CUIBase& page, const char* file, size_t count) {
    page.LoadLayout(file);
    if (page.GetControlCount() == count) return true;
    page.SetOpenable(false);
    return false;
}

}  // namespace

// ---- the hall ----

CUIBaccaratMgr::CUIBaccaratMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    m_channel = std::make_unique<CUIGameChannel>(this);
    m_booth = std::make_unique<CUIChangeBooth>(this);
    m_room = std::make_unique<CUIGameRoom>(this);
    m_help = std::make_unique<CUIBaccaratHelp>(this);
    // The hall starts on the channel page and takes its size from it, if that page's layout passed
    // the check.
    m_page = m_channel.get();
    if (m_channel->IsOpenable()) {
        m_width = m_channel->GetWidth();
        m_height = m_channel->GetHeight();
    }
}

CUIBaccaratMgr::~CUIBaccaratMgr() = default;

void CUIBaccaratMgr::SelectPage(int page) {
    CUIBase* pages[4] = {m_channel.get(), m_booth.get(), m_room.get(), m_help.get()};
    if (page < 0 || page > 3) return;
    m_pageIndex = uint16_t(page);
    m_page = pages[page];
}

// Activate and Deactivate reach just the current page. Closing before the swap lets the old page
// finish its work, as the booth does with its money, and opening after it starts the new one.
void CUIBaccaratMgr::SwitchPage(int page) {
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    if (ui) ui->CloseWindow(kWindowId);
    SelectPage(page);
    if (ui) ui->OpenWindow(kWindowId, 0);
}

void CUIBaccaratMgr::Toggle() {
    CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance();
    if (ui) ui->ToggleWindow(kWindowId);
}

void CUIBaccaratMgr::Activate() {
    CUIBase::Activate();
    for (CUIBase* page : {(CUIBase*)m_channel.get(), (CUIBase*)m_booth.get(), (CUIBase*)m_room.get(), (CUIBase*)m_help.get()})
        page->SetPosition(m_x, m_y);
    if (m_page) m_page->Activate();
}

void CUIBaccaratMgr::Deactivate() {
    if (m_page) m_page->Deactivate();
    CUIBase::Deactivate();
}

void CUIBaccaratMgr::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    for (CUIBase* page : {(CUIBase*)m_channel.get(), (CUIBase*)m_booth.get(), (CUIBase*)m_room.get(), (CUIBase*)m_help.get()})
        page->SetPosition(x, y);
}

// Input goes to the current page alone; without one it counts as not handled.
bool CUIBaccaratMgr::OnLButtonDown() { return m_page && m_page->OnLButtonDown(); }
bool CUIBaccaratMgr::OnLButtonUp() { return m_page && m_page->OnLButtonUp(); }
bool CUIBaccaratMgr::OnLButtonDblClk() { return m_page && m_page->OnLButtonDblClk(); }
bool CUIBaccaratMgr::OnMouseMove() { return m_page && m_page->OnMouseMove(); }
bool CUIBaccaratMgr::OnMouseWheel(int delta) { return m_page && m_page->OnMouseWheel(delta); }
bool CUIBaccaratMgr::OnChar(int ch, int flags) { return m_page && m_page->OnChar(ch, flags); }
void CUIBaccaratMgr::Update(float seconds) {
    if (m_page) m_page->Update(seconds);
}
void CUIBaccaratMgr::Show() {
    if (m_page) m_page->Show();
}
// Reaches the room's chat whichever page is current.
void CUIBaccaratMgr::AddRoomChat(short type, const std::string& text, int style) {
    if (CUIRoomChat* chat = m_room ? m_room->GetChat() : nullptr) chat->AddChatText(type, text, style, nullptr, nullptr, 0);
}

bool CUIBaccaratMgr::HitTest() { return m_page && m_page->HitTest(); }

// ---- channel page ----

CUIGameChannel::CUIGameChannel(CUIBaccaratMgr* owner) : CUIBase(baccaratui::kPageId), m_owner(owner) {
    if (!CheckHallLayout(*this, "\\Bitmaps\\Interface4\\UI\\Bakara_Channel.ui", kControls)) return;
    if (CUIControlBase* booth = GetControl(3)) booth->SetVisible(true);
}

// The given position is ignored: the page stays centred wherever the hall is moved.
void CUIGameChannel::SetPosition(int, int) { baccaratui::CentreOnScreen(*this); }

// Marks the hall as open, turns 3D sound off and stops the background music if its stream is
// playing. CloseHall undoes the first two; switching to another page doesn't.
void CUIGameChannel::Activate() {
    CUIBase::Activate();
    if (CUIBaccaratData* model = HallModel()) model->hallOpen = 1;
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) {
        sound->Set3DEnabled(false);
        if (CBgmMgr* bgm = CBgmMgr::GetInstance()) {
            std::string music = bgm->GetPlayingMusic();
            if (!music.empty() && sound->IsStreamPlaying(music)) sound->StopStream(music, 0.0f);
        }
    }
}

void CUIGameChannel::RefreshChannelList() {
    CUIBaccaratData* model = HallModel();
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(2));
    if (!model || !list) return;
    // Emptied first, since each call adds the channels again. The rows keep the order of the
    // model's channels, and SelectRow reads the row as the channel number.
    list->ResetContent();
    list->SetColumnWidth(0, 150);
    list->SetColumnWidth(1, 220);
    list->SetColumnWidth(2, 100);
    list->SetFont(1);
    for (const BaccaratChannel& channel : model->channels)
        list->AddStringWithTwoTags(channel.name.c_str(), channel.description.c_str(),
                                   cardui::Money(channel.userCount).c_str(), 13, true);
    cardui::SetText(*this, 7, cardui::Money(model->gameMoney));
}

// Sets the channel and its chip base together, so they stay in step. The range test also guards
// the lookup in kStakeBases.
void CUIGameChannel::SelectRow(int row) {
    CUIBaccaratData* model = HallModel();
    if (!model || row < 0 || row > 2) return;
    model->selectedChannel = int16_t(row);
    model->chipUnitBase = CUIBaccaratData::kStakeBases[row];
}

void CUIGameChannel::GoToTablePage() {
    if (m_owner) m_owner->SwitchPage(CUIBaccaratMgr::kTable);
}

// Gives up the chat input and resets the model before the window closes, then clears hallOpen and
// turns 3D sound back on, the counterpart of Activate.
void CUIGameChannel::CloseHall() {
    if (m_owner && m_owner->GetRoom() && m_owner->GetRoom()->GetChat()) m_owner->GetRoom()->GetChat()->ReleaseInput();
    if (CUIBaccaratData* model = HallModel()) model->ResetAll();
    if (CUIMgr* ui = CUIMgr::GetInstance()) ui->CloseWindow(CUIBaccaratMgr::kWindowId);
    if (CUIBaccaratData* model = HallModel()) model->hallOpen = 0;
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->Set3DEnabled(true);
}

// A press anywhere on the page counts as handled, even between the buttons.
bool CUIGameChannel::OnLButtonDown() { return PressHallControls(*this) || IsMouseInRect(); }

bool CUIGameChannel::OnMouseMove() { return cardui::MoveOverControls(*this); }

bool CUIGameChannel::OnLButtonUp() {
    const int control = ClickedHallControl(*this);
    if (control < 0) return false;
    CUIBaccaratData* model = HallModel();
    switch (control) {
        case 2: {
            cardui::PlayClick();
            auto* list = dynamic_cast<CUIControlListBox*>(GetControl(2));
            if (list) SelectRow(list->GetCurSel());
            break;
        }
        case 3:
            cardui::PlayClick();
            if (m_owner) m_owner->SwitchPage(CUIBaccaratMgr::kBooth);
            break;
        case 4:
            cardui::PlayClick();
            if (m_owner) m_owner->SwitchPage(CUIBaccaratMgr::kHelp);
            break;
        case 5:
            cardui::PlayClick();
            if (model) model->RequestEnterChannel();
            break;
        case 1:
        case 6:
            cardui::PlayClick();
            // Both close buttons are held back while a request is pending; the click still sounds.
            if (model && !model->IsRequestPending()) CloseHall();
            break;
        default:
            break;
    }
    return true;
}

bool CUIGameChannel::OnLButtonDblClk() {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(2));
    // The list gets the second click as a normal release, which tells whether it was hit.
    if (!list || !list->OnLButtonUp()) return IsMouseInRect();
    cardui::PlayClick();
    const int row = list->GetCurSel();
    // SelectRow ignores a row outside 0..2, so without this test the request would go out with the
    // earlier selection.
    if (row >= 0 && row <= 2) {
        SelectRow(row);
        if (CUIBaccaratData* model = HallModel()) model->RequestEnterChannel();
    }
    return true;
}

bool CUIGameChannel::OnMouseWheel(int delta) {
    CUIControlBase* list = GetControl(2);
    return list && list->OnMouseWheel(delta);
}

void CUIGameChannel::Show() {
    if (!IsOpenable()) return;
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    for (size_t i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(int(i)));
    if (CUIBaccaratData* model = HallModel()) {
        cardui::SetText(*this, 7, cardui::Money(model->gameMoney));
        cardui::SetText(*this, 8, cardui::Money(model->shownAmount));
    }
}

// ---- exchange booth ----

CUIChangeBooth::CUIChangeBooth(CUIBaccaratMgr* owner) : CUIBase(baccaratui::kPageId), m_owner(owner) {
    CheckHallLayout(*this, "\\Bitmaps\\Interface4\\UI\\Bakara_Money.ui", kControls);
}

CUIChangeBooth::~CUIChangeBooth() = default;

void CUIChangeBooth::SetPosition(int, int) { baccaratui::CentreOnScreen(*this); }

// The booth works on a copy of the player's money: taken here, written back in Deactivate. While
// the page is open, changes belong in model->money, as the write-back replaces status->money.
void CUIChangeBooth::Activate() {
    CUIBase::Activate();
    CUIBaccaratData* model = HallModel();
    if (model && g_pPlayerEntity)
        if (CharacterStatusRecord* status = g_pPlayerEntity->GetStatus()) model->money = status->money;
}

void CUIChangeBooth::Deactivate() {
    CUIBase::Deactivate();
    CUIBaccaratData* model = HallModel();
    if (model && g_pPlayerEntity)
        if (CharacterStatusRecord* status = g_pPlayerEntity->GetStatus()) status->money = model->money;
}

// Opens the amount input at the cursor in place of any earlier one. Mode 1 marks its result as
// money to change into game money, which EndInput checks.
void CUIChangeBooth::OpenInput() {
    m_input.reset();
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    m_input = std::make_unique<CUIItemCountInput>(this, x, y, 32, 32, 19, false, 0);
    m_input->ShowAtCursor(hud::GameText(13053));
    m_input->moneyMode = true;
    m_input->Activate();
    m_mode = 1;
}

// Closes the input whichever way it ended; only result 1 in mode 1 leads to an exchange.
void CUIChangeBooth::EndInput() {
    if (!m_input) return;
    if (m_input->GetResult() == 1 && m_mode == 1) {
        // Copied out before the reset destroys the input that holds it.
        const int64_t amount = m_input->okValue;
        m_input.reset();
        m_mode = 0;
        ChangeMoneyToGameMoney(amount);
        return;
    }
    m_input.reset();
    m_mode = 0;
}

bool CUIChangeBooth::OnLButtonDown() {
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    // While the input is open it takes presses inside itself and the page's buttons get none.
    if (m_input) return m_input->IsPointInside(x, y) && m_input->OnLButtonDown();
    return PressHallControls(*this) || IsMouseInRect();
}

bool CUIChangeBooth::OnMouseMove() {
    if (m_input) {
        m_input->OnMouseMove();
        int x = 0, y = 0;
        CUIControlBase::CursorPos(x, y);
        if (m_input->IsPointInside(x, y)) {
            if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
            return true;
        }
    }
    return cardui::MoveOverControls(*this);
}

bool CUIChangeBooth::OnLButtonUp() {
    if (m_input) {
        if (m_input->OnLButtonUp()) EndInput();
        // Releases are used up while the input is open, so a button beneath it isn't clicked.
        return true;
    }
    const int control = ClickedHallControl(*this);
    if (control < 0) return false;
    CUIBaccaratData* model = HallModel();
    switch (control) {
        case 2:
            cardui::PlayClick();
            OpenInput();
            break;
        case 3:
            hud::PlayUiSound("MiniCardGame\\b_coin_change.wav");
            // The whole game money goes back at once; no amount is asked for.
            if (model && g_pPlayerEntity) model->RequestGameMoneyToMoney(model->gameMoney);
            break;
        case 1:
        case 4:
            cardui::PlayClick();
            if (m_owner) m_owner->SwitchPage(CUIBaccaratMgr::kChannel);
            break;
        default:
            break;
    }
    return true;
}

void CUIChangeBooth::Update(float seconds) {
    if (!m_input) return;
    m_input->Update(seconds);
    if (m_input && m_input->GetResult() != 0) EndInput();
}

bool CUIChangeBooth::HitTest() {
    int x = 0, y = 0;
    CUIControlBase::CursorPos(x, y);
    // The input opens at the cursor and can reach beyond the page, so both areas count.
    return (m_input && m_input->IsPointInside(x, y)) || IsMouseInRect();
}

// Zero has one refusal text, negative amounts and those above the balance another: with 500, 600
// is refused and 500 passes. The balances aren't touched here; the model gets the request.
void CUIChangeBooth::ChangeMoneyToGameMoney(int64_t amount) {
    CUIBaccaratData* model = HallModel();
    if (!g_pPlayerEntity || !model) return;
    if (amount == 0) return hud::ChatLine(hud::GameText(13056), CUIBaccaratData::kRefusal);
    if (amount < 0 || amount > model->money) return hud::ChatLine(hud::GameText(13057), CUIBaccaratData::kRefusal);
    hud::PlayUiSound("MiniCardGame\\b_coin_change.wav");
    model->RequestMoneyToGameMoney(amount);
}

void CUIChangeBooth::Show() {
    if (!IsOpenable()) return;
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    for (size_t i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(int(i)));
    if (CUIBaccaratData* model = HallModel()) {
        for (int box : {5, 8}) cardui::SetText(*this, box, cardui::Money(model->money));
        for (int box : {6, 7, 9}) cardui::SetText(*this, box, cardui::Money(model->gameMoney));
    }
    // Drawn last, so it lies over the page.
    if (m_input) m_input->Show();
}

// ---- help ----

CUIBaccaratHelp::CUIBaccaratHelp(CUIBaccaratMgr* owner) : CUIBase(baccaratui::kPageId), m_owner(owner) {
    CheckHallLayout(*this, "\\Bitmaps\\Interface4\\UI\\Bakara_Help.ui", kControls);
}

void CUIBaccaratHelp::SetPosition(int, int) { baccaratui::CentreOnScreen(*this); }

bool CUIBaccaratHelp::OnLButtonDown() { return PressHallControls(*this) || IsMouseInRect(); }

bool CUIBaccaratHelp::OnMouseMove() { return cardui::MoveOverControls(*this); }

void CUIBaccaratHelp::BackToChannels() {
    // Rewound so the next visit starts on page 1.
    m_page = 1;
    if (m_owner) m_owner->SwitchPage(CUIBaccaratMgr::kChannel);
}

bool CUIBaccaratHelp::OnLButtonUp() {
    const int control = ClickedHallControl(*this);
    if (control < 0) return false;
    // Each paging button counts only on its own pages, which keeps the number within 1..5: control
    // 10 leads from 4 to 5, and there control 11 leads back to 4.
    const uint16_t p = m_page;
    auto click = [] { cardui::PlayClick(); };
    if (control == 1) click(), BackToChannels();
    else if (control == 7 && p == 1) click(), m_page = 2;
    else if (control == 8 && p == 1) click(), BackToChannels();
    else if (control == 9 && p >= 2 && p <= 4) click(), m_page = uint16_t(p - 1);
    else if (control == 10 && p >= 2 && p <= 4) click(), m_page = uint16_t(p + 1);
    else if (control == 11 && p == 5) click(), m_page = 4;
    else if (control == 12 && p == 5) click(), BackToChannels();
    return true;
}

void CUIBaccaratHelp::Show() {
    if (!IsOpenable()) return;
    // Per page: the page image shown (2..6) and the button pair switched on.
    const int shownImage = 1 + m_page;
    // Page 3 shows image 4 with buttons 9 and 10; page 5 shows image 6 with 11 and 12.
    const int firstButton = m_page == 1 ? 7 : m_page == 5 ? 11 : 9;
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    for (int i = 0; i < int(GetControlCount()); ++i) {
        CUIControlBase* control = GetControl(i);
        if (i >= 2 && i <= 6) {
            control->SetVisible(i == shownImage);
            if (i != shownImage) continue;
        } else if (i >= 7 && i <= 12) {
            const bool on = i == firstButton || i == firstButton + 1;
            // Set before the skip, so a button from the page shown earlier doesn't stay enabled
            // while undrawn.
            control->SetEnabled(on);
            if (!on) continue;
        }
        DrawControl(control);
    }
}
