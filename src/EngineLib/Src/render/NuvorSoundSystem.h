#pragma once
// The engine's sound system: sounds are filed by name and played on the platform's sound device.
// Sound files live below the data root's "sound\" folder (or in the archives of the packed file
// system); the interface and entity sounds are registered at start-up, any other sound on its first
// play. When the device cannot start the system stays disabled and ignores every call.
#include "app/base/Singleton.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace plat {
class SoundDevice;
struct SoundClip;
}  // namespace plat
class NuvorCamera;

class NuvorSoundSystem : public Singleton<NuvorSoundSystem> {
public:
    NuvorSoundSystem(void* window, NuvorCamera* camera);
    virtual ~NuvorSoundSystem();

    // Starts the device; false leaves the system disabled.
    bool Init();
    bool IsEnabled() const { return m_device != nullptr; }
    plat::SoundDevice* Device() const { return m_device.get(); }

    // The data root the "sound\" folder is found in (ends with a separator; empty = current folder).
    // The packed file system's root is taken when it exists.
    void SetRootPath(const std::string& root) { m_root = root; }
    const std::string& GetRootPath() const { return m_root; }

    // Files a sound under name (names compare without regard to ASCII case). A name filed again
    // keeps its first file.
    bool RegisterSound(const std::string& name, const std::string& path);
    bool IsRegistered(const std::string& name) const;
    // Registers every file below root + folderKey (an archive key such as "sound\\interface\\", or
    // the folder on disk) under its file name; returns how many were filed.
    int RegisterFolderSounds(const char* folderKey);

    // Plays a sound by name; the channel, or -1 when nothing plays.
    virtual int PlaySound(const char* name, bool loop, float fadeInSeconds);
    void StopSound(int channel);
    // Master volume, 0..1.
    void SetVolume(float volume);
    // Per-frame step: fades and finished channels.
    void Update(double seconds);

private:
    struct Sound {
        std::string path;
        std::shared_ptr<const plat::SoundClip> clip;
        bool failed = false;  // reported once, never retried
    };
    bool ReadSoundFile(const std::string& path, std::vector<uint8_t>& bytes) const;
    Sound* FindOrAddSound(const std::string& name);

    void* m_window;
    NuvorCamera* m_camera;
    std::string m_root;
    std::unique_ptr<plat::SoundDevice> m_device;
    std::map<std::string, Sound> m_sounds;  // key: lower-cased name
    mutable std::recursive_mutex m_lock;
};
