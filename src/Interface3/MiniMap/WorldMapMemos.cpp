// The world map's memos: the editor opened by a double click, the requests and their answers.
#include "Network/ItemUseMessages.h"
#include "Network/WorldStateMessages.h"
#include "Interface3/MiniMap/WorldMapManager.h"

#include "EntityObject/PlayerEntity.h"
#include "Interface/UIControlButton.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Interface3/MiniMap/UIWorldMapMemo.h"
#include "Interface3/MiniMap/UIWorldMapStoreSearch.h"
#include "Network/Disposer.h"

#include <algorithm>
#include <cstring>

namespace {

// A user cannot have more requests than this on their way; older ones are forgotten first.
constexpr size_t kMaxSentMemos = 32;
// The same text that ShowMemoError shows for code 5, so a full list reads alike whether it is
// noticed here or reported in an answer.
constexpr int kMemoListFullText = 2521;

// Centres the marker on the point: one 24 pixels wide at x 100 starts at 88.
void PlaceMemoMarker(CUIControlButton* marker, int x, int y) {
    marker->SetPosition(x - marker->GetWidth() / 2, y - marker->GetHeight() / 2);
    marker->PlaceChildren();
}

}  // namespace

bool CWorldMapManager::MemoWindowOpen() const { return memoWindow && memoWindow->IsActive(); }

// Without a player entity the request goes out with id 0.
void CWorldMapManager::RequestMemoList() {
    SendMemoListRequest(g_pPlayerEntity ? g_pPlayerEntity->key.id : 0);
}

// The success handlers receive no memo data, so each sent memo is queued and matched to its answer
// by order. Adds, changes and deletes have separate queues, so answers of different kinds may
// interleave without being mixed up.
void CWorldMapManager::SendMemo(int (*send)(const MapMemo&), const MapMemo& memo, std::deque<MapMemo>& sent) {
    send(memo);
    if (sent.size() >= kMaxSentMemos) sent.pop_front();
    sent.push_back(memo);
}

// Takes the oldest request, the one the next answer is matched with. On an empty queue it returns
// false and leaves out untouched.
bool CWorldMapManager::TakeSentMemo(std::deque<MapMemo>& sent, MapMemo& out) {
    if (sent.empty()) return false;
    out = sent.front();
    sent.pop_front();
    return true;
}

// Returns the index of the first match, or -1. The index holds only until m_memos is next erased
// from or rebuilt.
int CWorldMapManager::FindMemo(const MapMemo& key) const {
    for (size_t i = 0; i < m_memos.size(); ++i)
        if (m_memos[i].memo.SameKey(key)) return int(i);
    return -1;
}

bool CWorldMapManager::OnLButtonDblClk() {
    const bool storeSearchOpen = storeSearch && storeSearch->IsActive();
    if (shownMap == kWholeWorldKey || (m_manager && m_manager->IsWindowOpen(kNpcSearchWindow)) || storeSearchOpen)
        return false;
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    CUIControlBase* box = currentMap ? currentMap->GetMapBox() : nullptr;
    // A non-null box implies a non-null currentMap, so the origin can be read here. The map square
    // excludes its right and bottom edges. A double click outside it goes on to the current map's
    // own handler.
    if (!box || !box->HitTest(cx, cy) || cx < currentMap->mapOriginX || cx >= currentMap->mapOriginX + kMapSize ||
        cy < currentMap->mapOriginY || cy >= currentMap->mapOriginY + kMapSize || !memoWindow)
        return currentMap && currentMap->OnLButtonDblClk();

    const int originX = currentMap->mapOriginX, originY = currentMap->mapOriginY;
    const int w = memoWindow->GetWidth(), h = memoWindow->GetHeight();
    // The editor opens with its corner at the cursor if it fits inside the map, otherwise above
    // and to the left. The left side stops at the map's edge: origin 100, cursor 250 and width 200
    // give 100, not 50.
    if (cx + w < originX + kMapSize && cy + h < originY + kMapSize)
        memoWindow->SetRect(cx, cy, w, h);
    else
        memoWindow->SetRect(std::max(originX, cx - w), cy - h, w, h);
    memoWindow->pointX = cx;
    memoWindow->pointY = cy;

    selectedMemo = -1;
    // Markers of other maps keep their positions, so the map has to be compared as well as the
    // hit. The first match wins.
    if (memoMarkTemplate)
        for (size_t i = 0; i < m_memos.size(); ++i)
            if (m_memos[i].marker && m_memos[i].marker->HitTest(cx, cy) && m_memos[i].memo.map == shownMap) {
                selectedMemo = int(i);
                break;
            }
    if (selectedMemo < 0) {
        // Checked only for a new memo, so existing ones can still be edited when the list is full.
        if (m_memos.size() > size_t(kMaxMemos - 1)) {
            hud::ChatLine(hud::GameText(kMemoListFullText), 6);
            return false;
        }
        pendingMemo = MapMemo();
        memoWindow->ClearMemoText();
        memoWindow->editsExisting = 0;
    } else {
        // Copies the stored memo with its map and position, so that a change or delete still names
        // the same record.
        pendingMemo = m_memos[size_t(selectedMemo)].memo;
        memoWindow->editsExisting = 1;
        memoWindow->SetMemoText(pendingMemo.text.c_str());
    }
    PlayOpenSound();
    memoWindow->Activate();
    return true;
}

void CWorldMapManager::SubmitMemo() {
    if (!memoWindow) return;
    // The editor remembers the clicked screen point; memos store positions relative to the map's
    // origin.
    const int x = memoWindow->pointX - (currentMap ? currentMap->mapOriginX : 0);
    const int y = memoWindow->pointY - (currentMap ? currentMap->mapOriginY : 0);
    std::string text;
    memoWindow->GetMemoText(text);
    // The cast wraps negative offsets to large values, -1 to 65535, before they are compared with
    // the upper limit.
    if (uint16_t(x) <= MapMemo::kMaxCoordinate && uint16_t(y) <= MapMemo::kMaxCoordinate) {
        if (memoWindow->editsExisting == 0) {
            // An empty new memo, or one longer than kTextSize, is not sent. A length between
            // kMaxTextLength and kTextSize is cut to kMaxTextLength. The editor closes in each
            // case.
            if (!text.empty() && text.size() <= size_t(MapMemo::kTextSize)) {
                if (text.size() > size_t(MapMemo::kMaxTextLength)) text.resize(size_t(MapMemo::kMaxTextLength));
                pendingMemo.map = shownMap;
                pendingMemo.x = x;
                pendingMemo.y = y;
                pendingMemo.text = text;
                SendMemo(&SendMemoAdd, pendingMemo, m_sentAdds);
            }
        } else if (text.empty()) {
            // Clearing the text of an existing memo deletes it.
            SendMemo(&SendMemoDelete, pendingMemo, m_sentDeletes);
        } else {
            pendingMemo.text = text.substr(0, size_t(MapMemo::kMaxTextLength));
            SendMemo(&SendMemoChange, pendingMemo, m_sentChanges);
        }
    }
    memoWindow->Deactivate();
}

// The memo stays in the list until OnMemoDeleted handles the answer.
void CWorldMapManager::RequestDeleteMemo() {
    SendMemo(&SendMemoDelete, pendingMemo, m_sentDeletes);
    CloseMemoWindow();
}

void CWorldMapManager::CloseMemoWindow() {
    if (memoWindow) memoWindow->Deactivate();
}

// Adds to the local list only, without sending. The list owns the cloned marker, so removing a
// record must also delete its marker, as OnMemoDeleted and DeleteMemoMarkers do.
void CWorldMapManager::AddMemo(int map, int x, int y, const std::string& text) {
    if (!currentMap || !memoMarkTemplate) return;
    WorldMapMemo record;
    record.memo.map = map;
    record.memo.x = x;
    record.memo.y = y;
    record.memo.text = text;
    record.marker = CUIControlButton::Clone(*memoMarkTemplate);
    if (map == playerMap)
        PlaceMemoMarker(record.marker, currentMap->mapOriginX + x, currentMap->mapOriginY + y);
    else
        PlaceMemoMarker(record.marker, m_x, m_y);
    m_memos.push_back(record);
}

// Needed after shownMap or the map's origin changes, since both the shown flags and the marker
// positions derive from them.
void CWorldMapManager::PlaceMemoMarkers() {
    for (WorldMapMemo& record : m_memos) {
        record.shown = currentMap && record.memo.map == shownMap && record.marker;
        if (record.shown)
            PlaceMemoMarker(record.marker, currentMap->mapOriginX + record.memo.x, currentMap->mapOriginY + record.memo.y);
    }
}

void CWorldMapManager::DeleteMemoMarkers() {
    for (WorldMapMemo& record : m_memos) delete record.marker;
    m_memos.clear();
}

// The memo enters the list only now, with the content kept when it was sent.
void CWorldMapManager::OnMemoAdded() {
    MapMemo sent;
    if (TakeSentMemo(m_sentAdds, sent)) AddMemo(sent.map, sent.x, sent.y, sent.text);
}

void CWorldMapManager::OnMemoDeleted() {
    MapMemo sent;
    if (!TakeSentMemo(m_sentDeletes, sent)) return;
    const int index = FindMemo(sent);
    if (index < 0) return;
    delete m_memos[size_t(index)].marker;
    m_memos.erase(m_memos.begin() + index);
    // Erasing shifts later records down by one, so the selection follows: with 4 selected and 2
    // deleted it becomes 3.
    if (selectedMemo == index) selectedMemo = -1;
    else if (selectedMemo > index) --selectedMemo;
}

void CWorldMapManager::OnMemoModified() {
    MapMemo sent;
    if (!TakeSentMemo(m_sentChanges, sent)) return;
    const int index = FindMemo(sent);
    // Only the text of a memo is edited, so its marker stays in place.
    if (index >= 0) m_memos[size_t(index)].memo = sent;
}

void CWorldMapManager::OnMemoList(int count, const uint8_t* records) {
    DeleteMemoMarkers();
    // A negative count becomes 0 and leaves the list empty. The buffer must hold n records of
    // MapMemo::kSize bytes.
    const int n = std::clamp(count, 0, kMaxMemos);
    for (int i = 0; i < n; ++i) {
        const MapMemo memo = MapMemo::FromBytes(records + size_t(i) * MapMemo::kSize);
        AddMemo(memo.map, memo.x, memo.y, memo.text);
    }
    memoListLoaded = true;
    // AddMemo places markers by playerMap, while display goes by shownMap, so all of them are
    // placed again here.
    PlaceMemoMarkers();
}

// Maps an answer code to a game text. Code 0 prints an empty line, and a code without a case, such
// as 3, is printed as a number.
void CWorldMapManager::ShowMemoError(int code) {
    int text = 0;
    switch (code) {
        case 0: hud::ChatLine("", 6); return;
        case 1: text = 2512; break;
        case 2: text = 2522; break;
        case 5: text = 2521; break;
        case 6: text = 2513; break;
        case 7: text = 2514; break;
        case 8: text = 2515; break;
        default: hud::ChatLine("UnDefine error : " + std::to_string(code), 6); return;
    }
    hud::ChatLine(hud::GameText(text), 6);
}

void CWorldMapManager::OnMemoDeleteFailed() {
    MapMemo sent;
    // A refusal uses up its queue entry too, and the list is then marked as not loaded.
    TakeSentMemo(m_sentDeletes, sent);
    ShowMemoError(6);
    memoListLoaded = false;
}

// Keeps the queues in step after a refusal. If adds A and B are sent and A is refused, dropping A
// lets the next success add B.
void CWorldMapManager::DropSentMemo(uint32_t opcode) {
    MapMemo sent;
    if (opcode == kMemoAddOpcode) TakeSentMemo(m_sentAdds, sent);
    else if (opcode == kMemoChangeOpcode) TakeSentMemo(m_sentChanges, sent);
    else if (opcode == kMemoDeleteOpcode) TakeSentMemo(m_sentDeletes, sent);
}

void CWorldMapManager::OnMemoListFailed() {
    ShowMemoError(7);
    memoListLoaded = false;
}

void CWorldMapManager::OnModelChanged(int change) {
    using namespace worldstate;
    switch (change) {
        case kMemoAdded: OnMemoAdded(); break;
        case kMemoChanged: OnMemoModified(); break;
        case kMemoAddRefused:
        case kMemoChangeRefused:
            DropSentMemo(change == kMemoAddRefused ? kMemoAddOpcode : kMemoChangeOpcode);
            // The change value says only which request was refused; the error code is read from
            // the value kept for it.
            ShowMemoError(screens::KeptValue(kWindowId, change));
            break;
        case kMemoDeleted: OnMemoDeleted(); break;
        case kMemoDeleteRefused: OnMemoDeleteFailed(); break;
        case kMemoList: OnMemoList(GetMemoListBoard().count, GetMemoListBoard().records.data()); break;
        case kMemoListRefused: OnMemoListFailed(); break;
        // Ends the wait that UseTeleportLink starts when it uses a scroll.
        case itemuse::kScrollAnswered:
            teleportDestination = -1;
            teleportPending = false;
            break;
        case screens::kTeleportSending: teleportSending = true; break;
        case screens::kTeleportPlaced: teleportSending = false; break;
        case screens::kTeleportDestinationUsed: teleportDestination = -1; break;
        default: break;
    }
}
