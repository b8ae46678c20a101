#pragma once
// The entity-message router: immediate messages are handled inside the send, delayed ones wait in
// a queue that the game frame drains once per update step. Receivers are found in the scene graph.
#include "EntityObject/NuvorMessage.h"
#include "app/base/Singleton.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class StateMachine;

class MsgRoute : public Singleton<MsgRoute> {
public:
    MsgRoute() = default;
    // Queued messages go back to the pool undelivered.
    virtual ~MsgRoute();

    // delay <= 0 delivers before returning; otherwise queued, unless an undelivered queued message
    // has the same type, receiver, sender and payload.
    void SendMsg(float delay, int type, const EntityKey& receiver, const EntityKey& sender, const StateId& payload);
    // Delivers at once; never queues, never drops a duplicate.
    void SendMsgNow(int type, const EntityKey& receiver, const EntityKey& sender, const StateId& payload);
    // Delivers every queued message that is due, in sending order.
    void Update();
    // A fresh router: queued messages go back to the pool undelivered (the game world ends).
    void Reset();
    // Null for the null key or without a scene graph.
    static StateMachine* FindReceiver(const EntityKey& key);

    size_t GetQueuedCount() const { return m_queue.size(); }

private:
    // A queued message with a digest of what makes it a duplicate: the duplicate search reads the
    // queue's own block and opens a record only when the digests match.
    struct Queued {
        NuvorMessage* message;
        uint64_t digest;
    };
    static uint64_t Digest(int type, const EntityKey& receiver, const EntityKey& sender, const StateId& payload);
    static void Deliver(NuvorMessage* message);

    // In sending order; slots of messages delivered during a walk are null until it ends.
    std::vector<Queued> m_queue;
    std::vector<NuvorMessage*> m_spare;  // Update's list of delivered records, kept between calls
};
