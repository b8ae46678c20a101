#pragma once
// The skill slots of one living entity: the affects it carries (by affect kind, with their grade)
// and what the world asks of them: hiding, detection and the revealed flag of this frame.
#include <cstdint>
#include <map>

class EntityObjectClass;

class CSkillSlotManager {
public:
    CSkillSlotManager() = default;

    void SetOwner(EntityObjectClass* owner) { m_owner = owner; }
    EntityObjectClass* GetOwner() const { return m_owner; }

    void ApplyAffectSkill(int kind, int grade) { m_affects[kind] = grade; }
    void RemoveAffectSkill(int kind) { m_affects.erase(kind); }
    void ClearAffects() { m_affects.clear(); }
    bool IsAffected(int kind) const { return m_affects.count(kind) != 0; }
    bool HasAffect(int kind) const { return IsAffected(kind); }
    // -1 when the affect is not carried.
    int GetAffectGrade(int kind) const;

    static bool IsHideKind(int kind);
    static bool IsDetectionKind(int kind);
    // A hiding affect, or the Dan race's skill 1028.
    bool IsHidden() const;
    bool HasDetectionAffect() const;
    // How far this entity sees hidden ones: from its race's detection affect and that affect's
    // level data.
    float GetDetectionRange() const;

    // The skill being cast; ended by the server's end-of-cast command.
    void StartSkillCast(uint16_t skill) { castingSkill = skill; }
    void EndSkillCast(uint16_t skill) {
        if (castingSkill == skill) castingSkill = 0;
    }

    bool revealed = false;
    uint16_t castingSkill = 0;  // cleared by the entity manager every frame, set by its detection pass

private:
    float AffectParam3(int kind) const;

    EntityObjectClass* m_owner = nullptr;
    std::map<int, int> m_affects;  // kind -> grade
};
