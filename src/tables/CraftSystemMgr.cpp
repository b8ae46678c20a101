/*
 * Fills the five crafting tables one after another from files under a single root folder and sends
 * a bug report for each one that fails. Running Load again replaces every table, so pointers taken
 * earlier from the getters then dangle.
 */
#include "tables/CraftSystemMgr.h"

#include "app/base/BugReport.h"

#include <string>

CCraftSystemMgr::CCraftSystemMgr() = default;
CCraftSystemMgr::~CCraftSystemMgr() = default;

namespace {

constexpr int32_t kMissingCraftTableReport = 0x52;

// The new table takes its place before it is read, so after a failed load the getter returns a
// table, not null.
template <typename Table>
bool CreateAndLoad(std::unique_ptr<Table>& table, const std::string& root, const char* file) {
    table = std::make_unique<Table>();
    if (table->Load((root + file).c_str()) != 0) return true;
    const std::string body = root + file + ": crafting table missing or unreadable";
    SendBugReport(kMissingCraftTableReport, "crafting table not loaded", body.c_str());
    return false;
}

}  // namespace

bool CCraftSystemMgr::Load(const char* rootFolder) {
    // Building a std::string from a null pointer is undefined, so null becomes an empty root.
    const std::string root = rootFolder ? rootFolder : "";
    bool all = CreateAndLoad(m_conversionOptions, root, "\\data\\ConverstionOptionInfo.bin");
    // Unlike &&, &= still runs the right-hand side when all is already false.
    all &= CreateAndLoad(m_decomposition, root, "\\data\\DecompositionInfo.bin");
    all &= CreateAndLoad(m_itemRecipes, root, "\\data\\itemrecipeinfo.bin");
    all &= CreateAndLoad(m_collectGrades, root, "\\data\\CollectGrade.bin");
    all &= CreateAndLoad(m_craftActions, root, "\\data\\CraftAction.bin");
    return all;
}
