#include "EntityManager/EntityScriptManager.h"
#include "EntityObject/RidingKindNames.h"
#include "tables/EntityTableSchemas.h"
#include "tables/WorldTableSchemas.h"

namespace {

// Column reader of one record of a schema table.
struct Row {
    const CSchemaTable& table;
    int index;
    int Field(const char* column) const { return table.Layout().FieldIndex(column); }
    int32_t Int(const char* column) const { return int32_t(table.GetInt(index, Field(column))); }
    float Float(const char* column) const { return table.GetFloat(index, Field(column)); }
    std::string Text(const char* column) const { return std::string(table.GetText(index, Field(column))); }
};

std::string SubText(const uint8_t* record, const char* column) {
    const TableLayout& layout = PlayerSubRecordLayout();
    return std::string(ReadFieldText(record, layout.fields[size_t(layout.FieldIndex(column))]));
}

int32_t SubInt(const uint8_t* record, const char* column) {
    const TableLayout& layout = PlayerSubRecordLayout();
    return int32_t(ReadFieldInt(record, layout.fields[size_t(layout.FieldIndex(column))]));
}

}  // namespace

const PlayerAnimationEntry* CPlayerScript::FindAnimation(const std::string& aniName, int32_t subKey) const {
    auto it = Animations.find({aniName, subKey});
    return it == Animations.end() ? nullptr : &it->second;
}

EntityScriptManager::EntityScriptManager(const std::string& folder) {
    // The animation vocabulary comes first: the player templates resolve their animation names by it.
    m_aniNames = std::make_unique<CAniNameTable>();
    SetAniNameTable(m_aniNames.get());
    LoadEtc(folder + "\\etc.bin");
    LoadPlayers(folder + "\\Player.bin");
    LoadPets(folder + "\\PetAsItem.bin");
    if (LoadVehicles(folder + "\\VehicleAsItem.bin"))
        for (int i = 0; i < kRidingKindCount; ++i) m_ridingKinds.emplace(RidingKindNames[i], i);
}

EntityScriptManager::~EntityScriptManager() {
    if (GetAniNameTable() == m_aniNames.get()) SetAniNameTable(nullptr);
}

void EntityScriptManager::Insert(std::unique_ptr<CEntityScript> script) {
    const uint32_t typeWord = script->TypeWord;
    m_scripts[uint16_t(typeWord >> 16)].emplace(typeWord, std::move(script));
}

void EntityScriptManager::LoadEtc(const std::string& path) {
    CEtcEntityRecordTable table;
    if (!table.LoadFile(path.c_str())) return;
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        Row r{table, i};
        auto s = std::make_unique<CEntityScript>();
        s->TypeWord = uint32_t(r.Int("Tyep"));
        if (s->TypeWord == 0) continue;
        s->Name = r.Text("Name");
        s->KoreanName = r.Text("HangulName");
        s->FileName = r.Text("FileName");
        s->CollisionType = r.Int("CollisionType");
        s->Radius = r.Float("Radius");
        s->ScenegraphRadius = r.Float("ScenegraphRadius");
        s->ActorLodType = r.Int("ActorLodType");
        s->MoveType = r.Int("MoveType");
        s->FaceFile = r.Text("FaceFile");
        s->ViewDistance = r.Float("ViewDistance");
        s->ModelLoad = r.Text("ModelLoad");
        s->LodName = r.Text("LodName");
        s->ActivateTime = r.Float("ACTIVATE_TIME");
        s->DeactivateTime = r.Float("DEACTIVATE_TIME");
        s->CollisionSvrLoad = r.Int("CollisionSvrLoad");
        s->Reflection = r.Int("Reflection");
        Insert(std::move(s));
    }
}

void EntityScriptManager::LoadPlayers(const std::string& path) {
    CPlayerRecordTable table(PlayerEntityTableLayout());
    if (!table.LoadWithSubRecords(path.c_str())) return;
    const TableLayout& layout = PlayerEntityTableLayout();
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        Row r{table, i};
        auto s = std::make_unique<CPlayerScript>();
        s->TypeWord = uint32_t(r.Int("Type"));
        s->Race = r.Int("Race");
        s->Name = r.Text("Name");
        s->KoreanName = r.Text("KoreanName");
        s->FileName = r.Text("FileName");
        s->CollisionType = r.Int("CollisionType");
        s->Radius = r.Float("Radius");
        s->ScenegraphRadius = r.Float("SceneGraphRadius");
        s->ActorLodType = r.Int("ActorLodType");
        s->MoveType = r.Int("MoveType");
        s->FaceFile = r.Text("FaceFile");
        for (int f = r.Field("Sound Death"); f < int(layout.fields.size()); ++f)
            s->Sounds.emplace_back(table.GetText(i, f));
        for (int k = 0; k < table.GetSubRecordCount(i); ++k) {
            const uint8_t* sub = table.GetSubRecord(i, k);
            PlayerAnimationEntry e{SubInt(sub, "SubKey"), SubText(sub, "AniName"), SubInt(sub, "SubValue1"),
                                   SubText(sub, "SubCode"), SubInt(sub, "SubValue2"), SubText(sub, "SubFile")};
            const int32_t aniId = m_aniNames->FindId(e.AniName);
            auto event = std::make_unique<CAniEventEntry>();
            event->AnimationId = aniId;
            event->EventKey = e.SubKey;
            event->FirstValue = e.SubValue1;
            event->SecondValue = e.SubValue2;
            event->FirstText = e.SubFile;
            event->SecondText = e.SubCode;
            s->Events.Add(aniId, e.SubKey, std::move(event));
            s->Animations.emplace(std::make_pair(e.AniName, e.SubKey), e);
        }
        Insert(std::move(s));
    }
}

void EntityScriptManager::LoadPets(const std::string& path) {
    CPetAsItemRecordTable table;
    if (!table.LoadExistingFile(path.c_str())) return;
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        Row r{table, i};
        auto s = std::make_unique<CPetAsItemScript>();
        s->TypeWord = uint32_t(r.Int("Type"));
        if (s->TypeWord == 0) continue;
        s->Name = r.Text("Name");
        s->KoreanName = r.Text("KoreanName");
        s->FileName = r.Text("FileName");
        s->CollisionType = r.Int("CollisionType");
        s->ActorLodType = r.Int("ActorLodType");
        s->MoveType = r.Int("MoveType");
        s->StandType = r.Int("StandType");
        s->ReservedText = r.Text("ReservedText");
        Insert(std::move(s));
    }
}

bool EntityScriptManager::LoadVehicles(const std::string& path) {
    CVehicleAsItemRecordTable table;
    if (!table.LoadExistingFile(path.c_str())) return false;
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        Row r{table, i};
        auto s = std::make_unique<CVehicleAsItemScript>();
        s->TypeWord = uint32_t(r.Int("Type"));
        if (s->TypeWord == 0) continue;
        s->TypeStringName = r.Text("TypeStringName");
        s->Name = r.Text("Name");
        s->KoreanName = r.Text("HangulName");
        s->FileName = r.Text("FileName");
        s->VehicleKind = r.Int("VehicleKind");
        for (int k = 0; k < 3; ++k) s->AnimationType[k] = r.Int(("AnimationType" + std::to_string(k + 1)).c_str());
        Insert(std::move(s));
    }
    return true;
}

int EntityScriptManager::LoadBinFilesAfter(const std::string& folder) {
    if (m_loadedAfter) return 0;
    int result = 1;
    if (!LoadPortals(folder + "\\Portal.bin")) {
        result = 0;
        m_lastFailure = "Portal.bin";
    }
    m_loadedAfter = true;
    return result;
}

bool EntityScriptManager::LoadPortals(const std::string& path) {
    CPortalRecordTable table;
    // A table that is not read whole gives no templates at all.
    if (!table.LoadServiceFileByRecord(path.c_str())) return false;
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        Row r{table, i};
        auto s = std::make_unique<CPortalScript>();
        s->TypeWord = uint32_t(r.Int("Type"));
        if (s->TypeWord == 0) continue;
        s->ReservedText = r.Text("Reserved Text");
        s->Name = r.Text("Name");
        s->KoreanName = r.Text("Korean Name");
        s->IsNeutrality = uint8_t(r.Int("IsNeutrality"));
        s->IsStartPos = uint8_t(r.Int("IsStartPos"));
        s->IsSaveBind = uint8_t(r.Int("IsSaveBind"));
        s->IsShowTotalPortal = uint8_t(r.Int("IsShowTotalPortal"));
        s->RaceGottenPortal = r.Int("RaceGottenPortal");
        Insert(std::move(s));
    }
    return true;
}

CEntityScript* EntityScriptManager::FindScript(uint32_t typeWord) const {
    auto kind = m_scripts.find(uint16_t(typeWord >> 16));
    if (kind == m_scripts.end()) return nullptr;
    auto it = kind->second.find(typeWord);
    return it == kind->second.end() ? nullptr : it->second.get();
}

const EntityScriptManager::KindMap* EntityScriptManager::GetScriptsOfKind(uint16_t kind) const {
    auto it = m_scripts.find(kind);
    return it == m_scripts.end() ? nullptr : &it->second;
}

CVehicleAsItemScript* EntityScriptManager::FindVehicleScriptByRidingKind(int index) const {
    if (const KindMap* vehicles = GetScriptsOfKind(kVehicleKind))
        for (const auto& [typeWord, script] : *vehicles) {
            auto* vehicle = dynamic_cast<CVehicleAsItemScript*>(script.get());
            if (vehicle && vehicle->VehicleKind == index) return vehicle;
        }
    return nullptr;
}

int EntityScriptManager::GetRidingKindIndex(const std::string& name) const {
    auto it = m_ridingKinds.find(name);
    return it == m_ridingKinds.end() ? 0 : it->second;
}

size_t EntityScriptManager::GetScriptCount() const {
    size_t n = 0;
    for (const auto& [kind, map] : m_scripts) n += map.size();
    return n;
}
