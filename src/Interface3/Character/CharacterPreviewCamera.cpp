/*
 * Supplies what the character preview windows share: a start view by race and sex index, a camera
 * that zooms in counted steps and turns, and one copy of the player in the scene. The copy has
 * entity id 0, and that id is how it is found, reused and removed. The scene graph holds the copy,
 * while windows only borrow the pointer. A window creates the copy, resets the camera from the
 * table, steps it while buttons are held, and finally releases picture and copy.
 */
#include "Interface3/Character/CharacterPreviewCamera.h"

#include "Actor/NuvorActor.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorMainRender.h"
#include "EngineLib/Src/render/NuvorTexture2.h"
#include "EntityManager/EntityAppearRecord.h"
#include "EntityManager/EntityScriptManager.h"
#include "EntityManager/EntityScripts.h"
#include "EntityObject/PlayerEntity.h"
#include "item/EquipManager.h"

namespace {

constexpr PreviewView kDefaultView{{0, 100, 320}, {0, 100, 0}};

// The table matters only for indices 8, 9, 12, 13 and 14; the rest share one view. Index 12 has
// its own row for the style shop and the default elsewhere. Unlisted indices, -1 included, get the
// default too.
PreviewView PreviewRow(int index, PreviewTable table) {
    switch (index) {
        case 1: case 7: return {{0, 120, 300}, {0, 110, 0}};
        case 2: return {{20, 100, 330}, {20, 100, 0}};
        case 3: return {{0, 130, 310}, {0, 120, 0}};
        case 4: return {{-5, 100, 320}, {-5, 100, 0}};
        case 5: return {{-5, 130, 300}, {-5, 120, 0}};
        case 6: return {{-7, 100, 340}, {-7, 100, 0}};
        case 8: return table == PreviewTable::kCostume ? PreviewView{{0, 115, 410}, {0, 125, 0}} : PreviewView{{0, 150, 350}, {0, 140, 0}};
        case 9: return table == PreviewTable::kCostume ? PreviewView{{0, 115, 400}, {0, 115, 0}} : PreviewView{{0, 150, 310}, {0, 150, 0}};
        case 10: return {{0, 110, 320}, {0, 110, 0}};
        case 11: return {{0, 120, 300}, {0, 120, 0}};
        case 12: return table == PreviewTable::kStyleShop ? PreviewView{{0, 85, 300}, {0, 85, 0}} : kDefaultView;
        case 13: case 14:
            if (table == PreviewTable::kStyleShop) return {{0, 130, 320}, {0, 135, 0}};
            if (table == PreviewTable::kStyleCoupon) return {{0, 110, 300}, {0, 110, 0}};
            return kDefaultView;
        case 16: return {{0, 110, 300}, {0, 110, 0}};
        default: return kDefaultView;
    }
}

}  // namespace

PreviewView GetPreviewView(PreviewTable table, int raceSexIndex) { return PreviewRow(raceSexIndex, table); }

// Gives -1 when the entity, the script manager or the script is absent; GetPreviewView and
// PreviewIsMale both accept that value.
int PreviewRaceSexIndex(const EntityObjectClass* entity) {
    EntityScriptManager* scripts = EntityScriptManager::GetInstance();
    const CEntityScript* script = entity && scripts ? scripts->FindScript(entity->GetTypeWord()) : nullptr;
    return script ? GetCharacterTypeIndex(script->characterTypeCode()) : -1;
}

// Even numbers are not enough to tell: 12, 14 and 16 give false and 15 gives true. Outside 0 to 16
// the previous answer is kept.
bool PreviewIsMale(int index, bool previous) {
    switch (index) {
        case 0: case 2: case 4: case 6: case 8: case 10: case 15: return true;
        default: return index >= 0 && index <= 16 ? false : previous;
    }
}

void CharacterPreviewCamera::ReleaseButtons() { zoomIn = zoomOut = turnPlus = turnMinus = false; }

void CharacterPreviewCamera::Reset(const PreviewView& view) {
    for (int i = 0; i < 3; ++i) {
        eye[i] = view.eye[i];
        look[i] = view.look[i];
        rotation[i] = 0.0f;
    }
    ReleaseButtons();
    zoomSteps = 0;
    lastStepTime = 0.0f;
}

// zoomSteps counts the steps by which eye and look differ from the start view, so each change of
// them must change the count. Eye and look rise by the same amount, which keeps their height
// difference. A step waits until kStepSeconds have passed since the last one, and at either end
// the held flag is dropped.
void CharacterPreviewCamera::StepZoom(float now) {
    if (zoomIn) {
        if (zoomSteps > kMaxZoomSteps - 1) {
            zoomIn = false;
        } else if (now - lastStepTime >= kStepSeconds) {
            eye[2] -= ZStep();
            eye[1] += YStep();
            look[1] += YStep();
            ++zoomSteps;
            lastStepTime = now;
        }
    }
    if (zoomOut) {
        if (zoomSteps <= 0) {
            zoomOut = false;
        } else if (now - lastStepTime >= kStepSeconds) {
            eye[2] += ZStep();
            eye[1] -= YStep();
            look[1] -= YStep();
            --zoomSteps;
            lastStepTime = now;
        }
    }
}

// Equals three outward steps of StepZoom, but without its timer or range test; a count of 5
// becomes 2.
void CharacterPreviewCamera::ThreeStepsOut() {
    eye[2] += 3.0f * ZStep();
    eye[1] -= 3.0f * YStep();
    look[1] -= 3.0f * YStep();
    zoomSteps -= 3;
}

// The angle changes once per call, so the turning speed follows the call rate. Both flags together
// cancel out.
void CharacterPreviewCamera::Turn() {
    if (turnPlus) rotation[1] += kTurnStep;
    if (turnMinus) rotation[1] -= kTurnStep;
}

CPlayer* CreatePlayerCopy(bool standAtOrigin) {
    CPlayer* player = g_pPlayerEntity;
    if (!player || !g_pSceneGraph) return nullptr;
    // An existing copy is returned as it stands, whatever standAtOrigin says. To show a changed
    // appearance, RemovePlayerCopy has to come first.
    if (auto* copy = dynamic_cast<CPlayer*>(g_pSceneGraph->FindPlayerById(0))) return copy;
    EntityAppearRecord record;
    record.key = EntityKey(player->modelTypeWord ? player->modelTypeWord : player->key.type, 0);
    if (!standAtOrigin) {
        record.position = player->position;
        // Kept 500 units below the player, out of the way of the real character; at the origin the
        // record's default position and angles stay.
        record.position.y -= 500.0f;
        record.angles = player->angles;
    }
    record.life = record.maxLife = player->GetMaxLife();
    record.mana = record.maxMana = player->GetMaxMana();
    record.level = int16_t(player->GetLevel());
    record.appearanceCode = player->appearanceCode;
    record.styleVariant = player->styleVariant;
    record.styleByte = uint8_t(player->stylePart);
    record.styleVariantByte = uint8_t(player->stylePartVariant);
    record.startState = 0x60006;
    g_pSceneGraph->AddNetEntity(&record, nullptr);
    // AddNetEntity returns nothing used here, so the copy is looked up by its id, and null is
    // returned if it was not added.
    auto* copy = dynamic_cast<CPlayer*>(g_pSceneGraph->FindPlayerById(0));
    // The copy is a picture, not a character of the world.
    if (copy) copy->previewOnly = 1;
    return copy;
}

// Pointers obtained from CreatePlayerCopy must not be used after this, in any window, since all of
// them share the one copy.
void RemovePlayerCopy() {
    if (!g_pSceneGraph) return;
    if (EntityObjectClass* copy = g_pSceneGraph->FindPlayerById(0)) g_pSceneGraph->DeleteNetEntity(copy->key);
}

// The picture object stays with the caller; only its texture is released. The render target is
// released even when picture is null.
void ReleasePreviewPicture(NuvorTexture2* picture, int snapshotTarget) {
    if (picture) picture->ReleaseTexture();
    if (g_pNuvor3D)
        if (NuvorMainRender* render = g_pNuvor3D->GetMainRender()) render->ReleasePreviewTarget(snapshotTarget);
}

void KeepPreviewIdle(CPlayer* copy, int animation) {
    NuvorActorClass* actor = copy ? copy->GetActor() : nullptr;
    // Set only on a difference, so this can be called every frame without setting the running
    // animation again.
    if (actor && actor->GetAnimation() != animation) actor->SetAnimation(animation, true, 1);
}
