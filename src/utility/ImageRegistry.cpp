/*
 * Keeps textures under numeric image ids and skill icons under skill kinds. The registry text file
 * is read line by line, with each accepted line turned into a path below the bitmaps folder,
 * loaded and entered in the map that the manager itself is. Lookups return a null handle or
 * pointer for an unknown id, and the first entry made for an id stays.
 */
#include "utility/ImageRegistry.h"

#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "Skill/SkillData.h"
#include "app/base/TamFileSystem.h"
#include "platform/FileSystem.h"
#include "platform/Random.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kRegistryLineChars = 499;
constexpr int kFreeIdTries = 10000;

// A folder or file word of the registry stays below "\bitmaps\": no absolute path, drive or "..".
bool StaysBelowBitmaps(const std::string& word) {
    if (word.empty() || word[0] == '\\' || word[0] == '/' || word.find(':') != std::string::npos) return false;
    size_t begin = 0;
    // Each part between separators is compared whole, so "a\..\b" is refused while "a..b" passes.
    while (begin <= word.size()) {
        size_t end = word.find_first_of("\\/", begin);
        if (end == std::string::npos) end = word.size();
        if (word.compare(begin, end - begin, "..") == 0) return false;
        begin = end + 1;
    }
    return true;
}

// The first blank-separated word at or after from.
std::string WordAt(const char* line, size_t from) {
    const size_t length = std::strlen(line);
    while (from < length && std::isspace(static_cast<unsigned char>(line[from]))) ++from;
    size_t end = from;
    while (end < length && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
    return std::string(line + from, end - from);
}

// "%x %s": a hexadecimal id (optional sign and 0x, as the C library reads it) and one word.
bool ScanImageLine(const char* line, int& id, std::string& name) {
    const char* p = line;
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    char* end = nullptr;
    const unsigned long value = std::strtoul(p, &end, 16);
    if (end == p) return false;
    // Cutting to 32 bits first lets ids above 7FFFFFFF wrap to negative ones: FFFFFFFF becomes -1.
    id = int(uint32_t(value));
    name = WordAt(end, 0);
    return !name.empty();
}

}  // namespace

CUITextureMgr::CUITextureMgr() {
    // Construction and destruction both advance the counter, so its value tells one manager's
    // lifetime from the next. Relaxed order suffices for the count itself but orders no other
    // memory.
    s_generation.fetch_add(1, std::memory_order_relaxed);
    if (g_pNuvor3D) LoadRegistry(std::string(g_pNuvor3D->GetRootPath()) + "\\" + kRegistryFile);
}

CUITextureMgr::~CUITextureMgr() {
    s_generation.fetch_add(1, std::memory_order_relaxed);
    m_skillIcons.clear();
    m_skillSmallIcons.clear();
    m_skillSmallAffectIcons.clear();
    m_skillLargeIcons.clear();
    clear();
}

int ReadImageRegistry(const std::string& path, const std::string& root,
                      const std::function<void(int id, const std::string& imagePath)>& each) {
    FILE* file = plat::OpenFile(path, "r");
    if (!file) return -1;
    std::string folder;
    bool folderRefused = false;
    int lines = 0;
    char line[kRegistryLineChars + 1];
    while (std::fgets(line, sizeof line, file)) {
        // Only the first character decides, so an indented line is skipped like a comment.
        if (line[0] == '#' || line[0] == ' ' || line[0] == '\n') continue;
        if (line[0] == '$') {
            std::string word = WordAt(line, 1);
            if (word.empty()) continue;
            // A refused folder also blocks the image lines after it until an accepted '$' line;
            // otherwise they would be looked up in the previous folder.
            folderRefused = !StaysBelowBitmaps(word);
            if (folderRefused) {
                std::fprintf(stderr, "%s: folder \"%s\" leaves the bitmaps folder; its images are skipped\n",
                             path.c_str(), word.c_str());
                continue;
            }
            folder = std::move(word);
            continue;
        }
        int id = 0;
        std::string name;
        if (!ScanImageLine(line, id, name) || name.size() <= 4 || folderRefused) continue;
        if (!StaysBelowBitmaps(name)) {
            std::fprintf(stderr, "%s: image file \"%s\" leaves its folder; skipped\n", path.c_str(), name.c_str());
            continue;
        }
        each(id, root + "\\bitmaps\\" + folder + "\\" + name);
        ++lines;
    }
    std::fclose(file);
    return lines;
}

int CUITextureMgr::LoadRegistry(const std::string& path) {
    int entered = 0;
    ReadImageRegistry(path, g_pNuvor3D ? g_pNuvor3D->GetRootPath() : "", [&](int id, const std::string& imagePath) {
        // Checking before the load spares loading a texture that the map would then turn away.
        if (count(id)) return;
        // LoadTexture takes its path by non-const reference, so it needs a copy of its own.
        std::string lowered = imagePath;
        RegisterImage(id, LoadTexture(lowered, kTextureLoadKind));
        ++entered;
    });
    return entered;
}

ResHandle CUITextureMgr::GetImageRef(int id) const {
    auto it = find(id);
    return it == end() ? ResHandle::Null() : it->second;
}

// Tries random ids from 1 upwards and gives -1 when every try hits a used one. The id is not
// reserved: until the caller registers an image under it, a later call may return it again.
int CUITextureMgr::GetFreeImageId() const {
    for (int i = 0; i < kFreeIdTries; ++i) {
        const int id = plat::Rand() + 1;
        if (!count(id)) return id;
    }
    return -1;
}

// Returns false and keeps the present handle when the id is taken; RegisterImage does the same
// without telling.
bool CUITextureMgr::AddImageRef(int id, const ResHandle& handle) {
    return emplace(id, handle).second;
}

ResHandle CUITextureMgr::LoadTexture(std::string& path, int loadKind) { return textures::Load(path, loadKind); }

void CUITextureMgr::RegisterImage(int id, const ResHandle& handle) { emplace(id, handle); }

NuvorTexture2* CUITextureMgr::EngineTextureOfHandle(const ResHandle& handle) { return textures::EngineTextureOf(handle); }

gfx::Texture* CUITextureMgr::TextureOfHandle(const ResHandle& handle) { return textures::TextureOf(handle); }

ResHandle CUITextureMgr::GetTextureHandleIfFileExists(const std::string& name, const std::string& folder) {
    CTamFileSystem* files = CTamFileSystem::GetInstance();
    if (name.empty() || !files || !g_pNuvor3D) return ResHandle::Null();
    // The parts are joined without separators, so folder must bring its own at both ends.
    std::string path = std::string(g_pNuvor3D->GetRootPath()) + folder + name;
    // A size of zero or less ends in a null handle before the loader is asked.
    if (files->GetFileSize(path.c_str()) <= 0) return ResHandle::Null();
    return LoadTexture(path, kTextureLoadKind);
}

gfx::Texture* CUITextureMgr::GetImageTexture(int id) const { return TextureOfHandle(GetImageRef(id)); }

// Returns the number of map entries made, not of skills: one skill with all four file names can
// add four.
int CUITextureMgr::LoadSkillIcons() {
    const std::string folder = std::string(g_pNuvor3D ? g_pNuvor3D->GetBitmapPath() : "") + "\\interface4\\SkillIcon\\";
    int entered = 0;
    ForEachSkillData([&](const SkillData& skill) {
        const std::pair<const char*, IconMap*> columns[] = {{skill.IconFileName, &m_skillIcons},
                                                            {skill.IconSmallFileName, &m_skillSmallIcons},
                                                            {skill.IconSmallAffectFile, &m_skillSmallAffectIcons},
                                                            {skill.IconLargeFileName, &m_skillLargeIcons}};
        for (const auto& [text, icons] : columns) {
            // An empty file name leaves the skill without an entry in that map, which HandleOf and
            // TextureOf then report as null.
            if (!text[0]) continue;
            std::string path = folder + text;
            const ResHandle handle = LoadTexture(path, kTextureLoadKind);
            if (icons->emplace(skill.kind, handle).second) ++entered;
        }
    });
    return entered;
}

ResHandle CUITextureMgr::HandleOf(const IconMap& icons, int skill) {
    auto it = icons.find(skill);
    return it == icons.end() ? ResHandle::Null() : it->second;
}

gfx::Texture* CUITextureMgr::TextureOf(const IconMap& icons, int skill) {
    auto it = icons.find(skill);
    return it == icons.end() ? nullptr : TextureOfHandle(it->second);
}
