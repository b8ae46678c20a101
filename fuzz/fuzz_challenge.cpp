// Feeds arbitrary image challenge notices (0x142B bodies) to window 257 (on its layout from the game
// folder scripts/fuzz-seeds.sh lays beside the seed folders, ".game"): the packed block is checked
// and unpacked and the image read, without a device to make the texture. Nothing may be read outside
// the notice, and no picture may come of it here. Bytes past the notice's 8012 are the person's side:
// the first the verdict the server answers, the rest the answer typed and sent with the window's button;
// the window then counts down, is drawn and shows the verdict.
#include "FuzzGameFolder.h"
#include "Interface/EditTextInput.h"
#include "Interface/InputDeviceClass.h"
#include "Interface/InputServices.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIControlEditBox.h"
#include "Interface3/Character/UIAutoSystem.h"
#include "platform/FileSystem.h"
#include "platform/Window.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const std::string game = fuzzkit::SeedGameFolder(*argc, *argv, "bitmaps/interface4/ui/auto_2.ui");
    if (!game.empty()) plat::SetGameFolderOverride(game);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The answer's edit box needs the input pool and a (headless) main window to make its edit window.
    static plat::WindowHandle main = [] {
        setenv("KAVEL_HEADLESS", "1", 1);
        plat::MainWindow::UseHeadless(true);
        return plat::MainWindow::Create("fuzz", 640, 480, &plat::DefWindowProcedure);
    }();
    static InputDeviceClass* input = new InputDeviceClass();
    static CMouseHandler* mouse = new CMouseHandler();
    static KeyboardManagerClass* keyboard = new KeyboardManagerClass();
    static EditTextInputPoolClass* pool = new EditTextInputPoolClass();
    static CUIAutoSystem* window = new CUIAutoSystem(nullptr);
    (void)main, (void)mouse, (void)keyboard, (void)pool;
    // The notice as the network layer hands it over: exactly its 8012 bytes.
    const size_t noticeBytes = size < CUIAutoChallengeBase::kNoticeSize ? size : CUIAutoChallengeBase::kNoticeSize;
    std::vector<uint8_t> notice(data, data + noticeBytes);
    notice.resize(CUIAutoChallengeBase::kNoticeSize);
    if (window->SetChallenge(notice.data(), notice.size()) || window->GetTexture()) __builtin_trap();
    if (size <= noticeBytes) return 0;
    const uint8_t verdict = data[noticeBytes];
    const std::string answer(reinterpret_cast<const char*>(data) + noticeBytes + 1, size - noticeBytes - 1);
    window->Activate();
    window->Update(float(verdict % 8) * 20.0f);
    window->Show();
    if (auto* edit = dynamic_cast<CUIControlEditBox*>(window->GetControl(CUIAutoSystem::kEdit)))
        edit->SetText(answer.substr(0, answer.find('\0')).c_str());
    if (CUIControlBase* send = window->GetControl(CUIAutoSystem::kSend)) {
        input->m_MouseX = send->GetX() + 2;
        input->m_MouseY = send->GetY() + 2;
        window->OnMouseMove();
        window->OnLButtonDown();
        window->OnLButtonUp();
    }
    window->ShowVerdict(verdict, 0, 0);
    window->Deactivate();
    return 0;
}
