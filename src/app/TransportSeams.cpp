// The game's side of the transport's callbacks. Every program built on the game compiles this file
// in (an interface source of the game library), so the seam is installed before main in the client,
// the tests, the benchmarks and the tools alike.
#include "Network/NuvorID.h"
#include "Network/TransportCallbacks.h"
#include "EntityObject/PlayerEntity.h"
#include "Interface/UIMsgBoxMgr.h"
#include "app/ContentsManager.h"
#include "devtools/TestManager.h"
#include "tables/TextMgr.h"

#include <string>

namespace {

void ShowTransportCriticalError(uint32_t textCode) {
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance())
        boxes->ShowCriticalError(NuvorID2(0x10000, textCode), -1, -1);
}

void ShowTransportProtocolError(int firstText, int secondText, const char* suffix) {
    CTextMgr* texts = CTextMgr::GetInstance();
    std::string first = texts ? texts->GetText(firstText) : "";
    const std::string second = texts ? texts->GetText(secondText) : "";
    first += suffix;
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return;
    CUICriticalMsgBox* box = boxes->CreateCriticalBox(NuvorID2(0x10000, 0));
    box->SetMessage(first, 13);
    if (!second.empty()) box->SetMessage(second, 13);
    box->Activate();
}

bool TransportContentEnabled(int number) {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(number);
}

bool TransportInGame() { return g_pPlayerEntity != nullptr; }

void TransportMessageSeen(bool sent, uint32_t opcode) {
    nft::TestManager& harness = nft::TestManager::Instance();
    if (harness.IsEnabled()) harness.OnMessage(nft::TestMessage{"net", sent, opcode});
}

[[maybe_unused]] const bool g_transportSeamsInstalled = [] {
    net::TransportCallbacks callbacks;
    callbacks.showCriticalError = &ShowTransportCriticalError;
    callbacks.showProtocolError = &ShowTransportProtocolError;
    callbacks.contentEnabled = &TransportContentEnabled;
    callbacks.inGame = &TransportInGame;
    callbacks.messageSeen = &TransportMessageSeen;
    net::SetTransportCallbacks(callbacks);
    return true;
}();

}  // namespace
