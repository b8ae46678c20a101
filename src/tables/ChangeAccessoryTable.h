#pragma once
// Accessory change (ChangeAccessory.bin): which item results when an accessory is changed with a
// given material item.
#include <map>
#include <string>

class ChangeAccessoryTable {
public:
    // The one table, made empty on first use and destroyed at process exit.
    static ChangeAccessoryTable& Instance();

    // Empties the table, then reads dataFolder + "\ChangeAccessory.bin". False when the file
    // cannot be read or ends inside a record; the table is then empty.
    bool Load(const std::string& dataFolder);
    // The item made from (accessory, material), 0 when the pair is unknown.
    int GetMakeItem(int useItem, int materialItem) const;
    bool IsEmpty() const { return m_makeItems.empty(); }

private:
    ChangeAccessoryTable() = default;

    std::map<int, std::map<int, int>> m_makeItems;  // UseItem -> MaterialItem -> MakeItem
};
