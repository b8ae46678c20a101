#pragma once
// Animated textures: a sequence of frame texture handles played once per second, from the time of
// the first query on.
#include <array>
#include <cstddef>
#include <vector>

struct NuvorTextureSequence {
    std::vector<std::array<int, 2>> frames;
};

class TextureSequencePlayer {
public:
    static constexpr std::array<int, 2> kNone{-1, -1};

    void SetSequence(const NuvorTextureSequence* sequence) {
        m_sequence = sequence;
        ResetStart();
    }
    const NuvorTextureSequence* GetSequence() const { return m_sequence; }
    void ResetStart() { m_started = false; }
    // The frame of (now - start) x count, modulo the count; the first query starts the clock and
    // answers frame 0. None without frames.
    std::array<int, 2> CurrentFrame(double now) {
        if (!m_sequence || m_sequence->frames.empty()) return kNone;
        if (!m_started) {
            m_started = true;
            m_start = now;
        }
        const size_t count = m_sequence->frames.size();
        const double position = (now - m_start) * double(count);
        const size_t index = position > 0.0 ? size_t(position) % count : 0;
        return m_sequence->frames[index];
    }

private:
    const NuvorTextureSequence* m_sequence = nullptr;
    bool m_started = false;
    double m_start = 0.0;
};
