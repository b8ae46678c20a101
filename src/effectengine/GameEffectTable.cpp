#include "effectengine/GameEffectTable.h"

const ProgramaticEffectDef* CGameEffectTable::FindProgEffect(const std::string& name) const {
    auto it = m_progEffects.find(name);
    return it == m_progEffects.end() ? nullptr : it->second.get();
}

int CGameEffectTable::GetPlayerEffectSubType(uint32_t typeWord) {
    switch (typeWord) {
    case 0x170100: return 142;
    case 0x170200: return 144;
    case 0x170280: return 143;
    case 0x170400: return 146;
    case 0x170480: return 145;
    case 0x170800: return 138;
    case 0x170880: return 137;
    case 0x171000: return 140;
    case 0x171080: return 139;
    case 0x172000: return 148;
    case 0x172080: return 147;
    case 0x178000: return 152;
    case 0x178080: return 151;
    default: return 141;
    }
}
