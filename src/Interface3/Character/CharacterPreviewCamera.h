#pragma once
// The character preview camera shared by the costume preview (340) and the style windows (248,
// 343): a per-race eye and look-at point, held buttons that turn the model and step the camera in
// and out, and the player copy with id 0 those windows show through a snapshot target.
#include <cstdint>

class CPlayer;
class EntityObjectClass;
class NuvorTexture2;

struct PreviewView {
    float eye[3];
    float look[3];
};

// The camera tables by race-and-sex index (0..16; anything else is "unknown").
enum class PreviewTable { kCostume, kStyleShop, kStyleCoupon };
PreviewView GetPreviewView(PreviewTable table, int raceSexIndex);

// The race-and-sex index of an entity's model (its template's race code); -1 when unknown.
int PreviewRaceSexIndex(const EntityObjectClass* entity);
// Male flag of a race-and-sex index; keeps the previous value for an unknown index.
bool PreviewIsMale(int raceSexIndex, bool previous);

struct CharacterPreviewCamera {
    static constexpr int kMaxZoomSteps = 17;
    static constexpr float kStepSeconds = 0.1f;
    static constexpr float kTurnStep = 0.2f;

    int zoomSteps = 0;
    float lastStepTime = 0.0f;
    float eye[3] = {}, look[3] = {}, rotation[3] = {};
    bool zoomIn = false, zoomOut = false, turnPlus = false, turnMinus = false;
    bool male = false;

    // Eye and look-at from a table row; rotation 0; buttons released; no steps taken.
    void Reset(const PreviewView& view);
    void ReleaseButtons();
    float ZStep() const { return male ? 15.5f : 13.5f; }
    float YStep() const { return male ? 5.6f : 4.0f; }
    // The zoom step of one update at time now (seconds).
    void StepZoom(float now);
    // Pressing a turn button when zoomed in far: three steps out at once.
    void ThreeStepsOut();
    // One update's turn (no wrap).
    void Turn();
};

// The player copy of the preview windows: the player entity with id 0 in the scene graph, made from
// the local player's look. standAtOrigin: the style windows' place (the world origin, angles 0);
// otherwise 500 below the player with the player's angles. Null without a player or scene.
CPlayer* CreatePlayerCopy(bool standAtOrigin);
void RemovePlayerCopy();
// A closing preview window gives back its picture and its snapshot target.
void ReleasePreviewPicture(NuvorTexture2* picture, int snapshotTarget);
// The copy keeps playing the given idle animation, looped.
void KeepPreviewIdle(CPlayer* copy, int animation);
