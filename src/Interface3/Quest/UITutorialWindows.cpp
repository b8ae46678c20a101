// The nine tutorial windows (323-330, 333) and the pieces they share.
#include "Interface3/Quest/TutorialMgr.h"
#include "Interface3/Quest/TutorialWindowParts.h"
#include "Interface3/Quest/UITutorialConfirm.h"
#include "Interface3/Quest/UITutorialHelpChange.h"
#include "Interface3/Quest/UITutorialHelpMark.h"
#include "Interface3/Quest/UITutorialMacroMouse.h"
#include "Interface3/Quest/UITutorialMouse.h"
#include "Interface3/Quest/UITutorialScreenDlg1.h"
#include "Interface3/Quest/UITutorialScreenDlg2.h"
#include "Interface3/Quest/UITutorialScreenDlg3.h"
#include "Interface3/Quest/UITutorialWorld.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "rules/PortalRules.h"
#include "tables/RegionMgr.h"
#include "tables/TextMgr.h"

namespace {

// Mouse actions: name, code, the frames shown in even and odd seconds (frame f is control f + 2).
struct TutoMouseActionRow {
    const char* name;
    int code;
    int even, odd;
};
// LCLICK alternates between control 3 in even seconds and control 2 in odd ones; LDOWN has the
// same frame twice and stays on control 3. SetAction finds rows by code, so codes must stay unique
// and none may be -1.
constexpr TutoMouseActionRow kTutoMouseActions[] = {
    {"LCLICK", 0, 1, 0}, {"RCLICK", 1, 2, 0}, {"WHEEL", 2, 3, 0},
    {"LDOWN", 3, 1, 1},  {"RDOWN", 4, 2, 2},  {"IDLE", 5, 0, 0},
};

// Used from Update and Show, while the window is still being ticked or drawn; the button handlers
// use TutoClose. Both do nothing without a manager.
void TutoCloseLater(CUIMgr* manager, int id) {
    if (manager) manager->CloseWindowLater(id);
}

void TutoClose(CUIMgr* manager, int id) {
    if (manager) manager->CloseWindow(id);
}

}  // namespace

// ---- shared pieces ----

TutorialMouseAnimation::TutorialMouseAnimation() {
    for (const TutoMouseActionRow& row : kTutoMouseActions) m_actions[row.name] = row.code;
}

// An unknown name gets code -1, which matches no row, so both frames stay 0 and control 2 is shown
// steadily, just as for IDLE. The timer is not touched: changing the action does not lengthen the
// window's life.
void TutorialMouseAnimation::SetAction(const std::string& name) {
    const auto found = m_actions.find(name);
    m_code = found == m_actions.end() ? -1 : found->second;
    m_frames[0] = m_frames[1] = 0;
    for (const TutoMouseActionRow& row : kTutoMouseActions)
        if (row.code == m_code) {
            m_frames[0] = row.even;
            m_frames[1] = row.odd;
        }
}

bool TutorialMouseAnimation::Advance(float dt, float lifetime) {
    m_timer += dt;
    // The whole seconds pick the frame: for RCLICK, 1.4 s gives index 1 and control 2, while 2.1 s
    // gives index 0 and control 4.
    m_shown = 2 + m_frames[int(m_timer) % 2];
    // Stays true on every later call until the timer is restarted, so the owner may ask for the
    // close more than once.
    return m_timer >= lifetime;
}

void TutorialMouseAnimation::Draw(CUIBase& window) const {
    for (size_t i = 0; i < window.GetImageCount(); ++i) window.DrawControl(window.GetImageControl(int(i)));
    // Of the controls only 0, 1 and the current frame are drawn. Drawing the whole layout would
    // put all the mouse frames on top of each other, and a control with a higher number must be
    // drawn by the window itself.
    for (int i : {0, 1, m_shown})
        if (CUIControlBase* control = window.GetControl(i)) window.DrawControl(control);
}

TutorialScreenPicture::TutorialScreenPicture(bool ownAtStart) {
    if (ownAtStart) m_own = std::make_unique<NuvorTexture2>();
}

// Defined here because unique_ptr needs the complete NuvorTexture2 to delete it.
TutorialScreenPicture::~TutorialScreenPicture() = default;

// Without a tutorial manager the old picture and mode both stay. Otherwise the mode picks the
// source that HasPicture and Draw read: m_own for any mode but 0, m_handle for mode 0.
void TutorialScreenPicture::Set(const std::string& file, int mode) {
    if (!g_pTutorialMgr) return;
    m_mode = mode;
    const bool bare = CTutorialMgr::IsBareFileName(file);
    if (mode != 0) {
        // A new texture object replaces the old one before the name is checked, so a name that is
        // not a bare file name drops the previous picture and loads nothing.
        m_own = std::make_unique<NuvorTexture2>();
        if (bare) g_pTutorialMgr->LoadScreenPicture(*m_own, file);
        return;
    }
    // A name that is not bare gives the null handle here, which also replaces the previous
    // picture.
    m_handle = bare ? CUITextureMgr::GetTextureHandleIfFileExists(file, CTutorialMgr::kPictureFolder) : ResHandle::Null();
}

bool TutorialScreenPicture::HasPicture() const {
    if (m_mode != 0) return m_own && m_own->GetTexture();
    return CUITextureMgr::TextureOfHandle(m_handle) != nullptr;
}

void TutorialScreenPicture::Draw(const CUIBase& window, int boxControl, int right, int bottom) const {
    const CUIControlBase* box = window.GetControl(boxControl);
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    // The box control only supplies the place. If the layout has another control type at this
    // index, nothing is drawn.
    if (!box || box->GetType() != CUIControlBase::kBox || !batcher) return;
    gfx::Texture* texture = m_mode != 0 ? (m_own ? m_own->GetTexture() : nullptr) : CUITextureMgr::TextureOfHandle(m_handle);
    if (!texture) return;
    // Element 0 goes into the highest byte and element 3 into the lowest: {255, 128, 0, 64}
    // becomes 0xFF800040.
    const uint32_t colour = uint32_t(m_colour[0]) << 24 | uint32_t(m_colour[1]) << 16 | uint32_t(m_colour[2]) << 8 |
                            uint32_t(m_colour[3]);
    // The source starts at row 5, so bottom is the picture's height plus 5: 342 for a height of
    // 337.
    batcher->DrawTextureRectColor(texture, gfx::Rect{0, 5, right, bottom}, float(box->GetX()), float(box->GetY()), 2,
                                  colour, 0.0f, 1.0f);
}

namespace tutorialui {

// Images come first so that the controls lie over them.
void DrawLayout(CUIBase& window) {
    for (size_t i = 0; i < window.GetImageCount(); ++i) window.DrawControl(window.GetImageControl(int(i)));
    for (size_t i = 0; i < window.GetControlCount(); ++i) window.DrawControl(window.GetControl(int(i)));
}

// The first control in index order that takes the press ends the search, so with overlapping
// controls the lower index wins.
bool PressControls(CUIBase& window) {
    for (size_t i = 0; i < window.GetControlCount(); ++i)
        if (window.GetControl(int(i))->OnLButtonDown()) return true;
    return false;
}

// Unlike a press, the release goes to every control, even after one has taken it, so clicked can
// run more than once. The loop goes on reading the window after each call, so a callback must not
// destroy it.
void ReleaseControls(CUIBase& window, const std::function<void(int control)>& clicked) {
    for (size_t i = 0; i < window.GetControlCount(); ++i)
        if (window.GetControl(int(i))->OnLButtonUp()) clicked(int(i));
}

bool MoveOverControls(CUIBase& window) {
    for (size_t i = 0; i < window.GetControlCount(); ++i)
        if (window.GetControl(int(i))->OnMouseMove()) return true;
    // With no control taking the move, the window still reports it as taken while the cursor is
    // over it.
    return window.HitTest();
}

}  // namespace tutorialui

// ---- 323: the animated mouse ----

CUITutorialMouse::CUITutorialMouse(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("07_Screen_Dlg_Mouse.ui");
    UpdateChildPositions();
    ApplyAnchor(3);
    // The children are placed a second time because the anchor has moved the window since the
    // first call.
    UpdateChildPositions();
}

bool CUITutorialMouse::OnLButtonUp() {
    tutorialui::ReleaseControls(*this, [this](int control) {
        if (control == 0) TutoClose(m_manager, GetId());
    });
    // False is returned even when control 0 has just closed the window, so the result does not
    // tell the caller about a click.
    return false;
}

void CUITutorialMouse::Update(float seconds) {
    if (m_animation.Advance(seconds, kLifetime)) TutoCloseLater(m_manager, GetId());
}

void CUITutorialMouse::Activate() {
    m_animation.Restart();
    CUIBase::Activate();
}

void CUITutorialMouse::ResetPosition() {
    // Both coordinates lie within the snapping distance: the window lands in the top-left corner.
    ApplyAnchor(5);
    SetPosition(-402, -78);
}

// ---- 324, 325: help pages ----

CUITutorialHelpChange::CUITutorialHelpChange(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("07_Help_Change.ui");
    UpdateChildPositions();
}

bool CUITutorialHelpChange::OnLButtonDown() { return tutorialui::PressControls(*this); }

bool CUITutorialHelpChange::OnLButtonUp() {
    tutorialui::ReleaseControls(*this, [this](int control) {
        if (control == 0) TutoClose(m_manager, kWindowId);
    });
    return false;
}

void CUITutorialHelpChange::Show() { tutorialui::DrawLayout(*this); }

CUITutorialHelpMark::CUITutorialHelpMark(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("07_Help_Mark.ui");
    UpdateChildPositions();
}

bool CUITutorialHelpMark::OnLButtonUp() {
    tutorialui::ReleaseControls(*this, [this](int control) {
        if (control == 1) TutoClose(m_manager, kWindowId);
    });
    return false;
}

void CUITutorialHelpMark::Show() { tutorialui::DrawLayout(*this); }

// ---- 326: the world introduction ----

namespace {
struct TutoMessageSet {
    int titleFirst, titleLast, textFirst, textLast;
};
// Both ends of a range are included: set 0 has 19 titles and 19 texts, set 1 has the single title
// 1447 and the three texts 1448 to 1450.
constexpr TutoMessageSet kTutoMessageSets[] = {
    {1920001, 1920019, 1920021, 1920039}, {1447, 1447, 1448, 1450}, {1447, 1447, 1451, 1453}, {1447, 1447, 1454, 1456},
};
}  // namespace

CUITutorialWorld::CUITutorialWorld(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("07_Kavel_World.ui");
    UpdateChildPositions();
    // The offsets must be set before ApplyAnchor, here and in the second call below, which repeats
    // the placing once the size is taken from the layout.
    m_layoutX = 50;
    m_layoutY = 0;
    ApplyAnchor(3);
    FillList(kTitleList, kTutoMessageSets[0].titleFirst, kTutoMessageSets[0].titleLast);
    FillList(kTextList, kTutoMessageSets[0].textFirst, kTutoMessageSets[0].textLast);
    // 50 pixels from the left edge, vertically centred.
    m_width = m_layoutWidth;
    m_height = m_layoutHeight;
    ApplyAnchor(m_anchorKind);
    SetPosition(m_x, m_y);
}

// Appends without clearing, so a list that is already filled must be reset first, as SetMessageSet
// does. A control that is not a list box is left alone.
void CUITutorialWorld::FillList(int control, int first, int last) {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(control));
    if (!list) return;
    CTextMgr* texts = CTextMgr::GetInstance();
    for (int number = first; number <= last; ++number) {
        // The message sets: texts 1920001 to 1920019, 1920021 to 1920039 and 1447 to 1456.
        const char* text = texts ? texts->GetText(number) : nullptr;
        // Missing and empty texts add no row, so a list can be shorter than its range.
        if (text && *text) list->AddString(text, 13, false, 15, 0, 0, 2);
    }
    // The rectangle is set to its own values after the rows are in, and the list then starts at
    // its first row.
    list->SetListRect(list->GetX(), list->GetY(), list->GetWidth(), list->GetHeight());
    list->SetScrollPos(0);
}

// Both lists are emptied before the range check, so a set outside 0 to 3 leaves the window without
// text. Set 2 shows title 1447 with texts 1451 to 1453.
void CUITutorialWorld::SetMessageSet(int set) {
    for (int control : {kTitleList, kTextList})
        if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(control))) list->ResetContent();
    if (set < 0 || set > 3) return;
    const TutoMessageSet& texts = kTutoMessageSets[set];
    FillList(kTitleList, texts.titleFirst, texts.titleLast);
    FillList(kTextList, texts.textFirst, texts.textLast);
}

bool CUITutorialWorld::OnLButtonUp() {
    tutorialui::ReleaseControls(*this, [this](int control) {
        if (control == 1 || control == 3) {
            TutoClose(m_manager, kWindowId);
        } else if (control == kLeaveButton) {
            // This button does not leave the tutorial itself: it opens the confirmation window,
            // whose control 0 does that, and then closes this one.
            if (m_manager) m_manager->OpenWindow(CUITutorialConfirm::kWindowId, 0);
            TutoClose(m_manager, kWindowId);
        }
    });
    return false;
}

void CUITutorialWorld::Show() { tutorialui::DrawLayout(*this); }

// ---- 327, 328, 329: screen dialogs ----

CUITutorialScreenDialog::CUITutorialScreenDialog(CUIMgr* manager, const Shape& shape)
    : CUIBase(shape.windowId), m_manager(manager), m_shape(shape), m_picture(shape.ownPictureAtStart) {
    // The shape comes from the derived class as a temporary, so m_shape keeps a copy for Update
    // and DrawPicture.
    LoadLayout(shape.layout);
    UpdateChildPositions();
    // Middle right, 50 pixels in, is where a reset puts them; they start in the top-left corner.
    m_layoutX = 50;
    m_layoutY = 0;
    ApplyAnchor(5);
    SnapMoveAndPlace(0, 0);
}

bool CUITutorialScreenDialog::OnLButtonUp() {
    tutorialui::ReleaseControls(*this, [this](int control) {
        if (control == 0) TutoClose(m_manager, GetId());
    });
    return false;
}

void CUITutorialScreenDialog::Update(float seconds) {
    m_timer += seconds;
    // The timer runs on past the lifetime, so the request is repeated on each Update until the
    // window stops being updated.
    if (m_timer >= m_shape.lifetime) TutoCloseLater(m_manager, GetId());
}

void CUITutorialScreenDialog::Show() {
    tutorialui::DrawLayout(*this);
    DrawPicture();
}

void CUITutorialScreenDialog::Activate() {
    // Reset on each activation; otherwise a dialog opened again after its time ran out would close
    // at its first Update.
    m_timer = 0.0f;
    CUIBase::Activate();
}

void CUITutorialScreenDlg3::Update(float seconds) {
    // The animation's timer alone measures the 10 seconds. The base Update is not called, so
    // GetTimer stays at 0 for this window.
    if (m_animation.Advance(seconds, kLifetime)) TutoCloseLater(m_manager, kWindowId);
}

void CUITutorialScreenDlg3::Show() {
    // The animation draws only controls 0, 1 and one of 2 to 5, so the base Show, which draws all
    // controls, must not be used here.
    m_animation.Draw(*this);
    DrawPicture();
    // The title the tutorial sets is drawn over the picture.
    if (CUIControlBase* title = GetControl(kTitle)) DrawControl(title);
}

void CUITutorialScreenDlg3::Activate() {
    m_animation.Restart();
    CUITutorialScreenDialog::Activate();
}

// ---- 330: the animated cursor ----

CUITutorialMacroMouse::CUITutorialMacroMouse(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("07_Cuser_Mecro.ui");
    UpdateChildPositions();
    // The size is fixed before the anchor and the half-size shift, and SetPosition later halves it
    // to centre the window.
    m_width = m_height = kSize;
    ApplyAnchor(4);
    m_x -= kSize / 2;
    m_y -= kSize / 2;
    UpdateChildPositions();
}

bool CUITutorialMacroMouse::OnLButtonDown() { return tutorialui::PressControls(*this); }

bool CUITutorialMacroMouse::OnLButtonUp() {
    tutorialui::ReleaseControls(*this, [](int) {});
    return false;
}

void CUITutorialMacroMouse::Show() {
    // The step is taken per drawn frame, not by time. The values run 0.5, 1.0 up to 3.5 and then
    // 0, so controls 0 to 3 each show for two draws in a cycle of eight.
    if (m_frame < 3.5f) m_frame += 0.5f;
    else m_frame = 0.0f;
    for (size_t i = 0; i < GetImageCount(); ++i) DrawControl(GetImageControl(int(i)));
    if (CUIControlBase* control = GetControl(int(m_frame))) DrawControl(control);
    // From 100, a hundred draws bring the count to 0 and the next one asks for the close. The idle
    // value -2 meets neither condition, so the cursor stays open.
    if (m_closeCountdown > 0) --m_closeCountdown;
    else if (m_closeCountdown == 0) TutoCloseLater(m_manager, kWindowId);
}

void CUITutorialMacroMouse::Deactivate() {
    CUIBase::Deactivate();
    ApplyAnchor(4);
    // With a size of 32 this puts the top-left corner at (-16, -16), whatever place the anchor
    // gave.
    SetPosition(0, 0);
    m_frame = 0.0f;
    // Without this a count left at 0 would close the window again at its first draw after
    // reopening.
    m_closeCountdown = -2;
}

void CUITutorialMacroMouse::SetPosition(int x, int y) {
    // For the point x = 400 and a width of 32 the left edge becomes 384.
    m_x = x - m_width / 2;
    m_y = y - m_height / 2;
    UpdateChildPositions();
}

// ---- 333: leaving the tutorial ----

CUITutorialConfirm::CUITutorialConfirm(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("07_tutoconfirm.ui");
    UpdateChildPositions();
}

bool CUITutorialConfirm::OnLButtonDown() { return tutorialui::PressControls(*this); }

bool CUITutorialConfirm::OnLButtonUp() {
    tutorialui::ReleaseControls(*this, [this](int control) {
        if (control == 0) {
            TutoClose(m_manager, kWindowId);
            CRegionMgr* regions = CRegionMgr::GetInstance();
            // The window is already closed at this point. Without a player or region manager, or
            // when the player's x and z give group 0, confirming does nothing more.
            if (g_pPlayerEntity && regions &&
                regions->GetRoom191To194Group(g_pPlayerEntity->position.x, g_pPlayerEntity->position.z) != 0)
                PortalRules::LeaveTutorial();
        } else if (control == 1) {
            TutoClose(m_manager, kWindowId);
        }
    });
    return false;
}

bool CUITutorialConfirm::OnMouseMove() { return tutorialui::MoveOverControls(*this); }

void CUITutorialConfirm::Show() { tutorialui::DrawLayout(*this); }
