#pragma once
// Window 546, laid out by "08_made_cumanage.ui": the four sockets of the costume item that window 545
// shows. Using a booster item puts it into the lowest free socket (0x231D); a double click on a
// filled socket takes its booster out (0x231E). The server carries out both.
#include "Interface3/Composition/UIProcessAnswer.h"
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/CraftMessages.h"

class CUIMgr;
class NuvorItem;
struct SocketRecord;

class CUICostumeSlotBooster : public CUIBase, public UIRequestState, public UIProcessAnswer, public screens::ModelListener,
                              public screens::ItemTaker {
public:
    static constexpr int kWindowId = screens::kCostumeSlotBoosterWindow;
    bool TakeItem(int, NuvorItem* booster) override {
        InsertBooster(booster);
        return true;
    }
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kExplainWindow = 545;
    static constexpr size_t kBoosterAnswerSize = ::kCostumeBoosterAnswerSize;  // the answer to 0x231D
    static constexpr size_t kItemAnswerSize = kCostumeBoosterItemAnswerSize;     // the answer to 0x231E
    static constexpr size_t kRecordAt = 12;           // the removed booster's record in the 0x231E answer
    static constexpr int kSockets = 4;
    static constexpr int kControls = 12;
    static constexpr int kTextFull = 2006201, kTextClosed = 2006202, kTextInserted = 2006203, kTextReturned = 2006200;
    enum Control { kClose = 0, kTitle = 1, kFirstSocketImage = 2, kIconPlace = 6, kFirstSocketButton = 7, kClose2 = 11 };

    explicit CUICostumeSlotBooster(CUIMgr* manager);
    CUIMgr* GetManager() const { return uiMgr; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

    // A booster used from the bag: the lowest free socket takes it.
    void InsertBooster(NuvorItem* booster);
    void SendInsert();
    void OnInsertResult(const uint8_t* bytes, size_t size);
    void OnRemoveResult(const uint8_t* bytes, size_t size);
    // The handlers' entries: result 0 applies, another resets the window with the error.
    void TakeBoosterAnswer(const uint8_t* bytes, size_t size);
    void TakeBoosterItemAnswer(const uint8_t* bytes, size_t size);
    void Reset();
    void ResetBooster() { Reset(); }
    bool IsWaiting() const { return IsRequestPending(); }
    // Socket i holds a booster (its value is not 0).
    bool SocketOccupied(int i) const;

    CUIMgr* uiMgr;
    int dragOffset[2] = {0, 0};
    NuvorItem* costumeItem = nullptr;
    NuvorItem* boosterItem = nullptr;
    int targetSocket = -1;
    int hoveredSocket = -1;
    int hoveredBoosterType = 0;
    const SocketRecord* socketInfo = nullptr;
    int socketCount = 0;  // the costume's sockets: only these take boosters

private:
    void RefreshSocketWindow();
};
