/*
 * Runs character creation as two sheets that share g_ChosenCharacterType. The choice sheet writes
 * the type word and opens the matching pop-up; the scene sheet reads it in Enter to pick the clip,
 * model, camera and standing place, and again for each zoom step and for the create request. A
 * sent request sets m_requestSent, which blocks mouse input until an answer handler clears it or
 * Update finds the network lock gone. Zooming overwrites the frame's own camera placement, so it
 * has to be undone before the scene is left.
 */
#include "Sheet3/PlayerCreateSheet.h"

#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "EntityManager/ClientWorld.h"
#include "Frame/DocFrameManager.h"
#include "Frame/FogTestOverlay.h"
#include "Frame/GateDocFrame.h"
#include "Interface/EditControl.h"
#include "Interface/InputDeviceClass.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Interface3/MainInterface/PlayerDisplay.h"
#include "Actor/NuvorActor.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityObject.h"
#include "Network/Disposer.h"
#include "Network/NetLocker.h"
#include "Network/login_func.h"
#include "Sheet3/AviTexturePlayer.h"
#include "Sheet3/SelectPlayerSheetClass3.h"
#include "Sheet3/UICreateCharSel.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/NuvorSystem.h"
#include "app/WinMain.h"
#include "platform/FileSystem.h"
#include "platform/Window.h"
#include "item/EquipManager.h"
#include "tables/TextMgr.h"

#include <algorithm>


namespace {

constexpr const char* kSource = "Sheet3/PlayerCreateSheet";
constexpr int kMissingSelectLine = 873;
// Race 0x40's eye moves over this many steps.
constexpr float kSlidingSteps = 60.0f;

std::string CreateText(int number) {
    CTextMgr* texts = CTextMgr::GetInstance();
    const char* text = texts ? texts->GetText(number) : nullptr;
    return text ? std::string(text) : std::string();
}

NuvorCamera* SceneCamera() { return g_pNuvor3D ? g_pNuvor3D->GetCamera() : nullptr; }

int CursorX() {
    InputDeviceClass* input = InputDeviceClass::GetInstance();
    return input ? input->m_MouseX : 0;
}

// Null when there is no frame manager, no such sheet, or the sheet found is of another class;
// callers check for it.
SelectPlayerSheetClass3* SelectSheet() {
    DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance();
    return frames ? dynamic_cast<SelectPlayerSheetClass3*>(frames->FindSheet(SHEET_SELECT_PLAYER)) : nullptr;
}

void PostSheet(int id) {
    if (DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance()) frames->RequestSheet(id, 1);
}

// The race scenes in the order their bits are tested.
const PlayerCreateSheet::RaceScene kRaceScenes[] = {
    {0x01, 7, 15, 16, {0.0f, 1.5f, 4.0f}, 60},
    {0x02, 8, 17, 18, {0.0f, 1.5f, 4.0f}, 60},
    {0x04, 9, 19, 20, {1.1f, 1.5f, 4.0f}, 50},
    {0x08, 10, 21, 22, {1.1f, 1.5f, 4.0f}, 60},
    {0x80, 11, 23, 24, {2.1f, 2.2f, 4.0f}, 60},
    {0x20, 12, 25, 26, {-0.2f, 2.0f, -3.5f}, 60},
    {0x10, 13, 27, 28, {3.3f, 2.4f, -2.29f}, 60},
    {0x40, 14, 30, 32, {0.0f, 0.0f, 0.0f}, 60, 31, 29},
};

}  // namespace

// Takes the race from bits 8 to 15 and returns the first row sharing a bit with it. For 0x380B8
// the shift gives 0x380, the cast keeps 0x80, and the row for 0x80 is returned. Words outside
// 0x30000 to 0x3FFFF, and words with no race bit set, give null, which callers treat as having no
// scene.
const PlayerCreateSheet::RaceScene* PlayerCreateSheet::FindRaceScene(uint32_t typeWord) {
    if (typeWord < 0x30000 || typeWord > 0x3FFFF) return nullptr;
    const uint8_t race = uint8_t(typeWord >> 8);
    for (const RaceScene& scene : kRaceScenes)
        if (race & scene.raceBit) return &scene;
    return nullptr;
}

PlayerCreateSheet::PlayerCreateSheet(GateDocFrameClass2* frame) : SheetClass(SHEET_PLAYER_CREATE), m_frame(frame) {
    m_window = std::make_unique<CUICreateChar>(this);
    m_preview = std::make_unique<PlayerDisplayClass>(0.0f, 0.0f, 0.0f, frame);
}

PlayerCreateSheet::~PlayerCreateSheet() = default;

// The eye is computed from the step count rather than moved along, so zooming in and out again
// leaves no rounding drift. With a start eye it lies on the line between two placements: 0 steps
// is the start, 30 the middle, 60 the end. Otherwise it is the base plus whole steps; a step of
// (0, 1.5, 4) taken 10 times adds (0, 15, 40).
gfx::Vector3 PlayerCreateSheet::EyeAt(const RaceScene& race, int steps) const {
    if (race.startEye >= 0 && m_frame) {
        const gfx::Vector3& from = m_frame->GetPlacement(race.startEye);
        const gfx::Vector3& to = m_frame->GetPlacement(race.endEye);
        return from + (to - from) * (float(steps) / kSlidingSteps);
    }
    return m_zoomBase + race.zoomStep * float(steps);
}

// Reads the position back from the frame's placements, so a zoom has to store the new eye there
// before calling this.
void PlayerCreateSheet::PlaceCamera(const RaceScene& race) {
    if (!m_frame) return;
    if (NuvorCamera* camera = SceneCamera())
        camera->SetViewFromAngles(m_frame->GetPlacement(race.cameraPosition), m_frame->GetPlacement(race.cameraAngles));
}

void PlayerCreateSheet::Enter() {
    SceneRequest.Reset();
    const uint32_t type = g_ChosenCharacterType;
    StartVideo(type);
    if (m_window) m_window->SetCharacterType(type);
    // Only a player's type word makes a model.
    if (EntityKey(type, 0).Kind() == EntityKinds::kPlayer) m_preview->UpdatePlayer(type, 0, nullptr);
    else m_preview->ReleaseActor();
    if (const RaceScene* race = FindRaceScene(type); race && m_frame) {
        // A race with a sliding eye is entered at the start of its slide, since its camera
        // placement is rewritten by the zoom.
        const int eye = race->startEye >= 0 ? race->startEye : race->cameraPosition;
        const gfx::Vector3 centre = m_frame->GetPlacement(eye);
        if (g_pClientWorld) g_pClientWorld->EnterAt(centre.x, centre.y, centre.z, 0);
        // Only at zero steps does the placement still hold the unzoomed eye. Taking the base later
        // would add the zoom already made a second time.
        if (m_zoomSteps == 0) m_zoomBase = m_frame->GetPlacement(race->cameraPosition);
        PlaceCamera(*race);
        const gfx::Vector3 spot = m_frame->DropToGround(m_frame->GetPlacement(race->spot));
        m_preview->homePos = m_preview->shownPos = spot;
        m_rotation = race->startEye >= 0 ? gfx::Vector3(0.0f, 2.25f, 0.0f) : gfx::Vector3();
    }
    m_preview->SetAnimState(0);
    m_zoomStart = GetPerformanceTime();
    if (m_frame) m_frame->SettleScene(m_preview->shownPos);
}

// Builds the clip's path from the renderer's root folder, or from the game folder when there is no
// renderer. A type word without a code gives an empty path, which StartVideo takes as no clip.
std::string PlayerCreateSheet::VideoPath(uint32_t typeWord) {
    // Codes of the kinds table only: nothing of the file name comes from elsewhere.
    const std::string code = CharInfoCode(typeWord);
    if (code.empty()) return {};
    const std::string root = g_pNuvor3D ? g_pNuvor3D->GetRootPath() : plat::GameFolder();
    return root + "\\avi\\" + code + ".avi";
}

// Drops the previous clip first, so m_video is null on each early return. The other methods read a
// null m_video as no clip being up, which lets the scene and its input through.
void PlayerCreateSheet::StartVideo(uint32_t typeWord) {
    StopVideo();
    if (ClientLoginInfo.ShowMovie != 1) return;
    const std::string path = VideoPath(typeWord);
    if (path.empty()) return;
    m_video = std::make_unique<CAviTexturePlayer>(g_pNuvor3D, 1, 0);
    // A clip that does not open leaves the scene to show at once.
    if (!m_video->Open(path.c_str())) m_video.reset();
}

void PlayerCreateSheet::StopVideo() { m_video.reset(); }

void PlayerCreateSheet::DrawVideo() {
    m_video->CopyFrameToTexture();
    NuvorCamera* camera = SceneCamera();
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    const int w = m_video->GetVideoWidth(), h = m_video->GetVideoHeight();
    if (camera && batcher && m_video->GetTexture()) {
        // Held until the draw call returns, so another holder of this lock cannot touch the frame
        // in the middle of it.
        std::lock_guard<std::recursive_mutex> hold(m_video->GetFrameLock());
        // Centres the clip by its own size: a 640 wide clip in a 1024 wide viewport starts at 512
        // - 320 = 192. A clip larger than the viewport gets a negative start and overhangs both
        // sides equally.
        const float x = float(int(camera->GetViewportWidth()) / 2 - w / 2);
        const float y = float(int(camera->GetViewportHeight()) / 2 - h / 2);
        batcher->DrawTextureRectEx(m_video->GetTexture()->GetTexture(), gfx::Rect{0, 0, w, h}, x, y, 2, 0.0f,
                                   m_video->GetDrawScale());
    }
    // Stays in force until Render runs without a playing clip and shows the scene again.
    if (m_frame) m_frame->SetSceneHidden(true);
}

void PlayerCreateSheet::Leave() {
    if (m_window)
        if (EditControlClass* input = m_window->GetNameInput()) input->EndInput();
}

// Only arms the zoom; HeldZoom makes the steps once kHeldZoomDelay has passed since this time.
// Clearing the other direction keeps the two flags from being set together.
void PlayerCreateSheet::StartZoomIn() {
    m_zoomingIn = true;
    m_zoomingOut = false;
    m_zoomStart = GetPerformanceTime();
}

void PlayerCreateSheet::StartZoomOut() {
    m_zoomingOut = true;
    m_zoomingIn = false;
    m_zoomStart = GetPerformanceTime();
}

// Makes one step and stores the eye in the frame's placement. The check is made before the step,
// so a limit of 60 still allows a step at count 60 and the count ends at 61. For the sliding race
// that last step uses count 60, which is exactly the end eye.
void PlayerCreateSheet::ZoomIn() {
    const RaceScene* race = FindRaceScene(g_ChosenCharacterType);
    if (!race || !m_frame || m_zoomSteps > race->zoomLimit) return;
    if (m_zoomSteps == 0 && race->startEye < 0) m_zoomBase = m_frame->GetPlacement(race->cameraPosition);
    // Race 0x40: the eye for the count before the step.
    m_frame->Placement(race->cameraPosition) = EyeAt(*race, race->startEye >= 0 ? m_zoomSteps : m_zoomSteps + 1);
    ++m_zoomSteps;
    PlaceCamera(*race);
}

// Counts down first and then places the eye for the new count, so reaching 0 writes the original
// eye back into the placement.
void PlayerCreateSheet::ZoomOut() {
    const RaceScene* race = FindRaceScene(g_ChosenCharacterType);
    if (!race || !m_frame || m_zoomSteps <= 0) return;
    --m_zoomSteps;
    m_frame->Placement(race->cameraPosition) = EyeAt(*race, m_zoomSteps);
    PlaceCamera(*race);
}

// Walks back step by step instead of just clearing the count, because the zoomed eye sits in the
// frame's placement and has to be restored there. Call it while g_ChosenCharacterType still names
// the zoomed race, since ZoomOut looks the race up anew.
void PlayerCreateSheet::ResetZoom() {
    while (m_zoomSteps > 0) ZoomOut();
    m_zoomingIn = m_zoomingOut = false;
    m_rotation = gfx::Vector3();
    m_zoomSteps = 0;
}

// Render calls this once a frame, and after the delay each call makes one step, so the speed of a
// held zoom follows the frame rate. The flag drops by itself at the end of the range or, when
// zooming in, if the type has no scene.
void PlayerCreateSheet::HeldZoom() {
    const RaceScene* race = FindRaceScene(g_ChosenCharacterType);
    const bool due = GetPerformanceTime() - m_zoomStart >= kHeldZoomDelay;
    if (m_zoomingIn) {
        if (!race || m_zoomSteps > race->zoomLimit) m_zoomingIn = false;
        else if (due) ZoomIn();
    } else if (m_zoomingOut) {
        if (m_zoomSteps <= 0) m_zoomingOut = false;
        else if (due) ZoomOut();
    }
}

namespace {
// Null until the preview has an entity with an actor, for example after Enter released the model
// for a type word that is not a player's.
NuvorActorInstance* PreviewInstance(PlayerDisplayClass& preview) {
    EntityObjectClass* entity = preview.actor;
    return entity && entity->actor ? entity->actor->GetActorInstance() : nullptr;
}
}  // namespace

// Wraps around at both ends, so -1 selects the last variant and kFirstVariantCount selects 0. The
// number is stored even when no model is there to change, because RequestCreate sends the stored
// one.
void PlayerCreateSheet::SetFirstVariant(int n) {
    if (n < 0) n = kFirstVariantCount - 1;
    else if (n >= kFirstVariantCount) n = 0;
    const int old = m_firstVariant;
    m_firstVariant = n;
    if (CEquipManager* equipment = CEquipManager::GetInstance())
        if (NuvorActorInstance* instance = PreviewInstance(*m_preview))
            equipment->ChangeFirstStyleVariant(m_preview->actor, instance, old, n);
}

void PlayerCreateSheet::SetSecondVariant(int n) {
    if (n < 0) n = kSecondVariantCount - 1;
    else if (n >= kSecondVariantCount) n = 0;
    // Kept before the overwrite because the equipment manager is given both the variant to replace
    // and the new one.
    const int old = m_secondVariant;
    m_secondVariant = n;
    if (CEquipManager* equipment = CEquipManager::GetInstance())
        if (NuvorActorInstance* instance = PreviewInstance(*m_preview))
            equipment->ChangeStyleVariant(m_preview->actor, instance, old, n);
}

// Sends the name, type, variants and start location once; further calls while an answer is pending
// only reset the zoom. A result other than 0 leaves m_requestSent false, so the player can press
// again. The name is cut to kNameCopyMax bytes.
void PlayerCreateSheet::RequestCreate() {
    if (!m_requestSent) {
        m_name = m_window ? m_window->GetNameBuffer() : std::string();
        // Only a request that went out waits for its answer; its lock expiring frees the screen.
        if (SendCharCreate(m_name.substr(0, kNameCopyMax), g_ChosenCharacterType, uint8_t(m_firstVariant),
                           uint8_t(m_secondVariant), uint32_t(m_startLocation)) == 0) {
            m_requestSent = true;
            if (g_pNetLocker) g_pNetLocker->Lock(RCM_CHAR_CREATE);
        }
    }
    ResetZoom();
}

// Puts the variants back to 0 so that the next character starts from the first styles. The zoom is
// undone here too, while the type word is still the one that was zoomed.
void PlayerCreateSheet::GoToChoice() {
    PostSheet(SHEET_PLAYER_CREATE2);
    m_firstVariant = m_secondVariant = 0;
    StopVideo();
    ResetZoom();
}

// Without a selection sheet nothing is requested and this sheet stays.
void PlayerCreateSheet::BackToSelection() {
    SelectPlayerSheetClass3* select = SelectSheet();
    if (!select) return;
    select->waiting = false;
    PostSheet(SHEET_SELECT_PLAYER);
}

void PlayerCreateSheet::OnCreateSucceeded() {
    m_requestSent = false;
    if (SelectPlayerSheetClass3* select = SelectSheet()) select->waiting = false;
    else NuvorException(10, "", "no function info", kSource, kMissingSelectLine);
    PostSheet(SHEET_SELECT_PLAYER);
    m_firstVariant = m_secondVariant = 0;
    StopVideo();
}

// Maps an answer code to a text number; 40 and -190 share a text, as do 42 and -192. An unlisted
// code gets the same text as an answer that never came.
int PlayerCreateSheet::CreateFailureText(int32_t code) {
    switch (code) {
        case 16: return 209;
        case 40: case -190: return 211;
        case 42: case -192: return 213;
        case -100: return 1000001;
        default: return kLostAnswerText;
    }
}

void PlayerCreateSheet::OnCreateFailed(int32_t code) {
    ShowMessage(CreateText(CreateFailureText(code)));
    // Keeps Update from also reporting this request as lost once its lock is gone.
    m_requestSent = false;
}

void PlayerCreateSheet::ShowMessage(const std::string& text) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    // A server repeating a refusal stacks no box: the box that says it stands.
    if (boxes && boxes->FindSameBox(kMessageWindow, kMessageKind, 0, 0, 0, text.c_str())) return;
    CUIMsgBox* box = boxes ? boxes->ShowMsgBox(kMessageWindow, kMessageKind, 0, 0, 0, 0, 0, 0, text.c_str(), true, false,
                                               kMessageValue)
                           : nullptr;
    // Centred from the finished box's own size: a box 300 wide on a 1024 wide screen goes to 512 -
    // 150 = 362.
    if (box) box->MoveTo(CUIBase::GetScreenWidth() / 2 - box->GetWidth() / 2,
                         CUIBase::GetScreenHeight() / 2 - box->GetHeight() / 2, 'r');
}

uint16_t PlayerCreateSheet::Update(double stepSeconds) {
    if (m_requestSent) {
        if (m_window) m_window->Update(float(stepSeconds));
        // The answer never came: its lock expired, the player may try again.
        if (!g_pNetLocker || !g_pNetLocker->IsLocked(RCM_CHAR_CREATE)) {
            m_requestSent = false;
            ShowMessage(CreateText(kLostAnswerText));
        }
    }
    // The clip's end stops it as a click does.
    if (m_video && m_video->IsPlaying() && m_video->Update(0) == 0)
        plat::PostWindowMessage(g_hMainWnd, plat::WM_LBUTTONUP, 0, 0);
    if (m_window) m_window->Update(float(stepSeconds));
    SelectPlayerSheetClass3::StepLocalModeKeys(m_fogKeyHeld, stepSeconds);
    return 0;
}

// Draws either the clip or the scene with its window. The held zoom comes first so that this frame
// already uses the moved camera.
void PlayerCreateSheet::Render(double) {
    HeldZoom();
    if (m_video && m_video->IsPlaying()) {
        DrawVideo();
    } else {
        if (m_frame) m_frame->SetSceneHidden(false);
        m_preview->ShowMoved(m_move.x, m_move.y, m_move.z, m_rotation.x, m_rotation.y, m_rotation.z);
        // The move is an offset for one frame and is cleared after use, while m_rotation is kept
        // and builds up.
        m_move = gfx::Vector3();
        // Flushed between the two so that the window's drawing comes after the model's.
        if (g_pNuvor3D) g_pNuvor3D->FlushFrame(false);
        if (m_window) m_window->Show();
    }
    SelectPlayerSheetClass3::DrawLocalModeTexts(3);
}

// Ends a clip and reports the press as used, so it does not also hit a control of the window
// hidden behind the clip. In a normal click the press ends the clip and the release then goes to
// the window. While a request is pending it returns false and the handlers refuse the press
// themselves.
bool PlayerCreateSheet::VideoTakesPress() {
    if (m_requestSent || !m_video) return false;
    StopVideo();
    return true;
}

bool PlayerCreateSheet::OnLButtonDown() {
    if (VideoTakesPress()) return true;
    return !m_requestSent && m_window && m_window->OnLButtonDown();
}

bool PlayerCreateSheet::OnLButtonUp() {
    if (VideoTakesPress()) return true;
    return !m_requestSent && m_window && m_window->OnLButtonUp();
}

// Turning the model starts only when the window accepts the press. The cursor is noted here so
// that the first move is compared with the press and not with an older drag.
bool PlayerCreateSheet::OnRButtonDown() {
    if (VideoTakesPress()) return true;
    if (m_requestSent || !m_window || !m_window->OnRButtonDown()) return false;
    m_mouseRotating = true;
    m_lastCursorX = CursorX();
    return true;
}

bool PlayerCreateSheet::OnRButtonUp() {
    if (VideoTakesPress()) return true;
    if (m_requestSent || !m_window || !m_window->OnRButtonUp()) return false;
    m_mouseRotating = false;
    return true;
}

bool PlayerCreateSheet::OnMouseMove() {
    if (m_requestSent || !m_window || m_video) return false;
    const bool taken = m_window->OnMouseMove();
    if (m_mouseRotating) {
        const int x = CursorX();
        // Only the direction counts, not the distance: from 400, a move to 401 and one to 450 both
        // subtract a single kMouseRotateStep, and a move left adds one.
        m_rotation.y += x > m_lastCursorX ? -kMouseRotateStep : kMouseRotateStep;
        m_lastCursorX = x;
    }
    return taken;
}

// Each wheel event makes one step whatever its size, inwards for 1 and above, outwards for the
// rest. It cancels a held zoom first, so that the two do not work against each other.
bool PlayerCreateSheet::OnMouseWheel(int delta) {
    if (m_requestSent || !m_window) return false;
    m_zoomingIn = m_zoomingOut = false;
    if (delta < 1) ZoomOut();
    else ZoomIn();
    return m_window->OnMouseWheel(delta);
}

// ---- sheet 10 ----

const PlayerCreateSheet2::PopUpFile PlayerCreateSheet2::kPopUps[15] = {
    {0x30180, "\\bitmaps\\interface4\\UI\\CreateCharacter_popup_Hm.ui"},
    {0x30104, "\\bitmaps\\interface4\\UI\\CreateCharacter_popup_Hw.ui"},
    {0x30288, "\\bitmaps\\interface4\\UI\\CreateCharacter_popup_Em.ui"},
    {0x3020C, "\\bitmaps\\interface4\\UI\\CreateCharacter_popup_Ew.ui"},
    {0x30490, "\\bitmaps\\interface4\\UI\\CreateCharacter_popup_HEm.ui"},
    {0x30414, "\\bitmaps\\interface4\\UI\\CreateCharacter_popup_HEw.ui"},
    {0x30898, "\\bitmaps\\interface4\\UI\\CreateCharacter_popup_Dm.ui"},
    {0x3081C, "\\bitmaps\\interface4\\UI\\CreateCharacter_popup_Dw.ui"},
    {0x380B8, "\\bitmaps\\interface4\\UI\\CreateCharacter_popup_DKm.ui"},
    {0x3803C, "\\bitmaps\\interface4\\UI\\CreateCharacter_popup_DKw.ui"},
    {0x320A8, "\\bitmaps\\interface4\\UI\\CreateCharacter_popup_DEm.ui"},
    {0x3202C, "\\bitmaps\\interface4\\UI\\CreateCharacter_popup_DEw.ui"},
    {0x310A0, "\\bitmaps\\interface4\\UI\\CreateCharacter_popup_Gm.ui"},
    {0x31024, "\\bitmaps\\interface4\\UI\\CreateCharacter_popup_Gw.ui"},
    {0x34034, "\\bitmaps\\interface4\\UI\\createcharacter_popup_trinity.ui"},
};

// Starts with no type chosen and builds each pop-up at the index of its kPopUps row, which
// GetPopUp relies on.
PlayerCreateSheet2::PlayerCreateSheet2(GateDocFrameClass2*) : SheetClass(SHEET_PLAYER_CREATE2) {
    g_ChosenCharacterType = 0;
    m_window = std::make_unique<CUICreateCharSel>(this);
    m_window->Activate();
    for (size_t i = 0; i < std::size(kPopUps); ++i)
        m_popUps[i] = std::make_unique<CUICharInfoPopUp>(this, kPopUps[i].typeWord, kPopUps[i].layout);
}

PlayerCreateSheet2::~PlayerCreateSheet2() = default;

// Compares the whole type word, unlike FindRaceScene, which looks at the race bits alone: 0x30180
// finds the first row, while 0x30181 finds none. Callers have to expect null.
CUICharInfoPopUp* PlayerCreateSheet2::GetPopUp(uint32_t typeWord) const {
    for (size_t i = 0; i < std::size(kPopUps); ++i)
        if (kPopUps[i].typeWord == typeWord) return m_popUps[i].get();
    return nullptr;
}

// Gives the mouse back to the choice window. The handlers ask it first, and a pop-up left active
// from the last visit would still pass Render's check.
void PlayerCreateSheet2::Enter() {
    m_window->Reset();
    m_window->Activate();
    for (auto& popUp : m_popUps) popUp->Deactivate();
}

uint16_t PlayerCreateSheet2::Update(double stepSeconds) {
    m_window->Update(float(stepSeconds));
    return 0;
}

// The pop-up is drawn after the choice window and so lies over it. It needs a chosen type and both
// an active pop-up and a window that is still shown.
void PlayerCreateSheet2::Render(double) {
    m_window->Show();
    CUICharInfoPopUp* popUp = GetPopUp(m_window->GetChosen());
    if (m_window->GetChosen() != 0 && popUp && popUp->IsActive() && m_window->IsShown()) popUp->Show();
}

// An active choice window takes the press alone, even when it returns false; the pop-up gets input
// only after OnLButtonUp has deactivated the window.
bool PlayerCreateSheet2::OnLButtonDown() {
    if (m_window->IsActive()) return m_window->OnLButtonDown();
    CUICharInfoPopUp* popUp = ChosenPopUp();
    return popUp && popUp->OnLButtonDown();
}

bool PlayerCreateSheet2::OnMouseMove() {
    if (m_window->IsActive()) return m_window->OnMouseMove();
    CUICharInfoPopUp* popUp = ChosenPopUp();
    return popUp && popUp->OnMouseMove();
}

bool PlayerCreateSheet2::OnLButtonUp() {
    if (m_window->IsActive()) {
        if (!m_window->OnLButtonUp()) return false;
        // Done for each release the window accepts, so the shared type follows its choice even
        // when no pop-up belongs to it.
        SetChosenType(m_window->GetChosen());
        // A kind chosen: its pop-up takes over from the choice window. A type word without a
        // pop-up changes nothing.
        if (CUICharInfoPopUp* popUp = ChosenPopUp()) {
            m_window->Deactivate();
            popUp->Activate();
        }
        return true;
    }
    CUICharInfoPopUp* popUp = ChosenPopUp();
    return popUp && popUp->OnLButtonUp();
}

// The word stored here is what the scene sheet later shows, zooms by and sends to the server.
void PlayerCreateSheet2::SetChosenType(uint32_t typeWord) {
    g_ChosenCharacterType = typeWord;
    m_choiceTime = GetPerformanceTime();
}

// Passes no type along: the scene sheet's Enter reads g_ChosenCharacterType, so the choice has to
// be stored before this.
void PlayerCreateSheet2::GoToScene() { PostSheet(SHEET_PLAYER_CREATE); }
