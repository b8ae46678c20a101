#pragma once
// Window 503, the notification strip laid out by "Textbg_effect.ui": three lines (controls 0 top,
// 1 middle, 2 bottom). Queued sentences enter at the bottom one tick (a second) apart and move up;
// each line empties three ticks after it was written, and the strip closes once all are empty.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <deque>
#include <string>

class CUIMgr;

class CNotificationSentence : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kNotificationSentenceWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kLines = 3;
    static constexpr float kLineLifeTicks = 3.0f;
    explicit CNotificationSentence(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    // Queues a sentence (empty texts are ignored); the first of a new queue shows at the next update.
    void PushSentence(const std::string& text);
    // Writes straight into line 0, 1 or 2; a changed text restarts that line's age.
    void SetTopSentence(const std::string& text) { SetLine(0, text); }
    void SetMiddleSentence(const std::string& text) { SetLine(1, text); }
    void SetSentence(const std::string& text) { SetLine(2, text); }

    const std::string& GetLine(int line) const { return m_lines[Clamp(line)]; }
    float GetLineAge(int line) const { return m_ages[Clamp(line)]; }
    size_t QueuedCount() const { return m_queue.size(); }

    bool OnLButtonDown() override { return false; }
    bool OnLButtonUp() override { return false; }
    void Update(float seconds) override;
    void Show() override;
    void Deactivate() override { m_active = false; }
    void SetPosition(int x, int y) override;
    void OnResolutionChanged() override;

private:
    static int Clamp(int line) { return line < 0 ? 0 : line >= kLines ? kLines - 1 : line; }
    void SetLine(int line, const std::string& text);
    void WriteLine(int line, const std::string& text, float age);
    void Tick();

    CUIMgr* m_manager;
    float m_tick = 0.0f;
    std::deque<std::string> m_queue;
    std::string m_lines[kLines];
    float m_ages[kLines] = {0.0f, 0.0f, 0.0f};
};
