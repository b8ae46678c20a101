#include "EntityManager/NpcInfoManager.h"

#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "tables/EntityTableSchemas.h"
#include "tables/GameDataTables.h"
#include "tables/TextMgr.h"

#include <cstdio>

namespace {

constexpr float kTileUnits = 262144.0f;

// The NPC template of a type word from "NPC.bin": its record index, or -1.
int FindTemplate(const CSchemaTable& table, uint32_t typeWord) {
    static const int type = NpcTableLayout().FieldIndex("Type");
    for (int i = 0; i < table.GetRecordCount(); ++i)
        if (uint32_t(table.GetInt(i, type)) == typeWord) return i;
    return -1;
}

}  // namespace

void CNpcInfoManager::LoadAll(bool load, const std::string& dataRoot, int serviceIndex) {
    if (!load || m_loaded) return;
    auto read = [&](const char* name, int x, int y) { ReadNpcFile(dataRoot + "\\world\\" + name, x, y); };
    char name[64];
    for (int x = 1; x <= 2; ++x)
        for (int y = 0; y <= 4; ++y) {
            std::snprintf(name, sizeof name, "%d-%d\\%d-%d.npc", x, y, x, y);
            read(name, x, y);
        }
    static const struct {
        const char* name;
        int x, y;
    } kMiddle[] = {{"3-0\\3-0.npc", 3, 0}, {"3-1\\3-1.npc", 3, 1}, {"3-2\\3-2.npc", 3, 2}, {"0-2\\0-2.npc", 0, 2},
                   {"0-3\\0-3.npc", 0, 3}, {"0-4\\0-4.npc", 0, 4}, {"3-3\\3-3.npc", 3, 3}, {"3-4\\3-4.npc", 3, 4},
                   {"5-0\\5-0.npc", 5, 0}},
      kLast[] = {{"4-0\\4-0.npc", 4, 0}, {"5-4\\5-4.npc", 5, 4}, {"4-2\\4-2.npc", 4, 2}, {"7-0\\7-0.npc", 7, 0}};
    for (const auto& f : kMiddle) read(f.name, f.x, f.y);
    const char* fishing = (serviceIndex == 10 || serviceIndex == 11 || serviceIndex == 13) ? "6-0\\6-0_h.npc"
                          : serviceIndex == 12                                            ? "6-0\\6-0_a.npc"
                                                                                          : "6-0\\6-0.npc";
    read(fishing, 6, 0);
    for (const auto& f : kLast) read(f.name, f.x, f.y);
    m_loaded = true;
}

void CNpcInfoManager::ReadNpcFile(const std::string& path, int x, int y) {
    EngineMemoryFile file;
    if (!file.Open(path.c_str()) || file.m_BufSize <= 0) return;
    float version = 0;
    std::string header;
    const int32_t start = file.m_ReadPos;
    if (file.ReadStdString(header) && header == "KAVELENTITY") {
        file.ReadFloat(&version);
    } else {
        file.m_ReadPos = start;  // no header: records from the first byte
        version = 0;
    }
    const CGameDataTables* tables = CGameDataTables::GetInstance();
    const CSchemaTable* npcs = tables ? tables->Find("NPC.bin") : nullptr;
    static const TableLayout& layout = NpcTableLayout();
    static const int koreanName = layout.FieldIndex("KoreanName"), jobName = layout.FieldIndex("JobName"),
                     job = layout.FieldIndex("Job"), mapView = layout.FieldIndex("MapView");
    std::vector<NpcInfo> list;
    while (file.m_ReadPos < file.m_BufSize) {
        int32_t unused[2], fileId = 0, trailing[4];
        uint32_t typeWord = 0;
        float pos[3], rotation[3], scale[3];
        // A record cut short by the end of the file ends the list.
        bool ok = file.ReadInt(&unused[0]) && file.ReadInt(&unused[1]) && file.ReadUInt(&typeWord) &&
                  file.ReadInt(&fileId) && file.ReadVector3(pos) && file.ReadVector3(rotation) &&
                  file.ReadVector3(scale);
        if (ok && version >= 1.0f)
            for (int32_t& w : trailing) ok = ok && file.ReadInt(&w);
        if (!ok) break;
        if ((typeWord >> 16) != kNpcKind) continue;
        NpcInfo info;
        info.position = Vector3(pos[0] + float(x) * kTileUnits, pos[1], pos[2] + float(y) * kTileUnits);
        const int column = int(info.position.x / kCellSize) / kPieceCells;
        const int row = int(info.position.z / kCellSize) / kPieceCells;
        info.typeWord = typeWord;
        info.id = uint32_t(fileId) + (uint32_t(row * 100 + column) << 16);
        const int record = npcs ? FindTemplate(*npcs, typeWord) : -1;
        if (record >= 0) {
            info.name = std::string(npcs->GetText(record, koreanName));
            info.jobName = std::string(npcs->GetText(record, jobName));
            info.job = int32_t(npcs->GetInt(record, job));
            info.mapView = uint8_t(npcs->GetInt(record, mapView));
        } else if (CTextMgr* texts = CTextMgr::GetInstance()) {
            info.name = texts->GetText(kNoTemplateText);
        }
        list.push_back(std::move(info));
    }
    auto& column = m_tiles[x];
    if (!column.count(y)) column[y] = std::move(list);
}

std::vector<NpcInfo> CNpcInfoManager::GetNpcInfoList(int x, int y) const {
    auto cx = m_tiles.find(x);
    if (cx == m_tiles.end()) return {};
    auto cy = cx->second.find(y);
    return cy == cx->second.end() ? std::vector<NpcInfo>() : cy->second;
}
