/*
 * Writes the data files an item manager starts on and handles mount items and icons on top of it.
 * The files go under a TempDataRoot first, and the manager is then built on that root's path. The
 * required tables also bring the bitmap-font images, so starting with mounts covers both. The icon
 * reload works on a running renderer and resource manager instead.
 */
#include "support/ItemKit.h"

#include "support/TextureFiles.h"

#include <cstdio>

#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "tables/CharacterTableSchemas.h"
#include "tables/ItemTableSchemas.h"
#include "tables/CraftingTableSchemas.h"
#include "tables/RuleTableSchemas.h"
#include "utility/TextureHandles.h"

namespace kit {

std::string WriteProductReinforceTable(const TempDataRoot& root, const std::string& relative,
                                       const std::vector<ProductReinforceRow>& rows) {
    // Levels count from 1 and the columns from 0: level 1 fills ReinforceValue0 and level 30 fills
    // ReinforceValue29. Columns of levels not listed are not set here.
    RecordFileBuilder table(ProductReinforceTableLayout());
    for (const ProductReinforceRow& row : rows) {
        table.Add().Set("AttributeType", row.attributeType);
        for (const auto& [level, value] : row.levelValues)
            table.Set("ReinforceValue" + std::to_string(level - 1), value);
    }
    return table.WriteTo(root, relative);
}

void WriteBitmapFontImages(const TempDataRoot& root) {
    TargaDesc glyphs;
    // 36 glyphs of 20 pixels take 720 columns. The extra one holds the last marker, at x = 720;
    // the first is at x = 20, as column 0 is left white.
    glyphs.width = 36 * 20 + 1;
    glyphs.height = 64;
    glyphs.pixels = [](uint32_t x, uint32_t y, uint32_t) -> uint32_t {
        if (y == 0) return x > 0 && x % 20 == 0 ? 0xFF000000u : 0xFFFFFFFFu;
        return 0xFFE0C080u;
    };
    const std::string file = TargaQtxFile(glyphs);
    std::string registry = root.Exists("data/InterfaceTexture.cit") ? root.ReadFile("data/InterfaceTexture.cit") : "";
    // Without a closing newline the section line below would run on from the registry's last
    // entry.
    if (!registry.empty() && registry.back() != '\n') registry += "\n";
    registry += "$ interface4\\ui\n";
    for (int id = 61697; id <= 61708; ++id) {
        const std::string name = "bitmapfont" + std::to_string(id) + ".qtx";
        root.WriteFile("bitmaps/interface4/ui/" + name, file);
        char line[64];
        // The registry takes ids in hexadecimal while the file names carry them in decimal: 61697
        // becomes "f101 bitmapfont61697.qtx".
        std::snprintf(line, sizeof line, "%x %s\n", unsigned(id), name.c_str());
        registry += line;
    }
    root.WriteFile("data/InterfaceTexture.cit", registry);
}

void WriteRequiredItemData(const TempDataRoot& root, const std::string& folder) {
    RecordFileBuilder(AchieveTableLayout()).Add().Set("ID", 1).Set("Name", "Achieve 1").WriteTo(root, folder + "/Achieve.bin");
    RecordFileBuilder(SpecialTitleTableLayout())
        .Add()
        .Set("ID", 1)
        .Set("Explain1", "Title 1")
        .WriteTo(root, folder + "/SpecialTitle.bin");
    // Each file is paired with the function that gives its layout, called in the loop below. These
    // records are added with no column set.
    const std::pair<const char*, const TableLayout& (*)()> required[] = {
        {"ItemSpiritWeaponGrowth.bin", ItemSpiritWeaponGrowthTableLayout},
        {"ItemWeaponTransition.bin", ItemWeaponTransitionTableLayout},
        {"ItemWeaponEvolution.bin", ItemWeaponEvolutionTableLayout},
        {"Attendance.bin", AttendanceTableLayout},
        {"LuckyNumber.bin", LuckyNumberTableLayout},
        {"transcendenceracipe.bin", TranscendenceRacipeTableLayout}};
    for (const auto& [fileName, layout] : required)
        RecordFileBuilder(layout()).Add().WriteTo(root, folder + "/" + fileName);
    // The start-up's other must-have: the combat texts' glyph images.
    WriteBitmapFontImages(root);
}

// All files must be on disk before the manager is made on the root's path. The required data goes
// to the default folder, "data", where ItemRiding.bin is written too.
std::unique_ptr<NuvorItemManager> StartMountItems(const TempDataRoot& root, const std::vector<MountRow>& mounts) {
    WriteRequiredItemData(root);
    const TableLayout& layout = ItemRidingTableLayout();
    RecordFileBuilder table(layout);
    for (const MountRow& mount : mounts)
        AddItemRecord(table, layout, mount.type, "Mount " + std::to_string(mount.type))
            .Set("PlayerRace", mount.race)
            .Set("EquipLevel", mount.equipLevel)
            .Set("Dungeon", mount.dungeon ? 1 : 0)
            .Set("SafeZone", mount.safeZone ? 1 : 0)
            .Set("CastingTime", mount.castingTime);
    table.WriteTo(root, "data/ItemRiding.bin");
    return std::make_unique<NuvorItemManager>(root.Path(), 0);
}

NuvorItem* PutOnMount(NuvorItemSlotManager& slots, uint32_t type, uint32_t state) {
    slots.SetRidingItem(type);
    NuvorItem* mount = slots.GetRidingItem();
    // The state is set only when the slots really hold a riding item; otherwise the caller gets
    // null.
    if (mount) mount->SetUseState(state);
    return mount;
}

// Also null when there is no resource manager or renderer, or when the icon fails to load again.
// The renderer's root path must be the same folder as root, since the other picture is written
// through one and loaded through the other.
gfx::Texture* ReloadItemIcon(NuvorItemManager& items, const NuvorItemBase& item, const TempDataRoot& root) {
    const ResHandle handle = items.GetItemIconRef(&item);
    NuvorTexture2* icon = textures::EngineTextureOf(handle);
    NuvorResourceManager* resources = NuvorResourceManager::GetInstance();
    if (!icon || !resources || !g_pNuvor3D) return nullptr;
    // Freed before the other picture is loaded, as only then can that picture take the memory.
    icon->ReleaseLocked();
    // Kept across calls, so each call in the process loads a file name not used before. The width
    // runs from 24 to 31 and starts over: the first call writes kit_other_icon0.qtx 24 wide, the
    // ninth kit_other_icon8.qtx, 24 again.
    static int others = 0;
    TargaDesc desc;
    desc.width = 24 + uint32_t(others % 8);
    const std::string name = "kit_other_icon" + std::to_string(others++) + ".qtx";
    root.WriteFile("bitmaps/item/" + name, TargaQtxFile(desc));
    std::string path = std::string(g_pNuvor3D->GetRootPath()) + "\\bitmaps\\item\\" + name;
    textures::TextureOf(textures::Load(path, textures::kImageLoadKind));
    if (!resources->LoadResource(handle)) return nullptr;
    // Gives back the hold taken by the load above; the texture is then read from the same icon
    // object, whose device texture may be a new one.
    resources->ReleaseResource(handle);
    return icon->GetTexture();
}

}  // namespace kit
