#pragma once
// Shortcut icons: small buttons that stand for an item, a skill or a window. Windows and quick slots
// own the icons they show; the icons lying on the game screen outside every window belong to the
// icon manager, which the game screen asks on each mouse event and draw step.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "Interface/UIControlButton.h"
#include "Network/NuvorID.h"
#include "app/base/Singleton.h"

#include <cstdint>
#include <list>

class CIconMgr;
class CUIBase;
class NuvorItem;
struct SkillSlotEntry;

class CIconBase : public CUIControlButton {
public:
    static constexpr int kBlinkRise = 20, kBlinkFall = 10;

    // A null owner means the game screen's icon manager.
    CIconBase(CIconMgr* owner, int x, int y, int w, int h, uint32_t key0, uint32_t key1);
    ~CIconBase() override = default;

    // The button's release; a completed click uses the icon.
    bool OnLButtonUp() override;
    bool OnRButtonDblClk() override { return false; }
    bool OnMouseMove() override {
        CUIControlButton::OnMouseMove();
        return true;
    }
    bool OnMouseWheel(int) override { return false; }
    void Show() override { DrawIcon(IsMouseOver()); }

    virtual void Use() = 0;
    virtual void DrawIcon(bool hover);

    void SetImages(const ResHandle& normal, const ResHandle& pressed, const ResHandle& hover) {
        normalImage = normal;
        pressedImage = pressed;
        hoverImage = hover;
    }
    uint32_t GetKey0() const { return key0; }
    uint32_t GetKey1() const { return key1; }
    CIconMgr* GetOwner() const { return owner; }

    ResHandle normalImage, pressedImage, hoverImage;
    CIconMgr* owner;
    uint32_t key0, key1;
    bool moved = false;
    int fadeIn = 0;
    int alpha = 255;
    bool blinking = false;
    bool overlay[2] = {false, false};

protected:
    // The blink step and the picture; false when nothing was drawn this frame.
    bool DrawPicture(bool hover);
    void DrawOverlays();
    void DrawStackCount();
};

// An item of the local player; the key is the item's identity.
class CItemIcon : public CIconBase {
public:
    static constexpr int kOverlayKind = 162;
    CItemIcon(CIconMgr* owner, int x, int y, int w, int h, NuvorItem* item);
    void Use() override;
    void DrawIcon(bool hover) override;
    virtual bool IsCooldownOver();
    // The item while the local player's slots still hold it under the key; null otherwise.
    NuvorItem* GetItem() const;

private:
    NuvorItem* m_item;
};

class CSkillIcon : public CIconBase {
public:
    static constexpr int kPortalSkill = 4115;
    static constexpr int kPortalWindow = 180;
    CSkillIcon(CIconMgr* owner, int x, int y, int w, int h, uint32_t key0, uint32_t key1, SkillSlotEntry* entry);
    void Use() override;
    void DrawIcon(bool hover) override;
    SkillSlotEntry* GetEntry() const { return m_entry; }

private:
    SkillSlotEntry* m_entry;
};

// A basic action of the player (type word 0x210000, id = action number 0-35); its pictures are the
// action's two of the basic-action object.
class CActionIcon : public CIconBase {
public:
    static constexpr uint32_t kTypeWord = 0x210000;
    static constexpr int kActionCount = 36;
    static constexpr uint32_t kDistanceColour = 0xFFFFFF00u;
    CActionIcon(CIconMgr* owner, int x, int y, int w, int h, int action);
    void Use() override;
    // The attack icon shows the distance to the attack target in metres (100 units each).
    void DrawIcon(bool hover) override;
    int GetAction() const { return int(key1); }
};

// A window on the game screen: using it toggles the window.
class CUIIcon : public CIconBase {
public:
    CUIIcon(CIconMgr* owner, int x, int y, int w, int h, uint32_t key0, uint32_t key1, CUIBase* window);
    void Use() override;
    CUIBase* GetWindow() const { return m_window; }

private:
    CUIBase* m_window;
};

class CIconMgr : public std::list<CIconBase*>, public Singleton<CIconMgr> {
public:
    static constexpr int kOverlayImage = 1668;
    static constexpr uint32_t kDockedKeyA = 50, kDockedKeyB = 29;
    static constexpr int kMiniMapWindow = 12;

    CIconMgr() = default;
    virtual ~CIconMgr();

    // The manager owns the icon from now on.
    void AddIcon(CIconBase* icon);
    void RemoveIcon(CIconBase* icon);
    void RemoveIconByKey(uint32_t key1);
    bool HasIconWithKey(uint32_t key1) const;
    void SetBlinkByKey(uint32_t key1, bool on);
    void InitOverlayImage(int index, int uiImageId);
    ResHandle GetOverlayImage(int index) const { return index == 0 || index == 1 ? m_overlay[index] : ResHandle(); }

    bool OnLButtonDown();
    bool OnLButtonUp();
    void ClearPressed() { m_pressed = nullptr; }
    bool OnLButtonDblClk();
    bool OnRButtonDblClk();
    bool OnMouseMove();
    void Show();
    // Puts the icon of the last press back where the press found it (a window refused the drop).
    void RestorePressedIcon();

    static bool IsDocked(const CIconBase* icon) {
        return icon->GetKey1() == kDockedKeyA || icon->GetKey1() == kDockedKeyB;
    }
    CIconBase* GetSelected() const { return m_selected; }
    CIconBase* GetPressed() const { return m_pressed; }

private:
    void Erase(iterator at);

    CIconBase* m_selected = nullptr;
    CIconBase* m_pressed = nullptr;
    int m_dragX = 0, m_dragY = 0;
    struct {
        CIconBase* icon = nullptr;
        int x = 0, y = 0;
    } m_press;
    ResHandle m_overlay[2];
};
