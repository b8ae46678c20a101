#pragma once
// Window 569, laid out by "revivestone.ui".
#include "Interface3/Composition/UIProcessAnswer.h"
#include "Interface/UIBase.h"
#include "item/NuvorItem.h"
#include "item/QrItem.h"
#include "Interface/UIWindowStates.h"

#include <array>

class CUIMgr;

class CUITranscendenceStoneDlg : public CUIBase, public UIHeldItem, public UIProcessAnswer {
public:
    static constexpr int kWindowId = 569;
    static constexpr size_t kAnswerSize = 82;  // the answer to 0x231F
    static constexpr size_t kBlockSize = 10;
    explicit CUITranscendenceStoneDlg(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("revivestone.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The held item is no longer in use and the window holds none.
    void ReleaseHeldItem() {
        if (GetItem()) GetItem()->inUse = false;
        SetItem(nullptr);
    }
    // The answer to 0x231F: result 0 goes to RecvPacket, another to the failure display; then
    // the window closes when open.
    void TakeStoneAnswer(const uint8_t* bytes, size_t size);
    // The two 10-byte blocks are kept; the stone is let go and the item's new record placed.
    void RecvPacket(const uint8_t* first, const uint8_t* second, const QR_ITEM& item);
    void ShowFailure(int code);

    std::array<uint8_t, kBlockSize> firstBlock{}, secondBlock{};
    NuvorItem* resultItem = nullptr;

private:
    CUIMgr* m_manager;
};
