#include "support/ItemKit.h"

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

}  // namespace kit
