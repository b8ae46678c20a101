#pragma once
// The client's own windows for the input method's candidates, one kind per input language (Korean,
// Japanese, traditional Chinese), and the manager that owns the kind matching the keyboard layout
// at start-up. All are windows with id 230, outside the window manager's list.
#include "Interface/UIBase.h"
#include "app/base/Singleton.h"

#include <cstdint>
#include <memory>
#include <string>

class CUIFlexibleSizeWindow;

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
    // Loads the layout; without exactly the required controls the window is not loaded (nor
    // openable) and the rest of its set-up is skipped (see IsSetUp).
    CUIIMELanguageWindow(CUIBase* owner, const char* layout, int requiredControls);
    const std::string& LayoutPath() const { return m_layout; }
    bool IsSetUp() const { return m_setUp; }
    bool OnMouseMove() override;
    bool HitTest() override { return IsMouseInRect(); }

protected:
    std::string m_layout;
    bool m_setUp = false;
};

class CUIIMEKorea : public CUIIMELanguageWindow {
public:
    static constexpr uint32_t kCandidateColour = 0xFFFFFF00u;
    explicit CUIIMEKorea(CUIBase* owner);
    // Controls 2-10 hold the page's candidates.
    void ClearCandidateTexts() override;
    void Update(float dt) override;
    void Show() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Activate() override {}
    void Deactivate() override {}
    void SetRect(int x, int y, int width, int height) override;
};

// The Japanese and the Chinese windows: a list of candidates in a nine-piece frame made from the
// layout's nine images.
class CUIIMEListWindow : public CUIIMELanguageWindow {
public:
    static constexpr int kRowHeight = 20;
    static constexpr uint32_t kSelectedColour = 0xFF00FF00u, kCandidateColour = 0xFFFFFF00u;
    explicit CUIIMEListWindow(CUIBase* owner);
    ~CUIIMEListWindow() override;
    CUIFlexibleSizeWindow* GetFrame() const { return m_frame.get(); }
    void Update(float dt) override;
    void Show() override;
    bool OnLButtonDown() override { return false; }
    bool OnLButtonUp() override { return false; }
    void SetRect(int x, int y, int width, int height) override;

private:
    std::unique_ptr<CUIFlexibleSizeWindow> m_frame;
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
