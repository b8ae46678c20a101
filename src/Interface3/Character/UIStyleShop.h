#pragma once
// The style windows: the style shop (248, "Style_Shop.ui", 19 controls), paid with money at an
// NPC, and the style coupon window (343, "07_Style.ui", 16 controls), paid with a coupon item. Both
// show a turning copy of the player (the preview camera, snapshot target 0) on which the player
// tries a style variant (the style table's entries without a group) and a style part (its grouped
// entries, numbered through all groups in ascending group order: the combined style index).
#include "Interface3/Character/StylePreviewWindow.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Interface3/Character/CharacterPreviewCamera.h"
#include "Interface3/NpcService/NpcServiceWindow.h"

#include <cstdint>
#include <memory>
#include <string>

class CMoneyExplain;
class CPlayer;
class CUIMgr;
class NuvorItem;
class NuvorTexture2;

class CStyleWindowBase : public StylePreviewWindow {
public:
    // Control roles that differ between the twins.
    struct Controls {
        size_t count;
        int firstClose, secondClose, confirm, turnPlus, turnMinus, zoomIn, zoomOut, back;
    };
    static constexpr int kSnapshotTarget = 0;
    static constexpr int kVariantPrev = 3, kVariantNext = 4, kStylePrev = 5, kStyleNext = 6, kVariantName = 7, kStyleName = 8;
    static constexpr int kSameLookText = 5604;

    CStyleWindowBase(int windowId, CUIMgr* manager, const char* layout, const Controls& controls, PreviewTable table);
    ~CStyleWindowBase() override;

    void Activate() override;
    void Deactivate() override;
    void Update(float seconds) override;
    void Show() override;
    bool OnLButtonUp() override;

    // The style part buttons: up to (style count - 1) tries; forward past the last entry gives -1.
    void StepStyle(bool forward);
    // Puts the selection (or no part) on the copy.
    void ApplyStyle();
    // The variant buttons: wraps both ways; an unavailable variant is selected but not worn.
    void StepVariant(bool forward);
    // The control of the view reset and of "back to the current look".
    void ResetView();
    void BackToCurrentLook();

    int GetVariantSelection() const { return m_variantSelection; }
    int GetStyleSelection() const { return m_styleSelection; }
    int GetShownGroup() const { return m_shownGroup; }
    int GetShownPosition() const { return m_shownPosition; }
    CharacterPreviewCamera& Camera() { return m_camera; }
    CPlayer* GetCopy() const { return m_copy; }
    void SetSelections(int variant, int style) {
        m_variantSelection = variant;
        m_styleSelection = style;
    }
    bool SnapshotDrawn() const { return m_snapshotDrawn; }

protected:
    // The variant and style-part names into controls 7 and 8.
    void ShowNames();
    // Step 2 of a confirm: the choice is the player's look already (text 5604).
    bool ChoiceIsCurrentLook() const;
    // Style group and position a confirm sends: 0 and 0 for no part, an unavailable part or a
    // missing record.
    void ChosenPart(uint8_t& group, uint8_t& position) const;
    uint16_t ChosenVariant() const;
    virtual void OnConfirm() = 0;
    virtual void ShowTexts() { ShowNames(); }
    void OnPress(int control) override;

    Controls m_roles;
    PreviewTable m_table;
    int m_copyVariant = 0;
    int m_shownGroup = -1, m_shownPosition = -1;
    CharacterPreviewCamera m_camera;
    int m_variantSelection = -1;
    int m_styleSelection = -1;
    CPlayer* m_copy = nullptr;
    bool m_snapshotDrawn = false;
};

class CUIStyleShop : public CStyleWindowBase, public NpcServiceWindow, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kStyleShopWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kVariantPrice = 9, kStylePrice = 10, kTotalPrice = 11;

    explicit CUIStyleShop(CUIMgr* manager);
    ~CUIStyleShop() override;

    // The combined style index over the grouped entries of the style table.
    static int GroupOfIndex(int index);
    static int PosOfIndex(int index);
    static int CombinedIndex(int group, int position);
    // The cost of having no style part (reserved KEY_STYLESHOP / SKEY_STYLESHOP_NONESTYLE_COST);
    // -1 when the reserved table has none.
    static int64_t NoneStyleCost();

    // The 0x1A0C answer (and the style change notice with code 0): the result texts.
    void OnBuyResult(int code);
    int64_t GetTotalPrice() const { return m_totalPrice; }
    int lastResult = -1;  // the last purchase answer the window showed

protected:
    void OnConfirm() override;
    void ShowTexts() override;
    void OnHover(int control) override;

private:
    // The prices of the selection; false when no part is chosen and the none-style cost is absent.
    bool Prices(int64_t& variant, int64_t& style) const;
    int64_t m_totalPrice = 0;
    int m_hoveredPrice = 0;
    std::unique_ptr<CMoneyExplain> m_money;
};

class CUIStyleShopItem : public CStyleWindowBase, public screens::ModelListener, public screens::ItemTaker {
public:
    static constexpr int kWindowId = screens::kStyleCouponWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;

    explicit CUIStyleShopItem(CUIMgr* manager);
    // The coupon being used.
    void SetCouponItem(const NuvorItem* coupon) { m_coupon.Set(coupon); }
    bool TakeItem(int, NuvorItem* coupon) override { return SetCouponItem(coupon), true; }
    NuvorItem* GetCouponItem() const { return m_coupon.Item(); }
    void Deactivate() override;
    // The 0x1A1D answer: its texts; 0 also closes the window and consumes the coupon.
    void OnCouponResult(int code);

protected:
    void OnConfirm() override;

private:
    StyleCoupon m_coupon;
};

// The result texts of a style answer code (posted in order, type 12).
std::vector<int> StyleShopResultTexts(int code, bool coupon);
