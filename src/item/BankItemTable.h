#pragma once
// The items a bank window shows, by bank slot: the NPC banker (32), the bank manager (316) and the
// costume bank (547) keep one each. The table owns its items until a withdrawal hands one over.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class NuvorItem;

class BankItemTable {
public:
    static constexpr int kEntries = 108;
    BankItemTable();
    ~BankItemTable();
    BankItemTable(const BankItemTable&) = delete;
    BankItemTable& operator=(const BankItemTable&) = delete;

    int GetSlotCount() const { return m_slotCount; }
    // At most the 108 entries.
    void SetSlotCount(int count);
    // Null for an empty slot or an index outside 0-107.
    NuvorItem* GetItem(int slot) const;
    int CountItems() const;
    // Takes the item into a slot below the slot count. A slot outside, or one already holding an
    // item, is reported once per run; the outside item is deleted, an occupied slot's old item is
    // deleted and the new one kept. Only the slot number is written into the item.
    void SetBankItem(NuvorItem* item, int slot, int info);
    // Starts the run's reports over: the next outside slot and occupied slot are reported again
    // (each test is a run of its own).
    static void ForgetReports();
    // The first of the usable entries holding the item lets go of it (the caller owns it from then
    // on); its index, or the slot count when the table does not hold it.
    int RemoveItem(const NuvorItem* item);
    void Clear();
    // A list answer: `count` item records from `records` (size bytes), each made into an item at its
    // slot byte. Records past the end are not read. Returns the items taken.
    int FillFromRecords(const uint8_t* records, size_t size, int count);

    // The answers of the moves inside the bank. Each leaves the table as it was when a slot it
    // needs is empty or outside 0-107.
    // The item of `from` to `to` (an empty slot): its slot number follows.
    bool MoveItem(int from, int to);
    // Both slots hold items: they change places.
    bool SwapItems(int a, int b);
    // A merge: 0 left deletes the source; the target (when it holds an item) gets its count.
    void SetStackCounts(int from, int fromCount, int to, int toCount);
    // A split: a new item of the source's type with the new id lands in `to` with its count; the
    // source keeps fromCount. False when the source is empty or the item cannot be made.
    bool SplitStack(uint32_t newItemId, int from, int fromCount, int to, int toCount);

    // What a bank item dropped on another bank slot asks for: a move to an empty slot, a merge into
    // a stack of its type that has room for the whole carried stack, else a swap.
    enum class DropRequest { kMove, kMerge, kSwap };
    DropRequest ChooseDropRequest(const NuvorItem& carried, int target) const;

private:
    int m_slotCount = 0;
    std::array<std::unique_ptr<NuvorItem>, kEntries> m_items;
};
