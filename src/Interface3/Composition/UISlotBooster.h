#pragma once
// Window 362, laid out by "08_Made_5.ui": a socket booster dropped on one socket of the equipment
// item window 367 shows, confirmed in a child dialog and sent as 0x2310 (0x2320 for a premium
// target). The answer rolls a dice for about six seconds; then the socket takes the result, the
// booster is used up and the window closes.
#include "Interface3/Composition/UIProcessAnswer.h"
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/CraftMessages.h"

#include <array>
#include <memory>
#include <string>

class CUIMgr;
class CUIChildDlg;
class NuvorItem;
struct SocketRecord;

class CUISlotBooster : public CUIBase, public UIRequestState, public UIProcessAnswer, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kSlotBoosterWindow;
    // What the model kept for this window, read when it is told.
    void OnModelChanged(int change) override;
    static constexpr int kExplainWindow = 367;
    static constexpr size_t kAnswerSize = kSlotBoosterAnswerSize;  // the answer to 0x2310 and 0x2320
    static constexpr size_t kRequestSize = 21;
    static constexpr int kControls = 29;
    static constexpr int kSockets = 5;
    static constexpr int kInteractionState = 15;
    static constexpr int kTextConfirm = 6556;
    enum Control { kTitle = 0, kClose = 1, kFirstFrame = 2, kBrokenPicture = 7, kFirstHidden = 8, kLastHidden = 14,
                   kTargetIcon = 15, kFirstSocket = 16, kFirstFace = 21, kLastFace = 27, kClose2 = 28 };

    explicit CUISlotBooster(CUIMgr* manager);
    ~CUISlotBooster() override;
    CUIMgr* GetManager() const { return uiMgr; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    bool HitTest() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

    // A drop of the carried booster on socket s; false when refused (the error is shown).
    bool DropOnSocket(int socket);
    // The dialog's answer: 1 confirms, 2 cancels.
    void TakeConfirmation(int result);
    void SendBoost();
    void ApplyBoostResult(const uint8_t* bytes, size_t size);
    // The handler's entry: result 0 applies, another resets the window with the error.
    void TakeBoosterAnswer(const uint8_t* bytes, size_t size);
    void AnimateDice();
    void ResetBooster();
    // The booster kinds a target kind accepts.
    static bool BoosterFits(int targetKind, int boosterKind);
    static bool IsPremiumBooster(int kind) { return kind == 173 || kind == 176 || kind == 179 || kind == 182; }
    static float DiceStep(float elapsed);

    CUIMgr* uiMgr;
    int dragOffset[2] = {0, 0};
    NuvorItem* target = nullptr;
    NuvorItem* booster = nullptr;
    int boostSocket = -1;
    const SocketRecord* socketInfo = nullptr;
    uint32_t hoverItemType = 0;
    bool premium = false;
    std::unique_ptr<CUIChildDlg> confirmDialog;
    std::array<uint8_t, kAnswerSize> boostResult{};
    bool animating = false;
    bool finished = false;
    float elapsed = 1.0f;
    float nextStep = 0.3f;
    int face = 0;
    int faceCount = 4;
    std::string resultSound;
    bool resultSoundPlayed = false;
    CUIControlBase* faces[7] = {};

private:
    void ShowSockets(int count);
    void ReleaseBooster();
};
