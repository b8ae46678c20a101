#pragma once
// The holder of the five crafting tables, loaded together at start-up.
#include "app/base/Singleton.h"
#include "tables/CraftTables.h"

#include <memory>

class CCraftSystemMgr : public Singleton<CCraftSystemMgr> {
public:
    CCraftSystemMgr();
    virtual ~CCraftSystemMgr();

    // Creates and loads, in order, the option-conversion, decomposition, item-recipe, collect-grade
    // and craft-action tables from rootFolder + "\data\...". A table that does not load is reported
    // once by its file name and stays empty; the others still load. True when all five loaded.
    bool Load(const char* rootFolder);

    // Each null until created.
    const CConversionOptionTable* GetConversionOptionTable() const { return m_conversionOptions.get(); }
    const CDecompositionInfoTable* GetDecompositionInfoTable() const { return m_decomposition.get(); }
    const CItemRecipeInfoTable* GetItemRecipeInfoTable() const { return m_itemRecipes.get(); }
    const CCollectGradeTable* GetCollectGradeTable() const { return m_collectGrades.get(); }
    const CCraftActionTable* GetCraftActionTable() const { return m_craftActions.get(); }

private:
    std::unique_ptr<CConversionOptionTable> m_conversionOptions;
    std::unique_ptr<CDecompositionInfoTable> m_decomposition;
    std::unique_ptr<CItemRecipeInfoTable> m_itemRecipes;
    std::unique_ptr<CCollectGradeTable> m_collectGrades;
    std::unique_ptr<CCraftActionTable> m_craftActions;
};
