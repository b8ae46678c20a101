/*
 * Builds each file as a byte string in memory, so a test or tool decides where it goes. The record
 * writers append little-endian fields in file order, which makes the order of the calls the format
 * itself; the grid writer fills a fixed-size image by offset instead.
 */
#include "support/WorldFiles.h"

namespace kit {

namespace {

// Counted string: a 4-byte length, then the characters without a closing zero.
LeBytes& Str(LeBytes& b, const std::string& text) { return b.I32(int32_t(text.size())).Bytes(text); }
LeBytes& F3(LeBytes& b, const float* v, int n = 3) {
    for (int i = 0; i < n; ++i) b.F32(v[i]);
    return b;
}
LeBytes& I3(LeBytes& b, const int32_t* v, int n = 3) {
    for (int i = 0; i < n; ++i) b.I32(v[i]);
    return b;
}
// Layout 0 keeps its colours as floats.
LeBytes& IF3(LeBytes& b, const int32_t* v) {
    for (int i = 0; i < 3; ++i) b.F32(float(v[i]));
    return b;
}

}  // namespace

std::string PrefFile(const PrefDesc& d) {
    LeBytes b;
    if (d.header) Str(b, "ZADUZUDUVURO").F32(d.version);
    // A headerless file counts as version 0. A header with a version below 1.0 still gets the
    // layout 0 body, after its tag.
    const float version = d.header ? d.version : 0.0f;
    if (version < 1.0f) {
        // Layout 0: 132 bytes.
        F3(b, d.sunDirection);
        IF3(b, d.sunColor);
        IF3(b, d.ambientColor);
        IF3(b, d.fogColor);
        F3(b, d.reservedA, 4).F32(d.cellSize).F32(d.pageRange);
        F3(b, d.reservedB).F32(d.minHeight).F32(d.maxHeight);
        F3(b, d.reservedC, 10);
        return b.Str();
    }
    I3(b, d.fogColor);
    // This layout takes only the first two values of reservedA, where layout 0 takes all four.
    F3(b, d.reservedA, 2).F32(d.hnear).F32(d.hfar).F32(d.snear).F32(d.sfar);
    F3(b, d.sunDirection);
    I3(b, d.sunColor);
    F3(b, d.light1Direction);
    I3(b, d.light1Color);
    I3(b, d.ambientColor);
    I3(b, d.materialDiffuse);
    I3(b, d.materialAmbient);
    I3(b, d.materialEmissive);
    I3(b, d.materialSpecular);
    b.I32(d.specularPower).F32(d.cellSize).F32(d.pageRange).F32(d.minHeight).F32(d.maxHeight);
    F3(b, d.reservedC, 6);
    Str(b, d.text1);
    Str(b, d.text2);
    Str(b, d.text3);
    // The blocks are cumulative: version 1.3 carries those of 1.1 and 1.2 as well, in this order.
    if (version >= 1.1f) I3(b, d.reserved11, 6);
    if (version >= 1.2f) {
        I3(b, d.reserved12, 4);
        Str(b, d.text4);
        Str(b, d.text5);
        F3(b, d.reservedValues12, 2);
    }
    if (version >= 1.3f) Str(b, d.skyName);
    if (version >= 1.4f) {
        F3(b, d.light2Direction);
        I3(b, d.light2Color);
    }
    if (version >= 2.0f) {
        b.F32(d.hemiScale).F32(d.diffuseScale);
        I3(b, d.hemiSkyColor);
        I3(b, d.hemiGroundColor);
        F3(b, d.light3Direction);
        I3(b, d.light3Color);
        I3(b, d.renderValues);
        I3(b, d.objectDiffuseColor);
        I3(b, d.renderColorB);
        I3(b, d.renderColorC);
        b.I32(d.renderValueC);
    }
    return b.Str();
}

std::string MapHeaderFile(const MapHeaderDesc& d) {
    LeBytes b;
    b.F32(d.version).I32(d.tileX).I32(d.tileY);
    for (const std::string& text : d.strings) Str(b, text);
    // The margin keeps float rounding from deciding: a value a hair under 1.1 still gets the
    // longer header, while 1.0 ends after the five strings.
    if (double(d.version) < 1.1 - 1e-6) return b.Str();
    F3(b, d.values, 5).F32(d.value6);
    Str(b, d.path1);
    Str(b, d.path2);
    b.F32(d.value7).F32(d.value8);
    return b.Str();
}

std::string PlacementFile(bool header, float version, const std::vector<PlacementDesc>& records) {
    LeBytes b;
    if (header) Str(b, "KAVELENTITY").F32(version);
    const bool wide = header && version >= 1.0f;
    for (const PlacementDesc& r : records) {
        b.I32(0).I32(0).U32(r.typeWord).I32(r.number);
        F3(b, r.position);
        F3(b, r.angles);
        F3(b, r.scale);
        // 16 bytes of fields and 36 of floats make 52; this padding makes 68.
        if (wide) b.Zeros(16);
    }
    return b.Str();
}

std::string MakeRdfFile(const std::vector<GridCell>& cells, const RdfHeader& header) {
    // The size is fixed at 1,048,592 bytes, whatever width and height the header claims.
    std::string s(16 + 512 * 2048, '\0');
    for (size_t i = 0; i < header.magic.size() && i < 4; ++i) s[i] = header.magic[i];
    auto put32 = [&s](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char(uint8_t(v >> (8 * i)));
    };
    put32(8, uint32_t(header.width));
    put32(12, uint32_t(header.height));
    // Cells outside the grid are dropped, and of two for one place the later wins. Cell cx 3, cz 2
    // lands at 16 + 4096 + 12 = 4124.
    for (const GridCell& c : cells)
        if (c.cx >= 0 && c.cx < 512 && c.cz >= 0 && c.cz < 512) put32(16 + size_t(c.cz) * 2048 + size_t(c.cx) * 4, c.value);
    return s;
}

}  // namespace kit
