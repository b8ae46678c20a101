/*
 * Builds small sound files in memory, places them in folders below a test's data root, and
 * controls which sound device a sound system gets. The wave writer fills inner chunks first, so
 * each size is known before it is written. The device guards keep the current maker or environment
 * in the constructor and put it back in the destructor, so overlapping guards must end in reverse
 * order. SoundRig ties a guard to a system's lifetime.
 */
#include "support/SoundFiles.h"

#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "support/LeBytes.h"
#include "support/TestKit.h"


#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <algorithm>
#include <fstream>
#include <unistd.h>

namespace kit {

namespace {
std::string Str(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }
std::vector<uint8_t> Vec(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }
}  // namespace

std::vector<uint8_t> MakeWav(const std::vector<int16_t>& samples, int channels, int sampleRate) {
    WaveSpec spec;
    spec.channels = uint16_t(channels);
    spec.sampleRate = uint32_t(sampleRate);
    LeBytes data;
    for (int16_t s : samples) data.I16(s);
    spec.data = Vec(data.Str());
    return MakeRiffWave(spec);
}

std::vector<uint8_t> MakeRiffWave(const WaveSpec& spec) {
    LeBytes fmt;
    // This is the byte count of one frame: 2 channels of 16 bits give 4, and at 8000 Hz the byte
    // rate is then 32000.
    const uint16_t blockAlign = uint16_t(spec.channels * spec.bitsPerSample / 8);
    fmt.U16(spec.formatTag).U16(spec.channels).U32(spec.sampleRate).U32(spec.sampleRate * blockAlign)
        .U16(blockAlign).U16(spec.bitsPerSample);
    if (spec.formatTag != 1) fmt.U16(uint16_t(spec.extra.size())).Bytes(Str(spec.extra));
    LeBytes body;
    body.Bytes("WAVE");
    body.Bytes("fmt ").U32(uint32_t(fmt.Size())).Bytes(fmt.Str());
    // RIFF chunks start on even offsets. The pad byte is left out of the chunk's own size but
    // counted in the RIFF size below.
    if (fmt.Size() & 1) body.U8(0);
    if (spec.dataChunk) {
        body.Bytes("data").U32(uint32_t(spec.data.size())).Bytes(Str(spec.data));
        if (spec.data.size() & 1) body.U8(0);
    }
    LeBytes file;
    // The body begins with "WAVE", so this size is the whole file less 8: a default spec gives 36
    // in a 44-byte file.
    file.Bytes("RIFF").U32(uint32_t(body.Size())).Bytes(body.Str());
    return Vec(file.Str());
}

std::vector<uint8_t> MakeNotRiff() {
    const char text[] = "RIFX\x10\0\0\0WAVEthis is no wave";
    // The text holds zero bytes, so the length comes from the array less its terminator; strlen
    // would stop after five bytes.
    return std::vector<uint8_t>(text, text + sizeof text - 1);
}

std::vector<uint8_t> EncodeTone(const std::string& format, int channels, int sampleRate, int frames) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!plat::EncodeSound(plat::MakeTone(channels, sampleRate, frames, 440.0), format, bytes, error)) bytes.clear();
    return bytes;
}

const std::vector<uint8_t>& SoundFolderBuilder::ShortTone() {
    // Encoded at the first call and shared afterwards; 800 frames at 8000 Hz last 0.1 s.
    static const std::vector<uint8_t> tone = EncodeTone("wav", 1, 8000, 800);
    return tone;
}

std::string SoundFolderBuilder::Interface(const std::string& relative, std::vector<uint8_t> bytes) const {
    return m_root.WriteFile("sound/interface/" + relative, bytes.empty() ? ShortTone() : bytes);
}

std::string SoundFolderBuilder::Entity(const std::string& relative, std::vector<uint8_t> bytes) const {
    return m_root.WriteFile("sound/entity/" + relative, bytes.empty() ? ShortTone() : bytes);
}

std::string SoundFolderBuilder::Music(const std::string& relative, std::vector<uint8_t> bytes) const {
    static const std::vector<uint8_t> mp3 = EncodeTone("mp3", 1, 22050, 4410);
    return m_root.WriteFile("music/background/" + relative, bytes.empty() ? mp3 : bytes);
}

RecordingSound::RecordingSound(const plat::RecordingSoundDevice::Script& script) : m_script(script) {
    // The maker reads m_script each time it runs, so changes made through GetScript() reach the
    // next device. It captures this object's address, and m_last only borrows the device, so use
    // Last() while its owner lives.
    m_previous = plat::UseSoundDeviceMaker([this] {
        auto device = std::make_unique<plat::RecordingSoundDevice>(m_script);
        m_last = device.get();
        return device;
    });
}

RecordingSound::~RecordingSound() { plat::UseSoundDeviceMaker(std::move(m_previous)); }

NullAudioOutput::NullAudioOutput() {
    // The value is copied before setenv, which may invalidate the pointer. The flag tells an unset
    // variable from one set to an empty text.
    if (const char* old = std::getenv("ALSOFT_DRIVERS")) {
        m_saved = old;
        m_hadSaved = true;
    }
    setenv("ALSOFT_DRIVERS", "null", 1);
    m_previous = plat::UseSoundDeviceMaker([] { return plat::CreateAudioDevice(); });
}

NullAudioOutput::~NullAudioOutput() {
    plat::UseSoundDeviceMaker(std::move(m_previous));
    if (m_hadSaved)
        setenv("ALSOFT_DRIVERS", m_saved.c_str(), 1);
    else
        unsetenv("ALSOFT_DRIVERS");
}

WaveFileAudioOutput::WaveFileAudioOutput(const TempDataRoot& root) {
    m_path = root.Path() + "/mix.wav";
    const std::string conf = root.WriteFile("alsoft-wave.conf", "[general]\ndrivers = wave\nchannels = stereo\n"
                                                               "sample-type = int16\nfrequency = 44100\n[wave]\nfile = " +
                                                                   m_path + "\n");
    for (const char* name : {"ALSOFT_CONF", "ALSOFT_DRIVERS"}) {
        const char* old = std::getenv(name);
        // The one-character mark stands for an unset variable, because an empty value is a setting
        // that must be restored.
        m_saved.emplace_back(name, old ? old : std::string("\x01"));
    }
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
}

WaveFileAudioOutput::~WaveFileAudioOutput() {
    for (const auto& [name, value] : m_saved) {
        if (value == "\x01")
            unsetenv(name.c_str());
        else
            setenv(name.c_str(), value.c_str(), 1);
    }
}

std::vector<float> WaveFileAudioOutput::ReadMix(int& sampleRate) const {
    sampleRate = 44100;
    std::vector<float> mono;
    std::ifstream in(m_path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The writer fills the chunk sizes only when it closes: the samples are what follows "data".
    const size_t data = bytes.find("data");
    if (data == std::string::npos) return mono;
    for (size_t at = data + 8; at + 4 <= bytes.size(); at += 4) {
        const auto sample = [&](size_t i) {
            // Going through uint8_t stops a negative char from spreading its sign: bytes 00 80
            // make -32768, which becomes -1.0.
            return float(int16_t(uint16_t(uint8_t(bytes[i])) | uint16_t(uint8_t(bytes[i + 1])) << 8)) / 32768.0f;
        };
        mono.push_back(0.5f * (sample(at) + sample(at + 2)));
    }
    return mono;
}

double ToneLevel(const std::vector<float>& samples, int sampleRate, double hertz) {
    const size_t window = size_t(sampleRate / 20);
    const double w = 2.0 * 3.14159265358979323846 * hertz / sampleRate, coeff = 2.0 * std::cos(w);
    double best = 0.0;
    // Windows overlap by half, so a tone cut by one window's edge can lie inside the next: at
    // 44100 Hz, 2205 samples with a step of 1102. The rate must be at least 40 for the step to
    // advance.
    for (size_t start = 0; start + window <= samples.size(); start += window / 2) {
        double s1 = 0.0, s2 = 0.0;
        for (size_t i = start; i < start + window; ++i) {
            const double s0 = samples[i] + coeff * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
        best = std::max(best, std::sqrt(std::max(power, 0.0)) / double(window));
    }
    return best;
}

SoundRig::SoundRig(const TempDataRoot& root, const plat::RecordingSoundDevice::Script& script)
    : m_root(root), m_sound(script) {
    // m_resources stays null when a manager already exists, so the destructor leaves that one
    // alone.
    if (!NuvorResourceManager::HasInstance()) {
        m_resources = std::make_unique<NuvorResourceManager>();
        m_resources->SetMemoryBudgets(NuvorResourceManager::kMinCommonBudget, NuvorResourceManager::kMinTextureBudget,
                                      NuvorResourceManager::kMinVertexBudget, NuvorResourceManager::kMinSoundBudget);
    }
}

SoundRig::~SoundRig() {
    // The system goes before the resource manager it needs, and both go before m_sound restores
    // the device maker.
    m_system.reset();
    m_resources.reset();
}

NuvorSoundSystem& SoundRig::Start() {
    // Assignment alone would build the new system before releasing the old one; this reset keeps
    // the two from overlapping.
    m_system.reset();
    m_system = std::make_unique<NuvorSoundSystem>(nullptr, nullptr, m_root.Path().c_str());
    return *m_system;
}

void SoundRig::Stop() { m_system.reset(); }

std::vector<std::string> SoundRig::Played() const {
    std::vector<std::string> names;
    if (!m_sound.Last()) return names;
    for (const auto& [id, channel] : m_sound.Last()->Channels()) {
        if (channel.stream) continue;
        std::string name = channel.name;
        // A name with neither folder stays whole; "c:\x\sound\entity\wolf.wav" becomes "wolf.wav".
        for (const char* folder : {"\\sound\\interface\\", "\\sound\\entity\\"}) {
            const size_t at = name.find(folder);
            if (at != std::string::npos) name = name.substr(at + std::strlen(folder));
        }
        names.push_back(name);
    }
    return names;
}

}  // namespace kit
