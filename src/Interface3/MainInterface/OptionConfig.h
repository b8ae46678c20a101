#pragma once
// The client's option store, read from "Option.cfg" in the executable's folder when it is created.
// Binary, little-endian, every field 4 bytes; fields after the version are read only when the
// file's version is new enough for them.
#include "app/base/Singleton.h"

#include <cstdint>
#include <string>
#include <vector>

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
    static constexpr float kSaveVersion = 1.98f;

    // The voice choices: which of the two voice sets the text voices use (1 the male, 2 the
    // female voice). The text tables follow the female switch.
    void SetVoiceSet1(bool on);
    void SetVoiceSet2(bool on);
    // The system-voice switch; the application object keeps its own copy taken at start-up.
    void SetSystemVoice(bool on);
    bool IsMaleVoice() const { return voiceSet1; }
    bool IsFemaleVoice() const { return voiceSet2; }

    bool oldSystem = false;
    std::string fileName = "Option.cfg";
    bool loadedFromFile = false;
    bool fileMissing = false;

    int windowMode = 0;
    int screenWidth = 0, screenHeight = 0, colorBits = 0;
    int savedWidth = 0, savedHeight = 0, savedColorBits = 0;
    bool showOwnName = true, showNpcNames = true, showPlayerNames = true, showMonsterNames = true;
    bool showPartyNames = true, showGuildNames = true, showChatBubbles = true, nameSwitch8 = true;
    bool screenshotBmp = false, screenshotJpg = true;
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
    void ApplyVoiceSelector() const;
};
