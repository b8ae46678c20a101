#pragma once
// Window 374, the auto-check system: a statement page (the rules and the local player's running
// penalty, rebuilt every frame) and a help page, one current. Its report button asks the server to
// check the selected player (0x182B). Both pages: 0 title bar, 1 and 4 close, 2 the other page,
// 3 report, 5 the list.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <memory>

class CUIMgr;
class CUIAutoCheckSystemMgr;

class CUIAutoCheckSystemPage : public CUIBase {
public:
    enum Control { kTitle = 0, kClose = 1, kOtherPage = 2, kReport = 3, kCloseToo = 4, kList = 5 };
    CUIAutoCheckSystemPage(CUIAutoCheckSystemMgr* owner, const char* layout, int otherPage);
    CUIAutoCheckSystemMgr* GetOwner() const { return m_owner; }
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

protected:
    bool m_ready = false;

private:
    CUIAutoCheckSystemMgr* m_owner;
    int m_otherPage;
    int m_dragX = 0, m_dragY = 0;
};

// "08_Auto_1.ui", 6 controls.
class CUIAutoCheckSystemStatement : public CUIAutoCheckSystemPage {
public:
    explicit CUIAutoCheckSystemStatement(CUIAutoCheckSystemMgr* owner);
    void Show() override;
    void RebuildList();
};

// "08_Auto_2.ui", 6 controls; its list is filled once.
class CUIAutoCheckSystemHelp : public CUIAutoCheckSystemPage {
public:
    explicit CUIAutoCheckSystemHelp(CUIAutoCheckSystemMgr* owner);
    void Show() override { ShowImagesAndControls(); }
};

class CUIAutoCheckSystemMgr : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kAutoCheckSystemWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    explicit CUIAutoCheckSystemMgr(CUIMgr* manager);
    ~CUIAutoCheckSystemMgr() override;
    CUIMgr* GetManager() const { return m_manager; }

    // 0 the statement page, 1 the help page; another number leaves the current page deactivated.
    void SetPage(int page);
    CUIBase* GetCurrentPage() const { return m_current; }
    CUIAutoCheckSystemStatement& GetStatementPage() const { return *m_statement; }
    CUIAutoCheckSystemHelp& GetHelpPage() const { return *m_help; }
    // The local player was teleported: inside room 124 the statement page opens in the middle.
    void OnTeleported();
    // Asks the server to check the selected player; refusals are the client's own.
    void ReportTarget();
    void ShowReportResult(int result);
    void Close();

    bool OnLButtonDown() override { return m_current && m_current->OnLButtonDown(); }
    bool OnLButtonUp() override { return m_current && m_current->OnLButtonUp(); }
    bool OnMouseMove() override { return m_current && m_current->OnMouseMove(); }
    bool OnMouseWheel(int delta) override { return m_current && m_current->OnMouseWheel(delta); }
    bool HitTest() override { return m_current && m_current->HitTest(); }
    void Update(float seconds) override {
        if (m_current) m_current->Update(seconds);
    }
    void Show() override { ShowPageWindow(m_current); }
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;
    void ResetPosition() override;
    void OnResolutionChanged() override;

private:
    CUIMgr* m_manager;
    std::unique_ptr<CUIAutoCheckSystemStatement> m_statement;
    std::unique_ptr<CUIAutoCheckSystemHelp> m_help;
    CUIBase* m_current = nullptr;
};
