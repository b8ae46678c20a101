/*
 * Reads a skeleton file into a list of bones and works out where each bone reached from a root
 * stands in model space. Create and Recreate open the file and pass it to Load, which checks the
 * header, reads the bones one by one, has LinkBones turn parent and child names into ids, and then
 * lets ComputeRootStates combine the transforms from the roots down. A bone's id is its position
 * in m_bones, while m_bonesByName serves the lookups by name. Load appends to what is there, so a
 * filled skeleton must be unloaded before it is read again.
 */
#include "EngineLib/Src/actor/NuvorCoreSkeleton.h"

#include "EngineLib/Src/actor/NuvorCoreBone.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/actor/RenderControl.h"
#include "EngineLib/Src/render/NuvorException.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace {

const char* const kCoreSkeletonSource = "EngineLib\\Src\\actor\\coreskeleton.cpp";
const char* const kCreateFunction = "NuvorCoreSkeleton::Create";
// Stands in the parent field of a root bone; Load, LinkBones and ComputeRootStates recognise roots
// by this text.
const char* const kNoParent = "NoParent";
// The smallest bone record: empty name, seven floats, empty parent name, no children.
constexpr int32_t kMinBoneRecord = 4 + 7 * 4 + 4 + 4;

// Packs two letters into the upper half of an int: 'a' (0x61) and 'm' (0x6D) give 0x616D0000. The
// lower 16 bits stay zero, so no code can equal -1, which GetBodyCode uses for "none". The shifts
// are done unsigned to keep clear of signed overflow.
constexpr int32_t Code(char first, char second) {
    return int32_t(uint32_t(uint8_t(first)) << 24 | uint32_t(uint8_t(second)) << 16);
}

// The lower-body names of each body code after the common ones. "name{01-19}" stands for every
// name from name01 to name19, numbered with the digits of the bounds.
struct BodySet {
    int32_t code;
    std::vector<const char*> names;
};

// Built on the first call and kept for the life of the process, so the pointers FindBodySet
// returns stay valid. An entry with an empty list is still a known body: it gets the common names
// alone.
const std::vector<BodySet>& BodySets() {
    static const std::vector<BodySet> sets = {
        {Code('a', 'm'), {"am_skirtbone{00-19}"}},
        {Code('a', 'w'),
         {"Bone_skirt_f_{01-03}", "Bone_skirt_k_{01-03}", "Bone_skirt_l_{01-03}", "Bone_skirt_r_{01-03}",
          "Bip01 Spine"}},
        {Code('d', 'd'),
         {"Bip01 L HorseLink", "pinna_Lleg_bone01", "pinna_Lleg_bone02", "Bip01 R HorseLink", "Bip01 R Toe01",
          "pinna_Rleg_bone01", "pinna_Rleg_bone02", "tail_bone{01-04}", "Bip01 Spine"}},
        {Code('d', 'm'), {"sk_B{01-03}", "sk_FL{01-04}", "sk_FR{01-04}", "sk_L{01-03}", "sk_R{01-03}", "Bip01 Spine"}},
        {Code('d', 'w'), {"sk_Bone{01-17}", "Bip01 Spine"}},
        {Code('e', 'm'), {}},
        {Code('e', 'w'),
         {"Bone_skirt_L01", "Bone_skirt_L02", "Bone_skirt_L03", "Dummy05_skirt", "Dummy03_skirt", "Dummy02_skirt",
          "Bone_skirt_L04", "Bone_skirt_L05", "Bone_skirt_L06", "Dummy10_skirt", "Dummy07_skirt", "Dummy09_skirt",
          "Bone_skirt_R01", "Bone_skirt_R02", "Bone_skirt_R03", "Dummy06_skirt", "Dummy04_skirt", "Dummy01_skirt",
          "Bone_skirt_R04", "Bone_skirt_R05", "Bone_skirt_R06", "Dummy11_skirt", "Dummy08_skirt", "Dummy12_skirt",
          "Bip01 Spine"}},
        {Code('k', 'm'), {"sk_B{00-03}", "sk_L{00-03}", "sk_R{00-03}", "sk_f{00-02}", "Bip01 Spine"}},
        {Code('k', 'w'),
         {"Bone_skirt_F{01-03}", "Bone_skirt_L{01-03}", "Bone_skirt_R{01-03}", "Bone_skirt_k{01-03}", "Bip01 Spine"}},
        {Code('n', 'm'), {"Bone_skirt{00-05}", "Bip01 Spine"}},
        {Code('n', 'w'),
         {"Bone_skirt_F01", "Bone_skirt_L{01-03}", "Bone_skirt_R{01-03}", "Bone_skirt_k01", "Bone_skirt_k02",
          "Bip01 Spine"}},
        {Code('w', 'm'), {}},
        {Code('w', 'w'), {"Bone_skirt{00-35}", "Bip01 Spine"}},
        {Code('z', 'm'), {"sk_B{00-02}", "sk_L{00-02}", "sk_R{00-02}", "sk_f{00-02}"}},
        {Code('z', 'w'), {"Bone_skirt_F{01-03}", "Bone_skirt_L{01-03}", "Bone_skirt_R{01-03}", "Bone_skirt_k{01-03}"}},
    };
    return sets;
}

// Added for every known body code, ahead of the names from its own set.
const char* const kCommonLowerBody[] = {"Bip01 Pelvis", "Bip01 L Thigh", "Bip01 L Calf", "Bip01 L Foot",
                                        "Bip01 L Toe0", "Bip01 L Toe0Nub", "Bip01 R Thigh", "Bip01 R Calf",
                                        "Bip01 R Foot", "Bip01 R Toe0", "Bip01 R Toe0Nub", "E_Etc_bone04",
                                        "E_Etc_bone05", "Bip01"};

const BodySet* FindBodySet(int32_t code) {
    for (const BodySet& set : BodySets())
        if (set.code == code) return &set;
    return nullptr;
}

// One entry of a body set, its range written out.
void ExpandName(const std::string& entry, std::vector<std::string>& out) {
    const size_t open = entry.find('{');
    if (open == std::string::npos) {
        out.push_back(entry);
        return;
    }
    const size_t dash = entry.find('-', open);
    const std::string prefix = entry.substr(0, open);
    const std::string from = entry.substr(open + 1, dash - open - 1);
    // stoi stops at the closing brace, so "17}" reads as 17. Nothing after the brace is used,
    // which means a range has to stand at the end of its entry.
    const int last = std::stoi(entry.substr(dash + 1));
    for (int n = std::stoi(from); n <= last; ++n) {
        std::string number = std::to_string(n);
        // Pads to the width of the lower bound: "sk_Bone{01-17}" turns n = 1 into "01" and yields
        // sk_Bone01 to sk_Bone17, 17 names in all. Without the zeros, the names would not match
        // the bones in the file.
        if (number.size() < from.size()) number.insert(0, from.size() - number.size(), '0');
        out.push_back(prefix + number);
    }
}

void FreeBone(NuvorCoreBone* bone) {
    if (!bone) return;
    bone->childNames.clear();
    bone->childIds.clear();
    delete bone;
}

}  // namespace

NuvorCoreSkeleton::~NuvorCoreSkeleton() {
    Unload();
}

// The result is false in every case, so a caller can report and fail in one statement.
bool NuvorCoreSkeleton::Fail(const std::string& text, const char* function, int32_t line) {
    NuvorException(8, text, function, kCoreSkeletonSource, line);
    return false;
}

// Registration comes last, so the manager is never given a skeleton whose file failed to load; its
// answer becomes the result, and a missing manager counts as failure.
bool NuvorCoreSkeleton::Create(uint32_t word1, uint32_t word2, const ResCreateParams& params) {
    if (!NuvorBaseResource::Create(word1, word2, params)) return Fail(params.path, kCreateFunction, __LINE__);
    m_handle = ResHandle(word1, word2);
    EngineMemoryFile file;
    // An unopened file is still handed to Load: it fails at the magic with the box.
    if (!file.Open(m_path.c_str())) NuvorException(8, m_path + " failed to load!", kCreateFunction, kCoreSkeletonSource, __LINE__);
    const bool loaded = Load(file, 0);
    file.Close();
    if (!loaded) return false;
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    return manager && manager->RegisterResource(m_handle, this);
}

bool NuvorCoreSkeleton::Recreate() {
    EngineMemoryFile file;
    if (!file.Open(m_path.c_str()))
        NuvorException(8, m_path + " failed to recreate!", "NuvorCoreSkeleton::ReCreate", kCoreSkeletonSource, __LINE__);
    // Taken after the file is opened and held across both Unload and Load, so that IsEmpty, which
    // takes the same lock, cannot see the skeleton half rebuilt.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Needed because Load appends to m_bones and BuildLowerBodySet leaves a filled set alone. The
    // old bones are gone from here on, even if the new read fails.
    Unload();
    const bool loaded = Load(file, 0);
    file.Close();
    return loaded;
}

// For callers that do not hold m_lock, as Unload itself takes no lock. The mutex is recursive, so
// a thread that already holds it may call this too.
void NuvorCoreSkeleton::UnloadLocked() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    Unload();
}

void NuvorCoreSkeleton::ReleaseLocked() { UnloadLocked(); }

bool NuvorCoreSkeleton::IsEmpty() {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_bonesByName.empty();
}

bool NuvorCoreSkeleton::Unload() {
    // The list holds every bone, a second one of a name too; the map only the first of each.
    for (NuvorCoreBone* bone : m_bones) FreeBone(bone);
    m_bones.clear();
    // clear() keeps the capacity; this asks the vector to give the memory back as well.
    m_bones.shrink_to_fit();
    m_bonesByName.clear();
    m_rootNames.reset();
    m_rootIds.reset();
    m_rootCount = 0;
    // Marks that no file is loaded; Load sets the real version once the header has passed its
    // check.
    m_version = -1;
    // A pooled skeleton may next read a file of another body kind.
    m_lowerBodySet.clear();
    return true;
}

// Out-of-range ids give null, including the -1 that stands for "no parent" or a child not linked
// yet, so callers can pass stored ids unchecked.
NuvorCoreBone* NuvorCoreSkeleton::GetBone(int32_t id) const {
    return id >= 0 && id < int32_t(m_bones.size()) ? m_bones[size_t(id)] : nullptr;
}

// If several bones share a name, this finds the one that came first in the file.
NuvorCoreBone* NuvorCoreSkeleton::FindBone(const std::string& name) const {
    auto found = m_bonesByName.find(name);
    return found == m_bonesByName.end() ? nullptr : found->second;
}

// Derives the body code from a file name of exactly two letters, ignoring case. For "data\AM.csf"
// the backslash is at 4 and the dot at 7, so the base is the two characters from 5, "AM", and the
// result is the code of 'a','m'. Longer names and pairs without a body set give -1.
int32_t NuvorCoreSkeleton::GetBodyCode(const std::string& path) {
    if (path.empty()) return -1;
    const size_t slashAt = path.rfind('\\');
    const size_t dotAt = path.rfind('.');
    // With no backslash the value is -1, which makes the base start at position 0 in the substr
    // below.
    const long slash = slashAt == std::string::npos ? -1 : long(slashAt);
    const long dot = dotAt == std::string::npos ? -1 : long(dotAt);
    // Covers a path without a dot, and one whose last dot belongs to a directory name; either way
    // there is no extension to cut off.
    if (dot <= slash) return -1;
    const std::string base = path.substr(size_t(slash + 1), size_t(dot - slash - 1));
    if (base.size() != 2) return -1;
    const int32_t code = Code(char(std::tolower(uint8_t(base[0]))), char(std::tolower(uint8_t(base[1]))));
    return FindBodySet(code) ? code : -1;
}

// Fills the set only once: a set already filled is kept until Unload clears it. Each name is
// stored with the mark 0, and emplace ignores a name that occurs twice.
void NuvorCoreSkeleton::BuildLowerBodySet(int32_t code) {
    const BodySet* set = FindBodySet(code);
    if (!set || !m_lowerBodySet.empty()) return;
    for (const char* name : kCommonLowerBody) m_lowerBodySet.emplace(name, 0);
    std::vector<std::string> names;
    for (const char* entry : set->names) ExpandName(entry, names);
    for (const std::string& name : names) m_lowerBodySet.emplace(name, 0);
}

bool NuvorCoreSkeleton::Load(EngineMemoryFile& file, uint32_t) {
    const std::string failed = m_path + " failed to load!";
    char magic[4] = {};
    // All four bytes are compared, the closing zero included, which is why this is memcmp and not
    // a string comparison.
    if (!file.Read(magic, 4) || std::memcmp(magic, "CSF\0", 4) != 0) {
        ShowLastErrorBox();
        return Fail(failed, kCreateFunction, __LINE__);
    }
    uint32_t version = 0;
    // Reading the version as unsigned turns a negative one into a huge number, which the upper
    // bound then rejects.
    if (!file.ReadUInt(&version) || version < uint32_t(kMinVersion) || version > uint32_t(kMaxVersion))
        return Fail(failed, kCreateFunction, __LINE__);
    // Must be set before the first LoadCoreBone call, which uses it to decide how many floats a
    // bone record has.
    m_version = int32_t(version);
    int32_t count = 0;
    // Bone ids are 16-bit, and every bone takes at least its smallest record.
    if (!file.ReadInt(&count) || count <= 0 || count > 32767 || count > file.BytesLeft() / kMinBoneRecord) {
        // No bone exists yet at this point, so resetting the version is all the undoing needed.
        m_version = -1;
        return Fail(failed, kCreateFunction, __LINE__);
    }
    // The name comes from the opened file. If it gives no known code, the bones are not looked up
    // in the lower-body set at all.
    const int32_t code = GetBodyCode(file.m_Name);
    if (code != -1) BuildLowerBodySet(code);

    std::vector<std::pair<std::string, int16_t>> roots;
    m_bones.reserve(size_t(count));
    for (int32_t id = 0; id < count; ++id) {
        NuvorCoreBone* bone = LoadCoreBone(file);
        if (!bone) {
            Destroy();
            return false;
        }
        bone->skeleton = this;
        // Ids follow file order and match the position push_back gives the bone below; GetBone
        // depends on that. The limit of 32767 bones makes 32766 the highest id, which fits in 16
        // bits.
        bone->id = int16_t(id);
        if (code != -1) {
            auto marked = m_lowerBodySet.find(bone->name);
            if (marked != m_lowerBodySet.end()) bone->lowerBodyMark = marked->second;
        }
        // From here the list owns the bone, and Unload frees it through the list.
        m_bones.push_back(bone);
        // emplace does not overwrite, so the first bone of a name keeps the map entry.
        m_bonesByName.emplace(bone->name, bone);
        if (bone->parentName == kNoParent) roots.emplace_back(bone->name, bone->id);
    }
    m_rootCount = int32_t(roots.size());
    if (m_rootCount > 0) {
        m_rootNames = std::make_unique<std::string[]>(roots.size());
        m_rootIds = std::make_unique<int16_t[]>(roots.size());
        for (size_t i = 0; i < roots.size(); ++i) {
            m_rootNames[i] = roots[i].first;
            m_rootIds[i] = roots[i].second;
        }
    }
    // A link to a bone the file does not hold would leave the pose without its parent.
    if (!LinkBones()) {
        Destroy();
        return false;
    }
    // Has to follow LinkBones, because the walk goes through the child ids filled in there.
    ComputeRootStates();
    return true;
}

// Reads one bone record and passes the new bone to the caller, who then owns it. On failure it
// returns null and has already freed any bone it allocated.
NuvorCoreBone* NuvorCoreSkeleton::LoadCoreBone(EngineMemoryFile& file) {
    const std::string failed = m_path + " failed to load!";
    std::string name, parentName;
    float values[14] = {};
    // Newer versions store a second translation and rotation, the bone-space pair. For older ones
    // values[7] to values[13] keep their initial zeros, and the bone-space fields are filled with
    // those.
    const int floats = m_version > kBoneSpaceVersion ? 14 : 7;
    if (!file.ReadStdString(name)) return nullptr;
    for (int i = 0; i < floats; ++i)
        if (!file.ReadFloat(&values[i])) return nullptr;
    // All fixed fields are read before a bone is allocated, so the early returns up to here have
    // nothing to free.
    if (!file.ReadStdString(parentName)) return nullptr;
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    NuvorCoreBone* bone = manager ? manager->GetCoreBonePool().Alloc() : nullptr;
    if (!bone) {
        Fail(failed, kCreateFunction, __LINE__);
        return nullptr;
    }
    bone->name = name;
    bone->parentName = parentName;
    bone->translation = gfx::Vector3(values[0], values[1], values[2]);
    bone->rotation = gfx::Quaternion(values[3], values[4], values[5], values[6]);
    bone->boneSpaceTranslation = gfx::Vector3(values[7], values[8], values[9]);
    bone->boneSpaceRotation = gfx::Quaternion(values[10], values[11], values[12], values[13]);
    int32_t childCount = 0;
    // A name takes at least 4 bytes, so with 12 bytes left a count above 3 cannot be real.
    // Checking first keeps a damaged count from causing a huge allocation below.
    if (!file.ReadInt(&childCount) || childCount < 0 || childCount > file.BytesLeft() / 4) {
        FreeBone(bone);
        Fail(failed, kCreateFunction, __LINE__);
        return nullptr;
    }
    bone->childCount = childCount;
    bone->childNames.assign(size_t(childCount), std::string());
    // -1 means not linked; LinkBones replaces it with the child's id.
    bone->childIds.assign(size_t(childCount), int16_t(-1));
    for (int32_t i = 0; i < childCount; ++i) {
        // The root marker is refused as a child name, since it stands for the absence of a bone.
        if (!file.ReadStdString(bone->childNames[size_t(i)]) || bone->childNames[size_t(i)] == kNoParent) {
            FreeBone(bone);
            Fail(failed, kCreateFunction, __LINE__);
            return nullptr;
        }
    }
    return bone;
}

// Resolves names to ids once all bones are read, because a record may name bones that come later
// in the file. It walks the name map, so a second bone of the same name is not linked. A broken
// link does not stop the loop: each one is reported, and the result stays false from the first on.
bool NuvorCoreSkeleton::LinkBones() {
    bool linked = true;
    for (auto& [name, bone] : m_bonesByName) {
        if (bone->parentName == kNoParent) {
            bone->parentId = -1;
        } else if (NuvorCoreBone* parent = FindBone(bone->parentName)) {
            bone->parentId = parent->id;
        } else {
            linked = Fail(m_path + " failed to load!", "Bone Name Invalid", __LINE__);
        }
        for (int32_t i = 0; i < bone->childCount; ++i) {
            if (NuvorCoreBone* child = FindBone(bone->childNames[size_t(i)])) {
                bone->childIds[size_t(i)] = child->id;
            } else {
                linked = Fail(m_path + " failed to load!", "Bone Name Invalid", __LINE__);
            }
        }
    }
    return linked;
}

void NuvorCoreSkeleton::ComputeRootStates() {
    // Depth first from each root, without recursion (chains may be long) and each bone once
    // (child lists of a damaged file may loop).
    std::vector<uint8_t> done(m_bones.size(), 0);
    // Bones still to visit, used as a stack; it is empty again before the next root is taken.
    std::vector<NuvorCoreBone*> pending;
    for (int32_t r = 0; r < m_rootCount; ++r) {
        // Looks the root up by name, so two roots of one name lead to the same bone; the second
        // visit ends at the done check.
        NuvorCoreBone* root = FindBone(m_rootNames[size_t(r)]);
        if (root) pending.push_back(root);
        while (!pending.empty()) {
            NuvorCoreBone* bone = pending.back();
            pending.pop_back();
            // A bone named in more than one child list is pushed more than once, and only its
            // first visit counts.
            if (done[size_t(bone->id)]) continue;
            done[size_t(bone->id)] = 1;
            NuvorCoreBone* parent = bone->parentName == kNoParent ? nullptr : FindBone(bone->parentName);
            if (!parent) {
                // Without a parent, the bone's own transform is already its absolute one.
                bone->absoluteTranslation = bone->translation;
                bone->absoluteRotation = bone->rotation;
            } else {
                // RotateByQuaternion changes the vector in place, so it works on a copy and the
                // bone's local translation is preserved.
                gfx::Vector3 turned = bone->translation;
                turned.RotateByQuaternion(parent->absoluteRotation);
                // The child's offset is turned by the parent's absolute rotation and then added to
                // the parent's position. With an unrotated parent at (10, 0, 0) and an offset of
                // (0, 5, 0), the child stands at (10, 5, 0).
                bone->absoluteTranslation = turned + parent->absoluteTranslation;
                // The parent's rotation stays on the left; quaternion products do not commute, so
                // swapping the two would give a different pose.
                bone->absoluteRotation = parent->absoluteRotation * bone->rotation;
            }
            // Pushed in reverse so the first child is taken first.
            for (int32_t i = bone->childCount - 1; i >= 0; --i)
                if (NuvorCoreBone* child = GetBone(bone->childIds[size_t(i)])) pending.push_back(child);
        }
    }
}
