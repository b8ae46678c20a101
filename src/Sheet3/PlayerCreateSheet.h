#pragma once
// The character creation sheet (9): the chosen kind of character as a model at its race's spot of
// the gate world, a camera placed for the race that turns and zooms, the creation window, and the
// creation request with its answer.
#include "Frame/SheetManager.h"
#include "Network/LoginScreens.h"
#include "platform/gfx/Math.h"

#include <cstdint>
#include <memory>
#include <string>

class CAviTexturePlayer;
class CUICreateChar;
class GateDocFrameClass2;
class PlayerDisplayClass;

class PlayerCreateSheet : public SheetClass, public CharacterCreation {
public:
    static constexpr int kFirstVariantCount = 6;
    static constexpr int kSecondVariantCount = 20;
    static constexpr double kHeldZoomDelay = 0.3;
    static constexpr float kRotateStep = 0.1f;
    static constexpr float kMouseRotateStep = 0.5f;
    static constexpr int kMessageWindow = 277;
    static constexpr int kMessageKind = 9;
    static constexpr float kMessageValue = 3.0f;
    static constexpr int kLostAnswerText = 1000006;

    // One race's scene: the creation spot, the camera placements and the zoom step (all indexes
    // of the gate frame's placements).
    struct RaceScene {
        uint8_t raceBit;
        int spot;
        int cameraPosition;
        int cameraAngles;
        gfx::Vector3 zoomStep;
        int zoomLimit;
        // Race 0x40: the eye moves from startEye towards endEye over 60 steps.
        int startEye = -1;
        int endEye = -1;
    };
    // The scene of a type word; null for a word outside the players' or without a race bit.
    static const RaceScene* FindRaceScene(uint32_t typeWord);

    explicit PlayerCreateSheet(GateDocFrameClass2* frame = nullptr);
    ~PlayerCreateSheet() override;

    void Enter() override;
    // The name input gives the keyboard back.
    void Leave() override;
    uint16_t Update(double stepSeconds) override;
    void Render(double stepSeconds) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;

    void RotateLeft() { m_rotation.y += kRotateStep; }
    void RotateRight() { m_rotation.y -= kRotateStep; }
    void StartZoomIn();
    void StartZoomOut();
    void ZoomIn();
    void ZoomOut();
    // Back to the race's camera: every zoom step undone, no held zoom, no turn.
    void ResetZoom();
    void SetFirstVariant(int n);
    void SetSecondVariant(int n);
    // Sends the creation request unless one is pending; the zoom is reset in every case.
    void RequestCreate();
    // The 31-byte creation record: char[21] name (at most 15 bytes), u32 type word, u8 first and
    // u8 second variant, i32 start location.
    void GoToChoice();
    void BackToSelection();
    void OnCreateSucceeded() override;
    void OnCreateFailed(int32_t code) override;
    static int CreateFailureText(int32_t code);
    // A box of kind 9 with one button, centred on the screen.
    void ShowMessage(const std::string& text);

    int GetFirstVariant() const override { return m_firstVariant; }
    int GetSecondVariant() const override { return m_secondVariant; }
    int GetZoomSteps() const { return m_zoomSteps; }
    bool IsZoomingIn() const { return m_zoomingIn; }
    bool IsZoomingOut() const { return m_zoomingOut; }
    bool IsRequestSent() const { return m_requestSent; }
    const gfx::Vector3& GetRotation() const { return m_rotation; }
    // The start location the request carries (the creation window sets it).
    int32_t GetStartLocation() const { return m_startLocation; }
    void SetStartLocation(int32_t id) { m_startLocation = id; }
    const std::string& GetName() const override { return m_name; }
    CUICreateChar* GetWindow() const { return m_window.get(); }
    PlayerDisplayClass* GetPreview() const { return m_preview.get(); }
    GateDocFrameClass2* GetFrame() const { return m_frame; }
    // The race video: "\avi\<type code>.avi" under the data root, only when the command line asks
    // for movies; null while none plays.
    static std::string VideoPath(uint32_t typeWord);
    CAviTexturePlayer* GetVideo() const { return m_video.get(); }
    void StopVideo();

private:
    void StartVideo(uint32_t typeWord);
    // While the video plays a button press stops it and goes no further.
    bool VideoTakesPress();
    void DrawVideo();

    // Places the camera of the chosen race at its current eye.
    void PlaceCamera(const RaceScene& race);
    gfx::Vector3 EyeAt(const RaceScene& race, int steps) const;
    void HeldZoom();

    std::unique_ptr<CUICreateChar> m_window;
    gfx::Vector3 m_move;
    gfx::Vector3 m_rotation;
    std::string m_name;
    int m_firstVariant = 0;
    int m_secondVariant = 0;
    int32_t m_startLocation = -1;
    bool m_requestSent = false;
    GateDocFrameClass2* m_frame = nullptr;
    std::unique_ptr<PlayerDisplayClass> m_preview;
    std::unique_ptr<CAviTexturePlayer> m_video;
    bool m_zoomingIn = false;
    bool m_zoomingOut = false;
    double m_zoomStart = 0.0;
    int m_zoomSteps = 0;
    bool m_mouseRotating = false;
    int m_lastCursorX = 0;
    // The race camera's eye before the first zoom step: every step is placed from it, so that
    // undoing the steps gives the start exactly.
    gfx::Vector3 m_zoomBase;
    double m_fogKeyHeld = 0.0;
};

// Sheet 10: the race and gender choice window and, for the chosen kind, its information pop-up.
class CUICreateCharSel;
class CUICharInfoPopUp;

class PlayerCreateSheet2 : public SheetClass {
public:
    struct PopUpFile {
        uint32_t typeWord;
        const char* layout;
    };
    static const PopUpFile kPopUps[15];

    explicit PlayerCreateSheet2(GateDocFrameClass2* frame = nullptr);
    ~PlayerCreateSheet2() override;

    void Enter() override;
    uint16_t Update(double stepSeconds) override;
    void Render(double stepSeconds) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;

    void SetChosenType(uint32_t typeWord);
    // On to the creation scene (sheet 9).
    void GoToScene();
    CUICreateCharSel* GetWindow() const { return m_window.get(); }
    // The pop-up of a type word; null for a word outside the table.
    CUICharInfoPopUp* GetPopUp(uint32_t typeWord) const;
    double GetChoiceTime() const { return m_choiceTime; }

private:
    CUICharInfoPopUp* ChosenPopUp() const { return GetPopUp(g_ChosenCharacterType); }

    std::unique_ptr<CUICreateCharSel> m_window;
    std::unique_ptr<CUICharInfoPopUp> m_popUps[15];
    double m_choiceTime = 0.0;
};
