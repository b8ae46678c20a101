/*
 * Lists running quests in two small windows that share dragging, wheel and placement through a
 * common base. The first rebuilds its rows when quests change and remembers where each time row
 * stands, so that a tick rewrites only those texts. The second shows ready lines from the quest
 * manager and signals changes by a blinking shortcut icon or, with content 117 on, by the mini map
 * bar's quest icon.
 */
#include "Interface3/Quest/UIQuestTimer.h"

#include "Interface/IconMgr.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MiniMap/UIMiniMapSub.h"
#include "Interface3/MiniMap/UIMiniMapSubMerge.h"
#include "quest/QuestSystem.h"
#include "quest/QuestSystemManager.h"

namespace {

// The image of a button's child image control; the null reference without one.
ResHandle TimerChildImage(const CUIControlBase* button, size_t child) {
    // A missing button, a child that is no image or a missing texture manager all end in the null
    // reference.
    const auto* image = button ? dynamic_cast<const CUIControlImage*>(button->GetChild(child)) : nullptr;
    const CUITextureMgr* images = CUITextureMgr::GetInstance();
    return image && images ? images->GetImageRef(image->GetImageId()) : ResHandle::Null();
}

}  // namespace

// ---- common ----

CUIQuestTimerBase::CUIQuestTimerBase(int windowId, CUIMgr* manager, const char* layout, size_t controls, int x, int y,
                                     int w, int h)
    : CUIBase(windowId), m_manager(manager) {
    // The layout is loaded first, then its position is replaced by the caller's. The size stays
    // the layout's; w and h are not used.
    LoadLayout(layout);
    m_x = x;
    m_y = y;
    if (GetControlCount() != controls) SetOpenable(false);
    (void)w;
    (void)h;
}

CUIControlListBox* CUIQuestTimerBase::GetList() const { return dynamic_cast<CUIControlListBox*>(GetControl(kList)); }

// The list gets its own current rectangle again, so its rows follow after the window has moved.
void CUIQuestTimerBase::PlaceList() {
    if (CUIControlListBox* list = GetList()) list->SetListRect(list->GetX(), list->GetY(), list->GetWidth(), list->GetHeight());
}

bool CUIQuestTimerBase::OnLButtonDown() { return hud::PressAndStartDrag(*this, kTitle, m_dragX, m_dragY); }

bool CUIQuestTimerBase::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, m_dragX, m_dragY, x, y)) SetRect(x, y, m_width, m_height);
    for (CUIControlBase* control : m_controls) control->OnMouseMove();
    return HitTest();
}

bool CUIQuestTimerBase::OnMouseWheel(int delta) {
    CUIControlListBox* list = GetList();
    return list && list->OnMouseWheel(delta);
}

// The order matters: the position is snapped before it is stored, the children are placed from the
// stored position, and the list comes last because PlaceList reads the place it has just been
// given.
void CUIQuestTimerBase::SetRect(int x, int y, int width, int height) {
    SnapToScreenEdges(x, y, width, height);
    CUIBase::SetRect(x, y, width, height);
    UpdateChildPositions();
    PlaceList();
}

// Rescaling changes only the window's own rectangle; SetRect then carries it to the children and
// the list.
void CUIQuestTimerBase::OnResolutionChanged() {
    RescaleToScreen();
    SetRect(m_x, m_y, m_width, m_height);
}

void CUIQuestTimerBase::ResetPosition() {
    ResetToLayout();
    SetRect(m_x, m_y, m_width, m_height);
}

// ---- window 28 ----

CUIQuestTimer::CUIQuestTimer(CUIMgr* manager, int x, int y, int w, int h)
    : CUIQuestTimerBase(kWindowId, manager, "Quest_Time.ui", kControls, x, y, w, h) {
    // Called here and not in the base constructor, where the virtual PlaceList would still be the
    // base version and the font and spacing would not be set.
    if (IsOpenable()) SetRect(m_x, m_y, m_width, m_height);
}

void CUIQuestTimer::PlaceList() {
    CUIControlListBox* list = GetList();
    if (!list) return;
    list->SetFont(7);
    list->SetLineSpacing(5);
    CUIQuestTimerBase::PlaceList();
}

void CUIQuestTimer::Refresh() {
    CUIControlListBox* list = GetList();
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    if (!list) return;
    // The scroll position is saved before the list is emptied and put back after the refill, so a
    // quest update does not throw the reader back to the top.
    const int scroll = list->GetScrollPos();
    list->ResetContent();
    m_timeRows.clear();
    if (quests)
        for (QuestSystem* quest : quests->GetAcceptedQuests()) {
            std::string text;
            quests->GetQuestName(quest->GetRecord(), text);
            list->AddString(text.c_str(), 13);
            // The count after the name is the index of the time row added next. If each text takes
            // one row, the first quest has its name in row 0 and its time in row 1; with three
            // objective lines and the blank row after them, the next name is row 6 and its time
            // row 7.
            m_timeRows.push_back(list->GetCount());
            quest->GetTimeText(text);
            list->AddString(text.c_str(), 13);
            std::vector<std::string> lines;
            quest->GetObjectiveTexts(lines, true);
            for (const std::string& line : lines) list->AddString(line.c_str(), 17);
            lines.clear();
            quest->GetObjectiveTexts(lines, false);
            for (const std::string& line : lines) list->AddString(line.c_str(), 13);
            list->AddString(" ", 13);
        }
    list->SetScrollPos(scroll);
}

void CUIQuestTimer::UpdateTimes() {
    CUIControlListBox* list = GetList();
    QuestSystemManager* quests = QuestSystemManager::GetInstance();
    if (!list || !quests) return;
    // Quests and time rows are paired by index, so the accepted list must keep the order it had at
    // the last Refresh. Any removal or reordering needs a Refresh before the next tick.
    const std::vector<QuestSystem*>& accepted = quests->GetAcceptedQuests();
    // Only the quests listed at the last rebuild; a new one waits for the next.
    for (size_t i = 0; i < accepted.size() && i < m_timeRows.size(); ++i)
        if (CUIListBoxItem* row = list->GetItem(m_timeRows[i])) accepted[i]->GetTimeText(row->text);
}

bool CUIQuestTimer::OnLButtonUp() {
    bool taken = false;
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonUp()) continue;
        taken = true;
        if (i == kClose) {
            hud::PlayUiSound("click.wav");
            if (m_manager) m_manager->CloseWindow(kWindowId);
            // Nothing more is offered the release once the window has been closed.
            break;
        }
    }
    return taken;
}

void CUIQuestTimer::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
}

// The rebuild on opening brings the rows and their time indexes in line with the quests accepted
// now.
void CUIQuestTimer::Activate() {
    m_active = true;
    Refresh();
}

// ---- window 29 ----

CUIQuestTimer2::CUIQuestTimer2(CUIMgr* manager, int x, int y, int w, int h)
    : CUIQuestTimerBase(kWindowId, manager, "Quest_Time_2.ui", kControls, x, y, w, h) {
    m_active = false;
    if (!IsOpenable()) return;
    SetRect(m_x, m_y, m_width, m_height);
    const CUIControlBase* button = GetControl(kIconButton);
    // The pictures are taken from the button's children in the order 0, 2, 1 and kept for
    // CreateIcon, which needs them whenever the icon is made again.
    m_normalImage = TimerChildImage(button, 0);
    m_pressedImage = TimerChildImage(button, 2);
    m_thirdImage = TimerChildImage(button, 1);
}

CUIQuestTimer2::~CUIQuestTimer2() = default;

void CUIQuestTimer2::RefreshList() {
    CUIControlListBox* list = GetList();
    if (!list) return;
    list->ResetContent();
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance())
        for (const std::string& line : quests->TimedQuestLines()) list->AddString(line.c_str(), 13);
}

// Makes the icon at most once. It lines up with the right edge of window 12 and sits 65 below it:
// with that window at 800, 0 and 200 by 200 in size, the icon goes to 968, 265. Without the window
// it goes to 0, 65.
void CUIQuestTimer2::CreateIcon() {
    if (m_icon) return;
    const CUIBase* map = m_manager ? m_manager->FindWindowById(12) : nullptr;
    const int x = map ? map->GetX() + map->GetWidth() - 32 : 0;
    const int y = map ? map->GetY() + map->GetHeight() + 65 : 65;
    CIconMgr* icons = CIconMgr::GetInstance();
    if (!icons) return;
    m_icon = new CUIIcon(icons, x, y, 32, 32, kIconKind, kWindowId, this);
    m_icon->SetImages(m_normalImage, m_pressedImage, m_thirdImage);
    icons->AddIcon(m_icon);
}

// Also empties the list and the manager's timed quests, but only if there was an icon; otherwise
// both stay as they are. The icon manager owns the icon, so the pointer is dropped here and not
// deleted.
void CUIQuestTimer2::RemoveIcon() {
    if (!m_icon) return;
    if (CIconMgr* icons = CIconMgr::GetInstance()) icons->RemoveIcon(m_icon);
    m_icon = nullptr;
    if (CUIControlListBox* list = GetList()) list->ResetContent();
    if (QuestSystemManager* quests = QuestSystemManager::GetInstance()) quests->ClearTimedQuestList();
}

void CUIQuestTimer2::ShowIconIfNeeded() {
    if (!hud::ContentOn(117) && !m_icon) CreateIcon();
}

// Both kinds of bar use the same window id, and content 231 decides which type to expect. A bar of
// the other type fails the cast and nothing is set.
void CUIQuestTimer2::SetMiniMapQuestFlag(bool steady) const {
    CUIBase* bar = m_manager ? m_manager->FindWindowById(CUIMiniMapBarBase::kWindowId) : nullptr;
    if (hud::ContentOn(231)) {
        if (auto* merged = dynamic_cast<CUIMiniMapSubMerge*>(bar)) merged->SetQuestIconSteady(steady);
    } else if (auto* plain = dynamic_cast<CUIMiniMapSub*>(bar)) {
        plain->SetQuestIconSteady(steady);
    }
}

void CUIQuestTimer2::MarkChanged() {
    // The changed mark is the icon's blink; with the mini map's feature bar it is the bar's quest icon.
    if (!hud::ContentOn(117)) {
        if (m_icon) m_icon->blinking = true;
        return;
    }
    SetMiniMapQuestFlag(false);
}

bool CUIQuestTimer2::OnLButtonUp() {
    for (size_t i = 0; i < m_controls.size(); ++i) {
        if (!m_controls[i]->OnLButtonUp()) continue;
        // Controls 1 and 4 drop the icon with the window, control 3 leaves it on the screen. The
        // icon goes first, so the Deactivate that follows finds none to reset.
        if (i == kClose || i == size_t(kCloseRemoving)) {
            hud::PlayUiSound("click.wav");
            RemoveIcon();
            if (m_manager) m_manager->CloseWindow(kWindowId);
        } else if (i == size_t(kCloseKeeping)) {
            hud::PlayUiSound("click.wav");
            if (m_manager) m_manager->CloseWindow(kWindowId);
        }
        return true;
    }
    return false;
}

void CUIQuestTimer2::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    // The icon button is left out of the drawing; its child images serve the shortcut icon.
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (i != size_t(kIconButton)) DrawControl(m_controls[i]);
}

// Opening the window counts as having seen the change, so the blinking ends.
void CUIQuestTimer2::Activate() {
    m_active = true;
    if (m_icon) m_icon->blinking = false;
}

void CUIQuestTimer2::Deactivate() {
    m_active = false;
    if (m_icon) m_icon->blinking = false;
    // The mini map's quest icon turns steady only when the window closes, not when it opens.
    if (hud::ContentOn(117)) SetMiniMapQuestFlag(true);
}
