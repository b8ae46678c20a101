#pragma once
// Window 348, laid out by "08_Made_9.ui": the item a production made. The answer to 0x230B may come
// before or after the gauge opens the window; whichever comes second applies it. Every closing
// ends the production (the gauge closes, the time and the recipe's state are asked again).
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <array>
#include <cstdint>

class CUIMgr;
class NuvorItem;

class CUIProductionItem : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kProductionItemWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kControls = 3;
    static constexpr size_t kResultSize = 70;
    explicit CUIProductionItem(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    // The 70-byte answer (code, craft experience, craft level, the item's 61-byte record).
    void SetResult(const uint8_t* body, size_t size);
    void ApplyResult();
    void Finish();

    bool OnLButtonDown() override { return AnyControlLButtonDown(); }
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }
    void OnResolutionChanged() override { RescaleAndMove(); }
    void ResetPosition() override { ResetToLayout(); }

    int32_t productType = 0;
    NuvorItem* hoveredItem = nullptr;
    NuvorItem* producedItem = nullptr;
    std::array<uint8_t, kResultSize> resultBody{};

private:
    void ClearResult();

    CUIMgr* m_manager;
};
