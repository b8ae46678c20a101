/*
 * Keeps effect textures under pairs of integer keys and model bundles under lower-case file names.
 * Bundles are all made in the constructor, from the archive in pack mode or else from the folder,
 * and the map owns them. Textures load on request: registering first tries to change an existing
 * record, then adds a new one. Their handles come from the engine's resource manager and are
 * handed back to it on release.
 */
#include "Etc/EffectEngine/Src/EffectResourceMgr.h"

#include "EngineLib/Src/actor/NuvorActorCoreClass.h"
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "app/base/TamFileSystem.h"
#include "platform/FileSystem.h"
#include "platform/FileTree.h"

#include <algorithm>
#include <cctype>

namespace {
std::string Lower(std::string s) {
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The engine's handle for a texture file (its file name lower-cased, so one texture named in two
// ways loads once); the null handle when it does not load. The folders keep their case: the file
// system finds the game folder's own parts whatever their case, but not a root of another case.
EffectResourceMgr::Handle LoadTexture(const std::string& path) {
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    if (!manager) return EffectResourceMgr::kNullHandle;
    ResCreateParams params;
    const size_t cut = path.find_last_of("\\/");
    // "Data\Effect\Fire.DDS" becomes "Data\Effect\fire.dds"; a path without a separator is lowered
    // whole.
    params.path = cut == std::string::npos ? Lower(path) : path.substr(0, cut + 1) + Lower(path.substr(cut + 1));
    params.kind = EffectResourceMgr::kRequestKind;
    params.loadKind = 1;
    const ResHandle h = manager->GetResHandle(params);
    if (h.IsNull()) return EffectResourceMgr::kNullHandle;
    return {int(h.word1), int(h.word2)};
}

void ReportInvalid(const std::string& path, const char* function, int line) {
    NuvorException(0, "Invalid Handle res : " + path, function, EffectResourceMgr::kSource, line);
}

// The file name and extension of a path with either separator.
std::string FileNameOf(const std::string& path) {
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}
}  // namespace

// m_root is set before the body runs, as LoadModelBundles reads it and passes it to each bundle.
// With a null root no bundles are made.
EffectResourceMgr::EffectResourceMgr(Nuvor3D* root) : m_root(root) { LoadModelBundles(); }

EffectResourceMgr::~EffectResourceMgr() {
    ReleaseTextures();
    ReleaseModelBundles();
}

EffectResourceMgr::TextureRecord* EffectResourceMgr::Find(int key1, int key2) {
    for (TextureRecord& r : m_textures)
        if (r.key1 == key1 && r.key2 == key2) return &r;
    return nullptr;
}

// False has two meanings, an unknown key or a failed load, which RegisterTexture tells apart with
// a second Find.
bool EffectResourceMgr::ChangeTexture(const std::string& path, int key1, int key2) {
    TextureRecord* record = Find(key1, key2);
    if (!record) return false;
    // The paths are compared exactly, so another spelling of the same file goes through the load
    // again.
    if (record->fileName == path) return true;
    const Handle handle = LoadTexture(path);
    if (IsNullHandle(handle)) {
        ReportInvalid(path, "EffectResourceMgr::ChangeTexture", 762);
        return false;
    }
    // The record changes only after the load has succeeded, so a failure leaves the key with its
    // former path and handle.
    record->fileName = path;
    record->handle = handle;
    return true;
}

void EffectResourceMgr::RegisterTexture(const std::string& path, int key1, int key2) {
    if (ChangeTexture(path, key1, key2)) return;
    if (Find(key1, key2)) return;  // the reload failed and was reported; the key keeps its texture
    const Handle handle = LoadTexture(path);
    if (IsNullHandle(handle)) {
        ReportInvalid(path, "EffectResourceMgr::RegisterTexture", 295);
        return;
    }
    // Only loaded textures are filed, so a failed key stays unknown and a later call can try it
    // again.
    m_textures.push_back({key1, key2, kTextureCategory, path, handle});
}

// Files no record, so ReleaseTextures does not hand this texture back.
EffectResourceMgr::Handle EffectResourceMgr::LoadTextureFile(const std::string& path) { return LoadTexture(path); }

EffectResourceMgr::Handle EffectResourceMgr::GetTextureHandle(int key1, int key2) const {
    for (const TextureRecord& r : m_textures)
        if (r.key1 == key1 && r.key2 == key2) return r.handle;
    return kNullHandle;
}

// The answer points into the record itself: ChangeTexture alters the text behind it and
// ReleaseTextures ends it.
const std::string* EffectResourceMgr::GetTexturePath(int key1, int key2) const {
    for (const TextureRecord& r : m_textures)
        if (r.key1 == key1 && r.key2 == key2) return &r.fileName;
    return nullptr;
}

void EffectResourceMgr::ReleaseTextures() {
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    // Without a resource manager there is nothing to hand back to, but the records are still
    // dropped.
    for (const TextureRecord& r : m_textures)
        if (manager) manager->RemoveResource(ResHandle(uint32_t(r.handle[0]), uint32_t(r.handle[1])));
    m_textures.clear();
}

// The name is looked up as given while FileBundle stores lower-case names, so pass "wolf.qbf" and
// not "Wolf.qbf". The map keeps ownership.
NuvorActorCoreClass* EffectResourceMgr::FindModelBundle(const std::string& name) const {
    auto it = m_bundles.find(name);
    return it == m_bundles.end() ? nullptr : it->second.get();
}

void EffectResourceMgr::FileBundle(const std::string& path, const std::string& folder) {
    const std::string name = FileNameOf(Lower(path));
    // Checked before the bundle is made, so a name met twice keeps its first bundle and is not
    // built again.
    if (name.empty() || m_bundles.count(name)) return;
    m_bundles.emplace(name, std::make_unique<NuvorActorCoreClass>(name, folder, m_root, kRequestKind, true));
}

void EffectResourceMgr::LoadModelBundles() {
    if (!m_root || !m_root->GetRootPath()) return;
    const std::string folder = std::string(m_root->GetRootPath()) + "\\model\\effect";
    CTamFileSystem* packs = CTamFileSystem::GetInstance();
    // In pack mode only the archive is used: the folder is not searched, even when the archive
    // cannot be had.
    if (packs && packs->IsPackMode()) {
        TamArchiveSlot* slot = packs->AcquireArchive("effect\\Bin\\");
        if (!slot) return;
        if (slot->archive) {
            for (const TamDirEntry& entry : slot->archive->entries) {
                if (entry.size == -1) continue;
                // The missing "bin" part does no harm, since FileBundle takes only the file name
                // from this path.
                const std::string path = folder + "\\" + entry.name;
                if (path.find(".qbf") != std::string::npos) FileBundle(path, folder);
            }
        }
        // Comes after the loop, which reads the archive's entries, and also runs for a slot that
        // holds no archive.
        packs->ReleaseArchive(slot);
        return;
    }
    std::vector<plat::FolderEntry> entries;
    if (!plat::ListFolder(plat::ResolvePath(folder + "\\bin"), entries)) return;
    for (const plat::FolderEntry& e : entries) {
        const std::string lower = Lower(e.name);
        // The length test must come before the compare, as size() - 4 would wrap round for shorter
        // names. "Wolf.QBF" has 8 characters, so its last 4 are compared, in lower case.
        if (e.directory || lower.size() < 4 || lower.compare(lower.size() - 4, 4, ".qbf") != 0) continue;
        FileBundle(folder + "\\bin\\" + e.name, folder);
    }
}

// Deletes the bundles, so pointers from FindModelBundle must not be used afterwards.
void EffectResourceMgr::ReleaseModelBundles() { m_bundles.clear(); }
