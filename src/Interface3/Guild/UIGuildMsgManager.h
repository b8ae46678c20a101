#pragma once
// Page 291 of guild window 287: the guild message manager. It holds the guild's message data while
// the group exists (the rate being edited, notice and bulletin texts, rank entries, the ten donation
// slots and the donation log), sends the eleven 0x21xx requests with one pending bit per kind, takes
// their answers and shows them on its three sub-pages (292, 467 and 293).
#include "Interface/UIBase.h"
#include "Network/GuildMessages.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CGuildWindowMgr3;
class CUIControlListBox;
class CUIGuildMsgPage;
class NuvorItem;

// A 131-byte rank entry record of the 0x211A answer.
struct GuildRankEntry {
    static constexpr int kWireSize = guildmsg::kRankEntrySize;
    std::string name;
    int level = 0;
    int32_t classIndex = 0;
    std::string text;
    static GuildRankEntry Parse(const uint8_t* record);
};

// A 42-byte donation log record of the 0x211E answer.
struct GuildDonationLogEntry {
    static constexpr int kWireSize = guildmsg::kDonationLogEntrySize;
    std::string donor;
    uint32_t itemType = 0;
    int32_t time = 0;  // seconds since 1970
    static GuildDonationLogEntry Parse(const uint8_t* record);
};

class CUIGuildMsgManager : public CUIBase {
public:
    static constexpr int kWindowId = 291;
    static constexpr int kRankMax = guildmsg::kRankMax, kLogMax = guildmsg::kLogMax, kSlotCount = guildmsg::kDonationSlots;
    static constexpr int kDonationBlockSize = 121, kDonationEntrySize = guildmsg::kDonationEntrySize;
    static constexpr int kBroadcastWaitMs = 300000;
    // One pending bit per request kind; the bit value also picks the kind's texts.
    using Pending = guildmsg::MessageKind;
    using enum guildmsg::MessageKind;
    // Notices 1-9: empty input, still pending, refused by the network, nothing to donate, rank list
    // full, bad level, bad broadcast number, bad class, no item script.
    enum Notice { kEmpty = 1, kStillPending, kRefused, kNothingToDonate, kRankFull, kBadLevel, kBadNumber,
                  kBadClass, kNoScript };
    static constexpr int kNoRightText = 1903112;
    static constexpr int kClassNameTexts[24] = {6102, 6108, 6114, 6119, 6127, 6130, 6103, 6104, 6109, 6110, 6115, 6116,
                                                6122, 6123, 6128, 6129, 6131, 6132, 6133, 6134, 6135, 6136, 6137, 6138};

    explicit CUIGuildMsgManager(CGuildWindowMgr3* owner);
    ~CUIGuildMsgManager() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;
    bool HitTest() override;

    // ---- pages
    void Reset();
    void ShowPage(int pageId);   // 292 or 293
    void ShowPageAlt(int which); // 0: 292, 1: 467
    void Refresh();
    void OnGuildDataChanged();
    CGuildWindowMgr3* GetOwner() const { return m_owner; }
    CUIGuildMsgPage* GetCurrentPage() const { return m_current; }
    CUIGuildMsgPage* GetPage(int pageId) const;

    // ---- requests (true when sent)
    bool SendGuildRate();
    bool SendBulletinClear();
    bool SendDonation();
    bool SendClearDonationLog();
    bool RequestDonationLog();
    bool RequestRankEntries();
    bool SendAddRankEntry(const GuildRankEntry& entry);
    bool SendDeleteRankEntry(const GuildRankEntry& entry);
    // A pending kind's request went out (sent 0) or was refused: refused posts notice 3, sent sets the bit.
    bool SendPending(uint32_t kind, int sent);

    // ---- answers (the 0x21xx handlers)
    void OnRateAnswer(int result, int32_t rate);
    // The one-byte answers: 0x2116, 0x2117, 0x211B, 0x211F, 0x211D, 0x2118, 0x2119.
    void OnResultAnswer(uint32_t kind, int result);
    void OnDonationAnswer(int result, int count, const uint8_t* entries);
    void OnDonationLog(int result, int count, const uint8_t* records);
    void OnRankEntries(int result, int count, const uint8_t* records);
    // A guild answer the model kept for window 287 that is the manager's (guildmsg::WindowChange).
    void OnModelChanged(int change);

    // ---- texts
    void PostMessage(int textNumber) const;
    void ShowNotice(int notice) const;
    void ShowRequestError(uint32_t kind, int result) const;
    void ShowRequestDone(uint32_t kind) const;
    static int RequestErrorText(uint32_t kind, int result);  // 0: none
    static int RequestDoneText(uint32_t kind);               // 0: none
    void PostGuildNotice(const std::string& text) const;
    void PostGuildBroadcast(const std::string& text) const;
    static std::string FormatLogTime(int64_t time);

    // ---- form checks of the sub-pages (each posts its own text on failure)
    bool CheckEntryName(std::string& name) const;
    bool CheckEntryLevel(const std::string& level) const;
    bool CheckBroadcastNumber(const std::string& number) const;
    bool CheckClassIndex(int index) const;
    bool CheckWords(std::string& text) const;
    static uint8_t AuthorityByte();

    // ---- donation slots
    void PutDonationItem(int slot);
    static bool IsDonatable(const NuvorItem* item);
    int CountDonationItems() const;
    void ReleaseSlot(int slot);
    void ReleaseAllSlots();
    NuvorItem* GetSlotItem(int slot) const { return slot >= 0 && slot < kSlotCount ? m_slots[size_t(slot)] : nullptr; }
    void DrawDonationItem(const NuvorItem* item, int x, int y);

    // ---- data
    const GuildRankEntry* GetRankEntry(int index) const;
    const char* GetClassName(int index) const;
    int GetClassNameCount() const { return int(m_classNames.size()); }
    void FillRankEntries(CUIControlListBox* list) const;
    void FillDonationLog(CUIControlListBox* list) const;
    uint32_t GetPendingBits() const { return m_pending; }
    bool IsPending(uint32_t kind) const { return (m_pending & kind) != 0; }
    int32_t GetEditedRate() const { return m_editedRate; }
    void SetEditedRate(int32_t rate);
    const std::string& GetNoticeText() const { return m_notice; }
    void SetNoticeText(const std::string& text) { m_notice = text; }
    const std::string& GetBulletinText() const { return m_bulletin; }
    void SetBulletinText(const std::string& text) { m_bulletin = text; }
    const std::vector<GuildRankEntry>& GetRankEntries() const { return m_rankEntries; }
    const std::vector<GuildDonationLogEntry>& GetDonationLog() const { return m_log; }
    void SetPendingBit(uint32_t kind) { m_pending |= kind; }

private:
    std::vector<CUIGuildMsgPage*> Pages() const;
    void ShowRateOnPages() const;
    void ShowNoticeOnPages() const;
    void ShowBulletinOnPages() const;
    void ShowRankEntriesOnPages() const;
    void ShowDonationLogOnPages() const;
    void SwitchTo(CUIGuildMsgPage* from, CUIGuildMsgPage* to);

    CGuildWindowMgr3* m_owner;
    CUIGuildMsgPage* m_page292 = nullptr;
    CUIGuildMsgPage* m_page467 = nullptr;
    CUIGuildMsgPage* m_page293 = nullptr;
    CUIGuildMsgPage* m_current = nullptr;
    uint32_t m_pending = 0;
    std::vector<std::string> m_classNames;
    int32_t m_editedRate = 0;
    std::string m_notice, m_bulletin;
    std::vector<GuildRankEntry> m_rankEntries;
    std::array<NuvorItem*, kSlotCount> m_slots{};
    std::vector<GuildDonationLogEntry> m_log;
    int32_t m_loaded = 0;
};
