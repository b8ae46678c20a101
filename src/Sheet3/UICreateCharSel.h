#pragma once
// The windows of character creation: the race and gender choice (sheet 10), the information
// pop-up of each kind of character with its text from "\data\charInfos.xml", and the creation
// window of the scene (sheet 9) with the look, the name and the start location.
#include "Interface/UIBase.h"
#include "Sheet3/CharInfoFile.h"

#include <cstdint>
#include <string>
#include <vector>

class CUIControlComboBox;
class CUIControlListBox;
class EditControlClass;
class PlayerCreateSheet;
class PlayerCreateSheet2;

class CUICreateCharSel : public CUIBase {
public:
    static constexpr int kWindowId = 277;
    static constexpr const char* kLayout = "\\bitmaps\\interface4\\UI\\CreateCharacter5.ui";
    static constexpr size_t kControlCount = 24;
    static constexpr int kBack = 8, kOk = 9;

    explicit CUICreateCharSel(PlayerCreateSheet2* sheet);

    // The type word a control chooses; 0 for the controls that choose nothing.
    static uint32_t TypeOfControl(int index);
    void Choose(uint32_t typeWord);
    uint32_t GetChosen() const { return m_chosen; }
    double GetChoiceTime() const { return m_choiceTime; }
    // Set by Show while a type is chosen, cleared by every click: the pop-up shows after it.
    bool IsShown() const { return m_shown; }
    // The choice window of a fresh visit: nothing chosen, OK hidden.
    void Reset();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;

private:
    void Act(int index);

    PlayerCreateSheet2* m_sheet;
    uint32_t m_chosen = 0;
    double m_choiceTime = 0.0;
    bool m_shown = false;
};

class CUICharInfoPopUp : public CUIBase {
public:
    static constexpr int kWindowId = 277;
    static constexpr int kInfoList = 3;
    static constexpr int kGoControlId = 1, kBackControlId = 2;

    // Loads the layout (a path under the data root) and the type's text.
    CUICharInfoPopUp(PlayerCreateSheet2* sheet, uint32_t typeWord, const char* layout);

    // Adds the type's text of "\data\charInfos.xml" to list box 3 in the client's code page; false
    // when the file cannot be loaded.
    bool LoadCharInfo(uint32_t typeWord);
    // The same from an XML document held in memory (the file's bytes).
    bool LoadCharInfoText(uint32_t typeWord, const std::string& xml);
    CUIControlListBox* GetInfoList() const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Show() override;

private:
    void AddInfoRows(const std::string& shown);

    PlayerCreateSheet2* m_sheet;
};

class CUICreateChar : public CUIBase {
public:
    static constexpr int kWindowId = 277;
    static constexpr const char* kLayout = "\\bitmaps\\interface4\\UI\\CreateCharacter1_Zoom.ui";
    static constexpr size_t kControlCount = 14;
    static constexpr size_t kNameBytes = 14;
    static constexpr int kEditFont = 7;
    static constexpr uint32_t kTrinity = 213044;
    static constexpr int kTrinityStart = 446;
    static constexpr int kStartHeadingText = 88;
    static constexpr int kNoStartText = 77;
    enum Control {
        kFirstMinus = 0, kFirstPlus = 1, kSecondMinus = 2, kSecondPlus = 3, kBack = 4, kCreate = 5, kName = 6,
        kDescription = 7, kStartList = 8, kTurnLeft = 9, kZoomIn = 10, kZoomOut = 11, kTurnRight = 12, kTrinityMark = 13
    };

    explicit CUICreateChar(PlayerCreateSheet* sheet);
    ~CUICreateChar() override;

    // Empties the name, gives it the focus, fills the description and sets up the start list.
    void SetCharacterType(uint32_t typeWord);
    // The start list for a type word: rows of other families greyed, the remembered row chosen
    // and the sheet's start location set from its mask.
    void ResetStartList(uint32_t typeWord);
    // The Create button: the name and start tests, then the request.
    void Create();
    // The game texts of a type word's description rows (a row of two texts holds both).
    static std::vector<std::vector<int>> DescriptionRows(uint32_t typeWord);
    // The start location of a row mask: the last entry that shares a bit with it (0xFF00 itself
    // may be taken only by the mask 0xFF00); 0 when there is none.
    static int32_t StartFromMask(int mask);

    const std::string& GetNameBuffer() const { return m_name; }
    uint32_t GetCharacterType() const { return m_type; }
    EditControlClass* GetNameInput() const;
    CUIControlListBox* GetDescriptionList() const;
    CUIControlComboBox* GetStartCombo() const;
    CUIControlListBox* GetStartRows() const;
    bool IsTurningLeft() const { return m_turnLeft; }
    bool IsTurningRight() const { return m_turnRight; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;

private:
    struct StartRow {
        std::string name;
        int mask;
    };
    void BuildStartRows();
    void ChooseStartRow();
    void RefuseName(int code);

    PlayerCreateSheet* m_sheet;
    std::string m_name;
    uint32_t m_type = 0;
    int m_startRow = 0;
    bool m_turnLeft = false;
    bool m_turnRight = false;
    std::vector<StartRow> m_startRows;
};
