#include "rules/IndunSystem.h"

#include "Network/Disposer.h"
#include "tables/IndunTables.h"

namespace {

bool Send(uint32_t opcode, const void* block) {
    CDisposer* core = CDisposer::GetInstance();
    return core && core->SendProtocol(opcode, block, g_NullNuvorID2) == 0;
}

}  // namespace

bool CIndunSystem::RequestStart() {
    if (m_startPending) return false;
    const uint8_t start = 1;
    if (!Send(kStartOpcode, &start)) return false;
    m_startPending = true;
    return true;
}

bool CIndunSystem::RequestChoice(int32_t choice) {
    uint8_t block[4];
    for (int i = 0; i < 4; ++i) block[i] = uint8_t(uint32_t(choice) >> (8 * i));
    return Send(kChoiceOpcode, block);
}

std::string CIndunSystem::GetDungeonName() const {
    CIndunInfoMgr* infos = CIndunInfoMgr::GetInstance();
    const IndunInfoRecord* info = infos ? infos->GetIndunInfo(m_dungeonType) : nullptr;
    if (!info) return std::string();
    const char* name = info->LocalName[0] ? info->LocalName : info->Name;
    size_t length = 0;
    while (length < sizeof info->Name && name[length]) ++length;
    return std::string(name, length);
}

bool CIndunSystem::SendPosition() {
    uint8_t block[4];
    for (int i = 0; i < 4; ++i) block[i] = uint8_t(m_key >> (8 * i));
    return Send(kPositionOpcode, block);
}
