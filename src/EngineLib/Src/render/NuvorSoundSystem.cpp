/*
 * Plays interface sounds, positioned entity sounds and music streams through one sound device, and
 * keeps their volumes, mutes and reverb. The constructor opens the device with Init and, only if
 * that succeeds, fills the sample tables and the stream table. Play calls lower-case the name,
 * look it up there and pass the sample's handle to the channel cache, or start the stream object.
 * UpdateListener has to be called regularly, since it advances the cache, the stream fades and the
 * listener. Playback state is guarded by one recursive lock, and a system that failed to start
 * stays disabled and turns play calls away.
 */
#include "EngineLib/Src/render/NuvorSoundSystem.h"

#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/FMOD_SndBufferCache.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorStreamSound.h"
#include "app/base/TamFileSystem.h"
#include "platform/FileSystem.h"
#include "platform/FileTree.h"
#include "platform/Sound.h"

#include <algorithm>
#include <atomic>
#include <functional>

namespace {
constexpr int32_t kCodeSound = 10;
constexpr int32_t kFail = int32_t(0x80004005u);  // E_FAIL
constexpr int kRate = 44100, kChannels = 32;
constexpr int32_t kRequestGroup = 160;

// The device's hardware channel counts, taken at start-up.
uint8_t g_hardware2DChannels = 0;
uint8_t g_hardware3DChannels = 0;
// Raised when a device has been initialised and again when the system is destroyed, so a sample
// resource can tell whether its device still exists. It starts at 1 and therefore differs from the
// 0 of a resource that was never loaded.
std::atomic<uint32_t> g_deviceSerial{1};

std::string Lower(std::string text) { return tam::LowerCase(std::move(text)); }

// The extension must be three lower-case letters. At least one character has to stand before it:
// "a.wav" and "xwav" match "wav", while "wav" alone does not.
bool EndsWith3(const std::string& text, const char* ext) {
    return text.size() >= 4 && text.compare(text.size() - 3, 3, ext) == 0;
}

// The 24 room presets (EAX 2 environments); every preset shares RoomLF 0, DecayLFRatio 1, no pans,
// AirAbsorptionHF -5, HFReference 5000, LFReference 250 and RoomRolloffFactor 0.
struct ReverbRow {
    int environment;
    float envSize, envDiffusion;
    int room, roomHF;
    float decayTime, decayHFRatio;
    int reflections;
    float reflectionsDelay;
    int reverb;
    float reverbDelay, echoTime, echoDepth, modulationTime, modulationDepth, diffusion, density;
    uint32_t flags;
};
// A marker and not a real value: the other rows use 0 to 100 here. GetReverbPreset compares for
// equality, which is exact because both sides are this same constant.
constexpr float kDiffusionField = -1.0f;  // preset 7 takes the reverb diffusion field
// The row number is the preset index, not the environment. Rows 0 and 1 both have environment 0,
// and from there the index is one ahead: index 7 holds environment 6. The initialisers follow the
// field order of ReverbRow, so a field added there must be added in every row at the same place.
constexpr ReverbRow kReverbPresets[NuvorSoundSystem::kReverbPresetCount] = {
    {0, 7.5f, 1.0f, -10000, -10000, 1.0f, 1.0f, -2602, 0.007f, 200, 0.011f, 0.25f, 0.0f, 0.25f, 0.0f, 0.0f, 0.0f, 0x33f},
    {0, 7.5f, 1.0f, -1000, -100, 1.49f, 0.83f, -2602, 0.007f, 200, 0.011f, 0.25f, 0.0f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3f},
    {1, 1.4f, 1.0f, -1000, -6000, 0.17f, 0.1f, -1204, 0.001f, 207, 0.002f, 0.25f, 0.0f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3f},
    {2, 1.9f, 1.0f, -1000, -454, 0.4f, 0.83f, -1646, 0.002f, 53, 0.003f, 0.25f, 0.0f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3f},
    {3, 1.4f, 1.0f, -1000, -1200, 1.49f, 0.54f, -370, 0.007f, 1030, 0.011f, 0.25f, 0.0f, 0.25f, 0.0f, 100.0f, 60.0f, 0x3f},
    {4, 2.5f, 1.0f, -1000, -6000, 0.5f, 0.1f, -1376, 0.003f, -1104, 0.004f, 0.25f, 0.0f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3f},
    {5, 11.6f, 1.0f, -1000, -300, 2.31f, 0.64f, -711, 0.012f, 83, 0.017f, 0.25f, 0.0f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3f},
    {6, 21.6f, 1.0f, -1000, -476, 4.32f, 0.59f, -789, 0.02f, -289, 0.03f, 0.25f, 0.0f, 0.25f, 0.0f, kDiffusionField, 100.0f, 0x3f},
    {7, 19.6f, 1.0f, -1000, -500, 3.92f, 0.7f, -1230, 0.02f, -2, 0.029f, 0.25f, 0.0f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3f},
    {8, 14.6f, 1.0f, -1000, 0, 2.91f, 1.3f, -602, 0.015f, -302, 0.022f, 0.25f, 0.0f, 0.25f, 0.0f, 100.0f, 100.0f, 0x1f},
    {9, 36.2f, 1.0f, -1000, -698, 7.24f, 0.33f, -1166, 0.02f, 16, 0.03f, 0.25f, 0.0f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3f},
    {10, 50.3f, 1.0f, -1000, -1000, 10.05f, 0.23f, -602, 0.02f, 198, 0.03f, 0.25f, 0.0f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3f},
    {11, 1.9f, 1.0f, -1000, -4000, 0.3f, 0.1f, -1831, 0.002f, -1630, 0.03f, 0.25f, 0.0f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3f},
    {12, 1.8f, 1.0f, -1000, -300, 1.49f, 0.59f, -1219, 0.007f, 441, 0.011f, 0.25f, 0.0f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3f},
    {13, 13.5f, 1.0f, -1000, -237, 2.7f, 0.79f, -1214, 0.013f, 395, 0.02f, 0.25f, 0.0f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3f},
    {14, 7.5f, 0.3f, -1000, -270, 1.49f, 0.86f, -1204, 0.007f, -4, 0.011f, 0.125f, 0.95f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3f},
    {15, 38.0f, 0.3f, -1000, -3300, 1.49f, 0.54f, -2560, 0.162f, -229, 0.088f, 0.125f, 1.0f, 0.25f, 0.0f, 79.0f, 100.0f, 0x3f},
    {16, 7.5f, 0.5f, -1000, -800, 1.49f, 0.67f, -2273, 0.007f, -1691, 0.011f, 0.25f, 0.0f, 0.25f, 0.0f, 50.0f, 100.0f, 0x3f},
    {17, 100.0f, 0.27f, -1000, -2500, 1.49f, 0.21f, -2780, 0.3f, -1434, 0.1f, 0.25f, 1.0f, 0.25f, 0.0f, 27.0f, 100.0f, 0x1f},
    {18, 17.5f, 1.0f, -1000, -1000, 1.49f, 0.83f, -10000, 0.061f, 500, 0.025f, 0.125f, 0.7f, 0.25f, 0.0f, 100.0f, 100.0f, 0x3f},
    {19, 42.5f, 0.21f, -1000, -2000, 1.49f, 0.5f, -2466, 0.179f, -1926, 0.1f, 0.25f, 1.0f, 0.25f, 0.0f, 21.0f, 100.0f, 0x3f},
    {20, 8.3f, 1.0f, -1000, 0, 1.65f, 1.5f, -1363, 0.008f, -1153, 0.012f, 0.25f, 0.0f, 0.25f, 0.0f, 100.0f, 100.0f, 0x1f},
    {21, 1.7f, 0.8f, -1000, -1000, 2.81f, 0.14f, 429, 0.014f, 1023, 0.021f, 0.25f, 0.0f, 0.25f, 0.0f, 80.0f, 60.0f, 0x3f},
    {22, 1.8f, 1.0f, -1000, -4000, 1.49f, 0.1f, -449, 0.007f, 1700, 0.011f, 0.25f, 0.0f, 1.18f, 0.348f, 100.0f, 100.0f, 0x3f},
};

plat::SoundVector ToDevice(const gfx::Vector3& v) { return {v.x, v.y, v.z}; }

// A folder given as a game path, resolved without its trailing separators.
std::string RealFolder(std::string path) {
    while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    return plat::ResolvePath(path);
}
}  // namespace

// ---- start-up and shutdown ----

NuvorSoundSystem::NuvorSoundSystem(void* window, NuvorCamera*, const char* rootPath) {
    // A given root path wins; the engine's own root is only the fallback, and with neither the
    // root stays as it was.
    if (rootPath)
        m_root = rootPath;
    else if (g_pNuvor3D && g_pNuvor3D->GetRootPath())
        m_root = g_pNuvor3D->GetRootPath();
    // Leaving here keeps the tables empty and the system disabled, so the rest of the program can
    // go on calling it without sound.
    if (Init(window) != 0) {
        m_enabled = false;
        return;
    }
    LoadInterfaceSamples();
    CTamFileSystem* files = CTamFileSystem::GetInstance();
    // This only asks whether the entity archive can be had. It is released at once because
    // LoadEntitySamplesFromPack acquires it again for itself; without an archive the folder on
    // disk is scanned.
    TamArchiveSlot* entityArchive = files && files->IsPackMode() ? files->AcquireArchive("sound\\entity\\") : nullptr;
    if (entityArchive) {
        files->ReleaseArchive(entityArchive);
        LoadEntitySamplesFromPack();
    } else {
        ScanEntityFolder(m_root + "\\sound\\entity");
    }
    LoadMusicStreams();
}

// The order matters. Streams are stopped and closed while the device is still open, and the cache,
// which was given the device pointer, goes before the device does. The serial is raised last, so
// resources that outlive the system do not hand their samples to a later device.
NuvorSoundSystem::~NuvorSoundSystem() {
    ReleaseStreams();
    delete m_cache;
    m_cache = nullptr;
    if (m_device) m_device->Close();
    m_device.reset();
    // Samples still held by resources belonged to the device just closed.
    g_deviceSerial.fetch_add(1);
    m_interfaceTable.clear();
    m_defaultEntityTable.clear();
}

uint32_t NuvorSoundSystem::GetDeviceSerial() { return g_deviceSerial.load(); }

size_t NuvorSoundSystem::GetEntitySampleCount() const {
    size_t count = m_defaultEntityTable.size();
    for (const auto& [key, table] : m_folderTables) count += table->size();
    return count;
}

int NuvorSoundSystem::GetHardware3DChannels() const { return g_hardware3DChannels; }

// Returns 0 on success and kFail otherwise. The steps run in a fixed order: output, driver, window
// and channel counts first, then the device's own Init, and only after that the stream buffer size
// and the cache. An existing device object is reused, but the cache is always rebuilt.
int32_t NuvorSoundSystem::Init(void* window) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_effectVolume = m_musicVolume = 0.5f;
    m_masterVolume = 1.0f;
    // Agrees with the volumes above: 0.5 * 1.0 * 255 = 127.5, cut to 127.
    m_effectByte = m_musicByte = 127;
    delete m_cache;
    m_cache = nullptr;
    if (!m_device) m_device = plat::CreateSoundDevice();
    plat::SoundDevice* device = m_device.get();
    if (!device) return kFail;
    auto noDevice = [&] {
        // A machine without audio runs silently; the player hears about it once.
        if (!device->IsSilent()) plat::ReportNoSoundDevice();
        return kFail;
    };
    if (device->GetVersion() < 3.75f) return kFail;
    // Both outputs are probed and remembered, but direct output is preferred. m_outputDirect is
    // read again later by the reverb methods.
    m_outputWaveOut = device->ProbeOutput(plat::snd::kOutputWaveOut, kRate, kChannels);
    m_outputDirect = device->ProbeOutput(plat::snd::kOutputDirect, kRate, kChannels);
    if (m_outputDirect)
        device->SetOutput(plat::snd::kOutputDirect);
    else if (m_outputWaveOut)
        device->SetOutput(plat::snd::kOutputWaveOut);
    else
        return noDevice();
    // Software reverb is taken from driver 0 only. The EAX flags come from the first driver with
    // 3D hardware, and the search ends there.
    for (int driver = 0; driver < device->GetNumDrivers(); ++driver) {
        const uint32_t caps = device->GetDriverCaps(driver);
        if (driver == 0 && (caps & plat::snd::kCapsSoftwareReverb)) m_softwareReverb = true;
        if (caps & plat::snd::kCapsHardware3D) {
            m_hardwareDriver = true;
            m_eax2 = (caps & plat::snd::kCapsEax2) != 0;
            m_eax3 = (caps & plat::snd::kCapsEax3) != 0;
            break;
        }
    }
    if (device->GetNumDrivers() <= 0 || !device->SetDriver(0)) return noDevice();
    if (!device->SetWindow(window)) return kFail;
    int hw2d = 0, hw3d = 0, total = 0;
    device->GetHardwareChannels(hw2d, hw3d, total);
    g_hardware2DChannels = uint8_t(hw2d);
    g_hardware3DChannels = uint8_t(hw3d);
    if (!device->Init(kRate, kChannels)) return noDevice();
    device->SetStreamBufferSize(kStreamBufferMs);
    // Raised only after the device is up, so samples stamped with an earlier serial now count as
    // gone and report empty.
    g_deviceSerial.fetch_add(1);
    m_cache = new FMOD_SndBufferCache(this, device);
    return 0;
}

// Besides the streams this deletes the per-folder sample tables, which EnterEntitySample allocated
// with new. Each stream is stopped and closed before it is deleted, and the playing list is
// emptied so that it holds no dead pointers.
void NuvorSoundSystem::ReleaseStreams() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (auto& [key, table] : m_folderTables) delete table;
    m_folderTables.clear();
    for (auto& [name, stream] : m_streamTable) {
        stream->Stop();
        stream->Close();
        delete stream;
    }
    m_streamTable.clear();
    m_playingStreams.clear();
}

// The caller passes its own line, so the report points at the failing place and not at this
// helper.
void NuvorSoundSystem::ReportSound(const std::string& text, int line) const {
    NuvorException(kCodeSound, text, "no function info", __FILE__, line);
}

// ---- effect sounds ----

int NuvorSoundSystem::PlaySound(const char* name, bool loop, float fadeInSeconds) {
    if (!name) return -1;
    // The other overload lower-cases its argument in place, so it needs a string of its own.
    std::string text(name);
    return PlaySound(text, loop, fadeInSeconds);
}

// Returns the cache's channel, or -1 when the system is disabled or the name is unknown. The
// caller's string is lower-cased as a side effect, because the table is searched with lower-case
// names.
int NuvorSoundSystem::PlaySound(std::string& name, bool loop, float fadeInSeconds) {
    if (!m_enabled) return -1;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    name = Lower(name);
    auto it = m_interfaceTable.find(name);
    if (it == m_interfaceTable.end() || !m_cache) return -1;
    return m_cache->Play2D(it->second, m_effectByte, loop, fadeInSeconds);
}

int NuvorSoundSystem::PlaySound3D(std::string& name, const gfx::Vector3& position, bool loop, float minDistance,
                                  float maxDistance, float volumeFactor, int priorityClass) {
    if (!m_enabled || !m_3DEnabled) return -1;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    name = Lower(name);
    std::string folder, file;
    // The folder part selects the table and the file part the entry: "Npc\Dog.wav" looks for
    // "dog.wav" in the table "npc". A bare file name uses the default table.
    SplitSoundName(name, folder, file);
    SoundSampleTable* table = FindSampleTable(folder);
    if (!table) return -1;
    auto it = table->find(file);
    if (it == table->end()) return -1;
    // A bad range is replaced as a whole, not clamped. A minimum of 50 with a maximum of 20
    // becomes 1 to 1e9.
    if (minDistance < 0.0f || minDistance > maxDistance || maxDistance > 1e9f) {
        minDistance = 1.0f;
        maxDistance = 1e9f;
    }
    // The factor scales the current effect volume: 127 * 0.5 gives 63 after the cut to int.
    const int volume = int(float(m_effectByte) * volumeFactor);
    if (!m_cache) return -1;
    return m_cache->Play3D(it->second, position, loop, minDistance, maxDistance, volumeFactor, volume, priorityClass);
}

bool NuvorSoundSystem::StopSound(int channel, float fadeOutSeconds) {
    if (!m_enabled) return false;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Without a cache there is nothing to stop, which counts as success.
    return m_cache ? m_cache->Stop2D(channel, fadeOutSeconds) : true;
}

bool NuvorSoundSystem::StopSound3D(int channel) {
    if (!m_enabled) return false;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_cache ? m_cache->Stop3D(channel) : true;
}

bool NuvorSoundSystem::IsSound3DPlaying(int channel) {
    if (!m_enabled) return false;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_cache ? m_cache->IsPlaying3D(channel) : true;
}

bool NuvorSoundSystem::IsSoundPlaying(std::string& name) {
    if (!m_enabled) return false;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    name = Lower(name);
    auto it = m_interfaceTable.find(name);
    if (it == m_interfaceTable.end() || !m_cache) return false;
    // The question is about the sample, so it goes by handle and not by the channel number that
    // PlaySound returned.
    return m_cache->IsHandlePlaying(it->second, FMOD_SndBufferCache::k2D);
}

bool NuvorSoundSystem::IsChannelActive(int channel) {
    // Negative numbers are turned away first, so the -1 of a failed PlaySound can be passed in
    // directly.
    if (!m_enabled || channel < 0) return false;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_cache) return false;
    NuvorSndChannel* object = m_cache->FindByChannel(channel, FMOD_SndBufferCache::k2D);
    return object && object->HasPlayingChannel();
}

// Accepts a plain file name such as "click.wav". An empty name, one with a slash, backslash or
// colon, and one with two dots in a row are refused, so "ui\click.wav" and "a..b" both fail.
bool NuvorSoundSystem::IsBareName(const std::string& name) {
    return !name.empty() && name.find_first_of("\\/:") == std::string::npos && name.find("..") == std::string::npos;
}

void NuvorSoundSystem::StopAllSounds() {
    if (!m_enabled) return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_cache) m_cache->StopAll();
}

// Plays one sound at full volume and lowers the effect and music volumes until
// RestoreDuckedVolumes. A saved byte of 0 means "not lowered", and this test keeps a second call
// from lowering twice. Otherwise 127 would go to 50 and then 20, and the restore would bring back
// 50.
int NuvorSoundSystem::PlaySoundDucked(std::string& name, bool loop, float fadeInSeconds) {
    if (!m_enabled) return -1;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    name = Lower(name);
    auto it = m_interfaceTable.find(name);
    if (it == m_interfaceTable.end() || !m_cache) return -1;
    int channel = -1;
    if (m_savedEffectByte == 0) {
        channel = m_cache->Play2D(it->second, m_effectByte, loop, fadeInSeconds);
        // Done after Play2D, so this sound still gets the full volume and later ones the lowered
        // byte. The factor 0.4 takes 127 to 50; values of 2 or less become 1.
        m_savedEffectByte = m_effectByte;
        m_effectByte = m_effectByte > 2 ? int(float(m_effectByte) * 0.4f) : 1;
    } else {
        // The voice keeps the full volume while the others stay lowered.
        channel = m_cache->Play2D(it->second, m_savedEffectByte, loop, fadeInSeconds);
    }
    if (m_savedMusicByte == 0) {
        m_savedMusicByte = m_musicByte;
        m_musicByte = m_effectByte > 3 ? int(float(m_musicByte) * 0.4f) : 1;
        ApplyStreamVolume(m_musicByte);
    }
    return channel;
}

// Any state other than 3 is ignored. Effects and music are restored separately, and clearing each
// saved byte makes a repeated call harmless.
void NuvorSoundSystem::RestoreDuckedVolumes(int state) {
    if (!m_enabled || state != 3) return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_savedEffectByte != 0) {
        m_effectByte = m_savedEffectByte;
        m_savedEffectByte = 0;
    }
    if (m_savedMusicByte != 0) {
        m_musicByte = m_savedMusicByte;
        m_savedMusicByte = 0;
        // Streams that are already playing need the new volume pushed to them; those started later
        // read m_musicByte in PlayStream.
        ApplyStreamVolume(m_musicByte);
    }
}

// ---- music streams ----

NuvorStreamSound* NuvorSoundSystem::FindStream(const std::string& name) const {
    // Keys are lower-case names relative to the music folder, as ScanFolder produced them.
    auto it = m_streamTable.find(Lower(name));
    return it == m_streamTable.end() ? nullptr : it->second;
}

bool NuvorSoundSystem::PlayStream(std::string& name, bool loop, float fadeInSeconds) {
    if (!m_enabled) return false;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    name = Lower(name);
    NuvorStreamSound* stream = FindStream(name);
    if (!stream) return false;
    // A stream that is already playing is left alone: it does not restart, and the new loop and
    // fade arguments have no effect.
    if (stream->IsPlaying()) return true;
    // Fade and volume are set before Open and Play, so the stream has both when it starts.
    if (fadeInSeconds > 0.0f) stream->SetFadeIn(fadeInSeconds);
    stream->SetVolume(m_musicByte);
    stream->Open(loop);
    stream->Play();
    // A stream whose file could not be opened did not start.
    return stream->IsOpen();
}

bool NuvorSoundSystem::StopStream(std::string& name, float fadeOutSeconds) {
    if (!m_enabled) return false;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    name = Lower(name);
    NuvorStreamSound* stream = FindStream(name);
    if (!stream) return false;
    // With a fade the stream is not stopped here. The call returns at once and the fade runs on
    // through the Advance calls in UpdateListener. A time of zero or less stops and closes it
    // immediately.
    if (fadeOutSeconds > 0.0f) {
        stream->SetFadeOut(fadeOutSeconds);
        return true;
    }
    stream->Stop();
    stream->Close();
    return true;
}

bool NuvorSoundSystem::IsStreamPlaying(std::string& name) {
    if (!m_enabled) return false;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    name = Lower(name);
    NuvorStreamSound* stream = FindStream(name);
    return stream && stream->IsPlaying();
}

void NuvorSoundSystem::AddPlayingStream(NuvorStreamSound* stream) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // A stream started again before the frame that saw its end is listed once: its fade steps once a frame.
    if (std::find(m_playingStreams.begin(), m_playingStreams.end(), stream) == m_playingStreams.end())
        m_playingStreams.push_back(stream);
}

// Removing a stream that is not listed does nothing.
void NuvorSoundSystem::RemovePlayingStream(NuvorStreamSound* stream) {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto it = std::find(m_playingStreams.begin(), m_playingStreams.end(), stream);
    if (it != m_playingStreams.end()) m_playingStreams.erase(it);
}

size_t NuvorSoundSystem::GetPlayingStreamCount() const {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_playingStreams.size();
}

void NuvorSoundSystem::StopPlayingStreams() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Stopping a stream takes it off the list: walk a copy.
    const std::vector<NuvorStreamSound*> playing = m_playingStreams;
    for (NuvorStreamSound* stream : playing) stream->Stop();
}

// Takes no lock itself; the methods here that call it already hold m_lock. Only listed streams are
// touched.
void NuvorSoundSystem::ApplyStreamVolume(int volumeByte) {
    for (NuvorStreamSound* stream : m_playingStreams) stream->SetVolume(volumeByte);
}

// Streams with "bg" in their name are skipped for muting and unmuting alike, so "bg_town.mp3"
// plays on. Like ApplyStreamVolume it relies on the caller's lock.
void NuvorSoundSystem::MuteStreams(bool muted) {
    for (NuvorStreamSound* stream : m_playingStreams) {
        // The stream's own name decides, not the folders above it.
        if (stream->GetName().find("bg") != std::string::npos) continue;
        if (stream->IsOpen() && stream->GetChannel() != -1) m_device->SetMute(stream->GetChannel(), muted);
    }
}

// ---- volumes and switches ----

void NuvorSoundSystem::SetSoundVolume(float volume) {
    if (!m_enabled) return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_effectVolume = volume;
    // The device byte is volume times master times 255, cut to int: 0.5 * 0.5 * 255 = 63.75 gives
    // 63. Nothing is clamped here, so both factors must lie in 0..1 to stay within 0..255.
    m_effectByte = int(volume * m_masterVolume * 255.0f);
    if (m_cache) m_cache->SetVolumeAll(m_effectByte);
}

void NuvorSoundSystem::SetStreamVolume(float volume) {
    if (!m_enabled) return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The unscaled value is kept apart from the byte because SetMasterVolume computes the byte
    // anew from it.
    m_musicVolume = volume;
    m_musicByte = int(volume * m_masterVolume * 255.0f);
    ApplyStreamVolume(m_musicByte);
}

void NuvorSoundSystem::SetMasterVolume(float volume) {
    if (!m_enabled) return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_masterVolume = volume;
    // Computed from the stored volumes and not from the old bytes, so lowering the master loses
    // nothing. With an effect volume of 0.5, a master of 0.5 gives 63 and a return to 1.0 gives
    // 127 again.
    m_effectByte = int(m_effectVolume * m_masterVolume * 255.0f);
    m_musicByte = int(m_musicVolume * m_masterVolume * 255.0f);
    if (m_cache) m_cache->SetVolumeAll(m_effectByte);
    ApplyStreamVolume(m_musicByte);
}

void NuvorSoundSystem::SetEffectsMute(bool muted) {
    if (!m_enabled) return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_cache) return;
    m_effectsMuted = muted;
    m_cache->SetMuteAll(muted);
}

// Unlike SetEffectsMute, this spares effects whose sample name contains "bg".
void NuvorSoundSystem::MuteEffects(bool muted) {
    if (!m_enabled) return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_effectsMuted = muted;
    if (!m_cache) return;
    // A channel knows only its sample's handle: its name is the key (lower-cased) of its table entry.
    auto background = [&](const ResHandle& handle) {
        // Searches a table by value, since the handle is not its key. The cost grows with the
        // number of samples for every channel asked about, so this suits a settings switch better
        // than a call in each frame.
        auto named = [&](const SoundSampleTable& table) {
            for (const auto& [name, entry] : table)
                if (entry == handle && name.find("bg") != std::string::npos) return true;
            return false;
        };
        if (named(m_interfaceTable)) return true;
        for (const auto& [folder, table] : m_folderTables)
            if (table && named(*table)) return true;
        return false;
    };
    // The condition picks the channels that are not background sounds; the others keep their
    // present state.
    m_cache->SetMuteWhere(muted, [&](const NuvorSndChannel& channel) { return !background(channel.handle); });
}

void NuvorSoundSystem::SetMusicMute(bool muted) {
    if (!m_enabled) return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The flag records the request; MuteStreams applies it to the streams in the playing list at
    // this moment.
    m_musicMuted = muted;
    MuteStreams(muted);
}

void NuvorSoundSystem::SetAllMute(bool muted) {
    if (!m_enabled) return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_cache) return;
    m_allMuted = muted;
    MuteStreams(muted);
    // The cache is muted as a whole here, including the "bg" effects that MuteEffects leaves out.
    // Streams still follow the "bg" rule of MuteStreams.
    m_cache->SetMuteAll(muted);
}

// ---- listener and reverb ----

gfx::Vector3 NuvorSoundSystem::ToSoundUnits(const gfx::Vector3& world) {
    return {world.x * kUnitScaleNumerator / kUnitScaleDenominator, world.y * kUnitScaleNumerator / kUnitScaleDenominator,
            world.z * kUnitScaleNumerator / kUnitScaleDenominator};
}

// Advances the cache and the streams first, then places the listener and lets the device update.
// The elapsed time drives the fades and also the listener's velocity, so it must be the time since
// the previous call.
void NuvorSoundSystem::UpdateListener(const gfx::Vector3& position, const gfx::Vector3& facing, float elapsedSeconds,
                                      bool twoEars) {
    if (!m_enabled || !m_cache) return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_cache->Update(elapsedSeconds);
    // The index moves on only when a stream continues. If the second of three streams ends, the
    // third slides into its place and is handled next under the same index.
    for (size_t i = 0; i < m_playingStreams.size();) {
        NuvorStreamSound* stream = m_playingStreams[i];
        if (!stream->Advance(elapsedSeconds)) {
            // Advance may already have left the list through Close; keep the others' order.
            if (i < m_playingStreams.size() && m_playingStreams[i] == stream)
                m_playingStreams.erase(m_playingStreams.begin() + long(i));
            continue;
        }
        ++i;
    }
    // Position and m_lastListener are both in sound units, so the velocity below is in sound units
    // per second.
    const gfx::Vector3 s = ToSoundUnits(position);
    // A frame without elapsed time has no speed.
    const gfx::Vector3 velocity =
        elapsedSeconds > 0.0f ? (s - m_lastListener) * (1.0f / elapsedSeconds) : gfx::Vector3{0.0f, 0.0f, 0.0f};
    const plat::SoundVector up{0.0f, 1.0f, 0.0f};
    if (!twoEars) {
        m_device->SetListenerAttributes(ToDevice(s), ToDevice(velocity), ToDevice(facing), up);
    } else {
        // Two listeners share position and velocity but face opposite ways, because swapping the
        // operands of a cross product reverses its sign. Each SetCurrentListener call chooses
        // which one the following attributes belong to.
        const gfx::Vector3 right = facing.Perpendicular();
        m_device->SetCurrentListener(0, 2);
        m_device->SetListenerAttributes(ToDevice(s), ToDevice(velocity), ToDevice(gfx::Cross(facing, right)), up);
        m_device->SetCurrentListener(1, 2);
        m_device->SetListenerAttributes(ToDevice(s), ToDevice(velocity), ToDevice(gfx::Cross(right, facing)), up);
    }
    m_device->Update();
    // Stored last, since the velocity above needs the position from the previous call.
    m_lastListener = s;
}

// Builds a full device preset from a table row plus the values all presets share. An index outside
// the table returns false and leaves out untouched.
bool NuvorSoundSystem::GetReverbPreset(int index, plat::SoundReverb& out) const {
    if (index < 0 || index >= kReverbPresetCount) return false;
    const ReverbRow& r = kReverbPresets[index];
    out = plat::SoundReverb{};
    out.environment = r.environment;
    out.envSize = r.envSize;
    out.envDiffusion = r.envDiffusion;
    out.room = r.room;
    out.roomHF = r.roomHF;
    out.roomLF = 0;
    out.decayTime = r.decayTime;
    out.decayHFRatio = r.decayHFRatio;
    out.decayLFRatio = 1.0f;
    out.reflections = r.reflections;
    out.reflectionsDelay = r.reflectionsDelay;
    out.reverb = r.reverb;
    out.reverbDelay = r.reverbDelay;
    out.echoTime = r.echoTime;
    out.echoDepth = r.echoDepth;
    out.modulationTime = r.modulationTime;
    out.modulationDepth = r.modulationDepth;
    out.airAbsorptionHF = -5.0f;
    out.hfReference = 5000.0f;
    out.lfReference = 250.0f;
    out.roomRolloffFactor = 0.0f;
    // The marker row takes the adjustable member value; the other rows use their own number.
    out.diffusion = r.diffusion == kDiffusionField ? m_reverbDiffusion : r.diffusion;
    out.density = r.density;
    out.flags = r.flags;
    return true;
}

// Checks only the device and the index. Whether the hardware or software can do reverb is for the
// caller to decide.
bool NuvorSoundSystem::ApplyReverb(int index) {
    plat::SoundReverb reverb;
    if (!m_device || !GetReverbPreset(index, reverb)) return false;
    return m_device->SetReverb(reverb);
}

bool NuvorSoundSystem::ResetReverb() {
    if (!m_enabled || !m_device) return false;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Clears the reverb on the device, whereas SetReverbOff applies preset 0.
    return m_device->ClearReverb();
}

bool NuvorSoundSystem::SetReverbPreset(int index) {
    // Hardware reverb needs direct output, EAX 2 or 3 and at least 25 hardware 3D channels, so a
    // card with 24 fails. Software reverb on driver 0 is enough by itself.
    const bool hardware = m_outputDirect && (m_eax2 || m_eax3) && g_hardware3DChannels >= 25;
    if (!m_enabled || (!hardware && !m_softwareReverb)) return false;
    if (index < 0 || index >= kReverbPresetCount) return false;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return ApplyReverb(index);
}

void NuvorSoundSystem::SetReverbOff() {
    // Preset 0 has a room level of -10000, against -1000 in the other rows. Nothing happens
    // without direct output and EAX.
    if (m_outputDirect && (m_eax2 || m_eax3)) ApplyReverb(0);
}

// ---- sample tables ----

void NuvorSoundSystem::SplitSoundName(const std::string& name, std::string& folder, std::string& file) {
    // Cuts at the last backslash, so nested folders stay together: "Npc\Wolf\Howl.wav" gives
    // "npc\wolf" and "howl.wav". Forward slashes do not separate.
    const size_t cut = name.find_last_of('\\');
    if (cut == std::string::npos) {
        folder.clear();
        file = Lower(name);
    } else {
        folder = Lower(name.substr(0, cut));
        file = Lower(name.substr(cut + 1));
    }
}

// An empty key means the default table, and an unknown folder gives null. The key is lower-cased
// in the caller's string.
SoundSampleTable* NuvorSoundSystem::FindSampleTable(std::string& folderKey) {
    folderKey = Lower(folderKey);
    if (folderKey.empty()) return &m_defaultEntityTable;
    auto it = m_folderTables.find(folderKey);
    return it == m_folderTables.end() ? nullptr : it->second;
}

// Collects names relative to base, going down into subfolders: with sub "ui\" the entry
// "Click.WAV" is added as "ui\click.wav". False means this folder could not be listed; a subfolder
// that fails is passed over. ext must be lower-case, since it is compared with lower-cased names.
bool NuvorSoundSystem::ScanFolder(const std::string& base, std::list<std::string>& names, const char* ext,
                                  const std::string& sub) {
    std::vector<plat::FolderEntry> entries;
    if (!plat::ListFolder(RealFolder(base + sub), entries)) return false;
    for (const plat::FolderEntry& entry : entries) {
        if (entry.name == "." || entry.name == "..") continue;
        // The recursion keeps the folder's own spelling, and only the collected name is
        // lower-cased, so that a file system that distinguishes case still finds the folder.
        if (entry.directory) ScanFolder(base, names, ext, sub + entry.name + "\\");
        // Only the last three letters are compared: no dot is needed.
        const std::string rel = Lower(sub + entry.name);
        if (EndsWith3(rel, ext)) names.push_back(rel);
    }
    return true;
}

void NuvorSoundSystem::LoadInterfaceSamples() {
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    if (!manager) return;
    const std::string base = m_root + "\\sound\\interface\\";
    const std::string registration = Lower(base);
    CTamFileSystem* files = CTamFileSystem::GetInstance();
    // The archive is used only in pack mode and only if it can be acquired; otherwise the loose
    // files further down are taken.
    TamArchiveSlot* slot = files && files->IsPackMode() ? files->AcquireArchive("sound\\interface\\") : nullptr;
    if (slot) {
        if (slot->archive)
            for (const TamDirEntry& entry : slot->archive->entries) {
                if (entry.size == -1) continue;
                const std::string path = Lower(base + entry.name);
                if (path.find(".wav") == std::string::npos && path.find(".ogg") == std::string::npos) continue;
                ResCreateParams request;
                request.path = path;
                request.kind = kRequestGroup;
                // NuvorSoundSampleResource::Create turns this word into its 3D flag, so 0 makes
                // interface sounds 2D.
                request.loadKind = 0;
                const ResHandle handle = manager->GetResHandleByName(request, registration);
                if (handle.IsNull()) ReportSound(path + " Creation Failed!", __LINE__);
                if (m_interfaceTable.count(entry.name)) {
                    ReportSound("Sound Duplication!", __LINE__);
                    continue;  // the first handle stays
                }
                m_interfaceTable[entry.name] = handle;
            }
        // Pairs with AcquireArchive above. The loop leaves no entry by returning, so this line is
        // always reached once a slot is held.
        files->ReleaseArchive(slot);
        return;
    }
    std::list<std::string> names;
    // The keys keep their extension, so "click.wav" and "click.ogg" are two separate entries and
    // do not count as duplicates.
    ScanFolder(base, names, "wav", "");
    ScanFolder(base, names, "ogg", "");
    for (const std::string& name : names) {
        ResCreateParams request;
        request.path = Lower(base + name);
        request.kind = kRequestGroup;
        request.loadKind = 0;
        const ResHandle handle = manager->GetResHandleByName(request, base);
        if (handle.IsNull()) ReportSound(request.path + " Creation Failed!", __LINE__);
        if (m_interfaceTable.count(name)) ReportSound("Sound Duplication!", __LINE__);
        m_interfaceTable[name] = handle;  // the last one wins
    }
}

// Turns a directory into its table key: with the root "c:\game", the directory
// "C:\Game\sound\entity\Npc\Dog" gives "npc\dog". The entity folder itself gives the empty key of
// the default table, and a directory that does not begin with that folder comes back whole in
// lower case.
std::string NuvorSoundSystem::GetEntityFolderKey(const std::string& directory) const {
    const std::string base = Lower(m_root + "\\sound\\entity");
    const std::string d = Lower(directory);
    if (d == base) return "";
    if (d.compare(0, base.size(), base) != 0) return d;
    size_t from = base.size();
    if (from < d.size() && d[from] == '\\') ++from;
    return d.substr(from);
}

// Each folder is read with its own key, so a sample lands in the table of the folder it lies in. A
// folder that cannot be listed adds nothing.
void NuvorSoundSystem::ScanEntityFolder(const std::string& directory) {
    std::vector<plat::FolderEntry> entries;
    if (!plat::ListFolder(RealFolder(directory), entries)) return;
    const std::string key = GetEntityFolderKey(directory);
    for (const plat::FolderEntry& entry : entries) {
        const std::string name = Lower(entry.name);
        if (name == "." || name == "..") continue;
        // The folder's own spelling: two spellings may be two folders here.
        if (entry.directory) ScanEntityFolder(directory + "\\" + entry.name);
        const size_t dot = name.find_last_of('.');
        // The text after the last dot decides, so "a.b.wav" is loaded and "dog.ogg" is not.
        if ((dot == std::string::npos ? name : name.substr(dot + 1)) == "wav") LoadEntitySample(key, name);
    }
}

namespace {
// Shared by the folder scan and the archive load so that both fill the tables alike. In a folder
// table the first handle stays and a duplicate is silent; in the default table the duplicate is
// reported and the last handle wins.
void EnterEntitySample(std::map<std::string, SoundSampleTable*>& folders, SoundSampleTable& defaults,
                       const std::string& folderKey, const std::string& fileKey, const ResHandle& handle,
                       const std::function<void()>& reportDuplicate) {
    if (!folderKey.empty()) {
        // A reference into the map, so the table created on first use is stored by the assignment.
        // ReleaseStreams deletes it.
        SoundSampleTable*& table = folders[folderKey];
        if (!table) table = new SoundSampleTable;
        table->emplace(fileKey, handle);  // the first handle stays
        return;
    }
    if (defaults.count(fileKey)) reportDuplicate();
    defaults[fileKey] = handle;
}
}  // namespace

void NuvorSoundSystem::LoadEntitySample(const std::string& folderKey, const std::string& fileName) {
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    if (!manager) return;
    const std::string path =
        m_root + "\\sound\\entity\\" + (folderKey.empty() ? "" : folderKey + "\\") + fileName;
    ResCreateParams request;
    request.path = Lower(path);
    request.kind = kRequestGroup;
    // A load kind of 1 sets the sample's 3D flag, which PlaySound3D sounds need; interface sounds
    // use 0.
    request.loadKind = 1;
    const ResHandle handle = manager->GetResHandle(request);
    if (handle.IsNull()) ReportSound(path + " Creation Failed!", __LINE__);
    EnterEntitySample(m_folderTables, m_defaultEntityTable, Lower(folderKey), Lower(fileName), handle,
                      [&] { ReportSound("Sound Duplication!", __LINE__); });
}

void NuvorSoundSystem::LoadEntitySamplesFromPack() {
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    CTamFileSystem* files = CTamFileSystem::GetInstance();
    if (!manager || !files) return;
    TamArchiveSlot* slot = files->AcquireArchive("sound\\entity\\");
    if (!slot) return;
    const std::string prefix = Lower(m_root + "\\sound\\entity\\");
    if (slot->archive)
        for (const TamDirEntry& entry : slot->archive->entries) {
            if (entry.size == -1) continue;
            const std::string path = Lower(m_root + "\\sound\\entity\\" + entry.name);
            if (path.find(".wav") == std::string::npos) continue;
            ResCreateParams request;
            request.path = path;
            request.kind = kRequestGroup;
            request.loadKind = 1;
            const ResHandle handle = manager->GetResHandle(request);
            if (handle.IsNull()) ReportSound(path + " Creation Failed!", __LINE__);
            const size_t cut = path.find_last_of('\\');
            const std::string fileKey = path.substr(cut + 1);
            // With the root "c:\g" the prefix is 18 characters long. For "npc\dog.wav" below it
            // the last backslash is at 21, so the key is the 3 characters "npc". For a file
            // directly in the folder it is at 17, which is not past the prefix, and the key is
            // empty.
            const std::string folderKey = cut > prefix.size() ? path.substr(prefix.size(), cut - prefix.size()) : "";
            EnterEntitySample(m_folderTables, m_defaultEntityTable, folderKey, fileKey, handle,
                              [&] { ReportSound("Sound Duplication!", __LINE__); });
        }
    files->ReleaseArchive(slot);
}

// Makes one stream object for each mp3 file below the background folder. The streams are opened
// only when PlayStream asks for them.
void NuvorSoundSystem::LoadMusicStreams() {
    const std::string base = m_root + "\\music\\background\\";
    std::list<std::string> names;
    ScanFolder(base, names, "mp3", "");
    for (const std::string& name : names) {
        // The short path is the long path here.
        auto* stream = new NuvorStreamSound(this, name, base + name);
        // A new entry starts as null, and deleting null does nothing. If two files differ only in
        // case they share a key; the earlier stream is then deleted and the later one kept.
        NuvorStreamSound*& slot = m_streamTable[name];
        delete slot;
        slot = stream;
    }
}
