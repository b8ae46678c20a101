/*
 * Implements two sound resources: one holds a device sample, the other an open wave reader with a
 * buffer description. Create checks the file's size and registers the resource, while the sound
 * itself is read later through Load or Recreate. Recreate, UnloadLocked and IsEmpty take the
 * resource's lock, which is recursive. A sample remembers the device serial it was loaded under,
 * and a pointer from an earlier device is dropped and not freed.
 */
#include "EngineLib/Src/render/NuvorSoundSampleResource.h"

#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/NuvorMusicFileResource.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "app/base/TamFileSystem.h"
#include "platform/FileSystem.h"
#include "platform/Sound.h"

#include <new>

namespace {
// Without a file system object the answer is false, so samples are then loaded by path.
bool PackMode() {
    CTamFileSystem* files = CTamFileSystem::GetInstance();
    return files && files->IsPackMode();
}
}  // namespace

// ---- the sample ----

NuvorSoundSampleResource::~NuvorSoundSampleResource() { FreeSample(); }

bool NuvorSoundSampleResource::Create(uint32_t word1, uint32_t word2, const ResCreateParams& params) {
    m_path = params.path;
    m_flag = params.loadKind != 0;
    CTamFileSystem* files = CTamFileSystem::GetInstance();
    int64_t size = 0;
    if (files) {
        // The file is opened only to prove it exists and to measure it; no sound data is read
        // here.
        TamFileHandle* handle = files->Open(m_path.c_str());
        if (!handle) return false;
        size = files->GetSize(handle);
        files->Close(handle);
    } else {
        size = plat::FileSize(m_path);
        if (size < 0) return false;
    }
    if (size > int64_t(kMaxFileSize)) return false;
    SetSize(uint32_t(size));
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    return manager && manager->RegisterResourceUncounted(ResHandle(word1, word2), this);
}

// LoadSample looks for kLoadMemory in this mode to choose between the bytes and the path, so the
// two must agree. 3D modes also force mono.
uint32_t NuvorSoundSampleResource::ModeFor(bool fromMemory, bool is3D) {
    using namespace plat::snd;
    if (fromMemory) return is3D ? (kLoopNormal | kHardware3D | kLoadMemory | kForceMono) : (kLoopNormal | kLoadMemory | kHardware2D);
    return is3D ? (kLoopNormal | kHardware3D | kForceMono) : (kLoopNormal | kHardware2D);
}

bool NuvorSoundSampleResource::LoadSample(const uint8_t* data, size_t size, const std::string& path, uint32_t mode) {
    NuvorSoundSystem* system = NuvorSoundSystem::GetInstance();
    plat::SoundDevice* device = system ? system->Device() : nullptr;
    // Tested before FreeSample, so a disabled system leaves the present sample as it is.
    if (!device || !system->IsEnabled()) return false;
    FreeSample();
    for (int attempt = 0; attempt < 3 && !m_sample; ++attempt)
        m_sample = (mode & plat::snd::kLoadMemory) ? device->LoadSample(data, size, mode) : device->LoadSample(path, mode);
    if (!m_sample) {
        device->FreeSample(nullptr);
        return false;
    }
    // Stamped only on success; FreeSample and IsEmpty compare it with the current serial.
    m_deviceSerial = NuvorSoundSystem::GetDeviceSerial();
    return true;
}

// In pack mode the bytes come from the given file. Otherwise the file is ignored and m_path is
// used, which is why Recreate may pass one it never opened.
bool NuvorSoundSampleResource::Load(EngineMemoryFile& file, uint32_t) {
    if (PackMode()) return LoadSample(file.Data(), file.Data() ? size_t(file.m_BufSize) : 0, "", ModeFor(true, m_flag));
    return LoadSample(nullptr, 0, m_path, ModeFor(false, m_flag));
}

bool NuvorSoundSampleResource::Recreate() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    EngineMemoryFile file;
    if (PackMode()) {
        if (!file.Open(m_path.c_str())) return false;
        const bool loaded = Load(file, 0);
        file.Close();
        return loaded;
    }
    return Load(file, 0);
}

// The sample goes back to the device only if that device is still the current one. A sample loaded
// under serial 2 is merely forgotten once the serial is 3.
void NuvorSoundSampleResource::FreeSample() {
    if (!m_sample) return;
    // A sample of a device that is gone went with it.
    NuvorSoundSystem* system = NuvorSoundSystem::GetInstance();
    if (system && system->Device() && m_deviceSerial == NuvorSoundSystem::GetDeviceSerial())
        system->Device()->FreeSample(m_sample);
    m_sample = nullptr;
}

void NuvorSoundSampleResource::UnloadLocked() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    FreeSample();
}

void NuvorSoundSampleResource::ReleaseLocked() { UnloadLocked(); }

bool NuvorSoundSampleResource::IsEmpty() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // A stale pointer is cleared here, so the resource reports empty after a device change.
    if (m_sample && m_deviceSerial != NuvorSoundSystem::GetDeviceSerial()) m_sample = nullptr;
    return m_sample == nullptr;
}

// ---- the wave resource ----

bool NuvorMusicFileResource::Create(uint32_t word1, uint32_t word2, const ResCreateParams& params) {
    m_path = params.path;
    m_flag = params.loadKind != 0;
    // Measured straight on disk, without asking the archive file system as the sample does.
    const int64_t size = plat::FileSize(m_path);
    if (size < 0 || size > int64_t(kMaxFileSize)) return false;
    SetSize(uint32_t(size));
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    return manager && manager->RegisterResourceUncounted(ResHandle(word1, word2), this);
}

// The reader is kept only when the file opened and holds data. Each failure after the allocation
// resets it, so IsEmpty stays true and a half-open reader is not left behind.
int32_t NuvorMusicFileResource::LoadWave() {
    m_reader.reset(new (std::nothrow) WaveFileReader());
    if (!m_reader) {
        ReportSoundError(m_path + " failed to allocation!", wave::kOutOfMemory, __FILE__, __LINE__);
        return wave::kOutOfMemory;
    }
    const int32_t result = m_reader->Open(m_path.c_str(), nullptr, wave::kReadMode);
    if (result == wave::kInvalidArg) {
        ReportSoundError(m_path + " failed to read!", result, __FILE__, __LINE__);
        m_reader.reset();
        return result;
    }
    if (result != wave::kOk) {
        ReportSoundError(m_path + " failed to load!", result, __FILE__, __LINE__);
        m_reader.reset();
        return result;
    }
    if (m_reader->GetDataSize() == 0) {
        ReportSoundError(m_path + " is blank!", wave::kFail, __FILE__, __LINE__);
        m_reader.reset();
        return wave::kFail;
    }
    // Reset first so that nothing from an earlier load remains.
    m_description = BufferDescription{};
    m_description.flags = m_flag ? 0x10 : 0;
    m_description.bufferBytes = m_reader->GetDataSize();
    m_description.format = m_reader->GetFormat();
    return wave::kOk;
}

// The given file is not used; LoadWave opens m_path itself.
bool NuvorMusicFileResource::Load(EngineMemoryFile&, uint32_t) { return LoadWave() == wave::kOk; }

bool NuvorMusicFileResource::Recreate() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    EngineMemoryFile unused;
    return Load(unused, 0);
}

void NuvorMusicFileResource::UnloadLocked() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_reader.reset();
    m_description = BufferDescription{};
}

void NuvorMusicFileResource::ReleaseLocked() { UnloadLocked(); }

bool NuvorMusicFileResource::IsEmpty() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_reader == nullptr;
}
