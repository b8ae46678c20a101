#pragma once
// Window 315, party matching: players looking for a party register with a short text; others
// browse them by level band, page by page from the server, whisper or invite them. The window owns
// two pages (the player list and the help page) and two pop-ups (registration and invitation), of
// which at most one of each is open, plus the confirmation of withdrawing the registration.
#include "Interface/UIBase.h"
#include "Network/MatchingPage.h"
#include "Network/PartyMessages.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CUIMgr;
class CUIChildDlg;
class CUIPartyMatchingMgr;
class CUIControlListBox;
class CUIControlEditBox;

class CUIPartyMatchingSystem : public CUIBase {
public:
    static constexpr const char* kLayoutFile = "\\Bitmaps\\Interface4\\UI\\07_Party_Seach_new.ui";
    static constexpr size_t kControls = 25;
    // The cooldown of the page and band buttons: exactly the float 0x3EFFFFDE.
    static constexpr float kCooldown = 0.49999f;
    static constexpr uint32_t kBandColour = 0xFFFFFF00;
    enum Control { kTitle = 0, kClose = 1, kWhisper = 2, kInvite = 3, kRegister = 4, kPrevious = 5, kNext = 6,
                   kList = 7, kPageText = 8, kFirstBand = 9, kLastBand = 18, kFirst = 19, kLast = 20,
                   kPageBox = 21, kGo = 22, kHelp = 23, kWithdraw = 24 };
    enum How { kNextPage = 0, kPreviousPage = 1, kFirstPage = 2, kLastPage = 3, kTypedPage = 4 };

    explicit CUIPartyMatchingSystem(CUIPartyMatchingMgr* owner);

    void ResetToLevelBand();
    // 0 when party matching may be used, else the notice of the refusal.
    static int GetMatchingRefusal();
    static void ShowNotice(int n);
    static void ShowResult(int code);
    // The texts of a notice or result; 0 for none.
    static int NoticeText(int n);
    void SetCategory(int band);
    void HighlightCategory(int control, uint32_t colour);
    void RequestPage();
    void ChangePage(int how);
    void RefreshPageText();
    void FillList(const uint8_t* answer, size_t size);
    bool CheckSelection(int purpose);
    static bool CheckCanInvite();
    static bool CheckCanRegister();
    void WhisperSelected();
    void CheckPartyMembers();
    void RestartCooldown();

    int GetCategory() const { return m_category; }
    int GetPage() const { return m_page; }
    int GetSelected() const { return m_selected; }
    bool IsCooldownReady() const { return m_ready; }
    const MatchingPage& GetPageData() const { return m_data; }
    const MatchingEntry* SelectedEntry() const;
    CUIControlListBox* List() const;
    CUIControlEditBox* PageBox() const;

    void Activate() override;
    void Deactivate() override;
    void Update(float seconds) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Show() override;
    void SetPosition(int x, int y) override;

private:
    std::string PageBoxText() const;
    bool OnConfirmClick();

    CUIPartyMatchingMgr* m_owner;
    uint8_t m_category = 0;
    bool m_categoryRequest = false, m_pageRequest = false;
    int16_t m_page = 1;
    MatchingPage m_data;
    int m_selected = -1, m_rowCount = 0;
    float m_timer = 0.0f;
    bool m_ready = true;
    int m_grabX = 0, m_grabY = 0;
};

class CUIPartyMatchingHelp : public CUIBase {
public:
    static constexpr const char* kLayoutFile = "\\Bitmaps\\Interface4\\UI\\07_Party_Seach_Help.ui";
    static constexpr size_t kControls = 25;
    static constexpr int kList = 7, kHelpButton = 23;
    explicit CUIPartyMatchingHelp(CUIPartyMatchingMgr* owner);
    void Activate() override { m_active = true; }
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Show() override;
    void SetPosition(int x, int y) override;

private:
    CUIPartyMatchingMgr* m_owner;
    int m_grabX = 0, m_grabY = 0;
};

class CUIPartyMatchingRegister : public CUIBase {
public:
    static constexpr const char* kLayoutFile = "\\Bitmaps\\Interface4\\UI\\07_Party_Seach_S.ui";
    static constexpr size_t kControls = 3;
    static constexpr size_t kTextMax = kPartyMatchingTextMax, kBlockSize = kPartyMatchingBlockSize;
    enum Control { kCancel = 0, kOk = 1, kEdit = 2 };
    explicit CUIPartyMatchingRegister(CUIPartyMatchingMgr* owner);
    bool SubmitRegistration();
    // The 41-byte block of a registration text: at most 40 bytes, cut on a character boundary.
    static void BuildBlock(const std::string& text, uint8_t (&block)[kBlockSize]);
    void Activate() override;
    void Update(float seconds) override;
    bool OnLButtonUp() override;
    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    void Show() override;
    void SetPosition(int x, int y) override;
    void Centre();

private:
    void ClearAndFocus();
    CUIPartyMatchingMgr* m_owner;
    bool m_okPressed = false;
};

class CUIPartyMatchingSummons : public CUIBase {
public:
    static constexpr const char* kLayoutFile = "\\Bitmaps\\Interface4\\UI\\07_MSGBOX_2.ui";
    static constexpr size_t kControls = 4;
    enum Control { kInviteFlag0 = 0, kInviteFlag1 = 1, kClose = 2, kMessage = 3 };
    explicit CUIPartyMatchingSummons(CUIPartyMatchingMgr* owner);
    void Activate() override;
    bool OnLButtonUp() override;
    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    void Show() override;
    void SetPosition(int x, int y) override;
    void Centre();

private:
    CUIPartyMatchingMgr* m_owner;
};

class CUIPartyMatchingMgr : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kPartyMatchingWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kConfirmId = 134, kConfirmText = 61080;
    enum Page { kListPage = 0, kHelpPage = 1, kNoPage = 2 };
    enum Popup { kRegisterPopup = 0, kInvitePopup = 1, kNoPopup = 2 };

    explicit CUIPartyMatchingMgr(CUIMgr* manager);
    ~CUIPartyMatchingMgr() override;
    CUIMgr* GetManager() const { return m_manager; }
    static CUIPartyMatchingMgr* Find();

    void ShowPage(int n);
    void ShowPopup(int n);
    void ShowConfirm();
    void CloseConfirm();
    // The result code of a matching answer (0x170F, 0x1710, 0x1712, 0x1713).
    void ShowError(int code) { CUIPartyMatchingSystem::ShowResult(code); }
    // The list answer: a non-zero result goes to the result texts, else the list page takes it.
    void ApplyList(const uint8_t* page, size_t size);
    // Closes the window, its page and pop-up (the list page's close and the help page's).
    void CloseAll();
    // The mini-map bars' matching button: a refusal says why; else it opens the list at the
    // player's band, or closes the window when no pop-up is up.
    void OnMatchingButton();

    CUIPartyMatchingSystem* GetListPage() const { return m_list.get(); }
    CUIPartyMatchingHelp* GetHelpPage() const { return m_help.get(); }
    CUIPartyMatchingRegister* GetRegisterPopup() const { return m_register.get(); }
    CUIPartyMatchingSummons* GetInvitePopup() const { return m_invite.get(); }
    CUIBase* GetOpenPage() const { return m_openPage; }
    CUIBase* GetOpenPopup() const { return m_openPopup; }
    CUIChildDlg* GetConfirm() const { return m_confirm.get(); }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    bool HitTest() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override;
    void OnResolutionChanged() override;
    void ResetPosition() override;

private:
    void PlaceChildren();
    CUIMgr* m_manager;
    std::unique_ptr<CUIPartyMatchingSystem> m_list;
    std::unique_ptr<CUIPartyMatchingHelp> m_help;
    std::unique_ptr<CUIPartyMatchingRegister> m_register;
    std::unique_ptr<CUIPartyMatchingSummons> m_invite;
    std::unique_ptr<CUIChildDlg> m_confirm;
    CUIBase* m_openPage = nullptr;
    CUIBase* m_openPopup = nullptr;
};
