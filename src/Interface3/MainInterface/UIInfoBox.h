#pragma once
// The framed text panels that describe the item under the cursor: the item box (window 87) and the
// set boxes beside it (443, 444). Laid out by "ChildDlg.ui"; filled during the hovered window's
// drawing, drawn in the same pass and emptied when closed, so each frame starts empty.
#include "Interface/UIBase.h"
#include "item/NuvorItemManager.h"
#include "utility/ScreenPort.h"

#include <memory>
#include <string>
#include <vector>

class CUIMgr;
class CUIFlexibleSizeWindow;

struct InfoBoxLine {
    int colour = 0;
    std::string text;
    int width = 0, height = 0;  // pixels; the height includes 5 pixels of spacing
    bool wrap = false;
};

// What the three boxes share: lines measured with font 8, the automatic size and the frame.
class CUIInfoBoxBase : public CUIBase {
public:
    static constexpr int kFont = 8;
    static constexpr int kMargin = 10;
    static constexpr size_t kTooManyLines = 50;

    CUIInfoBoxBase(int windowId, CUIMgr* manager, int x, int y, int width, int height, int reportLine);
    ~CUIInfoBoxBase() override;

    // Appends a line and re-lays the box out; false (nothing added) for an empty text.
    bool AddString(const std::string& text, int colour, bool wrap);
    // Width and height (spacing included) of a text against a width limit.
    static void MeasureLine(const std::string& text, int limit, bool wrap, int& width, int& height);

    bool OnLButtonDown() override { return CloseOnClick(); }
    bool OnLButtonUp() override { return CloseOnClick(); }
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override {}
    void Deactivate() override;
    void SetPosition(int x, int y) override;

    CUIMgr* GetManager() const { return m_manager; }
    const std::vector<InfoBoxLine>& Lines() const { return m_lines; }
    CUIFlexibleSizeWindow* GetFrame() const { return m_frame.get(); }

protected:
    // Places the box for its size: near the cursor or beside its neighbour.
    virtual void Place() = 0;
    // The viewport limits every box keeps to.
    void KeepOnViewport(int& x, int& y) const;

    CUIMgr* m_manager;

private:
    bool CloseOnClick();
    void PlaceFrame();

    std::vector<InfoBoxLine> m_lines;
    std::unique_ptr<CUIFlexibleSizeWindow> m_frame;
    int m_reportLine;
};

class CUIInfoBox : public CUIInfoBoxBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = 87;
    CUIInfoBox(CUIMgr* manager, int x, int y, int width, int height)
        : CUIInfoBoxBase(kWindowId, manager, x, y, width, height, 631) {}

    // The item the box describes: its identity and a copy of its socket record (callers may describe
    // an item that lives only for the call).
    void SetItem(const NuvorID2& id, const SocketRecord* sockets) {
        m_itemId = id;
        m_hasSockets = sockets != nullptr;
        m_sockets = sockets ? *sockets : SocketRecord{};
    }
    const NuvorID2& GetItemId() const { return m_itemId; }
    const SocketRecord* GetSockets() const { return m_hasSockets ? &m_sockets : nullptr; }
    // The model wrote a text for the box (screens::KeptInfoText): it opens where the text says with
    // its lines, and takes the item they describe.
    void OnModelChanged(int change) override;

protected:
    void Place() override;

private:
    NuvorID2 m_itemId;
    SocketRecord m_sockets;
    bool m_hasSockets = false;
};
