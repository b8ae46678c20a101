#include "Interface3/NpcService/UIKavelBaduki.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/Character/UIOptionMgr.h"
#include "utility/OptionConfig.h"
#include "Interface3/MainInterface/UIItemCountInput.h"
#include "MiniGame/BaccaratData.h"
#include "Network/NpcServiceRequests.h"
#include "Network/WorldMessageKit.h"
#include "Text/FontClass.h"
#include "app/state/ClientLoginInfo.h"
#include "app/GameClientManager.h"
#include "app/base/ConsoleVariables.h"
#include "platform/DebugOutput.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "utility/FileDigest.h"
#include "Network/ItemMessages.h"
#include "Network/NpcServiceProtocols.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

void BadukiSound(const char* name) {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(name, false, 0.0f);
}

void SetNumberText(CUIBase& window, int index, int64_t value) {
    std::string text;
    FontClass::FormatNumber(text, value);
    if (auto* box = dynamic_cast<CUIControlTextBox*>(window.GetControl(index))) box->SetText(text);
}

std::string RealPathOf(const std::string& path) {
    char real[PATH_MAX];
    return ::realpath(path.c_str(), real) ? std::string(real) : std::string();
}

std::string Lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

CUIKavelBaduki::CUIKavelBaduki(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout("money_exchange_4.ui");
    if (!LaidOut()) {
        SetOpenable(false);
        return;
    }
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(kExchangedText))) box->SetText("0");
    MoveAndPlace(GetScreenWidth() / 2 - m_width / 2, GetScreenHeight() / 2 - m_height / 2);
}

CUIKavelBaduki::~CUIKavelBaduki() = default;

void CUIKavelBaduki::SyncGameMoney() {
    const CharacterStatusRecord* status = g_pPlayerEntity ? g_pPlayerEntity->GetStatus() : nullptr;
    if (CUIBaccaratData* data = BaccaratData(); data && status) data->money = status->money;
}

void CUIKavelBaduki::OnBalanceAnswer(int result, int64_t balance) {
    CUIBaccaratData* data = BaccaratData();
    if (result == 0 && data) data->gameMoney = balance;
    if (!balanceShown) {
        ShowBoardMoney();
        balanceShown = true;
    }
}

void CUIKavelBaduki::ShowBoardMoney() {
    if (CUIBaccaratData* data = BaccaratData(); data && LaidOut()) SetNumberText(*this, kBoardMoneyText, data->gameMoney);
}

void CUIKavelBaduki::ShowGameMoney() {
    if (CUIBaccaratData* data = BaccaratData(); data && LaidOut()) SetNumberText(*this, kGameMoneyText, data->money);
}

void CUIKavelBaduki::OpenExchangeInput(bool asked) {
    input.reset();
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    input = std::make_unique<CUIItemCountInput>(this, cx, cy, 32, 32, 19, false, 0);
    input->ShowAtCursor(worldmsg::Text(13053));
    input->moneyMode = true;
    input->Activate();
    exchangeAsked = asked;
}

void CUIKavelBaduki::Exchange(int64_t amount) {
    if (!g_pPlayerEntity) return;
    SendBoardGameBalanceRequest();
    CUIBaccaratData* data = BaccaratData();
    if (!data) return;
    if (amount == 0) return worldmsg::Post(worldmsg::Text(13056), 6);
    if (amount < 0 || amount > data->money) return worldmsg::Post(worldmsg::Text(13057), 6);
    // Compared without the sum: a balance near the limit must not wrap.
    if (data->gameMoney > kBoardMoneyLimit || amount > kBoardMoneyLimit - data->gameMoney)
        return worldmsg::Post("The board-game money you hold may not exceed 5,000,000,000.", 6);
    SetNumberText(*this, kExchangedText, amount);
    BadukiSound("MiniCardGame\\b_coin_change.wav");
    data->RequestMoneyToGameMoney(amount);
}

void CUIKavelBaduki::SwitchDisplay(bool windowed, int width, int height, int depth) {
    GameClientManagerClass* app = GameClientManagerClass::HasInstance() ? GameClientManagerClass::GetInstance() : nullptr;
    if (!app || !m_manager) return;
    NuvorDevice* device = g_pNuvor3D ? g_pNuvor3D->GetDevice() : nullptr;
    if (device) device->SetDeviceLost(true);
    app->ChangeDisplayMode(windowed, width, height, depth, true);
    if (auto* options = dynamic_cast<CUIOptionMgr*>(m_manager->FindWindowById(16))) options->LoadOptions();
    m_manager->OnResolutionChanged();
    if (device) device->SetDeviceLost(false);
}

std::string CUIKavelBaduki::CheckedBoardGamePath(std::string* why) {
    const auto refuse = [why](const char* reason) {
        if (why) *why = reason;
        return std::string();
    };
    const std::string folder = RealPathOf(plat::ResolvePath(ClientRoot() + "\\BoardGame\\KavelBaduki"));
    if (folder.empty()) return refuse("no board-game folder");
    const std::string program = RealPathOf(plat::ResolvePath(ClientRoot() + "\\BoardGame\\KavelBaduki\\KavelBaduki.exe"));
    if (program.empty()) return refuse("no board-game program");
    // Links may not lead out of the folder.
    if (program.compare(0, folder.size() + 1, folder + "/") != 0) return refuse("program outside its folder");
    struct stat info {};
    if (::stat(program.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || ::access(program.c_str(), X_OK) != 0)
        return refuse("program not a regular executable");
    const char* wanted = std::getenv(kDigestSetting);
    if (!wanted || !*wanted) return refuse("no digest setting");
    const std::string digest = FileSha256(program);
    if (digest.empty() || digest != Lower(wanted)) return refuse("digest differs");
    return program;
}

std::string CUIKavelBaduki::BoardGameArgument(const std::string& loginName) {
    return loginName + '\x02' + "0000" + '\x02';
}

void CUIKavelBaduki::LaunchBoardGame() {
    if (m_state->launching.exchange(true)) return;
    COptionConfig* options = COptionConfig::HasInstance() ? COptionConfig::GetInstance() : nullptr;
    savedWindowMode = options ? options->IsWindowMode() : GetCVarValue("WINDOWMODE") != 0.0;
    savedWidth = g_ScreenWidth;
    savedHeight = g_ScreenHeight;
    savedDepth = options && options->colorBits ? options->colorBits : 32;
    if (!savedWindowMode) SwitchDisplay(true, 1024, 768, 32);
    // Checked and copied here: the worker reads nothing of the main thread's.
    std::string why;
    std::string program = CheckedBoardGamePath(&why);
    // The window only comes back: the log says why nothing ran.
    if (program.empty()) plat::DebugOutput(("The board game was not started: " + why + ".\n").c_str());
    std::string folder;
    if (const size_t cut = program.rfind('/'); cut != std::string::npos) folder = program.substr(0, cut);
    std::vector<std::string> arguments{BoardGameArgument(ClientLoginInfo.LoginId)};
    m_state->reopenQueued = false;
    std::thread([state = m_state, program = std::move(program), folder = std::move(folder),
                 arguments = std::move(arguments)] {
        if (!program.empty()) plat::RunProgramAndWait(program, arguments, folder);
        state->gameReturned = true;
        state->launching = false;
    }).detach();
}

void CUIKavelBaduki::PollBoardGame() {
    if (m_state->reopenQueued.load() || m_state->launching.load()) return;
    m_state->reopenQueued = true;
    if (m_manager) m_manager->OpenWindowLater(kWindowId);
}

void CUIKavelBaduki::Activate() {
    m_active = true;
    SendBoardGameBalanceRequest();
    SyncGameMoney();
    if (m_state->gameReturned.load() && !savedWindowMode && m_manager) {
        SwitchDisplay(false, savedWidth, savedHeight, savedDepth);
        m_state->launching = false;
        m_state->gameReturned = false;
    }
}

void CUIKavelBaduki::Deactivate() {
    m_active = false;
    balanceShown = false;
    // An amount left open goes with the window: the next opening starts without it.
    input.reset();
    exchangeAsked = false;
}

bool CUIKavelBaduki::HitTest() {
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    if (input && input->IsPointInside(cx, cy)) return true;
    return IsPointInside(cx, cy);
}

bool CUIKavelBaduki::OnLButtonDown() {
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    if (input) return input->IsPointInside(cx, cy) && input->OnLButtonDown();
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonDown()) continue;
        if (i == 0) {
            m_dragX = cx - m_x;
            m_dragY = cy - m_y;
        }
        return true;
    }
    return false;
}

bool CUIKavelBaduki::OnMouseMove() {
    int cx = 0, cy = 0;
    CUIControlBase::CursorPos(cx, cy);
    if (input) {
        input->OnMouseMove();
        if (input->IsPointInside(cx, cy))
            if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 1;
    }
    DragByTitleButton(m_dragX, m_dragY);
    return HitTest();
}

bool CUIKavelBaduki::OnLButtonUp() {
    if (input) {
        if (!input->OnLButtonUp()) return false;
        if (input->GetResult() == 1 && exchangeAsked) Exchange(input->okValue);
        input.reset();
        return true;
    }
    for (int i = 0; i < int(GetControlCount()); ++i) {
        if (!GetControl(i)->OnLButtonUp()) continue;
        if (i == 1) {
            BadukiSound("MiniCardGame\\b_click_01.wav");
            if (m_manager) m_manager->CloseWindow(kWindowId);
        } else if (i == 2) {
            BadukiSound("MiniCardGame\\b_click_01.wav");
            OpenExchangeInput(true);
        } else if (i == 3) {
            if (m_manager) m_manager->CloseWindow(kWindowId);
            LaunchBoardGame();
        }
        return true;
    }
    return false;
}

void CUIKavelBaduki::Update(float seconds) {
    if (m_active && input) {
        input->Update(seconds);
        if (input->GetResult() == 1) {
            if (exchangeAsked) Exchange(input->okValue);
            input.reset();
        } else if (input->GetResult() == 2) {
            input.reset();
        }
    }
    ShowGameMoney();
}

void CUIKavelBaduki::Show() {
    if (!LaidOut()) return;
    for (CUIControlBase* image : m_images) DrawControl(image);
    for (CUIControlBase* control : m_controls) DrawControl(control);
    if (input) input->Show();
}

void CUIKavelBaduki::OnModelChanged(int change) {
    if (change == itemmsg::kMoneyChanged && IsActive()) {
        SyncGameMoney();
    } else if (change == npcservice::kBoardGameBalance) {
        const NpcServiceBoard::Balance& balance = GetNpcServiceBoard().boardGame;
        OnBalanceAnswer(balance.code, balance.balance);
    } else if (change == npcservice::kBoardMoneyShown) {
        ShowBoardMoney();
    }
}
