/*
 * Holds the player's options, moves them to and from a binary file, and hands them to the engine,
 * the display and the sound system. Construction sets defaults, lists the display modes, overlays
 * the file's values and then sends only the voice selector to the text tables. The other options
 * reach the engine later, when ApplyAll and ApplySoundOptions pass the stored values back through
 * the setters. A setter stores its value first and passes it on only if the engine object it needs
 * exists, so options can be changed before the engine is up. The file has no field names: Load and
 * Save must go through the fields in the same order.
 */
#include "utility/OptionConfig.h"

#include "Actor/NuvorActor.h"
#include "Actor/SceneGraph.h"

#include "EngineLib/Src/actor/NuvorResourceManager.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EngineLib/Src/render/NuvorPostProcess.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityManager/WorldServices.h"
#include "app/state/ContentsManager.h"
#include "app/base/BugReport.h"
#include "app/state/ClientApplication.h"
#include "app/GameClientManager.h"  // the screen and loop globals
#include "app/base/ConsoleVariables.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/SystemError.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cerrno>
#include <cstring>

namespace {

// Without an application object the call has no effect, and only the option's own field records
// the choice. The two voice-set setters and SetSystemVoice all write this one switch, so the last
// call decides it.
void SetApplicationVoicesOn(bool on) {
    if (ClientApplication* app = ClientApplication::Get()) app->SetVoicesOn(on);
}

// Despite its name this content number also picks the default screenshot format in SetDefaults.
constexpr int kContentMaleVoiceDefault = 69;
// While this content is on, Load leaves the saved size alone, so RestoreFileResolution goes back
// to the size from before the load.
constexpr int kContentKeepSavedResolution = 71;

using contents::ContentOn;

// Reads the file's 4-byte fields in order; running out leaves the rest unread.
class FieldReader {
public:
    // Keeps a reference, so the byte vector must outlive the reader.
    explicit FieldReader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    // On failure out is left untouched. Load relies on this: it passes the option fields
    // themselves, and a field the file lacks keeps its default.
    bool Int(int& out) {
        uint32_t v;
        if (!Word(v)) return false;
        out = int32_t(v);
        return true;
    }
    // Any non-zero word counts as true, not just the 1 that FieldWriter stores.
    bool Switch(bool& out) {
        uint32_t v;
        if (!Word(v)) return false;
        out = v != 0;
        return true;
    }
    bool Float(float& out) {
        uint32_t v;
        if (!Word(v)) return false;
        // Copies the bit pattern; a cast would convert the integer's numeric value instead.
        std::memcpy(&out, &v, 4);
        return true;
    }

private:
    bool Word(uint32_t& out) {
        // The position moves by 4 only after this check passes, so it never gets beyond the size
        // and the unsigned subtraction cannot wrap. Six bytes give one field; the two left over
        // are refused.
        if (m_bytes.size() - m_pos < 4 || m_pos > m_bytes.size()) return false;
        out = uint32_t(m_bytes[m_pos]) | uint32_t(m_bytes[m_pos + 1]) << 8 | uint32_t(m_bytes[m_pos + 2]) << 16 |
              uint32_t(m_bytes[m_pos + 3]) << 24;
        m_pos += 4;
        return true;
    }
    const std::vector<uint8_t>& m_bytes;
    size_t m_pos = 0;
};

// Builds the file's 4-byte little-endian fields.
class FieldWriter {
public:
    // A negative value goes out as its two's complement word, which the reader's Int turns back:
    // -1 is stored as four FF bytes.
    void Int(int v) { Word(uint32_t(v)); }
    void Switch(bool v) { Word(v ? 1u : 0u); }
    void Float(float v) {
        uint32_t w;
        std::memcpy(&w, &v, 4);
        Word(w);
    }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    void Word(uint32_t v) {
        // Lowest byte first, as the reader expects: 800 (0x320) becomes 20 03 00 00.
        for (int i = 0; i < 4; ++i) m_bytes.push_back(uint8_t(v >> (8 * i)));
    }
    std::vector<uint8_t> m_bytes;
};

// The option file in the game folder; what the client writes to it lands below the user's folder.
std::string GameOptionPath(const std::string& fileName) { return plat::GameFolder() + "\\" + fileName; }

// The copy the client saved last, else the game folder's file.
std::string OptionReadPath(const std::string& fileName) { return plat::SavedCopyOrPath(GameOptionPath(fileName)); }

}  // namespace

COptionConfig::COptionConfig(bool oldSystem) : COptionConfig(oldSystem, true) {}

COptionConfig::COptionConfig(bool oldSystemFlag, bool loadFile) {
    // The defaults come first because Load overwrites only the fields it finds.
    SetDefaults();
    oldSystem = oldSystemFlag;
    ReadDisplayModes();
    if (loadFile) Load(OptionReadPath(fileName));
    plat::MainWindow::DesktopSize(desktopWidth, desktopHeight);
    desktopBits = plat::MainWindow::DesktopDepth();
    // Needs the list from ReadDisplayModes. The pointer refers to an object owned by displayModes,
    // so it dangles if that entry is removed; it is null when no listed mode has the desktop's
    // size.
    currentDisplayMode = FindDisplayMode(desktopWidth, desktopHeight);
    initialGammaRead = plat::MainWindow::GetGammaRamp(initialGammaRamp);
    ApplyVoiceSelector();
}

COptionConfig::~COptionConfig() = default;

void COptionConfig::SetDefaults() {
    // Takes the globals as they stand, so the screen size and g_MemoryTier must be set before the
    // store is created. colorBits is not set here and stays 0, with which ApplyResolution refuses
    // to act, until a file or a caller supplies it.
    screenWidth = savedWidth = g_ScreenWidth;
    screenHeight = savedHeight = g_ScreenHeight;
    const bool male = ContentOn(kContentMaleVoiceDefault);
    screenshotBmp = !male;
    screenshotJpg = male;
    voiceSet1 = male;
    voiceSet2 = !male;
    visibleCharacters = TierCharacterCount(g_MemoryTier);
}

void COptionConfig::ReadDisplayModes() {
    // The four classic widths only with their own heights; 16 or 32 bits only.
    constexpr int kPairs[4][2] = {{800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}};
    for (const plat::DisplayModeDesc& m : plat::MainWindow::ListDisplayModes()) {
        if (m.bits != 16 && m.bits != 32) continue;
        // Widths outside the table pass with whatever height they have: 1920x1080 is kept,
        // 1024x768 is kept, 1024x600 is dropped.
        bool taken = true;
        for (const auto& pair : kPairs)
            if (m.width == pair[0]) taken = m.height == pair[1];
        if (taken) displayModes.push_back(std::make_unique<CDisplayInfo>(m.width, m.height, m.bits, m.refreshRate));
    }
}

bool COptionConfig::Load(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(path, bytes, plat::kSettingsFileLimit)) {
        // Set for every failed read, including a file that exists but cannot be used; only the
        // latter is also reported.
        fileMissing = true;
        // Present but unusable (a folder, device, pipe or an oversized file): say so, run on defaults.
        if (plat::GetLastError() != plat::kErrorFileNotFound)
            plat::ReportFileProblem(plat::ResolvePath(path) + ": " + plat::ErrorText(plat::GetLastError()) +
                                    "; the default options are used");
        return false;
    }
    FieldReader in(bytes);
    float version = 0.0f;
    // Written as a negated comparison so that a NaN in the version field is rejected too. Nothing
    // but the version has been read by then, so the options are still at their defaults.
    if (!in.Float(version) || !(version >= 1.7f)) return false;
    loadedFromFile = true;
    fileVersion = version;

    // Each group stops at the first missing field; the fields not read keep their defaults.
    [&] {
        // A return in here leaves only the lambda: a file that ends early still reaches the gamma
        // clamp below and counts as loaded. The chained conditions read from left to right, so
        // their order is the file's layout.
        int mode = 0;
        if (!in.Int(mode)) return;
        windowMode = mode > 0 ? 1 : 0;
        // IsWindowMode and ApplyGamma consult the console variable, not the field, so the file's
        // choice has to be copied there.
        if (CVariableManagerClass* vars = CVariableManagerClass::GetInstance()) vars->SetFloat("WINDOWMODE", windowMode);
        int w = 0, h = 0, bits = 0;
        if (!in.Int(w) || !in.Int(h) || !in.Int(bits)) return;
        screenWidth = w;
        screenHeight = h;
        colorBits = bits;
        if (!ContentOn(kContentKeepSavedResolution)) {
            savedWidth = w;
            savedHeight = h;
            savedColorBits = bits;
        }
        if (!in.Switch(showOwnName) || !in.Switch(showNpcNames) || !in.Switch(showPlayerNames) ||
            !in.Switch(showMonsterNames) || !in.Switch(shadows) || !in.Int(textureLevel) ||
            !in.Switch(waterReflection) || !in.Switch(postEffects))
            return;
        if (version == 1.7f) {
            // Version 1.7 has two extra words at this point. They are read and dropped so that the
            // fields after them stay aligned.
            int obsolete = 0;
            if (!in.Int(obsolete) || !in.Int(obsolete)) return;
        }
        if (!in.Int(actorRangeMax) || !in.Int(actorRange) || !in.Int(viewRangeMax) || !in.Int(viewRange)) return;
        if (!in.Int(gammaMax)) return;
        // The stored maximum is read to keep the position, then replaced for versions up to 1.8.
        // With 35 and a gamma of 30 in such a file, the limit becomes 25 and the final clamp
        // lowers gamma to 25.
        if (version <= 1.8f) gammaMax = 25;
        if (!in.Int(gamma) || !in.Int(farObjectRangeMax) || !in.Int(farObjectRange) || !in.Switch(lowSpecMode)) return;
        // Volumes are taken as they are; they are brought into range when ApplySoundOptions sends
        // them through the setters.
        if (!in.Switch(masterOn) || !in.Int(masterVolumeMax) || !in.Int(masterVolume) || !in.Switch(musicOn) ||
            !in.Int(musicVolumeMax) || !in.Int(musicVolume) || !in.Switch(effectsOn) || !in.Int(effectsVolumeMax) ||
            !in.Int(effectsVolume))
            return;
        // From here on each version test guards the fields added with that version. An older file
        // simply ends here, and the later options keep their defaults.
        if (version < 1.8f) return;
        if (!in.Int(visibleCharactersMax) || !in.Int(visibleCharacters) || !in.Switch(visibleCharactersAuto)) return;
        if (version < 1.9f) return;
        if (!in.Int(bloomLevelMin) || !in.Int(bloomLevelMax) || !in.Int(bloomLevel)) return;
        if (version < 1.91f) return;
        if (!in.Int(contrastMin) || !in.Int(contrastMax) || !in.Int(contrast) || !in.Int(brightnessMin) ||
            !in.Int(brightnessMax) || !in.Int(brightness))
            return;
        if (version < 1.92f || !in.Switch(playerDisplaySwitch)) return;
        if (version < 1.93f || !in.Switch(listenAtCharacter) || !in.Switch(systemVoice)) return;
        if (version < 1.94f || !in.Switch(voiceSet1) || !in.Switch(voiceSet2) || !in.Switch(screenshotBmp) ||
            !in.Switch(screenshotJpg))
            return;
        if (version < 1.95f || !in.Switch(gameTabSwitch1)) return;
        if (version < 1.96f || !in.Switch(showTitleIcons)) return;
        if (version < 1.97f || !in.Switch(gameTabSwitch3)) return;
        if (version < 1.98f || !in.Int(frameRateLevel)) return;
    }();
    // The ramp's exponent is 10 / gamma: a value below the range would make it negative and the ramp
    // infinite, so the file's gamma is held to the setter's range from the start.
    gamma = std::clamp(gamma, gammaMin, std::max(gammaMin, gammaMax));
    return true;
}

bool COptionConfig::Save() const {
    // The sequence below must match the one in Load. A field added, dropped or moved on one side
    // only shifts every field after it.
    FieldWriter out;
    out.Float(kSaveVersion);
    out.Int(windowMode);
    out.Int(screenWidth);
    out.Int(screenHeight);
    out.Int(colorBits);
    for (bool v : {showOwnName, showNpcNames, showPlayerNames, showMonsterNames, shadows}) out.Switch(v);
    out.Int(textureLevel);
    out.Switch(waterReflection);
    out.Switch(postEffects);
    for (int v : {actorRangeMax, actorRange, viewRangeMax, viewRange, gammaMax, gamma, farObjectRangeMax, farObjectRange})
        out.Int(v);
    out.Switch(lowSpecMode);
    out.Switch(masterOn);
    out.Int(masterVolumeMax);
    out.Int(masterVolume);
    out.Switch(musicOn);
    out.Int(musicVolumeMax);
    out.Int(musicVolume);
    out.Switch(effectsOn);
    out.Int(effectsVolumeMax);
    out.Int(effectsVolume);
    out.Int(visibleCharactersMax);
    out.Int(visibleCharacters);
    out.Switch(visibleCharactersAuto);
    for (int v : {bloomLevelMin, bloomLevelMax, bloomLevel, contrastMin, contrastMax, contrast, brightnessMin,
                  brightnessMax, brightness})
        out.Int(v);
    for (bool v : {playerDisplaySwitch, listenAtCharacter, systemVoice, voiceSet1, voiceSet2, screenshotBmp,
                   screenshotJpg, gameTabSwitch1, showTitleIcons, gameTabSwitch3})
        out.Switch(v);
    // Written beside the saved file and renamed over it: a full disk keeps the last settings.
    const std::vector<uint8_t>& bytes = out.Bytes();
    const std::string real = plat::ResolveWritePath(GameOptionPath(fileName));
    if (plat::ReplaceFileContents(real, std::string(bytes.begin(), bytes.end()), 0644)) return true;
    std::fprintf(stderr, "%s: the settings could not be saved (%s); the previous file is kept\n", real.c_str(),
                 std::strerror(errno));
    return false;
}

int TierCharacterCount(int tier) {
    switch (tier) {
    case 1: return 25;
    case 2: return 50;
    case 3: return 100;
    default: return 1000;
    }
}

bool COptionConfig::IsWindowMode() {
    CVariableManagerClass* vars = CVariableManagerClass::GetInstance();
    // Any non-zero value counts as windowed, and without the variable manager the answer is full
    // screen. The call also refreshes the windowMode field, which Save writes.
    windowMode = vars && vars->GetValue("WINDOWMODE") != 0.0 ? 1 : 0;
    return windowMode != 0;
}

int COptionConfig::GetTierCharacterCount() const { return TierCharacterCount(g_MemoryTier); }

const CDisplayInfo* COptionConfig::FindDisplayMode(int width, int height) const {
    for (const auto& mode : displayModes)
        if (mode->width == width && mode->height == height && mode->bits && mode->refreshRate) return mode.get();
    return nullptr;
}

int COptionConfig::GetMaxRefreshRate(int width, int height) const {
    int best = 0;
    // Unlike FindDisplayMode this accepts a mode with a refresh rate of 0, which cannot raise the
    // result.
    for (const auto& mode : displayModes)
        if (mode->width == width && mode->height == height && mode->bits) best = std::max(best, mode->refreshRate);
    return best;
}

void COptionConfig::RestoreFileResolution() {
    // Changes the stored values only; the display follows when ApplyResolution is called.
    screenWidth = savedWidth;
    screenHeight = savedHeight;
    colorBits = savedColorBits;
}

bool COptionConfig::ApplyResolution() {
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    CVariableManagerClass* vars = CVariableManagerClass::GetInstance();
    if (!device || screenWidth <= 0 || screenHeight <= 0 || colorBits <= 0) return false;
    if (vars && vars->GetValue("WINDOWMODE") == 1.0) return false;
    // When the device already matches there is no mode switch, and the screen globals are left
    // alone.
    if (device->GetBackBufferWidth() == screenWidth && device->GetBackBufferHeight() == screenHeight &&
        device->GetAdapterBitDepth() == colorBits)
        return true;
    ClientApplication* app = ClientApplication::Get();
    if (!app || !app->ChangeDisplayMode(false, screenWidth, screenHeight, colorBits, false)) return false;
    // The globals change only after the switch has succeeded, so a refused mode leaves them
    // describing the screen still in use.
    g_ScreenWidth = screenWidth;
    g_ScreenHeight = screenHeight;
    return true;
}

void COptionConfig::RestoreDisplay() {
    if (plat::MainWindow::IsFullScreen()) plat::MainWindow::SetDisplayMode(false, g_ScreenWidth, g_ScreenHeight, 32);
    // If the ramp could not be read at start-up, initialGammaRamp still holds zeros, and setting
    // it would black out the screen.
    if (!initialGammaRead) return;
    for (int attempt = 0; attempt < 5; ++attempt)
        if (plat::MainWindow::SetGammaRamp(initialGammaRamp)) break;
}

bool COptionConfig::SetWaterReflection(bool on) {
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    // Stores what is really in effect: asking for reflection without a capable device leaves the
    // option off and returns false, while switching it off always returns true.
    waterReflection = on && device && device->CanRenderToTexture();
    if (device) device->reflectionSwitch = waterReflection;
    return waterReflection == on;
}

void COptionConfig::SetShadows(bool on) {
    shadows = on;
    // With no engine the cast receives null and yields null, and a shadow object of another type
    // gives null as well; in both cases only the option is stored.
    if (auto* shadow = dynamic_cast<NuvorClientShadowClass*>(g_pNuvor3D ? g_pNuvor3D->GetShadowObject() : nullptr))
        shadow->enabled = on;
}

void COptionConfig::SetTextureLevel(int level) {
    textureLevel = level;
    // The engine's detail level, which also picks the characters' shadows (2: their own projected ones).
    if (level < 0 || level > 2) return;
    if (g_pNuvor3D) g_pNuvor3D->levelWord = level;
}

namespace {
// Null when the engine, its main renderer or the chain is absent; callers then only keep the
// values.
NuvorPostProcess* PostChain() {
    NuvorMainRender* render = g_pNuvor3D ? g_pNuvor3D->GetMainRender() : nullptr;
    return render ? render->GetPostProcess() : nullptr;
}
}  // namespace

void COptionConfig::SetPostEffects(bool on) {
    // The chain may refuse (no shader model 2, no render-target textures): the switch keeps its answer.
    NuvorPostProcess* chain = PostChain();
    if (!chain) {
        // With no chain to ask, the wish is stored as it is, so a later ApplyAll can try it.
        postEffects = on;
        return;
    }
    chain->SetEnabled(on);
    postEffects = chain->IsEnabled();
}

void COptionConfig::SetViewRange(int level) {
    // The level is stored even when it is outside 0 to 2; the camera then keeps its present far
    // plane. Level 1 gives 50000.
    viewRange = level;
    constexpr float kFar[3] = {30000.0f, 50000.0f, 80000.0f};
    if (level < 0 || level > 2) return;
    if (NuvorCamera* camera = g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr) camera->SetFarPlane(kFar[level]);
}

void COptionConfig::SetActorRange(int level) {
    actorRange = level;
    constexpr float kDistance[3] = {6000.0f, 7000.0f, 8000.0f};
    if (level >= 0 && level <= 2) actorDistance = kDistance[level];
    // The engine takes both distances in one call, so the other one is read back and passed on
    // unchanged; SetFarObjectRange does the same the other way round. A level outside 0 to 2 sends
    // the previous actorDistance again.
    NuvorActorClass::SetDrawDistances(actorDistance, NuvorActorClass::GetDetailObjectDistance());
}

void COptionConfig::SetFarObjectRange(int level) {
    farObjectRange = level;
    // A level other than 0, 1 or 2 switches far objects on but keeps the last distance.
    farObjectsOn = level != 0;
    if (level == 0) farObjectDistance = 0.0f;
    else if (level == 1) farObjectDistance = 8000.0f;
    else if (level == 2) farObjectDistance = 16000.0f;
    NuvorActorClass::SetDrawDistances(NuvorActorClass::GetMovingObjectDistance(), farObjectDistance);
    if (g_pSceneGraph) g_pSceneGraph->secondPassDrawing = farObjectsOn ? 1 : 0;
}

void COptionConfig::SetVisibleCharacters(int count) {
    // In automatic mode count is ignored and the tier's number is used without clamping, so it may
    // be 1000 while the manual maximum is 100. In manual mode with the default limits 10 becomes
    // 25 and 300 becomes 100. The inner max keeps the upper bound from falling below the lower
    // one, which std::clamp does not allow; the maximum comes from the file.
    visibleCharacters = visibleCharactersAuto ? GetTierCharacterCount()
                                              : std::clamp(count, visibleCharactersMin, std::max(visibleCharactersMin, visibleCharactersMax));
}

void COptionConfig::SetVisibleCharactersAuto(bool on) {
    visibleCharactersAuto = on;
    // Recomputes the count under the new mode. Switching automatic off clamps the tier's number
    // into the manual range, for example 1000 to 100.
    SetVisibleCharacters(visibleCharacters);
}

void COptionConfig::SetBloomLevel(int level) { SetBloomParameters(level, 1.0f, 0.03f); }

void COptionConfig::SetBloomParameters(int level, float first, float base) {
    bloomLevel = std::clamp(level, bloomLevelMin, std::max(bloomLevelMin, bloomLevelMax));
    bloomFirst = first;
    // Grows by one base per level and starts at one base, not at zero: level 2 with base 0.03
    // gives 0.09.
    bloomSecond = base + base * float(bloomLevel);
    if (NuvorPostProcess* chain = PostChain()) {
        chain->originScale = bloomFirst;
        chain->bloomScale = bloomSecond;
    }
}

void COptionConfig::SetFrameRateLevel(int level) {
    frameRateLevel = std::clamp(level, 0, 4);
    // Levels 0 to 4 give 20, 25, 30, 35 and 40.
    g_TargetFrameRate = 5 * frameRateLevel + 20;
}

void COptionConfig::SetGamma(int value) {
    gamma = std::clamp(value, gammaMin, std::max(gammaMin, gammaMax));
    if (!IsWindowMode()) ApplyGamma();
}

void COptionConfig::SetBrightness(int value) {
    brightness = std::clamp(value, brightnessMin, std::max(brightnessMin, brightnessMax));
    // The ramp is rebuilt from all three values, so a change to one of them keeps the effect of
    // the other two.
    ApplyGamma();
}

void COptionConfig::SetContrast(int value) {
    contrast = std::clamp(value, contrastMin, std::max(contrastMin, contrastMax));
    ApplyGamma();
}

void COptionConfig::ApplyGamma() {
    CVariableManagerClass* vars = CVariableManagerClass::GetInstance();
    if (vars && vars->GetValue("WINDOWMODE") != 0.0) return;
    // Contrast and gamma are stored in tenths: 12 means 1.2 and 7 means 0.7.
    double b = brightness, c = contrast * 0.1, g = gamma * 0.1;
    // A gamma of 0 is within the allowed range; it is treated as 1.0, a straight line, which also
    // avoids dividing by zero.
    if (g <= 0.0) g = 1.0;
    char body[48];
    // Load does not clamp brightness or contrast, so a value from the file can arrive here out of
    // range. It is reported and replaced for this ramp only, by the equivalent of the default; the
    // stored option stays as it was.
    if (brightness < brightnessMin || brightness > brightnessMax) {
        std::snprintf(body, sizeof body, "bright :%d", brightness);
        SendBugReport(353, "option bright", body);
        b = 20.0;
    }
    if (contrast < contrastMin || contrast > contrastMax) {
        std::snprintf(body, sizeof body, "contrast : %d", contrast);
        SendBugReport(354, "option contrast", body);
        c = 1.2;
    }
    plat::GammaRampTable ramp;
    for (int i = 0; i < 256; ++i) {
        // With the defaults (gamma 7, contrast 12, brightness 20) entry 128 is 0.5 to the power
        // 1/0.7, about 0.371; times 255 and 1.2, plus 20, that is about 133.7, stored as 133 * 256
        // = 34048. Entry 0 gives 20 * 256 = 5120, and entry 255 is cut to 255, giving 65280. The
        // clamp keeps the product within 16 bits.
        const double v = std::clamp(std::pow(i / 256.0, 1.0 / g) * 255.0 * c + b, 0.0, 255.0);
        ramp[0][i] = ramp[1][i] = ramp[2][i] = uint16_t(int(v) * 256);
    }
    // Up to five tries, ending at the first success; if all fail, the screen keeps its ramp and no
    // error is passed on.
    for (int attempt = 0; attempt < 5; ++attempt)
        if (plat::MainWindow::SetGammaRamp(ramp)) break;
}

void COptionConfig::SetLowSpecMode(bool on) {
    lowSpecMode = on;
    // Switching the mode off clears only the flag. The options lowered below are not remembered,
    // so they stay low until they are set again.
    if (!on) return;
    SetShadows(false);
    SetTextureLevel(0);
    SetWaterReflection(false);
    SetPostEffects(false);
    if (NuvorResourceManager* resources = NuvorResourceManager::GetInstance()) resources->SetTextureLOD(0);
    SetViewRange(0);
    SetActorRange(0);
    SetFarObjectRange(0);
    // The first call loads the memory tier's count; the second returns to manual mode and clamps
    // it. Tier 1 ends at 25, and a tier outside 1 to 3 goes from 1000 to the manual maximum.
    SetVisibleCharactersAuto(true);
    SetVisibleCharactersAuto(false);
    SetBloomLevel(bloomLevelMin);
    SetPostEffects(false);
}

void COptionConfig::ApplyAll() {
    // Each stored value goes back through its setter, which may correct the field: reflection, for
    // instance, turns off if there is no device. Sound has its own counterpart in
    // ApplySoundOptions.
    SetShadows(shadows);
    SetTextureLevel(textureLevel);
    SetWaterReflection(waterReflection);
    SetPostEffects(postEffects);
    if (NuvorResourceManager* resources = NuvorResourceManager::GetInstance()) resources->SetTextureLOD(0);
    SetViewRange(viewRange);
    SetActorRange(actorRange);
    // In full screen this one call also brings in the stored brightness and contrast, since the
    // ramp is computed from all three.
    SetGamma(gamma);
    SetFarObjectRange(farObjectRange);
    SetVisibleCharacters(visibleCharacters);
    SetVisibleCharacters(visibleCharacters);
    SetBloomLevel(bloomLevel);
}

namespace {
// Null until the engine exists; the sound setters then only store, and ApplySoundOptions can send
// the values later.
NuvorSoundSystem* Sound() { return g_pNuvor3D ? g_pNuvor3D->GetSoundSystem() : nullptr; }
}  // namespace

void COptionConfig::SetMasterOn(bool on) {
    masterOn = on;
    // The engine is told what to mute, so the switch is inverted here and in the two setters
    // below.
    if (NuvorSoundSystem* sound = Sound()) sound->SetAllMute(!on);
}

void COptionConfig::SetMusicOn(bool on) {
    musicOn = on;
    if (NuvorSoundSystem* sound = Sound()) sound->SetMusicMute(!on);
}

void COptionConfig::SetEffectsOn(bool on) {
    effectsOn = on;
    if (NuvorSoundSystem* sound = Sound()) sound->SetEffectsMute(!on);
}

void COptionConfig::SetMasterVolume(int value) {
    // Stored in percent and handed over as a fraction: 36 becomes 0.36. The maximum is read from
    // the file, and the inner max stops a negative one from giving std::clamp an upper bound below
    // 0.
    masterVolume = std::clamp(value, 0, std::max(0, masterVolumeMax));
    if (NuvorSoundSystem* sound = Sound()) sound->SetMasterVolume(float(masterVolume) * 0.01f);
}

void COptionConfig::SetMusicVolume(int value) {
    musicVolume = std::clamp(value, 0, std::max(0, musicVolumeMax));
    if (NuvorSoundSystem* sound = Sound()) sound->SetStreamVolume(float(musicVolume) * 0.01f);
}

void COptionConfig::SetEffectsVolume(int value) {
    effectsVolume = std::clamp(value, 0, std::max(0, effectsVolumeMax));
    if (NuvorSoundSystem* sound = Sound()) sound->SetSoundVolume(float(effectsVolume) * 0.01f);
}

void COptionConfig::SetListenAtCharacter(bool on) {
    listenAtCharacter = on;
    // The engine's switch has the opposite sense: it is on when the listener goes with the camera.
    if (NuvorSoundSystem* sound = Sound()) sound->SetListenerFollowsCamera(!on);
}

void COptionConfig::ApplySoundOptions() {
    SetMasterOn(masterOn);
    SetMusicOn(musicOn);
    SetEffectsOn(effectsOn);
    SetMasterVolume(masterVolume);
    SetMusicVolume(musicVolume);
    SetEffectsVolume(effectsVolume);
    SetListenAtCharacter(listenAtCharacter);
    // Comes last and writes the application's voice switch, which therefore ends up equal to
    // systemVoice.
    SetSystemVoice(systemVoice);
}

void COptionConfig::ApplyVoiceSelector() const {
    // The text tables' selector: 0 the woman's, 1 the man's voice.
    if (CTextMgr* texts = CTextMgr::GetInstance()) texts->SetVoiceSelector(voiceSet2 ? 0 : 1);
}

void COptionConfig::SetVoiceSet1(bool on) {
    voiceSet1 = on;
    // Chooses by set 1, whereas ApplyVoiceSelector looks only at set 2. Neither voice setter
    // clears the other's flag, so if both flags are equal the selector depends on which setter ran
    // last.
    if (CTextMgr* texts = CTextMgr::GetInstance()) texts->SetVoiceSelector(voiceSet1 ? 1 : 0);
    SetApplicationVoicesOn(on);
}

void COptionConfig::SetVoiceSet2(bool on) {
    voiceSet2 = on;
    ApplyVoiceSelector();
    SetApplicationVoicesOn(on);
}

void COptionConfig::SetSystemVoice(bool on) {
    systemVoice = on;
    SetApplicationVoicesOn(on);
}
