#pragma once
// Window 589, laid out by "accessory_exchange.ui" (0 drag bar, 1 close, 2 accessory cell, 3 result
// preview, 4 exchange, 5 cancel): exchanges an accessory for the one the accessory change table
// names, with the exchange item the item use put into cell 0. Request 0x2324 (24 bytes), answer 86
// bytes applied at once. The preview is an item of the window's own, never in the inventory.
#include "Network/ItemOperationMessages.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Interface/UIStandardWindowBase.h"

#include <cstdint>
#include <memory>

class CUIMgr;
class NuvorItem;

class CUIChangeAccessory : public CUIStandardWindowBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kChangeAccessoryWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kRequestSize = 24, kAnswerSize = itemop::kChangeAccessoryAnswerSize, kControlCount = 6;
    static constexpr int kTextRefused = 800201, kTextCellsEmpty = 800202, kTextChanged = 800203, kTextFailed = 800204;
    explicit CUIChangeAccessory(CUIMgr* manager);
    ~CUIChangeAccessory() override;

    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    void Deactivate() override;
    int CheckItem(int slotIndex, NuvorItem* item) override;
    void _ApplyResult(bool progressShown) override;
    void OnAnswer(const uint8_t* answer);
    // The held accessory dropped on cell 1, with the preview of what the exchange makes.
    void DropHeldAccessory();
    NuvorItem* GetPreview() const { return m_preview.get(); }

    // The operation button's action (while idle): checks the cells and sends the request.
    void PressExchange();

private:
    void ClearPreview();
    void EmptyCells();
    uint8_t m_answer[kAnswerSize] = {};
    std::unique_ptr<NuvorItem> m_preview;
};
