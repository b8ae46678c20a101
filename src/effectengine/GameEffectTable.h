#pragma once
// The game-effect catalogue: which named effect belongs to which game object, and the programmatic
// trail definitions read from the programmatic effect file. The catalogue rows of "GameEffect.bin"
// and the find maps come with the catalogue's own work; today it holds the programmatic definitions.
#include "Etc/EffectEngine/Src/polygon/ProgramaticEffect.h"
#include "app/base/Singleton.h"

#include <cstdint>
#include <string>

class CGameEffectTable : public Singleton<CGameEffectTable> {
public:
    explicit CGameEffectTable(const std::string& folder) : m_folder(folder) {}
    virtual ~CGameEffectTable() = default;

    // The programmatic definition filed under exactly that name, null when none.
    const ProgramaticEffectDef* FindProgEffect(const std::string& name) const;
    ProgramaticEffectMap& GetProgEffects() { return m_progEffects; }
    const std::string& GetFolder() const { return m_folder; }

    // The catalogue subtype under which player-specific effects of a player type word are filed.
    static int GetPlayerEffectSubType(uint32_t typeWord);

private:
    std::string m_folder;
    ProgramaticEffectMap m_progEffects;
};
