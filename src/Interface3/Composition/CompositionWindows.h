#pragma once
// The ten recipe pages of window 38 (tabs 1-10): weapon and shield compositions (one recipe row
// filled at a time), the upgrades, the set-item armor compositions (five rows of a set's group) and
// the potion composition (any rows of a potion kind).
#include "Interface3/Composition/CompositionBase.h"

#include <cstdint>
#include <optional>

class CItemSetInfo;

// Tabs 1, 2, 6, 7: a list of (item kind, grade); the 62-byte request 0x1427 / 0x143B.
class CCompositionWeaponFamily : public CCompositionBase {
public:
    static constexpr uint32_t kOpcode = kComposeRareOpcode, kOpcodeEx = kComposeRareExOpcode;
    static constexpr size_t kAnswerSize = 64, kAnswerExSize = 67;
    struct KindButton {
        int control, kind;
    };

    CCompositionWeaponFamily(CCompositionWindowMgr* manager, const CompositionPageSpec& spec, int grade,
                             const KindButton* buttons, int buttonCount, int fixedKind);
    const CombinationList* RecipeList() const override;
    int SendRequest(bool ex) override;
    // The item kind of the selected kind button (the fixed kind of the shield pages).
    int GetWeaponKind() const;
    void SelectKind(int control);

    int selectedKind = 3;

protected:
    bool OnFamilyClick(int control) override;
    void ShowFamily() override;
    bool CheckBeforeCompose() override;
    // The request's row: the selected recipe with both materials and the special item; none (the page
    // cleared) without them.
    std::optional<CompositionRow> ChosenRow();

    int m_grade;
    const KindButton* m_buttons;
    int m_buttonCount;
    int m_fixedKind;
};

class CCompositionWeaponRare : public CCompositionWeaponFamily {
public:
    explicit CCompositionWeaponRare(CCompositionWindowMgr* manager);
    // Both tell the tutorial where the page stands.
    void Show() override;
    void Activate() override;
};

class CCompositionWeaponUnique : public CCompositionWeaponFamily {
public:
    explicit CCompositionWeaponUnique(CCompositionWindowMgr* manager);
    bool CanPlaceItem(int column, int row, NuvorItem* item) override;
};

// The two shield pages keep the request flags in the manager, shared by both.
class CCompositionShieldFamily : public CCompositionWeaponFamily {
public:
    using CCompositionWeaponFamily::CCompositionWeaponFamily;
    bool& Pending() override;
    bool& Answered() override;
};

class CCompositionShieldRare : public CCompositionShieldFamily {
public:
    explicit CCompositionShieldRare(CCompositionWindowMgr* manager);
    ~CCompositionShieldRare() override;

protected:
    // The busy and A/B checks are left to the request.
    bool CheckBeforeCompose() override;
};

class CCompositionShieldUnique : public CCompositionShieldFamily {
public:
    explicit CCompositionShieldUnique(CCompositionWindowMgr* manager);
};

// Tabs 8, 9: IUpgrade lists of grade 11; the 38-byte request 0x1429 / 0x143D.
class CCompositionUpgradeFamily : public CCompositionWeaponFamily {
public:
    static constexpr uint32_t kOpcode = kComposeUpgradeOpcode, kOpcodeEx = kComposeUpgradeExOpcode;
    static constexpr size_t kAnswerSize = 64;
    using CCompositionWeaponFamily::CCompositionWeaponFamily;
    const CombinationList* RecipeList() const override;
    int SendRequest(bool ex) override;
    bool ColumnFits(int column, const CombinationEntry& recipe, NuvorItem* item) override;
    uint32_t MaterialsKept() const override;
    bool ResultRecord(int i, QR_ITEM& out) const override;
    bool ConsumedWhenKept(int column) const override;
    void RecomputeCost() override;

protected:
    bool CheckBeforeCompose() override;
    bool m_keepsB = false;  // a kept answer still consumes material B (shield upgrade)
};

class CCompositionWeaponAncient : public CCompositionUpgradeFamily {
public:
    explicit CCompositionWeaponAncient(CCompositionWindowMgr* manager);
};

class CCompositionShieldUpgrade : public CCompositionUpgradeFamily {
public:
    explicit CCompositionShieldUpgrade(CCompositionWindowMgr* manager);
    const CombinationEntry* RowRecipe(int row) const override;

protected:
    bool OnFamilyClick(int control) override;
    void OnFamilyHover(int control) override;
    void ShowFamily() override;
};

// Tabs 3, 4, 10: a grid of set items; the chosen set's group gives five material rows.
class CCompositionSetFamily : public CCompositionBase {
public:
    static constexpr int kGridCells = 12;
    CCompositionSetFamily(CCompositionWindowMgr* manager, const CompositionPageSpec& spec, int category);
    void SelectRecipeList(int flag) override;
    void RefreshList() override {}
    const CombinationList* RecipeList() const override;
    const CombinationEntry* RowRecipe(int row) const override;
    void SelectEntry(int index);
    // The sets the grid shows.
    const std::vector<const CItemSetInfo*>* GridList() const;
    bool OnMouseWheel(int delta) override;

    bool secondList = false;
    int selectedEntry = -1;
    int selectedGroup = 0;
    int gridTop = 0;
    int hoveredEntry = -1;

protected:
    bool OnFamilyClick(int control) override;
    void OnFamilyPress(int control) override;
    void OnFamilyHover(int control) override;
    void ShowFamily() override;
    void ResetScroll() override;
    int m_category;
    int m_gridFirst = 3;  // the armor upgrade's grid starts at control 2
    bool m_wheel = true;
};

class CCompositionArmorFamily : public CCompositionSetFamily {
public:
    static constexpr uint32_t kOpcode = kComposeMultiOpcode, kOpcodeEx = kComposeMultiExOpcode;
    static constexpr size_t kAnswerSize = 308, kAnswerExSize = 311;
    using CCompositionSetFamily::CCompositionSetFamily;
    int SendRequest(bool ex) override;
    bool ResultRecord(int i, QR_ITEM& out) const override;
    bool CheckSpecialColumn();

protected:
    bool CheckBeforeCompose() override;
    void Compose() override;
};

class CCompositionArmorRare : public CCompositionArmorFamily {
public:
    explicit CCompositionArmorRare(CCompositionWindowMgr* manager);
};

class CCompositionArmorUnique : public CCompositionArmorFamily {
public:
    explicit CCompositionArmorUnique(CCompositionWindowMgr* manager);
};

class CCompositionArmorUpgrade : public CCompositionSetFamily {
public:
    explicit CCompositionArmorUpgrade(CCompositionWindowMgr* manager);
    const CombinationList* RecipeList() const override;
    int SendRequest(bool ex) override;
    bool ColumnFits(int column, const CombinationEntry& recipe, NuvorItem* item) override;
    void RecomputeCost() override;
    uint32_t MaterialsKept() const override;
    bool ResultRecord(int i, QR_ITEM& out) const override;
    bool ConsumedWhenKept(int column) const override { return column == 1 || column == 2; }
    int FailureText() const override { return MaterialsKept() ? 612 : 601; }

protected:
    bool CheckBeforeCompose() override;
};

// Tab 5: fifteen rows of a potion kind's list, any of them sent together (at most ten).
class CCompositionPotion : public CCompositionBase {
public:
    static constexpr uint32_t kOpcode = kComposePotionOpcode, kOpcodeEx = kComposePotionExOpcode;
    static constexpr size_t kAnswerSize = 613, kAnswerExSize = 614, kSingleSize = 62;
    static constexpr int kListRows = 15, kRequestRows = int(kComposePotionRows);
    explicit CCompositionPotion(CCompositionWindowMgr* manager);
    const CombinationList* RecipeList() const override;
    int SlotOf(int row, int column) const override;
    bool CanPlaceItem(int column, int row, NuvorItem* item) override;
    int SendRequest(bool ex) override;
    bool IsOverOptionLimit() override;
    void OnResult(const uint8_t* record, size_t size) override;
    void OnResultEx(const uint8_t* record, size_t size) override;
    void OnSingleResult(const uint8_t* record, size_t size);
    bool ResultRecord(int i, QR_ITEM& out) const override;
    bool AnswerSuccess() const override { return success; }
    uint32_t MaterialsKept() const override { return 0; }
    int FailureText() const override;
    int GetPotionKind() const;

    int selectedTab = 2;
    bool success = false;
    bool single = false;

protected:
    bool OnFamilyClick(int control) override;
    bool CheckBeforeCompose() override { return true; }

public:
    void Compose() override;
};
