/*
 * Loads a window's layout, sorts its controls by class and turns mouse and keyboard input into the
 * On...Event call-backs, each with a UIEventRecord. A click goes first to open drop-downs, list
 * boxes and trees through DispatchToGroups, then to the remaining controls in index order, and
 * Notify reports what those took. Drop-downs are asked first and drawn last, so one that covers
 * other controls also gets the input before them. Dragging starts in DispatchClick and goes on in
 * OnMouseMove, while the Enter key is polled from Update.
 */
#include "Interface/UIHelperBase.h"

#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Interface/EditControl.h"
#include "Interface/InputDeviceClass.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTree.h"
#include "utility/ExtraData.h"

#include <algorithm>

namespace KavelUIHelper {

namespace {

constexpr int kBaseMaxEditText = 511;

// The edit box must not be null; the callers pass one they have already identified.
std::string EditText(CUIControlEditBox* edit) {
    char buffer[EditTextInputClass::kTextSize] = {};
    edit->GetText(buffer);
    std::string text = buffer;
    if (text.size() > size_t(kBaseMaxEditText)) text.resize(size_t(kBaseMaxEditText));
    return text;
}

void PlayClick() {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound("click.wav", false, 0.0f);
}

// word[4] carries the control's index for most kinds; the other fields keep the record's defaults
// until the caller fills them.
UIEventRecord IndexRecord(int index) {
    UIEventRecord record;
    record.word[4] = index;
    return record;
}

// Offers a click event to one control and tells whether the control took it. Events outside the
// five click kinds, such as the wheel, give false.
bool Ask(CUIControlBase* control, int event) {
    switch (event) {
    case UIHelperBase::kLButtonUp: return control->OnLButtonUp();
    case UIHelperBase::kLButtonDown: return control->OnLButtonDown();
    case UIHelperBase::kLButtonDblClk: return control->OnLButtonDblClk();
    case UIHelperBase::kRButtonUp: return control->OnRButtonUp();
    case UIHelperBase::kRButtonDown: return control->OnRButtonDown();
    default: return false;
    }
}

bool Contains(const std::vector<const CUIControlBase*>& list, const CUIControlBase* control) {
    return std::find(list.begin(), list.end(), control) != list.end();
}

}  // namespace

UIHelperBase::UIHelperBase(int windowId, const char* layoutPath) : CUIBase(windowId) {
    // The path string is a temporary that lasts just until LoadUI returns. If loading fails, the
    // constructor leaves before SortControls and the sorted lists stay empty.
    if (!LoadUI(LayoutPath(layoutPath).c_str())) {
        NuvorException(10, "Failed!! Ui Load", "no function info", "utility/UIHelperBase", 0);
        return;
    }
    SortControls();
}

UIHelperBase::~UIHelperBase() {
    // The control lists hold plain pointers, so clearing them deletes no control.
    m_listBoxes.clear();
    m_comboBoxes.clear();
    m_editBoxes.clear();
    m_trees.clear();
    m_others.clear();
    m_showCalls.clear();
}

// Runs once, after the layout is loaded. The index stored beside each pointer is the control's
// place in the window and is what the call-backs receive.
void UIHelperBase::SortControls() {
    for (int index = 0; index < int(GetControlCount()); ++index) {
        CUIControlBase* control = GetControl(index);
        if (auto* edit = dynamic_cast<CUIControlEditBox*>(control)) m_editBoxes[index] = edit;
        else if (auto* combo = dynamic_cast<CUIControlComboBox*>(control)) m_comboBoxes.emplace_back(index, combo);
        else if (auto* list = dynamic_cast<CUIControlListBox*>(control)) m_listBoxes.emplace_back(index, list);
        // This test starts a chain of its own, so m_others gets every control that is not a tree,
        // including those just put in another list.
        if (auto* tree = dynamic_cast<CUIControlTree*>(control)) m_trees.emplace_back(index, tree);
        else m_others[index] = control;
    }
    // Drop-downs are asked and drawn from top to bottom, equal heights in index order. Indexes 2,
    // 5 and 7 at y 40, 10 and 40 become 5, 2, 7.
    std::stable_sort(m_comboBoxes.begin(), m_comboBoxes.end(),
                     [](const auto& a, const auto& b) { return a.second->GetY() < b.second->GetY(); });
}

// The key is the control's own id, as Show reads it with GetId, and not its index in the window.
void UIHelperBase::RegisterShowCall(int controlId, UIHeperShowCallFuncClass* call) {
    m_showCalls.emplace(int64_t(controlId), call);
}

void UIHelperBase::ShowCall(int controlId) {
    auto it = m_showCalls.find(int64_t(controlId));
    if (it != m_showCalls.end() && it->second) it->second->ShowCall();
}

// Reports an event that a control took outside the groups. Edit boxes add their text and check
// boxes their state; kinds without a case get no call-back here.
void UIHelperBase::Notify(int index, CUIControlBase* control, int event) {
    UIEventRecord record = IndexRecord(index);
    switch (control->GetType()) {
    case CUIControlBase::kEditBox:
        // Edit box records carry no index in word[4]; the handler has it from its first argument.
        record.word[4] = 0;
        record.text = EditText(static_cast<CUIControlEditBox*>(control));
        OnEditBoxEvent(index, event, record);
        break;
    case CUIControlBase::kButton: OnButtonEvent(index, event, record); break;
    case CUIControlBase::kCheckBox:
        if (auto* box = dynamic_cast<CUIControlCheckBox*>(control)) record.checked = box->GetCheck();
        OnCheckBoxEvent(index, event, record);
        break;
    default: break;
    }
}

// Offers the event to the grouped controls and stops at the first that takes it. Each control is
// noted in asked before its answer is known, so the caller skips those that declined as well.
bool UIHelperBase::DispatchToGroups(int event, std::vector<const CUIControlBase*>& asked) {
    // A right press is offered to neither drop-downs nor list boxes.
    if (event != kRButtonDown) {
        for (auto& [index, combo] : m_comboBoxes) {
            // A closed drop-down is not noted in asked, so the caller's own loop still offers it
            // the event.
            if (!combo->IsOpen()) continue;
            asked.push_back(combo);
            if (!Ask(combo, event)) continue;
            UIEventRecord record = IndexRecord(index);
            record.word[5] = combo->GetCurSel();
            OnComboBoxEvent(index, event, record);
            return true;
        }
        for (auto& [index, list] : m_listBoxes) {
            asked.push_back(list);
            if (!Ask(list, event)) continue;
            // A click on the scroll bar was handled by the list itself: once, and without a call-back.
            const bool onRow = event == kLButtonDown ? list->GetPressedRow() >= 0 : list->IsChanged();
            if (!onRow) return true;
            UIEventRecord record = IndexRecord(index);
            record.word[5] = -1;
            record.word[6] = list->GetCurSel();
            OnListBoxEvent(index, event, record);
            return true;
        }
    }
    // Trees are not offered double clicks; OnLButtonDblClk leaves them out of its own loop too.
    if (event == kLButtonDblClk) return false;
    for (auto& [index, tree] : m_trees) {
        asked.push_back(tree);
        if (!Ask(tree, event)) continue;
        CUITreeItem* selected = tree->GetSelectedItem();
        CUITreeItem* clicked = tree->GetClickedItem();
        // A tree that took the event but has neither a selected nor a clicked node has nothing to
        // report, so the next tree is tried.
        if (!selected && !clicked) continue;
        UIEventRecord record;
        record.word[5] = -1;
        // A clicked check box goes before the selection: the record then names the box and the
        // clicked node, which may differ from the selected one.
        if (!tree->GetClickedCheckBox() && selected) {
            record.treeNode = selected;
        } else {
            record.treeCheck = tree->GetClickedCheckBox();
            record.treeNode = clicked;
        }
        OnTreeEvent(index, event, record);
        return true;
    }
    return false;
}

bool UIHelperBase::DispatchClick(int event) {
    std::vector<const CUIControlBase*> asked;
    bool taken = DispatchToGroups(event, asked);
    for (int index = 0; index < int(GetControlCount()) && !taken; ++index) {
        CUIControlBase* control = GetControl(index);
        // Each control hears an event once.
        if (Contains(asked, control)) continue;
        switch (event) {
        case kLButtonUp:
            // The result of OnLButtonUp is dropped; OnLButtonRelease, called after it, decides
            // whether the release was taken.
            control->OnLButtonUp();
            taken = control->OnLButtonRelease();
            break;
        case kLButtonDown: taken = control->OnLButtonDown(); break;
        case kRButtonDown: taken = control->OnRButtonDown(); break;
        case kRButtonUp: taken = control->OnRButtonUp(); break;
        default: break;
        }
        if (!taken) continue;
        if (control->GetType() == CUIControlBase::kButton) {
            if (event == kLButtonDown && index == m_dragButton && m_draggable) {
                int cx = 0, cy = 0;
                CUIControlBase::CursorPos(cx, cy);
                // Keeps the distance from the window's corner to the cursor for UpdateDrag. With
                // the window at x 100 and the cursor at 130 it is 30; once the cursor is at 150,
                // the window is asked to move to 120.
                m_grabX = cx - m_x;
                m_grabY = cy - m_y;
                if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
            }
            if (event == kRButtonUp) control->OnRButtonUp();
        }
        Notify(index, control, event);
    }
    // Played once per taken click, even when a group took it without a call-back.
    if (taken) PlayClick();
    return taken;
}

// Follows the order of DispatchClick but plays no click sound.
bool UIHelperBase::OnLButtonDblClk() {
    std::vector<const CUIControlBase*> asked;
    if (DispatchToGroups(kLButtonDblClk, asked)) return true;
    for (int index = 0; index < int(GetControlCount()); ++index) {
        CUIControlBase* control = GetControl(index);
        if (Contains(asked, control) || control->GetType() == CUIControlBase::kTree || !control->OnLButtonDblClk())
            continue;
        Notify(index, control, kLButtonDblClk);
        return true;
    }
    return false;
}

bool UIHelperBase::OnMouseWheel(int delta) {
    auto offer = [&](CUIControlBase* control, int index, auto callback) {
        // A control must lie under the cursor and accept the wheel; otherwise the next one is
        // tried. The record holds the delta, and the index goes to the handler as an argument.
        if (!control->IsMouseOver() || !control->OnMouseWheel(delta)) return false;
        UIEventRecord record;
        record.word[0] = delta;
        (this->*callback)(index, kWheel, record);
        return true;
    };
    for (auto& [index, combo] : m_comboBoxes)
        if (offer(combo, index, &UIHelperBase::OnComboBoxEvent)) return true;
    for (auto& [index, list] : m_listBoxes)
        if (offer(list, index, &UIHelperBase::OnListBoxEvent)) return true;
    for (auto& [index, tree] : m_trees)
        if (offer(tree, index, &UIHelperBase::OnTreeEvent)) return true;
    return false;
}

bool UIHelperBase::UpdateDrag() {
    if (!m_draggable || m_dragButton < 0) return false;
    auto* button = dynamic_cast<CUIControlButton*>(GetControl(m_dragButton));
    // The drag lasts while the button reports itself pressed, so no separate end of the drag has
    // to be noted.
    if (!button || !button->IsPressed()) return false;
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    SnapMoveAndPlace(cx - m_grabX, cy - m_grabY);
    return true;
}

bool UIHelperBase::OnMouseMove() {
    for (auto& [index, combo] : m_comboBoxes) {
        if (combo->IsMouseOver() && combo->OnMouseMove()) {
            UIEventRecord record = IndexRecord(index);
            const CUIControlListBox* list = combo->GetListBox();
            // This is the row selected in the drop-down's inner list, or -1 without such a list;
            // on clicks the same field holds the drop-down's own selection.
            record.word[5] = list ? list->GetCurSel() : -1;
            OnComboBoxEvent(index, kMouseMove, record);
            return true;
        }
    }
    for (auto& [index, tree] : m_trees) {
        if (tree->IsMouseOver()) {
            tree->OnMouseMove();
            OnTreeEvent(index, kMouseMove, UIEventRecord{});
            return true;
        }
    }
    // Placed before the list boxes, which return early, so the window keeps following the cursor
    // while it is over a list.
    m_draggedThisFrame = UpdateDrag();
    for (auto& [index, list] : m_listBoxes) {
        if (list->IsMouseOver()) {
            list->OnMouseMove();
            UIEventRecord record = IndexRecord(index);
            record.word[5] = record.word[6] = -1;
            OnListBoxEvent(index, kMouseMove, record);
            return true;
        }
    }
    for (auto& [index, control] : m_others) {
        // These controls hear the move wherever the cursor is, and their answer is not used. All
        // are reported through OnButtonEvent, whatever their kind.
        control->OnMouseMove();
        OnButtonEvent(index, kMouseMove, IndexRecord(index));
        // Sent after UpdateDrag has moved the window, so the position is read from the control
        // after the move.
        if (m_draggedThisFrame) {
            UIEventRecord record = IndexRecord(index);
            record.word[0] = control->GetX();
            record.word[1] = control->GetY();
            OnButtonEvent(index, kDragged, record);
        }
    }
    return IsMouseInRect();
}

// Handles one edit box per call and leaves the loop after its call-back; a second box with Enter
// pending waits for the next Update.
void UIHelperBase::ProcessEditEnter() {
    for (auto& [index, edit] : m_editBoxes) {
        EditControlClass* input = edit->GetInput();
        if (!input || !input->m_enterPressed) continue;
        UIEventRecord record;
        // Read before the input may be cleared, so the handler still gets what was typed.
        record.text = EditText(edit);
        // Only a BOOL value clears; an INT stored under the name is not read.
        if (auto* clear = As<CExtraDataBOOL>(edit->GetExtraData("IsEnterClear")); clear && clear->Get() == 1)
            input->ClearText();
        // Lowered before the call-back, so the same key press is not reported again if the handler
        // leads back here.
        input->m_enterPressed = false;
        OnEditBoxEvent(index, kEditEnter, record);
        return;
    }
}

void UIHelperBase::Update(float seconds) {
    (void)seconds;
    ProcessEditEnter();
}

void UIHelperBase::Show() {
    for (CUIControlBase* image : m_images) image->Show();
    for (auto& [index, list] : m_listBoxes) {
        ShowCall(list->GetId());
        list->Show();
    }
    for (auto& [index, tree] : m_trees) {
        // A tree's show call runs before the tree is drawn, so what it draws lies beneath; for
        // m_others and drop-downs the call comes after Show and draws on top.
        ShowCall(tree->GetId());
        tree->Show();
    }
    for (auto& [index, control] : m_others) {
        control->Show();
        ShowCall(control->GetId());
    }
    for (auto& [index, combo] : m_comboBoxes) {
        combo->Show();
        ShowCall(combo->GetId());
    }
}

void UIHelperBase::Activate() {
    // The base class goes first, so OnActivated runs once its work is done; Deactivate keeps the
    // same order.
    CUIBase::Activate();
    OnActivated();
}

void UIHelperBase::Deactivate() {
    CUIBase::Deactivate();
    OnDeactivated();
}

void UIHelperBase::OnResolutionChanged() {
    RescaleToScreen();
    // The position is read after RescaleToScreen, so a change made there is taken into account.
    MoveAndPlace(m_x, m_y);
}

void UIHelperBase::ResetPosition() {
    ResetToLayout();
    // Has to come second, so that the children are placed from the state ResetToLayout leaves.
    UpdateChildPositions();
}

}  // namespace KavelUIHelper
