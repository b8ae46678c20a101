/*
 * Holds request locks as heap elements the list owns: Lock appends one, IsLocked searches by id,
 * and Unlock or expiry in Update deletes it.
 */
#include "Network/NetLocker.h"

NetLocker* g_pNetLocker = nullptr;

NetLocker::NetLocker() { g_pNetLocker = this; }

NetLocker::~NetLocker() {
    for (NetLockElement* element : *this) delete element;
    clear();
    if (g_pNetLocker == this) g_pNetLocker = nullptr;
}

void NetLocker::Lock(int32_t id) { push_back(new NetLockElement(id)); }

bool NetLocker::IsLocked(int32_t id) const {
    for (const NetLockElement* element : *this)
        if (element->id == id) return element->locked;
    return false;
}

// Removes just the first match; Lock accepts duplicates, so an id locked twice stays locked until
// a second Unlock or expiry.
void NetLocker::Unlock(int32_t id) {
    for (auto it = begin(); it != end(); ++it) {
        if ((*it)->id == id) {
            delete *it;
            erase(it);
            return;
        }
    }
}

void NetLocker::Update(double elapsedSeconds) {
    if (empty()) return;
    for (NetLockElement* element : *this) element->AddAge(elapsedSeconds);
    for (auto it = begin(); it != end();) {
        if ((*it)->expired) {
            delete *it;
            it = erase(it);
        } else {
            ++it;
        }
    }
}
