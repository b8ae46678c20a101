/*
 * Decodes entity placements in two steps: the header yields a version, and that same version must
 * go into every record read because it decides the record's size.
 */
#include "EntityManager/PlacementFile.h"

#include "EngineLib/Src/actor/EngineMemoryFile.h"

#include <cstring>

namespace {
const char kTag[] = "KAVELENTITY";
constexpr int32_t kTagLength = 11;
}  // namespace

float ReadPlacementHeader(EngineMemoryFile& file) {
    const int32_t start = file.m_ReadPos;
    int32_t length = 0;
    float version = 0.0f;
    char tag[kTagLength];
    // The length test needs 4 + 11 + 4 = 19 bytes left; a shorter file or a failed match rewinds
    // to start.
    if (file.m_BufSize - start >= 4 + kTagLength + 4 && file.ReadInt(&length) && length == kTagLength &&
        file.Read(tag, kTagLength) && std::memcmp(tag, kTag, kTagLength) == 0 && file.ReadFloat(&version))
        return version;
    file.m_ReadPos = start;
    return 0.0f;
}

int32_t PlacementRecordSize(float version) { return version >= 1.0f ? 68 : 52; }

bool ReadPlacementRecord(EngineMemoryFile& file, float version, PlacementFileRecord& record) {
    if (file.m_BufSize - file.m_ReadPos < PlacementRecordSize(version)) return false;
    int32_t unused = 0;
    bool ok = file.ReadInt(&unused) && file.ReadInt(&unused) && file.ReadUInt(&record.typeWord) &&
              file.ReadInt(&record.number) && file.ReadVector3(record.position) && file.ReadVector3(record.angles) &&
              file.ReadVector3(record.scale);
    // From 1.0 on, four trailing words are skipped: 13 + 4 = 17 words, 68 bytes.
    for (int i = 0; ok && version >= 1.0f && i < 4; ++i) ok = file.ReadInt(&unused);
    return ok;
}
