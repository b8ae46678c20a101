#pragma once
// Writers of the world's files, field by field from the formats' byte tables: the map preference
// file "base.prf" (headerless layout 0, layout 1 with its blocks from 1.1 to 2.0), ".map" headers
// (1.0 and 1.1) and placement files (".eti", with or without header). The sample map tool and the
// fuzz seeds use them too, so they depend on nothing but LeBytes.
#include "support/LeBytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

// What a base.prf holds; a writer puts in only what the version carries.
struct PrefDesc {
    bool header = true;          // false: no tag and version (layout 0)
    float version = 2.0f;
    int32_t fogColor[3] = {120, 130, 140};
    float reservedA[4] = {0.5f, 0.25f, 0.0f, 0.0f};
    float hnear = 2000.0f, hfar = 30000.0f, snear = 100.0f, sfar = 200.0f;
    float sunDirection[3] = {0.0f, -1.0f, 1.0f};
    int32_t sunColor[3] = {255, 240, 220};
    float light1Direction[3] = {1.0f, -1.0f, 0.0f};
    int32_t light1Color[3] = {90, 80, 70};
    int32_t ambientColor[3] = {100, 110, 120};
    int32_t materialDiffuse[3] = {200, 200, 200}, materialAmbient[3] = {150, 150, 150};
    int32_t materialEmissive[3] = {10, 10, 10}, materialSpecular[3] = {255, 255, 255};
    int32_t specularPower = 12;
    float cellSize = 512.0f, pageRange = 4.0f;
    float reservedB[3] = {};
    float minHeight = 0.0f, maxHeight = 12800.0f;
    float reservedC[10] = {};
    std::string text1 = "one", text2 = "two", text3 = "three";
    int32_t reserved11[6] = {1, 2, 3, 4, 5, 6};
    int32_t reserved12[4] = {7, 8, 9, 10};
    std::string text4 = "four", text5 = "five";
    float reservedValues12[2] = {1.5f, 2.5f};
    std::string skyName = "sky01";
    float light2Direction[3] = {0.0f, -1.0f, -1.0f};
    int32_t light2Color[3] = {40, 50, 60};
    float hemiScale = 0.75f, diffuseScale = 1.25f;
    int32_t hemiSkyColor[3] = {51, 102, 153}, hemiGroundColor[3] = {10, 20, 30};
    float light3Direction[3] = {0.0f, 0.0f, 1.0f};
    int32_t light3Color[3] = {255, 0, 0};
    int32_t renderValues[3] = {3, 4, 5};
    int32_t objectDiffuseColor[3] = {255, 255, 0};
    int32_t renderColorB[3] = {0, 255, 0};
    int32_t renderColorC[3] = {0, 0, 255};
    int32_t renderValueC = 9;
};
std::string PrefFile(const PrefDesc& desc);

struct MapHeaderDesc {
    float version = 1.1f;
    int32_t tileX = 0, tileY = 0;
    std::string strings[5] = {"s1", "s2", "s3", "", "s5"};  // [3]: the entity placement file name
    float values[5] = {1.0f, 0x40, 0x80, 0xC0, 0xFF};     // value 1 .. value 5
    float value6 = 6.0f;
    std::string path1 = "\\p1", path2 = "\\p2";
    float value7 = 7.0f, value8 = 8.0f;
};
std::string MapHeaderFile(const MapHeaderDesc& desc);

struct PlacementDesc {
    uint32_t typeWord = 0;
    int32_t number = 0;
    float position[3] = {};
    float angles[3] = {};
    float scale[3] = {1.0f, 1.0f, 1.0f};
};
// header false: no tag and version (records of 52 bytes); with a header, records of 68 bytes from
// version 1.0.
std::string PlacementFile(bool header, float version, const std::vector<PlacementDesc>& records);

// Region grid files (".rdf"): 16-byte header ("RDF" and a byte, 4 unread bytes, width and height),
// then 512 lines of 512 cells of 4 bytes, line cz at 16 + cz * 2048; cells not given are 0.
struct GridCell {
    int cx, cz;
    uint32_t value;
};
// A region/room cell value.
inline uint32_t RegionRoomCell(int region, int room) { return uint32_t(region) << 12 | uint32_t(room); }
struct RdfHeader {
    std::string magic = "RDF ";
    int32_t width = 512, height = 512;
};
std::string MakeRdfFile(const std::vector<GridCell>& cells, const RdfHeader& header = {});

// The world's portal list "portals.ptl": a count, then 76-byte records of a 64-byte name and three
// floats (x, y, z).
struct PortalPoint {
    std::string name;
    float x, y, z;
};
inline std::string MakePortalFile(const std::vector<PortalPoint>& portals) {
    LeBytes out;
    out.U32(uint32_t(portals.size()));
    for (const PortalPoint& p : portals) {
        std::string field = p.name;
        field.resize(64, '\0');
        out.Bytes(field).F32(p.x).F32(p.y).F32(p.z);
    }
    return out.Str();
}

}  // namespace kit
