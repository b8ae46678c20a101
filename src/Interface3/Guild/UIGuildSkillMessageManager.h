#pragma once
// Window 299: the guild skill use dialogs. A guild skill that needs the affected player's answer (a
// recall, a stat erase, a summons, a slogan or a messenger text) opens its dialog here; the dialog
// answers yes or no (with a typed text for four kinds) through 0x160B. Open dialogs stack, input goes
// to the topmost one under the cursor, and the window closes itself when the last dialog closes.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <array>
#include <cstdint>

class CUIMgr;
class CUIGuildSkillMessageManager;
class EditControlClass;

class CUIGuildSkillMessage : public CUIBase {
public:
    static constexpr int kWindowId = 277;
    static constexpr int kTextMax = 160;
    enum Control { kTitle = 0, kNo = 1, kYes = 2, kNo2 = 3, kText = 4 };

    CUIGuildSkillMessage(CUIGuildSkillMessageManager* manager, int index);
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;

    uint16_t GetKind() const { return m_kind; }
    int GetIndex() const { return m_index; }
    EditControlClass* GetInput() const { return m_input; }
    // Kinds 36871, 36874, 41094 and 41116 answer with their typed text.
    bool AnswersWithText() const;
    void Answer(bool yes);
    void SendAnswer(bool yes);
    void SendAnswerWithText(bool yes);

private:
    [[maybe_unused]] CUIGuildSkillMessageManager* m_manager;  // kept as given
    int m_dragX = 0, m_dragY = 0;
    int m_index;
    uint16_t m_kind;
    EditControlClass* m_input = nullptr;
};

class CUIGuildSkillMessageManager : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kGuildSkillMessageWindow;
    // A guild skill's dialog opens or closes (the kept value: its kind).
    void OnModelChanged(int change) override {
        if (change == screens::kGuildSkillStarted) OpenDialog(uint16_t(screens::KeptValue(kWindowId, change)));
        else if (change == screens::kGuildSkillEnded) CloseDialog(uint16_t(screens::KeptValue(kWindowId, change)));
    }
    static constexpr int kDialogCount = 19;
    struct DialogSpec {
        const char* layout;
        uint16_t kind;
        int controls;
        int textMax;  // 0: no text
    };
    static const DialogSpec kDialogs[kDialogCount];

    explicit CUIGuildSkillMessageManager(CUIMgr* manager);
    ~CUIGuildSkillMessageManager() override;
    CUIMgr* GetManager() const { return m_manager; }

    static int GetDialogIndex(uint16_t kind);
    void OpenDialog(uint16_t kind);
    void CloseDialog(uint16_t kind);
    void BringToTop(CUIGuildSkillMessage* dialog);
    bool IsDialogOpen(uint16_t kind) const;
    CUIGuildSkillMessage* GetDialog(int index) const {
        return index >= 0 && index < kDialogCount ? m_dialogs[size_t(index)] : nullptr;
    }
    int GetOpenCount() const { return m_count; }
    CUIGuildSkillMessage* GetTop() const { return m_count > 0 ? m_stack[0] : nullptr; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void SetPosition(int x, int y) override;
    bool HitTest() override;

private:
    int StackIndex(const CUIGuildSkillMessage* dialog) const;
    bool OfferFromTop(bool (CUIGuildSkillMessage::*event)());

    CUIMgr* m_manager;
    std::array<CUIGuildSkillMessage*, kDialogCount> m_dialogs{};
    std::array<CUIGuildSkillMessage*, kDialogCount> m_stack{};
    int m_count = 0;
};
