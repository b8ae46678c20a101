#pragma once
// The machine the two panels of window 40 share: a target cell per lowering value, its price from
// "ItemEnchant.bin", an optional booster, OK that checks the money and sends the request, the
// manager's 4-second gauge and the progress reel, and the stored answer applied when both ended.
// The stat panel (CAbilityDown) and the rank panel (CRankDown) differ by the table below.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "Interface/UIBase.h"
#include "Network/LoweringMessages.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CDownEnchantMgr;
class CItemEnchantTable;
class CUIEffect_SF;
class NuvorItem;
namespace gfx { class Texture; }

class CEnchantDownPanel : public CUIBase {
public:
    static constexpr int kPanelWindowId = 277;
    enum Control { kDrag = 0, kClose = 1, kOk = 2, kClose2 = 3, kSwitch = 22 };
    // A target cell: its control index, selection, target value, row (0-2 strength, dexterity,
    // intelligence; 0 for rank) and price text box.
    struct Cell {
        int control, selection, level, row, price;
    };
    struct Shape {
        const char* layout;
        size_t controls;
        std::vector<Cell> cells;
        int boosterId;       // the booster cell's control id
        int boosterText;     // its text box (index)
        int switchTo;        // SelectPanel of control 22
        bool rank;
    };

    CEnchantDownPanel(CDownEnchantMgr* mgr, Shape shape);
    ~CEnchantDownPanel() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

    // Drops: false when refused (with its chat text).
    bool PlaceItem(int index, NuvorItem* item);
    bool CheckLevel(const Cell& cell, const NuvorItem& item) const;
    bool PlaceBooster(NuvorItem* item);
    void RemoveBooster();
    // OK.
    bool CheckMoney();
    void Confirm();
    void Send(int kind);
    bool SendRequest();
    // Answers, stored by the manager's routing and applied after the gauge and the reel.
    void StoreAnswer(const lowering::DownEnchantAnswer& answer);
    void StoreShortAnswer(int slot, const lowering::DownEnchantShortAnswer& answer);
    void ApplyAnswers();
    void ApplyAnswer();
    void ApplyShortAnswer(int slot);
    void Reset();
    // The price display of the selected cell (every Show).
    void UpdateCost();

    const Cell* CellOfControl(int index) const;
    const Cell* CellOfSelection(int selection) const;
    const CItemEnchantTable* GetTable() const { return m_table.get(); }
    bool IsRankPanel() const { return m_shape.rank; }

    int dragX = 0, dragY = 0;
    int selectedCell = -1;
    int targetLevel = -1;
    NuvorItem* target = nullptr;
    NuvorItem* hoverItem = nullptr;
    NuvorItem* booster = nullptr;
    // The booster's icon by its resource handle, never its texture: the resource manager may free an
    // icon's texture and make it again (and the answer deletes the booster item before the panel lets
    // go of it).
    ResHandle boosterIcon;
    // Slots 0-2 the short answers (strength, dexterity, intelligence; the rank panel uses 0), 3 the long one.
    std::array<bool, 4> answerStored{};
    int64_t cost = -1;
    std::array<lowering::DownEnchantShortAnswer, 3> shortAnswers{};
    lowering::DownEnchantAnswer longAnswer{};
    int16_t kind = 0;
    bool pending = false;
    int hoverCost = 0;

protected:
    CDownEnchantMgr* m_mgr;

private:
    CUIEffect_SF* Reel() const;
    int StatAttribute(int row) const { return m_shape.rank ? 11 : 6 + row; }
    int RowOfOpcode(uint16_t opcode) const;
    void ReportPosition();
    void ReportPlace(NuvorItem& item, const lowering::ItemPlace& place, bool success, int row);
    void SetBoosterText(const char* value);
    void ReleaseBusy();

    Shape m_shape;
    std::unique_ptr<CItemEnchantTable> m_table;
    bool m_busyMine = false;  // the busy flag was set by this panel's request
};
