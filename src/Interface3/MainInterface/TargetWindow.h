#pragma once
// Windows 20 and 501: the frame at the top of the screen describing the local player's selected
// target: its name coloured by danger or relation, its level, life and mana bars, grade pictures
// and the rows of its toggles and affects. The id chooses the layout ("TargetWindow.ui" or
// "TargetWindow_3.ui"); the window only reads the target its player's selector holds.
#include "Interface/UIBase.h"

#include <cstdint>
#include <memory>
#include <string>

class CUIMgr;
class CExpTable;
class NetEntityClass2;

class CTargetWindow : public CUIBase {
public:
    static constexpr int kWindowId = 20;
    static constexpr int kSecondWindowId = 501;
    static constexpr size_t kLayoutControls = 10;
    static constexpr int kIconCell = 22;
    static constexpr int kMaxRecords = 100;

    CTargetWindow(CUIMgr* manager, int x, int y, int width, int height, int windowId);
    ~CTargetWindow() override;
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override { DrawTarget(); }
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;

    // Re-places the window and its grade pictures for the grade state.
    void ApplyGrade();
    // The name colour row of a monster of that level against the local player's level.
    int GetMonsterLevelColour(int level) const;
    void DrawTarget();

    // The selected entity of the local player; null when none is found.
    static NetEntityClass2* FindTarget();
    // The colour of a name colour row.
    static uint32_t NameColour(int row);
    // The name colour row of a target (the rules in order, each overriding the one before).
    int NameColourRow(NetEntityClass2& target) const;
    // The level text of a target ("" for kinds that show none).
    static std::string LevelText(NetEntityClass2& target);
    // Kinds with bars, icon rows, level text.
    static bool HasBars(int kind);
    static bool HasIcons(int kind);
    static bool HasLevelText(int kind);
    // A player of authority 11..199 shows neither bars nor icons.
    static bool HidesBarsAndIcons(NetEntityClass2& target);

    void SetShowTargetInfo(bool on) { m_showTargetInfo = on; }
    bool IsShowingTargetInfo() const { return m_showTargetInfo; }
    int GetHonorLevelDiff() const { return m_honorLevelDiff; }
    void SetHonorLevelDiff(int diff) { m_honorLevelDiff = diff; }
    int GetGradeState() const { return m_gradeState; }
    int GetBaseY() const { return m_baseY; }
    bool IsNoticePending() const { return m_noticePending; }
    void ClearNoticePending() { m_noticePending = false; }
    // Replaces the window's level table (the data folder's one by default).
    void SetExpTable(std::unique_ptr<CExpTable> table);

private:
    bool IsLowLevelPlayer(NetEntityClass2& target) const;
    void DrawBar(int controlIndex, int value, int maximum);
    void DrawIcons(NetEntityClass2& target);
    void DrawDeveloperOverlay(NetEntityClass2& target);

    bool m_showTargetInfo = false;
    int m_honorLevelDiff = -1;
    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    int m_baseX = 0, m_baseY = 0;
    std::unique_ptr<CExpTable> m_expTable;
    bool m_noticePending = true;
    int m_gradeState = 4;
};
