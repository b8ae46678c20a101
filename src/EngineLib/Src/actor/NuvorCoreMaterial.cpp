/*
 * Parses one material and keeps a lookup from map type to position in its map list. Create opens
 * the file and hands it to Load, which starts at the read position and so also works in the middle
 * of a larger file. Load fills the list first and then builds the lookup that GetMapIndex and
 * GetMainMapIndex answer from. Texture handles start out null and are filled in later through
 * SetMapHandle, by list position.
 */
#include "EngineLib/Src/actor/NuvorCoreMaterial.h"

#include "EngineLib/Src/actor/RenderControl.h"
#include "EngineLib/Src/render/NuvorException.h"

#include <cstring>

namespace {

const char* const kCoreMaterialSource = "EngineLib\\Src\\actor\\corematerial.cpp";
constexpr int32_t kFixedTextSize = 64;
constexpr char kMagic[4] = {'C', 'R', 'F', '\0'};

// Gives the position of a map type in kIndexedTypes: type 5 gives slot 1 and type 8 slot 2, while
// a type outside the table, such as 11, gives -1.
int32_t SlotOfType(uint8_t type) {
    for (int32_t slot = 0; slot < 7; ++slot)
        if (NuvorCoreMaterial::kIndexedTypes[slot] == type) return slot;
    return -1;
}

// A text field of fixed width: up to its first zero byte, never past the field.
bool ReadFixedText(EngineMemoryFile& file, std::string& text) {
    char field[kFixedTextSize];
    if (!file.Read(field, kFixedTextSize)) return false;
    text.assign(field, strnlen(field, kFixedTextSize));
    return true;
}

}  // namespace

NuvorCoreMaterial::NuvorCoreMaterial() { ResetIndices(); }

NuvorCoreMaterial::~NuvorCoreMaterial() = default;

void NuvorCoreMaterial::ResetIndices() {
    for (int32_t& index : m_mapIndexByType) index = -1;
    m_mainMapIndex = -1;
}

bool NuvorCoreMaterial::Create(uint32_t word1, uint32_t word2, const ResCreateParams& params) {
    if (!NuvorBaseResource::Create(word1, word2, params)) {
        NuvorException(8, params.path, "no function info", kCoreMaterialSource, __LINE__);
        return false;
    }
    m_handle = ResHandle(word1, word2);
    EngineMemoryFile file;
    if (!file.Open(params.path.c_str())) {
        NuvorException(10, "NuvorCoreMaterial::Create", "no function info", kCoreMaterialSource, __LINE__);
        return false;
    }
    const bool loaded = Load(file, 0);
    file.Close();
    return loaded;
}

// Returns false in every case, so a caller can report and leave in one statement.
bool NuvorCoreMaterial::Fail(int32_t lastError, const char* function, int32_t line) {
    SetLastError(lastError, kCoreMaterialSource, line);
    NuvorException(9, "Invalid Handle", function, kCoreMaterialSource, line);
    return false;
}

bool NuvorCoreMaterial::Load(EngineMemoryFile& file, uint32_t) {
    uint8_t header[8] = {};
    // Read in one piece and only then compared: a file shorter than the header fails at the magic.
    const bool whole = file.m_BufSize - file.m_ReadPos >= 8 && file.Read(header, 8);
    if (!whole || std::memcmp(header, kMagic, 4) != 0) {
        ShowLastErrorBox();
        return Fail(5, "NuvorCoreMaterial::Load", __LINE__);
    }
    // Puts the little-endian bytes together one by one, whatever the machine's byte order: 14 05
    // 00 00 (hex) gives 0x514, which is 1300.
    const int32_t version =
        int32_t(uint32_t(header[4]) | uint32_t(header[5]) << 8 | uint32_t(header[6]) << 16 | uint32_t(header[7]) << 24);
    if (version < kMinVersion || version > kMaxVersion) return Fail(16, "NuvorCoreMaterial::Load", __LINE__);
    m_version = version;

    std::string name;
    // Version 1300 keeps texts in 64-byte fields, older versions use the file's string form. Once
    // read turns false, the && chain skips the remaining reads, and the test below handles all
    // failures at once.
    bool read = version == kMaxVersion ? ReadFixedText(file, name) : file.ReadStdString(name);
    for (auto& colour : m_colours) read = read && file.Read(colour, 4);
    read = read && file.ReadFloat(&m_value);
    int32_t count = -1;
    read = read && file.ReadInt(&count);
    // Every map takes at least its type byte and a length word (or a 64-byte field): a count the
    // bytes left cannot hold is refused before any list is made.
    const int32_t left = file.m_BufSize - file.m_ReadPos;
    // With 23 bytes left at most 4 maps pass. For version 1300 the bound is loose, and a list that
    // is cut short fails at its own map below.
    if (!read || count < 0 || count > left / 5) {
        Clear();
        return Fail(5, "NuvorCoreMaterial::Load", __LINE__);
    }
    m_name = name;
    m_maps.assign(size_t(count), Map());
    for (int32_t i = 0; i < count; ++i) {
        uint8_t type = 0;
        std::string mapName;
        if (!file.ReadByte(&type) || !(version == kMaxVersion ? ReadFixedText(file, mapName) : file.ReadStdString(mapName))) {
            Clear();
            return Fail(5, "NuvorCoreMaterial::Load", __LINE__);
        }
        // The name is kept apart and the entry in m_maps stays blank with type 0, so the maps
        // after it keep their file positions.
        if (type == 11) {
            m_hasType11Map = 1;
            m_type11MapName = mapName;
            continue;
        }
        m_maps[size_t(i)].type = type;
        m_maps[size_t(i)].fileName = mapName;
        m_maps[size_t(i)].texture = ResHandle::Null();
    }
    ResetIndices();
    // Later maps overwrite earlier ones: types 5, 8, 5 leave index 2 for type 5 and index 1 for
    // type 8.
    for (int32_t i = 0; i < count; ++i) {
        const int32_t slot = SlotOfType(m_maps[size_t(i)].type);
        if (slot >= 0) m_mapIndexByType[slot] = i;
    }
    // Type 5 is in the table, so the slot is valid; the main index is -1 when no map has that
    // type.
    m_mainMapIndex = m_mapIndexByType[SlotOfType(5)];
    return true;
}

bool NuvorCoreMaterial::Unload() {
    m_name.clear();
    m_renderKind = kDefaultRenderKind;
    ResetIndices();
    m_hasType11Map = 0;
    // Dropped without a delete, because the sequence belongs to the engine root's set.
    m_sequence = nullptr;
    m_maps.clear();
    return false;
}

std::string NuvorCoreMaterial::getMapFilename(int32_t index) {
    if (index < 0 || index >= GetMapCount()) {
        Fail(2, "NuvorCoreMaterial::getMapFilename", __LINE__);
        return std::string();
    }
    return m_maps[size_t(index)].fileName;
}

bool NuvorCoreMaterial::SetMapHandle(int32_t index, const ResHandle& handle) {
    if (index < 0 || index >= GetMapCount()) return false;
    m_maps[size_t(index)].texture = handle;
    return true;
}

ResHandle NuvorCoreMaterial::GetMapHandle(int32_t index) const {
    // An index outside the list gives the null handle without a report, unlike getMapFilename.
    return index >= 0 && index < GetMapCount() ? m_maps[size_t(index)].texture : ResHandle::Null();
}

int32_t NuvorCoreMaterial::GetMapIndex(uint8_t type) const {
    const int32_t slot = SlotOfType(type);
    // A type that is not indexed gives the same -1 as an indexed type without a map.
    return slot < 0 ? -1 : m_mapIndexByType[slot];
}
