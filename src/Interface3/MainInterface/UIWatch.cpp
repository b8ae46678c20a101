/*
 * Splits the game timer's clock into date and time parts and writes them as one line into control
 * 1. The constructor and the model's clock notice both go through UpdateClock, which stores the
 * raw time and the text together, so readers of either see the same moment.
 */
#include "Interface3/MainInterface/UIWatch.h"

#include "Interface/UIControlTextBox.h"
#include "Interface3/MainInterface/InterfaceServices.h"
#include "app/state/ServerTime.h"
#include "utility/Timer.h"
#include "tables/TextMgr.h"
#include "Network/CraftMessages.h"

#include <cstdio>

CUIWatch::CUIWatch(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("watch.ui");
    // A layout without exactly two controls makes the window unopenable, and nothing is placed or
    // filled.
    if (GetControlCount() != 2) {
        SetOpenable(false);
        return;
    }
    UpdateChildPositions();
    int x = m_x, y = m_y;
    SnapToScreenEdges(x, y, m_width, m_height);
    SetPosition(x, y);
    UpdateChildPositions();
    // The clock the login set: the watch shows it at once rather than an empty bar until the next
    // minute or the server's time.
    const CTimer* timer = CTimer::GetInstance();
    // A clock of 0 counts as not set yet, so no text is made from it.
    if (timer && timer->clockValue != 0) UpdateClock();
}

void CUIWatch::UpdateClock() {
    const CTimer* timer = CTimer::GetInstance();
    m_shownTime = timer ? timer->clockValue : 0;
    int year = 0, month = 0, day = 0, hour = -1, minute = -1;
    CServerTime::GetDateTimeParts(m_shownTime, &year, &month, &day, &hour, &minute);
    CTextMgr* texts = CTextMgr::GetInstance();
    auto text = [texts](int number) {
        const char* t = texts ? texts->GetText(number) : nullptr;
        return t ? t : "";
    };
    char line[kTextBytes];
    // snprintf cuts an overlong line at kTextBytes, closing zero included.
    std::snprintf(line, sizeof line, "%d %s %d %s %d %s %d %s %d %s", year, text(500011), month, text(500012), day,
                  text(517), hour, text(600025), minute, text(5036));
    m_text = line;
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(1))) box->SetText(m_text);
}

void CUIWatch::OnModelChanged(int change) {
    if (change == craft::kWatchClock) UpdateClock();
}
