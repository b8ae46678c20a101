#pragma once
// Dungeon kind 0, the elemental dungeon: numbered stages each carrying a pair of elements, the
// leader's element change, the dice of the special rewards and rewards that first land in the
// player's dungeon inventory. Drives windows 416-433, the stage pictures and sounds of its effects
// and the players' element marks.
#include "rules/IndunSystem.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CIndunEffect;
class CIndunInven;

// One reel of a dice notice (9 bytes on the wire).
struct DiceReelRecord {
    static constexpr size_t kSize = 9;
    int32_t value = 0;  // the symbol 0..3 (notices 1 and 4) or the reward's item type word (notice 5)
    uint8_t count = 0;
    int16_t bonus = 0, extra = 0;
};
// The three records after the notice's type byte; false when the block is too short.
bool ReadDiceReelRecords(const uint8_t* data, size_t size, std::array<DiceReelRecord, 3>& out);

// people: what the elemental dungeon tells its windows; they read the board when told.
namespace indunelement {
enum Change : int {
    kStageProgressShown = 232,  // the score board (418) shows the stage's progress
    kSpinPhaseSet,              //   its element spin's phase (the kept value)
    kScoreTextsChanged,         //   reads its texts again
    kDiceSet,                   // the dice (424) show the board's records
    kDiceRolled,                //   roll
    kDiceStopping,              //   stop at the board's records
    kDiceResultSet,             // the dice result (425) shows the board's records
    kStageRewardSet,            // the stage reward (421) shows the board's score and rate
    kSpecialItemSet = 213,      // the special item (422) shows the board's item and winner line
    kSpecialDiceWinner,         // the special dice (423): the kept value is the winner's id
};
// The phases of the score board's element spin (418).
enum SpinPhase : int { kSpinIdle = 0, kSpinRequested = 1, kSpinAnswered = 2, kSpinSettle = 3, kSpinFinish = 4 };
struct Board {
    std::array<DiceReelRecord, 3> dice{};
    int32_t score = 0;
    float rate = 0.0f;
    uint32_t itemType = 0;
    // The special item's line: left as it was, the no-winner text, or the winner's name.
    enum class Winner { kKept, kNobody, kNamed } winner = Winner::kKept;
    std::string winnerName;
};
Board& GetBoard();
}  // namespace indunelement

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
    static constexpr uint32_t kStageInfoOpcode = 0x250B, kElementChangeOpcode = 0x250A,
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
    // The dungeon window of an id was made when the dungeon began.
    bool HasWindow(int id) const;

    std::unique_ptr<CIndunEffect> effects;
    int elementA = 0, elementB = 0, stageNumber = 0, stageValue = 0, missionFlag = 0;
    int remainingCount = 0, totalCount = 0, missionProgress = 0;
    bool diceStarted = false;
    CIndunInven* inventory = nullptr;
    bool windows[kWindowCount] = {};
};

// The notification line (window 503) with its text, shown at the next update.
void PushIndunNotification(const std::string& text);
