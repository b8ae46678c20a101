#pragma once
// Window 195: the siege layout editor of a local developer client. A click on a siege building
// opens, at the cursor, the menu of its kind: castle kinds on a castle binder, the add-ons a
// sub-building binder can take, or removing, replacing and raising a castle's building. The chosen
// entry changes the siege castle table directly.
#include "Interface3/MainInterface/UIFloatMenuBase.h"
#include "Network/NuvorID.h"
#include "utility/ScreenPort.h"

#include <cstdint>
#include <vector>

class EntityObjectClass;

class CNpcFloatMenu : public CUIFloatMenuBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = 195;
    // Entry ids: castle kinds 1-4, the first add-on, remove / replace / raise a building.
    enum Entry { kKeep = 22, kFortress = 23, kCastle = 24, kAttackerCastle = 25, kFirstAddOn = 100,
                 kRemove = 201, kReplace = 202, kRaise = 203 };
    static constexpr int kTopStatus = 7;

    CNpcFloatMenu(CUIMgr* manager, int x, int y, int width, int height);

    void Clear() override;
    void ShowCastleTypeMenu(const EntityObjectClass* binder);
    void ShowAttackerCastleMenu(const EntityObjectClass* binder);
    void ShowBuildingMenu(const EntityObjectClass* building);
    void ShowSubBuildingMenu(const EntityObjectClass* binder);
    // The menu the clicked siege building's type asks for; nothing for other entities.
    void ShowFor(const EntityObjectClass* entity);
    // The model asks the menu over a siege building (kept record: its key).
    void OnModelChanged(int change) override;
    // The chosen entry's action; false when the menu is not shown.
    bool RunEntry(int id);

    bool OnLButtonUp() override;

    const std::vector<uint32_t>& GetBuildingList() const { return m_buildings; }

private:
    // The entity an open menu acts on: its key and, for a castle binder, where the castle stands.
    struct Target {
        bool set = false;
        EntityKey key;
        Vector3 position, angles;
    };
    // Clears; false outside the local editor. Else keeps the entity and places the menu.
    bool Begin(const EntityObjectClass* entity, Target& target, int itemWidth);
    void Open();
    void CreateCastle(int kind) const;
    void BuildAddOn(size_t n) const;
    void ChangeBuilding(int id) const;

    Target m_castleBinder, m_subBuildingBinder, m_building;
    std::vector<uint32_t> m_buildings;  // the add-on type words of the sub-building entries
};
