#pragma once
// A short clip decoded into one texture that the creation scene draws over the screen. The file
// back end fetches frames by play time on the owner's thread; the graph back end plays the clip on
// the graph's thread, whose renderer writes each frame into the texture's memory under the frame
// lock (the texture is uploaded to GL on the owner's thread when it is drawn).
#include "platform/Video.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class Nuvor3D;
class NuvorTexture2;
class CTextureAviRenderer;
namespace plat {
class SoundSample;
}

class CAviFile {
public:
    static constexpr int kMaxStreams = 5;

    CAviFile();
    virtual ~CAviFile();

    bool Open(const char* path, bool withSound);
    // Releases the file, every stream, every format block and the sound.
    void Close();
    int GetVideoStreamCount() const { return m_videoCount; }
    int GetAudioStreamCount() const { return m_audioCount; }
    bool OpenVideoFrames(unsigned index);
    bool CloseVideoFrames(int index);
    // The frame (a 40-byte bitmap header, then its bottom-up rows) holding the time, or null;
    // size is the decoder's real buffer.
    const uint8_t* GetFrame(unsigned index, int timeMs, size_t& size);
    const uint8_t* GetVideoFormat(unsigned index) const;
    int32_t GetEndTime(unsigned index) const { return index < unsigned(m_videoCount) ? m_endTime[index] : 0; }
    bool PlayAudio();
    bool StopAudio();
    void RewindAudio();
    bool HasSound() const { return m_withSound; }

private:
    void OpenSound();
    void ReleaseSound();

    std::unique_ptr<plat::VideoClip> m_file;
    int32_t m_audioCount = 0, m_videoCount = 0;
    std::array<std::vector<uint8_t>, kMaxStreams> m_audioFormat, m_videoFormat;
    std::array<bool, kMaxStreams> m_framesOpen{};
    std::array<int32_t, kMaxStreams> m_endTime{};
    bool m_withSound = false;
    // The sound: the first audio stream as one sample of the sound device, and its channel.
    plat::SoundSample* m_sound = nullptr;
    uint32_t m_soundSerial = 0;
    int m_channel = -1;
};

// The 32-bit conversion: rows of 24-bit pixels (blue, green, red) into texels 0xFFRRGGBB, four
// pixels read as three whole words at a time.
void ConvertRowsToX8R8G8B8(const uint8_t* source, int64_t rowLength, int rows, int width, uint8_t* target,
                           int32_t pitch);
// The 16-bit conversion: each pixel into 0x8000 | r5 << 10 | g5 << 5 | b5.
void ConvertRowsToA1R5G5B5(const uint8_t* source, int64_t rowLength, int rows, int width, uint8_t* target,
                           int32_t pitch);

class CAviTexturePlayer {
public:
    static constexpr int kTextureSide = 1024;
    static constexpr uint32_t kFormatX8R8G8B8 = 22, kFormatA1R5G5B5 = 25;

    CAviTexturePlayer(Nuvor3D* engine, uint8_t fileBackEnd, uint8_t loop);
    virtual ~CAviTexturePlayer();
    CAviTexturePlayer(const CAviTexturePlayer&) = delete;
    CAviTexturePlayer& operator=(const CAviTexturePlayer&) = delete;

    bool Open(const char* path);
    int Update(uint8_t loop);
    bool CopyFrameToTexture();
    float GetDrawScale() const;

    bool IsPlaying() const { return m_playing.load(); }
    void SetPlaying(bool on) { m_playing.store(on); }
    int32_t GetVideoWidth() const { return m_width; }
    int32_t GetVideoHeight() const { return m_height; }
    int64_t GetRowLength() const { return m_rowLength; }
    NuvorTexture2* GetTexture() const { return m_texture.get(); }
    std::recursive_mutex& GetFrameLock() { return m_frameLock; }
    uint8_t GetBackEnd() const { return m_fileBackEnd; }
    uint32_t GetTextureFormat() const { return m_textureFormat; }
    bool IsDynamicTexture() const { return m_dynamic; }
    bool HasPendingFrame() const { return m_pending != nullptr; }
    int32_t GetPlayPosition() const { return m_position; }
    CAviFile& GetFile() { return m_file; }
    CTextureAviRenderer* GetRenderer() const { return m_renderer.get(); }

private:
    friend class CTextureAviRenderer;
    bool OpenFile(const char* path);
    bool OpenGraph(const char* path);
    bool CreateFrameTexture();
    // The device's texture of the given size for the player's format, usage and pool by its caps.
    int32_t MakeTexture(uint32_t width, uint32_t height);
    int UpdateFile();
    int UpdateGraph(uint8_t loop);

    std::unique_ptr<plat::VideoGraph> m_graph;
    uint32_t m_textureFormat = kFormatX8R8G8B8;
    std::atomic<bool> m_playing{false};
    bool m_dynamic = false;
    std::unique_ptr<NuvorTexture2> m_texture;
    std::recursive_mutex m_frameLock;
    int32_t m_width = 0, m_height = 0;
    int64_t m_rowLength = 0;
    std::unique_ptr<CTextureAviRenderer> m_renderer;
    Nuvor3D* m_engine = nullptr;
    uint8_t m_fileBackEnd = 1, m_loop = 0;
    CAviFile m_file;
    const uint8_t* m_pending = nullptr;
    size_t m_pendingSize = 0;
    int32_t m_position = 0;
    uint32_t m_lastClock = 0;
    std::vector<uint8_t> m_rows;
};

// The graph's renderer: checks and takes the 24-bit video type and writes each sample into the
// player's texture.
class CTextureAviRenderer : public plat::VideoRenderSink {
public:
    CTextureAviRenderer(CAviTexturePlayer* player, Nuvor3D* engine, void* aggregate, int32_t* result);
    int32_t CheckMediaType(const plat::MediaType* type) override;
    int32_t SetMediaType(const plat::MediaType* type) override;
    int32_t DoRenderSample(plat::MediaSample* sample) override;

private:
    CAviTexturePlayer* m_player;
    Nuvor3D* m_engine;
};
