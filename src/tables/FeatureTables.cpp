#include "tables/FeatureTables.h"

#include "tables/MinimapTableSchemas.h"
#include "tables/TradeTableSchemas.h"

CGuildSkillBuyMoneyTable::CGuildSkillBuyMoneyTable(const std::string& dataDirectory) {
    CGuildSkillBuyMoneyRecordTable table;
    table.LoadFile((dataDirectory + "\\GuildSkillBuyMoney.bin").c_str());
    for (int i = 0; i < table.GetRecordCount(); ++i) m_prices.push_back(table.GetInt(i, "BuyMoney"));
}

int64_t CGuildSkillBuyMoneyTable::GetBuyMoney(int position) const {
    return uint32_t(position) < m_prices.size() ? m_prices[size_t(position)] : -1;
}

CPenaltyTable::CPenaltyTable(const std::string& dataRoot) {
    CBlackPointRecordTable reasons;
    reasons.LoadFile((dataRoot + "\\data\\BlackPoint.bin").c_str());
    for (int i = 0; i < reasons.GetRecordCount(); ++i) {
        m_reasons.try_emplace(int32_t(reasons.GetInt(i, "Reason")), reasons.Layout(), reasons.GetRecord(i));
        m_allReasons.emplace_back(reasons.Layout(), reasons.GetRecord(i));
    }
    CCrimeRecordTable crimes;
    crimes.LoadFile((dataRoot + "\\data\\Crime.bin").c_str());
    for (int i = 0; i < crimes.GetRecordCount(); ++i)
        m_crimeGrades.try_emplace(int32_t(crimes.GetInt(i, "Grade")), crimes.Layout(), crimes.GetRecord(i));
}

const TableRecord* CPenaltyTable::FindReason(int reason) const {
    auto at = m_reasons.find(reason);
    return at == m_reasons.end() ? nullptr : &at->second;
}

const TableRecord* CPenaltyTable::FindCrimeGrade(int grade) const {
    auto at = m_crimeGrades.find(grade);
    return at == m_crimeGrades.end() ? nullptr : &at->second;
}

CMinimapRegistTable::CMinimapRegistTable(const std::string& dataDirectory) {
    CSchemaTable table(MinimapRegistDetailTableLayout());
    table.LoadFileByRecord((dataDirectory + "\\MinimapRegistDetail.bin").c_str());
    const TableLayout& layout = table.Layout();
    for (int i = 0; i < table.GetRecordCount(); ++i) {
        MinimapRegistEntry entry;
        entry.roomIndex = int32_t(table.GetInt(i, layout.FieldIndex("Room Index")));
        entry.left = table.GetFloat(i, layout.FieldIndex("Left"));
        entry.right = table.GetFloat(i, layout.FieldIndex("Right"));
        entry.top = table.GetFloat(i, layout.FieldIndex("Top"));
        entry.bottom = table.GetFloat(i, layout.FieldIndex("Bottom"));
        const std::string_view name = table.GetText(i, layout.FieldIndex("TexName"));
        // The picture is a file of the mini-map folder: a bare name that ends within its field; a
        // room of no width or height has nothing to show.
        if (name.empty() || name.size() >= kMinimapTexNameBytes || name.find_first_of("\\/:") != std::string_view::npos ||
            name == "." || name == ".." || entry.right == entry.left || entry.top == entry.bottom)
            continue;
        entry.texName = std::string(name);
        m_entries.try_emplace(entry.roomIndex, std::move(entry));
    }
}

int CBankCostTable::Load(const char* path) {
    if (!path) return 0;
    CBankCostRecordTable table;
    table.LoadFile(path);
    for (int i = 0; i < table.GetRecordCount(); ++i)
        m_costs.emplace_back(int32_t(table.GetInt(i, "ExtensionCount")), int32_t(table.GetInt(i, "Cost")));
    return 1;
}

int32_t CBankCostTable::GetCost(int position) const {
    return position >= 0 && size_t(position) < m_costs.size() ? m_costs[size_t(position)].second : 0;
}
