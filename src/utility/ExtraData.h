#pragma once
// Small typed values attached by name to objects that were not made to carry them (controls,
// list-box rows, path-finder events). Each of the six kinds takes its cells from a free list of its
// own, refilled 256 cells at a time; a destroyed value's cell goes back to the front of its list.
#include <cstddef>
#include <cstdint>
#include <string>

namespace KavelUIHelper {

// The free list of one kind: cells chained through their first word.
class ExtraDataFreeList {
public:
    static constexpr int kRefillCount = 256;
    explicit ExtraDataFreeList(size_t cellSize) : m_cellSize(cellSize) {}
    ~ExtraDataFreeList();
    void* Take();
    void Give(void* cell);
    // Refills done so far (each allocates 257 cells).
    int Refills() const { return m_refills; }

private:
    struct Cell {
        Cell* next;
    };
    size_t m_cellSize;
    Cell* m_head = nullptr;
    int m_refills = 0;
};

class CExtraData {
public:
    virtual ~CExtraData() = default;

protected:
    CExtraData() = default;
};

// One kind: its value, its cells from its own free list.
template <typename T, int Tag>
class CExtraDataOf final : public CExtraData {
public:
    explicit CExtraDataOf(const T& value) : m_value(value) {}
    const T& Get() const { return m_value; }
    void Set(const T& value) { m_value = value; }

    static void* operator new(size_t size) {
        static_assert(sizeof(CExtraDataOf) <= 48, "cell too small");
        return List().Take();
    }
    static void operator delete(void* cell) { List().Give(cell); }
    static ExtraDataFreeList& List() {
        static ExtraDataFreeList list(sizeof(CExtraDataOf) < sizeof(void*) ? sizeof(void*) : sizeof(CExtraDataOf));
        return list;
    }

private:
    T m_value;
};

using CExtraDataBOOL = CExtraDataOf<uint8_t, 0>;
using CExtraDataINT = CExtraDataOf<int32_t, 1>;
using CExtraDataUINT = CExtraDataOf<uint32_t, 2>;
using CExtraDataFloat = CExtraDataOf<float, 3>;
using CExtraDataPointer = CExtraDataOf<void*, 4>;
using CExtraDataString = CExtraDataOf<std::string, 5>;

// The value of a kind, or null when the value is absent or of another kind.
template <typename Kind>
const Kind* As(const CExtraData* data) {
    return dynamic_cast<const Kind*>(data);
}

}  // namespace KavelUIHelper
