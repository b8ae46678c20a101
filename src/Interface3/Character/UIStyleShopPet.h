#pragma once
// The pet style windows: the pet style shop (249, "Pet_Style.ui", 14 controls), paid with money at
// an NPC, and the pet style coupon window (344, "07_Pet_Style.ui", 13 controls). A pet item dropped
// on the window shows its pet (snapshot target 1, camera on the pet's head); the player steps through
// the style parts that pet kind may wear and confirms.
#include "Interface3/Character/StylePreviewWindow.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Network/NuvorID.h"

#include <cstdint>
#include <memory>

class CMoneyExplain;
class CUIMgr;
class ItemPetEntity;
class NuvorItem;
class NuvorTexture2;

class CPetStyleWindowBase : public StylePreviewWindow {
public:
    struct Controls {
        size_t count;
        int firstClose, secondClose, confirm, turnPlus, turnMinus, icon, reset, secondName;
    };
    static constexpr int kSnapshotTarget = 1;
    static constexpr int kDropBox = 2, kStylePrev = 3, kStyleNext = 4, kStyleName = 5;
    static constexpr float kTwoPi = 6.2831855f;

    CPetStyleWindowBase(int windowId, CUIMgr* manager, const char* layout, const Controls& controls);
    ~CPetStyleWindowBase() override;

    void Activate() override;
    void Deactivate() override;
    void Update(float seconds) override;
    void Show() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;

    void ResetCamera();
    // The style steps of the pet kind: wraps within the entries; -1 when none serves the pet.
    void StepStyle(bool forward);
    void ApplyStyle();
    // A carried pet item let go over the window: its pet is shown and the item kept (busy).
    bool DropPetItem();
    // The preview pet of an item; id -1 takes the lowest free id 0..99 of the template's type.
    ItemPetEntity* CreatePreviewPet(NuvorItem* item, int id);
    void RemovePreviewPet();
    // One update's turn; the angle stays within (-2 pi, 2 pi).
    void Turn();

    int GetStyleSelection() const { return m_styleSelection; }
    void SetStyleSelection(int selection) { m_styleSelection = selection; }
    float GetRotation() const { return m_rotation[1]; }
    void SetTurning(bool plus, bool minus) {
        m_turnPlus = plus;
        m_turnMinus = minus;
    }
    ItemPetEntity* GetPreviewPet() const { return m_pet; }
    NuvorItem* GetPetItem() const;
    static bool IsPetItemKind(int kind);

protected:
    // Steps 2 to 5 of a confirm; false when nothing is to be sent.
    bool ChosenStyle(int& group, int& position) const;
    virtual void OnConfirm() = 0;
    virtual void ShowPrice() {}
    void OnPress(int control) override;

    Controls m_roles;
    ItemPetEntity* m_pet = nullptr;
    NuvorID2 m_petItem;
    bool m_hasPetItem = false;
    int m_styleSelection = -1;
    int m_shownGroup = -1, m_shownPosition = -1;
    int64_t m_price = 0;
    float m_eye[3] = {0, 32, 100}, m_look[3] = {}, m_rotation[3] = {};
    bool m_turnPlus = false, m_turnMinus = false;
    bool m_priceHovered = false;
};

class CUIStyleShopPet : public CPetStyleWindowBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 249;
    static constexpr int kPriceText = 6;
    explicit CUIStyleShopPet(CUIMgr* manager);
    ~CUIStyleShopPet() override;
    int64_t GetPrice() const { return m_price; }

protected:
    void OnConfirm() override;
    void ShowPrice() override;
    void OnHover(int control) override;

private:
    std::unique_ptr<CMoneyExplain> m_money;
};

class CUIStyleShopPetItem : public CPetStyleWindowBase, public screens::ModelListener, public screens::ItemTaker {
public:
    static constexpr int kWindowId = screens::kPetStyleCouponWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    explicit CUIStyleShopPetItem(CUIMgr* manager);
    void SetCouponItem(const NuvorItem* coupon) { m_coupon.Set(coupon); }
    bool TakeItem(int, NuvorItem* coupon) override { return SetCouponItem(coupon), true; }
    void Deactivate() override;
    // Code 0 with a player: the window closes and the coupon is consumed.
    void OnCouponResult(int code);

protected:
    void OnConfirm() override;

private:
    StyleCoupon m_coupon;
};
