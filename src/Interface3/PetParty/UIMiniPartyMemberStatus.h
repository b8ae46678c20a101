#pragma once
// Window 83, laid out by "Mini_Party_new.ui": one row for each party member but the local player,
// with a portrait, life and mana bars, level, name, conqueror badge and the label of the function
// key that targets the member. The kill counter (window 84) sits one pixel below the last row.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Interface3/MainInterface/FaceMgr.h"
#include "utility/ScreenPort.h"

#include <memory>
#include <vector>

class CUIMgr;
class CPartyMgr;
class CPartyMember;
class CUIControlButton;
class NetEntityClass2;

class CUIMiniPartyMemberStatus : public CUIBase, public screens::WindowQuestions, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kMiniPartyWindow;
    int AnswerModel(int question) const override {
        return question == screens::kAskChosenPartyMember ? int(chosenMemberId) : 0;
    }
    static constexpr size_t kControls = 12;
    enum Control { kTitle = 0, kLifeBar = 1, kManaBar = 2, kName = 3, kKeyLabel = 4, kLevel = 5, kPortrait = 6,
                   kMenuButton = 7, kBonusLevel = 8, kFirstBadge = 9 };

    CUIMiniPartyMemberStatus(CUIMgr* manager, int x, int y, int width, int height);
    ~CUIMiniPartyMemberStatus() override;
    // The local player's party, given by the main interface once the player exists.
    CPartyMgr* party = nullptr;
    // The character id of the member last chosen on a row (party scrolls go to that member); 0 none.
    uint32_t chosenMemberId = 0;
    CUIMgr* GetManager() const { return m_manager; }

    void Show() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    void Activate() override;
    void SetRect(int x, int y, int width, int height) override;
    bool HitTest() override;
    // The party's rows changed: the window opens below the character status (window 8) and lays
    // out the rows of the party's count.
    void OnModelChanged(int change) override;

    // The member of the row labelled "F<n + 1>" becomes the target and the target window opens;
    // nothing out of range (n from 1 below the member count) or out of view. F2-F6 call it with 1-5.
    void SelectMemberByIndex(int index);
    // Moves below the mini pet status (window 373) when that covers this window's corner.
    void AvoidPetStatus();
    // Row height and count as the last SetRect built them.
    int GetRowHeight() const { return m_rowHeight; }
    size_t GetRowCount() const { return m_rowButtons.size(); }
    // The filled width of a bar of full width: value / maximum of it, never beyond it.
    static int BarFill(int fullWidth, int value, int maximum);
    // The member wears a costume (inventory 0, slot 28) of image 22-24, which hides the hair.
    static bool IsHairCovered(const NetEntityClass2& entity);

private:
    // The r-th row's member: the party list without the local player.
    CPartyMember* RowMember(int row) const;
    void DrawRow(int row, CPartyMember& member, NetEntityClass2* entity);
    // The member's portrait from its parts; the default picture and the row's key label stand in for
    // one that cannot be composed, unless a costume covers the hair.
    void DrawPortrait(int row, NetEntityClass2& entity, const char* label);
    void DrawText(int control, int row, const char* text, uint32_t colour, int alignment);
    void DrawAt(CUIControlBase* control, int row);
    void OpenMenuFor(int row);

    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    int m_rowWidth = 0, m_rowHeight = 0;
    std::vector<std::unique_ptr<CUIControlButton>> m_rowButtons;
    std::vector<std::unique_ptr<CUIControlButton>> m_menuButtons;
    CFaceMgr m_portrait;
};
