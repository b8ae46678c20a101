/*
 * Shows the entries of one box from a private copy of its raw record, with a parallel list that
 * holds each entry as not chosen, chosen or taken. SetupLayout runs before SetBoxRecord, because
 * the latter resets check boxes that the layout must already have loaded. Clicks change the
 * states, SendTakeRequest turns the chosen ones into indexes and raises the pending flag, and
 * OnTakeAnswer hands out the granted items, marks them taken and lowers the flag. The box's use
 * ends through FinishUse, either when the last entry is taken or in GiveUp, and Done then tells
 * the owner.
 */
#include "Interface3/Inventory/UIItemOpen.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlButton.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Composition/CraftWindowKit.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/ItemUseRequests.h"
#include "Network/WorldMessageKit.h"
#include "item/ItemScriptManager.h"
#include "item/NuvorItem.h"
#include "item/NuvorItemManager.h"
#include "item/NuvorItemSlotManager.h"
#include "item/QrItem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

CUIItemOpen::CUIItemOpen() : CUIBase(kWindowId) {}

CUIItemOpen::~CUIItemOpen() = default;

// The ownerDone pointer is kept and written later by Done, so the flag must outlive this window. A
// count of 0 or 17 is refused before anything is changed.
bool CUIItemOpen::SetupLayout(CUIMgr* manager, int count, bool* ownerDone, const CUIBase* owner) {
    if (count <= 0 || count > kMaxEntries) return false;
    m_manager = manager;
    m_ownerDone = ownerDone;
    m_preview.reset();
    const int layout = LayoutNumber(count);
    char file[64];
    std::snprintf(file, sizeof file, "itemetcdetails_%d.ui", layout);
    // Each layout step needs eight controls after the four fixed ones: 5 entries give layout 2, so
    // at least 4 + 16 = 20 controls must exist.
    if (!LoadLayout(file) || GetControlCount() < size_t(kFirstEntry + 8 * layout)) return false;
    CollectCountLabels(layout);
    UpdateChildPositions();
    PlaceBesideOwner(owner);
    return true;
}

void CUIItemOpen::CollectCountLabels(int layout) {
    m_countLabels.clear();
    // For layout 2 this walks controls 4 to 19. The text boxes are kept in control order, so
    // position i in the list serves as the label of entry i.
    for (int i = kFirstEntry; i <= 8 * layout + 3 && size_t(i) < GetControlCount(); ++i)
        if (dynamic_cast<CUIControlTextBox*>(GetControl(i))) m_countLabels.push_back(i);
}

void CUIItemOpen::PlaceBesideOwner(const CUIBase* owner) {
    if (!owner) return;
    // An owner in the right half of the screen gets the window on its left: at a screen width of
    // 1024, an owner at x 600 and a window 200 wide give x 400.
    const int x = owner->GetX() >= GetScreenWidth() / 2 ? owner->GetX() - m_width : owner->GetX() + m_width;
    SetPosition(x, owner->GetY());
}

uint32_t CUIItemOpen::EntryType(int i) const {
    if (i < 0 || i >= kMaxEntries) return 0;
    // Entry i starts at byte 52 + 5 * i, four bytes of type and one of amount: entry 3 has its
    // type at 67 and its amount at 71. Sixteen entries end exactly at byte 132, the record size,
    // so the index check also keeps the read inside the array.
    return craft::GetU32(m_record.data() + kEntriesAt + kEntrySize * size_t(i));
}

int CUIItemOpen::EntryAmount(int i) const {
    if (i < 0 || i >= kMaxEntries) return 0;
    return m_record[kEntriesAt + kEntrySize * size_t(i) + 4];
}

void CUIItemOpen::SetBoxRecord(NuvorItem* box, const uint8_t* record, size_t size) {
    m_box = box;
    // Zeroing first makes the bytes missing from a short record read as 0. A null record therefore
    // gives a box with no entries, and a longer one is cut at 132 bytes.
    m_record.fill(0);
    if (record) std::memcpy(m_record.data(), record, std::min(size, kRecordSize));
    ResetEntries();
}

void CUIItemOpen::ResetEntries() {
    // A layout can hold more cells than the box has entries, so all check boxes are disabled first
    // and only the used ones enabled again: 5 entries on layout 2 enable five.
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (dynamic_cast<CUIControlCheckBox*>(GetControl(int(i)))) GetControl(int(i))->SetEnabled(false);
    m_states.clear();
    for (int i = 0; i < EntryCount(); ++i) {
        m_states.push_back(kNotChosen);
        if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(kFirstEntry + i))) {
            box->SetEnabled(true);
            box->SetCheck(false);
        }
    }
}

bool CUIItemOpen::AllTaken() const {
    // A box without entries also counts as all taken, since 0 equals 0.
    return std::count(m_states.begin(), m_states.end(), uint8_t(kTaken)) == EntryCount();
}

void CUIItemOpen::SetEntryChosen(int i, bool checked) {
    if (i < 0 || size_t(i) >= m_states.size() || m_states[size_t(i)] == kTaken) return;
    m_states[size_t(i)] = checked ? kChosen : kNotChosen;
}

void CUIItemOpen::ChooseAll() {
    for (int i = 0; i < EntryCount(); ++i) {
        if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(kFirstEntry + i))) box->SetCheck(true);
        // Taken is final: an entry already granted never goes back to chosen, so it is not
        // requested twice.
        if (m_states[size_t(i)] != kTaken) m_states[size_t(i)] = kChosen;
    }
}

bool CUIItemOpen::SendTakeRequest() {
    if (m_pending) return false;
    std::vector<uint8_t> indexes;
    // States chosen, not chosen, taken, chosen give the indexes 0 and 3.
    for (size_t i = 0; i < m_states.size() && indexes.size() < size_t(kMaxEntries); ++i)
        if (m_states[i] == kChosen) indexes.push_back(uint8_t(i));
    if (indexes.empty()) return false;
    if (SendItemOpenTake(indexes) != 0) return false;
    // Raised only after a successful send, so a failed send leaves the window usable for another
    // try.
    m_pending = 1;
    return true;
}

// Byte 0 is an error code, byte 1 the number of grants, then come 62-byte grants, each an entry
// index followed by an item record. The third grant starts at 2 + 2 * 62 = 126.
void CUIItemOpen::OnTakeAnswer(const uint8_t* bytes, size_t size) {
    if (!bytes || size < 2) return;
    // The answer holds at most sixteen grants; each must name an entry of this box.
    const int grants = std::min<int>(bytes[1], kMaxEntries);
    NuvorItemSlotManager* slots = craft::LocalSlots();
    CPlayer* player = craft::LocalPlayer();
    for (int j = 0; j < grants; ++j) {
        const size_t at = 2 + size_t(j) * kGrantSize;
        if (at + kGrantSize > size) break;
        const int index = bytes[at];
        if (index >= EntryCount()) continue;
        QR_ITEM record;
        // An unreadable item record leaves the entry's state as it was, so the entry can be asked
        // for again.
        if (!QR_ITEM::Read(bytes + at + 1, QR_ITEM::kSize, record)) continue;
        if (slots && player) slots->PickUpItemResult(record, player->GetCharacterId());
        if (CUIControlBase* box = GetControl(kFirstEntry + index)) box->SetEnabled(false);
        m_states[size_t(index)] = kTaken;
    }
    // Comes after the loop, so grants that arrive together with an error code are still applied.
    if (bytes[0] != 0) ShowTakeError(bytes[0]);
    if (AllTaken()) {
        FinishUse();
        Done();
    }
    m_pending = 0;
}

void CUIItemOpen::ShowTakeError(int code) {
    static constexpr struct {
        int code, text;
    } kTexts[] = {{1, 2307}, {4, 1102}, {21, 2001000}, {25, 2001001}, {55, 2313}};
    // Listed codes show their game text, others their number: 4 shows text 1102, 7 shows "Error
    // Code: 7".
    for (const auto& entry : kTexts)
        if (entry.code == code) return hud::ChatLine(hud::GameText(entry.text), 6);
    hud::ChatLine("Error Code: " + std::to_string(code), 6);
}

void CUIItemOpen::FinishUse() {
    if (!m_box) return;
    NuvorItem* box = m_box;
    // Cleared before the use is ended, so a second call returns early and the use is counted once.
    m_box = nullptr;
    EIHItemEtc::FinishUse(box);
}

void CUIItemOpen::GiveUp() {
    if (!AllTaken()) {
        // An empty index list gives up the remaining entries; no answer is waited for, so the
        // pending flag stays untouched.
        SendItemOpenTake({});
    }
    FinishUse();
    Done();
}

void CUIItemOpen::SetEntryCount(int i, int count) {
    if (count == 0 || i < 0 || size_t(i) >= m_countLabels.size()) return;
    if (auto* label = dynamic_cast<CUIControlTextBox*>(GetControl(m_countLabels[size_t(i)])))
        label->SetText(std::to_string(count));
}

bool CUIItemOpen::OnLButtonDown() {
    return hud::PressAndStartDrag(*this, kTitle, m_dragOffset[0], m_dragOffset[1]);
}

bool CUIItemOpen::OnLButtonUp() {
    // While a request waits, clicks inside the window are swallowed, so the choice cannot change
    // before the answer arrives.
    if (m_pending) return IsMouseInRect();
    const int index = ReleasedControlIndex();
    if (index < 0) return false;
    if (index == kFinish) {
        if (AllTaken()) {
            hud::PlayUiSound("click.wav");
            Done();
        } else {
            hud::ChatLine(hud::GameText(kTextNotAllTaken), 6);
        }
    } else if (index == kTakeChosen) {
        SendTakeRequest();
    } else if (index == kTakeAll) {
        ChooseAll();
        SendTakeRequest();
    } else if (index >= kFirstEntry && index < kFirstEntry + EntryCount()) {
        if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(index))) SetEntryChosen(index - kFirstEntry, box->GetCheck());
    }
    return true;
}

bool CUIItemOpen::OnMouseMove() {
    int x = 0, y = 0;
    if (hud::HeldDragPosition(*this, kTitle, m_dragOffset[0], m_dragOffset[1], x, y)) SetPosition(x, y);
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    bool over = false;
    for (int i = 0; i < kMaxEntries && i < EntryCount(); ++i) {
        CUIControlBase* control = GetControl(kFirstEntry + i);
        if (!control || !control->HitTest(cx, cy)) continue;
        over = true;
        const uint32_t type = EntryType(i);
        // The preview item is kept while the cursor stays on the same type and rebuilt only when
        // the type changes, not on every mouse move.
        if (m_preview && m_preview->GetId().type == type) break;
        m_preview.reset();
        NuvorItemManager* items = NuvorItemManager::GetInstance();
        const CItemScriptManager* scripts = items ? items->GetItemScriptManager() : nullptr;
        if (type > 0 && scripts && scripts->Find(int(type))) m_preview.reset(items->CreateItemFromID2(NuvorID2(type, 1)));
        break;
    }
    if (!over) m_preview.reset();
    for (size_t i = 0; i < GetControlCount(); ++i) GetControl(int(i))->OnMouseMove();
    return HitTest();
}

void CUIItemOpen::DrawEntries() {
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    for (int i = 0; i < EntryCount(); ++i) {
        if (m_states[size_t(i)] == kTaken) continue;
        const CUIControlBase* cell = GetControl(kFirstEntry + i);
        gfx::Texture* icon = craft::IconOfType(EntryType(i));
        if (render && icon && cell) render->DrawTextureRect(icon, gfx::Rect{0, 0, 32, 32}, float(cell->GetX()), float(cell->GetY()), 2);
        SetEntryCount(i, EntryAmount(i));
    }
}

// The order matters: images and plain controls first, then the entry icons, then check boxes and
// labels so that they stay visible on top of the icons, and the item info last.
void CUIItemOpen::Show() {
    for (CUIControlBase* image : m_images) DrawControl(image);
    const auto isCell = [](CUIControlBase* c) {
        return dynamic_cast<CUIControlCheckBox*>(c) || dynamic_cast<CUIControlTextBox*>(c);
    };
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (!isCell(GetControl(int(i)))) DrawControl(GetControl(int(i)));
    DrawEntries();
    for (size_t i = 0; i < GetControlCount(); ++i)
        if (isCell(GetControl(int(i)))) DrawControl(GetControl(int(i)));
    if (m_preview)
        if (NuvorItemManager* items = NuvorItemManager::GetInstance())
            items->ShowItemInfo(m_preview.get(), false, false, false, false, 0, 0);
}
