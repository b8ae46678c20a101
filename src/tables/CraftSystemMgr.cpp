#include "tables/CraftSystemMgr.h"

#include <string>

CCraftSystemMgr::CCraftSystemMgr() = default;
CCraftSystemMgr::~CCraftSystemMgr() = default;

namespace {

template <typename Table>
bool CreateAndLoad(std::unique_ptr<Table>& table, const std::string& root, const char* file) {
    table = std::make_unique<Table>();
    return table->Load((root + file).c_str()) != 0;
}

}  // namespace

bool CCraftSystemMgr::Load(const char* rootFolder) {
    const std::string root = rootFolder ? rootFolder : "";
    return CreateAndLoad(m_conversionOptions, root, "\\data\\ConverstionOptionInfo.bin") &&
           CreateAndLoad(m_decomposition, root, "\\data\\DecompositionInfo.bin") &&
           CreateAndLoad(m_itemRecipes, root, "\\data\\itemrecipeinfo.bin") &&
           CreateAndLoad(m_collectGrades, root, "\\data\\CollectGrade.bin") &&
           CreateAndLoad(m_craftActions, root, "\\data\\CraftAction.bin");
}
