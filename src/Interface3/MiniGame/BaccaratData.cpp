#include "Interface3/MiniGame/BaccaratData.h"

#include "app/ContentsManager.h"

CUIBaccaratData g_BaccaratData;

bool BaccaratModelExists() {
    const CContentsManager* contents = CContentsManager::GetInstance();
    return contents && (contents->IsContentEnabled(30) || contents->IsContentEnabled(31) ||
                        contents->IsContentEnabled(32));
}

bool BaccaratGameInProgress() { return BaccaratModelExists() && g_BaccaratData.IsPlaying(); }
