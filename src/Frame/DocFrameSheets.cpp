/*
 * Runs the out-of-game frames, in which one sheet at a time is updated, drawn and given the mouse.
 * A sheet is switched by posting to the shared SceneRequest, which the next frame step turns into
 * a ChangeSheet call. UpdateSheetFrame handles that request first, then lets a throttled network
 * step decide whether messages and the sheet's own update run. Mouse events reach the message
 * boxes before the sheet, so a blocking box can keep left clicks and moves from it. The builder
 * frame is a smaller variant with its own sheet manager.
 */
#include "Frame/DocFrame.h"

#include "EngineLib/Src/actor/ActorBillboard.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "Frame/DocFrameManager.h"
#include "Frame/SheetManager.h"
#include "Interface/EditTextInput.h"
#include "EntityObject/MouseHandler.h"
#include "Interface/UIIMEManager.h"
#include "Interface/UIMsgBoxMgr.h"
#include "Network/Disposer.h"
#include "Network/NetGameFunction.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/DebugLogs.h"
#include "app/GameClientManager.h"
#include "app/state/NuvorSystem.h"
#include "app/base/ConsoleVariables.h"

void DocFrameClass::ProcessSheetRequest() {
    SheetManagerClass* sheets = GetSheetManager();
    DocFrameManagerClass2* frames = DocFrameManagerClass2::GetInstance();
    // Leaves before the fade when the pending request is not a sheet change, so other requests
    // stay untouched.
    if (!sheets || !frames || !SceneRequest.IsSheetChange()) return;
    // The old sheet goes out fully dark.
    if (sheets->GetCurrentSheet()) frames->FadeOut();
    int sheetId = SHEET_NONE, flags = 0;
    if (frames->TakeSheetRequest(sheetId, flags)) sheets->ChangeSheet(sheetId, flags);
}

// Turns the "rate" setting into network steps per second, held between 30 and 72. A rate of 2500
// gives 31.25 steps, one every 0.032 s; anything under 2400 gives 30 and anything from 5760 up
// gives 72.
double DocFrameClass::NetworkStepRate(double rate) {
    double steps = rate * 0.0125;
    // The negated test matters: every comparison with NaN is false, so a plain "steps < 30.0"
    // would let NaN through.
    if (!(steps >= 30.0)) steps = 30.0;  // also a rate that is not a number
    if (steps >= 72.0) steps = 72.0;
    return steps;
}

void DocFrameClass::NetworkStepClock(double stepSeconds) {
    NuvorSystemClass* clock = NuvorSystemClass::GetInstance();
    if (!clock) return;
    clock->NetStepClock += stepSeconds;
    // If the clock now stands before the last step's mark, the difference would be negative and no
    // step would come due until it caught up.
    if (clock->NetStepLast > clock->NetStepClock) clock->NetStepLast = 0.0;
}

// Call it once per frame, because each call adds stepSeconds to the shared clock. Without a clock
// every frame counts as a step.
bool DocFrameClass::NetworkStepDue(double stepSeconds) {
    NuvorSystemClass* clock = NuvorSystemClass::GetInstance();
    if (!clock) return true;
    NetworkStepClock(stepSeconds);
    const char* rateText = GetCVarString("rate");
    const double rate = rateText && *rateText ? GetCVarValue("rate") : 2500.0;
    if (clock->NetStepClock - clock->NetStepLast < 1.0 / NetworkStepRate(rate)) return false;
    // The mark moves to the current time, so overshoot is not carried over: at rate 2500 with
    // 0.010 s frames, a step comes every fourth frame, 0.040 s apart.
    clock->NetStepLast = clock->NetStepClock;
    return true;
}

void DocFrameClass::UpdateSheetFrame(int entrySheetId, double stepSeconds) {
    SheetManagerClass* sheets = GetSheetManager();
    if (!sheets) return;
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->Update(float(stepSeconds));
    // The entry sheet, unless a request for the server choice is waiting.
    if (!sheets->GetCurrentSheet() && GetCVarValue("LOCALMODE") == 0.0 && SceneRequest.sheetId != SHEET_SELECT_SERVER)
        SceneRequest.PostSheet(entrySheetId, 1);
    // Handled before the throttle, so an entry sheet posted just above is taken up in this same
    // frame.
    if (SceneRequest.code != 0) ProcessSheetRequest();
    // Message boxes and sheet changes run every frame; everything below waits for a due step.
    if (!NetworkStepDue(stepSeconds)) return;
    if (CDisposer* core = CDisposer::GetInstance()) {
        core->ProcessNetwork(GetFrameId());
        core->FlushSend();
    }
    // Fetched again after the network work, since the sheet may have changed since the check
    // above.
    if (SheetClass* sheet = sheets->GetCurrentSheet()) sheet->Update(stepSeconds);
}

// Call order is paint order: later layers cover earlier ones.
void DocFrameClass::RenderSheetFrame(double stepSeconds) {
    SheetManagerClass* sheets = GetSheetManager();
    if (SheetClass* sheet = sheets ? sheets->GetCurrentSheet() : nullptr) sheet->Render(stepSeconds);
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->Render();
    // Then the engine's actor billboards over the sheet.
    if (ActorBillboard* billboards = g_pNuvor3D ? g_pNuvor3D->GetActorBillboard() : nullptr) billboards->Draw();
    if (g_pConsoleManager) g_pConsoleManager->Draw();
    CUIIMEManager::FrameStep();
}

namespace {
SheetClass* CurrentSheetOf(const DocFrameClass& frame) {
    SheetManagerClass* sheets = frame.GetSheetManager();
    return sheets ? sheets->GetCurrentSheet() : nullptr;
}
bool InputBlocked() {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    return boxes && boxes->IsBlocking();
}
// Resets the mark at the start of an event, so a click taken during an earlier one is not mistaken
// for this one.
void ClearClickTaken() {
    if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->interfaceTookClick = 0;
}
}  // namespace

void DocFrameClass::RouteLButtonDown() {
    ClearClickTaken();
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->RouteLButtonDown();
    // Asked only after the boxes have had the press, so it reflects the state they are in
    // afterwards.
    if (InputBlocked()) return;
    // The edit box under the cursor is marked; its release there gives it the keyboard.
    if (EditTextInputPoolClass* inputs = EditTextInputPoolClass::GetInstance()) inputs->PressInputsUnderCursor();
    if (SheetClass* sheet = CurrentSheetOf(*this)) sheet->OnLButtonDown();
}

void DocFrameClass::RouteLButtonUp() {
    ClearClickTaken();
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->RouteLButtonUp();
    if (InputBlocked()) return;
    if (SheetClass* sheet = CurrentSheetOf(*this)) sheet->OnLButtonUp();
}

void DocFrameClass::RouteLButtonDblClk() {
    ClearClickTaken();
    if (InputBlocked()) return;
    if (SheetClass* sheet = CurrentSheetOf(*this)) sheet->OnLButtonDblClk();
}

void DocFrameClass::RouteMouseMove() {
    ClearClickTaken();
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->RouteMouseMove();
    if (InputBlocked()) return;
    if (SheetClass* sheet = CurrentSheetOf(*this)) sheet->OnMouseMove();
}

// Wheel steps go straight to the sheet: no box is consulted and the click mark stays as it was.
void DocFrameClass::RouteMouseWheel(int steps) {
    if (SheetClass* sheet = CurrentSheetOf(*this)) sheet->OnMouseWheel(steps);
}

void DocFrameClass::RouteRButtonDown() {
    ClearClickTaken();
    if (SheetClass* sheet = CurrentSheetOf(*this)) sheet->OnRButtonDown();
}

void DocFrameClass::RouteRButtonUp() {
    ClearClickTaken();
    if (SheetClass* sheet = CurrentSheetOf(*this)) sheet->OnRButtonUp();
}

// The frame owns this manager from construction to destruction, so its methods use it without a
// null check.
BuilderDocFrameClass2::BuilderDocFrameClass2() : m_pSheets(new SheetManagerClass()) {}

BuilderDocFrameClass2::~BuilderDocFrameClass2() { delete m_pSheets; }

void BuilderDocFrameClass2::Input(double stepSeconds) {
    if (SceneRequest.IsSheetChange()) {
        m_pSheets->ChangeSheet(SceneRequest.sheetId, SceneRequest.value);
        // Without the reset the same sheet change would run again on every Input.
        SceneRequest.Reset();
    }
    if (SheetClass* sheet = m_pSheets->GetCurrentSheet()) sheet->Process(stepSeconds);
}

void BuilderDocFrameClass2::Update(double stepSeconds) {
    if (SheetClass* sheet = m_pSheets->GetCurrentSheet()) sheet->Update(stepSeconds);
}

void BuilderDocFrameClass2::Display(double stepSeconds) {
    if (SheetClass* sheet = m_pSheets->GetCurrentSheet()) sheet->Render(stepSeconds);
}

// Waits for ChosenCharacterId to be set, then asks for the loading sheet. Local mode has no server
// to wait for and goes on at once.
void ConnectGameSheetClass2::Process(double stepSeconds) {
    if (GetCVarValue("LOCALMODE") == 0.0 && ChosenCharacterId == 0) {
        if (m_GaveUp) return;
        m_Waited += float(stepSeconds);
        if (m_Waited < kGiveUpSeconds) return;
        // The character never came: one box, then the client quits.
        m_GaveUp = true;
        if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance())
            boxes->ShowCriticalError(CriticalError{NuvorID2(0x10000, 2001), -1, -1});
        // Raises the countdown only when none is running, so a quit already under way keeps its
        // value.
        if (g_QuitCountdown < 1) g_QuitCountdown = 1;
        return;
    }
    if (Nuvor3D* root = g_pNuvor3D)
        if (NuvorSoundSystem* sound = root->GetSoundSystem()) sound->StopAllSounds();
    SceneRequest.PostSheet(SHEET_LOADING, 1);
}
