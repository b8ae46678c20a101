#pragma once
// The race skill window (id 14): one class per race, each made for the local player's type word.
#include "Interface/UIBase.h"

#include <cstdint>

class CUIMgr;

class CUISkillBase : public CUIBase {
public:
    static constexpr int kWindowId = 14;
    CUISkillBase(CUIMgr* manager, int x, int y, int width, int height, uint32_t typeWord)
        : CUIBase(kWindowId, x, y, width, height), m_manager(manager), m_typeWord(typeWord) {}
    CUIMgr* GetManager() const { return m_manager; }
    uint32_t GetTypeWord() const { return m_typeWord; }

private:
    CUIMgr* m_manager;
    uint32_t m_typeWord;
};

#define KAVEL_RACE_SKILL_WINDOW(name)                                                                   \
    class name : public CUISkillBase {                                                                  \
    public:                                                                                             \
        name(CUIMgr* manager, int x, int y, int width, int height, uint32_t typeWord)                   \
            : CUISkillBase(manager, x, y, width, height, typeWord) {}                                   \
    };

KAVEL_RACE_SKILL_WINDOW(CUIHumanSkill)
KAVEL_RACE_SKILL_WINDOW(CUIElfSkill)
KAVEL_RACE_SKILL_WINDOW(CUIHalfelfSkill)
KAVEL_RACE_SKILL_WINDOW(CUIDanSkill)
KAVEL_RACE_SKILL_WINDOW(CUIGiantSkill)
KAVEL_RACE_SKILL_WINDOW(CUIDarkElfSkill)
KAVEL_RACE_SKILL_WINDOW(CUITrinitySkill)
KAVEL_RACE_SKILL_WINDOW(CUIDekanSkill)

#undef KAVEL_RACE_SKILL_WINDOW
