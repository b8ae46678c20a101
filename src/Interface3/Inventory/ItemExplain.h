#pragma once
// Window 44, laid out by "Explain_Window.ui": the description of one item, given by its place in
// the player's inventories or as an object (shops, rewards): the icon, the name and coloured lines
// of its kind, requirements, values, options, description, price and cooling time, and the free
// text of its explain file.
#include "Interface3/Inventory/ExplainWindowBase.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CItemScript;
class CMoneyExplain;
class CUIControlListBox;
class CUIFlexibleSizeWindow;
class CUIMgr;
class NuvorItem;

// The item a description window shows: a place in the local player's inventories (255, 255 =
// none) or an item given directly. The item is looked up again at every use: it may be gone.
struct ExplainedItem {
    static constexpr int kNone = 255;
    int inventory = kNone, slot = kNone;
    bool direct = false;
    NuvorItem* directItem = nullptr;

    void SetPlace(int inv, int s) {
        inventory = inv;
        slot = s;
        direct = false;
        directItem = nullptr;
    }
    void SetObject(NuvorItem* item) {
        direct = true;
        directItem = item;
    }
    void Clear() { *this = ExplainedItem(); }
    bool Shows(int inv, int s) const { return !direct && inventory == inv && slot == s; }
    NuvorItem* Find() const;
};

// Gives the nine frame pieces (image items 0-8 of the window's layout) to a description frame.
void SetFramePieces(CUIBase& window, CUIFlexibleSizeWindow& frame);

// The reinforcement step of an item with its bonus attribute and value; false (0, -1, 0) without a
// reinforcement record or a step in 1..30.
bool GetReinforceBonus(const NuvorItem* item, int* level, int* bonusAttribute, int* value);
// The palette colours of the option lines (window 44 green, booster lines 46) by the shared table of
// option kinds; the socket windows add kinds 70-72. Returns the lines as (text, colour) pairs.
void AppendOptionLines(std::vector<std::pair<std::string, int>>& out, int kind, int value, int colour, bool socketRows);
// The class line of an item kind for the local player: text and colour; false for a kind without a
// class list.
bool BuildClassLine(const NuvorItem& item, const CItemScript& script, std::string& line, int& colour);

class CItemExplain : public CExplainWindowBase {
public:
    static constexpr int kWindowId = 44;
    static constexpr int kControlCount = 6;
    enum Control { kIconPlace = 0, kNameText = 1, kList = 2, kCloseButton = 3, kGrowthButton = 4, kTitleBar = 5 };

    explicit CItemExplain(CUIMgr* manager);
    ~CItemExplain() override;
    // The money formatter of the price line; the socket windows hold their own the same way.
    bool HasMoneyFormatter() const { return m_money != nullptr; }

    void SetItem(int inventory, int slot) { m_item.SetPlace(inventory, slot); }
    void SetItemObject(NuvorItem* item) { m_item.SetObject(item); }
    bool Shows(int inventory, int slot) const { return m_item.Shows(inventory, slot); }
    NuvorItem* GetItem() const { return m_item.Find(); }

    void Show() override;
    // The growth button opens the weapon growth window (550) with the inspected weapon in cell 0.
    void OnControlReleased(int control) override;
    // Builds the lines of the item.
    void Activate() override;
    void Deactivate() override;

    // The free text of an explain file into out; false (out unchanged) when it does not open. A file
    // of more than 2047 bytes counts as read with an empty text.
    static bool LoadExplainText(const std::string& path, std::string& out);
    // An explain-file name of an item or skill script is a bare file name.
    static bool IsBareFileName(const std::string& name);

protected:
    // The socket windows: their own id, layout and list; no growth button (-1).
    CItemExplain(CUIMgr* manager, int windowId, const char* layout, int controlCount, int listControl,
                 int growthControl, int iconControl, int nameControl, int titleControl, int closeControl);
    // One step of the line builder; false ends the build (the window keeps its size).
    using Step = bool (CItemExplain::*)(const NuvorItem&, const CItemScript&);
    static const Step kSteps[];
    // Runs steps in order on the item; false when a step stopped the build or nothing was built.
    bool BuildLines(const Step* steps, size_t count, NuvorItem*& item, int& oldHeight);
    bool SocketCountLine(const NuvorItem& item, const CItemScript& script);
    bool BoosterLines(const NuvorItem& item, const CItemScript& script);
    // Window 545: the first four attribute lines with the script's values, no reinforcement.
    bool ScriptAttributeLines(const NuvorItem& item, const CItemScript& script);
    // One attribute line with a script's value (colour preset 15); nothing for an empty text.
    void AddScriptAttributeLine(const CItemScript& script, int code);
    bool m_costumeWindow = false;
    bool GrowthLines(const NuvorItem& item, const CItemScript& script);
    bool KindLine(const NuvorItem& item, const CItemScript& script);
    bool RangeLine(const NuvorItem& item, const CItemScript& script);
    bool RequiredStats(const NuvorItem& item, const CItemScript& script);
    bool EquipLevelLine(const NuvorItem& item, const CItemScript& script);
    bool UseLevelLine(const NuvorItem& item, const CItemScript& script);
    bool PetLines(const NuvorItem& item, const CItemScript& script);
    bool ClassLine(const NuvorItem& item, const CItemScript& script);
    bool AreaLine(const NuvorItem& item, const CItemScript& script);
    bool CollectLines(const NuvorItem& item, const CItemScript& script);
    bool RangeOptionLines(const NuvorItem& item, const CItemScript& script);
    bool CategoryValueLines(const NuvorItem& item, const CItemScript& script);
    bool AttributeLines(const NuvorItem& item, const CItemScript& script);
    bool CollectGradeLine(const NuvorItem& item, const CItemScript& script);
    bool CodeLine(const NuvorItem& item, const CItemScript& script);
    bool BoundLine(const NuvorItem& item, const CItemScript& script);
    bool EmptyLine(const NuvorItem& item, const CItemScript& script);
    bool GuildLevelLine(const NuvorItem& item, const CItemScript& script);
    bool OptionLines(const NuvorItem& item, const CItemScript& script);
    bool DescriptionLine(const NuvorItem& item, const CItemScript& script);
    bool PriceLine(const NuvorItem& item, const CItemScript& script);
    bool CoolingLine(const NuvorItem& item, const CItemScript& script);
    bool NoticeLine(const NuvorItem& item, const CItemScript& script);
    bool ExplainFileLines(const NuvorItem& item, const CItemScript& script);
    void FitToLines(int oldListHeight, bool growthButton);

    int m_growthControl = kGrowthButton, m_iconControl = kIconPlace, m_nameControl = kNameText;
    // The socket windows: option kinds 70-72 shown, the price always the sell price.
    bool m_socketWindow = false;
    ExplainedItem m_item;
    std::unique_ptr<CMoneyExplain> m_money;
    int m_effectiveLevel = 0;
};
