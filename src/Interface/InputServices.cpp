/*
 * Turns mouse movement and held keys into camera rotation and walking. In mouse-look the cursor's
 * distance from an anchor becomes yaw and pitch, and the cursor is then put back on the anchor.
 * Keyboard walking builds a direction from the camera or the character's facing and sends a fresh
 * move target just ahead of the player on each frame with movement. The two meet in the camera's
 * yaw and in the keyboard mode flag, which also lets the left button start mouse-look. Scan code
 * translation stands apart and uses a fixed table.
 */
#include "Interface/InputServices.h"
#include "EntityObject/PvPBattlefieldState.h"

#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "Camera/HCamera.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/EditTextInput.h"
#include "Interface/GameKeyboard.h"
#include "Interface/InputDeviceClass.h"
#include "MiniGame/BaccaratData.h"
#include "PathFind/PathFindManager.h"
#include "app/state/ContentsManager.h"
#include "app/state/NuvorSystem.h"
#include "platform/EditWindow.h"
#include "platform/Window.h"
#include "utility/Angles.h"

#include <cmath>

PlayerCommandHandlerClass* gPlayerCommandHandler = nullptr;

PlayerCommandHandlerClass::PlayerCommandHandlerClass() {
    gPlayerCommandHandler = this;
    plat::MainWindow::GetCursorClientPos(m_anchorX, m_anchorY);
}

PlayerCommandHandlerClass::~PlayerCommandHandlerClass() {
    // A handler made later has already taken the pointer, so destroying an older one must not
    // clear it.
    if (gPlayerCommandHandler == this) gPlayerCommandHandler = nullptr;
}

void PlayerCommandHandlerClass::Pitch(int delta) {
    m_pitchStep = float(delta) * kStepScale;
    HCamera* camera = HCamera::GetInstance();
    if (!camera) return;
    // Moving down lowers the pitch: a delta of 10 makes a step of 2.5 and takes off 0.01625.
    camera->pitch -= m_pitchStep * kPitchRate;
    // Only the direction of the drag is held back: a pitch already past a limit may come back.
    if (m_pitchStep < 0.0f && camera->pitch > kHighestPitch) camera->pitch = kHighestPitch;
    if (m_pitchStep > 0.0f && camera->pitch < kLowestPitch) camera->pitch = kLowestPitch;
}

void PlayerCommandHandlerClass::Yaw(int delta) {
    m_yawStep = float(delta) * kStepScale;
    if (HCamera* camera = HCamera::GetInstance()) camera->yaw += m_yawStep * kYawRate;
}

bool PlayerCommandHandlerClass::IsMouseLookActive() {
    HCamera* camera = HCamera::GetInstance();
    InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!camera || !camera->mouseLook || !input) return false;
    return input->m_RButton || (KeyboardControlOn() && input->m_LButton);
}

void PlayerCommandHandlerClass::Update() {
    InputDeviceClass* input = InputDeviceClass::GetInstance();
    HCamera* camera = HCamera::GetInstance();
    if (m_enabled == 1 && input) {
        const bool looking = IsMouseLookActive();
        // Outside mouse-look the anchor follows the cursor, so the first looking frame measures
        // only the movement since then and the camera does not jump.
        if (!looking) {
            m_anchorX = input->m_MouseX;
            m_anchorY = input->m_MouseY;
        } else {
            if (input->m_MouseX != m_anchorX) {
                Yaw(input->m_MouseX - m_anchorX);
                // The stored position goes back together with the real cursor below; otherwise the
                // same offset could be turned into rotation again.
                input->m_MouseX = m_anchorX;
            }
            if (input->m_MouseY != m_anchorY) {
                Pitch(input->m_MouseY - m_anchorY);
                input->m_MouseY = m_anchorY;
            }
            // The cursor stays where the mouse-look began.
            plat::MainWindow::SetCursorClientPos(input->m_MouseX, input->m_MouseY);
        }
    }
    // The angles are wrapped even when the handler is disabled or no mouse-look is active.
    if (!camera) return;
    const float a = WrapAngle(camera->angles.x), b = WrapAngle(camera->angles.y);
    if (g_pSceneGraph) g_pSceneGraph->SetEntityAngles(camera, a, b, camera->angles.z);
    else camera->angles = Vector3(a, b, camera->angles.z);
}

bool KeyboardControlOn() {
    CUserCtrlManager* control = CUserCtrlManager::GetInstance();
    return control && control->keyboardControl;
}

void CUserCtrlManager::Update(float dt) {
    KeyStateMapClass* keys = GetKeyStateMap();
    EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance();
    if (!keyboardControl || !pool || !keys) return;
    const plat::WindowHandle main = plat::MainWindow::Handle();
    // Without the main window's focus the keys belong to something else. The press is forgotten,
    // so walking starts as a new press when the focus returns.
    if (!main || plat::GetKeyboardFocus() != main) {
        pressTime = 0.0f;
        carriedOffset = Vector3();
        moving = false;
        foldOffset = false;
        return;
    }
    controlHeld = keys->IsDown(dik::kLCtrl);
    moving = false;
    // Unlike a lost focus, this and the next two returns keep pressTime and carriedOffset, so the
    // same press goes on afterwards.
    if (keys->IsDown(dik::kLAlt) || keys->IsDown(dik::kRAlt)) return;
    // A baccarat round holds the keys (the services with baccarat tables only).
    if (const CContentsManager* contents = CContentsManager::GetInstance();
        contents && (contents->IsContentEnabled(30) || contents->IsContentEnabled(31)) && (g_pBaccaratData && g_pBaccaratData->IsPlaying()))
        return;
    if (EditTextInputClass* chat = pool->GetCurrentInput(); chat && chat->IsActive()) return;
    CPlayer* player = g_pPlayerEntity;
    HCamera* camera = HCamera::GetInstance();
    NuvorCamera* view = camera ? camera->GetEngineCamera() : nullptr;
    if (!player || !view) return;
    gfx::Vector3 d = view->GetDirection();
    d.Normalize();
    InputDeviceClass* input = InputDeviceClass::GetInstance();
    const bool leftHeld = input && input->m_LButton, rightHeld = input && input->m_RButton;
    Vector3 forward, right;
    // The direction has length 1, so 0.984 means about 80 degrees below the horizon, where little
    // is left of its horizontal part to steer by.
    if ((camera->mouseLook && leftHeld && player->GetState() != 0x60015) || -d.y >= 0.984f) {
        // Looking steeply down (or steering with the left button) walks along the character's facing.
        const float yaw = player->GetFacing();
        forward = Vector3(std::sin(yaw), 0.0f, std::cos(yaw));
        right = Vector3(std::cos(yaw), 0.0f, -std::sin(yaw));
    } else {
        forward = Vector3(d.x, 0.0f, d.z);
        forward.Normalize();
        // A quarter turn about the vertical axis: forward (0, 0, 1) gives right (1, 0, 0), the
        // same as the facing branch at yaw 0.
        right = Vector3(forward.z, 0.0f, -forward.x);
        right.Normalize();
    }
    Vector3 v;
    const bool keysLocked = (player->GetTypeWord() & 0x400) && player->GetSkillSlots().HasAffect(567);
    // While locked, v stays zero and A and D do not turn the camera either.
    if (!keysLocked) {
        auto add = [&v](const Vector3& w, float sign) {
            v.x += w.x * sign;
            v.y += w.y * sign;
            v.z += w.z * sign;
        };
        bool turned = false;
        // W assigns while the other keys add, so it has to come first or it would wipe out their
        // part.
        if (keys->IsDown(dik::kW)) v = forward;
        if (keys->IsDown(dik::kQ)) add(right, -1.0f);
        if (keys->IsDown(dik::kE)) add(right, 1.0f);
        if (keys->IsDown(dik::kS)) add(forward, -1.0f);
        if (keys->IsDown(dik::kA)) {
            // With the right button held, A and D step sideways like Q and E; otherwise they turn
            // the camera, by about 0.094 radians in 0.1 seconds.
            if (rightHeld) add(right, -1.0f);
            else camera->yaw -= dt * kTurnRate, turned = true;
        }
        if (keys->IsDown(dik::kD)) {
            if (rightHeld) add(right, 1.0f);
            else camera->yaw += dt * kTurnRate, turned = true;
        }
        // Keeps the yaw within one full turn and keeps its sign: 6.5 becomes about 0.217.
        if (turned) camera->yaw = std::fmod(camera->yaw, 1.5707963f * 4.0f);
    }
    // Two keys together walk no faster than one, since only the direction of the sum is kept.
    v.Normalize();
    NuvorSystemClass* clock = NuvorSystemClass::GetInstance();
    const float seconds = clock ? float(clock->StepTime) : dt;
    const float speed = player->GetMoveSpeed() * seconds;
    const Vector3 step(v.x * speed, v.y * speed, v.z * speed);
    // The target lies half a step beyond this frame's distance, so a steady walk does not run out
    // before the next one: speed 200 over 0.05 seconds is a step of 10 and a target 15 ahead.
    Vector3 ahead(step.x * kLookAhead, step.y * kLookAhead, step.z * kLookAhead);
    // No stop order is sent here; the press is reset and the last short target stands.
    if (step.Length() == 0.0f) {
        pressTime = 0.0f;
        carriedOffset = Vector3();
        moving = false;
        foldOffset = false;
        return;
    }
    turnFlag = false;
    // Has to come before the target is computed. Clearing the sum and the flag keeps the same
    // distance from being added twice; the sum then starts again from the enlarged offset.
    if (foldOffset) {
        ahead = Vector3(ahead.x + carriedOffset.x, ahead.y + carriedOffset.y, ahead.z + carriedOffset.z);
        carriedOffset = Vector3();
        foldOffset = false;
    }
    Vector3 target(player->position.x + ahead.x, player->position.y + ahead.y, player->position.z + ahead.z);
    // The honor battlefield holds a walk toward the other side at the team's gate.
    Vector3 direction = ahead;
    direction.Normalize();
    const float from[3] = {player->position.x, player->position.y, player->position.z};
    const float toward[3] = {direction.x, direction.y, direction.z};
    float gate[3];
    // The gate replaces the whole target, and does so before the ground snap so that the gate
    // point is set on the ground too.
    if (PvPBattlefieldState::ClampMoveTarget(from, toward, gate)) target = Vector3(gate[0], gate[1], gate[2]);
    if (PhysicsClass* physics = PhysicsClass::GetInstance()) physics->SnapToGround(player->key, target, nullptr, 100);
    // The last argument is 2 on the first frame of a press and 1 afterwards, so pressTime may grow
    // only after this call.
    player->SetMoveTarget(target.x, target.y, target.z, 1, pressTime == 0.0f ? 2 : 1);
    pressTime += dt;
    moving = true;
    carriedOffset = Vector3(carriedOffset.x + ahead.x, carriedOffset.y + ahead.y, carriedOffset.z + ahead.z);
    // A path still being followed would compete with the keys for the player's movement.
    if (PathFindManager* paths = PathFindManager::GetInstance()) paths->CancelPath();
}

namespace {
// Set-1 scan code -> key number.
constexpr uint8_t kScanToKey[128] = {
    0,   27,  '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '-', '=', 127, 9,            // 0x00
    'q', 'w', 'e', 'r', 't', 'y', 'u', 'i', 'o', 'p', '[', ']', 13,  133, 'a', 's',         // 0x10
    'd', 'f', 'g', 'h', 'j', 'k', 'l', ';', '\'', '`', 134, '\\', 'z', 'x', 'c', 'v',    // 0x20
    'b', 'n', 'm', ',', '.', '/', 134, '*', 132, 32,  208, 135, 136, 137, 138, 139,         // 0x30
    140, 141, 142, 143, 144, 207, 0,   151, 128, 150, '-', 130, '5', 131, '+', 152,         // 0x40
    129, 149, 147, 148, 0,   0,   0,   145, 146, 0,   0,   0,   0,   0,   0,   0,           // 0x50
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,           // 0x60
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,           // 0x70
};
}  // namespace

int KeyboardManagerClass::ScanCodeToKey(intptr_t lParam) {
    const uint32_t scan = (uint32_t(lParam) >> 16) & 0xFF;
    // The mask lets through values up to 255 but the table has 128 entries. An lParam of
    // 0x001E0001 has scan code 0x1E and gives 'a'.
    return scan > 127 ? 0 : kScanToKey[scan];
}
