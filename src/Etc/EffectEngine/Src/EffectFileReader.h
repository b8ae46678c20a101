#pragma once
// Reader of the effect file ("KavelEffectFile.ebf": effect templates with their element definitions
// and keys) and of the programmatic effect file ("KavelProgEffectFile.pef"), and the registry of
// effect templates by name. Both files are little-endian records with fixed-size zero-padded texts.
// The files are untrusted: counts and block sizes are bounded by the bytes left, and reading stops at
// the end of the data; a record cut short reads as zeros past the end.
#include "Etc/EffectEngine/Src/EffectTemplate.h"
#include "Etc/EffectEngine/Src/polygon/ProgramaticEffect.h"
#include "app/base/Singleton.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

class EffectTemplateManager : public Singleton<EffectTemplateManager> {
public:
    EffectTemplateManager() = default;
    virtual ~EffectTemplateManager() = default;

    // Names the template and files it (now owned); a name already filed keeps its first template
    // and this one is deleted (false). Sets the template number to the filed count + 1.
    bool Register(const std::string& name, CEffectTemplate* effectTemplate);
    CEffectTemplate* FindTemplate(const std::string& name) const;
    // Appends every name in ascending byte order.
    void GetTemplateNames(std::vector<std::string>& out) const;
    size_t GetCount() const { return m_templates.size(); }

private:
    std::map<std::string, std::unique_ptr<CEffectTemplate>> m_templates;
};

// A bounded cursor over the bytes of a file.
class EffectFileBytes {
public:
    EffectFileBytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    // Copies up to n bytes into a zero-filled buffer of n bytes; answers how many were there.
    size_t Read(uint8_t* out, size_t n);
    // Moves past up to n bytes.
    void Skip(uint64_t n);
    bool AtEnd() const { return m_pos >= m_size; }
    size_t Left() const { return m_size - m_pos; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

class CEffectFileReader : public Singleton<CEffectFileReader> {
public:
    enum Kind { kPolygon, kParticle, kInert, kSound, kSimpleParticle };
    static constexpr uint32_t kFileHeaderSize = 68;
    static constexpr uint32_t kEffectHeaderSize = 224;
    static constexpr uint32_t kDefinitionHeadSize = 80;
    static constexpr uint32_t kKeyRecordSize = 116;
    static constexpr uint32_t kEmitterRecordSize = 1304;
    static constexpr uint32_t kAffectorRecordSize = 128;
    static constexpr uint32_t kProgramaticRecordSize = 428;
    // Definition record size of a kind in a file version (0, 1 or 2).
    static uint32_t RecordSize(Kind kind, int version);

    CEffectFileReader() = default;
    virtual ~CEffectFileReader() = default;

    // Reads the open file into the registry; nothing without either. Answers the templates filed.
    int LoadEffectFile(FILE* file, EffectTemplateManager* registry);
    int LoadEffectData(const uint8_t* data, size_t size, EffectTemplateManager* registry);
    // Reads one effect record into an empty template.
    void ReadEffect(EffectFileBytes& in, CEffectTemplate& effectTemplate);
    // Reads the programmatic effect file into the map; answers the definitions filed.
    int LoadProgramaticEffects(FILE* file, ProgramaticEffectMap& map);
    int LoadProgramaticData(const uint8_t* data, size_t size, ProgramaticEffectMap& map);

    int GetVersion() const { return m_version; }
    // Version of an effect header's 64-byte version text: 1 and 2 for the two numbered texts, else 0.
    static int VersionOfText(const uint8_t* text);

private:
    void ReadDefinition(EffectFileBytes& in, CEffectElementDef& def, Kind kind);
    // The emitter and affector records after a particle definition, made through the description.
    void ReadParticleTrailer(EffectFileBytes& in, CParticleSystemTemplate& description);
    static void ApplyEmitterRecord(const uint8_t* record, CParticleSystemTemplate& description);
    static void ApplyAffectorRecord(const uint8_t* record, CParticleSystemTemplate& description);
    int m_version = 0;
    bool m_trailerReported = false;  // one report of a cut trailer per file
};

// Every byte of an open file from its current position.
bool ReadRestOfFile(FILE* file, std::vector<uint8_t>& out);
