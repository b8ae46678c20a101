#pragma once
// Dungeon kind 0, the elemental dungeon: numbered stages each carrying a pair of elements, the
// leader's element change, the dice of the special rewards and rewards that first land in the
// player's dungeon inventory. Drives windows 416-433, the stage pictures and sounds of its effects
// and the players' element marks.
#include "rules/IndunSystem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CIndunEffect;
class CIndunInven;
class CUIBase;

// 0x250B (24 bytes).
struct IndunStageInfo {
    int32_t missionFlag = 0, elementA = 0, elementB = 0, stageNumber = 0, totalCount = 0, stageValue = 0;
};
// 0x250A (13 bytes).
struct IndunElementChange {
    uint32_t result = 0;
    uint8_t changed = 0;
    uint32_t newElementB = 0, newStageValue = 0;
};
// 0x2511 (17 bytes).
struct IndunSpecialReward {
    uint32_t winnerId = 0;
    uint8_t itemCount = 0;
    uint32_t itemId[2] = {};
    uint32_t noWinner = 0;
};

class CIndunElement : public CIndunSystem {
public:
    static constexpr int kWindowCount = 10;
    static constexpr uint32_t kStageInfoOpcode = 0x250B, kElementChangeOpcode = 0x250A, kDiceStartOpcode = 0x251F,
                              kDiceActionOpcode = 0x2520;
    static constexpr int kLobby = 1, kBossStage = 4;

    CIndunElement();
    ~CIndunElement() override;

    void Render() override;
    void Update(float dt) override;
    int32_t OnIndunInfo(const IndunInfoAnswer& answer) override;
    int32_t OnStageMap(const IndunStageMapAnswer& answer) override;
    int32_t OnLeavePosition(float x, float y, float z) override;
    int32_t RequestNextStage() override;
    int32_t OnNextStageMap(const IndunNextStageAnswer& answer) override;
    int32_t OnStageEvent(const IndunStageEvent& event) override;
    int32_t OnStageCount(uint32_t count) override;

    int32_t RequestStageInfo();
    int32_t OnStageInfo(const IndunStageInfo& info);
    // change false asks for the change, true confirms it (the score board's spin sends it 1.5 s later).
    int32_t RequestElementChange(bool change);
    int32_t ConfirmElementChange() { return RequestElementChange(true); }
    int32_t OnElementChange(const IndunElementChange& answer);
    int32_t RequestDiceStart();
    int32_t OnDiceStartResult(uint8_t result);
    int32_t SendDiceAction(uint8_t action);
    // 0x2520 (28 bytes): the type byte, then the roll data.
    int32_t OnDiceAnswer(const std::vector<uint8_t>& body);
    // 0x250E (81 bytes).
    int32_t OnStageReward(const std::vector<uint8_t>& body);
    int32_t OnSpecialReward(const IndunSpecialReward& answer);
    // 0x2529: the clear value of a player's stage.
    void OnStageCleared(const std::string& name, int32_t value);
    std::string GetElementConditionText() const;
    std::string GetElementKindText() const;
    void CloseDungeonWindows();
    static void ShowIndunNotice(int code);

    // The mission kind is the stage information's first value; its target the count to reach and its
    // progress the part of it done.
    int GetMissionKind() const override { return missionFlag; }
    int GetMissionProgress() const override { return missionProgress; }
    int GetMissionTarget() const override { return totalCount; }

    int GetElementA() const { return elementA; }
    int GetElementB() const { return elementB; }
    int GetStageNumber() const { return stageNumber; }
    int GetStageValue() const { return stageValue; }
    int GetMissionFlag() const { return missionFlag; }
    int GetRemainingCount() const { return remainingCount; }
    int GetTotalCount() const { return totalCount; }
    bool IsDiceStarted() const { return diceStarted; }
    CIndunEffect* GetEffects() const { return effects.get(); }

private:
    int StageKind() const;
    CUIBase* Window(int id) const;

    std::unique_ptr<CIndunEffect> effects;
    int elementA = 0, elementB = 0, stageNumber = 0, stageValue = 0, missionFlag = 0;
    int remainingCount = 0, totalCount = 0, missionProgress = 0;
    bool diceStarted = false;
    CIndunInven* inventory = nullptr;
    CUIBase* windows[kWindowCount] = {};
};

// The notification line (window 503) with its text, shown at the next update.
void PushIndunNotification(const std::string& text);
