#pragma once
// The four pages beside the character window's status page. Each shows some equipment slots as
// icon buttons (its first controls), lets the player pick an equipped item up, drop a carried item
// on a slot to equip it and double-click a slot to take the item off, and shows values of its own.
#include "Interface/UIBase.h"

#include <memory>
#include <vector>

class CCharacterWindowManager;
class CExpTable;
class CMouseHandler;
class CPlayer;
class NuvorItem;

// The carried inventory item's icon follows the cursor over the character window.
void CharacterPageCursorIcon(CMouseHandler& mouse);

class CCharacterPage : public CUIBase {
public:
    // Which items the page takes on a drop (by the item's equipment slot).
    enum class DropFilter { kAny, kNotTools, kCraftTools, kGatherTools };
    struct Setup {
        const char* layout;
        size_t controlCount;
        std::vector<int> slots;  // equipment slot of slot control c
        DropFilter filter;
        int refusedText;         // posted when the filter refuses
    };

    CCharacterPage(CCharacterWindowManager* owner, const Setup& setup);
    CCharacterWindowManager* GetOwner() const { return m_owner; }
    int SlotOfControl(int control) const {
        return control >= 0 && size_t(control) < m_slots.size() ? m_slots[size_t(control)] : -1;
    }
    size_t GetSlotControlCount() const { return m_slots.size(); }
    bool AcceptsEquipSlot(int equipSlot) const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    void Show() override;

    // A message box of kind 61, 62, 56 or 65 is open (an item question waits).
    static bool ItemQuestionOpen();

protected:
    // The page's own texts, before its slots are drawn.
    virtual void ShowTexts() {}
    // Buttons of the page that are no slot buttons; true when the release was one of them.
    virtual bool OnPageButton(int control) {
        (void)control;
        return false;
    }
    // Shift over a carried item: its link in the chat line; false when the release is to be ignored.
    bool LinkCarriedItem();
    // The drop step of one slot control; true when the release is taken.
    virtual bool DropOnSlot(int control, bool& goOn);
    void DrawSlots(CPlayer& player);

    CCharacterWindowManager* m_owner;
    std::vector<int> m_slots;
    DropFilter m_filter;
    int m_refusedText;
    bool m_stopAtFirstPress = true;   // the craft page handles every press and never takes it
    bool m_dropGoesOn = false;        // equipment and craft pages try the next slot after an empty cursor
    bool m_movesOnlySlots = false;    // the collection page offers moves only to its slots
    bool m_takesMoves = true;         // the equipment page never takes a move
    bool m_drawsStacks = false;
    bool m_needsPlayerForDblClk = true;
};

// Page 3: slots 0..6 and 9..13, the four resistances.
class CCharacterEquipmentWindow : public CCharacterPage {
public:
    static constexpr size_t kControlCount = 20;
    explicit CCharacterEquipmentWindow(CCharacterWindowManager* owner);
    // "%d" for 1..99, "100" from 100, "" for 0.
    static std::string ResistanceText(int value);

protected:
    void ShowTexts() override;
};

// Page 2: slots 28, 14, 7, 8; the costume switches.
class CCharacterCostumeWindow : public CCharacterPage {
public:
    static constexpr size_t kControlCount = 15;
    explicit CCharacterCostumeWindow(CCharacterWindowManager* owner);
    // The costume-view answer: 7 and 8 shown (or 9 and 10), boxes 11..14 from flag bits 4..7.
    void SetCostumeView(bool shown);
    // 0x1A16 {u32 flags}; false when it did not go out.
    static bool SendCostumeFlags(int flags);

protected:
    bool OnPageButton(int control) override;
    bool DropOnSlot(int control, bool& goOn) override;
};

// Page 1: slots 23..27; craft profession, level and progress.
class CCharacterCraftWindow : public CCharacterPage {
public:
    static constexpr size_t kControlCount = 9;
    explicit CCharacterCraftWindow(CCharacterWindowManager* owner);
    ~CCharacterCraftWindow() override;
    void ShowCraftTexts();
    // Step 2 of the texts: the percentage of the level reached (0 when the bounds coincide).
    static int CraftPercent(int level, int experience, const CExpTable* table);

protected:
    void ShowTexts() override { ShowCraftTexts(); }
    bool OnPageButton(int control) override;
    bool DropOnSlot(int control, bool& goOn) override;

private:
    std::unique_ptr<CExpTable> m_levels;
};

// Page 0: slots 18..22; gathering profession, grade, proficiency and the grade gauge.
class CCharacterCollectWindow : public CCharacterPage {
public:
    static constexpr size_t kControlCount = 10;
    static constexpr int kGauge = 5, kGaugeText = 6;
    explicit CCharacterCollectWindow(CCharacterWindowManager* owner);
    void ShowCollectTexts();
    // Sets the player's gathering grade from its proficiency and sizes the gauge.
    void UpdateGradeGauge();
    int GetGaugeFullWidth() const { return m_gaugeWidth; }

protected:
    void ShowTexts() override { ShowCollectTexts(); }

private:
    int m_gaugeWidth = 0;
};
