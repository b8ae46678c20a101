#pragma once
// The client's own windows for the input method's candidates, one kind per input language (Korean,
// Japanese, traditional Chinese), and the manager that owns the kind matching the keyboard layout
// at start-up. All are windows with id 230, outside the window manager's list.
#include "Interface/UIBase.h"
#include "app/base/Singleton.h"

#include <cstdint>
#include <string>

class CUIIMECommon : public CUIBase {
public:
    static constexpr int kWindowId = 230;
    explicit CUIIMECommon(CUIBase* owner = nullptr) : CUIBase(kWindowId), m_owner(owner) {}
    virtual void ClearCandidateTexts() {}
    bool IsShown() const { return m_shown; }

protected:
    // Whether the candidate list has something to show: the page's last index above 0.
    static int LastCandidateOfPage();

    CUIBase* m_owner;
    bool m_shown = false;
};

class CUIIMELanguageWindow : public CUIIMECommon {
public:
    CUIIMELanguageWindow(CUIBase* owner, const char* layout, int requiredControls);
    const std::string& LayoutPath() const { return m_layout; }
    bool OnMouseMove() override;
    bool HitTest() override { return IsMouseInRect(); }

private:
    std::string m_layout;
};

class CUIIMEKorea : public CUIIMELanguageWindow {
public:
    explicit CUIIMEKorea(CUIBase* owner)
        : CUIIMELanguageWindow(owner, "\\bitmaps\\interface4\\UI\\Chatting_Korea.ui", 11) {}
    void Update(float dt) override { m_shown = LastCandidateOfPage() > 0; }
    void Activate() override {}
    void Deactivate() override {}
};

// The Japanese and the Chinese windows: a list of candidates in a nine-piece frame.
class CUIIMEListWindow : public CUIIMELanguageWindow {
public:
    explicit CUIIMEListWindow(CUIBase* owner)
        : CUIIMELanguageWindow(owner, "\\bitmaps\\interface4\\UI\\ChildDlg.ui", 1) {}
    void Update(float dt) override {
        if (LastCandidateOfPage() == 0) m_shown = false;
    }
};

class CUIIMEJapanese : public CUIIMEListWindow {
public:
    explicit CUIIMEJapanese(CUIBase* owner) : CUIIMEListWindow(owner) {}
};

class CUIIMETaiwan : public CUIIMEListWindow {
public:
    explicit CUIIMETaiwan(CUIBase* owner) : CUIIMEListWindow(owner) {}
};

class CUIIMEManager : public CUIIMECommon, public Singleton<CUIIMEManager> {
public:
    // The language window by the primary language of the input language now: 4 Taiwan, 17 Japanese,
    // 18 Korean; none for any other.
    CUIIMEManager();
    ~CUIIMEManager() override;

    // The frames' display step: with content switch 2 on and the device usable, the manager
    // updates and draws its window.
    static void FrameStep();

    CUIIMECommon* GetLanguageWindow() const { return m_window; }
    uint16_t GetLanguage() const { return m_language; }
    bool IsCandidateOpen() const { return m_window && m_window->IsActive(); }

    bool OnLButtonDown() override { return m_window && m_window->OnLButtonDown(); }
    bool OnLButtonUp() override { return m_window && m_window->OnLButtonUp(); }
    bool OnMouseMove() override { return m_window && m_window->OnMouseMove(); }
    bool HitTest() override { return m_window && m_window->HitTest(); }
    void Update(float dt) override {
        if (m_window) m_window->Update(dt);
    }
    void Show() override {
        if (m_window) m_window->Show();
    }
    void Activate() override {
        if (m_window) m_window->Activate();
    }
    void Deactivate() override {
        if (m_window) m_window->Deactivate();
    }
    void SetRect(int x, int y, int width, int height) override {
        if (m_window) m_window->SetRect(x, y, width, height);
    }

private:
    CUIIMECommon* m_window = nullptr;
    uint16_t m_language = 0;
};
