#include "support/ItemKit.h"

#include "support/TextureFiles.h"

#include "tables/CharacterTableSchemas.h"
#include "tables/CraftingTableSchemas.h"
#include "tables/RuleTableSchemas.h"

namespace kit {

std::string WriteProductReinforceTable(const TempDataRoot& root, const std::string& relative,
                                       const std::vector<ProductReinforceRow>& rows) {
    RecordFileBuilder table(ProductReinforceTableLayout());
    for (const ProductReinforceRow& row : rows) {
        table.Add().Set("AttributeType", row.attributeType);
        for (const auto& [level, value] : row.levelValues)
            table.Set("ReinforceValue" + std::to_string(level - 1), value);
    }
    return table.WriteTo(root, relative);
}

void WriteRequiredItemData(const TempDataRoot& root, const std::string& folder) {
    RecordFileBuilder(AchieveTableLayout()).Add().Set("ID", 1).Set("Name", "Achieve 1").WriteTo(root, folder + "/Achieve.bin");
    RecordFileBuilder(SpecialTitleTableLayout())
        .Add()
        .Set("ID", 1)
        .Set("Explain1", "Title 1")
        .WriteTo(root, folder + "/SpecialTitle.bin");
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

}  // namespace kit
