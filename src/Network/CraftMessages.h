#pragma once
// The crafting messages of opcode group 0x23: gathering and processing notices of other players,
// the recipe list and recipe state, a production's start, progress, action items and result,
// processing at an NPC, the status update, the costume socket and booster notices and the
// transcendence confirmation.
#include "Network/Disposer.h"

#include <cstddef>
#include <cstdint>

enum CraftOpcode : uint32_t {
    kGatherNoticeOpcode = 0x2304,
    kGatherEndNoticeOpcode = 0x2305,
    kCraftRecipeListOpcode = 0x2307,
    kRecipeStateOpcode = 0x2308,
    kCraftStartOpcode = 0x230A,
    kCraftResultOpcode = 0x230B,
    kCraftProgressOpcode = 0x230C,
    kActionItemsOpcode = 0x230D,
    kProcessingOpcode = 0x2315,
    kProcessNoticeOpcode = 0x2316,
    kProcessEndNoticeOpcode = 0x2317,
    kCraftStatusOpcode = 0x2318,
    kSocketExpiredOpcode = 0x2319,
    kBoosterNoticeOpcode = 0x231A,
    kExtractionOpcode = 0x2309,
    kReinforceEquipOpcode = 0x230F,
    kSlotBoosterOpcode = 0x2310,
    kCostumeBoosterOpcode = 0x231D,
    kCostumeBoosterItemOpcode = 0x231E,
    kTranscendenceStoneOpcode = 0x231F,
    kSlotBooster2Opcode = 0x2320,
    kTranscendenceConfirmOpcode = 0x2322,
    // Read and not used: a processing kind with empty bodies both ways, and a costume answer.
    kProcess2312Opcode = 0x2312,
    kCostume2321Opcode = 0x2321,
    kWatchTimeOpcode = 0x1827,
};

// Answer sizes, each read within its block.
constexpr int32_t kRecipeListAnswerSize = 1602;
constexpr int32_t kRecipeStateAnswerSize = 13;
constexpr int32_t kCraftStartAnswerSize = 102;
constexpr int32_t kCraftResultAnswerSize = 70;
constexpr int32_t kActionItemsAnswerSize = 114;
constexpr int32_t kProcessingAnswerSize = 62;
constexpr int32_t kCostume2321AnswerSize = 73;
// The answers the processing windows keep whole.
constexpr size_t kExtractionAnswerSize = 1161;       // 0x2309
constexpr size_t kEquipReinforceAnswerSize = 34;        // 0x230F
constexpr size_t kSlotBoosterAnswerSize = 27;        // 0x2310 and 0x2320
constexpr size_t kCostumeBoosterAnswerSize = 27;     // 0x231D
constexpr size_t kCostumeBoosterItemAnswerSize = 73; // 0x231E
constexpr size_t kStoneAnswerSize = 82;              // 0x231F
// The action result's item entries read at most.
constexpr int kActionResultEntries = 10;

class NuvorItem;
// What the craft answers tell the windows that show them (the answer kept whole for the window where
// said).
namespace craft {
enum Change : int {
    kSocketImages = 500,   // the costume socket explanation (545): the board's costume
    kRecipeIds,            // kept whole (361)
    kRecipeState,          // kept whole (352)
    kProductionStarted,    // the recipe window spends its materials and shows its notice
    kGaugeSteps,           // kept whole (346)
    kGaugeAction,          // kept whole: action, step
    kGaugeActionResult,    // the value: the action's result
    kProductionResult,     // kept whole (348)
    kProcessingResult,     // kept whole (359)
    kWatchClock,           // the watch (345) reads the clock again
    kExtractionRefused,    // the extraction window (350) starts over
    kExtractionResult,     // kept whole
    kReinforceAnswer,      // kept whole (349)
    kSlotBoosterAnswer,    // kept whole (362)
    kCostumeBoosterAnswer, // kept whole (546)
    kCostumeBoosterItem,   // kept whole (546)
    kStoneAnswer,          // kept whole (569)
};
}  // namespace craft
struct CraftBoard {
    const NuvorItem* socketCostume = nullptr;  // valid while the window is told
};
CraftBoard& GetCraftBoard();

int Unflat_RecipeList(CProtocolData* packet);
int Unflat_RecipeState(CProtocolData* packet);
int Unflat_ProductionStart(CProtocolData* packet);
int Unflat_ProductionResult(CProtocolData* packet);
int Unflat_ProductionAction(CProtocolData* packet);
int Unflat_ProductionActionResult(CProtocolData* packet);
int Unflat_CraftProcessing(CProtocolData* packet);
int Unflat_WatchTime(CProtocolData* packet);
// The answers that go whole to the reinforcement windows: 350, 349, 362, 546 and 569.
int Unflat_Extraction(CProtocolData* packet);
int Unflat_ReinforceEquip(CProtocolData* packet);
int Unflat_SlotBooster(CProtocolData* packet);
int Unflat_CostumeBooster(CProtocolData* packet);
int Unflat_CostumeBoosterItem(CProtocolData* packet);
int Unflat_TranscendenceStone(CProtocolData* packet);

// The working pose of the local player while a production or processing runs, and its end.
void StartWorkingAnimation();
void EndWorkingAnimation();

void RegisterCraftProtocols(CDisposer& core);
