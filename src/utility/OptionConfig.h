#pragma once
// The client's option store, read from "Option.cfg" (the copy the client saved last, else the one
// in the executable's folder) when it is created. Binary, little-endian, every field 4 bytes;
// fields after the version are read only when the file's version is new enough for them. The
// setters clamp, store and apply at once; the screen size it holds is the reference by which the
// game screen's windows place themselves.
#include "app/base/Singleton.h"
#include "platform/Window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One display mode the desktop offers.
class CDisplayInfo {
public:
    CDisplayInfo(int w, int h, int bitsPerPixel, int refresh)
        : width(w), height(h), bits(bitsPerPixel), refreshRate(refresh) {}
    virtual ~CDisplayInfo() = default;
    int width, height, bits, refreshRate;
};

// Characters drawn in full for a memory tier: 1 -> 25, 2 -> 50, 3 -> 100, else 1000.
int TierCharacterCount(int tier);

class COptionConfig : public Singleton<COptionConfig> {
public:
    // Sets the defaults, then loads the file in the executable's folder.
    explicit COptionConfig(bool oldSystem = false);
    // Defaults only; Load reads a file.
    COptionConfig(bool oldSystem, bool loadFile);
    virtual ~COptionConfig();

    // Reads the file at path (a game path); an unopenable file sets fileMissing and keeps the
    // defaults, a file older than version 1.7 is ignored, a short file keeps the defaults of the
    // fields it lacks. False when nothing was taken from the file.
    bool Load(const std::string& path);
    // Writes every field in the newest version (1.98) where the client writes its settings; the
    // next start reads that copy before the game folder's. False when it could not be written.
    bool Save() const;
    static constexpr float kSaveVersion = 1.97f;

    // ---- queries ----
    // Reads the console variable WINDOWMODE into windowMode.
    bool IsWindowMode();
    int GetTierCharacterCount() const;
    // The first mode of that size with non-zero bits and refresh rate, or null.
    const CDisplayInfo* FindDisplayMode(int width, int height) const;
    // The highest refresh rate of the modes of that size with non-zero bits; 0 when none.
    int GetMaxRefreshRate(int width, int height) const;

    // ---- display ----
    void SetScreenWidth(int width) { screenWidth = width; }
    void RestoreFileResolution();
    // Switches the full-screen mode to the stored size and bits when the device's differ; true when
    // the device then shows them (false windowed, without a device or when the display refused).
    bool ApplyResolution();
    // Back to the desktop's mode and the screen's first gamma ramp.
    void RestoreDisplay();

    // ---- graphics ----
    // False (the option off) when the device cannot render to textures.
    virtual bool SetWaterReflection(bool on);
    virtual void SetShadows(bool on);
    virtual void SetTextureLevel(int level);
    virtual void SetPostEffects(bool on);
    virtual void SetViewRange(int level);
    virtual void SetActorRange(int level);
    virtual void SetFarObjectRange(int level);
    virtual void SetVisibleCharacters(int count);
    virtual void SetVisibleCharactersAuto(bool on);
    virtual void SetBloomLevel(int level);
    void SetBloomParameters(int level, float first, float base);
    virtual void SetFrameRateLevel(int level);
    virtual void SetGamma(int value);
    virtual void SetBrightness(int value);
    virtual void SetContrast(int value);
    virtual void SetLowSpecMode(bool on);
    // The ramp from gamma, brightness and contrast; full screen only.
    void ApplyGamma();
    void ApplyAll();

    // ---- sound ----
    virtual void SetMasterOn(bool on);
    virtual void SetMusicOn(bool on);
    virtual void SetEffectsOn(bool on);
    virtual void SetMasterVolume(int value);
    virtual void SetMusicVolume(int value);
    virtual void SetEffectsVolume(int value);
    virtual void SetListenAtCharacter(bool on);
    virtual void SetScreenshotJpg(bool on) { screenshotJpg = on; }
    virtual void SetScreenshotBmp(bool on) { screenshotBmp = on; }
    void ApplySoundOptions();

    // The voice choices: which of the two voice sets the text voices use (1 the male, 2 the
    // female voice). The text tables follow the female switch.
    virtual void SetVoiceSet1(bool on);
    virtual void SetVoiceSet2(bool on);
    // The system-voice switch; the application object keeps its own copy taken at start-up.
    virtual void SetSystemVoice(bool on);
    bool IsMaleVoice() const { return voiceSet1; }
    bool IsFemaleVoice() const { return voiceSet2; }

    bool oldSystem = false;
    std::string fileName = "Option.cfg";
    bool loadedFromFile = false;
    float fileVersion = 0.0f;  // of the file last read
    bool fileMissing = false;

    int windowMode = 0;
    int desktopWidth = 0, desktopHeight = 0, desktopBits = 0;
    std::vector<std::unique_ptr<CDisplayInfo>> displayModes;
    const CDisplayInfo* currentDisplayMode = nullptr;
    plat::GammaRampTable initialGammaRamp = {};
    bool initialGammaRead = false;
    // What the setters handed to the engine's far-object, actor and bloom settings.
    float actorDistance = 7000.0f;
    float farObjectDistance = 16000.0f;
    bool farObjectsOn = true;
    float bloomFirst = 1.0f, bloomSecond = 0.09f;
    int screenWidth = 0, screenHeight = 0, colorBits = 0;
    int savedWidth = 0, savedHeight = 0, savedColorBits = 0;
    bool showOwnName = true, showNpcNames = true, showPlayerNames = true, showMonsterNames = true;
    bool showPartyNames = true, showGuildNames = true, showChatBubbles = true, nameSwitch8 = true;
    bool screenshotBmp = false, screenshotJpg = true;
    // The game page's name-display switch: set, NPCs are labelled as the scene asks; clear, only the
    // one the game frame keeps (under the cursor).
    bool nameDisplay = true;
    bool showFootprints = false;  // players leave prints where they walk
    bool shadows = false;
    int textureLevel = 1;
    bool waterReflection = false, postEffects = false;
    int viewRange = 1, viewRangeMax = 2;
    int actorRange = 1, actorRangeMax = 2;
    int gamma = 7, gammaMin = 0, gammaMax = 35;
    int farObjectRange = 2, farObjectRangeMax = 2;
    int visibleCharacters = 1000, visibleCharactersMin = 25, visibleCharactersMax = 100;
    bool visibleCharactersAuto = true;
    int bloomLevel = 2, bloomLevelMin = 0, bloomLevelMax = 10;
    int frameRateLevel = 2, frameRateLevelMin = 0, frameRateLevelMax = 4;
    int brightness = 20, brightnessMin = -100, brightnessMax = 100;
    int contrast = 12, contrastMin = 0, contrastMax = 25;
    bool lowSpecMode = false;
    bool masterOn = true, musicOn = true, effectsOn = true;
    int masterVolume = 100, musicVolume = 36, effectsVolume = 100;
    int masterVolumeMax = 100, musicVolumeMax = 100, effectsVolumeMax = 100;
    bool playerDisplaySwitch = true;
    bool gameTabSwitch1 = true, gameTabSwitch2 = false, gameTabSwitch3 = true;
    bool showTitleIcons = true;
    bool listenAtCharacter = true;
    bool systemVoice = true;
    bool voiceSet1 = false, voiceSet2 = true;

private:
    void SetDefaults();
    void ReadDisplayModes();
    void ApplyVoiceSelector() const;
};
