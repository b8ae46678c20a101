/*
 * Reads named lists of frame textures from disk and picks the frame to show from elapsed time. A
 * load fills one sequence under the set's mutex: first the frame count, then the names, then one
 * resource handle per name. The set owns the sequences and releases their handles when it is
 * destroyed; a player only borrows a pointer, so the set has to outlive its players. Each player
 * keeps its own start time, so two players on one sequence can show different frames.
 */
#include "EngineLib/Src/render/NuvorTextureSequence.h"

#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "app/base/StringFormat.h"
#include "app/base/TamFileSystem.h"
#include "app/base/TamFormat.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"

#include <cctype>

namespace {

const char* const kTextureSequenceSource = "EngineLib\\Src\\render\\NuvorTextureSequence.cpp";

}  // namespace

NuvorTextureSequence::NuvorTextureSequence(Nuvor3D* root) : m_root(root) {}

NuvorTextureSequence::~NuvorTextureSequence() {
    std::lock_guard<std::mutex> lock(m_lock);
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    for (auto& [name, sequence] : m_sequences) {
        // Without a resource manager the handles are dropped unreleased, and only the sequences
        // themselves are freed.
        if (!sequence || !resources) continue;
        for (const ResHandle& frame : sequence->frames)
            if (!frame.IsNull()) resources->RemoveResource(frame);
    }
    m_sequences.clear();
}

void NuvorTextureSequence::LoadSequence(const std::string& name, const std::string& folder) {
    // Held through the load: two loaders asking for one sequence read it once.
    std::lock_guard<std::mutex> lock(m_lock);
    std::unique_ptr<TextureSequence>& slot = m_sequences[name];
    // The slot stays even when the load below finds nothing, so a failed name is not tried again,
    // not even with another folder.
    if (slot) return;
    slot = std::make_unique<TextureSequence>();
    Load(*slot, name, folder);
}

const TextureSequence* NuvorTextureSequence::FindSequence(const std::string& name) const {
    std::lock_guard<std::mutex> lock(m_lock);
    auto found = m_sequences.find(name);
    return found == m_sequences.end() ? nullptr : found->second.get();
}

size_t NuvorTextureSequence::GetCount() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_sequences.size();
}

void NuvorTextureSequence::Load(TextureSequence& sequence, const std::string& name, const std::string& folder) const {
    sequence.name = name;
    CTamFileSystem* files = CTamFileSystem::GetInstance();
    // The list and its frames lie in the bitmap folder; names that would leave it load nothing.
    if (!m_root || !files || !plat::IsContainedRelativePath(name) || !plat::IsContainedRelativePath(folder)) return;
    // The root's bitmap-path buffer is shared; loader threads build their own.
    const std::string base = std::string(m_root->GetRootPath()) + "\\bitmaps\\" + folder + "\\";
    const std::string listPath = base + name;
    TamFileHandle* list = files->Open(listPath.c_str());
    if (!list) return;
    int32_t count = 0;
    const int32_t size = files->GetSize(list);
    // Every frame name takes at least its 4-byte length.
    if (!files->ReadInt(list, &count) || count < 0 || count > (size - 4) / 4) {
        NuvorException(10, StringFormat("%s : frame count %d is past the end of the file", listPath.c_str(), count),
                       "no function info", kTextureSequenceSource, __LINE__);
        files->Close(list);
        return;
    }
    sequence.frames.reserve(size_t(count));
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    for (int32_t i = 0; i < count; ++i) {
        char frameName[kFrameNameSize];
        int32_t needed = 0;
        if (!files->ReadString(list, frameName, kFrameNameSize, &needed)) {
            NuvorException(10, StringFormat("%s : frame %d has no readable name", listPath.c_str(), i),
                           "no function info", kTextureSequenceSource, __LINE__);
            // The position of the next name is unknown now, so the load stops but keeps the frames
            // read so far.
            break;
        }
        ResHandle handle;
        if (resources && plat::IsContainedRelativePath(frameName)) {
            ResCreateParams params;
            params.path = tam::LowerCase(base + frameName);
            params.kind = kFrameKind;
            params.loadKind = kFrameLoadKind;
            handle = resources->GetResHandle(params);
        }
        if (handle.IsNull()) NuvorException(10, "texture creation failed!", "no function info", kTextureSequenceSource, __LINE__);
        // A null handle is pushed too, so later frames keep their index and the length of the
        // cycle does not change.
        sequence.frames.push_back(handle);
    }
    files->Close(list);
    // May be less than the count in the file when a name could not be read; the early returns
    // above leave it 0.
    sequence.frameCount = int32_t(sequence.frames.size());
}

// ---- player ----

void TextureSequencePlayer::Assign(const TextureSequence* sequence, int32_t value) {
    m_sequence = sequence;
    m_value = value;
    m_started = false;
    m_start = 0.0;
    m_counter = 0;
}

ResHandle TextureSequencePlayer::GetFrame() {
    // Both values become double before the division, which keeps the fractions of a second that
    // the frame choice depends on.
    return GetFrameAt(double(plat::PerfCounter()) / double(plat::PerfFrequency()));
}

ResHandle TextureSequencePlayer::GetFrameAt(double now) {
    if (!m_sequence || m_sequence->frames.empty()) return ResHandle::Null();
    const auto& frames = m_sequence->frames;
    if (!m_started) {
        m_started = true;
        m_start = now;
        m_counter = 0;
        return frames[0];
    }
    // With 8 frames, 1.3 seconds after the start gives 10.4, cut to 10, and 10 % 8 shows frame 2.
    // The upper bound in the test below keeps the cast within int64_t, and a NaN fails both
    // comparisons and ends at frame 0.
    const double position = (now - m_start) * double(frames.size());
    // Truncated toward zero; a clock that went back answers frame 0.
    const int64_t index = position > 0.0 && position < 9.0e18 ? int64_t(position) % int64_t(frames.size()) : 0;
    return frames[size_t(index)];
}
