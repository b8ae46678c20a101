#include "EngineLib/Src/render/NuvorSoundSampleResource.h"

#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/NuvorMusicFileResource.h"
#include "app/base/TamFileSystem.h"
#include "platform/FileSystem.h"

bool NuvorSoundSampleResource::Create(uint32_t word1, uint32_t word2, const ResCreateParams& params) {
    m_path = params.path;
    m_flag = params.loadKind != 0;
    const int64_t size = MeasureFile();
    if (size <= 0 || size > int64_t(kMaxFileSize)) return false;
    SetSize(uint32_t(size));
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    return manager && manager->RegisterResourceUncounted(ResHandle(word1, word2), this);
}

int64_t NuvorSoundSampleResource::MeasureFile() {
    CTamFileSystem* files = CTamFileSystem::GetInstance();
    return files ? files->GetFileSize(m_path.c_str()) : 0;
}

bool NuvorSoundSampleResource::ReadFile(std::vector<uint8_t>& out) {
    EngineMemoryFile file;
    if (!file.Open(m_path.c_str()) || !file.Data() || file.m_BufSize <= 0) return false;
    out.assign(file.Data(), file.Data() + file.m_BufSize);
    return true;
}

bool NuvorSoundSampleResource::Recreate() {
    std::vector<uint8_t> bytes;
    if (!ReadFile(bytes) || bytes.empty()) return false;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_bytes.swap(bytes);
    return true;
}

bool NuvorSoundSampleResource::Unload() {
    std::vector<uint8_t>().swap(m_bytes);
    return true;
}

void NuvorSoundSampleResource::UnloadLocked() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    Unload();
}

void NuvorSoundSampleResource::ReleaseLocked() { UnloadLocked(); }

bool NuvorSoundSampleResource::IsEmpty() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_bytes.empty();
}

std::vector<uint8_t> NuvorSoundSampleResource::GetBytes() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_bytes;
}

int64_t NuvorMusicFileResource::MeasureFile() { return plat::FileSize(m_path); }

bool NuvorMusicFileResource::ReadFile(std::vector<uint8_t>& out) {
    const int64_t size = plat::FileSize(m_path);
    if (size <= 0 || size > int64_t(kMaxFileSize)) return false;
    return plat::ReadWholeFile(m_path, out);
}
