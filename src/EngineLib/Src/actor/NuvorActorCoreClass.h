#pragma once
// The actor core: the shared, loaded form of one model kind, read from its model bundle (qbf) into a
// core model. Many placed actors share one core. A bundle holds the part bounds, the model
// configuration lines that name the skeleton, meshes, animations and materials, and optional tables
// (part value lists, material aliases, animation kinds, mesh marks); its texts are scrambled.
#include "EngineLib/Src/render/ShaderMesh.h"
#include "platform/gfx/Math.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Nuvor3D;
class NuvorCoreModel;
class NuvorCoreMesh;
class NuvorFrustum;
class EngineMemoryFile;

// The bundle format's fixed 8-byte scrambling key (a format constant, not a secret); the bundle
// tool writes with the very same one.
inline constexpr uint8_t kBundleTextKey[8] = {0xA7, 0x3C, 0x91, 0x5E, 0xD2, 0x68, 0xB4, 0x1F};

// The bundle texts' scrambling is its own inverse: byte i is combined with key byte i for the first
// eight bytes and with key byte 0 for every later one. The result has the source's length.
void UnscrambleBundleText(const std::string& source, std::string& result);

// The name of the model whose actor core was constructed last (quoted by the mesh reports).
std::string GetLastModelName();

class NuvorActorCoreClass {
public:
    // Bundle flags.
    static constexpr uint32_t kFlagPartValues = 0x1, kFlagMaterialAliases = 0x2, kFlagAnimationKinds = 0x4,
                              kFlagMeshMarks = 0x8, kFlagMaterialSummary = 0x10, kFlagCurrentVersion = 0x10000000;

    struct PartValues {
        std::string name;
        std::vector<float> values;
    };

    // name: the bundle's file name ("dd_s.qbf"); folder: the model folder. Reads the bundle at once;
    // a bundle that fails leaves a core with whatever its core model holds.
    NuvorActorCoreClass(const std::string& name, const std::string& folder, Nuvor3D* root, int32_t group,
                        bool loadAnimations);
    ~NuvorActorCoreClass();
    NuvorActorCoreClass(const NuvorActorCoreClass&) = delete;
    NuvorActorCoreClass& operator=(const NuvorActorCoreClass&) = delete;

    bool LoadModel(const std::string& name, const std::string& folder, int32_t group, bool loadAnimations);
    // Asks for the texture of every map of every material of the core model (in the model's
    // "Texture" folder, as qtx) and sets each material's render code from its maps.
    void LoadTexture(Nuvor3D* root, int32_t group);
    bool ParseModelConfiguration(const std::string& folder, const std::string& key, const std::string& value,
                                 const std::string& extra, bool loadAnimations, int32_t group);
    // One configuration line into key, value and extra text; false when the line yields nothing.
    static bool SplitConfigurationLine(const std::string& line, std::string& key, std::string& value,
                                       std::string& extra);
    // What a bundle file names, read as LoadModel reads it: its flags and its configuration lines
    // (scrambled texts undone), without loading any of them. False when the file cannot be opened,
    // is of the old version or ends before its lines do.
    static bool ReadBundleConfiguration(const std::string& path, uint32_t& flags, std::vector<std::string>& lines);
    // The values of the part's first entry of that name (exact compare), or null; only with flag bit 0.
    const std::vector<float>* FindPartValues(const std::string& part, const std::string& entry) const;

    uint32_t GetFlags() const { return m_flags; }
    bool LoadsAnimations() const { return m_loadAnimations != 0; }
    NuvorCoreModel* GetCoreModel() const { return m_coreModel; }
    const std::string& GetFolder() const { return m_folder; }
    const gfx::Vector3& GetHeaderVector(int index) const { return m_headerVectors[index]; }
    Nuvor3D* GetRoot() const { return m_root; }

private:
    // What the bundle holds for the completed model.
    struct BundleTables {
        std::vector<std::string> aliases;
        std::map<std::string, int8_t> kinds;
        std::vector<std::string> marked;
    };
    // Reads the bundle after its flags; false when it ends early or holds an impossible count.
    bool ReadBundle(EngineMemoryFile& file, const std::string& name, const std::string& folder, int32_t group,
                    bool loadAnimations, BundleTables& tables);

    std::map<std::string, std::unique_ptr<std::pair<gfx::Vector3, gfx::Vector3>>> m_partBounds;
    std::map<std::string, std::list<std::unique_ptr<PartValues>>> m_partValues;
    std::string m_folder;
    gfx::Vector3 m_headerVectors[4];
    Nuvor3D* m_root = nullptr;
    uint32_t m_flags = 0;
    uint8_t m_loadAnimations = 0;
    NuvorCoreModel* m_coreModel = nullptr;
};

