/*
 * Rolls the server's notices across the screen from right to left, one at a time. SetBanners fills
 * the slots, Update counts them down about once a second and queues those that are due, and Show
 * moves and draws the current one. Slots, queue and m_current are shared between Update, which
 * picks the next banner, and Show, which retires it.
 */
#include "Interface3/MainInterface/RollingBanner.h"

#include "Interface3/MainInterface/InterfaceServices.h"
#include "Text/FontClass.h"
#include "app/GameClientManager.h"
#include "app/base/ConsoleVariables.h"

#include <algorithm>
#include <cstring>

CRollingBanner::CRollingBanner(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    m_x = GetScreenWidth();
    m_y = GetScreenHeight() - 70;
}

void CRollingBanner::OnModelChanged(int change) {
    if (change != notices::kBannersChanged) return;
    const std::span<const uint8_t> notice = screens::KeptAnswer(kWindowId, change);
    SetBanners(notice.data(), notice.size());
}

void CRollingBanner::SetBanners(const uint8_t* notice, size_t size) {
    // The slots are emptied before the size check, so a missing or short notice removes the old
    // banners.
    for (Slot& slot : m_slots) slot = Slot{};
    if (!notice || size < size_t(kNoticeSize)) return;
    const int count = std::min<int>(notice[0], kSlots);
    for (int i = 0; i < count; ++i) {
        const uint8_t* entry = notice + 1 + kEntrySize * i;
        const char* text = reinterpret_cast<const char*>(entry + 2);
        // The server's text need not end in a zero: it is read within its field.
        m_slots[i].message.assign(text, strnlen(text, kTextSize - 1));
        // The byte is taken as minutes: 5 gives a period of 300 seconds.
        m_slots[i].period = m_slots[i].countdown = int(entry[1]) * 60;
    }
    // Shortens only the first wait: with the variable at 10, a 300-second banner first comes after
    // 10 seconds and keeps its period. The cap of 3600 is applied before the conversion to int, so
    // a huge value cannot overflow it.
    if (const double first = GetCVarValue(kFirstCountDownVariable); first > 0.0)
        for (Slot& slot : m_slots) slot.countdown = std::min(slot.countdown, int(std::min(first, 3600.0)));
    for (Slot& slot : m_slots) slot.enabled = slot.period != 0 && !slot.message.empty();
}

void CRollingBanner::Update(float seconds) {
    m_tick += seconds;
    if (m_tick < 1.0f) return;
    m_tick = 0.0f;
    for (int i = 0; i < kSlots; ++i) {
        Slot& slot = m_slots[i];
        if (!slot.enabled) continue;
        if (slot.countdown > 0) {
            --slot.countdown;
            continue;
        }
        // A banner stays in the queue while it rolls, so this test also covers the one on screen
        // and keeps each slot from being queued twice. A slot found waiting just starts its
        // countdown again.
        const bool queued = std::any_of(m_queue.begin(), m_queue.end(), [i](const auto& e) { return e.first == i; });
        if (queued) slot.countdown = slot.period;
        else m_queue.emplace_back(i, slot.message);
    }
    if (m_current < 0 && !m_queue.empty()) {
        m_current = m_queue.front().first;
        m_text = m_queue.front().second;
    }
}

void CRollingBanner::Show() {
    DrawOverlay();
    FontClass* fonts = FontClass::GetInstance();
    if (m_current < 0 || m_text.empty() || !fonts) return;
    const int width = fonts->GetTextWidth(m_text.c_str(), kFont);
    const int W = GetScreenWidth(), H = GetScreenHeight();
    // Moves one step per draw, not per second. A text 300 pixels wide rolls until m_x reaches -300
    // or less.
    if (m_x + width > 0) {
        m_x -= kScrollStep;
    } else {
        m_text.clear();
        m_x = W;
        auto at = std::find_if(m_queue.begin(), m_queue.end(), [this](const auto& e) { return e.first == m_current; });
        if (at != m_queue.end()) m_queue.erase(at);
        // The full period counts from the moment the text has left the screen. Setting m_current
        // to -1 then lets Update take the next in the queue.
        m_slots[m_current].countdown = m_slots[m_current].period;
        m_current = -1;
        return;
    }
    if (m_x > W || m_y > H) return;
    fonts->DrawText(kFont, {m_x, m_y, W, m_y + 20}, 6, TextColour(kColourIndex), 1, 2, m_text.c_str());
}

// Show calls this before its early return, so the figures also appear while no banner is rolling.
void CRollingBanner::DrawOverlay() {
    FontClass* fonts = FontClass::GetInstance();
    if (!m_showInfo || g_LiveService || !fonts) return;
    fonts->PrintAt(2, 40, 100, "x = %d,  y = %d,  size = %d (+1:Now)", m_x, m_y, int(m_queue.size()));
    for (int i = 0; i < kSlots; ++i)
        fonts->PrintAt(2, 40, 150 + 20 * i, "[%d] time = %d sec, msg = %s", i, m_slots[i].countdown,
                       m_slots[i].message.empty() ? "NULL" : m_slots[i].message.c_str());
    int y = 150;
    for (const auto& [index, message] : m_queue) {
        fonts->PrintAt(2, 530, y, "index = %d, msg = %s", index, message.c_str());
        y += 20;
    }
}
