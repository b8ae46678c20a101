/*
 * Gives the message handlers thin access to texts, chat, scene, physics, sound and network core,
 * mostly testing for a missing singleton so that callers need not. Lookups then give null and
 * actions do nothing. Readers such as VecAt and KeyAt do not check the length themselves, so the
 * handler must do that first. Requests are gathered in a Request and leave through its Send.
 */
#include "Network/WorldMessageKit.h"
#include "Network/MessagePlaces.h"

#include "Actor/Physics.h"
#include "Actor/SceneGraph.h"
#include "EngineLib/Src/render/NuvorSoundSystem.h"
#include "EntityObject/PlayerEntity.h"
#include "EntityObject/MsgRoute.h"
#include "Network/Disposer.h"
#include "app/state/ClientLoginInfo.h"
#include "app/state/ContentsManager.h"
#include "item/ItemRequestBlock.h"
#include "item/NuvorItemManager.h"
#include "tables/TextMgr.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

namespace worldmsg {

const char* Text(int number) { return NuvorItemManager::Text(number); }

void Post(const std::string& text, short type) { NuvorItemManager::PostLine(text, type); }

// Without the text table, or when formatting fails, the argument itself comes back, so the caller
// still has something to show.
std::string Format(int number, const std::string& arg) {
    CTextMgr* texts = CTextMgr::GetInstance();
    char out[512];
    if (!texts || !texts->FormatText(number, out, sizeof(out), "%s", arg.c_str())) return arg;
    return out;
}

bool TestClient() { return ClientLoginInfo.TestClient == 1; }

EntityObjectClass* Find(const EntityKey& key) { return g_pSceneGraph ? g_pSceneGraph->FindEntity(key) : nullptr; }

NetEntityClass2* FindNet(const EntityKey& key) { return dynamic_cast<NetEntityClass2*>(Find(key)); }

// The local player is tried first, so he is found even while there is no scene graph.
CPlayer* FindPlayer(uint32_t id) {
    if (g_pPlayerEntity && g_pPlayerEntity->GetId() == id) return g_pPlayerEntity;
    return g_pSceneGraph ? dynamic_cast<CPlayer*>(g_pSceneGraph->FindPlayerById(id)) : nullptr;
}

NuvorItemSlotManager* LocalSlots() { return g_pPlayerEntity ? g_pPlayerEntity->GetItemSlotManager() : nullptr; }

bool IsLocal(const EntityKey& key) { return g_pPlayerEntity && g_pPlayerEntity->key == key; }

// The position is a by-value copy that SnapToGround adjusts; without physics it comes back
// unchanged.
Vector3 Grounded(const EntityKey& ignore, Vector3 position) {
    if (PhysicsClass* physics = PhysicsClass::GetInstance()) physics->SnapToGround(ignore, position, nullptr, 100);
    return position;
}

Vector3 VecAt(const MessageBody& body, int32_t at) {
    return Vector3(body.F32(at), body.F32(at + 4), body.F32(at + 8));
}

bool BadPosition(uint32_t opcode, const Vector3& p) { return MessagePositionRefused(opcode, p.x, p.y, p.z); }

bool BadAngles(uint32_t opcode, const Vector3& a) { return MessageAnglesRefused(opcode, a.x, a.y, a.z); }

EntityKey KeyAt(const MessageBody& body, int32_t at) { return EntityKey(body.U32(at), body.U32(at + 4)); }

void PlaySound(const char* name) {
    if (NuvorSoundSystem* sound = NuvorSoundSystem::GetInstance()) sound->PlaySound(name, false, 0.0f);
}

void PushBannerLine(const std::string& text) {
    constexpr int banner = screens::kNotificationSentenceWindow;
    // The text is delivered before the window is opened, and a failed delivery leaves the banner
    // closed.
    if (!screens::Deliver(banner, screens::kSentencePushed, reinterpret_cast<const uint8_t*>(text.data()), text.size())) return;
    screens::OpenWindowLater(banner);
}

void RequestState(EntityObjectClass* entity, uint32_t state) {
    if (MsgRoute* route = MsgRoute::GetInstance(); route && entity)
        route->SendMsgNow(513, entity->key, entity->key, StateId{state});
}

int SendBlock(const ItemRequestBlock& block, uint32_t opcode) {
    return Request().Bytes(block.Data(), size_t(block.Size())).Send(opcode);
}

// No length is passed to SendProtocol, so the bytes gathered must match what the opcode's pack
// handler takes. An empty body still passes a valid pointer.
int Request::Send(uint32_t opcode) const {
    CDisposer* core = CDisposer::GetInstance();
    if (!core) return 1;
    static const uint8_t kEmpty = 0;
    return core->SendProtocol(opcode, m_bytes.empty() ? &kEmpty : m_bytes.data(), g_NullNuvorID2);
}

// A copy that stays usable after the packet is gone.
std::vector<uint8_t> Whole(const MessageBody& body, int32_t size) {
    return std::vector<uint8_t>(body.Bytes(0), body.Bytes(0) + size);
}

}  // namespace worldmsg
