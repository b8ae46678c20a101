/*
 * Builds a character's core model from its bundle: a binary file of flags, vectors, part bounds,
 * scrambled configuration lines and optional tables chosen by flag bits. The constructor runs
 * LoadModel and then LoadTexture, which needs the materials and folder the first step leaves
 * behind. ReadBundle feeds each line through SplitConfigurationLine into ParseModelConfiguration,
 * which loads the named skeleton, animation, mesh or material. Tables that refer to loaded
 * resources are collected in BundleTables and applied at the end. File names taken from data must
 * pass IsContainedRelativePath before they are used.
 */
#include "EngineLib/Src/actor/NuvorActorCoreClass.h"

#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EngineLib/Src/actor/NuvorCoreAnimation.h"
#include "EngineLib/Src/actor/NuvorCoreMaterial.h"
#include "EngineLib/Src/actor/NuvorCoreMesh.h"
#include "EngineLib/Src/actor/NuvorCoreModel.h"
#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorFrustum.h"
#include "EngineLib/Src/render/NuvorTextureSequence.h"
#include "app/base/StringFormat.h"
#include "platform/FileSystem.h"

#include <cctype>
#include <cstring>
#include <mutex>

namespace {

const char* const kActorCoreClassSource = "EngineLib\\Src\\actor\\nuvoractorcore.cpp";
const char* const kParseFunction = "NuvorActorCoreClass::ParseModelConfiguration";
constexpr size_t kModelNameSize = 1024;
// Exactly seven bytes without a terminator, so it has to be compared by length and not as a C
// string.
constexpr char kSummaryMagic[7] = {'Q', 'R', 'F', '_', 'S', 'U', 'M'};

// The last model name: written by every loader thread, so it is kept under a lock.
std::mutex g_modelNameLock;
std::string g_modelName;

std::string Lower(std::string text) {
    // The cast matters: tolower is undefined for a negative char, which bytes above 127 are where
    // char is signed.
    for (char& c : text) c = char(std::tolower(uint8_t(c)));
    return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

size_t SkipBlanks(const std::string& line, size_t at) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    return at;
}

// A scrambled bundle text: the stored bytes up to the first zero, unscrambled.
bool ReadBundleText(EngineMemoryFile& file, std::string& text) {
    std::string stored;
    if (!file.ReadStdString(stored)) return false;
    const size_t zero = stored.find('\0');
    if (zero != std::string::npos) stored.resize(zero);
    UnscrambleBundleText(stored, text);
    return true;
}

// A count read from the bundle: not negative, and no larger than the bytes left allow when every
// record takes at least minRecord bytes.
bool ReadCount(EngineMemoryFile& file, int32_t minRecord, int32_t& count) {
    if (!file.ReadInt(&count)) return false;
    // Rejecting the count up front keeps a damaged one from driving a huge resize or loop: with
    // 100 bytes left and records of at least 28, no more than 3 are accepted. Dividing the bytes
    // left also avoids the overflow that multiplying the count could cause.
    if (count < 0 || count > file.BytesLeft() / minRecord) {
        NuvorException(10, StringFormat("%s : count %d is past the end of the file", file.m_Name.c_str(), count),
                       "no function info", kActorCoreClassSource, __LINE__);
        return false;
    }
    return true;
}

// NotThere means no usable summary, which is no error and goes unreported; Failed means a
// recognised summary broke off at an entry, which is reported. Both make ParseModelConfiguration
// answer false, so the material lines are then used.
enum class SummaryResult { Loaded, NotThere, Failed };

// A core's folder as the sequence set takes it, below the bitmap folder: the part after the data
// root ("model\player" of "<root>\model\player"), a relative folder as it is, else empty.
std::string SequenceFolder(const std::string& dataRoot, const std::string& folder) {
    // Changes characters one for one and never the length, so a position found in the normalised
    // path also fits the original, whose spelling the result keeps.
    const auto normal = [](std::string path) {
        for (char& c : path) c = c == '/' ? '\\' : char(std::tolower(uint8_t(c)));
        return path;
    };
    const std::string root = normal(dataRoot), ours = normal(folder);
    // The separator test stops a root from matching a longer sibling: with root "d:\data", the
    // folder "d:\database\model" is not below it, while "d:\data\model" gives "model".
    if (!root.empty() && ours.size() > root.size() + 1 && ours.compare(0, root.size(), root) == 0 &&
        ours[root.size()] == '\\')
        return folder.substr(root.size() + 1);
    return plat::IsContainedRelativePath(folder) ? folder : std::string();
}

}  // namespace

void UnscrambleBundleText(const std::string& source, std::string& result) {
    // Built apart from result, so a caller may pass the same string as source and result. Since
    // the bytes are combined by exclusive or, running the function on its own output restores the
    // input.
    std::string working(source.size(), '\0');
    for (size_t i = 0; i < source.size(); ++i)
        // Past the key's eighth byte every byte is combined with its first: the key does not repeat.
        working[i] = char(uint8_t(source[i]) ^ kBundleTextKey[i < sizeof kBundleTextKey ? i : 0]);
    result = std::move(working);
}

// Returns a copy taken under the lock, so it stays valid while other threads construct cores. With
// several loaders running it names whichever core was started last, not necessarily the caller's.
std::string GetLastModelName() {
    std::lock_guard<std::mutex> lock(g_modelNameLock);
    return g_modelName;
}

// ---- construction ----

NuvorActorCoreClass::NuvorActorCoreClass(const std::string& name, const std::string& folder, Nuvor3D* root,
                                         int32_t group, bool loadAnimations) {
    {
        std::lock_guard<std::mutex> lock(g_modelNameLock);
        g_modelName = name.substr(0, kModelNameSize - 1);
    }
    // Set before LoadModel, which replaces m_flags with the bundle's own; when no bundle can be
    // opened the 0 stays and FindPartValues finds nothing.
    m_root = root;
    m_loadAnimations = loadAnimations ? 1 : 0;
    m_flags = 0;
    // A bundle that fails still leaves a core: its users find what the core model holds.
    LoadModel(name, folder, group, loadAnimations);
    // Has to follow LoadModel, which creates the materials walked here and sets the folder the
    // texture paths start from. A core without a root keeps its materials but gets no textures.
    if (m_root) LoadTexture(m_root, group);
}

NuvorActorCoreClass::~NuvorActorCoreClass() {
    m_partValues.clear();
    delete m_coreModel;
    m_coreModel = nullptr;
    m_partBounds.clear();
}

// ---- configuration lines ----

bool NuvorActorCoreClass::SplitConfigurationLine(const std::string& line, std::string& key, std::string& value,
                                                 std::string& extra) {
    // Splits "key = value : extra". The line "mesh = body.msh : Upper Body" gives the key "mesh",
    // the value "body.msh" and the extra "Upper Body". Blank lines, lines starting with # and
    // lines without a value answer false and leave the three results as they were.
    size_t at = SkipBlanks(line, 0);
    if (at >= line.size()) return false;
    const char first = line[at];
    if (first == '\n' || first == '\r' || first == '\0' || first == '#') return false;

    const size_t keyEnd = std::min(line.find_first_of(" =\t\n\r", at), line.size());
    const std::string foundKey = line.substr(at, keyEnd - at);
    at = SkipBlanks(line, keyEnd);
    if (at >= line.size() || line[at] != '=') return false;

    at = SkipBlanks(line, at + 1);
    // The value ends at the first blank or colon, so it cannot contain either; the extra text
    // after the colon may hold both.
    const size_t valueEnd = std::min(line.find_first_of(" :\t\n\r", at), line.size());
    // "=" followed by blanks only names nothing.
    if (valueEnd == at) return false;
    key = foundKey;
    value = line.substr(at, valueEnd - at);
    extra.clear();

    at = SkipBlanks(line, valueEnd);
    // Anything other than a colon after the value is ignored, and the line still counts as good
    // with an empty extra.
    if (at >= line.size() || line[at] != ':') return true;
    const std::string rest = line.substr(SkipBlanks(line, at + 1));
    size_t cut = std::string::npos;
    for (char stop : {'\n', '\r', '\f', '\0'}) {
        cut = rest.find(stop);
        if (cut != std::string::npos) break;
    }
    extra = rest.substr(0, cut);
    return true;
}

bool NuvorActorCoreClass::ParseModelConfiguration(const std::string& folder, const std::string& key,
                                                  const std::string& value, const std::string& extra,
                                                  bool loadAnimations, int32_t group) {
    // The key picks the subfolder and, further down, the loader. An unknown key answers false
    // without a report, while "sNuvore" is accepted and does nothing.
    const char* subFolder = nullptr;
    if (key == "skeleton") subFolder = "\\Skeleton\\";
    else if (key == "animation") subFolder = "\\Animation\\";
    else if (key == "mesh") subFolder = "\\Mesh\\";
    else if (key == "material" || key == "material_sum") subFolder = "\\Material\\";
    else if (key == "sNuvore") return true;
    else return false;

    // Skipping animations on request is a success, and it comes before the checks so that an
    // unwanted line is never reported.
    if (key == "animation" && !loadAnimations) return true;
    const auto failed = [&](const std::string& what) {
        NuvorException(8, StringFormat("Load Failed : %s", what.c_str()), kParseFunction, kActorCoreClassSource, __LINE__);
        return false;
    };
    // Values come from the bundle: they name files below the model folder and nothing else.
    if (!plat::IsContainedRelativePath(value)) return failed(value);
    if (!m_coreModel) return failed(value);

    if (key == "material_sum") {
        // A lambda so that each early return yields a result and closes the file before the
        // outcome is judged. It stops at the first bad entry, because entries follow one another
        // and the next one's start depends on reading this one fully.
        const SummaryResult result = [&] {
            const std::string summaryPath = folder + subFolder + value;
            EngineMemoryFile file;
            if (!file.Open(summaryPath.c_str())) return SummaryResult::NotThere;
            char magic[7] = {};
            int32_t count = 0;
            // 11 bytes are the seven of the magic and the four of the count; testing for them
            // first keeps a short file from being reported by the checked reads.
            if (file.BytesLeft() < 11 || !file.Read(magic, 7) || std::memcmp(magic, kSummaryMagic, 7) != 0 ||
                !file.ReadInt(&count) || count <= 0)
                return SummaryResult::NotThere;
            for (int32_t i = 0; i < count; ++i) {
                std::string name;
                if (!file.ReadStdString(name) || !plat::IsContainedRelativePath(name)) return SummaryResult::Failed;
                ResCreateParams request;
                request.path = Lower(folder + "\\Material\\" + name);
                request.kind = group;
                if (!m_coreModel->LoadMaterialFromSummary(request, file)) return SummaryResult::Failed;
            }
            return SummaryResult::Loaded;
        }();
        if (result == SummaryResult::Failed) return failed(folder + subFolder + value);
        return result == SummaryResult::Loaded;
    }

    ResCreateParams request;
    request.path = Lower(folder + subFolder + value);
    request.kind = group;
    bool loaded = false;
    if (key == "skeleton") {
        loaded = m_coreModel->LoadSkeleton(request);
    } else if (key == "animation") {
        request.name = extra;
        loaded = m_coreModel->LoadAnimation(request);
    } else if (key == "mesh") {
        request.name = extra;
        request.loadAnimations = loadAnimations;
        // Takes the skeleton the model holds at this moment, so a bundle's skeleton line has to
        // come before the mesh lines that depend on it.
        request.skeleton = m_coreModel->GetSkeleton();
        if (m_flags >= kFlagCurrentVersion) {
            gfx::Vector3 first, second;
            // The keys were lowered when the parts were read, so the mesh file name matches
            // whatever its case. A mesh without a part entry is still loaded, with
            // default-constructed vectors.
            auto bounds = m_partBounds.find(Lower(value));
            if (bounds != m_partBounds.end()) {
                first = bounds->second->first;
                second = bounds->second->second;
            }
            loaded = m_coreModel->LoadMeshWithBounds(first, second, request);
        } else {
            loaded = m_coreModel->LoadMesh(request);
        }
    } else {
        loaded = m_coreModel->LoadMaterial(request);
    }
    return loaded || failed(value);
}

// ---- the bundle ----

bool NuvorActorCoreClass::ReadBundleConfiguration(const std::string& path, uint32_t& flags,
                                                  std::vector<std::string>& lines) {
    // Walks the start of the same layout as ReadBundle without loading resources, so a change to
    // the header, part table or line table must be made in both. Vectors and parts are read only
    // to get past them. On failure lines may hold the entries read so far, so the result must be
    // checked before they are used.
    EngineMemoryFile file;
    if (!file.Open(path.c_str())) return false;
    if (!file.ReadUInt(&flags) || !(flags & kFlagCurrentVersion)) return false;
    gfx::Vector3 v;
    for (int i = 0; i < 4; ++i)
        if (!file.ReadVector3(&v.x)) return false;
    int32_t count = 0;
    if (!ReadCount(file, 28, count)) return false;
    for (int32_t i = 0; i < count; ++i) {
        std::string part;
        if (!ReadBundleText(file, part) || !file.ReadVector3(&v.x) || !file.ReadVector3(&v.x)) return false;
    }
    if (!ReadCount(file, 4, count)) return false;
    lines.clear();
    for (int32_t i = 0; i < count; ++i) {
        std::string line;
        if (!ReadBundleText(file, line)) return false;
        lines.push_back(std::move(line));
    }
    return true;
}

// Starts from a fresh core model, so pointers to the previous one end here. A bundle that cannot
// be opened is reported yet answers true with an empty, completed model; false stands for an old
// version or a bundle that broke off partway.
bool NuvorActorCoreClass::LoadModel(const std::string& name, const std::string& folder, int32_t group,
                                    bool loadAnimations) {
    delete m_coreModel;
    m_coreModel = new NuvorCoreModel();
    m_coreModel->SetName(name);
    m_folder = folder;

    const std::string path = folder + "\\bin\\" + name;
    EngineMemoryFile file;
    // The name comes from the data tables: it names a file in the bundle folder or nothing.
    if (!plat::IsContainedRelativePath(name) || !file.Open(path.c_str())) {
        NuvorException(8, path + " is not exist!", "NuvorActorCoreClass::LoadModel", kActorCoreClassSource, __LINE__);
        m_coreModel->LoadComplete();
        return true;
    }
    // An unreadable flag word becomes 0 and so takes the same path as an old version.
    if (!file.ReadUInt(&m_flags)) m_flags = 0;
    if (!(m_flags & kFlagCurrentVersion)) {
        file.Close();
        NuvorException(10,
                       path + " : Old Version QBF File!\n"
                              "Convert the bundle again with the current model converter.",
                       "no function info", kActorCoreClassSource, __LINE__);
        return false;
    }
    // A damaged bundle keeps what was read before the damage.
    BundleTables tables;
    const bool whole = ReadBundle(file, name, folder, group, loadAnimations, tables);
    file.Close();
    // The bounds serve only the mesh lines handled inside ReadBundle, so they are not kept after
    // it.
    m_partBounds.clear();
    m_coreModel->LoadComplete();

    // The tables that tune the model apply once it is complete.
    if (!tables.aliases.empty()) {
        m_coreModel->SetAliasesEnabled(true);
        // The strings form pairs, each handed over as two neighbours. With five strings the pairs
        // (0, 1) and (2, 3) are applied and the last one is left out.
        for (size_t i = 0; i + 1 < tables.aliases.size(); i += 2)
            m_coreModel->SetMaterialAlias(tables.aliases[i], tables.aliases[i + 1]);
    }
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    for (const auto& [animationName, kind] : tables.kinds) {
        const ResHandle handle = m_coreModel->FindAnimationHandle(animationName);
        // A failed lookup, or a resource that is not an animation, leaves null here and the entry
        // is skipped, so a table may name animations that were not loaded.
        auto* animation = manager ? dynamic_cast<NuvorCoreAnimation*>(manager->FindResource(handle)) : nullptr;
        if (animation) animation->SetKind(int32_t(kind));
    }
    for (const std::string& meshName : tables.marked) {
        const ResHandle handle = m_coreModel->GetMeshHandle(meshName);
        auto* mesh = manager ? dynamic_cast<NuvorCoreMesh*>(manager->FindResource(handle)) : nullptr;
        if (mesh) mesh->SetMark(true);
    }
    return whole;
}

// Reads the sections strictly in stored order; nothing marks where a section begins, so each must
// be consumed exactly for the next to be found. The flag bits tell which of the trailing sections
// exist. False means the data broke off, and what was filled in before that point stays.
bool NuvorActorCoreClass::ReadBundle(EngineMemoryFile& file, const std::string& name, const std::string& folder,
                                     int32_t group, bool loadAnimations, BundleTables& tables) {
    std::vector<std::string>& aliases = tables.aliases;
    std::map<std::string, int8_t>& kinds = tables.kinds;
    std::vector<std::string>& marked = tables.marked;
    for (gfx::Vector3& v : m_headerVectors)
        if (!file.ReadVector3(&v.x)) return false;

    // Parts: name, two vectors (at least 28 bytes each). The first part of a name wins.
    int32_t count = 0;
    // 28 is the smallest part record: four bytes of name length and two vectors of twelve.
    if (!ReadCount(file, 28, count)) return false;
    for (int32_t i = 0; i < count; ++i) {
        std::string part;
        gfx::Vector3 first, second;
        if (!ReadBundleText(file, part) || !file.ReadVector3(&first.x) || !file.ReadVector3(&second.x)) return false;
        // Must be filled before the configuration lines run, since their mesh entries look up the
        // bounds here.
        m_partBounds.try_emplace(Lower(part), std::make_unique<std::pair<gfx::Vector3, gfx::Vector3>>(first, second));
    }

    bool summaryLoaded = false;
    if (m_flags & kFlagMaterialSummary) {
        // The summary takes the bundle's name with another extension: "hero.v2.qbf" gives
        // "hero.v2.tst". A name without a dot is kept whole, because substr accepts npos as a
        // length.
        const size_t dot = name.find_last_of('.');
        std::string key, value, extra;
        if (SplitConfigurationLine("material_sum=" + name.substr(0, dot) + ".tst", key, value, extra))
            summaryLoaded = ParseModelConfiguration(folder, key, value, extra, loadAnimations, group);
    }

    // Configuration lines; one that fails never stops the model.
    if (!ReadCount(file, 4, count)) return false;
    for (int32_t i = 0; i < count; ++i) {
        std::string line, key, value, extra;
        if (!ReadBundleText(file, line)) return false;
        if (!SplitConfigurationLine(line, key, value, extra)) continue;
        // The summary has already supplied the materials, so the single lines are skipped; if it
        // was absent or failed they are the fallback.
        if (summaryLoaded && key == "material") continue;
        ParseModelConfiguration(folder, key, value, extra, loadAnimations, group);
    }

    if (m_flags & kFlagPartValues) {
        // Part groups nest three counts deep: groups, entries and floats. The minimum of 8 is a
        // string length plus a count, and 4 is one float.
        if (!ReadCount(file, 8, count)) return false;
        for (int32_t g = 0; g < count; ++g) {
            std::string part;
            int32_t entries = 0;
            if (!ReadBundleText(file, part) || !ReadCount(file, 8, entries)) return false;
            // Collected locally and moved in once the group is complete, so a group cut short is
            // dropped whole. A repeated part name replaces the earlier group here, whereas for the
            // part bounds the first one wins.
            std::list<std::unique_ptr<PartValues>> list;
            for (int32_t e = 0; e < entries; ++e) {
                auto entry = std::make_unique<PartValues>();
                int32_t values = 0;
                if (!ReadBundleText(file, entry->name) || !ReadCount(file, 4, values)) return false;
                entry->values.resize(size_t(values));
                for (float& v : entry->values)
                    if (!file.ReadFloat(&v)) return false;
                list.push_back(std::move(entry));
            }
            m_partValues[part] = std::move(list);
        }
    }

    if (m_flags & kFlagMaterialAliases) {
        if (!ReadCount(file, 4, count)) return false;
        aliases.resize(size_t(count));
        for (std::string& alias : aliases)
            if (!ReadBundleText(file, alias)) return false;
    }
    if (m_flags & kFlagAnimationKinds) {
        // Five bytes are the least a record takes, a string length and the one byte after it; the
        // mesh marks have the same shape.
        if (!ReadCount(file, 5, count)) return false;
        for (int32_t i = 0; i < count; ++i) {
            std::string animation;
            uint8_t kind = 0;
            if (!ReadBundleText(file, animation) || !file.ReadByte(&kind)) return false;
            // The byte is taken as signed, so 255 becomes -1 and reaches SetKind as -1. The first
            // entry for a name is kept.
            kinds.try_emplace(animation, int8_t(kind));
        }
    }
    if (m_flags & kFlagMeshMarks) {
        if (!ReadCount(file, 5, count)) return false;
        for (int32_t i = 0; i < count; ++i) {
            std::string mesh;
            uint8_t mark = 0;
            if (!ReadBundleText(file, mesh) || !file.ReadByte(&mark)) return false;
            // Only marked meshes are noted; a zero byte leaves the mesh as it was loaded and does
            // not clear anything.
            if (mark != 0) marked.push_back(mesh);
        }
    }

    return true;
}

// Names are matched exactly, with case, unlike the part bounds. The vector belongs to this core,
// so the pointer must not outlive it; null means the bundle has no such table, part or entry. The
// first entry of a repeated name is returned.
const std::vector<float>* NuvorActorCoreClass::FindPartValues(const std::string& part, const std::string& entry) const {
    if (!(m_flags & kFlagPartValues)) return nullptr;
    auto found = m_partValues.find(part);
    if (found == m_partValues.end()) return nullptr;
    for (const auto& values : found->second)
        if (values->name == entry) return &values->values;
    return nullptr;
}

// ---- textures ----

void NuvorActorCoreClass::LoadTexture(Nuvor3D* root, int32_t group) {
    // Resolves the map names of each material to handles and picks its render code. A missing
    // texture is reported and the walk goes on, so one bad material does not hold up the rest.
    const char* const function = "NuvorActorCoreClass::LoadTexture";
    NuvorResourceManager* manager = NuvorResourceManager::GetInstance();
    if (!m_coreModel || !manager) return;
    // The texture of a map file name: "<folder>\texture\<name without extension>.qtx".
    const auto request = [&](const std::string& fileName, int32_t loadKind) {
        // Names come from the material file: they name a file in the texture folder or nothing.
        if (!fileName.empty() && !plat::IsContainedRelativePath(fileName)) {
            NuvorException(8, fileName + " creation failed!", function, kActorCoreClassSource, __LINE__);
            return ResHandle::Null();
        }
        // Only the last extension is replaced: "skin.v2.tga" becomes "skin.v2.qtx", and a name
        // without a dot just gains the new one.
        const size_t dot = fileName.find_last_of('.');
        ResCreateParams params;
        params.path = Lower(m_folder + "\\Texture\\" + fileName.substr(0, dot) + ".qtx");
        params.kind = group;
        params.loadKind = loadKind;
        const ResHandle handle = manager->GetResHandle(params);
        if (handle.IsNull()) NuvorException(8, params.path + " creation failed!", function, kActorCoreClassSource, __LINE__);
        return handle;
    };
    const int32_t count = m_coreModel->GetMaterialCount();
    for (int32_t i = 0; i < count; ++i) {
        NuvorCoreMaterial* material = m_coreModel->GetMaterial(i);
        if (!material) continue;
        // The type-11 map names a texture sequence of the root's set, kept in the material.
        if (material->HasType11Map()) {
            const std::string& name = material->GetType11MapName();
            NuvorTextureSequence* sequences = root ? root->GetTextureSequences() : nullptr;
            const std::string folder = SequenceFolder(root ? root->GetRootPath() : "", m_folder);
            const TextureSequence* sequence = nullptr;
            if (sequences && !folder.empty() && plat::IsContainedRelativePath(name)) {
                sequences->LoadSequence(name, folder + "\\" + name);
                // Looked up after the load call, whose outcome is judged solely by whether the
                // sequence can now be found.
                sequence = sequences->FindSequence(name);
            }
            if (!sequence) NuvorException(10, "Invalide Pointer", "no function info", kActorCoreClassSource, __LINE__);
            // Has to be stored before the diffuse map is examined, because sequenceOnly asks the
            // material for it. A failed lookup stores null, and a missing diffuse map is then
            // reported.
            material->SetTextureSequence(sequence);
        }

        const int32_t diffuse = material->GetMapIndex(1);
        // A sequence stands in for a missing diffuse map (the renderer draws its frames): nothing
        // to report and no texture to ask for.
        const bool sequenceOnly = diffuse == -1 && material->GetTextureSequence();
        if (diffuse == -1 && !sequenceOnly) NuvorException(8, "no diffuse texture", function, kActorCoreClassSource, __LINE__);
        const std::string diffuseName = diffuse == -1 ? std::string() : material->getMapFilename(diffuse);
        // Map types 7 and 6 are not loaded here; their mere presence changes how the diffuse
        // texture is loaded and drawn.
        const bool filter = material->GetMapIndex(7) != -1;
        const bool alpha = material->GetMapIndex(6) != -1;
        if (filter && alpha)
            NuvorException(8,
                           StringFormat("%s Filter Color \xec\x99\x80 Alpha\xeb\x8a\x94 "
                                        "\xeb\x8f\x99\xec\x8b\x9c\xec\x97\x90 \xec\x93\xb8\xec\x88\x98 "
                                        "\xec\x97\x86\xec\x96\xb4\xec\x9a\x94\n",
                                        m_coreModel->GetName().c_str()),
                           function, kActorCoreClassSource, __LINE__);
        // Alpha wins when both maps are present, after the report above. With neither, the load
        // kind is 1 and the render code 14; a filter map alone gives 2 and 13.
        const int32_t loadKind = alpha ? 3 : (filter ? 2 : 1);
        const int32_t renderCode = alpha ? 1 : (filter ? 13 : 14);
        const ResHandle diffuseHandle = sequenceOnly ? ResHandle::Null() : request(diffuseName, loadKind);
        if (diffuse != -1) material->SetMapHandle(diffuse, diffuseHandle);
        material->SetRenderKind(renderCode);

        // Later maps set their own codes: the last present one decides.
        static constexpr std::pair<uint8_t, int32_t> kOtherMaps[] = {{5, 5}, {8, 33}, {9, 16}, {3, 3}};
        // The array order is the priority, lowest first. A material with an alpha map and maps of
        // types 8 and 3 goes from code 1 to 33 and ends at 3, so moving an entry changes how such
        // materials are drawn. The load kind of the diffuse texture is not affected.
        for (const auto& [type, code] : kOtherMaps) {
            const int32_t index = material->GetMapIndex(type);
            if (index == -1) continue;
            material->SetMapHandle(index, request(material->getMapFilename(index), 1));
            material->SetRenderKind(code);
        }
    }
}
