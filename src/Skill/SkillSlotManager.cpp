#include "Skill/SkillSlotManager.h"

#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityObject.h"
#include "Skill/SkillData.h"
#include "app/ContentsManager.h"

int CSkillSlotManager::GetAffectGrade(int kind) const {
    auto it = m_affects.find(kind);
    return it == m_affects.end() ? -1 : it->second;
}

bool CSkillSlotManager::IsHideKind(int kind) {
    switch (kind) {
        case 566: case 1028: case 1102: case 16405: case 36882: case 36886: case 40974: case 41096: case 41123:
            return true;
        default:
            return false;
    }
}

bool CSkillSlotManager::IsDetectionKind(int kind) {
    switch (kind) {
        case 269: case 526: case 565: case 1087: case 4101: case 16421: case 40972: case 41063: case 41064:
            return true;
        default:
            return false;
    }
}

bool CSkillSlotManager::IsHidden() const {
    if (m_owner && PlayerHasRace(m_owner->key.type, PlayerRace::kDan) && IsAffected(1028)) return true;
    for (const auto& [kind, grade] : m_affects)
        if (IsHideKind(kind)) return true;
    return false;
}

bool CSkillSlotManager::HasDetectionAffect() const {
    for (const auto& [kind, grade] : m_affects)
        if (IsDetectionKind(kind)) return true;
    return false;
}

float CSkillSlotManager::AffectParam3(int kind) const {
    const int grade = GetAffectGrade(kind);
    if (grade < 0) return 0.0f;
    const SkillLevelData* level = FindSkillLevelData(uint16_t(kind), unsigned(grade));
    return level ? float(uint32_t(level->Param[3])) : 0.0f;
}

float CSkillSlotManager::GetDetectionRange() const {
    CContentsManager* contents = CContentsManager::GetInstance();
    if (contents && contents->IsContentEnabled(109))
        for (int kind : {40972, 41063, 41064})
            if (IsAffected(kind)) return AffectParam3(kind);
    if (!m_owner || !IsPlayerTypeWord(m_owner->key.type)) return 0.0f;
    const uint32_t type = m_owner->key.type;
    if (type & PlayerRace::kElf) return AffectParam3(269);
    if (type == 198811u || type == 198687u) return AffectParam3(1087);
    if (type & PlayerRace::kHalfElf) return AffectParam3(IsAffected(526) ? 526 : 565);
    if (type & PlayerRace::kDekan) return AffectParam3(16421);
    if (type & PlayerRace::kDarkElf) return AffectParam3(4101);
    return 0.0f;
}
