#include "EngineLib/Src/render/NuvorSoundSystem.h"

#include "EngineLib/Src/render/NuvorException.h"
#include "app/base/TamFileSystem.h"
#include "platform/FileSystem.h"
#include "platform/FileTree.h"
#include "platform/Sound.h"

#include <vector>

namespace {
constexpr int32_t kCodeBadFile = 4;
constexpr int32_t kCodeFileOperation = 9;

std::string BaseName(const std::string& path) {
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}
}  // namespace

NuvorSoundSystem::NuvorSoundSystem(void* window, NuvorCamera* camera) : m_window(window), m_camera(camera) {
    if (CTamFileSystem* files = CTamFileSystem::GetInstance()) m_root = files->GetRoot();
    if (!Init()) return;
    RegisterFolderSounds("sound\\interface\\");
    RegisterFolderSounds("sound\\entity\\");
}

NuvorSoundSystem::~NuvorSoundSystem() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_device.reset();
    m_sounds.clear();
}

bool NuvorSoundSystem::Init() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_device = plat::CreateSoundDevice();
    return m_device != nullptr;
}

bool NuvorSoundSystem::RegisterSound(const std::string& name, const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_device || name.empty() || path.empty()) return false;
    m_sounds.emplace(tam::LowerCase(name), Sound{path, nullptr, false});
    return true;
}

bool NuvorSoundSystem::IsRegistered(const std::string& name) const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_sounds.count(tam::LowerCase(name)) != 0;
}

int NuvorSoundSystem::RegisterFolderSounds(const char* folderKey) {
    if (!m_device || !folderKey) return 0;
    int count = 0;
    CTamFileSystem* files = CTamFileSystem::GetInstance();
    if (files && files->IsPackMode()) {
        if (TamArchiveSlot* slot = files->AcquireArchive(folderKey)) {
            if (slot->archive)
                for (const TamDirEntry& entry : slot->archive->entries)
                    if (entry.size >= 0 && RegisterSound(BaseName(entry.name), m_root + folderKey + entry.name)) ++count;
            files->ReleaseArchive(slot);
            return count;
        }
    }
    std::vector<std::string> names;
    if (!plat::ListFilesRecursive(plat::ResolvePath(m_root + folderKey), names)) return 0;
    for (const std::string& relative : names) {
        std::string gamePath = relative;
        for (char& c : gamePath)
            if (c == '/') c = '\\';
        if (RegisterSound(BaseName(gamePath), m_root + folderKey + gamePath)) ++count;
    }
    return count;
}

bool NuvorSoundSystem::ReadSoundFile(const std::string& path, std::vector<uint8_t>& bytes) const {
    CTamFileSystem* files = CTamFileSystem::GetInstance();
    if (!files) return plat::ReadWholeFile(path, bytes);
    TamFileHandle* handle = files->Open(path.c_str());
    if (!handle) return false;
    const int32_t size = files->GetSize(handle);
    bool ok = size > 0;
    if (ok) {
        bytes.resize(size_t(size));
        ok = files->Read(handle, bytes.data(), size);
    }
    files->Close(handle);
    return ok;
}

NuvorSoundSystem::Sound* NuvorSoundSystem::FindOrAddSound(const std::string& name) {
    const std::string key = tam::LowerCase(name);
    auto it = m_sounds.find(key);
    if (it == m_sounds.end()) it = m_sounds.emplace(key, Sound{m_root + "sound\\" + name, nullptr, false}).first;
    return &it->second;
}

int NuvorSoundSystem::PlaySound(const char* name, bool loop, float fadeInSeconds) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_device || !name || !*name) return -1;
    Sound* sound = FindOrAddSound(name);
    if (sound->failed) return -1;
    if (!sound->clip) {
        std::vector<uint8_t> bytes;
        if (!ReadSoundFile(sound->path, bytes)) {
            sound->failed = true;
            NuvorException(kCodeFileOperation, "sound file missing: " + sound->path, "NuvorSoundSystem::PlaySound");
            return -1;
        }
        auto clip = std::make_shared<plat::SoundClip>();
        std::string error;
        if (!plat::DecodeSound(bytes.data(), bytes.size(), *clip, error)) {
            sound->failed = true;
            NuvorException(kCodeBadFile, sound->path + ": " + error, "NuvorSoundSystem::PlaySound");
            return -1;
        }
        sound->clip = std::move(clip);
    }
    return m_device->Play(name, sound->clip, loop, fadeInSeconds, 1.0f);
}

void NuvorSoundSystem::StopSound(int channel) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_device) m_device->Stop(channel);
}

void NuvorSoundSystem::SetVolume(float volume) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_device) m_device->SetMasterVolume(volume);
}

void NuvorSoundSystem::Update(double seconds) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_device) m_device->Update(seconds);
}
