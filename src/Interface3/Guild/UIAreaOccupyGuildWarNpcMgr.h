#pragma once
// Window 204: the area-occupation war's NPC window. It has no layout of its own; it shows one of its
// pages at a time and holds what they show (the applying guilds, the guilds open to an alliance,
// the war state). Every area-occupation answer reaches it first.
#include "Interface/UIBase.h"
#include "Network/AreaWarRecords.h"
#include "Interface3/MainInterface/QuestItemDisplayer.h"
#include "Network/NuvorID.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CUIMgr;
class CUIAreaOccupyGuildWarNpc_AllianceApplication;
class CUIAreaOccupyGuildWarNpc_Application;
class CUIAreaOccupyGuildWarNpc_Help;
class CUIAreaOccupyGuildWarNpc_NpcPossession;
class CUIAreaOccupyGuildWarNpc_Order;


class CUIAreaOccupyGuildWarNpcMgr : public CUIBase, public screens::ModelListener, public screens::WindowQuestions {
public:
    static constexpr int kWindowId = screens::kAreaWarNpcWindow;
    // The war's answers, read from the model when told.
    void OnModelChanged(int change) override;
    static constexpr int kApplicationPage = 205, kOrderPage = 206, kPossessionPage = 207, kAlliancePage = 208,
                         kHelpPage = 209;
    // Keys compared as unsigned numbers: the lists run in ascending unsigned guild id.
    using GuildList = std::map<uint32_t, AreaOccupyGuildEntry>;

    explicit CUIAreaOccupyGuildWarNpcMgr(CUIMgr* manager);
    ~CUIAreaOccupyGuildWarNpcMgr() override;
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool HitTest() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;

    // Page services.
    void SwitchPage(int pageId);
    void BeginDrag();
    void DragTo();
    // The text of an area-occupation result code in the chat windows (an unknown code: an empty line).
    static void ShowResult(int code);
    static int ResultText(int code);
    void ClearApplications() { m_applications.clear(); }
    void ClearAlliances() { m_alliances.clear(); }
    const GuildList& Applications() const { return m_applications; }
    const GuildList& Alliances() const { return m_alliances; }
    CUIBase* CurrentPage() const { return m_current; }
    CUIAreaOccupyGuildWarNpc_Application* ApplicationPage() const { return m_application; }
    CUIAreaOccupyGuildWarNpc_AllianceApplication* AlliancePage() const { return m_alliance; }
    // The ally name of one alliance-list entry; false when the guild is not listed.
    bool SetAllianceAllyName(uint32_t guild, const std::string& name);
    CUIAreaOccupyGuildWarNpc_Order* OrderPage() const { return m_order; }
    CUIAreaOccupyGuildWarNpc_Help* HelpPage() const { return m_help; }
    CUIAreaOccupyGuildWarNpc_NpcPossession* PossessionPage() const { return m_possession; }

    // The war state of the last 0x2201 (2 and 3 let guilds enter).
    int GetWarState() const { return m_warState; }
    int AnswerModel(int question) const override { return question == screens::kAskAreaWarState ? m_warState : 0; }
    int LastApplyResult() const { return m_lastApplyResult; }
    int LastOwnApplicationResult() const { return m_lastOwnApplicationResult; }

    // Answers and notices.
    void OnWarState(uint8_t state, uint8_t stage);
    void OnApplyResult(uint8_t code);
    void OnOwnApplicationResult(uint8_t code);
    void OnApplicationList(const AreaOccupyListPage& page);
    // 0x2216 and 0x2237 (then the searched guild is selected), 0x2206, 0x2208 and 0x2217.
    void OnAllianceList(const AreaOccupyListPage& page);
    void OnAllianceSearchResult();
    void OnAllianceRequestResult(uint8_t result, int32_t guild);
    void OnAllianceAnswer(uint8_t result, bool accepted, int32_t askingGuild, int32_t otherGuild,
                          const std::string& otherName);
    void OnAllianceBroken(uint8_t result, int32_t formerAlly);
    // 0x2213: the war item's 61-byte record.
    void OnApplicationItem(const uint8_t* record, size_t size);
    void OnApplicationSlotCleared(uint8_t inventory, uint8_t slot);
    void OnOrderList(const AreaOccupyOrderList& answer);
    // The possessed NPCs and their rates (0x2215, 0x2210, 0x2211, 0x2227, 0x2212, 0x2228).
    void OnNpcPermissions(uint8_t bits);
    void OnNpcList(const AreaOccupyNpcList& answer);
    void OnNpcRates(const AreaOccupyRates& answer);
    void OnKindRates(const AreaOccupyRates& answer);
    void OnRateChangeResult(uint8_t result, const NuvorID2& npc);
    void RequestKindRates();

    // The window's timed notice: a line across the screen for a number of seconds, in style 6. The
    // window manager steps and draws it whether the window is open or not.
    static constexpr int kNoticeStyle = 6;
    void ShowTimedNotice(const std::string& text, float seconds);
    void UpdateNotice(float seconds) { m_notice.Update(seconds); }
    void DrawNotice() { m_notice.Draw(); }
    const CQuestItemDisplayer& Notice() const { return m_notice; }
    // From now on the notice keeps this style, whatever style its callers ask for.
    void OverrideNoticeStyle(int style) { m_notice.SetFixedFont(1, style); }

private:
    CUIBase* PageById(int pageId) const;
    static void Insert(GuildList& list, const AreaOccupyGuildEntry& entry);

    CUIMgr* m_manager;
    GuildList m_applications;
    GuildList m_alliances;
    CUIBase* m_current = nullptr;
    CUIAreaOccupyGuildWarNpc_Application* m_application = nullptr;
    CUIAreaOccupyGuildWarNpc_Order* m_order = nullptr;
    CUIAreaOccupyGuildWarNpc_AllianceApplication* m_alliance = nullptr;
    CUIAreaOccupyGuildWarNpc_NpcPossession* m_possession = nullptr;
    CUIAreaOccupyGuildWarNpc_Help* m_help = nullptr;
    int m_dragX = 0, m_dragY = 0;
    int m_warState = 0;
    int m_lastOwnApplicationResult = 0;
    int m_lastApplyResult = 0;
    CQuestItemDisplayer m_notice;
};
