#include "EntityObject/ItemPet.h"

#include "Actor/SceneGraph.h"
#include "EntityManager/EntityFactory.h"
#include "EntityObject/EntityClasses.h"
#include "EntityObject/PlayerEntity.h"
#include "app/ContentsManager.h"
#include "app/base/ConsoleVariables.h"
#include "app/NuvorSystem.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<ItemPetEntity*>& Waiting() {
    static std::vector<ItemPetEntity*> pets;
    return pets;
}

bool PetsEnabled() {
    CContentsManager* contents = CContentsManager::GetInstance();
    return GetCVarValue("PET_TEST_ENABLE") != 0.0 || (contents && contents->IsContentEnabled(4));
}

void RemoveNow(ItemPetEntity* pet) {
    if (g_pSceneGraph) g_pSceneGraph->RemoveEntity(pet);
    if (CEntityFactory* factory = CEntityFactory::GetInstance())
        factory->ReleaseEntity(pet);
    else
        delete pet;
}

}  // namespace

void RemoveItemPet(CPlayer* owner, bool deferred, bool dying) {
    if (!owner || !owner->itemPet || !PetsEnabled()) return;
    ItemPetEntity* pet = owner->itemPet;
    owner->itemPet = nullptr;
    pet->dyingFlag = dying ? 1 : 0;
    if (deferred) {
        pet->removalTime = float(FrameClockNow());
        Waiting().push_back(pet);
        return;
    }
    RemoveNow(pet);
}

void UpdateDeferredPetRemovals() {
    std::vector<ItemPetEntity*>& pets = Waiting();
    if (pets.empty()) return;
    const float now = float(FrameClockNow());
    std::vector<ItemPetEntity*> due;
    pets.erase(std::remove_if(pets.begin(), pets.end(),
                              [&](ItemPetEntity* pet) {
                                  if (now - pet->removalTime <= kItemPetRemovalDelay) return false;
                                  due.push_back(pet);
                                  return true;
                              }),
               pets.end());
    for (ItemPetEntity* pet : due) RemoveNow(pet);
}

void RemoveAllDeferredPets() {
    std::vector<ItemPetEntity*> pets;
    pets.swap(Waiting());
    for (ItemPetEntity* pet : pets) RemoveNow(pet);
}
