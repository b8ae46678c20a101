#pragma once
// What the style windows (248, 343) and the pet style windows (249, 344) share: a laid-out window
// with a model turning in a snapshot picture drawn into control 2, dragged by control 0, and, for the
// coupon twins, the coupon item held while the window is open.
#include "Interface/UIBase.h"
#include "Network/NuvorID.h"

#include <cstddef>
#include <memory>

class CUIMgr;
class NuvorItem;
class NuvorTexture2;

class StylePreviewWindow : public CUIBase {
public:
    static constexpr int kPictureBox = 2;

    // The window is not openable when its layout does not have `controlCount` controls.
    StylePreviewWindow(int windowId, CUIMgr* manager, const char* layout, size_t controlCount, int snapshotTarget);
    ~StylePreviewWindow() override;
    CUIMgr* GetManager() const { return m_manager; }

    // The press: control 0 starts the drag, any other control that takes it goes to OnPress.
    bool OnLButtonDown() override;
    // The drag by control 0 and the hover of each control (OnHover).
    bool OnMouseMove() override;

protected:
    virtual void OnPress(int control) { (void)control; }
    virtual void OnHover(int control) { (void)control; }
    // The snapshot target made anew on opening, and given back with the picture on closing.
    void RecreatePicture();
    void ReleasePicture();
    // True while the device is lost: nothing is drawn.
    static bool DeviceLost();
    // The snapshot picture into control 2 while the model is loaded; true when drawn.
    bool DrawPicture(bool modelLoaded);

    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    std::unique_ptr<NuvorTexture2> m_image;

private:
    int m_snapshotTarget;
};

// The coupon of a coupon window, kept by identity: the item may leave its slot meanwhile.
class StyleCoupon {
public:
    void Set(const NuvorItem* coupon);
    // The coupon in the bags; null when none is held or it is gone.
    NuvorItem* Item() const;
    // The window closes: the item requests are free again and the coupon is no longer in use.
    void Release() const;
    // The coupon was used: no longer held; its id is what the bags consume (Consume) once the window closed.
    NuvorID2 Take();
    static void Consume(const NuvorID2& coupon);

private:
    NuvorID2 m_id;
    bool m_held = false;
};
