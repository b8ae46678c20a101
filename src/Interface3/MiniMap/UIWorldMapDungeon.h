#pragma once
// Window 439 of the world map: the inside of a dungeon. When it becomes the shown map it takes the
// room picture of the room the player stands in; each frame it draws that picture centred in its
// map box, the player arrow turned by the camera, and the other party members' marks.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "Interface3/MiniMap/WorldMapParent.h"

class CWorldMapManager;
namespace KavelMiniMap {
struct RoomPictureRecord;
}

class CUIWorldMapDungeon : public CWorldMapParent {
public:
    static constexpr int kWindowId = 439;
    static constexpr const char* kLayout = "WorldMap_dungeon.ui";
    static constexpr int kControlCount = 11;
    enum Control {
        kTitleBar = 0, kCloseButton = 1, kMapBox = 2, kOwnMapButton = 3, kWholeWorldButton = 4, kTitle = 5,
        kFirstMark = 6, kLastMark = 10,
    };

    CUIWorldMapDungeon(CWorldMapManager* manager, int x, int y, int width, int height);

    bool OnLButtonDown() override { return PressMapControl(kTitleBar); }
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override { return false; }
    bool OnMouseMove() override;
    void Update(float dt) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    bool HitTest() override { return IsMouseInRect(); }
    void SetMapOrigin() override;
    // The manager places no label and no memo here.
    CUIControlTextBox* GetHoverTextBox() override { return nullptr; }
    CUIControlBase* GetMapBox() override { return nullptr; }

    const KavelMiniMap::RoomPictureRecord* GetRecord() const { return m_record; }
    const ResHandle& GetArrowTexture() const { return m_arrowTexture; }
    int GetPictureX() const { return m_pictureX; }
    int GetPictureY() const { return m_pictureY; }
    // The screen point of a world position on the picture; false while the record's size is zero.
    bool WorldToPicture(float x, float z, float* sx, float* sy) const;

private:
    // Picture position and size and the record's bounds, from the record and the map box.
    void UpdateGeometry();
    void DrawArrow();

    CWorldMapManager* m_manager;
    ResHandle m_arrowTexture;
    const KavelMiniMap::RoomPictureRecord* m_record = nullptr;
    int m_pictureX = 0, m_pictureY = 0;
    float m_pictureWidth = 0, m_pictureHeight = 0;
    float m_worldWidth = 0, m_worldHeight = 0;
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
};
