#pragma once
// Animated textures. The engine root keeps one set of named sequences, each a list of frame
// textures read from a list file under the bitmap folder; the users (render controls of meshes,
// the effect engine) hold a player that picks the frame of the moment, one pass through all
// frames per second.
#include "EngineLib/Src/actor/NuvorBaseResource.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class Nuvor3D;

struct TextureSequence {
    std::string name;
    int32_t frameCount = 0;
    // Frame i at index i; the null handle stands for a frame whose texture could not be made.
    std::vector<ResHandle> frames;
};

class NuvorTextureSequence {
public:
    // Frame names of a list are shorter than this.
    static constexpr int32_t kFrameNameSize = 200;
    // Resource kind and load kind of the frame textures.
    static constexpr int32_t kFrameKind = 160, kFrameLoadKind = 3;

    explicit NuvorTextureSequence(Nuvor3D* root);
    // Gives every frame texture back to the resource manager.
    ~NuvorTextureSequence();
    NuvorTextureSequence(const NuvorTextureSequence&) = delete;
    NuvorTextureSequence& operator=(const NuvorTextureSequence&) = delete;

    // Loads the sequence unless the set holds one of that name. The list file is
    // <bitmap folder>\<folder>\<name>; its frames lie beside it. A missing list gives an empty
    // sequence.
    void LoadSequence(const std::string& name, const std::string& folder);
    // By name, compared with its case; null when never loaded.
    const TextureSequence* FindSequence(const std::string& name) const;
    size_t GetCount() const;

private:
    void Load(TextureSequence& sequence, const std::string& name, const std::string& folder) const;

    Nuvor3D* m_root;
    // Loader threads make actor cores (and so load sequences) while the main thread draws.
    mutable std::mutex m_lock;
    std::map<std::string, std::unique_ptr<TextureSequence>> m_sequences;
};

class TextureSequencePlayer {
public:
    TextureSequencePlayer() = default;
    TextureSequencePlayer(const TextureSequence* sequence, int32_t value) { Assign(sequence, value); }

    // Points the player at a sequence and restarts it.
    void Assign(const TextureSequence* sequence, int32_t value);
    // The frame of the moment on the performance clock.
    ResHandle GetFrame();
    // The frame at `now` (seconds): the first call starts the player and answers frame 0, later
    // ones frame (now - start) x count, modulo the count. The null handle without frames.
    ResHandle GetFrameAt(double now);

    const TextureSequence* GetSequence() const { return m_sequence; }
    int32_t GetValue() const { return m_value; }

private:
    const TextureSequence* m_sequence = nullptr;
    bool m_started = false;
    double m_start = 0.0;
    int32_t m_counter = 0;
    int32_t m_value = 0;
};
