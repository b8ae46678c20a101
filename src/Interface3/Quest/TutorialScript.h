#pragma once
// The tutorial of a new character: one text file, "tutorial.rsc", of ground rectangles per tutorial
// room and rule blocks (conditions, then actions). Read once when the tutorial manager is made and
// stepped by it; nothing of its state is kept on disk or sent.
#include "EntityObject/EntityKinds.h"
#include "item/FirstChecker.h"
#include "Network/NuvorID.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CTutorialMgr;

struct TutorialRect {
    int32_t xMin = 0, zMin = 0, xMax = 0, zMax = 0;
};

struct TutorialCondition {
    int32_t kind = 0;
    int32_t a = -1, b = -1;
    float c = -1.0f;
};

struct TutorialAction {
    int32_t kind = 0;
    int32_t a = -1, b = -1;
    std::string text;
};

struct TutorialBlock {
    std::vector<TutorialCondition> conditions;
    std::vector<TutorialAction> actions;
    int32_t next = 0;
};

class CTutorialScript {
public:
    enum Condition {
        kIfPos, kAlways, kIfPQuest, kIfNPQuest, kIfCQuest, kIfNCQuest, kIfSubQuest, kIfSwitch, kIfCSubQ, kIfOpen,
        kIfPause, kIfKillMon, kIfRace, kIfWeapon, kIfArrow, kIfNPos
    };
    enum Action {
        kMsg, kText, kSwitch, kRewind, kResetSub, kPause, kPlay, kWait, kOpen, kClose, kPic, kBox, kDest, kNavi,
        kPauseMsg, kMacro, kMouse, kTitle, kSetMsg, kQOffset, kOpenTip
    };
    static constexpr const char* kFolder = "\\bitmaps\\interface4\\tutorial\\";
    static constexpr const char* kFileName = "tutorial.rsc";

    // Reads the script under the data root; the area index becomes the player's tutorial room.
    CTutorialScript(CTutorialMgr* owner, const std::string& dataRoot);
    virtual ~CTutorialScript();

    void Load(const std::string& dataRoot);
    void ParseLine(const std::string& line);
    // One interpreter step with the frame time in seconds.
    void Run(float dt);
    // The tutorial room the player stands in (area index 0-3), -1 outside them.
    void LearnRoom();
    // The middle of the destination rectangle at height 6000; (-1, -1, -1) when there is none.
    Vector3 GetNavigationTarget() const;

    static int GetWindowIdByName(const std::string& name);
    static int GetRaceByName(const std::string& name);

    const std::vector<TutorialBlock>& GetBlocks() const { return m_blocks; }
    const std::vector<TutorialRect>& GetArea(int index) const { return m_areas[size_t(index)]; }
    int GetAreaIndex() const { return m_areaIndex; }
    void SetAreaIndex(int index) { m_areaIndex = index; }
    int GetDestination() const { return m_destination; }
    int GetQuestOffset() const { return m_questOffset; }
    uint8_t GetSwitch(int index) const { return index >= 0 && index < 256 ? m_switches[size_t(index)] : 0; }

private:
    void ParseAreaLine(const std::string& line);
    void ParseCondition(const std::string& line);
    void ParseAction(const std::string& line);
    bool TestCondition(const TutorialCondition& condition) const;
    bool ExecuteAction(TutorialAction& action, float dt);
    bool IsInArea(int n) const;
    // Tip pictures p and p + 1 on the game tip window, opened once per first-time flag.
    void OpenTip(int page, int flag);
    void ShowScriptMessage(const std::string& text);

    CTutorialMgr* m_owner = nullptr;
    std::array<uint8_t, 256> m_switches{};
    int m_parseMode = 0;
    int m_areaIndex = 0;
    int m_destination = 0;
    int m_questOffset = -1;
    std::vector<TutorialBlock> m_blocks;
    std::array<std::vector<TutorialRect>, 4> m_areas;
    TutorialBlock m_building;
    bool m_messageShown = false;
    CFirstChecker m_firstChecker;
};
