#pragma once
// The child windows of the member tab's organisation chart: the member menu of a right click
// ("07_Guild_User_Tip.ui", 5 controls), the master's box ("GuildMaster_1.ui", 4) and the box of
// each other place ("GuildUser_1.ui", 6). They keep the member they are about by character id and
// look him up again when they act, so a member who left never leaves a dangling entry behind.
#include "Interface/UIBase.h"

#include <cstdint>
#include <string>

class CUIGuildMemberMgr;
struct GuildMemberInfo;

// Two caption lines on text boxes of a chart box (a missing control is skipped).
void SetChartBoxLine(CUIBase& box, int control, const std::string& text, uint32_t colour);

class CUINewGuildRightMenu : public CUIBase {
public:
    static constexpr size_t kControlCount = 5;
    enum Control { kChat = 0, kTakeOff = 1, kGrant = 2, kName = 4 };
    static constexpr int kNotMasterText = 61021;
    static constexpr uint8_t kGrantRights = 0x44, kGrantGrade = 2;

    explicit CUINewGuildRightMenu(CUIGuildMemberMgr* memberPage);
    void SetMember(const GuildMemberInfo* member);
    GuildMemberInfo* GetMember() const;
    // The member page's open-menu pointer and the member cleared.
    void Close();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override { return IsMouseInRect(); }
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override { ShowImagesAndControls(); }
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

private:
    CUIGuildMemberMgr* m_memberPage;
    uint32_t m_member = 0;
};

class CUINewGuildMasterBox : public CUIBase {
public:
    static constexpr size_t kControlCount = 4;
    enum Control { kNameLine = 0, kRankLine = 1, kChat = 2 };
    CUINewGuildMasterBox();
    void SetNameText(const char* text, uint32_t colour) { SetChartBoxLine(*this, kNameLine, text, colour); }
    void SetCaptions(const std::string& line1, const std::string& line2, uint32_t colour);
    const std::string& GetLine(int i) const { return i == 0 ? m_line1 : m_line2; }
    GuildMemberInfo* GetMember() const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override { ShowImagesAndControls(); }
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

private:
    std::string m_line1, m_line2;
    uint32_t m_member = 0;
};

class CUINewGuildMemberBox : public CUIBase {
public:
    static constexpr size_t kControlCount = 6;
    enum Control { kBackground = 0, kNameLine = 1, kRankLine = 2, kChat = 3, kTakeOff = 4 };
    // Built from its layout's bytes, read once for the chart's thousand boxes.
    explicit CUINewGuildMemberBox(const LayoutBytes& layout);
    static const char* const kLayoutFile;
    void SetCaptions(const std::string& line1, const std::string& line2, uint32_t colour);
    const std::string& GetLine(int i) const { return i == 0 ? m_line1 : m_line2; }
    uint32_t GetColour() const { return m_colour; }
    GuildMemberInfo* GetMember() const;

    // The place the box stands for and the values the member tab sets with it.
    int32_t formationLevel = 0, formationSlot = 0;
    int threshold = 0, tier = 0, position = 0;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

private:
    // The first member whose received place is this box's.
    GuildMemberInfo* MemberOnPlace() const;
    std::string m_line1, m_line2;
    uint32_t m_colour = 0xFFFFFFFF;
    uint32_t m_member = 0;
};
