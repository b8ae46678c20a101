#pragma once
// The interface's images by id: the windows' layouts and controls draw them, and so do the model's
// own pictures (the names over heads, the actions' icons, the dungeon's and the titles' images).
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "app/base/Singleton.h"
#include "utility/TextureHandles.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace gfx { class Texture; }
class NuvorTexture2;

// Walks the image lines of the registry file at path, in file order: each image's id and its file
// (root + "\\bitmaps\\" + folder + "\\" + name), duplicates included. Lines that leave the bitmaps
// folder are reported and skipped. The number of image lines, or -1 when the file cannot be opened.
int ReadImageRegistry(const std::string& path, const std::string& root,
                      const std::function<void(int id, const std::string& imagePath)>& each);

// The registry of interface images: image ids of layouts, controls and code turned into engine
// texture handles. Filled from "data\\InterfaceTexture.cit" when created, by run-time images under
// free ids, and with four icon tables keyed by skill id once the skill table is loaded.
class CUITextureMgr : public std::map<int, ResHandle>, public Singleton<CUITextureMgr> {
public:
    static constexpr const char* kRegistryFile = "data\\InterfaceTexture.cit";
    static constexpr int kTextureLoadKind = textures::kImageLoadKind;

    // Reads the registry file below the engine's data root (none without an engine).
    CUITextureMgr();
    virtual ~CUITextureMgr();
    // Changes whenever a registry is made or goes: a handle kept from one is good while it stays.
    static uint32_t Generation() { return s_generation.load(std::memory_order_relaxed); }

    // Registers every image line of the registry file at path; the number of images entered.
    // A missing file leaves the registry as it is.
    int LoadRegistry(const std::string& path);
    // The registered handle, or the null handle.
    ResHandle GetImageRef(int id) const;
    // An id not in the registry (random, 1..32768), or -1 after 10,000 taken ids.
    int GetFreeImageId() const;
    // False, the registry unchanged, when the id is taken.
    bool AddImageRef(int id, const ResHandle& handle);
    // The resource manager's texture handle of path (lower-cased in place).
    static ResHandle LoadTexture(std::string& path, int loadKind);
    // Enters the pair; an id already present keeps its first handle.
    void RegisterImage(int id, const ResHandle& handle);
    // The texture behind an image id, loaded on first use; null for an unknown id or a file that
    // does not load.
    gfx::Texture* GetImageTexture(int id) const;

    // Fills the four icon tables from the loaded skill table; the number of icons entered.
    int LoadSkillIcons();
    gfx::Texture* GetTexture(int skill) const { return TextureOf(m_skillIcons, skill); }
    ResHandle GetSkillIconRef(int skill) const { return HandleOf(m_skillIcons, skill); }
    ResHandle GetSkillSmallIconRef(int skill) const { return HandleOf(m_skillSmallIcons, skill); }
    gfx::Texture* GetSkillSmallIconTexture(int skill) const { return TextureOf(m_skillSmallIcons, skill); }
    gfx::Texture* GetSkillSmallAffectIconTexture(int skill) const { return TextureOf(m_skillSmallAffectIcons, skill); }
    gfx::Texture* GetSkillLargeIconTexture(int skill) const { return TextureOf(m_skillLargeIcons, skill); }

    // The handle of data root + folder + name; the null handle for an empty name or a file the
    // packed file system lacks.
    static ResHandle GetTextureHandleIfFileExists(const std::string& name, const std::string& folder);
    // The engine texture of a texture handle (loaded on first use); null as TextureOfHandle.
    static NuvorTexture2* EngineTextureOfHandle(const ResHandle& handle);
    // The device texture of a texture handle; null for the null handle or a file that does not load.
    static gfx::Texture* TextureOfHandle(const ResHandle& handle);

private:
    static inline std::atomic<uint32_t> s_generation{1};
    using IconMap = std::map<int, ResHandle>;
    static ResHandle HandleOf(const IconMap& icons, int skill);
    static gfx::Texture* TextureOf(const IconMap& icons, int skill);

    IconMap m_skillIcons, m_skillSmallIcons, m_skillSmallAffectIcons, m_skillLargeIcons;
};
