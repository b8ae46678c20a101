#pragma once
// The sub-pages of the guild message manager (291): 292 and 467 ("Guild_2_1_new.ui" and
// "guild_2_1_attackroad.ui", 46 controls) and 293 ("Guild_2_2.ui", 42 controls). All three carry one
// form (rank entry editor and list, bulletin, donation slots and log, rate) under their own control
// numbers; the data and most requests belong to the manager.
#include "Interface/UIBase.h"

#include <cstdint>
#include <initializer_list>
#include <string>

class CUIGuildMsgManager;
struct GuildRankEntry;

class CUIGuildMsgPage : public CUIBase {
public:
    // The shared form's control numbers on one page, and the page's other fixed controls.
    struct Form {
        int name, level, text, combo, rankList, bulletin, logList, rate;
        int firstSlot, memberCount, guildRate, closeRows;  // closeRows: the combo row after an add
    };

    CUIGuildMsgPage(int windowId, CUIGuildMsgManager* manager, const char* layout, int controlCount, const Form& form);
    bool IsReady() const { return m_ready; }
    const Form& GetForm() const { return m_form; }

    // Authority rule of the page; hit: the cursor is over the control; mode 0 double click, 1 press,
    // 2 release.
    virtual bool IsControlAllowed(int control, bool hit, int mode) = 0;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }
    bool HitTest() override { return IsMouseInRect(); }

    // ---- shown by the manager
    void ShowRate(int32_t rate);
    virtual void SetNoticeText(const std::string&) {}
    void SetBulletinText(const std::string& text) { SetEditText(m_form.bulletin, text); }
    void ShowRankEntries();
    void ShowDonationLog();
    virtual void SetBroadcastWait() {}
    // Copies the form's edits, selections, scroll positions and rate from another page.
    void CopyFormFrom(const CUIGuildMsgPage& other);

    // ---- form actions
    bool SendBulletin();
    bool AddRankEntry();
    bool DeleteRankEntry();
    void LoadRankEntry();
    void StepRate(int step);

    std::string GetEditText(int control) const;
    void SetEditText(int control, const std::string& text);

protected:
    // The clicked control's action.
    virtual void RunAction(int control) = 0;
    struct EditSpec {
        int control, maxBytes;
        bool digitsOnly;
    };
    // Fills the class combo box with the manager's class names and re-creates the edit inputs.
    void InitForm(std::initializer_list<EditSpec> edits);
    void ShowDonationSlots();
    // A release over a control without its right says so.
    bool DenyWithText(bool hit, int mode, bool allowed) const;
    void ClosePage();
    bool IsSlotButton(int control) const { return control >= m_form.firstSlot && control < m_form.firstSlot + 10; }

    CUIGuildMsgManager* m_manager;
    Form m_form;
    bool m_ready = false;
    int m_dragX = 0, m_dragY = 0;
};

class CUIGuildMessage : public CUIGuildMsgPage {
public:
    static constexpr int kWindowId = 292;
    static constexpr int kControlCount = 46;
    static constexpr Form kForm{36, 37, 38, 16, 11, 34, 27, 33, 17, 10, 39, 10};
    enum Control { kNotice = 35, kSendNotice = 12, kLoadNotice = 13, kRelations = 40, kAllyName = 41, kAllyNumber = 42,
                   kAllySecond = 43, kClearNotice = 44, kSwitch = 45 };

    explicit CUIGuildMessage(CUIGuildMsgManager* manager) : CUIGuildMessage(kWindowId, manager, "Guild_2_1_new.ui") {}
    bool IsControlAllowed(int control, bool hit, int mode) override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void SetNoticeText(const std::string& text) override { SetEditText(kNotice, text); }

    bool SendNotice();
    void LoadNotice();
    void RefreshAllyInfo();
    bool RequestAllyInfo();
    bool IsAllyLoaded() const { return m_allyLoaded; }

protected:
    CUIGuildMessage(int windowId, CUIGuildMsgManager* manager, const char* layout);
    void RunAction(int control) override;
    bool m_allyLoaded = false;
    bool m_allyAsked = false;
    uint32_t m_allyAskedTick = 0;
};

class CUIGuildMessage2 : public CUIGuildMessage {
public:
    static constexpr int kWindowId = 467;
    explicit CUIGuildMessage2(CUIGuildMsgManager* manager)
        : CUIGuildMessage(kWindowId, manager, "guild_2_1_attackroad.ui") {}
    void Activate() override;
    // The 0x212D answer: kinds 1-3 name the road and its date, any other kind text 700528.
    void ShowAttackRoad(int kind, int64_t time);
};

class CUIGuildRankMessage : public CUIGuildMsgPage {
public:
    static constexpr int kWindowId = 293;
    static constexpr int kControlCount = 42;
    static constexpr Form kForm{38, 39, 40, 15, 12, 33, 26, 32, 16, 11, 41, 11};
    enum Control { kSendBroadcast = 8, kBroadcastText = 34, kNumber1 = 35, kNumber2 = 36, kWaitText = 37 };
    static constexpr int kBroadcastSize = 103;

    explicit CUIGuildRankMessage(CUIGuildMsgManager* manager);
    bool IsControlAllowed(int control, bool hit, int mode) override;
    void Update(float seconds) override;
    void Show() override;

    bool SendBroadcast();
    void SetBroadcastWait() override;
    uint32_t GetBroadcastWait() const { return m_wait; }
    void DrawDonationSlots();

protected:
    void RunAction(int control) override;

private:
    void UpdateWait();
    uint32_t m_wait = 0, m_waitStart = 0;
};
