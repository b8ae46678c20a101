#pragma once
// Window 272: the local player's own demerit record in three pages (the record, the accusations, the
// rules), one of them current. The pages are inner windows that move together; the window manager
// only sees this one.
#include "Interface/UIBase.h"

#include <memory>
#include <string>

class CUIMgr;
class CUIMyDemeritManager;

namespace demerit {
// Whole seconds left of the local player's penalty (0 without a player).
int PenaltySecondsLeft();
// "%d %s : %d %s : %d %s : %d %s" of days, hours, minutes and seconds with their unit texts.
std::string RemainingLine(int seconds);
}  // namespace demerit

// What the three pages share: the manager, the title-bar drag that moves all pages, and the
// released-control dispatch.
class CUIMyDemeritPage : public CUIBase {
public:
    CUIMyDemeritPage(CUIMyDemeritManager* owner, int x, int y, int width, int height, const char* layout,
                     size_t controls);
    CUIMyDemeritManager* GetOwner() const { return m_owner; }
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override { ShowImagesAndControls(); }
    void SetRect(int x, int y, int width, int height) override {
        CUIBase::SetRect(x, y, width, height);
        UpdateChildPositions();
    }

protected:
    // The control the page reacts to, found from the last control to the first.
    virtual void OnClicked(int index) = 0;
    bool m_ready = false;

private:
    CUIMyDemeritManager* m_owner;
    int m_dragX = 0, m_dragY = 0;
};

// Page 0 ("Auto_3.ui", 7 controls): 1 close, 3 the points, 4 the time left, 5 the rules, 6 the penalty.
class CUIMyDemerit : public CUIMyDemeritPage {
public:
    enum Control { kClose = 1, kPoints = 3, kTimeLeft = 4, kRules = 5, kPenalty = 6 };
    CUIMyDemerit(CUIMyDemeritManager* owner, int x, int y, int width, int height);
    void Show() override;
    // The three lines from the local player's record.
    void RefreshLines();

protected:
    void OnClicked(int index) override;

private:
    char m_line[128] = {};
};

// Page 1 ("Auto_4.ui", 6 controls): 1 close, 2 back to the record, 5 the rules.
class CUIMyDemeritAccuseInfo : public CUIMyDemeritPage {
public:
    CUIMyDemeritAccuseInfo(CUIMyDemeritManager* owner, int x, int y, int width, int height);

protected:
    void OnClicked(int index) override;
};

// Page 2 ("Auto_5.ui", 5 controls): 1 close, 2 back to the record, 3 the rules list.
class CUIMyDemeritHelp : public CUIMyDemeritPage {
public:
    static constexpr int kList = 3;
    CUIMyDemeritHelp(CUIMyDemeritManager* owner, int x, int y, int width, int height);
    bool OnMouseWheel(int delta) override;
    // The rules by the service's switches (82, 87, 108).
    void FillList();

protected:
    void OnClicked(int index) override;
};

class CUIMyDemeritManager : public CUIBase {
public:
    static constexpr int kWindowId = 272;
    CUIMyDemeritManager(CUIMgr* manager, int x, int y, int width, int height);
    ~CUIMyDemeritManager() override;
    CUIMgr* GetManager() const { return m_manager; }

    // The current page is deactivated and page 0, 1 or 2 becomes current (not activated).
    void SetPage(int page);
    int GetPageNumber() const { return m_pageNumber; }
    CUIBase* GetCurrentPage() const { return m_current; }
    CUIMyDemerit& GetRecordPage() const { return *m_record; }
    CUIMyDemeritAccuseInfo& GetAccusePage() const { return *m_accuse; }
    CUIMyDemeritHelp& GetHelpPage() const { return *m_help; }
    void Close();

    bool OnLButtonDown() override { return m_current && m_current->OnLButtonDown(); }
    bool OnLButtonUp() override { return m_current && m_current->OnLButtonUp(); }
    bool OnMouseMove() override { return m_current && m_current->OnMouseMove(); }
    bool HitTest() override { return m_current && m_current->HitTest(); }
    bool OnMouseWheel(int delta) override { return m_current && m_current->OnMouseWheel(delta); }
    void Update(float seconds) override {
        if (m_current) m_current->Update(seconds);
    }
    void Show() override { ShowPageWindow(m_current); }
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    // The pages move through SetRect only.
    void SetPosition(int x, int y) override {}

private:
    CUIMgr* m_manager;
    std::unique_ptr<CUIMyDemerit> m_record;
    std::unique_ptr<CUIMyDemeritAccuseInfo> m_accuse;
    std::unique_ptr<CUIMyDemeritHelp> m_help;
    CUIBase* m_current = nullptr;
    int m_pageNumber = 0;
};
