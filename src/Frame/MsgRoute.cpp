/*
 * Carries messages between entities that are named by key, at once or after a delay. SendMsg
 * queues a pooled message, and Update later hands the due ones to Deliver. The receiver is looked
 * up at delivery, so a message to an entity that is gone is dropped, and its record still returns
 * to the pool.
 */
#include "Frame/MsgRoute.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityObject.h"
#include "Frame/StateMachine.h"
#include "app/NuvorSystem.h"

MsgRoute::~MsgRoute() {
    for (NuvorMessage* message : m_queue) GetMsgPool().GiveBack(message);
    m_queue.clear();
}

StateMachine* MsgRoute::FindReceiver(const EntityKey& key) {
    if (key.IsNull() || !g_pSceneGraph) return nullptr;
    return g_pSceneGraph->FindEntity(key);
}

void MsgRoute::Deliver(NuvorMessage* message) {
    if (StateMachine* receiver = FindReceiver(message->receiver); receiver && !message->delivered) {
        message->delivered = 1;
        receiver->Dispatch(kStateEventMessage, message);
    }
}

void MsgRoute::SendMsgNow(int type, const EntityKey& receiver, const EntityKey& sender, const StateId& payload) {
    NuvorMessage* message = GetMsgPool().Take();
    message->type = type;
    message->sender = sender;
    message->receiver = receiver;
    message->time = float(FrameClockNow());
    message->payload = payload;
    message->delivered = 0;
    Deliver(message);
    GetMsgPool().GiveBack(message);
}

void MsgRoute::SendMsg(float delay, int type, const EntityKey& receiver, const EntityKey& sender,
                       const StateId& payload) {
    // Written as a negation so that a NaN delay goes out at once, like zero and negative ones.
    if (!(delay > 0.0f)) {
        SendMsgNow(type, receiver, sender, payload);
        return;
    }
    for (const NuvorMessage* queued : m_queue) {
        // A message being delivered is still in the list; skipping it lets its handler queue the
        // same one again.
        if (queued->delivered) continue;
        // The earlier message keeps its time: queued for 5 seconds and sent again with 1, it still
        // comes at 5.
        if (queued->type == type && queued->receiver == receiver && queued->sender == sender &&
            queued->payload == payload)
            return;
    }
    NuvorMessage* message = GetMsgPool().Take();
    message->type = type;
    message->sender = sender;
    message->receiver = receiver;
    message->time = float(FrameClockNow() + delay);
    message->payload = payload;
    message->delivered = 0;
    m_queue.push_back(message);
}

void MsgRoute::Update() {
    const float now = float(FrameClockNow());
    // Handlers may append while we walk; std::list keeps the iterators valid.
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        NuvorMessage* message = *it;
        if (message->time > now) {
            ++it;
            continue;
        }
        Deliver(message);
        GetMsgPool().GiveBack(message);
        it = m_queue.erase(it);
    }
}
