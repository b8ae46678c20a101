#pragma once
// A pop-up menu built at run time from text entries: a column of equal buttons, each with its
// label drawn over it, inside the nine-part frame of "ChildDlg.ui".
#include "Interface/UIBase.h"

#include <memory>
#include <string>
#include <vector>

class CUIButton;
class CUIFlexibleSizeWindow;
class CUIMgr;

class CUIFloatMenuBase : public CUIBase {
public:
    CUIFloatMenuBase(CUIMgr* manager, int windowId, int x, int y, int width, int height);
    ~CUIFloatMenuBase() override;

    // A new entry below the last one, sized by the entry size.
    void AddItem(int id, const std::string& text);
    void SetItemSize(int width, int height);
    // The buttons from the window's corner downwards; the window and frame take the column's size.
    void Layout();
    void GetNextItemPos(int& x, int& y) const;
    // The id of the first entry released on after its press (clearing every press); -1 when none.
    int TakeClickedId();
    // Every entry and label goes, and the window closes.
    virtual void Clear();
    // The frame's nine pieces and cut sizes from the layout's images 0..8.
    void SetFramePieces();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override { return false; }
    bool OnMouseMove() override;
    void Show() override;
    void Activate() override {}
    void Deactivate() override {}
    void SetPosition(int x, int y) override;
    void OnKillFocus() override;

    CUIMgr* GetManager() const { return m_manager; }
    bool IsShown() const { return m_shown; }
    size_t GetItemCount() const { return m_entries.size(); }
    int GetItemId(size_t index) const { return m_entries.at(index).id; }
    const CUIButton& GetItemButton(size_t index) const { return *m_entries.at(index).button; }
    const std::vector<std::string>& GetLabels() const { return m_labels; }
    const CUIFlexibleSizeWindow* GetFrame() const { return m_frame.get(); }

protected:
    bool m_shown = false;

private:
    struct Entry {
        int id;
        std::unique_ptr<CUIButton> button;
    };
    int m_pressed = -1;  // index into m_entries
    std::vector<Entry> m_entries;
    std::unique_ptr<CUIFlexibleSizeWindow> m_frame;
    int m_itemWidth = 64, m_itemHeight = 32;
    std::vector<std::string> m_labels;
    CUIMgr* m_manager;
};
