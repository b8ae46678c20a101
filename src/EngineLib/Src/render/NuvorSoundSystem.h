#pragma once
// The engine's one sound service. It starts the sound device, files the samples of "sound\interface\"
// (2D, by path relative to that folder) and "sound\entity\" (3D, one table per sub-folder) at
// start-up, registers the mp3 music streams below "\music\background\", and plays them by name.
// The channel cache keeps the playing sounds; every operation runs under one recursive lock. When the
// device cannot start the system stays disabled and answers -1 or false everywhere.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "app/base/Singleton.h"
#include "platform/gfx/Math.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace plat {
class SoundDevice;
struct SoundReverb;
}  // namespace plat
class NuvorCamera;
class FMOD_SndBufferCache;
class NuvorStreamSound;

using SoundSampleTable = std::map<std::string, ResHandle>;

class NuvorSoundSystem : public Singleton<NuvorSoundSystem> {
public:
    // Sound units per world unit: 1.8 / 200.
    static constexpr float kUnitScaleNumerator = 1.8f, kUnitScaleDenominator = 200.0f;
    static constexpr int kStreamBufferMs = 1000;
    static constexpr int kReverbPresetCount = 24;

    // rootPath: the data root without a trailing separator (null: the engine root's).
    NuvorSoundSystem(void* window, NuvorCamera* camera, const char* rootPath = nullptr);
    virtual ~NuvorSoundSystem();

    // Starts the device in its steps; 0, or E_FAIL with the system left silent.
    int32_t Init(void* window);
    bool IsEnabled() const { return m_enabled; }
    plat::SoundDevice* Device() const { return m_device.get(); }
    FMOD_SndBufferCache* GetCache() const { return m_cache; }
    // Changes each time a system starts: sound resources drop samples of a device that is gone.
    static uint32_t GetDeviceSerial();

    // ---- effect sounds ----
    int PlaySound(std::string& name, bool loop, float fadeInSeconds);
    int PlaySound(const char* name, bool loop, float fadeInSeconds);
    int PlaySound3D(std::string& name, const gfx::Vector3& position, bool loop, float minDistance, float maxDistance,
                    float volumeFactor, int priorityClass);
    bool StopSound(int channel, float fadeOutSeconds = 0.0f);
    bool StopSound3D(int channel);
    bool IsSound3DPlaying(int channel);
    bool IsSoundPlaying(std::string& name);
    // Whether the 2D channel of a handle is still held and sounding.
    bool IsChannelActive(int channel);
    // Sound names that come from tables are bare file names: no folder, drive or parent step.
    static bool IsBareName(const std::string& name);
    void StopAllSounds();
    int PlaySoundDucked(std::string& name, bool loop, float fadeInSeconds);
    void RestoreDuckedVolumes(int state);

    // ---- music streams ----
    bool PlayStream(std::string& name, bool loop, float fadeInSeconds);
    bool StopStream(std::string& name, float fadeOutSeconds);
    bool IsStreamPlaying(std::string& name);
    void AddPlayingStream(NuvorStreamSound* stream);
    void RemovePlayingStream(NuvorStreamSound* stream);
    size_t GetPlayingStreamCount() const;
    // Every music stream now playing stops (the fishing ambience takes the place of the area music).
    void StopPlayingStreams();
    NuvorStreamSound* FindStream(const std::string& name) const;

    // ---- volumes and switches ----
    void SetSoundVolume(float volume);
    float GetSoundVolume() const { return m_effectVolume; }
    void SetStreamVolume(float volume);
    float GetStreamVolume() const { return m_musicVolume; }
    void SetMasterVolume(float volume);
    float GetMasterVolume() const { return m_masterVolume; }
    int GetEffectVolumeByte() const { return m_effectByte; }
    int GetMusicVolumeByte() const { return m_musicByte; }
    void SetEffectsMute(bool muted);
    // Mutes or unmutes the playing samples, leaving those whose name holds "bg" (background loops).
    void MuteEffects(bool muted);
    void SetMusicMute(bool muted);
    void SetAllMute(bool muted);
    bool IsMusicMuted() const { return m_musicMuted; }
    bool IsEffectsMuted() const { return m_effectsMuted; }
    bool IsAllMuted() const { return m_allMuted; }
    void Set3DEnabled(bool on) { m_3DEnabled = on; }

    // ---- listener and reverb ----
    void UpdateListener(const gfx::Vector3& position, const gfx::Vector3& facing, float elapsedSeconds, bool twoEars);
    void SetListenerFollowsCamera(bool follows) { m_listenerFollowsCamera = follows; }
    bool IsListenerFollowsCamera() const { return m_listenerFollowsCamera; }
    bool SetReverbPreset(int index);
    void SetReverbOff();
    // Takes the room reverb away (no preset applies until the next SetReverbPreset).
    bool ResetReverb();
    // The diffusion preset 7 (the dungeons' auditorium) takes; the music manager sets it by the name
    // SetReverbLevel from its reserved setting. No other preset reads it.
    void SetReverbDiffusion(int diffusion) { m_reverbDiffusion = float(diffusion); }
    void SetReverbLevel(int level) { SetReverbDiffusion(level); }
    // Preset index filled as the device takes it (preset 7 with the current diffusion).
    bool GetReverbPreset(int index, plat::SoundReverb& out) const;
    static gfx::Vector3 ToSoundUnits(const gfx::Vector3& world);
    gfx::Vector3 GetLastListenerPosition() const { return m_lastListener; }

    // ---- sample tables (filled once at start-up) ----
    void LoadInterfaceSamples();
    void LoadEntitySamplesFromPack();
    void ScanEntityFolder(const std::string& directory);
    void LoadEntitySample(const std::string& folderKey, const std::string& fileName);
    std::string GetEntityFolderKey(const std::string& directory) const;
    // The folder table of a key (lower-cased in place); the default entity table for "", null otherwise.
    SoundSampleTable* FindSampleTable(std::string& folderKey);
    void LoadMusicStreams();
    // Appends the lower-case relative names below base + sub whose last three letters are ext.
    static bool ScanFolder(const std::string& base, std::list<std::string>& names, const char* ext,
                           const std::string& sub);
    static void SplitSoundName(const std::string& name, std::string& folder, std::string& file);

    const SoundSampleTable& GetInterfaceTable() const { return m_interfaceTable; }
    const SoundSampleTable& GetDefaultEntityTable() const { return m_defaultEntityTable; }
    size_t GetFolderTableCount() const { return m_folderTables.size(); }
    // Entity samples of the default table and every folder table.
    size_t GetEntitySampleCount() const;
    size_t GetStreamCount() const { return m_streamTable.size(); }
    const std::string& GetRootPath() const { return m_root; }
    bool HasDirectSound() const { return m_outputDirect; }
    int GetHardware3DChannels() const;

private:
    void ReportSound(const std::string& text, int line) const;
    void ApplyStreamVolume(int volumeByte);
    void MuteStreams(bool muted);
    void ReleaseStreams();
    bool ApplyReverb(int index);

    SoundSampleTable m_defaultEntityTable;
    SoundSampleTable m_interfaceTable;
    std::vector<NuvorStreamSound*> m_playingStreams;
    std::map<std::string, NuvorStreamSound*> m_streamTable;
    FMOD_SndBufferCache* m_cache = nullptr;
    mutable std::recursive_mutex m_lock;
    gfx::Vector3 m_lastListener{0.0f, 0.0f, 0.0f};
    bool m_enabled = true;
    int m_effectByte = 127;
    int m_musicByte = 127;
    float m_effectVolume = 0.5f;
    float m_musicVolume = 0.5f;
    float m_masterVolume = 1.0f;
    bool m_effectsMuted = false;
    bool m_musicMuted = false;
    bool m_allMuted = false;
    int m_savedEffectByte = 0;
    int m_savedMusicByte = 0;
    std::map<std::string, SoundSampleTable*> m_folderTables;
    bool m_3DEnabled = true;
    bool m_listenerFollowsCamera = false;
    float m_reverbDiffusion = 0.0f;
    bool m_outputDirect = false;
    bool m_outputWaveOut = false;
    bool m_hardwareDriver = false;
    bool m_eax2 = false;
    bool m_eax3 = false;
    bool m_softwareReverb = false;  // the device mixes room reverb itself (EFX)

    std::string m_root;
    std::unique_ptr<plat::SoundDevice> m_device;
};
