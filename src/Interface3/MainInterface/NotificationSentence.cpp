/*
 * Shows queued sentences as a three-line strip that scrolls upwards. Sentences arrive through
 * PushSentence, directly or from the model, and Update gathers time until Tick shifts the lines,
 * ages them and clears the expired ones. Texts and ages are kept here beside the text boxes, and
 * Show uses them to skip empty lines.
 */
#include "Interface3/MainInterface/NotificationSentence.h"

#include "Interface/UIControlBase.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"

CNotificationSentence::CNotificationSentence(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("Textbg_effect.ui");
    if (GetControlCount() != size_t(kLines)) {
        SetOpenable(false);
        return;
    }
    OnResolutionChanged();
}

void CNotificationSentence::PushSentence(const std::string& text) {
    if (text.empty()) return;
    m_queue.push_back(text);
    // A full tick is preset so that a sentence entering an empty queue appears at the next update;
    // later ones wait their turn.
    if (m_queue.size() == 1) m_tick = 1.0f;
}

void CNotificationSentence::WriteLine(int line, const std::string& text, float age) {
    m_lines[line] = text;
    m_ages[line] = age;
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(line))) box->SetText(text);
}

void CNotificationSentence::SetLine(int line, const std::string& text) {
    if (m_lines[line] == text) return;
    WriteLine(line, text, 0.0f);
}

void CNotificationSentence::Tick() {
    if (!m_queue.empty()) {
        // The top line is written first so that each text is copied before its source is
        // overwritten. Ages travel along: a sentence enters at 0, is 1 in the middle and 2 at the
        // top.
        WriteLine(0, m_lines[1], m_ages[1] + 1.0f);
        WriteLine(1, m_lines[2], m_ages[2] + 1.0f);
        WriteLine(2, m_queue.front(), 0.0f);
        m_queue.pop_front();
    } else {
        for (float& age : m_ages) age += 1.0f;
    }
    int emptied = 0;
    for (int i = 0; i < kLines; ++i)
        if (m_ages[i] >= kLineLifeTicks) {
            WriteLine(i, "", m_ages[i]);
            ++emptied;
        }
    m_tick = 0.0f;
    // Empty lines age as well, so unused ones count as emptied and cannot hold the strip open.
    if (emptied == kLines && m_queue.empty()) {
        for (float& age : m_ages) age = 0.0f;
        if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
    }
}

void CNotificationSentence::Update(float seconds) {
    if (m_tick >= 1.0f) Tick();
    else m_tick += seconds;
}

void CNotificationSentence::Show() {
    // Images 0-1, 2-3 and 4-5 belong to the three lines; later ones are decoration.
    for (size_t i = 0; i < m_images.size(); ++i)
        if (i > 5 || !m_lines[i / 2].empty()) DrawControl(m_images[i]);
    for (int i = 0; i < kLines; ++i)
        if (!m_lines[i].empty())
            if (CUIControlBase* control = GetControl(i)) DrawControl(control);
}

void CNotificationSentence::SetPosition(int x, int y) { SnapMoveAndPlace(x, y); }

void CNotificationSentence::OnResolutionChanged() {
    // Centres a layout 1024 wide: a 1920 x 1080 screen gives x = 448 and y = 317.
    m_x = (GetScreenWidth() - 1024) / 2;
    m_y = int(float(GetScreenHeight()) * 0.2943f);
    UpdateChildPositions();
}

void CNotificationSentence::OnModelChanged(int change) {
    if (change != screens::kSentencePushed) return;
    const std::span<const uint8_t> line = screens::KeptAnswer(kWindowId, change);
    PushSentence(std::string(reinterpret_cast<const char*>(line.data()), line.size()));
}
