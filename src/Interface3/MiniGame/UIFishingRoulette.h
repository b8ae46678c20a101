#pragma once
// Window 251, laid out by "Fishing_Select.ui" (11 controls): a wheel of eight prize pictures that
// spins, slows and stops on the place of the prize the server already chose, then hands it over.
#include "Interface/UIBase.h"
#include "item/QrItem.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <array>
#include <memory>

class CUIMgr;
class NuvorItem;
namespace gfx { class Texture; }

class CUIFishingRoulette : public CUIBase, public screens::ModelListener, public screens::WindowQuestions {
public:
    static constexpr int kWindowId = screens::kFishingRouletteWindow;
    static constexpr size_t kControls = 11;
    static constexpr int kPlaces = 8, kPrizePicture = 8, kFrame = 9, kPointer = 10;
    static const std::array<const char*, kPlaces> kPictures;
    static const std::array<float, kPlaces> kAngles;

    explicit CUIFishingRoulette(CUIMgr* manager);
    ~CUIFishingRoulette() override;
    CUIMgr* GetManager() const { return m_manager; }
    bool IsRunning() const { return running != 0; }
    int AnswerModel(int question) const override { return question == screens::kAskRouletteRunning && IsRunning(); }
    // The prize the model kept for the wheel: it runs unless it already does.
    void OnModelChanged(int change) override;

    // The server's prize: the wheel runs (the window opens) unless no item can be made of it.
    bool Start(const QR_ITEM& record);
    void Activate() override;
    void Update(float seconds) override;
    void Show() override;
    bool OnLButtonDown() override { return PressAndStartDrag(m_dragX, m_dragY); }
    bool OnMouseMove() override { return DragByTitleButton(m_dragX, m_dragY); }
    bool OnLButtonUp() override;
    void HandOver();

    // The place of the prize by its item kind.
    static int TargetPlace(int kind);
    // Where the fast spin ends: one before the target (mode 1), one after (mode 2), the target (3).
    static int StopPlace(int target, int mode);
    // The place one slow step leads to in a stop mode and direction.
    static int NextPlace(int place, int mode, int direction);

    QR_ITEM prize;
    std::unique_ptr<NuvorItem> prizeItem;
    uint8_t running = 0, spinning = 0, stopped = 0, direction = 1;
    int place = 0, stopPlace = 0, target = 0, extraTurns = 2, turnsAtStart = 2, stopMode = 1;
    float t = 0.0f, lastStep = 0.0f, spinSum = 0.0f, slowSum = 0.0f, angle = 0.0f;

private:
    bool LaidOut() const { return GetControlCount() == kControls; }
    CUIMgr* m_manager;
    int m_dragX = 0, m_dragY = 0;
    std::array<gfx::Texture*, kPlaces> m_textures{};
};
