// The display and developer toggles of the slash-command table: they change the local client only.
#include "devtools/DevCommandManager.h"

#include "Camera/HCamera.h"
#include "EntityObject/PlayerEntity.h"
#include "Frame/GameDocFrame.h"
#include "Interface/GameKeyboard.h"
#include "Interface/InputServices.h"
#include "Interface/UIMgr.h"
#include "Interface3/Guild/UIAreaOccupyGuildWarNpcMgr.h"
#include "Interface3/Chat/ChatWindows.h"
#include "Interface3/MainInterface/CharacterMiniStatus.h"
#include "Interface3/MainInterface/UIRespawn.h"
#include "Interface3/MainInterface/UITestPreview.h"
#include "Interface3/MiniMap/KavelMapManager.h"
#include "Interface3/PetParty/UIPetMgr.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "app/GameClientManager.h"
#include "app/base/ConsoleVariables.h"
#include "devtools/GMWindow.h"
#include "devtools/GMWindowEtc.h"
#include "platform/CodePage.h"
#include "tables/TextMgr.h"

#include <climits>
#include <cstdlib>
#include <strings.h>

namespace {

// Contents tested through IsContentOn. While theirs is off, cases 94 and 95 change nothing, and
// case 97 returns before it reads its word.
constexpr int kNewCameraContent = 145, kKeyMovingContent = 168;
constexpr int kSeeAllOnText = 140042, kSeeAllOffText = 140043;

void FlipTextDrawing() {
    if (FontClass* fonts = FontClass::GetInstance()) fonts->SetTextDrawingOn(!fonts->IsTextDrawingOn());
}

// The flag is written from the reported visibility, not from its own old value: a player reported
// as shown gets 0, otherwise 1, whatever shownFlag held before.
void FlipPlayerShown() {
    if (g_pPlayerEntity) g_pPlayerEntity->shownFlag = g_pPlayerEntity->IsShownToLocalPlayer() ? 0 : 1;
}

void PrintCalibration() {
    if (KavelMiniMap::KavelMapManager* map = KavelMiniMap::KavelMapManager::GetInstance()) map->PrintDebugRect();
}

void SetCalibrationKeys(bool on) {
    if (GameKeyboardClass* keyboard = GetGameKeyboard()) keyboard->SetMinimapAdjustMode(on);
}

}  // namespace

// Runs the command if its id has a case here. handled says whether the id belongs to this table,
// and the return value is separate from it: id 94 returns false with handled true, an unknown id
// returns false with handled false. A case that requires a word returns false without one, before
// it changes anything.
bool CDevCommandManager::RunToggleCommand(int id, CommandArguments& args, bool& handled) {
    handled = true;
    std::string word;
    switch (id) {
    case 28:
        // The three parts flip from their own states and need not end up alike: if command 30 has
        // turned text drawing off, this turns it back on while the menu bar flips from where it
        // stands.
        FlipTextDrawing();
        if (m_manager) m_manager->ToggleMainMenuBar();
        FlipPlayerShown();
        return true;
    case 29:
        FlipPlayerShown();
        return true;
    case 30:
        FlipTextDrawing();
        return true;
    case 31:
        if (m_manager) m_manager->ToggleMainMenuBar();
        return true;
    case 62:
        g_ShowFrameRate = !g_ShowFrameRate;
        return true;
    case 63: {
        if (!args.Word(word)) return false;
        const long long rate = std::strtoll(word.c_str(), nullptr, 10);
        // Parsing in 64 bits lets a number too large for an int be clamped: 3000000000 becomes
        // INT_MAX. A word without a leading number parses as 0 and meets the same lower limit.
        g_TargetFrameRate = rate < kLowestFrameRate ? kLowestFrameRate : rate > INT_MAX ? INT_MAX : int(rate);
        return true;
    }
    case 17:
        if (HCamera* camera = HCamera::GetInstance()) camera->SetFreeMode(!camera->freeMode);
        return true;
    case 94:
    case 95:
        // The id alone picks the mode, so repeating a command keeps it. Without the content or a
        // camera no message appears either.
        if (IsContentOn(kNewCameraContent) && HCamera::GetInstance()) {
            HCamera::GetInstance()->newCamera = id == 94;
            // The messages are the client's own Korean texts, shown in the client's code page.
            Say(plat::Utf8ToCodePage(plat::AnsiCodePage(), id == 94 ? "New Camera - \xED\x85\x8C\xEC\x8A\xA4\xED\x8A\xB8 \xEB\xAA\xA8\xEB\x93\x9C \xEC\x9E\x85\xEB\x8B\x88\xEB\x8B\xA4."
                         : "camera - \xEC\x98\xA4\xEB\xA6\xAC\xEC\xA7\x80\xEB\x84\x90 \xEB\xAA\xA8\xEB\x93\x9C \xEC\x9E\x85\xEB\x8B\x88\xEB\x8B\xA4."));
        }
        return false;
    case 36:
        if (!args.Word(word)) return false;
        if (!g_pPlayerEntity) return true;
        // The two words come from the game's texts, not from a fixed "on" and "off". Any other
        // word changes nothing and shows no message, yet the command returns true.
        if (word == GameText(kOnWordText)) {
            g_pPlayerEntity->seeAll = 1;
            Say(GameText(kSeeAllOnText));
        } else if (word == GameText(kOffWordText)) {
            g_pPlayerEntity->seeAll = 0;
            Say(GameText(kSeeAllOffText));
        }
        return true;
    case 23: {
        if (!args.Word(word)) return false;
        const float speed = float(std::atof(word.c_str()));
        // atof gives 0 for a word that is no number, so this test drops such words along with zero
        // and negative speeds, and the old multiplier stays.
        if (speed > 0.0f && g_pPlayerEntity) g_pPlayerEntity->speedMultiplier = speed;
        return false;
    }
    case 97: {
        if (!IsContentOn(kKeyMovingContent)) return false;
        if (!args.Word(word)) return false;
        // Only "on", in any letter case, switches the mode on; every other word, "1" included,
        // switches it off.
        const bool on = strcasecmp(word.c_str(), "on") == 0;
        if (GameClientManagerClass* app = GameClientManagerClass::GetInstance()) {
            app->SetKeyMoving(on ? 1 : 0);
            Say(on ? "Key Control Mode Change! [On]" : "Key Control Mode Change! [Off]");
        }
        if (CUserCtrlManager* control = CUserCtrlManager::GetInstance()) control->keyboardControl = on;
        return false;
    }
    case 133: {
        if (!m_manager && !(g_pPlayerEntity && g_pPlayerEntity->authorityLevel >= 1)) return false;
        CVariableManagerClass* cvars = CVariableManagerClass::GetInstance();
        if (!cvars) return false;
        // A variable not found yet starts at "1". Otherwise its number decides: 0.5 or 1 turns
        // into "0", and 0 or less turns into "1".
        if (!cvars->Find(kCollisionVariable)) cvars->SetVariable(kCollisionVariable, "1");
        else cvars->SetVariable(kCollisionVariable, cvars->GetValue(kCollisionVariable) > 0.0 ? "0" : "1");
        return false;
    }
    case 139: {
        KavelMiniMap::KavelMapManager* map = KavelMiniMap::KavelMapManager::GetInstance();
        // The word is optional and picks the direction: a step such as "0.5" turns the adjustment
        // keys on, no word resets the calibration and turns them off. The keys are switched even
        // without a map manager.
        if (args.Word(word)) {
            SetCalibrationKeys(true);
            if (map) {
                map->frameStep = float(std::atof(word.c_str()));
                PrintCalibration();
            }
        } else {
            if (map) map->ResetCalibration();
            SetCalibrationKeys(false);
        }
        return true;
    }
    case 140: {
        std::string bounds[4];
        // All four numbers are read before anything is touched, so a command with three leaves the
        // keys and the calibration as they were.
        for (std::string& bound : bounds)
            if (!args.Word(bound)) return false;
        SetCalibrationKeys(false);
        if (KavelMiniMap::KavelMapManager* map = KavelMiniMap::KavelMapManager::GetInstance()) {
            map->ResetCalibration();
            map->SetCalibrationBounds(float(std::atof(bounds[0].c_str())), float(std::atof(bounds[1].c_str())),
                                      float(std::atof(bounds[2].c_str())), float(std::atof(bounds[3].c_str())));
            PrintCalibration();
        }
        return true;
    }
    case 137:
        // The tutorial of the game frame starts, or a running one ends.
        Say("Tutorial Test");
        if (GameDocFrameClass* frame = g_pGameDocFrame) {
            if (frame->GetTutorialMgr()) frame->DeleteTutorialMgr();
            else frame->CreateTutorialMgr();
        }
        return true;
    case 103:
        if (m_manager) m_manager->ResetAllWindowPositions();
        return false;
    case 143:
        if (!m_manager) return false;
        // The word is optional. The flag belongs to page 390, while the window opened below is
        // 384, whose control 9 leads to that page; the flag is thus in place before the page is
        // opened from there.
        if (args.Word(word) && word == kHiddenButtonsWord)
            if (auto* etc = dynamic_cast<CGMWindowEtc*>(m_manager->FindWindowById(CGMWindowEtc::kWindowId)))
                etc->showHiddenButtons = true;
        m_manager->OpenWindow(CGMWindow::kWindowId, 0);
        return false;
    case 59:
        if (m_manager && args.Word(word)) PreviewLayout(word);
        return false;
    case 32:
    case 64:
        if (auto* respawn = m_manager ? dynamic_cast<CUIRespawn*>(m_manager->FindWindowById(CUIRespawn::kWindowId)) : nullptr)
            respawn->SetRespawnChoice(0);
        return true;
    case 100:
        if (auto* pets = m_manager ? dynamic_cast<CUIPetMgr*>(m_manager->FindWindowById(CUIPetMgr::kWindowId)) : nullptr)
            pets->DumpPetWindow();
        return false;
    case 124: {
        if (!args.Word(word)) return false;
        const int32_t n = CommandArguments::Number(word);
        // 0 to 8 pass unchanged, 9 selects style 15, and other numbers fall back to 0, so 10 and
        // -1 both give 0.
        const int style = n >= 0 && n <= 8 ? n : n == 9 ? 15 : 0;
        if (auto* war = m_manager ? dynamic_cast<CUIAreaOccupyGuildWarNpcMgr*>(
                                        m_manager->FindWindowById(CUIAreaOccupyGuildWarNpcMgr::kWindowId))
                                  : nullptr)
            war->OverrideNoticeStyle(style);
        return false;
    }
    case 55:
        if (auto* status = m_manager ? dynamic_cast<CCharacterMiniStatus*>(m_manager->FindWindowById(CCharacterMiniStatus::kWindowId)) : nullptr)
            status->developerFlag = !status->developerFlag;
        return false;
    default:
        handled = false;
        return false;
    }
}
