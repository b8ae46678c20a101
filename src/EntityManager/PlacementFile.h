#pragma once
// The entity placement format shared by the tiles' entity files and the NPC and statue files: an
// optional header (text "KAVELENTITY" and a float version), then records to the end of the file.
#include <cstdint>

class EngineMemoryFile;

struct PlacementFileRecord {
    uint32_t typeWord = 0;
    int32_t number = 0;  // the entity's id within the file
    float position[3] = {};
    float angles[3] = {};
    float scale[3] = {};
};

// Reads the header when the file starts with one and answers its version; otherwise leaves the file
// at its first byte and answers 0. The length field is peeked first, so a headerless file raises no
// text-length report.
float ReadPlacementHeader(EngineMemoryFile& file);
// Bytes of one record at a version: 13 words below 1.0, 17 from 1.0 on.
int32_t PlacementRecordSize(float version);
// The next record; false at the end of the file or when the rest is shorter than a record.
bool ReadPlacementRecord(EngineMemoryFile& file, float version, PlacementFileRecord& record);
