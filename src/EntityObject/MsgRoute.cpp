#include "EntityObject/MsgRoute.h"

#include "Actor/SceneGraph.h"
#include "EntityObject/EntityKinds.h"
#include "EntityObject/EntityObject.h"
#include "EntityObject/StateMachine.h"
#include "app/state/NuvorSystem.h"

#include <algorithm>
#include <utility>
#include <vector>

MsgRoute::~MsgRoute() { Reset(); }

void MsgRoute::Reset() {
    for (const Queued& queued : m_queue) GetMsgPool().GiveBack(queued.message);  // null is ignored
    m_queue.clear();
}

StateMachine* MsgRoute::FindReceiver(const EntityKey& key) {
    if (key.IsNull() || !g_pSceneGraph) return nullptr;
    return g_pSceneGraph->FindEntity(key);
}

uint64_t MsgRoute::Digest(int type, const EntityKey& receiver, const EntityKey& sender, const StateId& payload) {
    uint64_t h = (uint64_t(receiver.type) << 32 | receiver.id) * 0x9E3779B97F4A7C15ull;
    h = (h ^ (uint64_t(sender.type) << 32 | sender.id)) * 0xC2B2AE3D27D4EB4Full;
    return h ^ (uint64_t(uint32_t(type)) << 32 | payload.code);
}

void MsgRoute::Deliver(NuvorMessage* message) {
    if (StateMachine* receiver = FindReceiver(message->receiver); receiver && !message->delivered) {
        message->delivered = 1;
        receiver->Dispatch(kStateEventMessage, message);
    }
}

void MsgRoute::SendMsgNow(int type, const EntityKey& receiver, const EntityKey& sender, const StateId& payload) {
    // Delivered and done before this returns: the record lives on the stack, with no trip through
    // the pool's lock (a pooled record cost more than new and delete).
    NuvorMessage message;
    message.type = type;
    message.sender = sender;
    message.receiver = receiver;
    message.time = float(FrameClockNow());
    message.payload = payload;
    message.delivered = 0;
    Deliver(&message);
}

void MsgRoute::SendMsg(float delay, int type, const EntityKey& receiver, const EntityKey& sender,
                       const StateId& payload) {
    if (!(delay > 0.0f)) {
        SendMsgNow(type, receiver, sender, payload);
        return;
    }
    const uint64_t digest = Digest(type, receiver, sender, payload);
    for (const Queued& entry : m_queue) {
        if (entry.digest != digest) continue;
        const NuvorMessage* queued = entry.message;
        if (!queued || queued->delivered) continue;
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
    m_queue.push_back({message, digest});
}

void MsgRoute::Update() {
    const float now = float(FrameClockNow());
    // Handlers may append while we walk (by index: the vector may move); appended messages are
    // never due in this walk.
    // The delivered records go back to the pool together, under one taking of its lock. Their list
    // keeps its block between updates (an update from inside a handler finds it taken and makes one).
    std::vector<NuvorMessage*> done = std::move(m_spare);
    done.clear();
    for (size_t i = 0; i < m_queue.size(); ++i) {
        NuvorMessage* message = m_queue[i].message;
        if (!message || message->time > now) continue;
        m_queue[i].message = nullptr;
        Deliver(message);
        done.push_back(message);
    }
    if (!done.empty()) {
        m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(), [](const Queued& q) { return !q.message; }),
                      m_queue.end());
        GetMsgPool().FreeMany(done.data(), done.size());
    }
    m_spare = std::move(done);
}
