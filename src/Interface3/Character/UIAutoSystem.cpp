/*
 * Shows a challenge picture to the player, counts down from two minutes and sends back the typed
 * answer. A model change delivers the notice to SetChallenge, which restarts the clock and unpacks
 * the picture into a texture; Show draws it with a random tint. SubmitAnswer sends the text
 * together with the id of the latest notice, and a later model change brings the verdict. The base
 * class holds the challenge, answer and texts, while the derived form adds its layout, countdown
 * and placement.
 */
#include "Interface3/Character/UIAutoSystem.h"
#include "Network/ItemUseRequests.h"
#include "Network/ItemUseMessages.h"

#include "EngineLib/Src/render/CompressedBlock.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/EditControl.h"
#include "Interface/UIControlEditBox.h"
#include "Interface/UIControlListBox.h"
#include "Interface/UIControlTextBox.h"
#include "Interface/UIMgr.h"
#include "Interface3/MainInterface/HudHelpers.h"
#include "Network/Disposer.h"
#include "app/base/BugReport.h"
#include "platform/FileSystem.h"
#include "utility/LittleEndian.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// The failure dump is written once per run.
bool g_badImageReported = false;

}  // namespace

CUIAutoChallengeBase::CUIAutoChallengeBase(CUIMgr* manager, const char* layout)
    : CUIBase(kWindowId), m_manager(manager) {
    LoadLayout(layout);
}

CUIAutoChallengeBase::~CUIAutoChallengeBase() = default;

// The notice holds the challenge id at byte 0, the block length at byte 8 and the block itself
// from byte 12. Clock and texture are reset before anything is checked, so a bad notice leaves no
// earlier picture on screen.
bool CUIAutoChallengeBase::SetChallenge(const uint8_t* notice, size_t size) {
    m_elapsed = 0.0f;
    m_secondsLeft = 120;
    m_texture.reset();
    if (!notice || size < 12) return false;
    m_challengeId = le::U32(notice);
    auto texture = std::make_unique<NuvorTexture2>();
    texture->SetOwner(g_pNuvor3D, NuvorMultiRender::GetInstance());
    texture->SetDimensions(256, 128);
    // The block must lie in the notice and stay within the sizes a challenge picture needs.
    const uint32_t length = le::U32(notice + 8);
    const uint8_t* block = notice + 12;
    // The size was checked to be at least 12, so size - 12 cannot wrap: a notice of 512 bytes
    // allows a block of up to 500. The length tests must stay ahead of the read at block + 12,
    // which relies on them to stay inside the notice.
    if (length > kMaxBlock || length > size - 12 || length < CompressedBlockHolder::kHeaderSize ||
        le::U32(block + 12) > kMaxUnpacked)
        return false;
    CompressedBlockHolder image;
    if (!image.Load(block, length)) return false;
    if (!texture->LoadBoundedImage(image.m_Data, image.m_Size, kMaxSide)) {
        if (ReportsBadImages()) ReportBadImage(notice, image.m_Data, image.m_Size);
        return false;
    }
    // The member is set only after the picture has loaded, so DrawChallenge never meets a
    // half-filled texture.
    m_texture = std::move(texture);
    std::srand(unsigned(std::time(nullptr)));
    // Each colour part falls between 100 and 199; a remainder of 57 gives 157.
    m_red = uint8_t(std::rand() % 100 + 100);
    m_green = uint8_t(std::rand() % 100 + 100);
    m_alpha = 250;
    m_blue = uint8_t(std::rand() % 100 + 100);
    return true;
}

void CUIAutoChallengeBase::ReportBadImage(const uint8_t* notice, const uint8_t* image, uint32_t imageSize) {
    if (g_badImageReported) return;
    // The flag is set before the file is written, so a failed write is not tried again with the
    // next bad picture.
    g_badImageReported = true;
    // In the user's report folder, never the game folder; the image is at most kMaxUnpacked bytes.
    const std::string path = plat::UserDataDir() + "/error_confirm.dmp";
    bool written = false;
    if (FILE* file = plat::OpenFile(path, "wb")) {
        written = std::fwrite(image, 1, imageSize, file) == imageSize;
        // fclose stands first in the expression so that the file is closed even after a short
        // write. A failed close also counts as not written, and the report then goes out without
        // the file.
        written = std::fclose(file) == 0 && written;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%d %d %d", int32_t(le::U32(notice)), int32_t(le::U32(notice + 4)),
                  int32_t(le::U32(notice + 8)));
    SendBugReport(0, "ConvertBmp2Texture Fail", text, written ? path.c_str() : nullptr);
}

CUIControlEditBox* CUIAutoChallengeBase::EditBox(int index) const {
    return dynamic_cast<CUIControlEditBox*>(GetControl(index));
}

// True means the answer was sent, and the caller closes the window on it. Empty text is refused
// silently, while text longer than kMaxAnswer is cleared and a message posted.
bool CUIAutoChallengeBase::SubmitAnswer(int editIndex) {
    CUIControlEditBox* edit = EditBox(editIndex);
    if (!edit) return false;
    char text[EditTextInputClass::kTextSize] = {};
    edit->GetText(text);
    const size_t length = std::strlen(text);
    if (length == 0) return false;
    if (length > kMaxAnswer) {
        edit->SetText("");
        PostText(1900006, 9);
        return false;
    }
    // A failed send returns before the box is cleared, so the typed answer remains for another
    // try.
    if (SendAutoSystemAnswer(m_challengeId, g_pPlayerEntity ? g_pPlayerEntity->GetCharacterId() : 0,
                             std::string(text, length)) != 0)
        return false;
    if (EditControlClass* input = edit->GetInput()) input->ClearText();
    else edit->SetText("");
    return true;
}

// The result tells whether there is a picture and a control to hold it, so it is true even when no
// renderer exists and nothing is drawn. Without `whole`, only a fixed part of the texture is
// taken, starting 5 rows below its top.
bool CUIAutoChallengeBase::DrawChallenge(int controlIndex, bool whole) {
    CUIControlBase* place = GetControl(controlIndex);
    NuvorMultiRender* render = NuvorMultiRender::GetInstance();
    if (!m_texture || !m_texture->GetTexture() || !place) return false;
    if (!render) return true;
    gfx::Texture* texture = m_texture->GetTexture();
    const gfx::Rect source = whole ? gfx::Rect{0, 0, int(texture->Width()), int(texture->Height())} : gfx::Rect{0, 5, 256, 101};
    render->DrawTextureRectColor(texture, source, float(place->GetX()), float(place->GetY()), 2, GetTint(), 0.0f, 1.0f);
    return true;
}

void CUIAutoChallengeBase::Toggle() {
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->ToggleWindow(kWindowId);
}

void CUIAutoChallengeBase::PostText(int number, short type) { hud::ChatLine(hud::GameText(number), type); }

// With content 87 on, two texts are joined into a single chat line; otherwise one text is posted.
void CUIAutoChallengeBase::PostRefusedText() {
    if (hud::ContentOn(87)) hud::ChatLine(std::string(hud::GameText(5000072)) + hud::GameText(5000073), 9);
    else PostText(1900076, 9);
}

// ---------------------------------------------------------------- the older form

CUIAutoSystem::CUIAutoSystem(CUIMgr* manager) : CUIAutoChallengeBase(manager, "Auto_2.ui") {
    // Extra controls are accepted here, but fewer than seven leave the form unready and
    // unopenable.
    if (GetControlCount() < 7) {
        SetOpenable(false);
        return;
    }
    m_ready = true;
    MoveAndPlace(GetScreenWidth() / 2 - m_width / 2, GetScreenHeight() / 2 - m_height / 2);
    if (CUIControlEditBox* edit = EditBox(kEdit)) {
        edit->CreateInput(2, edit->GetX(), edit->GetY(), edit->GetWidth(), edit->GetHeight(), 160);
        edit->SetText("");
    }
    if (auto* rules = dynamic_cast<CUIControlListBox*>(GetControl(kRules))) {
        rules->SetLineSpacing(10);
        for (int number : {1900007, 1900011, 1900055, 1900056, 1900057, 1900058}) rules->AddString(hud::GameText(number), 13);
    }
}

void CUIAutoSystem::Activate() {
    CUIBase::Activate();
    if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) {
        ui->CloseWindow(42);
        ui->CloseWindow(30);
    }
    std::srand(unsigned(std::time(nullptr)));
    // Each coordinate is one or two quarters of the screen, chosen separately, which gives four
    // possible places. On a 1024 wide screen x is 256 or 512.
    const int x = (GetScreenWidth() / 4) * (1 + std::rand() % 2);
    const int y = (GetScreenHeight() / 4) * (1 + std::rand() % 2);
    MoveAndPlace(x, y);
}

void CUIAutoSystem::Update(float seconds) {
    m_elapsed += seconds;
    auto* countdown = dynamic_cast<CUIControlTextBox*>(GetControl(kCountdown));
    if (!countdown) return;
    // This tests the value from the previous update, so the line showing 0 is set once before the
    // close is requested.
    if (m_secondsLeft <= 0) {
        if (CUIMgr* ui = m_manager ? m_manager : CUIMgr::GetInstance()) ui->CloseWindowLater(kWindowId);
        return;
    }
    // The cast drops the fraction: 30.5 seconds elapsed shows 89, and 119.2 already shows 0, so
    // the next update asks for the close.
    m_secondsLeft = int(120.0f - m_elapsed);
    char line[256];
    std::snprintf(line, sizeof line, "%s : %d", hud::GameText(1900027), m_secondsLeft);
    countdown->SetText(line);
}

void CUIAutoSystem::Show() {
    ShowImagesAndControls();
    // The picture is drawn after the controls, otherwise they could cover it.
    DrawChallenge(kPicture, false);
}

bool CUIAutoSystem::OnLButtonDown() { return hud::PressAndStartDrag(*this, kTitle, m_dragX, m_dragY); }

bool CUIAutoSystem::OnMouseMove() { return DragByTitleButton(m_dragX, m_dragY); }

bool CUIAutoSystem::OnLButtonUp() {
    if (ReleasedControlIndex() != kSend) return false;
    hud::PlayUiSound("click.wav");
    // Only an answer that was really sent closes the window; a refused or unsent one keeps it
    // open.
    if (SubmitAnswer(kEdit)) Toggle();
    return false;
}

// Verdicts 1 to 3 only post a text and leave the window as it is, while 6 also toggles it. Other
// values do nothing, and the two further numbers are not used by this form.
void CUIAutoSystem::ShowVerdict(int result, uint32_t, uint32_t) {
    switch (result) {
        case 1:
        case 2:
        // Verdicts 1 to 3: texts 1900001 to 1900003.
        case 3: PostText(1900000 + result, 9); break;
        case 6:
            Toggle();
            PostRefusedText();
            break;
        default: break;
    }
}

// The verdict and count are read from the shared board, but the challenge comes as raw bytes kept
// for this window. If those bytes are empty, SetChallenge still restarts the clock and drops the
// old picture.
void CUIAutoChallengeBase::OnModelChanged(int change) {
    const itemuse::AutoSystemBoard& board = itemuse::GetAutoSystemBoard();
    switch (change) {
        case itemuse::kAutoVerdict: ShowVerdict(board.verdict, board.value, board.characterId); break;
        case itemuse::kAutoChallenge: {
            const std::span<const uint8_t> notice = screens::KeptAnswer(kWindowId, change);
            SetChallenge(notice.data(), notice.size());
            break;
        }
        case itemuse::kAutoCount: count = board.count; break;
        default: break;
    }
}
