/*
 * Turns sound files into 16-bit interleaved samples in two ways: DecodeSound decodes a whole clip
 * from memory, StreamDecoder a file piece by piece. Both try libsndfile first and turn to mpg123
 * when it cannot open the input. The callbacks at the top let libsndfile read a memory block as if
 * it were a file. NewMpegHandle serves both ways, so every mpg123 handle starts out limited to
 * signed 16-bit output, which the byte arithmetic further down relies on.
 */
#include "platform/SoundFile.h"

#include <mpg123.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace plat {

namespace {

// libsndfile reads the clip straight from memory.
struct MemoryStream {
    // Borrowed, not copied: the caller's bytes must outlive the SNDFILE that reads them.
    const uint8_t* data;
    sf_count_t size;
    sf_count_t position;
};

sf_count_t StreamLength(void* user) { return static_cast<MemoryStream*>(user)->size; }

// Any target from 0 to size is accepted, the end itself included. One outside gives -1 and leaves
// the position as it was.
sf_count_t StreamSeek(sf_count_t offset, int whence, void* user) {
    auto* s = static_cast<MemoryStream*>(user);
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s->position : s->size;
    sf_count_t target = base + offset;
    if (target < 0 || target > s->size) return -1;
    s->position = target;
    return s->position;
}

sf_count_t StreamRead(void* buffer, sf_count_t count, void* user) {
    auto* s = static_cast<MemoryStream*>(user);
    // A read across the end is cut short: with size 100 and position 90, asking for 64 gives 10.
    // At the end n is 0, which libsndfile takes as end of file.
    sf_count_t n = std::min(count, s->size - s->position);
    if (n <= 0) return 0;
    std::memcpy(buffer, s->data + s->position, size_t(n));
    s->position += n;
    return n;
}

sf_count_t StreamWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t StreamTell(void* user) { return static_cast<MemoryStream*>(user)->position; }

// Decoded clips longer than this are refused (a broken header could claim anything).
constexpr sf_count_t kMaxFrames = sf_count_t(48000) * 60 * 30;

// Accepts an ID3 tag or an MPEG frame sync, eleven set bits: 0xFF, then a byte whose top three
// bits are set, so FF FB passes (FB & E0 = E0). Such a short pattern can occur in other data, so
// it is only asked after libsndfile has refused the clip.
bool LooksLikeMpeg(const uint8_t* data, size_t size) {
    if (size >= 3 && std::memcmp(data, "ID3", 3) == 0) return true;
    return size >= 2 && data[0] == 0xFF && (data[1] & 0xE0) == 0xE0;
}

void InitMpg123Once() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

// An mpg123 handle giving native 16-bit samples at the file's own rate and channel count.
mpg123_handle* NewMpegHandle() {
    InitMpg123Once();
    int err = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h) return nullptr;
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Clears the accepted formats first, so that only those added in the loop remain.
    mpg123_format_none(h);
    for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
        mpg123_format(h, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    return h;
}

// Pull loop: mpg123_read runs until it asks for more input, then gets up to 64 KiB of the clip. It
// ends when mpg123 reports the end or wants more after the last byte was fed.
bool DecodeMpeg(const uint8_t* data, size_t size, SoundClip& out, std::string& error) {
    mpg123_handle* h = NewMpegHandle();
    if (!h || mpg123_open_feed(h) != MPG123_OK) {
        if (h) mpg123_delete(h);
        error = "mp3 decoder unavailable";
        return false;
    }
    bool ok = true;
    size_t fed = 0;
    std::vector<uint8_t> chunk(16384);
    while (ok) {
        size_t done = 0;
        int r = mpg123_read(h, chunk.data(), chunk.size(), &done);
        if (r == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(h, &rate, &channels, &encoding);
            // A clip has a single rate and channel count, so a second, different format fails.
            // Repeating the same one is harmless.
            if (out.channels != 0 && (out.channels != channels || out.sampleRate != rate)) {
                error = "mp3 changes its format";
                ok = false;
            }
            out.channels = channels;
            out.sampleRate = int(rate);
            continue;
        }
        // Samples are stored before the result code is looked at, because a read that ends in
        // NEED_MORE or DONE can still deliver some.
        if (done > 0) {
            const size_t n = done / 2;
            const size_t at = out.samples.size();
            // The limit counts samples, not frames: two for each of kMaxFrames, whatever the
            // channel count.
            if (at + n > size_t(kMaxFrames) * 2) {
                error = "sound file too long";
                ok = false;
                break;
            }
            out.samples.resize(at + n);
            std::memcpy(out.samples.data() + at, chunk.data(), n * 2);
        }
        if (r == MPG123_NEED_MORE) {
            if (fed >= size) break;
            const size_t step = std::min<size_t>(65536, size - fed);
            mpg123_feed(h, data + fed, step);
            fed += step;
        } else if (r == MPG123_DONE) {
            break;
        } else if (r != MPG123_OK) {
            error = std::string("unreadable mp3: ") + mpg123_strerror(h);
            ok = false;
        }
    }
    mpg123_delete(h);
    if (ok && (out.channels < 1 || out.channels > 2 || out.Frames() == 0)) {
        error = "sound file has no usable samples";
        ok = false;
    }
    // A failure part way leaves no half-decoded clip behind.
    if (!ok) out = SoundClip{};
    return ok;
}

}  // namespace

bool DecodeSound(const uint8_t* data, size_t size, SoundClip& out, std::string& error) {
    out = SoundClip{};
    if (!data || size == 0) {
        error = "empty sound file";
        return false;
    }
    MemoryStream stream{data, sf_count_t(size), 0};
    SF_VIRTUAL_IO io{&StreamLength, &StreamSeek, &StreamRead, &StreamWrite, &StreamTell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &stream);
    if (!file) {
        if (LooksLikeMpeg(data, size)) return DecodeMpeg(data, size, out, error);
        // With no handle to ask, a null argument gives the reason the last open failed.
        error = std::string("unreadable sound file: ") + sf_strerror(nullptr);
        return false;
    }
    bool ok = true;
    if (info.channels < 1 || info.channels > 2) {
        error = "unsupported channel count " + std::to_string(info.channels);
        ok = false;
    } else if (info.samplerate <= 0 || info.frames <= 0 || info.frames > kMaxFrames) {
        error = "sound file has no usable samples";
        ok = false;
    }
    if (ok) {
        out.channels = info.channels;
        out.sampleRate = info.samplerate;
        out.samples.resize(size_t(info.frames) * size_t(info.channels));
        sf_count_t got = sf_readf_short(file, out.samples.data(), info.frames);
        if (got <= 0) {
            error = "sound file has no usable samples";
            ok = false;
        } else {
            // Keeps what was really decoded: if the header claims 1000 stereo frames and 600
            // arrive, 2000 samples shrink to 1200.
            out.samples.resize(size_t(got) * size_t(info.channels));
        }
    }
    sf_close(file);
    if (!ok) out = SoundClip{};
    return ok;
}

bool StreamDecoder::Open(const std::string& realPath) {
    Close();
    SF_INFO info{};
    m_sf = sf_open(realPath.c_str(), SFM_READ, &info);
    if (m_sf) {
        if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
            Close();
            return false;
        }
        m_channels = info.channels;
        m_rate = info.samplerate;
        return true;
    }
    m_mpg = NewMpegHandle();
    long rate = 0;
    int channels = 0, encoding = 0;
    if (!m_mpg || mpg123_open(m_mpg, realPath.c_str()) != MPG123_OK ||
        mpg123_getformat(m_mpg, &rate, &channels, &encoding) != MPG123_OK || channels < 1 || channels > 2 ||
        rate <= 0) {
        // A decoder that did not open reads nothing: Read and Rewind see no file.
        Close();
        return false;
    }
    // Pins the output to the format just found, so that m_channels and m_rate hold for the whole
    // stream and Read's buffer arithmetic stays right.
    mpg123_format_none(m_mpg);
    mpg123_format(m_mpg, rate, channels, MPG123_ENC_SIGNED_16);
    m_channels = channels;
    m_rate = int(rate);
    return true;
}

size_t StreamDecoder::Read(int16_t* out, size_t frames) {
    if (m_sf) {
        const sf_count_t got = sf_readf_short(m_sf, out, sf_count_t(frames));
        return got > 0 ? size_t(got) : 0;
    }
    if (!m_mpg) return 0;
    size_t total = 0;
    while (total < frames) {
        size_t done = 0;
        // mpg123 counts bytes: 1024 stereo frames ask for 4096, and 4096 bytes done make 1024
        // frames again.
        const int r = mpg123_read(m_mpg, reinterpret_cast<unsigned char*>(out + total * size_t(m_channels)),
                                  (frames - total) * size_t(m_channels) * 2, &done);
        total += done / (2 * size_t(m_channels));
        // A format notice is not the end of the stream, so reading goes on.
        if (r == MPG123_NEW_FORMAT) continue;
        if (r != MPG123_OK || done == 0) break;
    }
    return total;
}

bool StreamDecoder::Rewind() {
    if (m_sf) return sf_seek(m_sf, 0, SEEK_SET) == 0;
    return m_mpg && mpg123_seek(m_mpg, 0, SEEK_SET) >= 0;
}

// Can be called repeatedly: the pointers are cleared, so Open, its failure paths and the
// destructor may all call it without freeing twice.
void StreamDecoder::Close() {
    if (m_sf) sf_close(m_sf);
    if (m_mpg) {
        mpg123_close(m_mpg);
        mpg123_delete(m_mpg);
    }
    m_sf = nullptr;
    m_mpg = nullptr;
    m_channels = m_rate = 0;
}

}  // namespace plat
