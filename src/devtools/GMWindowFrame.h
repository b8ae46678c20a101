#pragma once
// What the GM tool windows share: their buttons are picked by their index in the layout's control
// list, control 0 is the title bar that drags the window and index 1 closes it. The pages may ask for
// a number first in a prompt at the cursor, whose answer runs the action of the button that opened
// it. The windows act only by submitting chat lines, as if the GM had typed them; the command table
// and the server's own authority check decide what a line does.
#include "Interface/UIBase.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class CUIItemCountInput;
class CUIMgr;

class CGMWindowFrame : public CUIBase {
public:
    // A prompt's number outside the range of its button.
    static constexpr int kOutOfRangeText = 2322;
    static constexpr short kNoticeType = 6;
    // The prompt: a count input of this size and entry length.
    static constexpr int kPromptSize = 32;
    static constexpr uint16_t kPromptLength = 19;

    CGMWindowFrame(int windowId, CUIMgr* manager, const char* layout);
    ~CGMWindowFrame() override;
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnChar(int ch, int flags) override;
    void Update(float seconds) override;
    void Show() override;
    void Deactivate() override;
    bool HitTest() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

    CUIItemCountInput* GetPrompt() const { return m_prompt.get(); }
    int GetPromptKind() const { return m_promptKind; }

    // A line handed to the main chat input as if typed and entered (content switch 204 decides there).
    static void Submit(const std::string& line);
    // A type-6 message to the GM.
    static void Notice(const std::string& text);
    static void NoticeText(int textId);

protected:
    using Action = std::function<void()>;
    using NumberAction = std::function<void(int64_t)>;
    struct PromptSpec {
        std::string title;
        int shownLow = 0, shownHigh = 0;  // what the prompt's text says
        int64_t okLow = 0, okHigh = 0;    // what OK accepts
        NumberAction ok;
        NumberAction cancel;  // empty: Cancel only closes the prompt
    };
    void SetAction(int index, Action action);
    // A button that submits one fixed line.
    void SetLine(int index, std::string line);
    // A button that asks for a number first; shown bounds and OK range alike.
    void SetPrompt(int index, std::string title, int low, int high, NumberAction ok);
    void SetPrompt(int index, PromptSpec spec);
    // Another window opened beside this one.
    void OpenWindow(int id);
    CUIMgr* Manager() const;

private:
    void OpenPrompt(int index);
    void ClosePrompt();

    CUIMgr* m_manager;
    std::map<int, Action> m_actions;
    std::map<int, PromptSpec> m_prompts;
    std::unique_ptr<CUIItemCountInput> m_prompt;
    int m_promptKind = 0;
    int m_dragX = 0, m_dragY = 0;
};

// The local player's level (0 without one) and race index (100 for none).
int GMPlayerLevel();
int GMPlayerRace();
