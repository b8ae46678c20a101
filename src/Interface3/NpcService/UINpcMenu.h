#pragma once
// Window 192, laid out by "NpcTalk.ui": the talk menu of a non-player character. A greeting read
// from one of the NPC's greeting scripts, then one selectable row per service the NPC's function
// code and the content switches offer, then the NPC's quest rows. A click on a row runs its action.
#include "Interface/UIBase.h"
#include "Interface3/NpcService/NpcScriptFile.h"
#include "Network/NuvorID.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <string>
#include <vector>

class CUIMgr;
class CUIControlListBox;

// One service row of the table by function code: the row shows when every named switch is on and
// the excluded switch (when named) is off.
struct NpcServiceRow {
    int action;
    int textId;
    int needSwitch = 0;
    int needSwitch2 = 0;
    int withoutSwitch = 0;
};
struct NpcServiceRows {
    int firstCode, lastCode;  // function codes the rows belong to (inclusive)
    std::vector<NpcServiceRow> rows;
};
// The table of service rows by function code (the rows that need no player facts).
const std::vector<NpcServiceRows>& NpcServiceRowTable();

class CUINpcMenu : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kNpcMenuWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr size_t kControlCount = 3;
    static constexpr float kTalkDistance = 1000.0f;
    static constexpr uint32_t kPaidRequestSpacingMs = 30000;

    explicit CUINpcMenu(CUIMgr* manager);
    ~CUINpcMenu() override;
    CUIMgr* GetManager() const { return m_manager; }

    // Resets the menu, fills it for the NPC (greeting, service rows, quest rows) and opens it.
    void BuildMenu(const EntityKey& npc, int levelMin, int levelMax);
    void Reset();
    // Adds the text as selectable service rows; the action once for every row added.
    void AddMenuRow(int action, const std::string& text);
    // Runs the action of the list's selected row for the NPC.
    void DispatchAction();

    const EntityKey& GetNpcKey() const { return npcKey; }
    const std::vector<int32_t>& GetRowActions() const { return rowActions; }
    // Entry index in the NPC's quest (or quest-group) list of each selectable row; -1 for service rows.
    const std::vector<int32_t>& GetRowEntries() const { return rowEntries; }
    int GetLevelMin() const { return levelMin; }
    int GetLevelMax() const { return levelMax; }
    uint32_t GetLastPaidRequestTime() const { return lastPaidRequestTime; }
    CUIControlListBox* GetList() const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;

private:
    void AddGreeting(const class CNpcScript& script);
    void AddServiceRows(int functionCode);
    void AddRows(const NpcServiceRows& rows);
    void AddRowIf(bool condition, int action, int textId);
    void AddClassChangeRows(int functionCode);
    void AddDungeonRows(int functionCode);
    void RunAreaWarEntrance();
    void SendPinStatusRequest();
    void AddQuestRows();
    void CloseMenu();
    void TraceRows();
    // Actions (NpcMenuActions.cpp).
    bool RunAction(int action, int entry);

    CUIMgr* m_manager;
    EntityKey npcKey;
    std::vector<int32_t> rowActions;
    std::vector<int32_t> rowEntries;
    int dragOffsetX = 0, dragOffsetY = 0;
    int levelMin = 0, levelMax = 0;
    uint32_t lastPaidRequestTime = 0;
    bool m_paidRequestSent = false;
    bool m_showMenu = true;
    bool m_rowsTraced = true;  // the rows' places go to the trace once after each build
};
