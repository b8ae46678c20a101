#pragma once
// Window 418, laid out by "edungeon_scoreboard1.ui": the elemental dungeon's score board. It shows the
// time left, the stage, the party's and the stage's elementals with the sign of their pairing, the
// bonus and the count, and lets the party leader change the party's elemental, animated by a light
// that spins over the five party elementals and settles on the new one.
#include "Interface/UIBase.h"
#include "Interface3/PvpDungeon/IndunWindowKit.h"
#include "rules/IndunElement.h"
#include "utility/ScreenPort.h"

#include <cstdint>

class CUIMgr;
class CUIControlBase;
class CIndunElement;
class CIndunSystem;

class CUIIndunScore : public CUIBase, public screens::ModelListener {
public:
    static constexpr int kWindowId = 418;
    static constexpr int kControlCount = 21;
    static constexpr int kMiniMapWindow = 12, kMissionWindow = 420;
    static constexpr float kConfirmAfter = 1.5f;
    enum Control {
        kTitle = 0, kChange = 1, kFirstPartyLight = 2, kFirstStageImage = 7, kFirstSignImage = 12,
        kTime = 17, kStage = 18, kCount = 19, kBonus = 20
    };
    enum SpinPhase {
        kIdle = indunelement::kSpinIdle, kRequested = indunelement::kSpinRequested, kAnswered = indunelement::kSpinAnswered,
        kSettle = indunelement::kSpinSettle, kFinish = indunelement::kSpinFinish
    };
    // The dungeon's progress, spin phase and texts (indunelement::Change).
    void OnModelChanged(int change) override;

    explicit CUIIndunScore(CUIMgr* manager);
    CUIMgr* GetManager() const { return m_manager; }

    void Activate() override;
    void Deactivate() override;
    void Update(float dt) override;
    bool OnLButtonDown() override { return m_drag.Press(*this); }
    bool OnMouseMove() override;
    bool OnLButtonUp() override;
    void SetRect(int x, int y, int width, int height) override;
    void Show() override { ShowImagesAndControls(); }

    // The bonus and count texts and the party's and the stage's elementals.
    void RefreshTexts();
    // "%d / %d" of the stage number and the type's stage count.
    void ShowStageProgress();
    // The dungeon object's step of the elemental change: 1 accepted, 2 changed, 4 failed.
    void SetSpinPhase(int phase) { m_spinPhase = phase; }
    int GetSpinPhase() const { return m_spinPhase; }
    int GetSpinLight() const { return m_spinLight; }
    bool IsConfirmSent() const { return m_confirmSent; }
    bool IsBound() const { return m_bound; }
    bool IsDragging() const { return m_drag.on; }
    // The lit controls, null when none.
    CUIControlBase* GetLitPartyLight() const { return m_litParty; }
    CUIControlBase* GetLitStageImage() const { return m_litStage; }
    CUIControlBase* GetLitSignImage() const { return m_litSign; }

private:
    // The dungeon object taken at activation while it is still the game frame's; else null.
    CIndunElement* Dungeon() const;
    void ShowTime();
    void SpinStep(float dt);
    void NextSpinLight();
    void LightParty(int elemental);
    void LightStage(int elemental);
    void ShowSign();
    void PushStageMessages();
    void PlayElementalSound();

    CUIMgr* m_manager;
    IndunDrag m_drag;
    float m_spinTimer = 0.0f;
    int m_lastStage = -1;
    CIndunSystem* m_dungeon = nullptr;
    CUIControlBase* m_partyLights[5] = {};
    CUIControlBase* m_litParty = nullptr;
    CUIControlBase* m_stageImages[5] = {};
    CUIControlBase* m_litStage = nullptr;
    CUIControlBase* m_signImages[5] = {};
    CUIControlBase* m_litSign = nullptr;
    int m_spinLight = 0;
    int m_spinPhase = kIdle;
    bool m_confirmSent = false;
    bool m_bound = false;
};
