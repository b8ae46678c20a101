#pragma once
// State that several windows keep and that the close key reads: an item lying in the window, and a
// request to the server waiting for its answer.
#include "utility/ScreenPort.h"

class NuvorItem;

// The model hands such a window its item (screens::HandItem) as it opens it.
class UIHeldItem : public screens::ItemTaker {
public:
    bool TakeItem(int, NuvorItem* item) override {
        SetItem(item);
        return true;
    }
    // The item lying in the window (null when none).
    NuvorItem* GetItem() const { return m_item; }
    void SetItem(NuvorItem* item) { m_item = item; }
    // The window was cancelled with its item: the local player's use of it ends.
    void CancelHeldItem();

private:
    NuvorItem* m_item = nullptr;
};

class UIRequestState {
public:
    // Set while the window's request waits for its answer.
    bool IsRequestPending() const { return m_requestPending; }
    void SetRequestPending(bool on) { m_requestPending = on; }

private:
    bool m_requestPending = false;
};
