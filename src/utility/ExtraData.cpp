#include "utility/ExtraData.h"

#include <cstdlib>
#include <new>

namespace KavelUIHelper {

ExtraDataFreeList::~ExtraDataFreeList() {
    // Blocks still on the list at exit are freed; cells in use belong to their owners.
    for (Cell* c = m_head; c;) {
        Cell* next = c->next;
        std::free(c);
        c = next;
    }
    m_head = nullptr;
}

void* ExtraDataFreeList::Take() {
    if (!m_head) {
        // One block, then the refill count of further blocks, chained in allocation order.
        Cell* first = nullptr;
        Cell* last = nullptr;
        for (int i = 0; i <= kRefillCount; ++i) {
            Cell* cell = static_cast<Cell*>(std::malloc(m_cellSize));
            if (!cell) break;
            cell->next = nullptr;
            if (last) last->next = cell;
            else first = cell;
            last = cell;
        }
        if (!first) throw std::bad_alloc();
        m_head = first;
        ++m_refills;
    }
    Cell* cell = m_head;
    m_head = cell->next;
    return cell;
}

void ExtraDataFreeList::Give(void* p) {
    if (!p) return;
    Cell* cell = static_cast<Cell*>(p);
    cell->next = m_head;
    m_head = cell;
}

}  // namespace KavelUIHelper
