#pragma once
// The gate frame (kind 5): between the server choice and the game. When it is built it loads the
// tables of the chosen server's service behind the gate loading screen, places the gate scene,
// connects to that server's gate and sends the gate hello; it owns the sheets of the character
// choice, creation, connect and loading, drives them and the network at a limited rate, and shows
// the error boxes of the gate stage.
#include "Frame/DocFrame.h"
#include "Frame/GateInfoFile.h"
#include "Frame/SheetManager.h"
#include "platform/gfx/Math.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class EntityCollisionBase;

// A placed object of the gate scene: updated and drawn with the scene; one with a model shape
// (kind 2) is what characters stand on.
class GateSceneObject {
public:
    virtual ~GateSceneObject() = default;
    virtual void Update(double stepSeconds) = 0;
    virtual void Draw() = 0;
    virtual EntityCollisionBase* GetCollision() const { return nullptr; }
};

class GateDocFrameClass2 : public DocFrameClass {
public:
    // The box an error code opened: window 277, kind 9, button set 1, value 4.0.
    struct ErrorBox {
        int code = 0;
        int textId = 0;
        std::string text;
        bool high = false;  // placed above the centre; otherwise in the upper quarter
    };

    static constexpr uint32_t kGateConnectFailCode = 3901;
    static constexpr size_t kErrorBoxesKept = 32;
    static constexpr int kPlacementCount = 33;
    static constexpr int kFrontSpot = 4;     // where the chosen character steps
    static constexpr int kCameraPosition = 5;  // the world is loaded around it
    static constexpr int kCameraAngles = 6;
    static constexpr size_t kGateInfoSize = kGateInfoFileSize;
    static constexpr int32_t kSceneTileX = 5, kSceneTileY = 2;
    static constexpr int kLoadingPollMs = 100;
    static constexpr int kLocalModeCharacter = 27;
    static constexpr int kErrorWindowId = 277;
    static constexpr int kErrorBoxKind = 9;
    static constexpr float kErrorBoxValue = 4.0f;

    GateDocFrameClass2();
    ~GateDocFrameClass2() override;

    int GetFrameId() const override { return DOCFRAME_GATE; }
    void Update(double stepSeconds) override;
    void Display(double stepSeconds) override;
    // The mouse routing shared with the system frame.
    void OnLButtonDown(uintptr_t, intptr_t) override { RouteLButtonDown(); }
    void OnLButtonUp(uintptr_t, intptr_t) override { RouteLButtonUp(); }
    void OnLButtonDblClk(uintptr_t, intptr_t) override { RouteLButtonDblClk(); }
    void OnMouseMove(uintptr_t, intptr_t) override { RouteMouseMove(); }
    void OnMouseWheel(int steps) override { RouteMouseWheel(steps); }
    void OnRButtonDown(uintptr_t, intptr_t) override { RouteRButtonDown(); }
    void OnRButtonUp(uintptr_t, intptr_t) override { RouteRButtonUp(); }
    SheetManagerClass* GetSheetManager() const override { return m_pSheets.get(); }

    // The scene's per-step work: its objects, then the scene graph.
    void UpdateScene(double stepSeconds);
    // The scene under the sheet; nothing while hidden.
    void DrawScene(double stepSeconds);
    // The scene settles at once around a spot: regions, the music placed there and the sky's
    // change are advanced before the first frame shows.
    void SettleScene(const gfx::Vector3& at);
    // Deletes the scene's objects (the loading sheet does it before the game frame takes over).
    void ReleaseScene();
    // Reads "\world\region\GateInfo.gat" (its 324 bytes are not used) and sets the placements.
    void LoadGateInfo();
    // The point on the highest model shape of the scene below or above it, at least its own height
    // and at least 0.
    gfx::Vector3 DropToGround(const gfx::Vector3& position) const;
    const gfx::Vector3& GetPlacement(int index) const { return m_placements[size_t(index)]; }
    gfx::Vector3& Placement(int index) { return m_placements[size_t(index)]; }

    bool IsSceneHidden() const { return m_sceneHidden; }
    void SetSceneHidden(bool hidden) { m_sceneHidden = hidden; }
    bool IsSceneReleased() const { return m_sceneReleased; }
    void SetSceneReleased(bool released) { m_sceneReleased = released; }
    std::vector<GateSceneObject*>& SceneObjects() { return m_sceneObjects; }
    std::vector<GateSceneObject*>& SceneEffects() { return m_sceneEffects; }
    // Whether the frame waited behind the gate loading screen as it was built.
    bool ShowedLoadingScreen() const { return m_showedLoadingScreen; }
    bool ReadGateInfo() const { return m_gateInfoRead; }

    // The gate-stage error box of a result code; codes without a text show nothing.
    virtual void ShowError(int code);
    // The game text of a result code's error box, 0 when the code shows nothing; 'high' tells the
    // box placed above the centre.
    static int ErrorText(int code, bool* high = nullptr);
    const std::vector<ErrorBox>& GetErrorBoxes() const { return m_ErrorBoxes; }

    // The tables loaded once the server is known, once a run. False when it did nothing (no entity
    // template database or engine root, or done before in this run).
    static bool LoadBinFilesAfter();
    static bool HasLoadedBinFiles();
    // Forgets that the tables were loaded (a new run of the start-up).
    static void ResetBinFilesLoaded();
    // The shop-table suffix and the composition table of a service index.
    static const char* ShopSuffix(int serviceIndex);
    static const char* CompositionTable(int serviceIndex);
    // Connects link 0 to the chosen server's gate and sends the gate hello; a refused connection
    // shows the critical box 3901, is reported, and sends no hello.
    static void ConnectGate();

private:
    bool m_sceneReleased = false;
    std::unique_ptr<SheetManagerClass> m_pSheets;
    bool m_sceneHidden = false;
    std::array<gfx::Vector3, kPlacementCount> m_placements{};
    std::vector<GateSceneObject*> m_sceneObjects;
    std::vector<GateSceneObject*> m_sceneEffects;
    bool m_showedLoadingScreen = false;
    bool m_gateInfoRead = false;
    std::vector<ErrorBox> m_ErrorBoxes;
};
