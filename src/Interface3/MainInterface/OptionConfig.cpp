#include "Interface3/MainInterface/OptionConfig.h"

#include "app/ContentsManager.h"
#include "app/GameClientManager.h"
#include "app/base/ConsoleVariables.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/SystemError.h"
#include "tables/TextMgr.h"

#include <cstdio>
#include <cstring>

namespace {

void SetApplicationVoicesOn(bool on) {
    if (GameClientManagerClass* app = GameClientManagerClass::GetInstance()) app->SetVoicesOn(on);
}

constexpr int kContentMaleVoiceDefault = 69;
constexpr int kContentKeepSavedResolution = 71;

bool ContentOn(int content) {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(content);
}

// Reads the file's 4-byte fields in order; running out leaves the rest unread.
class FieldReader {
public:
    explicit FieldReader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    bool Int(int& out) {
        uint32_t v;
        if (!Word(v)) return false;
        out = int32_t(v);
        return true;
    }
    bool Switch(bool& out) {
        uint32_t v;
        if (!Word(v)) return false;
        out = v != 0;
        return true;
    }
    bool Float(float& out) {
        uint32_t v;
        if (!Word(v)) return false;
        std::memcpy(&out, &v, 4);
        return true;
    }

private:
    bool Word(uint32_t& out) {
        if (m_bytes.size() - m_pos < 4 || m_pos > m_bytes.size()) return false;
        out = uint32_t(m_bytes[m_pos]) | uint32_t(m_bytes[m_pos + 1]) << 8 | uint32_t(m_bytes[m_pos + 2]) << 16 |
              uint32_t(m_bytes[m_pos + 3]) << 24;
        m_pos += 4;
        return true;
    }
    const std::vector<uint8_t>& m_bytes;
    size_t m_pos = 0;
};

}  // namespace

COptionConfig::COptionConfig(bool oldSystem) : COptionConfig(oldSystem, false) {
    Load(plat::ExecutableFolder() + "\\" + fileName);
    ApplyVoiceSelector();
}

COptionConfig::COptionConfig(bool oldSystemFlag, bool loadFile) {
    SetDefaults();
    oldSystem = oldSystemFlag;
    if (loadFile) Load(plat::ExecutableFolder() + "\\" + fileName);
    ApplyVoiceSelector();
}

COptionConfig::~COptionConfig() = default;

void COptionConfig::SetDefaults() {
    screenWidth = savedWidth = g_ScreenWidth;
    screenHeight = savedHeight = g_ScreenHeight;
    const bool male = ContentOn(kContentMaleVoiceDefault);
    screenshotBmp = !male;
    screenshotJpg = male;
    voiceSet1 = male;
    voiceSet2 = !male;
}

bool COptionConfig::Load(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(path, bytes, plat::kSettingsFileLimit)) {
        fileMissing = true;
        // Present but unusable (a folder, device, pipe or an oversized file): say so, run on defaults.
        if (plat::GetLastError() != plat::kErrorFileNotFound)
            std::fprintf(stderr, "%s: %s; the default options are used\n", plat::ResolvePath(path).c_str(),
                         plat::ErrorText(plat::GetLastError()));
        return false;
    }
    FieldReader in(bytes);
    float version = 0.0f;
    if (!in.Float(version) || !(version >= 1.7f)) return false;
    loadedFromFile = true;

    // Each group stops at the first missing field; the fields not read keep their defaults.
    [&] {
        int mode = 0;
        if (!in.Int(mode)) return;
        windowMode = mode > 0 ? 1 : 0;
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
            int obsolete = 0;
            if (!in.Int(obsolete) || !in.Int(obsolete)) return;
        }
        if (!in.Int(actorRangeMax) || !in.Int(actorRange) || !in.Int(viewRangeMax) || !in.Int(viewRange)) return;
        if (!in.Int(gammaMax)) return;
        if (version <= 1.8f) gammaMax = 25;
        if (!in.Int(gamma) || !in.Int(farObjectRangeMax) || !in.Int(farObjectRange) || !in.Switch(lowSpecMode)) return;
        if (!in.Switch(masterOn) || !in.Int(masterVolumeMax) || !in.Int(masterVolume) || !in.Switch(musicOn) ||
            !in.Int(musicVolumeMax) || !in.Int(musicVolume) || !in.Switch(effectsOn) || !in.Int(effectsVolumeMax) ||
            !in.Int(effectsVolume))
            return;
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
    return true;
}

void COptionConfig::ApplyVoiceSelector() const {
    // The text tables' selector: 0 the woman's, 1 the man's voice.
    if (CTextMgr* texts = CTextMgr::GetInstance()) texts->SetVoiceSelector(voiceSet2 ? 0 : 1);
}

void COptionConfig::SetVoiceSet1(bool on) {
    voiceSet1 = on;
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
