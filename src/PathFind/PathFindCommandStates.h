#pragma once
// The four states of the path finder. GotoMove plans a path on the navigation mesh of the player's
// map piece and hands the player its waypoints one by one as move targets; Arrive reports the
// arrival; ReSerchGotoMove re-plans the whole trip; None stops the player.
#include "Network/NuvorID.h"
#include "PathFind/PathFinderFSM.h"

#include <vector>

namespace KavelRecast {
class KavelNaviMeshMgr;
}

namespace PathFinder {

// A map tile is 2^18 world units; navigation meshes hold tile-relative positions scaled by 0.01.
constexpr float kMapTileSize = 262144.0f;
constexpr float kNaviScale = 0.01f;

class PathFindCommandState : public FSM::FState {
public:
    using FSM::FState::FState;
    bool Init() override { return true; }
    bool Reset() override { return true; }
    bool Enter() override { return true; }
    bool Exit() override { return true; }
    bool Update() override { return true; }
};

class PathFindCommandStateNone : public PathFindCommandState {
public:
    PathFindCommandStateNone();
    bool Enter() override;
};

class PathFindCommandStateGotoMove : public PathFindCommandState {
public:
    static constexpr int kDisplaySpacings[4] = {5000, 7000, 10000, 3000};

    PathFindCommandStateGotoMove();
    bool Enter() override;
    bool Exit() override;
    bool Update() override;

    void SetTarget(const Vector3& target, int32_t gotoMode) {
        m_target = target;
        m_gotoMode = gotoMode;
    }
    const Vector3& GetTarget() const { return m_target; }
    int32_t GetGotoMode() const { return m_gotoMode; }
    const Vector3& GetPlannedTarget() const { return m_plannedTarget; }
    const Vector3& GetCurrentMoveTarget() const { return m_currentMoveTarget; }
    int32_t GetWaypointIndex() const { return m_waypointIndex; }
    std::vector<Vector3>& Waypoints() { return m_waypoints; }
    // The display path made with spacing kDisplaySpacings[i].
    const std::vector<Vector3>& GetDisplayPath(int i) const { return m_displayPaths[i]; }

    bool PlanPath(const Vector3& target);
    // Appends (forward) or prepends (reverse) the world waypoints of a path from a to b; fails on
    // a path that does not reach its end.
    bool QueryPath(bool reverse, const Vector3& a, const Vector3& b);
    static bool FindPolyWithRetry(const KavelRecast::KavelNaviMeshMgr& mesh, const float* pos, float* box);
    int ChooseCut(const Vector3& player, const Vector3& last) const;
    void TrimBack(int count);
    void StepWaypoints();
    void MakeDisplayPath(float spacing, std::vector<Vector3>& out) const;

private:
    int32_t m_gotoMode = 0;
    Vector3 m_currentMoveTarget;
    Vector3 m_target;
    Vector3 m_plannedTarget;
    int32_t m_waypointIndex = 0;
    std::vector<Vector3> m_waypoints;
    std::vector<Vector3> m_displayPaths[4];
    // Set by PlanPath for its queries: the player's tile origin, its mesh and the search boxes.
    const KavelRecast::KavelNaviMeshMgr* m_mesh = nullptr;
    float m_originX = 0, m_originZ = 0;
    float m_startBox[3] = {}, m_targetBox[3] = {};
};

class PathFindCommandStateArrive : public PathFindCommandState {
public:
    PathFindCommandStateArrive();
    bool Enter() override;
    bool Exit() override;
    bool Update() override;
    void SetArrival(const Vector3& position, int32_t gotoMode) {
        m_position = position;
        m_gotoMode = gotoMode;
    }
    const Vector3& GetArrival() const { return m_position; }

private:
    int32_t m_gotoMode = 0;
    Vector3 m_position;
    bool m_posted = false;
};

class PathFindCommandStateReSerchGotoMove : public PathFindCommandState {
public:
    PathFindCommandStateReSerchGotoMove();
    bool Enter() override;
    bool Exit() override;
    bool Update() override;

private:
    Vector3 m_target;
    int32_t m_gotoMode = 0;
    bool m_done = false;
};

}  // namespace PathFinder
