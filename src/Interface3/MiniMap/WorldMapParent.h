#pragma once
// The base of every map window the world map shows (the whole-world map, the region tiles, the town
// and dungeon maps) and of the world map itself: where the map picture lies on the screen, how a
// map cell becomes a screen point, the hover label and map box, and the town buttons that teleport.
// A map tile is 262144 world units shown as 512 x 512 cells, north up.
#include "Interface/UIBase.h"

#include <cstring>
#include <map>
#include <vector>

class CUIControlBase;
class CUIControlTextBox;
class NuvorItem;


class CWorldMapBase {
public:
    virtual ~CWorldMapBase() = default;

    // Screen position of the top-left pixel of the map picture.
    int mapOriginX = 0, mapOriginY = 0;
    // Town maps: the covered cell rectangle and the size of its picture; zero elsewhere.
    int areaLeft = 0, areaTop = 0;
    float areaWidth = 0, areaHeight = 0, areaImageWidth = 0, areaImageHeight = 0;
    // The hover label shows a name.
    bool labelShown = false;
    // Control index -> portal destination id of the town buttons.
    std::map<int, int> teleportLinks;
    // Scratch space of UseTeleportLink.
    std::vector<NuvorItem*> teleportItems;

    // A later call for the same control replaces its destination.
    void AddTeleportLink(int controlIndex, int destination) { teleportLinks[controlIndex] = destination; }
    // The teleport of a town button: the destination must be allowed for the player's race, and a
    // teleport scroll (kind 43, attribute 88 = 257) carried; the scroll is then used for it. Always 0.
    int UseTeleportLink(int controlIndex);

    static constexpr int kTeleportContent = 221;
    static constexpr int kTeleportItemKind = 43;
    static constexpr int kTeleportItemAttribute = 88;
    static constexpr int kTeleportItemValue = 257;
    static constexpr int kRefusedText = 6604, kNoScrollText = 6605;
    static constexpr int kRefusedBoxKind = 69;
};

class CWorldMapParent : public CUIBase, public CWorldMapBase {
public:
    // Map tiles: 512 cells of 512 world units.
    static constexpr int kMapCells = 512;

    CWorldMapParent(int windowId, int x, int y, int width, int height);

    // The map origin from the window's map box (towns also their area); nothing in the base.
    virtual void SetMapOrigin() {}
    // Screen point of a cell on a zoomed map; the base leaves both outputs as they are.
    virtual void MapCellToPoint(int cellColumn, int mapRow, int* x, int* y) {
        (void)cellColumn, (void)mapRow, (void)x, (void)y;
    }
    // The text box used as the hover label (not the map's title).
    virtual CUIControlTextBox* GetHoverTextBox() = 0;
    // The box control that frames the map picture.
    virtual CUIControlBase* GetMapBox() = 0;

    // The layout held the expected controls (a window without them is created but never shown).
    bool IsValid() const { return IsOpenable(); }

protected:
    // The map's layout: with exactly controlCount controls (none is not enough) its children are
    // placed, the map origin set and the labels hidden; otherwise the window never opens. False then.
    bool LoadMapLayout(const char* layout, int controlCount);
    // The member of a map class table by its class name; null for a name it does not hold.
    template <class Member>
    static const Member* FindMember(const std::vector<Member>& members, const char* className) {
        for (const Member& member : members)
            if (std::strcmp(member.className, className) == 0) return &member;
        return nullptr;
    }
    // Left press shared by the map windows: the first control to take it; a press on dragControl
    // keeps the grab offset.
    bool PressMapControl(int dragControl);
    // The mouse move offered to the controls but skip until one takes it; a button that does
    // shows its tooltip as tooltipOn says.
    bool PassMoveToControls(const CUIControlBase* skip, bool tooltipOn);
    // The control at index when it is a text box.
    CUIControlTextBox* TextBoxAt(int index) const;
    // The control at index when it is a box.
    CUIControlBase* BoxAt(int index) const;
    // Nothing is drawn while the render device is lost.
    static bool IsDeviceLost();

    int m_grabX = 0, m_grabY = 0;
};
