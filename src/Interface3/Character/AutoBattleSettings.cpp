/*
 * Turns the hunting assistant's settings record into a fixed binary layout and back, and keeps one
 * such file per character name. VisitFields fixes the field order, and three small helpers with
 * the same four methods write to a file, write to memory or read from memory. Saving streams the
 * record into a temporary file and swaps it in. Loading starts from defaults, decodes into a local
 * copy, checks version, owner and ranges, and ends by rebuilding the icons. Both work on the
 * manager's m_settings and report failures through numbered messages.
 */
#include "Interface3/Character/AutoBattleGuideMgr.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface3/Quest/TutorialMgr.h"
#include "platform/FileSystem.h"
#include "tables/BinFileStream.h"

#include <cstdio>

// The hunting assistant's settings: the record and the player's settings file.

namespace {

// The record's fields in file order, through one visitor for both directions.
template <typename F>
void VisitFields(AutoBattleSettings& s, F&& f) {
    // The order of these calls is the file format: moving, adding or dropping one shifts the bytes
    // after it, and files saved earlier are then misread. Switches are one byte in memory but two
    // in the file.
    f.u16(s.Version);
    f.u32(s.CharacterId);
    f.i16(s.HuntType);
    f.i16(s.HuntRadius);
    f.i16(s.HuntRadiusValue);
    f.i16(s.RebuffDuringAttack);
    f.sw(s.MannerMode);
    f.sw(s.BossAvoid);
    for (uint32_t& v : s.AttackSkill) f.u32(v);
    for (uint32_t& v : s.HealSkill) f.u32(v);
    for (int16_t& v : s.HealPercent) f.i16(v);
    f.sw(s.UseExtraSkill);
    f.u32(s.ExtraSkill);
    f.sw(s.UseComboSkills);
    for (uint32_t& v : s.ComboSkill) f.u32(v);
    for (uint32_t& v : s.BuffSkill) f.u32(v);
    for (uint8_t& v : s.BuffParty) f.sw(v);
    f.sw(s.UseExtraBuff);
    f.u32(s.ExtraBuff);
    f.i16(s.HpPotionPercent);
    f.u32(s.HpPotionItem);
    f.i16(s.MpPotionPercent);
    f.u32(s.MpPotionItem);
    f.sw(s.AutoLoot);
    f.sw(s.UseBuffItems);
    for (uint32_t& v : s.BuffItem) f.u32(v);
    f.sw(s.FeedPet);
    f.u32(s.PetFoodItem);
}

struct FileWriter {
    CBinFileStream& out;
    bool ok = true;
    // The write stands left of ok, so later fields are still written after a failure, while ok
    // stays false once it has dropped.
    void u16(uint16_t& v) { ok = out.Write16(v) && ok; }
    void i16(int16_t& v) { ok = out.Write16(uint16_t(v)) && ok; }
    void u32(uint32_t& v) { ok = out.Write32(v) && ok; }
    void sw(uint8_t& v) { ok = out.Write16(v ? 1u : 0u) && ok; }
};

struct ByteWriter {
    std::vector<uint8_t>& out;
    void put(uint32_t v, int n) {
        // Low byte first: 0x1234 with n = 2 gives 34 12.
        for (int i = 0; i < n; ++i) out.push_back(uint8_t(v >> (8 * i)));
    }
    void u16(uint16_t& v) { put(v, 2); }
    void i16(int16_t& v) { put(uint16_t(v), 2); }
    void u32(uint32_t& v) { put(v, 4); }
    void sw(uint8_t& v) { put(v ? 1 : 0, 2); }
};

// Reads the fields whose bytes are all there; a field cut off by the file's end keeps its value, and a
// cut-off switch takes the last switch read, as reading into one scratch value does.
struct ByteReader {
    const std::vector<uint8_t>& in;
    size_t at = 0;
    uint16_t lastSwitch = 0;
    bool anySwitch = false;
    bool get(int n, uint32_t& v) {
        if (in.size() - std::min(at, in.size()) < size_t(n)) {
            // Jumping to the end makes the later fields fail too. With three bytes left, a 32-bit
            // field is refused and a following 16-bit field must not take those bytes as its own.
            at = in.size();
            return false;
        }
        v = 0;
        for (int i = 0; i < n; ++i) v |= uint32_t(in[at++]) << (8 * i);
        return true;
    }
    void u16(uint16_t& v) {
        uint32_t raw;
        if (get(2, raw)) v = uint16_t(raw);
    }
    void i16(int16_t& v) {
        uint32_t raw;
        if (get(2, raw)) v = int16_t(uint16_t(raw));
    }
    // get leaves v untouched when it fails, so the result needs no test here.
    void u32(uint32_t& v) { get(4, v); }
    void sw(uint8_t& v) {
        uint32_t raw;
        if (get(2, raw)) {
            lastSwitch = uint16_t(raw);
            anySwitch = true;
        }
        if (anySwitch) v = lastSwitch != 0;
    }
};

}  // namespace

std::vector<uint8_t> AutoBattleSettings::Encode() const {
    std::vector<uint8_t> out;
    out.reserve(kFileSize);
    // The visitor takes mutable references because it also serves reading, so a const record is
    // passed through a copy.
    AutoBattleSettings copy = *this;
    VisitFields(copy, ByteWriter{out});
    return out;
}

// Returns false for a record shorter than kFileSize, yet the fields that were present are already
// stored by then.
bool AutoBattleSettings::Decode(const std::vector<uint8_t>& bytes) {
    VisitFields(*this, ByteReader{bytes});
    return bytes.size() >= size_t(kFileSize);
}

// The owner id is 0 when no player exists, the same fallback LoadSettings compares against.
void CAutoBattleGuideMgr::ResetSettings() {
    ReleaseIcons();
    m_settings.Reset();
    m_settings.CharacterId = g_pPlayerEntity ? g_pPlayerEntity->key.id : 0;
}

bool CAutoBattleGuideMgr::HasInvalidSettings() const {
    const AutoBattleSettings& s = m_settings;
    auto notSwitch = [](int16_t v) { return v != 0 && v != 1; };
    if (notSwitch(s.HuntType) || notSwitch(s.HuntRadius) || notSwitch(s.RebuffDuringAttack)) return true;
    if (s.HuntRadiusValue < 10 || s.HuntRadiusValue > 50) return true;
    // Ids are unsigned in the record but count as negative from 0x80000000 up; 0 passes.
    auto negative = [](uint32_t v) { return int32_t(v) < 0; };
    for (uint32_t v : s.AttackSkill) if (negative(v)) return true;
    for (uint32_t v : s.HealSkill) if (negative(v)) return true;
    for (uint32_t v : s.ComboSkill) if (negative(v)) return true;
    for (uint32_t v : s.BuffSkill) if (negative(v)) return true;
    for (uint32_t v : s.BuffItem) if (negative(v)) return true;
    for (int16_t v : s.HealPercent) if (v < 0) return true;
    if (negative(s.ExtraSkill) || negative(s.ExtraBuff) || negative(s.HpPotionItem) || negative(s.MpPotionItem) ||
        negative(s.PetFoodItem))
        return true;
    return s.HpPotionPercent < 0 || s.MpPotionPercent < 0;
}

std::string CAutoBattleGuideMgr::SettingsGamePath() {
    if (!g_pPlayerEntity) return {};
    const std::string& name = g_pPlayerEntity->GetName();
    // The name comes from the server: it must stay one file in the data folder.
    if (!CTutorialMgr::IsBareFileName(name)) return {};
    std::string root = g_pNuvor3D && g_pNuvor3D->GetRootPath() ? g_pNuvor3D->GetRootPath() : "";
    if (root.empty()) root = plat::GameFolder();
    return root + "\\" + name + ".INI";
}

std::string CAutoBattleGuideMgr::SettingsFilePath() {
    const std::string game = SettingsGamePath();
    return game.empty() ? game : plat::ResolveWritePath(game);
}

bool CAutoBattleGuideMgr::SaveSettings() {
    const std::string game = SettingsGamePath();
    bool saved = false;
    if (!game.empty()) {
        // Written beside the old file and renamed over it: a failed write keeps the old settings.
        const std::string path = plat::ResolveWritePath(game);
        const std::string temporary = plat::ResolveWritePath(game + ".new");
        CBinFileStream file;
        if (file.OpenWrite((game + ".new").c_str())) {
            FileWriter writer{file};
            VisitFields(m_settings, writer);
            // Flushed before Close so that an error in the buffered bytes still prevents the
            // rename below.
            const bool flushed = std::fflush(file.m_File) == 0;
            file.Close();
            saved = writer.ok && flushed && std::rename(temporary.c_str(), path.c_str()) == 0;
            if (!saved) std::remove(temporary.c_str());
        }
    }
    if (!saved) ShowMessage(3);
    return saved;
}

bool CAutoBattleGuideMgr::LoadSettings() {
    ResetSettings();
    const std::string path = SettingsFilePath();
    CBinFileStream file;
    if (path.empty() || !file.OpenRead(path.c_str())) {
        ShowMessage(2);
        return false;
    }
    // A short file leaves the fields it does not hold at their defaults; bytes past the record are not read.
    const size_t size = size_t(std::max<int64_t>(0, int64_t(file.GetSize())));
    std::vector<uint8_t> bytes(std::min(size, size_t(AutoBattleSettings::kFileSize)));
    const bool read = bytes.empty() || file.Read(bytes.data(), bytes.size());
    file.Close();
    // Decoding goes into a copy laid over the defaults, so a wrong version or a foreign owner
    // leaves m_settings reset.
    AutoBattleSettings loaded = m_settings;
    if (read) loaded.Decode(bytes);
    // Read as signed, so 0 and values from 0x8000 up are refused.
    if (int16_t(loaded.Version) < 1) {
        ShowMessage(1);
        return false;
    }
    if (loaded.CharacterId != (g_pPlayerEntity ? g_pPlayerEntity->key.id : 0)) {
        ShowMessage(4);
        return false;
    }
    // These two switches are saved but start off after a load, whatever the file holds.
    loaded.MannerMode = 0;
    loaded.BossAvoid = 0;
    m_settings = loaded;
    if (HasInvalidSettings()) {
        ShowMessage(4);
        return false;
    }
    RebuildIcons();
    return true;
}
