#pragma once
// The tutorial of a new character on the tutorial map: owns the tutorial script, steps it every
// eighth frame, and keeps the pause flag and the mini map's navigation arrow. Owned by the game
// frame, which makes it when the character logs in on the tutorial map; one at most.
#include "EngineLib/Src/actor/NuvorBaseResource.h"
#include "Network/NuvorID.h"

#include <array>
#include <map>
#include <memory>
#include <string>

class CTutorialScript;
class NuvorTexture2;

class CTutorialMgr {
public:
    explicit CTutorialMgr(const std::string& dataRoot);
    virtual ~CTutorialMgr();
    CTutorialMgr(const CTutorialMgr&) = delete;
    CTutorialMgr& operator=(const CTutorialMgr&) = delete;

    // Once per manager.
    void Begin();
    // Every frame with the frame time in seconds: the script steps on every eighth call.
    void Update(float dt);

    // The script's navigation target, (0, 0, 0) without a script, (-1, -1, -1) for none.
    Vector3 GetNavigationTarget() const;
    // The mini map's arrow towards the navigation target, and the player's guide effect with it.
    void SetNavigation(bool on);
    bool IsNavigationOn() const { return m_navigation; }
    void SetPaused(bool on) { m_paused = on; }
    bool IsPaused() const { return m_paused; }
    bool HasBegun() const { return m_begun; }
    CTutorialScript* GetScript() const { return m_script.get(); }

    // ---- the screen actions of the script ----
    static constexpr int kPictureSlots = 16, kTargets = 46;
    static constexpr const char* kPictureFolder = "\\bitmaps\\interface4\\Tutorial\\";
    struct PictureSlot {
        bool visible = false;
        int x = 0, y = 0;
    };
    // Shows (show 1) or hides picture slot 0-15; a known target also places it: slot 0 from the
    // target's centre, the others three pixels up and left of its top-left corner.
    void SetBox(int slot, int show, const std::string& target);
    const PictureSlot& GetPictureSlot(int slot) const { return m_slots[size_t(slot)]; }
    bool HasPicture(int slot) const { return !m_pictures[size_t(slot)].IsNull(); }
    // Draws the visible slots' pictures after the windows.
    void DrawPictures() const;
    // The animated cursor (window 330) glides from the screen centre to the target; the target's
    // code, -1 for a name not in the table.
    int StartMacro(const std::string& target);
    bool IsCursorIdle() const { return m_idle; }
    int GetMacroTarget() const { return m_macroTarget; }
    int GetStepsPerFrame() const { return m_stepsPerFrame; }
    // Game text 1486 (on) or 1487 for three seconds in the notice displayer.
    void ShowPauseMessage(bool on);
    void SetMouseAction(const std::string& name);
    void SetScreenTitle(const std::string& text);
    // Dialog 1, 2 or any other (3): windows 327, 328, 329.
    void ShowScreenPicture(int dialog, const std::string& file, int mode);
    // The target's code (0-45), -1 when the name is not in the table.
    static int FindTarget(const std::string& name);
    void GetTargetPosition(int code, bool centre, int& x, int& y) const;
    // Screen pictures of mode 1: a bare file name of the tutorial folder, from the pack (at most
    // kPackedPictureMax bytes; a larger one is refused, never cut) or else from the data folder (at
    // most kDiskPictureMax bytes). False, the texture without a picture, otherwise.
    static constexpr int32_t kPackedPictureMax = 102400;
    static constexpr int32_t kDiskPictureMax = 4 * 1024 * 1024;
    static constexpr const char* kScreenPictureFolder = "\\bitmaps\\interface4\\tutorial\\";
    bool LoadScreenPicture(NuvorTexture2& texture, const std::string& file) const;
    // A name without separators, drive colons or "..": it can only name a file of the tutorial folder.
    static bool IsBareFileName(const std::string& file);
    // The composition window's rare-weapon page (tab 1) reports where it stands.
    void SetCompositionPosition(int x, int y) {
        m_compositionX = x;
        m_compositionY = y;
    }
    int GetCompositionX() const { return m_compositionX; }
    int GetCompositionY() const { return m_compositionY; }
    // The ability-lowering page reports where it stands.
    void SetAbilityPosition(int x, int y) {
        m_abilityX = x;
        m_abilityY = y;
    }
    // The equip level lowering window reports where it stands.
    void SetEquipLowerPosition(int x, int y) {
        m_equipLowerX = x;
        m_equipLowerY = y;
    }
    int GetEquipLowerX() const { return m_equipLowerX; }
    int GetEquipLowerY() const { return m_equipLowerY; }

private:
    void LoadPictures();
    void UpdateMacroMouse(int code);
    void BeginMacroMove(int code);
    void InitLine(int x0, int y0, int x1, int y1);
    void StepLine();

    bool m_startPending = false;
    bool m_idle = true;
    int m_compositionX = 0, m_compositionY = 0;
    int m_abilityX = 0, m_abilityY = 0;
    int m_equipLowerX = 0, m_equipLowerY = 0;
    int m_lineX = 0, m_lineY = 0, m_lineDx = 0, m_lineDy = 0, m_targetX = 0, m_targetY = 0;
    int m_stepX = 1, m_stepY = 1, m_stepsPerFrame = 0, m_lineError = 0;
    int m_macroTarget = -1;
    std::array<ResHandle, kPictureSlots> m_pictures{};
    std::array<PictureSlot, kPictureSlots> m_slots{};
    std::string m_dataRoot;
    bool m_navigation = false;
    bool m_paused = false;
    bool m_begun = false;
    int m_frame = 0;
    std::unique_ptr<CTutorialScript> m_script;
};

// The current manager, for the windows that ask it; null outside the tutorial.
extern CTutorialMgr* g_pTutorialMgr;
