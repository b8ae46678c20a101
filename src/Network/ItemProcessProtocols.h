#pragma once
// The item-processing messages of opcode group 0x23 that the item manager sends: the socket
// information of one item (0x2311).
#include "Network/Disposer.h"

#include <cstdint>

constexpr uint32_t RCM_ITEM_PROCESS = 0x2311;

// What the socket answer tells the socket explanations (this window and the costume one, 545): an
// item's sockets are known, and a window that waits for them opens.
namespace itemprocess {
constexpr int kSocketExplainWindow = 367;
enum Change : int { kSocketsArrived = 940 };
}  // namespace itemprocess

// Packs the socket request {owner value, item type, item id} as type, id and the local character id.
int Flat_ItemProcess(CProtocolData* packet, const void* argumentBlock);
// The 59-byte socket answer: result 0 stores the sockets, else the processing error; the request lock
// is freed in every case. 1 for a short body.
int Unflat_ItemProcess(CProtocolData* body);

void RegisterItemProcessProtocols(CDisposer& core);
