#pragma once
// The resources effect elements share: textures keyed by (template number, definition index), and
// the model bundles of the effect model folder keyed by lower-case file name. One instance, made by
// the effect system's start-up (which loads the bundles) and deleted at its shutdown.
#include "app/base/Singleton.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class NuvorActorCoreClass;
class Nuvor3D;

class EffectResourceMgr : public Singleton<EffectResourceMgr> {
public:
    using Handle = std::array<int, 2>;
    static constexpr Handle kNullHandle{0x0FFFFFFF, -1};
    static bool IsNullHandle(const Handle& h) { return h == kNullHandle; }
    static constexpr int kTextureCategory = 10;
    static constexpr int kRequestKind = 160;
    static constexpr char kSource[] = "Etc/EffectEngine/Src/EffectResourceMgr";

    struct TextureRecord {
        int key1 = 0, key2 = 0;
        int category = kTextureCategory;
        std::string fileName;
        Handle handle = kNullHandle;
    };

    // Loads the model bundles below the root's data folder (none without a root).
    explicit EffectResourceMgr(Nuvor3D* root = nullptr);
    virtual ~EffectResourceMgr();
    EffectResourceMgr(const EffectResourceMgr&) = delete;
    EffectResourceMgr& operator=(const EffectResourceMgr&) = delete;

    // Makes sure the key maps to a loaded texture; a texture the engine cannot load is reported
    // ("Invalid Handle res : " + path) and not recorded, so a later registration tries again.
    void RegisterTexture(const std::string& path, int key1, int key2);
    // Re-points an existing key: false when the key is unknown or the new file does not load (the
    // record then keeps its old name and handle).
    bool ChangeTexture(const std::string& path, int key1, int key2);
    Handle GetTextureHandle(int key1, int key2) const;
    // Loads one texture outside the keyed set (file name lower-cased); the null handle when the
    // engine cannot load it.
    static Handle LoadTextureFile(const std::string& path);
    const std::string* GetTexturePath(int key1, int key2) const;
    // Textures live until the manager goes.
    void ReleaseTexture(int, int) {}
    size_t GetTextureCount() const { return m_textures.size(); }

    // The bundle filed under exactly that (lower-case) name, or null.
    NuvorActorCoreClass* FindModelBundle(const std::string& name) const;
    size_t GetModelBundleCount() const { return m_bundles.size(); }
    // Files every ".qbf" of the effect model folder (the "effect\Bin\" archive in pack mode).
    void LoadModelBundles();
    void ReleaseTextures();
    void ReleaseModelBundles();

private:
    TextureRecord* Find(int key1, int key2);
    // Files one bundle path under its lower-case file name; a name filed already keeps its bundle.
    void FileBundle(const std::string& path, const std::string& folder);

    Nuvor3D* m_root;
    std::vector<TextureRecord> m_textures;
    std::map<std::string, std::unique_ptr<NuvorActorCoreClass>> m_bundles;
};
