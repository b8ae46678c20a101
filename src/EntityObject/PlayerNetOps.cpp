// What the server's world messages do to a player entity.
#include "EntityObject/PlayerEntity.h"

#include <algorithm>

// Anything outside 1 to 5, negatives included, is stored as 0.
void CPlayer::SetPose(int pose) { netState.pose = pose >= 1 && pose <= 5 ? pose : 0; }

void CPlayer::MarkHostile() { netState.hostileMarked = 1; }

// The limit counts bytes: of 130, the first 100 are kept.
void CPlayer::SetStallText(const std::string& text) {
    netState.stallText = text.substr(0, std::min(text.size(), PlayerNetState::kMaxStallText));
}

// A key already listed is not added again.
void CPlayer::AddNearbyNpc(const EntityKey& key) {
    auto& list = netState.nearbyNpcs;
    if (std::find(list.begin(), list.end(), key) == list.end()) list.push_back(key);
}
