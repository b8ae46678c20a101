#pragma once
// The two small maps of the tutorial areas (windows 79 and 560): a fixed picture of the area with
// the player arrow placed from the player's position in the room picture rectangle of the room the
// player stands in. They are top-level windows and move the world map with them when dragged.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "Interface/UIBase.h"

class CUIMgr;
class CUIControlBase;
class CUIControlTextBox;

struct WorldMapTutorialMember {
    int windowId;
    const char* layout;
    int controlCount;
    int hoverLabel;
    int originX, originY;  // added to box 2's position
    int arrowOffsetY;
    float scaleX, scaleY;  // pixels per world unit
    int searchButton;      // hidden while switch 53 is off; it has no action
};

class CUIWorldMapTutorialBase : public CUIBase {
public:
    static constexpr int kSearchContent = 53;
    enum Control { kTitleBar = 0, kCloseButton = 1, kMapBox = 2, kSoundButton = 3 };
    static constexpr int kMarkTextureCount = 4;

    CUIWorldMapTutorialBase(CUIMgr* manager, const WorldMapTutorialMember& member);
    ~CUIWorldMapTutorialBase() override = default;
    CUIMgr* GetManager() const { return m_manager; }
    const WorldMapTutorialMember& Member() const { return m_member; }

    virtual CUIControlTextBox* GetHoverTextBox();
    virtual CUIControlBase* GetMapBox();
    virtual void SetMapOrigin();
    // The four mark pictures under \bitmaps\interface4\Minimap\; only the first (the arrow) is drawn.
    void LoadMarkTextures();
    // playerX and playerY from the player's place in the room picture rectangle; 0 without one.
    void UpdatePlayerPoint();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float dt) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override { CUIBase::Deactivate(); }
    void SetRect(int x, int y, int width, int height) override;
    bool HitTest() override { return IsMouseInRect(); }
    // The search button by switch 53.
    void ApplyContentSwitches() override;

    int mapOriginX = 0, mapOriginY = 0;
    int arrowOffsetX = 0, arrowOffsetY = 0;
    int playerX = 0, playerY = 0;
    float scaleX = 0, scaleY = 0;
    const ResHandle& GetMarkTexture(int i) const { return m_markTextures[i]; }

private:
    CUIMgr* m_manager;
    const WorldMapTutorialMember& m_member;
    int m_grabX = 0, m_grabY = 0;
    ResHandle m_markTextures[kMarkTextureCount];
};

class CUIWorldMap_Tutorial : public CUIWorldMapTutorialBase {
public:
    static constexpr int kWindowId = 79;
    static const WorldMapTutorialMember kMember;
    explicit CUIWorldMap_Tutorial(CUIMgr* manager) : CUIWorldMapTutorialBase(manager, kMember) {}
};

class CUIWorldMapTrinityTutorial : public CUIWorldMapTutorialBase {
public:
    static constexpr int kWindowId = 560;
    static const WorldMapTutorialMember kMember;
    explicit CUIWorldMapTrinityTutorial(CUIMgr* manager) : CUIWorldMapTutorialBase(manager, kMember) {}
};
