// kavel-checkdata GAME [--known FILE]...: walks every reference of a laid-out game folder as the client
// resolves it, with the client's own readers, and prints one line for each that does not resolve:
//   NAMING FILE: WHAT IT NAMES: THE PATH OR ID LOOKED FOR
// The walk never stops at the first: entity templates to their model bundles, each bundle's
// skeleton, meshes, animations and materials, each material's textures; the player templates of
// the seventeen character types the creation screen offers; item and skill icons; the interface
// image registry's files; the equipment meshes of every item for each character type, in that
// type's player bundles; every sound a table, an animation event or an effect names, in the folder
// the client plays it from; every effect a table names, among the effect file's templates and
// trails; every window layout's image ids and layout text ids; and the layouts' captions, which
// must be a player's text (no layout file name, no identifier, no placeholder); every interface
// picture a layout or a window names, and every one below bitmaps/interface4, must be a drawing, not
// one flat colour, whatever the picture says of itself, unless the check's list of plain elements
// names it (WindowLooks.cpp); every window's layout shows a background picture and every edit box a
// frame, the listed ones aside, and every NPC greeting breaks its lines as the talk menu does. The
// loading screens' pictures (the start screen's image maps, the gate lists' backgrounds) exist and are
// drawings too. Item
// types held by two item tables are reported too, shop goods that no page of their NPC's shop shows, and
// regions of the world's region grids that Region.bin does not name.
// Lines listed in FILE (one report line a line, '#' comments) are reported as known and do not fail.
// Exit status: 0 when every reference resolves (known ones aside), 1 otherwise, 2 for bad arguments.
#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EngineLib/Src/actor/NuvorActorCoreClass.h"
#include "EngineLib/Src/actor/NuvorCoreMaterial.h"
#include "Etc/EffectEngine/Src/EffectFileReader.h"
#include "effectengine/EffectSystem.h"
#include "effectengine/GameEffectTable.h"
#include "EntityManager/EntityScriptManager.h"
#include "action/ActionMaster.h"
#include "EntityObject/AniSFManager.h"
#include "EntityObject/EntityKinds.h"
#include "Interface/UIBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlImage.h"
#include "Interface/UIControlTextBox.h"
#include "Interface3/UISkill/UISkillCommon.h"
#include "EngineLib/Src/render/EmpImage.h"
#include "Sheet3/ScreenBackground.h"
#include "app/base/TamFileSystem.h"
#include "MiniGame/CharacterTypeIndex.h"
#include "Skill/SkillData.h"
#include "item/ItemScript.h"
#include "item/ItemScriptManager.h"
#include "platform/FileSystem.h"
#include "tables/EffectTableSchemas.h"
#include "tables/RegionTable.h"
#include "tables/AniNameTable.h"
#include "tables/RuleTableSchemas.h"
#include "../demoserver/DemoRules.h"
#include "tables/TradeShopData.h"
#include "tables/TextMgr.h"
#include "TextRules.h"
#include "TextUses.h"
#include "platform/gfx/TextureFile.h"
#include "utility/ImageRegistry.h"
#include "WindowLooks.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
    for (char& c : text) c = char(std::tolower(uint8_t(c)));
    return text;
}

// The character types the creation screen offers, by the code of their player templates.
const struct {
    uint32_t code;
    const char* name;
} kCharacterTypes[] = {{0x170180, "Human man"},     {0x170100, "Human woman"},    {0x170280, "Elf man"},
                       {0x170200, "Elf woman"},     {0x170480, "Half-elf man"},   {0x170400, "Half-elf woman"},
                       {0x170880, "Dan man"},       {0x170800, "Dan woman"},      {0x171080, "Giant man"},
                       {0x171000, "Giant woman"},   {0x172080, "Dark elf man"},   {0x172000, "Dark elf woman"},
                       {0x174020, "Trinity first"}, {0x174040, "Trinity second"}, {0x174060, "Trinity third"},
                       {0x178080, "Dekan man"},     {0x178000, "Dekan woman"}};

std::string Upper(std::string text) {
    for (char& c : text) c = char(std::toupper(uint8_t(c)));
    return text;
}

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

std::string CharacterTypeName(int code) {
    for (const auto& t : kCharacterTypes)
        if (int(t.code) == code) return t.name;
    return "character type " + Hex(uint32_t(code));
}

class Report {
public:
    explicit Report(std::set<std::string> known) : m_known(std::move(known)) {}
    void Broken(const std::string& file, const std::string& what, const std::string& lookedFor) {
        const std::string line = file + ": " + what + ": " + lookedFor;
        if (!m_seen.insert(line).second) return;
        if (m_known.count(line)) {
            std::printf("known: %s\n", line.c_str());
            ++m_knownCount;
        } else {
            std::printf("%s\n", line.c_str());
            ++m_broken;
        }
    }
    void Checked() { ++m_checked; }
    int Finish() const {
        std::printf("%d references checked, %d do not resolve, %d known\n", m_checked, m_broken, m_knownCount);
        return m_broken ? 1 : 0;
    }

private:
    std::set<std::string> m_known, m_seen;
    int m_checked = 0, m_broken = 0, m_knownCount = 0;
};

class Checker {
public:
    Checker(const std::string& game, Report& report) : m_game(game), m_report(report) {}

    // A file of the game folder as the client opens it (backslash path below the root).
    bool Exists(const std::string& path, const std::string& namingFile, const std::string& what) {
        m_report.Checked();
        if (plat::FileExists(path)) return true;
        m_report.Broken(namingFile, what, Relative(path));
        return false;
    }

    std::string Relative(const std::string& path) const {
        std::string shown = path.compare(0, m_game.size(), m_game) == 0 ? path.substr(m_game.size()) : path;
        for (char& c : shown)
            if (c == '\\') c = '/';
        while (!shown.empty() && shown[0] == '/') shown.erase(0, 1);
        return shown;
    }

    // Every map a model's material asks a texture for: the diffuse map and the four that set codes.
    void Material(const std::string& folder, const std::string& materialPath, EngineMemoryFile& file,
                  const std::string& namingFile) {
        NuvorCoreMaterial material;
        if (!material.Load(file, 0)) {
            m_report.Broken(namingFile, "material cannot be read", Relative(materialPath));
            return;
        }
        for (uint8_t type : {uint8_t(1), uint8_t(5), uint8_t(8), uint8_t(9), uint8_t(3)}) {
            const int32_t index = material.GetMapIndex(type);
            if (index == -1) continue;
            const std::string name = material.GetMap(index).fileName;
            if (!plat::IsContainedRelativePath(name)) {
                m_report.Broken(Relative(materialPath), "texture outside the model folder", name);
                continue;
            }
            const size_t dot = name.find_last_of('.');
            Exists(folder + "\\Texture\\" + name.substr(0, dot) + ".qtx", Relative(materialPath), "texture " + name);
        }
    }

    // A model bundle and everything its configuration names, below its model folder.
    void Bundle(const std::string& folder, const std::string& name, const std::string& namingFile,
                const std::string& what) {
        const std::string path = folder + "\\bin\\" + name;
        if (!plat::IsContainedRelativePath(name)) {
            m_report.Broken(namingFile, what + " names a bundle outside its folder", name);
            return;
        }
        if (!Exists(path, namingFile, what + " model bundle " + name)) return;
        if (!m_bundlesDone.insert(Lower(path)).second) return;
        uint32_t flags = 0;
        std::vector<std::string> lines;
        if (!NuvorActorCoreClass::ReadBundleConfiguration(path, flags, lines)) {
            m_report.Broken(namingFile, what + " model bundle cannot be read", Relative(path));
            return;
        }
        const std::string bundleFile = Relative(path);
        bool summary = false;
        if (flags & NuvorActorCoreClass::kFlagMaterialSummary) {
            const std::string summaryPath = folder + "\\Material\\" + name.substr(0, name.find_last_of('.')) + ".tst";
            summary = Summary(folder, summaryPath, bundleFile);
        }
        for (const std::string& line : lines) {
            std::string key, value, extra;
            if (!NuvorActorCoreClass::SplitConfigurationLine(line, key, value, extra)) continue;
            const char* sub = key == "skeleton"    ? "\\Skeleton\\"
                              : key == "animation" ? "\\Animation\\"
                              : key == "mesh"      ? "\\Mesh\\"
                              : key == "material"  ? "\\Material\\"
                                                   : nullptr;
            if (key == "animation") {
                BundleAnimations& carried = m_bundleAnimations[Lower(path)];
                carried.path = path;
                carried.names.insert(Lower(extra));
            }
            if (!sub || (summary && key == "material")) continue;
            if (!plat::IsContainedRelativePath(value)) {
                m_report.Broken(bundleFile, key + " outside the model folder", value);
                continue;
            }
            const std::string file = folder + sub + value;
            if (!Exists(file, bundleFile, key + " " + value) || key != "material") continue;
            EngineMemoryFile material;
            if (material.Open(file.c_str())) Material(folder, file, material, bundleFile);
        }
    }

    // A material summary: the bundle's materials in one file. False when there is none to read.
    bool Summary(const std::string& folder, const std::string& path, const std::string& bundleFile) {
        EngineMemoryFile file;
        if (!file.Open(path.c_str())) return false;
        char magic[7] = {};
        int32_t count = 0;
        if (!file.Read(magic, 7) || std::string(magic, 7) != "QRF_SUM" || !file.ReadInt(&count) || count <= 0)
            return false;
        for (int32_t i = 0; i < count; ++i) {
            // Each entry: its name, its size, then the material file's bytes.
            std::string name;
            int32_t size = 0;
            if (!file.ReadStdString(name) || !file.ReadInt(&size) || size < 0 || size > file.BytesLeft()) {
                m_report.Broken(bundleFile, "material summary cut short", Relative(path));
                return true;
            }
            const int64_t next = int64_t(file.m_ReadPos) + size;
            Material(folder, folder + "\\Material\\" + name, file, Relative(path));
            file.m_ReadPos = decltype(file.m_ReadPos)(next);
        }
        return true;
    }

    // The demo's skills (its rules): each a row of the first tree of its race's skill window, with its
    // skill and level records, so that the skill window shows it; and every player bundle of the race
    // carries the cast and release animations the client plays for it (without its release animation
    // a skill's blow never reaches its hit). Run after Templates and SkillIcons.
    void DemoSkills() {
        static const std::map<uint32_t, int> kFirstTree = {{0x0100, 150}, {0x0200, 155}, {0x0400, 160}, {0x0800, 165},
                                                           {0x1000, 182}, {0x2000, 175}, {0x4000, 187}, {0x8000, 170}};
        const std::string data = m_game + "\\data";
        EntityScriptManager scripts(data);
        scripts.LoadBinFilesAfter(data);
        const EntityScriptManager::KindMap* players = scripts.GetScriptsOfKind(EntityKinds::kPlayer);
        const CAniNameTable names;
        const std::string folder = m_game + GetEntityKindInfo(EntityKinds::kPlayer).folder;
        for (const demo::rules::SkillRule& rule : demo::rules::Skills()) {
            const std::string what = "demo skill " + std::to_string(rule.kind) + " of race " + Hex(rule.race);
            const auto tree = kFirstTree.find(rule.race);
            const SkillTreeInfo* info = tree != kFirstTree.end() ? FindSkillTreeInfo(tree->second) : nullptr;
            const std::vector<int> rows = info ? ExpandSkillList(info->slotSkills) : std::vector<int>{};
            if (std::find(rows.begin(), rows.end(), int(rule.kind)) == rows.end())
                m_report.Broken("tools/demoserver/DemoRules.h", what + " is no row of the race's first skill tree",
                                std::to_string(tree != kFirstTree.end() ? tree->second : 0));
            if (!FindSkillData(rule.kind) || !FindSkillLevelData(rule.kind, 0))
                m_report.Broken("data/skill.bin", what + " has no skill or level record", std::to_string(rule.kind));
            if (!players) continue;
            for (const auto& [type, script] : *players) {
                if (!(type & rule.race) || script->FileName.empty()) continue;
                const auto carried = m_bundleAnimations.find(Lower(folder + "\\bin\\" + script->FileName));
                if (carried == m_bundleAnimations.end()) continue;  // a bundle that does not read is reported with its template
                for (const bool fire : {false, true}) {
                    const int id = GetSkillAnimationOfType(fire, rule.kind, type);
                    const std::string step = fire ? " release" : " cast";
                    if (id == kSkillAnimationUnlisted || id == kSkillAnimationByState)
                        m_report.Broken("tools/demoserver/DemoRules.h", what + step + " animation",
                                        id == kSkillAnimationUnlisted ? "not in the race's table" : "chosen by weapon or form");
                    else if (id >= 0 && !carried->second.names.count(Lower(names.GetName(id))))
                        m_report.Broken(Relative(carried->second.path), what + step + " animation", names.GetName(id));
                }
            }
        }
    }

    // Every animated template's bundle, as the entity template database allocates its actor.
    void Templates() {
        const std::string data = m_game + "\\data";
        EntityScriptManager scripts(data);
        scripts.LoadBinFilesAfter(data);
        for (int kind = 0; kind < 0x10000; ++kind) {
            const EntityScriptManager::KindMap* ofKind = scripts.GetScriptsOfKind(uint16_t(kind));
            if (!ofKind) continue;
            const EntityKindInfo& info = GetEntityKindInfo(kind);
            if (!(info.mask & kCategoryAnimated)) continue;
            for (const auto& [type, script] : *ofKind) {
                if (script->FileName.empty() || script->FileName.rfind("__", 0) == 0) continue;
                const std::string what = "template " + Hex(type) + " (" + script->Name + ")";
                Bundle(m_game + info.folder, script->FileName, TableOfKind(kind), what);
            }
        }
        // The creation screen offers every character type: each needs its player template.
        std::set<uint32_t> present;
        if (const auto* players = scripts.GetScriptsOfKind(EntityKinds::kPlayer))
            for (const auto& [type, script] : *players) present.insert(uint32_t(script->characterTypeCode()));
        for (const auto& t : kCharacterTypes) {
            m_report.Checked();
            if (GetCharacterTypeIndex(t.code) >= 0 && !present.count(t.code))
                m_report.Broken("data/Player.bin", std::string("character type ") + t.name + " has no template",
                                Hex(t.code));
        }
    }

    static std::string TableOfKind(int kind) {
        static const std::map<int, const char*> kTables = {
            {3, "data/Player.bin"}, {4, "data/Monster.bin"}, {5, "data/NPC.bin"},       {11, "data/etc.bin"},
            {27, "data/ItemPet.bin"}, {49, "data/MagicBox.bin"}, {51, "data/NPC.bin"},  {62, "data/PetAsItem.bin"},
            {71, "data/Statue.bin"}, {65, "data/Trap.bin"}};
        auto it = kTables.find(kind);
        return it == kTables.end() ? "entity tables (kind " + std::to_string(kind) + ")" : it->second;
    }

    void ItemIcons() {
        CItemScriptManager items(m_game + "\\data", 0);
        ItemTypes(items);
        ShopPages(items);
        for (const auto& [type, script] : items.GetScripts()) {
            if (!script) continue;
            const std::string what = "item " + std::to_string(type) + " (" + script->name + ") icon";
            for (const std::string* name : {&script->imageName, &script->largeImage}) {
                if (name->empty()) continue;
                if (!plat::IsContainedRelativePath(*name)) {
                    m_report.Broken("item tables", what + " outside the item folder", *name);
                    continue;
                }
                Exists(m_game + "\\bitmaps\\item\\" + *name, "item tables", what + " " + *name);
            }
            // Equipping plays the equip sound, putting down the drop sound: interface sounds.
            for (const auto& [sound, label] : {std::pair{&script->equipSound, "equip sound"}, std::pair{&script->dropSound, "drop sound"}})
                if (!sound->empty())
                    Sound(true, *sound, "item tables", "item " + std::to_string(type) + " (" + script->name + ") " + label + " " + *sound);
        }
        // Every item's pick-up sound is the client's own name, not a table's.
        const std::string pickup = CItemScript().pickupSound;
        Sound(true, pickup, "item tables", "the items' pick-up sound " + pickup);
        EquipmentMeshes(items);
    }

    // A worn item's mesh is attached by name (its file name in capitals) from the wearer's own model:
    // for each character type the item names a mesh for, every player bundle of that type must name
    // it. A wearable item that names a mesh for some types and none for another is worn unseen by that one.
    void EquipmentMeshes(const CItemScriptManager& items) {
        const std::string data = m_game + "\\data";
        EntityScriptManager scripts(data);
        std::map<int, std::map<std::string, std::set<std::string>>> bundlesOfType;  // code -> bundle -> meshes
        const EntityKindInfo& info = GetEntityKindInfo(EntityKinds::kPlayer);
        if (const auto* players = scripts.GetScriptsOfKind(EntityKinds::kPlayer))
            for (const auto& [type, script] : *players) {
                if (script->FileName.empty() || script->FileName.rfind("__", 0) == 0 ||
                    !plat::IsContainedRelativePath(script->FileName))
                    continue;
                auto& bundles = bundlesOfType[script->characterTypeCode()];
                const std::string bundle = Lower(script->FileName);
                if (bundles.count(bundle)) continue;
                uint32_t flags = 0;
                std::vector<std::string> lines;
                // A bundle that does not read is reported with its template.
                if (!NuvorActorCoreClass::ReadBundleConfiguration(m_game + info.folder + "\\bin\\" + script->FileName, flags, lines))
                    continue;
                std::set<std::string>& meshes = bundles[bundle];
                for (const std::string& line : lines) {
                    std::string key, value, extra;
                    if (!NuvorActorCoreClass::SplitConfigurationLine(line, key, value, extra) || key != "mesh") continue;
                    const size_t cut = value.find_last_of('\\');
                    meshes.insert(Upper(cut == std::string::npos ? value : value.substr(cut + 1)));
                }
            }
        const std::string folder = Relative(m_game + info.folder + "\\bin");
        for (const auto& [type, script] : items.GetScripts()) {
            if (!script) continue;
            const std::string item = "item " + std::to_string(type) + " (" + script->name + ") ";
            for (const auto& [meshes, label] : {std::pair{&script->equipMeshes, "mesh"}, std::pair{&script->changeMeshes, "changed mesh"}}) {
                const bool namesAny = std::any_of(meshes->begin(), meshes->end(), [](const auto& m) { return !m.second.empty(); });
                for (const auto& [code, mesh] : *meshes) {
                    m_report.Checked();
                    if (mesh.empty()) {
                        if (namesAny) m_report.Broken("item tables", item + "names no " + label + " for " + CharacterTypeName(code), "\"\"");
                        continue;
                    }
                    const auto bundles = bundlesOfType.find(code);
                    if (bundles == bundlesOfType.end()) continue;  // the type's missing template is reported with the templates
                    for (const auto& [bundle, names] : bundles->second) {
                        m_report.Checked();
                        if (!names.count(Upper(mesh)))
                            m_report.Broken("item tables", item + label + " for " + CharacterTypeName(code),
                                            mesh + " in " + folder + "/" + bundle);
                    }
                }
            }
        }
    }

    // A sound as the client plays it: an interface sound by its path below sound\interface (wav or
    // ogg), an entity sound by its folder and file below sound\entity (wav). The client keys its
    // samples by backslash paths: a slash, an empty folder or ".." names none of them.
    void Sound(bool interfaceSound, const std::string& name, const std::string& namingFile, const std::string& what) {
        const std::string lower = Lower(name);
        const std::string ext = lower.size() >= 3 ? lower.substr(lower.size() - 3) : lower;
        const bool wellFormed = !name.empty() && name.find_first_of("/:") == std::string::npos &&
                                name.find("..") == std::string::npos && name.find("\\\\") == std::string::npos &&
                                name.front() != '\\' && name.back() != '\\';
        if (!wellFormed || !(ext == "wav" || (interfaceSound && ext == "ogg"))) {
            m_report.Checked();
            m_report.Broken(namingFile, what + " is not a sound file name", "\"" + name + "\"");
            return;
        }
        Exists(m_game + (interfaceSound ? "\\sound\\interface\\" : "\\sound\\entity\\") + name, namingFile, what);
    }

    // The sounds the tables name, each with the folder the client puts before it. A table whose
    // player takes bare names only plays nothing for a path.
    void Sounds() {
        const std::string data = m_game + "\\data";
        std::vector<std::string> monster;
        for (int i = 1; i <= 13; ++i) monster.push_back("Sound" + std::to_string(i));
        const struct {
            const TableLayout& (*layout)();
            const char* file;
            std::vector<std::string> columns;
            const char* prefix;
            bool bare, interfaceSound;
        } tables[] = {
            {EtcEffectTableLayout, "EtcEffect.bin", {"SoundFile"}, "", false, false},
            {FarDistanceAmbiSoundTableLayout, "FarDistanceAmbiSound.bin", {"T0 Sound", "T6 Sound", "T12 Sound", "T18 Sound"}, "ambi\\", true, false},
            {MonsterSoundTableLayout, "MonsterSound.bin", monster, "", false, false},
            {MonsterNpcTalkVoiceTableLayout, "MonsterNpcTalkVoice.bin", {"VoiceWavName"}, "MonsterNpcTalkVoice\\", true, true},
            {SkillSoundTableLayout, "SkillSound.bin",
             {"WomanCastingVoice", "WomanFiringVoice", "ManCastingVoice", "ManFiringVoice", "BeginEffectSound"}, "spell\\", true, false},
        };
        for (const auto& t : tables) {
            CSchemaTable table(t.layout());
            table.LoadFileByRecord((data + "\\" + t.file).c_str());
            const std::string file = std::string("data/") + t.file;
            for (int i = 0; i < table.GetRecordCount(); ++i)
                for (const std::string& column : t.columns) {
                    const int field = table.Layout().FieldIndex(column);
                    if (field < 0) continue;
                    const std::string name(table.GetText(i, field));
                    if (name.empty()) continue;
                    const std::string what = "row " + std::to_string(table.GetInt(i, 0)) + " " + column;
                    if (t.bare && name.find_first_of("\\/:") != std::string::npos) {
                        m_report.Checked();
                        m_report.Broken(file, what + " is not a bare file name", "\"" + name + "\"");
                        continue;
                    }
                    Sound(t.interfaceSound, t.prefix + name, file, what + " " + name);
                }
        }
        // The animation events' sounds, entity sounds by their names.
        CActionMaster actions;
        if (actions.LoadCommands(data + "\\KavelActionMaster.act"))
            for (const auto& [typeWord, entry] : actions.GetTypes())
                for (const auto& [animation, events] : entry->animations)
                    for (const auto& list : events->lists)
                        for (const ActionCommand& command : list->commands)
                            if (command.kind == ActionCommand::kSound && !command.text[0].empty())
                                Sound(false, command.text[0], "data/KavelActionMaster.act",
                                      Hex(typeWord) + " " + animation + " sound " + command.text[0]);
        // The sound entities loop or repeat their file from the ambience folder.
        EntityScriptManager scripts(data);
        for (int kind = 0; kind < 0x10000; ++kind)
            if (const auto* ofKind = scripts.GetScriptsOfKind(uint16_t(kind)))
                for (const auto& [type, script] : *ofKind)
                    if (const auto* sound = dynamic_cast<const CSoundEntityScript*>(script.get()); sound && !sound->SoundFile.empty())
                        Sound(false, "ambi\\" + sound->SoundFile, "data/EtcSound.bin",
                              "sound entity " + Hex(type) + " (" + sound->Name + ") " + sound->SoundFile);
    }

    // The effect file's templates and the trail file's definitions, then every effect a table names
    // among them, and every sound an effect plays (from the spell sounds).
    void Effects() {
        const std::string data = m_game + "\\data";
        EffectTemplateManager templates;
        CEffectFileReader reader;
        ProgramaticEffectMap trails;
        for (const char* name : {kEffectFileName, kProgEffectFileName}) {
            m_report.Checked();
            FILE* file = plat::OpenFile(data + "\\" + name, "rb");
            if (!file) {
                m_report.Broken("the effect system", "effect file", std::string("data/") + name);
                continue;
            }
            if (std::string(name) == kEffectFileName) reader.LoadEffectFile(file, &templates);
            else reader.LoadProgramaticEffects(file, trails);
            std::fclose(file);
        }
        std::vector<std::string> names;
        templates.GetTemplateNames(names);
        for (const std::string& name : names)
            if (const CEffectTemplate* effect = templates.FindTemplate(name))
                for (const auto& sound : effect->soundDefs)
                    if (sound && !sound->soundName.empty())
                        Sound(false, "spell\\" + sound->soundName, std::string("data/") + kEffectFileName,
                              "effect " + name + " sound " + sound->soundName);
        const auto effect = [&](const std::string& name, const std::string& file, const std::string& what) {
            m_report.Checked();
            if (name == CGameEffectTable::kNoEffect || templates.FindTemplate(name) || trails.count(name)) return;
            m_report.Broken(file, what, name.empty() ? "\"\"" : name);
        };
        CGameEffectRecordTable rows;
        rows.LoadFile((data + "\\" + CGameEffectTable::kFileName).c_str());
        for (int i = 0; i < rows.GetRecordCount(); ++i) {
            const GameEffectRow row = GameEffectRow::Parse(rows.GetRecord(i));
            if (row.disabled) continue;
            effect(row.effectName, std::string("data/") + CGameEffectTable::kFileName,
                   "row " + std::to_string(row.id) + " (" + row.subTypeName + ") effect");
        }
        for (const char* map : {CGameEffectTable::kSwordFindMap, CGameEffectTable::kFlyingFindMap}) {
            std::vector<uint8_t> bytes;
            if (!plat::ReadWholeFile(data + "\\" + map, bytes)) continue;
            CGameEffectTable::FindMap found;
            CGameEffectTable::ReadFindMap(bytes.data(), bytes.size(), found);
            for (const auto& [id, name] : found) effect(name, std::string("data/") + map, "entry " + std::to_string(id) + " effect");
        }
        CSchemaTable extras(EtcEffectTableLayout());
        extras.LoadFileByRecord((data + "\\EtcEffect.bin").c_str());
        const int field = extras.Layout().FieldIndex("EffectName");
        for (int i = 0; field >= 0 && i < extras.GetRecordCount(); ++i)
            if (const std::string name(extras.GetText(i, field)); !name.empty())
                effect(name, "data/EtcEffect.bin", "row " + std::to_string(extras.GetInt(i, 0)) + " effect");
    }

    // Item types are one namespace across the item tables: a later table's record of a type hides
    // the earlier one (a reward or a shop row naming it shows the later item).
    void ItemTypes(const CItemScriptManager& items) {
        for (const auto& replaced : items.GetReplacedScripts()) {
            m_report.Checked();
            const auto now = items.GetScripts().find(replaced->type);
            const std::string by = now == items.GetScripts().end() || !now->second ? "?" : now->second->name;
            m_report.Broken("item tables", "item " + std::to_string(replaced->type) + " (" + replaced->name + ") is hidden by",
                            "\"" + by + "\"");
        }
    }

    // Every good an NPC's trade list names is on one of the pages its shop kind fills, and the first
    // page (the one the shop opens on) holds goods; a list needs an NPC to sell it.
    void ShopPages(const CItemScriptManager& items) {
        const std::string data = m_game + "\\data";
        EntityScriptManager scripts(data);
        scripts.LoadBinFilesAfter(data);
        CNpcTradeShopData shops(data, LookupIn(&items));
        for (const auto& [npcId, list] : shops.Table().Lists()) {
            m_report.Checked();
            const auto* npc = dynamic_cast<const CNpcScript*>(scripts.FindScript(uint32_t(npcId)));
            if (!npc) {
                m_report.Broken("data/ItemTrade.bin", "the trade list of NPC " + Hex(uint32_t(npcId)), "no such NPC");
                continue;
            }
            const std::string who = "NPC " + Hex(uint32_t(npcId)) + " (" + npc->Name + ", shop kind " + std::to_string(npc->Job) + ")";
            const ShopBuckets* buckets = shops.FindBuckets(npcId);
            std::set<const CItemScript*> shown;
            bool firstPage = false;
            for (const auto& [page, bucket] : ShopPageFills(npc->Job))
                for (const TradeEntry& entry : buckets ? buckets->buckets[size_t(bucket)] : TradeList{}) {
                    shown.insert(entry.script);
                    firstPage = firstPage || page == 0;
                }
            for (const TradeEntry& entry : list) {
                m_report.Checked();
                if (entry.script && !shown.count(entry.script))
                    m_report.Broken("data/ItemTrade.bin", who + " lists an item on none of its pages",
                                    std::to_string(entry.script->type) + " (" + entry.script->name + ")");
            }
            if (!firstPage && !list.empty()) m_report.Broken("data/ItemTrade.bin", who + " opens on an empty page", "page 1");
        }
    }

    void SkillIcons() {
        if (!LoadSkillTables(m_game + "\\data\\skill.bin", m_game + "\\data\\skilllevel.bin")) {
            m_report.Broken("data/skill.bin", "skill tables cannot be read", "data/skill.bin");
            return;
        }
        ForEachSkillData([&](const SkillData& skill) {
            for (const auto& field : {skill.IconFileName, skill.IconSmallFileName, skill.IconSmallAffectFile,
                                      skill.IconLargeFileName}) {
                const std::string name(field, strnlen(field, sizeof skill.IconFileName));
                if (name.empty()) continue;
                Exists(m_game + "\\bitmaps\\interface4\\SkillIcon\\" + name, "data/skill.bin",
                       "skill " + std::to_string(skill.kind) + " icon " + name);
            }
        });
    }

    void ImageRegistry() {
        const std::string cit = m_game + "\\data\\InterfaceTexture.cit";
        const int lines = ReadImageRegistry(cit, m_game, [&](int id, const std::string& path) {
            m_imageIds.insert(id);
            // One id given two pictures: a window drawn from it shows whichever the registry kept.
            if (const auto known = m_imagePaths.find(id); known != m_imagePaths.end() && known->second != path)
                m_report.Broken("data/InterfaceTexture.cit", "image " + Hex(uint32_t(id)) + " is given twice",
                                Relative(known->second) + " and " + Relative(path));
            if (!m_imagePaths.count(id)) m_imagePaths[id] = path;
            Exists(path, "data/InterfaceTexture.cit", "image " + Hex(uint32_t(id)));
        });
        if (lines < 0) m_report.Broken("data/InterfaceTexture.cit", "image registry cannot be read", Relative(cit));
    }

    // Every region a region grid of the world gives a cell has a name in Region.bin, which the character
    // list, the mini map and the arrival's banner show: a place without one is shown as "no named
    // region", which the client keeps for a character the creation has just made.
    void Regions() {
        CRegionTable regions((m_game + "\\data").c_str());
        const fs::path folder = fs::path(m_game) / "world" / "region";
        std::error_code error;
        std::vector<fs::path> grids;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
            if (entry.path().extension() == ".rdf") grids.push_back(entry.path());
        std::sort(grids.begin(), grids.end());
        constexpr size_t kHeader = 16, kCells = 512;
        for (const fs::path& grid : grids) {
            const std::string shown = Relative(grid.string());
            std::ifstream in(grid, std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            m_report.Checked();
            if (bytes.size() < kHeader + kCells * kCells * 4 || std::memcmp(bytes.data(), "RDF", 3) != 0) {
                m_report.Broken(shown, "region grid cannot be read", shown);
                continue;
            }
            std::set<int> used;
            for (size_t i = 0; i < kCells * kCells; ++i) {
                const uint8_t* cell = bytes.data() + kHeader + 4 * i;
                const uint32_t value = uint32_t(cell[0]) | uint32_t(cell[1]) << 8 | uint32_t(cell[2]) << 16 | uint32_t(cell[3]) << 24;
                used.insert(int((value >> 12) & 0xFFF));
            }
            for (int id : used) {
                const RegionRecord* region = regions.GetRegion(id);
                m_report.Checked();
                if (!region || region->name.empty() || region->koreanName.empty())
                    m_report.Broken(shown, "region with no name in data/Region.bin", std::to_string(id));
            }
        }
    }

    // Every map piece the world shows (a folder X-Z of world/ with its height map, and each dungeon map
    // of world/InstanceZone/, which lies on tile 6-5) has the mini map's sixteen pictures of its tile in
    // world/minimap/, each a drawing of the ground: a missing one leaves its quarter of the mini map the
    // "no image" picture, a one-colour one says nothing of the ground.
    void MiniMaps() {
        std::error_code error;
        std::set<std::pair<int, int>> tiles;
        const fs::path world = fs::path(m_game) / "world";
        for (const fs::directory_entry& entry : fs::directory_iterator(world, error)) {
            const std::string name = entry.path().filename().string();
            int x = 0, z = 0;
            char end = 0;
            if (entry.is_directory() && std::sscanf(name.c_str(), "%d-%d%c", &x, &z, &end) == 2 &&
                fs::is_regular_file(entry.path() / (name + ".hgt"), error))
                tiles.insert({x, z});
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(world / "InstanceZone", error))
            if (entry.is_directory()) tiles.insert({6, 5});
        for (const auto& [x, z] : tiles) {
            const std::string piece = std::to_string(x) + "-" + std::to_string(z);
            for (int k = 0; k < 16; ++k) {
                const std::string name = "MiniMap_" + piece + "-" + std::to_string(k) + ".qtx";
                const std::string path = m_game + "\\World\\MiniMap\\" + name;
                if (!Exists(path, "world/" + piece, "mini-map picture " + name)) continue;
                m_report.Checked();
                if (OneColour(path)) m_report.Broken("world/" + piece, "mini-map picture " + name + " is one flat colour", Relative(path));
            }
        }
    }

    void Layouts() {
        CTextMgr texts((m_game + "\\data").c_str());
        // The game texts' system voices, played from the interface sounds' SystemVoice folders.
        texts.ForEachTextVoice([&](const std::string& woman, const std::string& man, float) {
            for (const auto& [name, folder] : {std::pair{&woman, "women"}, std::pair{&man, "man"}}) {
                if (name->empty()) continue;
                if (!plat::IsContainedRelativePath(*name)) {
                    m_report.Broken("data/Text.bin", "system voice outside its folder", *name);
                    continue;
                }
                Exists(m_game + "\\sound\\interface\\SystemVoice\\" + folder + "\\" + *name, "data/Text.bin",
                       "system voice " + *name);
            }
        });
        const fs::path folder = fs::path(m_game) / "bitmaps" / "interface4" / "ui";
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.is_regular_file() && Lower(entry.path().extension().string()) == ".ui") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        std::set<std::string> layoutNames;
        for (const fs::path& file : files) layoutNames.insert(Lower(file.stem().string()));
        for (const fs::path& file : files) Layout(file, texts, layoutNames);
        Greetings();
        // The images the windows name by id, and the interface pictures they open by path (those no layout
        // or registry line names).
        for (const auto& [id, path] : m_imagePaths) NotFlat(path, "data/InterfaceTexture.cit", "image " + Hex(uint32_t(id)));
        const fs::path pictures = fs::path(m_game) / "bitmaps" / "interface4";
        for (auto it = fs::recursive_directory_iterator(pictures, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file() && Lower(it->path().extension().string()) == ".qtx" &&
                !m_flat.count(Lower(Relative(it->path().string()))))
                NotFlat(it->path().string(), Relative(it->path().string()), "interface picture a window opens by its path");
        // The marks the NPC quest effects (Quest_Open, Quest_Success, Quest_Ing) stand over a head say
        // what the NPC has for the player: a flat square there says nothing.
        for (const char* mark : {"quest_open.qtx", "quest_success.qtx", "quest_ing.qtx"}) {
            const fs::path path = fs::path(m_game) / "bitmaps" / "effect" / mark;
            if (fs::is_regular_file(path, ec))
                NotFlat(path.string(), "data/KavelEffectFile.ebf", "the NPC quest mark " + std::string(mark));
        }
    }

    // The loading screens' pictures: the start screen's four tiles and its blinking word (image maps,
    // read as the start screen reads them) and every background of the gate's two lists (read by the
    // client's own list reader). Each exists and is a drawing: a flat quarter says nothing of a game.
    void LoadingScreens() {
        const std::string start = m_game + "\\interface\\InitScreen\\";
        // The image maps are read through the game's file system, loose files below the game folder.
        std::unique_ptr<CTamFileSystem> files;
        if (!CTamFileSystem::GetInstance()) files = std::make_unique<CTamFileSystem>(false, true, (m_game + "/").c_str(), false);
        for (const char* name : {"CL_1", "CL_2", "CL_3", "CL_4", "NowLoading"}) {
            const std::string path = start + name + ".emp";
            if (!Exists(path, "the start screen", std::string("picture ") + name + ".emp")) continue;
            EmpImage image(m_game, 4096);
            if (!image.Load(path.c_str()) || image.m_Width <= 0 || image.m_Height <= 0) {
                m_report.Broken("the start screen", "picture cannot be read", Relative(path));
                continue;
            }
            bool flat = true;
            for (size_t i = 3; flat && i + 3 <= image.m_Data.size(); i += 3) flat = std::memcmp(&image.m_Data[i], &image.m_Data[0], 3) == 0;
            if (flat) m_report.Broken("the start screen", std::string("picture ") + name + ".emp is one flat colour", Relative(path));
        }
        for (const char* list : {"DefaultLoadingImage.rsi", "EventLoadingImage.rsi"}) {
            const std::string listPath = m_game + "\\data\\" + list;
            const std::string naming = std::string("data/") + list;
            if (!Exists(listPath, "the gate loading screen", std::string("background list ") + list)) continue;
            CScreenBackgroundMgr backgrounds(m_game, listPath);
            if (backgrounds.GetCount() == 0) m_report.Broken(naming, "no background", list);
            for (size_t i = 0; i < backgrounds.GetCount(); ++i)
                for (int n = 0; n < CScreenBackground::kImageCount; ++n) {
                    const std::string& path = backgrounds.GetBackground(i)->GetImage(n);
                    const std::string what = "background " + std::to_string(i + 1) + " picture " + std::to_string(n + 1);
                    if (path.empty()) m_report.Broken(naming, what + " is not named: its quarter of the screen stays white", list);
                    else if (Exists(path, naming, what)) NotFlat(path, naming, what);
                }
        }
    }

    // An interface picture is a drawing: one of a single colour throughout is reported with the file
    // that names it, unless the check's list of plain elements names it (whatever the picture's own
    // comment says). Each picture is read once; one that cannot be read is left to the existence checks.
    void NotFlat(const std::string& path, const std::string& namingFile, const std::string& what) {
        const std::string key = Lower(Relative(path));
        auto known = m_flat.find(key);
        if (known == m_flat.end()) known = m_flat.emplace(key, OneColour(path)).first;
        m_report.Checked();
        if (known->second && !PlainPictureWhy(key)) m_report.Broken(namingFile, what + " is one flat colour", Relative(path));
    }

    // An interface picture's first level, 32-bit; false when it cannot be read so.
    static bool ReadPicture(const std::string& path, gfx::ImageData& image) {
        std::vector<uint8_t> bytes;
        if (!plat::ReadWholeFile(path, bytes) || bytes.size() < 4) return false;
        // A qtx is three stamp bytes, then a Targa (its id length 0, its type 2 or 10) or a DDS body.
        const bool targa = bytes[3] == 0 && bytes.size() > 5 && (bytes[5] == 2 || bytes[5] == 10);
        if (targa) {
            if (!gfx::ReadTarga(bytes.data() + 3, bytes.size() - 3, image)) return false;
        } else {
            std::memcpy(bytes.data(), "DDS", 3);
            if (!gfx::ReadImage(bytes.data(), bytes.size(), image)) return false;
        }
        return !image.levels.empty() && (image.format == gfx::fmt::A8R8G8B8 || image.format == gfx::fmt::X8R8G8B8);
    }

    // The picture of an image id as the window looks rules read it, read once; null when unreadable.
    const LooksPicture* PictureOf(int id) {
        auto known = m_pictures.find(id);
        if (known != m_pictures.end()) return known->second ? &*known->second : nullptr;
        std::optional<LooksPicture> picture;
        gfx::ImageData image;
        const auto path = m_imagePaths.find(id);
        if (path != m_imagePaths.end() && ReadPicture(path->second, image)) {
            const bool opaque = image.format == gfx::fmt::X8R8G8B8;
            LooksPicture& p = picture.emplace();
            p.width = int(image.width);
            p.height = int(image.height);
            const std::vector<uint8_t>& level = image.levels[0];
            p.pixels.resize(size_t(p.width) * size_t(p.height));
            for (size_t i = 0; i < p.pixels.size() && i * 4 + 3 < level.size(); ++i)
                p.pixels[i] = uint32_t(level[i * 4]) | uint32_t(level[i * 4 + 1]) << 8 | uint32_t(level[i * 4 + 2]) << 16 |
                              (opaque ? 0xFF000000u : uint32_t(level[i * 4 + 3]) << 24);
        }
        const auto& stored = m_pictures.emplace(id, std::move(picture)).first->second;
        return stored ? &*stored : nullptr;
    }

    static bool OneColour(const std::string& path) {
        gfx::ImageData image;
        if (!ReadPicture(path, image)) return false;
        const std::vector<uint8_t>& level = image.levels[0];
        const bool opaque = image.format == gfx::fmt::X8R8G8B8;
        for (size_t i = 4; i + 4 <= level.size(); i += 4)
            if (std::memcmp(&level[i], &level[0], opaque ? 3 : 4) != 0) return false;
        return true;
    }

private:
    // A window of no id of its own whose lists the walk reads.
    class LayoutProbe : public CUIBase {
    public:
        LayoutProbe() : CUIBase(kInnerWindowId) {}
        const std::vector<CUIControlBase*>& Images() const { return m_images; }
        const std::vector<CUIControlBase*>& Controls() const { return m_controls; }
    };

    void Layout(const fs::path& file, CTextMgr& texts, const std::set<std::string>& layoutNames) {
        const std::string shown = Relative(file.string());
        LayoutProbe probe;
        m_report.Checked();
        if (!probe.LoadUI(file.c_str())) {
            m_report.Broken(shown, "layout cannot be read", shown);
            return;
        }
        Looks(file, shown, probe);
        const auto walk = [&](auto&& self, const CUIControlBase* control) -> void {
            if (!control) return;
            if (control->GetType() == CUIControlBase::kImage) {
                const int id = static_cast<const CUIControlImage*>(control)->GetImageId();
                m_report.Checked();
                if (id != 0 && !m_imageIds.count(id))
                    m_report.Broken(shown, "control " + std::to_string(control->GetId()) + " image", Hex(uint32_t(id)));
                else if (id != 0) NotFlat(m_imagePaths[id], shown, "image " + Hex(uint32_t(id)));
            }
            int textId = 0;
            std::string text;
            if (control->GetType() == CUIControlBase::kButton) {
                const auto* button = static_cast<const CUIControlButton*>(control);
                textId = button->GetTooltipTextId();
                text = button->GetTooltip();
            } else if (control->GetType() == CUIControlBase::kTextBox) {
                const auto* box = static_cast<const CUIControlTextBox*>(control);
                textId = box->GetTextId();
                text = box->GetText();
            }
            if (textId != 0) {
                m_report.Checked();
                if (!*texts.GetUIText(textId))
                    m_report.Broken(shown, "control " + std::to_string(control->GetId()) + " layout text",
                                    std::to_string(textId));
            }
            if (!text.empty()) {
                const std::string why = PlaceholderWhy(text, layoutNames);
                m_report.Checked();
                if (!why.empty())
                    m_report.Broken(shown, "control " + std::to_string(control->GetId()) + " caption " + why,
                                    "\"" + text + "\"");
            }
            for (size_t i = 0; i < control->GetChildCount(); ++i) self(self, control->GetChild(i));
        };
        for (const CUIControlBase* control : probe.Images()) walk(walk, control);
        for (const CUIControlBase* control : probe.Controls()) walk(walk, control);
    }

    // The NPCs' greetings, as the talk menu lists them, and the packed quest dialogs, which the quest
    // dialogs list whole the same way.
    void Greetings() {
        const fs::path interface4 = fs::path(m_game) / "bitmaps" / "interface4";
        const struct {
            const char* folder;
            const char* what;
            const char* reader;
        } kLists[] = {{"NpcScript", "greeting ", "the talk menu"}, {"questdialog", "quest dialog ", "the quest dialog"}};
        for (const auto& list : kLists) {
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(interface4 / list.folder, ec)) {
                if (!entry.is_regular_file()) continue;
                std::vector<uint8_t> bytes;
                m_report.Checked();
                if (!plat::ReadWholeFile(entry.path().string(), bytes)) continue;
                const std::string fault = BareLineFeedFault(std::string(bytes.begin(), bytes.end()), list.reader);
                if (!fault.empty())
                    m_report.Broken(Relative(entry.path().string()), list.what + fault, "a carriage return before it");
            }
        }
    }

    // The window's background and its edit boxes' frames.
    void Looks(const fs::path& file, const std::string& shown, const LayoutProbe& probe) {
        WindowLooksReport looks;
        looks.knownImage = [&](int id) { return m_imageIds.count(id) != 0; };
        looks.picture = [&](int id) { return PictureOf(id); };
        looks.checked = [&] { m_report.Checked(); };
        looks.broken = [&](const std::string& what, const std::string& lookedFor) { m_report.Broken(shown, what, lookedFor); };
        CheckWindowLooks(file.filename().string(), probe, probe.Images(), probe.Controls(), looks);
    }

    // A caption that is a file or layout name, an identifier or a control's generic word ("Tab",
    // "Page 2", "Kind4", "Bet 0", "H17"). Plain words that happen to name a layout ("Talk", "Bank") and
    // captions without letters ("_", "10") are a player's text.
    static std::string PlaceholderWhy(const std::string& text, const std::set<std::string>& layoutNames) {
        const std::string lower = Lower(text);
        const auto letter = [](char c) { return std::isalpha(uint8_t(c)) != 0; };
        if (std::none_of(text.begin(), text.end(), letter)) return {};
        bool plainWord = std::all_of(text.begin(), text.end(), letter);
        for (size_t i = 1; plainWord && i < text.size(); ++i)
            if (std::isupper(uint8_t(text[i])) && std::islower(uint8_t(text[i - 1]))) plainWord = false;
        if (!plainWord && layoutNames.count(lower)) return "is a layout file name";
        if (lower.size() > 3 && lower.compare(lower.size() - 3, 3, ".ui") == 0) return "is a layout file name";
        for (const char* ext : {".qtx", ".tga", ".dds", ".bmp", ".txt", ".bin"})
            if (lower.find(ext) != std::string::npos) return "is a file name";
        const bool word = std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(uint8_t(c)) || c == '_'; });
        if (word && text.find('_') != std::string::npos) return "is an identifier";
        // A capital and a number ("H17"): a control's code, not a caption ("x3" is a count).
        if (text.size() >= 2 && std::isupper(uint8_t(text[0])) &&
            std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isdigit(uint8_t(c)) != 0; }))
            return "is a control's code";
        // The generic word, then nothing but digits, blanks and punctuation.
        static const char* const kGeneric[] = {"tab", "page", "button", "btn", "text", "caption", "label",
                                               "kind", "type", "tile", "bet", "slot", "menu", "control",
                                               "image", "static", "edit"};
        std::string head;
        size_t at = 0;
        while (at < lower.size() && !std::isalpha(uint8_t(lower[at]))) ++at;
        while (at < lower.size() && std::isalpha(uint8_t(lower[at]))) head += lower[at++];
        const bool restBare = std::none_of(lower.begin() + std::ptrdiff_t(at), lower.end(), letter);
        if (restBare && std::any_of(std::begin(kGeneric), std::end(kGeneric), [&](const char* g) { return head == g; }))
            return "is a placeholder";
        return {};
    }

    std::string m_game;
    Report& m_report;
    std::set<std::string> m_bundlesDone;
    struct BundleAnimations {
        std::string path;
        std::set<std::string> names;  // in capitals
    };
    std::map<std::string, BundleAnimations> m_bundleAnimations;  // by the bundle's path in capitals
    std::set<int> m_imageIds;
    std::map<int, std::string> m_imagePaths;
    std::map<int, std::optional<LooksPicture>> m_pictures;
    std::map<std::string, bool> m_flat;
};

// The texts the code shows, read from its sources, against the game folder's text tables.
void ShownTexts(const std::string& game, const std::string& source, Report& report) {
    const textscan::Scan scan = textscan::ScanSources(source);
    int checked = 0;
    for (const textrules::Finding& finding : textrules::CheckShownTexts(game, scan, checked))
        report.Broken(finding.file, finding.what, finding.lookedFor);
    for (int i = 0; i < checked; ++i) report.Checked();
    // A lookup whose numbers the scan cannot tell could show a number without a text: its line
    // names them in a comment ("texts N to M") or says it shows no text.
    for (const textscan::Unread& unread : scan.unread)
        report.Broken("src/" + unread.site.file + ":" + std::to_string(unread.site.line), "a text lookup whose numbers the scan cannot read",
                      unread.expression);
    std::printf("%zu text uses of %d lookups in %d source files; %zu lookups whose number the scan cannot read\n",
                scan.uses.size(), scan.lookups, scan.files, scan.unread.size());
}

// Every text number the sources can show, one use a line, then the lookups the scan cannot read.
int ListShownTexts(const std::string& source) {
    if (!fs::is_directory(source)) {
        std::fprintf(stderr, "kavel-checkdata: no source folder %s\n", source.c_str());
        return 2;
    }
    const textscan::Scan scan = textscan::ScanSources(source);
    for (const textscan::Use& use : scan.uses) {
        const char* form = use.form == textscan::Form::kPlain ? "plain" : use.form == textscan::Form::kPlaceholders ? "placeholders" : "format";
        std::printf("%d\t%s\t%s %d %s\t%s:%d\n", use.number, use.table == textscan::Table::kLayout ? "layout" : "game", form,
                    use.fields, use.kinds.c_str(), use.site.file.c_str(), use.site.line);
    }
    for (const textscan::Unread& unread : scan.unread)
        std::printf("unread\t%s:%d\t%s\n", unread.site.file.c_str(), unread.site.line, unread.expression.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string game;
    std::vector<std::string> knownFiles;
    std::string source = KAVEL_CHECKDATA_SOURCE;
    bool listTexts = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--known" && i + 1 < argc) knownFiles.push_back(argv[++i]);
        else if (arg == "--source" && i + 1 < argc) source = argv[++i];
        else if (arg == "--list-texts") listTexts = true;
        else if (game.empty() && arg.rfind("--", 0) != 0) game = arg;
        else game.clear(), i = argc;
    }
    if (listTexts) return ListShownTexts(source);
    if (game.empty() || !fs::is_directory(game) || !fs::is_directory(source)) {
        std::fprintf(stderr, "usage: kavel-checkdata GAME [--known FILE]... [--source SRC]\n"
                             "       kavel-checkdata --list-texts [--source SRC]\n");
        return 2;
    }
    std::set<std::string> known;
    for (const std::string& knownFile : knownFiles) {
        std::ifstream in(knownFile);
        if (!in) {
            std::fprintf(stderr, "kavel-checkdata: cannot read %s\n", knownFile.c_str());
            return 2;
        }
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#') known.insert(line);
    }
    while (game.size() > 1 && game.back() == '/') game.pop_back();
    Report report(std::move(known));
    Checker checker(game, report);
    checker.Templates();
    checker.ItemIcons();
    checker.SkillIcons();
    checker.DemoSkills();
    checker.Sounds();
    checker.Effects();
    checker.ImageRegistry();
    checker.Layouts();
    checker.LoadingScreens();
    checker.Regions();
    checker.MiniMaps();
    ShownTexts(game, source, report);
    return report.Finish();
}
