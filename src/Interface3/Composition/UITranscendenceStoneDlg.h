#pragma once
// Window 569, laid out by "revivestone.ui" (5 controls: title bar, close, the material's place,
// confirm, cancel): a transcendence stone (item kind 243) turns the material dropped on it into a
// product by the material's transcendence recipe. Sends 0x231F; the answer removes the stone and
// the material and places the product.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/CraftMessages.h"

#include <cstddef>
#include <cstdint>

class CUIMgr;
class NuvorItem;
struct QR_ITEM;

class CUITranscendenceStoneDlg : public CUIBase, public screens::ModelListener, public screens::ItemTaker {
public:
    static constexpr int kWindowId = screens::kTranscendenceStoneWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr size_t kControls = 5;
    static constexpr size_t kAnswerSize = kStoneAnswerSize;  // the answer to 0x231F
    static constexpr size_t kRequestSize = 24;
    static constexpr int kWarningBoxKind = 87;
    static constexpr int kTextNoRecipe = 9151, kTextMade = 9152, kTextFailed = 9153, kTextSocketWarning = 9157;
    enum Control { kTitle = 0, kClose = 1, kTarget = 2, kConfirm = 3, kCancel = 4 };

    explicit CUITranscendenceStoneDlg(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    // The stone the dialog uses; the one before loses its in-use mark.
    void SetStone(NuvorItem* item);
    bool TakeItem(int, NuvorItem* item) override { return SetStone(item), true; }
    void ClearTarget();
    // The carried item as the material; false when it is not taken.
    bool DropTarget();
    bool SendTranscendence();
    // The answer to 0x231F: result 0 goes to RecvPacket, another to ShowFailure; then the window
    // closes when open.
    void TakeStoneAnswer(const uint8_t* bytes, size_t size);
    // The two used items (type word and id each) go; the product's record is placed.
    void RecvPacket(uint32_t firstType, uint32_t firstId, uint32_t secondType, uint32_t secondId, const QR_ITEM& product);
    void ShowFailure();

    NuvorItem* GetStone() const { return m_stone; }
    NuvorItem* GetTarget() const { return m_target; }
    bool IsPending() const { return m_pending; }
    int32_t GetRecipeId() const { return m_recipeId; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void ResetPosition() override;

private:
    bool WarningBoxOpen() const;
    // Whether any socket of the item holds an item whose script exists, with a non-zero value.
    static bool HoldsSocketedItems(const NuvorItem* item);

    CUIMgr* m_manager;
    NuvorItem* m_stone = nullptr;
    NuvorItem* m_target = nullptr;
    bool m_pending = false;
    int32_t m_recipeId = 0;
    int m_dragX = 0, m_dragY = 0;
};
