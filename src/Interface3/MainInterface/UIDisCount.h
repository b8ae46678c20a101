#pragma once
// The discount question a shop page owns ("Discount.ui", child id 277): OK, Cancel and the slot
// that shows the coupon the owner put into it. It sends nothing; the owner reads its result.
#include "Interface/UIBase.h"

#include "EngineLib/Src/actor/NuvorBaseResource.h"

class CUIDisCount : public CUIBase {
public:
    static constexpr int kChildId = 277;
    static constexpr int kControlCount = 3;
    enum Control { kCancel = 0, kOk = 1, kCouponSlot = 2 };
    enum Result { kNone = 0, kAccepted = 1, kCancelled = 2 };

    explicit CUIDisCount(int id = kChildId);

    int GetResult() const { return result; }
    // The owner places the dialog (at the cursor) and moves its controls with it.
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }
    void Activate() override;
    void Deactivate() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;

    bool active = true;
    int result = kNone;
    // The placed coupon's icon, drawn over the slot; the null handle for none. Kept by its resource
    // handle, never its texture: the resource manager may free an icon's texture and make it again.
    ResHandle itemImage;
};
