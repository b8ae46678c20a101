#pragma once
// The server-driven entity: every entity whose states follow the server's messages and its net
// commands.
#include "EntityObject/Biotic.h"

struct NetCommand;

class NetEntityClass2 : public CBiotic {
public:
    NetEntityClass2() = default;
    ~NetEntityClass2() override = default;

    // The command being carried out; set around the skill it plays.
    NetCommand* GetCurrentNetCommand() const { return m_currentCommand; }
    void SetCurrentNetCommand(NetCommand* command) { m_currentCommand = command; }
    // Plays the skill a command carries: the skill states take it from here.
    virtual void PlayCommandSkill(uint16_t skillId) { lastCommandSkill = skillId; }

    // Where the entity is walking to; its position while it stands.
    const Vector3& GetMoveTarget() const { return moveTarget; }
    void SetMoveTarget(const Vector3& target) { moveTarget = target; }
    // The same with how the target was given: a flag byte and a value (the path finder and the
    // movement step give 0 and 1).
    void SetMoveTarget(float x, float y, float z, uint8_t flag, int32_t value) {
        moveTarget = Vector3(x, y, z);
        moveTargetFlag = flag;
        moveTargetValue = value;
    }

    uint16_t lastCommandSkill = 0;
    Vector3 moveTarget;
    uint8_t moveTargetFlag = 0;
    int32_t moveTargetValue = 0;
    int32_t approachStep = 0;  // the approach to a target, step by step

private:
    NetCommand* m_currentCommand = nullptr;
};
