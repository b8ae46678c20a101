#pragma once
// The world map's memo editor (child 277): one multi-line text and the delete, close and save
// buttons, whose actions are the world map's.
#include "Interface/UIBase.h"

#include <string>

class CWorldMapManager;
class EditControlClass;

class CUIWorldMapMemo : public CUIBase {
public:
    static constexpr int kWindowId = 277;
    static constexpr const char* kLayout = "WorldMap_Memo.ui";
    enum Control { kDeleteButton = 0, kCloseButton, kTextEdit, kSaveButton, kControlCount };
    static constexpr int kMaxTextLength = 30;

    explicit CUIWorldMapMemo(CWorldMapManager* manager);

    // An empty text leaves the edit box as it was.
    void SetMemoText(const char* text);
    // Empties the edit box (a new memo starts without the text of the one edited before).
    void ClearMemoText();
    // The typed text with listed words filtered; true when the filter found one.
    bool GetMemoText(std::string& out) const;
    EditControlClass* GetInput() const { return m_input; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    void Show() override;
    void Activate() override;
    // The typing goes back to the game when the editor closes.
    void Deactivate() override;
    void SetRect(int x, int y, int width, int height) override;
    bool HitTest() override { return IsMouseInRect(); }

    // The double-clicked screen point; written by the world map.
    int pointX = 0, pointY = 0;
    // 1 while an existing memo is shown, 0 for a new one.
    int editsExisting = 1;

private:
    CWorldMapManager* m_manager;
    EditControlClass* m_input = nullptr;
};
