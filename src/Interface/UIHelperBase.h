#pragma once
// A window base that turns raw mouse and key handling into typed call-backs: it sorts its
// controls by kind when its layout is read, routes clicks, double clicks, wheel turns and moves to
// the right kind of control, and tells the derived window which control (by index in the control
// list), which event and a small record. It draws its controls in a fixed order, lets show-call
// objects draw after given controls, moves the window by a drag button and handles the Enter key
// of its edit boxes.
#include "Interface/UIBase.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CUIControlComboBox;
class CUIControlEditBox;
class CUIControlListBox;
class CUIControlCheckBox;
class CUIControlTree;
class CUITreeItem;

namespace KavelUIHelper {

// Drawn when the control of its id is drawn (the report controls).
class UIHeperShowCallFuncClass {
public:
    virtual ~UIHeperShowCallFuncClass() = default;
    virtual void ShowCall() = 0;
};

// What a call-back is told besides the control and the event.
// Tree records carry the node (word 7) and the check box hit (word 6) as pointers of their own.
struct UIEventRecord {
    int32_t word[8] = {};
    bool checked = false;
    std::string text;
    CUIControlCheckBox* treeCheck = nullptr;
    CUITreeItem* treeNode = nullptr;
};

class UIHelperBase : public CUIBase {
public:
    enum Event : int {
        kLButtonUp = 0, kLButtonDown = 1, kLButtonDblClk = 2, kRButtonUp = 3, kRButtonDown = 4, kMouseMove = 6,
        kWheel = 7, kEditEnter = 8, kDragged = 9,
    };

    // Loads the layout at the data root followed by the path; a layout that cannot be read is
    // reported and leaves the window without controls.
    UIHelperBase(int windowId, const char* layoutPath);
    ~UIHelperBase() override;

    // A second registration for the same id is ignored; the object is not owned.
    void RegisterShowCall(int controlId, UIHeperShowCallFuncClass* call);
    void ShowCall(int controlId);

    bool OnLButtonDown() override { return DispatchClick(kLButtonDown); }
    bool OnLButtonUp() override { return DispatchClick(kLButtonUp); }
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override { return DispatchClick(kRButtonDown); }
    bool OnRButtonUp() override { return DispatchClick(kRButtonUp); }
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void OnResolutionChanged() override;
    void ResetPosition() override;

    virtual void ProcessEditEnter();
    virtual void OnTreeEvent(int index, int event, const UIEventRecord& record) = 0;
    virtual void OnCheckBoxEvent(int index, int event, const UIEventRecord& record) = 0;
    virtual void OnListBoxEvent(int index, int event, const UIEventRecord& record) = 0;
    virtual void OnOtherEvent(int index, int event, const UIEventRecord& record) = 0;
    virtual void OnEditBoxEvent(int index, int event, const UIEventRecord& record) = 0;
    virtual void OnComboBoxEvent(int index, int event, const UIEventRecord& record) = 0;
    virtual void OnButtonEvent(int index, int event, const UIEventRecord& record) = 0;
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}

    bool WasDraggedThisFrame() const { return m_draggedThisFrame; }
    const std::map<int, CUIControlEditBox*>& EditBoxes() const { return m_editBoxes; }

protected:
    // The drag button's index (-1: none) and whether the window may be dragged.
    int m_dragButton = -1;
    bool m_draggable = false;

private:
    void SortControls();
    bool DispatchClick(int event);
    // Steps before the plain controls: open drop-downs, list boxes (a click on a row), trees (a
    // selected or clicked node). True when one of them took the event.
    bool DispatchToGroups(int event, std::vector<const CUIControlBase*>& asked);
    // The call-back of the control's kind (edit box, button, check box) with its record.
    void Notify(int index, CUIControlBase* control, int event);
    bool UpdateDrag();

    int m_grabX = 0, m_grabY = 0;
    bool m_draggedThisFrame = false;
    std::vector<std::pair<int, CUIControlListBox*>> m_listBoxes;
    std::vector<std::pair<int, CUIControlComboBox*>> m_comboBoxes;
    std::map<int, CUIControlEditBox*> m_editBoxes;
    std::vector<std::pair<int, CUIControlTree*>> m_trees;
    std::map<int, CUIControlBase*> m_others;
    std::map<int64_t, UIHeperShowCallFuncClass*> m_showCalls;
};

// A window's handlers of one control family: (control index, event kind) to a member handler.
template <typename Window>
class UIHandlerTable {
public:
    using Handler = void (Window::*)(const UIEventRecord&);
    // A second registration for the same pair keeps the first.
    void Register(int index, int event, Handler handler) { m_handlers.emplace(std::make_pair(index, event), handler); }
    // Calls the handler of the pair; false when there is none.
    bool Dispatch(Window& window, int index, int event, const UIEventRecord& record) const {
        auto at = m_handlers.find(std::make_pair(index, event));
        if (at == m_handlers.end()) return false;
        (window.*(at->second))(record);
        return true;
    }
    bool Has(int index, int event) const { return m_handlers.count(std::make_pair(index, event)) != 0; }

private:
    std::map<std::pair<int, int>, Handler> m_handlers;
};

// A helper window whose seven call-backs each look the (control, event) pair up in a table of the
// window's own handlers; the window fills the tables it uses in its constructor.
template <typename Window>
class UIHelperTableWindow : public UIHelperBase {
public:
    using UIHelperBase::UIHelperBase;

    void OnTreeEvent(int index, int event, const UIEventRecord& record) override {
        m_treeHandlers.Dispatch(Self(), index, event, record);
    }
    void OnCheckBoxEvent(int index, int event, const UIEventRecord& record) override {
        m_checkHandlers.Dispatch(Self(), index, event, record);
    }
    void OnListBoxEvent(int index, int event, const UIEventRecord& record) override {
        m_listHandlers.Dispatch(Self(), index, event, record);
    }
    void OnOtherEvent(int index, int event, const UIEventRecord& record) override {
        m_otherHandlers.Dispatch(Self(), index, event, record);
    }
    void OnEditBoxEvent(int index, int event, const UIEventRecord& record) override {
        m_editHandlers.Dispatch(Self(), index, event, record);
    }
    void OnComboBoxEvent(int index, int event, const UIEventRecord& record) override {
        m_comboHandlers.Dispatch(Self(), index, event, record);
    }
    void OnButtonEvent(int index, int event, const UIEventRecord& record) override {
        m_buttonHandlers.Dispatch(Self(), index, event, record);
    }

protected:
    UIHandlerTable<Window> m_buttonHandlers, m_comboHandlers, m_editHandlers, m_otherHandlers, m_listHandlers,
        m_treeHandlers, m_checkHandlers;

private:
    Window& Self() { return static_cast<Window&>(*this); }
};

}  // namespace KavelUIHelper
