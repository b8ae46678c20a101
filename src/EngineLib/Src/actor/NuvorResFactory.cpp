/*
 * Finds or creates the resource for a requested file and keeps names for it in two directions. The
 * file extension picks a creator, which searches its table for the requested kind; on a miss it
 * makes, numbers and files the resource, and the factory records the name by handle. The creators'
 * tables lead from name to handle and the factory's map from handle to name, and each has its own
 * lock. On removal the creator's entry has to go first, because its name is looked up through the
 * factory's map.
 */
#include "EngineLib/Src/actor/NuvorResFactory.h"

#include "EngineLib/Src/actor/NuvorCoreAnimation.h"
#include "EngineLib/Src/actor/NuvorCoreMesh.h"
#include "EngineLib/Src/actor/NuvorCoreSkeleton.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorMusicFileResource.h"
#include "EngineLib/Src/render/NuvorSoundSampleResource.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "app/base/StringFormat.h"

namespace {

const char* const kResFactorySource = "EngineLib\\Src\\actor\\NuvorResFactory.cpp";

void Report(const std::string& description, int32_t line) {
    NuvorException(10, description, "no function info", kResFactorySource, line);
}

// Only the backslash separates folders: "data\mesh\a.qmf" gives "a.qmf", while "data/a.qmf" comes
// back whole.
std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

class SkeletonCreator : public NuvorResCreator {
public:
    int32_t GetCategory() const override { return rescat::Skeleton; }

protected:
    NuvorBaseResource* NewResource(NuvorResourceManager& m) override { return m.GetCoreSkeletonPool().Alloc(); }
    const char* CreationFailedText() const override { return "resource %s creation failed \n"; }
};

class MeshCreator : public NuvorResCreator {
public:
    int32_t GetCategory() const override { return rescat::Mesh; }

protected:
    NuvorBaseResource* NewResource(NuvorResourceManager& m) override { return m.GetCoreMeshPool().Alloc(); }
};

class AnimationCreator : public NuvorResCreator {
public:
    int32_t GetCategory() const override { return rescat::Animation; }

protected:
    NuvorBaseResource* NewResource(NuvorResourceManager& m) override { return m.GetCoreAnimationPool().Alloc(); }
};

class TextureCreator : public NuvorResCreator {
public:
    int32_t GetCategory() const override { return rescat::Texture; }

protected:
    NuvorBaseResource* NewResource(NuvorResourceManager& m) override {
        NuvorTexture2* texture = m.GetTexturePool().Alloc();
        // Set here so that the owner is in place before NuvorResCreator::Create calls the
        // texture's own Create.
        if (texture) texture->SetOwner(g_pNuvor3D, NuvorMultiRender::GetInstance());
        return texture;
    }
};

class SoundSampleCreator : public NuvorResCreator {
public:
    int32_t GetCategory() const override { return rescat::SoundSample; }

protected:
    // Made with plain new instead of from a manager pool, so the null check in Create does not
    // apply to it.
    NuvorBaseResource* NewResource(NuvorResourceManager&) override { return new NuvorSoundSampleResource(); }
};

class MusicCreator : public NuvorResCreator {
public:
    int32_t GetCategory() const override { return rescat::Music; }

protected:
    NuvorBaseResource* NewResource(NuvorResourceManager&) override { return new NuvorMusicFileResource(); }
};

}  // namespace

// ---- creators ----

int32_t NuvorResCreator::CategoryIndex(int32_t kind) {
    // Kind 50 gives table 50 / 10 - 1 = 4. Kind 25 fails the remainder test and lands in table 0,
    // where its names share one map with those of kind 10.
    if (kind < 10 || kind > 160 || kind % 10 != 0) {
        Report("Invalid Category", 52);
        return 0;
    }
    return kind / 10 - 1;
}

// The serial handed out last, or kFirstSerial before the first one. Serials count down, so a
// smaller value means that more have been used.
int32_t NuvorResCreator::GetSerialCounter() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_serial;
}

ResHandle NuvorResCreator::Create(int32_t kind, const ResCreateParams& params) {
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    if (!manager) {
        Report("not ready res manager", 88);
        return ResHandle::Null();
    }
    NuvorBaseResource* resource = NewResource(*manager);
    if (!resource) return ResHandle::Null();
    int32_t serial;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Decremented before use, so the first resource gets 0x0FFFFFFE. A serial spent on a
        // failed creation is not given out again. Each creator counts for itself, so two
        // categories can issue the same serial; the category in the first word keeps their handles
        // apart.
        serial = --m_serial;
    }
    // The first word holds the category in its upper 16 bits and the kind in its lower 16, so kind
    // 50 makes it end in 0x0032; the second word is the serial.
    const ResHandle handle(uint32_t(GetCategory()) << 16 | (uint32_t(kind) & 0xFFFFu), uint32_t(serial));
    // Not under the creator's lock: the resource registers itself under the manager lock.
    if (resource->Create(handle.word1, handle.word2, params)) {
        // Filed only after a successful creation, so a file that failed is not found later and the
        // next request tries it again.
        RegisterName(handle, kind, params.path);
        return handle;
    }
    if (NuvorEngineLog* log = NuvorEngineLog::GetInstance()) log->Log(CreationFailedText(), params.path.c_str());
    resource->Destroy();
    delete resource;
    return ResHandle::Null();
}

void NuvorResCreator::RemoveName(const ResHandle& handle) {
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    // The name is read back through the handle, so this has to run before UnregisterHandleName;
    // afterwards the lookup would give an empty string and the table entry would stay. It is also
    // read before the creator's lock is taken, which keeps the two locks from nesting.
    const std::string name = manager ? manager->GetResourceName(handle) : std::string();
    const int32_t table = CategoryIndex(int32_t(handle.Kind()));
    bool erased;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        erased = m_names[table].erase(name) != 0;
    }
    if (!erased) Report(name + "not exist!", 140);
}

ResHandle NuvorResCreator::FindHandle(int32_t kind, const std::string& name) {
    const int32_t table = CategoryIndex(kind);
    std::lock_guard<std::mutex> lock(m_lock);
    auto found = m_names[table].find(name);
    return found == m_names[table].end() ? ResHandle::Null() : found->second;
}

void NuvorResCreator::RegisterName(const ResHandle& handle, int32_t kind, const std::string& path) {
    const std::string name = FileNameOf(path);
    const int32_t table = CategoryIndex(kind);
    std::lock_guard<std::mutex> lock(m_lock);
    // emplace leaves an existing entry alone, so the first handle filed under a name keeps it.
    m_names[table].emplace(name, handle);
}

// ---- factory ----

NuvorResFactory::NuvorResFactory() {
    m_creators[rescat::Skeleton] = std::make_unique<SkeletonCreator>();
    m_creators[rescat::Mesh] = std::make_unique<MeshCreator>();
    m_creators[rescat::Animation] = std::make_unique<AnimationCreator>();
    m_creators[rescat::Texture] = std::make_unique<TextureCreator>();
    m_creators[rescat::SoundSample] = std::make_unique<SoundSampleCreator>();
    m_creators[rescat::Music] = std::make_unique<MusicCreator>();
    // Matched exactly and in lower case, so "QTX" is not found. Both sample extensions lead to the
    // same creator and share its name tables and serials.
    m_extensions = {{"qsf", rescat::Skeleton}, {"qmf", rescat::Mesh},        {"qaf", rescat::Animation},
                    {"qtx", rescat::Texture},  {"wav", rescat::SoundSample}, {"ogg", rescat::SoundSample},
                    {"mp3", rescat::Music}};
}

NuvorResFactory::~NuvorResFactory() {
    m_creators.clear();
    std::lock_guard<std::mutex> lock(m_lock);
    m_handleNames.clear();
    m_extensions.clear();
}

NuvorResCreator* NuvorResFactory::GetCreator(int32_t category) {
    auto found = m_creators.find(category);
    return found == m_creators.end() ? nullptr : found->second.get();
}

void NuvorResFactory::ParseFileName(const std::string& path, std::string& name, int32_t& category) {
    name = FileNameOf(path);
    // The last dot decides: "walk.01.qaf" gives "qaf" and the animation category. The name keeps
    // its extension and is set even when the category turns out unknown.
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) {
        auto found = m_extensions.find(name.substr(dot + 1));
        if (found != m_extensions.end()) {
            category = found->second;
            return;
        }
    }
    Report(StringFormat("Invalid File Name : %s", path.c_str()), 196);
    category = rescat::Unknown;
}

ResHandle NuvorResFactory::Request(const ResCreateParams& params, const std::string* givenName) {
    std::string name;
    int32_t category = 0;
    ParseFileName(params.path, name, category);
    NuvorResCreator* creator = GetCreator(category);
    // An unknown extension ends here, because no creator is filed under rescat::Unknown.
    if (!creator) return ResHandle::Null();
    // A given name takes the place of the file name in the search and in the factory's record; the
    // path still decides the category and what is created.
    if (givenName) name = *givenName;
    ResHandle handle = creator->FindHandle(params.kind, name);
    if (!handle.IsNull()) {
        // A known mesh or animation is loaded at once and gains a reference for the requester.
        if (category == int32_t(rescat::Mesh) || category == int32_t(rescat::Animation))
            if (NuvorResourceManager* manager = NuvorResourceManager::GetInstance()) manager->LoadResource(handle);
        // For the other categories a known handle comes back without being loaded and without a
        // new reference. The manager's lock is recursive, so LoadResource above can take it again
        // although the request already runs under it.
        return handle;
    }
    handle = creator->Create(params.kind, params);
    if (!handle.IsNull()) RegisterHandleName(handle, name);
    return handle;
}

ResHandle NuvorResFactory::GetHandle(const ResCreateParams& params) { return Request(params, nullptr); }

ResHandle NuvorResFactory::GetHandleByName(const ResCreateParams& params, const std::string& givenName) {
    return Request(params, &givenName);
}

void NuvorResFactory::RegisterHandleName(const ResHandle& handle, const std::string& name) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_handleNames[int32_t(handle.Category())].emplace(handle, HandleName{handle, name});
}

// Returns a copy, because the map may change as soon as the lock opens. An unknown handle gives an
// empty string.
std::string NuvorResFactory::GetHandleName(const ResHandle& handle) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto category = m_handleNames.find(int32_t(handle.Category()));
    if (category == m_handleNames.end()) return std::string();
    auto found = category->second.find(handle);
    return found == category->second.end() ? std::string() : found->second.name;
}

void NuvorResFactory::UnregisterHandleName(const ResHandle& handle) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto category = m_handleNames.find(int32_t(handle.Category()));
    if (category != m_handleNames.end()) category->second.erase(handle);
}

// A category without a creator has no name tables, so nothing happens and nothing is reported.
void NuvorResFactory::RemoveName(const ResHandle& handle) {
    if (NuvorResCreator* creator = GetCreator(int32_t(handle.Category()))) creator->RemoveName(handle);
}
