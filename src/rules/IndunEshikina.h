#pragma once
// Dungeon kind 2, the mission dungeon: no elements, dice or reward inventory. It shares the request
// chain, the leave and respawn requests and the stage pictures with the elemental kind and differs in
// its windows (526, 527, 428), its stage events and its mission requests.
#include "rules/IndunSystem.h"
#include "utility/ScreenIds.h"

#include <cstdint>
#include <memory>

class CIndunEffect;
class CUIBase;

class CIndunEshikina : public CIndunSystem {
public:
    static constexpr uint32_t kMissionInfoOpcode = 0x252C;
    static constexpr int kMissionWindow = 526, kEnterWindow = 527, kMsgBoxWindow = screens::kIndunMsgBoxWindow;

    CIndunEshikina();
    ~CIndunEshikina() override;

    void Render() override;
    void Update(float dt) override;
    int32_t OnIndunInfo(const IndunInfoAnswer& answer) override;
    int32_t OnStageMap(const IndunStageMapAnswer& answer) override;
    int32_t OnLeavePosition(float x, float y, float z) override;
    int32_t RequestNextStage() override;
    int32_t OnNextStageMap(const IndunNextStageAnswer& answer) override;
    int32_t OnStageEvent(const IndunStageEvent& event) override;
    int32_t OnStageCount(uint32_t count) override;

    // The NPC menu's mission choice (1 or 2).
    int32_t RequestMission(uint32_t n);
    int32_t OnMissionResult(uint8_t result);
    int32_t RequestMissionInfo();
    int32_t OnMissionInfo(int32_t a, int32_t b, int32_t c, int32_t d);

    int GetStageNumber() const { return stageNumber; }
    int GetMissionValueA() const { return missionValueA; }
    int GetMissionCount() const { return missionCount; }
    int GetMissionValueC() const { return missionValueC; }
    CIndunEffect* GetEffects() const { return effects.get(); }

private:
    std::unique_ptr<CIndunEffect> effects;
    int stageNumber = 0, missionValueA = 0, missionCount = 0, missionValueC = 0;
};
