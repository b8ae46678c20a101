#include "Sheet3/AviTexturePlayer.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "platform/Clock.h"
#include "platform/Sound.h"
#include "platform/gfx/TextureFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kPow2TextureCaps = 0x2;

using plat::video::StreamKind;

plat::SoundDevice* SoundOutput() {
    NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance();
    return sound && sound->IsEnabled() ? sound->Device() : nullptr;
}

gfx::RenderDevice* VideoDevice(Nuvor3D* engine) {
    if (engine && engine->GetDevice()) return engine->GetDevice()->GetD3DDevice();
    return nullptr;
}

uint32_t SmallestPow2(int32_t side) {
    uint32_t size = 2;
    while (int64_t(size) < side && size < (1u << 30)) size <<= 1;
    return size;
}

}  // namespace

// ---- CAviFile ----

CAviFile::CAviFile() = default;

CAviFile::~CAviFile() { Close(); }

bool CAviFile::Open(const char* path, bool withSound) {
    m_withSound = withSound;
    std::string error;
    std::unique_ptr<plat::VideoClip> file = path ? plat::OpenVideoClip(path, error) : nullptr;
    if (!file) return false;
    Close();
    m_withSound = withSound;
    m_file = std::move(file);
    m_audioCount = std::min(m_file->StreamCount(StreamKind::Audio), kMaxStreams);
    m_videoCount = std::min(m_file->StreamCount(StreamKind::Video), kMaxStreams);
    for (int i = 0; i < m_audioCount; ++i)
        if (!m_file->ReadFormat(StreamKind::Audio, i, m_audioFormat[size_t(i)])) {
            Close();
            return false;
        }
    for (int i = 0; i < m_videoCount; ++i)
        if (!m_file->ReadFormat(StreamKind::Video, i, m_videoFormat[size_t(i)])) {
            Close();
            return false;
        }
    if (m_withSound) OpenSound();
    return true;
}

void CAviFile::OpenSound() {
    plat::SoundDevice* device = SoundOutput();
    plat::SoundClip pcm;
    std::string error;
    std::vector<uint8_t> wave;
    if (device && m_file->DecodeAudio(pcm, error) && plat::EncodeSound(pcm, "wav", wave, error))
        m_sound = device->LoadSample(wave.data(), wave.size(),
                                     plat::snd::kLoadMemory | plat::snd::kLoopOff | plat::snd::kHardware2D);
    if (!m_sound) {
        m_withSound = false;
        return;
    }
    m_soundSerial = NuvorSoundSystem::GetDeviceSerial();
}

void CAviFile::ReleaseSound() {
    plat::SoundDevice* device = SoundOutput();
    // A sample of a sound device that is gone went with it.
    if (m_sound && device && m_soundSerial == NuvorSoundSystem::GetDeviceSerial()) {
        if (m_channel >= 0) device->StopSound(m_channel);
        device->FreeSample(m_sound);
    }
    m_sound = nullptr;
    m_channel = -1;
}

void CAviFile::Close() {
    ReleaseSound();
    m_file.reset();
    for (auto& block : m_audioFormat) block.clear();
    for (auto& block : m_videoFormat) block.clear();
    m_framesOpen.fill(false);
    m_endTime.fill(0);
    m_audioCount = m_videoCount = 0;
    m_withSound = false;
}

bool CAviFile::OpenVideoFrames(unsigned index) {
    if (index >= unsigned(m_videoCount) || !m_file->OpenFrames(int(index))) return false;
    m_framesOpen[index] = true;
    m_endTime[index] = m_file->EndTimeMs(int(index));
    return true;
}

bool CAviFile::CloseVideoFrames(int index) {
    if (index < 0 || index >= m_videoCount || !m_file || !m_file->CloseFrames(index)) return false;
    m_framesOpen[size_t(index)] = false;
    return true;
}

const uint8_t* CAviFile::GetFrame(unsigned index, int timeMs, size_t& size) {
    size = 0;
    if (index >= unsigned(m_videoCount) || !m_framesOpen[index] || timeMs > m_endTime[index]) return nullptr;
    return m_file->GetFrame(int(index), m_file->TimeToSample(int(index), timeMs), size);
}

const uint8_t* CAviFile::GetVideoFormat(unsigned index) const {
    return index < unsigned(m_videoCount) ? m_videoFormat[index].data() : nullptr;
}

bool CAviFile::PlayAudio() {
    plat::SoundDevice* device = SoundOutput();
    if (!m_withSound || !m_sound || !device || m_soundSerial != NuvorSoundSystem::GetDeviceSerial()) return false;
    // Run from time 0: a fresh channel of the sample.
    if (m_channel >= 0) device->StopSound(m_channel);
    m_channel = device->PlayPaused(m_sound);
    return m_channel >= 0 && device->SetPaused(m_channel, false);
}

bool CAviFile::StopAudio() {
    plat::SoundDevice* device = SoundOutput();
    if (!m_withSound || !m_sound || !device || m_soundSerial != NuvorSoundSystem::GetDeviceSerial()) return false;
    const bool stopped = m_channel < 0 || device->StopSound(m_channel);
    m_channel = -1;
    return stopped;
}

void CAviFile::RewindAudio() {
    if (m_withSound && m_channel >= 0) PlayAudio();
}

// ---- conversions ----

void ConvertRowsToX8R8G8B8(const uint8_t* source, int64_t rowLength, int rows, int width, uint8_t* target,
                           int32_t pitch) {
    const int groups = width / 4, rest = width % 4;
    for (int y = 0; y < rows; ++y) {
        const uint8_t* s = source + rowLength * y;
        uint32_t* t = reinterpret_cast<uint32_t*>(target + int64_t(pitch) * y);
        for (int g = 0; g < groups; ++g) {
            // Four pixels b0 g0 r0 b1 | g1 r1 b2 g2 | r2 b3 g3 r3 in three words.
            uint32_t w[3];
            std::memcpy(w, s, 12);
            t[0] = 0xFF000000u | (w[0] & 0xFFFFFFu);
            t[1] = 0xFF000000u | (w[0] >> 24) | (w[1] & 0xFFFFu) << 8;
            t[2] = 0xFF000000u | (w[1] >> 16) | (w[2] & 0xFFu) << 16;
            t[3] = 0xFF000000u | (w[2] >> 8);
            s += 12;
            t += 4;
        }
        for (int i = 0; i < rest; ++i, s += 3)
            *t++ = 0xFF000000u | uint32_t(s[2]) << 16 | uint32_t(s[1]) << 8 | uint32_t(s[0]);
    }
}

void ConvertRowsToA1R5G5B5(const uint8_t* source, int64_t rowLength, int rows, int width, uint8_t* target,
                           int32_t pitch) {
    for (int y = 0; y < rows; ++y) {
        const uint8_t* s = source + rowLength * y;
        uint8_t* t = target + int64_t(pitch) * y;
        for (int x = 0; x < width; ++x, s += 3) {
            const uint16_t texel = uint16_t(0x8000u | uint32_t(s[2] >> 3) << 10 | uint32_t(s[1] >> 3) << 5 | (s[0] >> 3));
            t[2 * x] = uint8_t(texel);
            t[2 * x + 1] = uint8_t(texel >> 8);
        }
    }
}

// ---- CAviTexturePlayer ----

CAviTexturePlayer::CAviTexturePlayer(Nuvor3D* engine, uint8_t fileBackEnd, uint8_t loop)
    : m_texture(std::make_unique<NuvorTexture2>()), m_engine(engine), m_fileBackEnd(fileBackEnd), m_loop(loop) {
    m_texture->SetOwner(engine, NuvorMultiRender::GetInstance());
}

CAviTexturePlayer::~CAviTexturePlayer() {
    if (m_fileBackEnd) {
        m_file.StopAudio();
        m_file.CloseVideoFrames(0);
        m_file.Close();
    } else if (m_graph) {
        m_graph->Stop();
        m_graph.reset();
    }
    std::lock_guard<std::recursive_mutex> hold(m_frameLock);
    m_texture->ReleaseTexture();
    m_texture.reset();
    m_renderer.reset();
}

bool CAviTexturePlayer::Open(const char* path) { return m_fileBackEnd ? OpenFile(path) : OpenGraph(path); }

bool CAviTexturePlayer::OpenFile(const char* path) {
    if (!m_file.Open(path, true)) return false;
    if (m_file.GetVideoStreamCount() == 0 || !m_file.OpenVideoFrames(0)) return false;
    int32_t width = 0, height = 0;
    if (!plat::video::ReadBitmapSize(m_file.GetVideoFormat(0), plat::video::kBitmapHeaderSize, width, height) ||
        width <= 0 || height == 0)
        return false;
    m_width = width;
    m_height = std::abs(height);
    m_rowLength = plat::video::RowLength(m_width);
    if (!CreateFrameTexture()) return false;
    m_file.PlayAudio();
    m_playing = true;
    m_lastClock = plat::TickCount();
    return true;
}

int32_t CAviTexturePlayer::MakeTexture(uint32_t width, uint32_t height) {
    gfx::RenderDevice* device = VideoDevice(m_engine);
    if (!device) return plat::video::kFail;
    m_dynamic = (device->GetDeviceCaps().caps2 & gfx::caps::Caps2DynamicTextures) != 0;
    gfx::Texture* texture = nullptr;
    const gfx::Result made = gfx::CreateTexture(*device, width, height, 1, m_dynamic ? gfx::usage::Dynamic : 0,
                                                m_textureFormat, m_dynamic ? gfx::pool::Default : gfx::pool::Managed,
                                                &texture);
    if (gfx::Failed(made) || !texture) return gfx::Failed(made) ? int32_t(made) : plat::video::kFail;
    std::lock_guard<std::recursive_mutex> hold(m_frameLock);
    m_texture->ShareTexture(texture);
    texture->Release();
    gfx::Surface* top = nullptr;
    const gfx::Result surface = texture->GetSurfaceLevel(0, &top);
    if (gfx::Failed(surface) || !top) return gfx::Failed(surface) ? int32_t(surface) : plat::video::kFail;
    m_textureFormat = top->Format();
    top->Release();
    return plat::video::kOk;
}

bool CAviTexturePlayer::CreateFrameTexture() {
    if (MakeTexture(kTextureSide, kTextureSide) != plat::video::kOk) return false;
    m_texture->SetDimensions(kTextureSide, kTextureSide);
    return m_textureFormat == kFormatX8R8G8B8 || m_textureFormat == kFormatA1R5G5B5;
}

int CAviTexturePlayer::Update(uint8_t loop) { return m_fileBackEnd ? UpdateFile() : UpdateGraph(loop); }

int CAviTexturePlayer::UpdateFile() {
    const uint32_t now = plat::TickCount();
    m_position += int32_t(now - m_lastClock);
    bool frame = false;
    {
        std::lock_guard<std::recursive_mutex> hold(m_frameLock);
        m_pending = m_file.GetFrame(0, m_position, m_pendingSize);
        frame = m_pending != nullptr;
    }
    if (!frame && m_loop) {
        // The clock reading stays: the next step adds the time since it again.
        m_position = 0;
        m_file.RewindAudio();
        return 1;
    }
    m_lastClock = now;
    return frame ? 1 : 0;
}

int CAviTexturePlayer::UpdateGraph(uint8_t loop) {
    if (!m_graph) return 0;
    int32_t code = 0;
    if (m_graph->GetEvent(code, 0) && code == plat::video::kEventComplete) {
        if (loop) m_graph->PutCurrentPosition(0.0);
        else m_playing = false;
    }
    return 1;
}

bool CAviTexturePlayer::CopyFrameToTexture() {
    if (!m_pending) return false;
    // Only what the decoder really gave: rows beyond its buffer are not read.
    const size_t header = plat::video::kBitmapHeaderSize;
    if (m_pendingSize < header) {
        m_pending = nullptr;
        return false;
    }
    const uint32_t imageSize = uint32_t(m_pending[20]) | uint32_t(m_pending[21]) << 8 | uint32_t(m_pending[22]) << 16 |
                               uint32_t(m_pending[23]) << 24;
    const size_t bytes = std::min<size_t>(imageSize, m_pendingSize - header);
    m_rows.assign(m_pending + header, m_pending + header + bytes);
    const int rows = int(std::min<int64_t>(m_height, m_rowLength > 0 ? int64_t(bytes) / m_rowLength : 0));
    std::vector<uint8_t> swap(static_cast<size_t>(m_rowLength));
    for (int i = 0; i < rows / 2; ++i) {
        uint8_t* a = m_rows.data() + m_rowLength * i;
        uint8_t* b = m_rows.data() + m_rowLength * (rows - 1 - i);
        std::memcpy(swap.data(), a, swap.size());
        std::memcpy(a, b, swap.size());
        std::memcpy(b, swap.data(), swap.size());
    }
    std::lock_guard<std::recursive_mutex> hold(m_frameLock);
    gfx::Texture* texture = m_texture->GetTexture();
    gfx::LockedRect locked{};
    if (!texture || texture->LockRect(0, locked, m_dynamic ? gfx::lock::Discard : 0) != gfx::result::Ok) return false;
    // A clip larger than the texture is cut to it.
    if (m_textureFormat == kFormatX8R8G8B8)
        ConvertRowsToX8R8G8B8(m_rows.data(), m_rowLength, std::min<int>(rows, int(texture->Height())),
                              std::min<int>(m_width, int(texture->Width())), static_cast<uint8_t*>(locked.bits),
                              locked.pitch);
    if (texture->UnlockRect(0) != gfx::result::Ok) return false;
    m_pending = nullptr;
    return true;
}

float CAviTexturePlayer::GetDrawScale() const {
    if (m_width == 0 || m_height == 0) return 1.0f;
    NuvorCamera* camera = m_engine ? m_engine->GetCamera() : nullptr;
    if (!camera) return 1.0f;
    const float W = camera->GetViewportWidth(), H = camera->GetViewportHeight();
    if (float(m_width) < W && float(m_height) < H) return m_width > m_height ? W / float(m_width) : H / float(m_height);
    return 1.0f;
}

bool CAviTexturePlayer::OpenGraph(const char* path) {
    if (!path) return false;
    m_graph = std::make_unique<plat::VideoGraph>();
    int32_t result = plat::video::kOk;
    m_renderer = std::make_unique<CTextureAviRenderer>(this, m_engine, nullptr, &result);
    if (plat::video::Failed(result)) return false;
    if (plat::video::Failed(m_graph->AddRenderer(m_renderer.get(), "TEXTURERENDERER"))) return false;
    if (plat::video::Failed(m_graph->AddSourceFilter(std::string(path).substr(0, 259), "SOURCE"))) return false;
    if (!m_graph->FindPin("Output") || plat::video::Failed(m_graph->Render())) return false;
    return !plat::video::Failed(m_graph->Run());
}

// ---- CTextureAviRenderer ----

CTextureAviRenderer::CTextureAviRenderer(CAviTexturePlayer* player, Nuvor3D* engine, void*, int32_t* result)
    : m_player(player), m_engine(engine) {
    if (result) *result = plat::video::kOk;
}

int32_t CTextureAviRenderer::CheckMediaType(const plat::MediaType* type) {
    if (!type) return plat::video::kPointer;
    if (type->formatType != plat::video::kFormatVideoInfo) return plat::video::kInvalidArg;
    if (type->majorType != plat::video::kMajorVideo || type->subType != plat::video::kSubtypeRgb24)
        return plat::video::kFail;
    return plat::video::kOk;
}

int32_t CTextureAviRenderer::SetMediaType(const plat::MediaType* type) {
    int32_t width = 0, height = 0;
    if (!type || type->format.size() < size_t(plat::video::kVideoInfoSize) ||
        !plat::video::ReadBitmapSize(type->format.data() + plat::video::kVideoInfoHeaderOffset,
                                     plat::video::kBitmapHeaderSize, width, height) ||
        width <= 0 || height == 0 || width > 8192 || std::abs(height) > 8192)
        return plat::video::kInvalidArg;
    CAviTexturePlayer& p = *m_player;
    p.m_width = width;
    p.m_height = std::abs(height);
    p.m_rowLength = plat::video::RowLength(width);
    gfx::RenderDevice* device = VideoDevice(m_engine);
    if (!device) return plat::video::kFail;
    uint32_t w = uint32_t(p.m_width), h = uint32_t(p.m_height);
    if (device->GetDeviceCaps().textureCaps & kPow2TextureCaps) {
        w = SmallestPow2(p.m_width);
        h = SmallestPow2(p.m_height);
    }
    const int32_t made = p.MakeTexture(w, h);
    if (made != plat::video::kOk) return made;
    return p.m_textureFormat == CAviTexturePlayer::kFormatX8R8G8B8 ||
                   p.m_textureFormat == CAviTexturePlayer::kFormatA1R5G5B5
               ? plat::video::kOk
               : plat::video::kTypeNotAccepted;
}

int32_t CTextureAviRenderer::DoRenderSample(plat::MediaSample* sample) {
    if (!sample) return plat::video::kPointer;
    CAviTexturePlayer& p = *m_player;
    uint8_t* data = nullptr;
    std::lock_guard<std::recursive_mutex> hold(p.m_frameLock);
    gfx::Texture* texture = p.m_texture ? p.m_texture->GetTexture() : nullptr;
    if (!texture) return plat::video::kUnexpected;
    if (!sample->GetPointer(&data) || !data) return plat::video::kFail;
    gfx::LockedRect locked{};
    if (texture->LockRect(0, locked, p.m_dynamic ? gfx::lock::Discard : 0) != gfx::result::Ok) return plat::video::kFail;
    // Rows the sample really holds, within the texture.
    const int64_t held = p.m_rowLength > 0 ? int64_t(std::max(sample->GetSize(), 0)) / p.m_rowLength : 0;
    const int rows = int(std::min<int64_t>({int64_t(p.m_height), held, int64_t(texture->Height())}));
    const int width = std::min<int>(p.m_width, int(texture->Width()));
    if (p.m_textureFormat == CAviTexturePlayer::kFormatX8R8G8B8)
        ConvertRowsToX8R8G8B8(data, p.m_rowLength, rows, width, static_cast<uint8_t*>(locked.bits), locked.pitch);
    else if (p.m_textureFormat == CAviTexturePlayer::kFormatA1R5G5B5)
        ConvertRowsToA1R5G5B5(data, p.m_rowLength, rows, width, static_cast<uint8_t*>(locked.bits), locked.pitch);
    if (texture->UnlockRect(0) != gfx::result::Ok) return plat::video::kFail;
    p.m_playing = true;
    return plat::video::kOk;
}
