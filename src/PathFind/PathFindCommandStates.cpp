/*
 * Plans a walk within one map tile and steers the player along it. Entering GotoMove turns the
 * target into a list of world waypoints through mesh queries; its updates then hand the player the
 * next waypoint once the current one is close enough. After the last one the stopping place goes
 * to Arrive, which posts "GotoSucceed" so that the commander can run the next command.
 * ReSerchGotoMove takes the target from GotoMove and starts the trip over through the manager.
 * Planning sets the tile origin, mesh and search boxes that the queries read, so it has to come
 * before them.
 */
#include "PathFind/PathFindCommandStates.h"

#include "Camera/HCamera.h"
#include "EntityObject/PlayerEntity.h"
#include "PathFind/KavelNaviMeshMgr.h"
#include "PathFind/NaviMeshRegistry.h"
#include "PathFind/PathFindCommandStateFSM.h"
#include "PathFind/PathFindManager.h"
#include "app/state/DeveloperTrace.h"
#include "platform/Random.h"
#include "tables/RegionMgr.h"

#include <cmath>
#include <cstdio>

namespace PathFinder {
namespace {

// The boxes are in mesh units, 100 world units each, so 2 means 200; the distances and tolerances
// below are in world units.
constexpr float kStartBox[3] = {2, 4, 2};
constexpr float kWideTargetBox[3] = {4, 4, 4};
constexpr int kWideSearchMode = 5;
constexpr float kForwardSearchDistance = 500.0f;
constexpr float kCloseEnough = 1000.0f;
constexpr int kTrimRounds = 5;
constexpr float kWaypointTolerance = 100.0f;
constexpr float kLastWaypointTolerance = 350.0f;
// Thinning and filling of display paths stops here whatever the input (non-finite points).
constexpr size_t kDisplayPathSteps = 1000000;

float Distance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Leaves height out, because filled display points and the stopping place carry y = 0.
float HorizontalDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

Vector3 PlayerPosition() { return Vector3(g_pPlayerEntity->GetX(), g_pPlayerEntity->GetY(), g_pPlayerEntity->GetZ()); }

void SendPlayerTo(const Vector3& p) {
    if (g_pPlayerEntity) g_pPlayerEntity->SetMoveTarget(p.x, p.y, p.z, 0, 1);
}

void SetPathFlags(bool on) {
    if (HCamera* camera = HCamera::GetInstance()) camera->SetPathMove(on);
    if (PathFindManager* paths = PathFindManager::GetInstance()) paths->SetRouteShown(on);
}

}  // namespace

PathFindCommandStateNone::PathFindCommandStateNone() : PathFindCommandState(kStateNone) {}

bool PathFindCommandStateNone::Enter() {
    if (HCamera* camera = HCamera::GetInstance()) camera->SetPathMove(false);
    // The player's own position replaces the old move target, which ends the walk where the player
    // stands.
    if (g_pPlayerEntity) SendPlayerTo(PlayerPosition());
    return true;
}

PathFindCommandStateGotoMove::PathFindCommandStateGotoMove() : PathFindCommandState(kStateGotoMove) {}

bool PathFindCommandStateGotoMove::Enter() {
    // A failed plan counts as 0 waypoints in the trace, even when a query had already filled the
    // list.
    const bool planned = PlanPath(m_target);
    char line[128];
    std::snprintf(line, sizeof line, "path finder: to %.0f %.0f, %zu waypoints", double(m_target.x), double(m_target.z),
                  planned ? m_waypoints.size() : size_t(0));
    DeveloperTrace(line);
    if (!planned) {
        // Nothing to walk: the trip ends here rather than waiting with no waypoints.
        if (auto* machine = dynamic_cast<PathFindCommandStateFSM*>(GetOwner()))
            if (machine->GetCommander()) machine->GetCommander()->Clear();
        return true;
    }
    if (HCamera::GetInstance()) SetPathFlags(true);
    for (int i = 0; i < 4; ++i) MakeDisplayPath(float(kDisplaySpacings[i]), m_displayPaths[i]);
    return true;
}

bool PathFindCommandStateGotoMove::Exit() {
    // m_target is left as it is, because ReSerchGotoMove reads it from this state when it is
    // entered.
    m_waypoints.clear();
    m_gotoMode = 0;
    SetPathFlags(false);
    return true;
}

bool PathFindCommandStateGotoMove::Update() {
    StepWaypoints();
    return true;
}

// Fails when player and target are on different tiles, since one mesh covers one tile. The target
// is first searched backwards, from target to player. If that path begins 500 or more from the
// player, it is thrown away and a forward search takes its place. On success the player is already
// sent to the first waypoint.
bool PathFindCommandStateGotoMove::PlanPath(const Vector3& target) {
    if (!g_pPlayerEntity) return false;
    const Vector3 player = PlayerPosition();
    int ptx, ptz, ttx, ttz;
    CRegionMgr::WorldToTile(player.x, player.z, ptx, ptz);
    CRegionMgr::WorldToTile(target.x, target.z, ttx, ttz);
    if (ptx != ttx || ptz != ttz) return false;
    m_mesh = FindNaviMeshByTile(ptx, ptz);
    if (!m_mesh) return false;
    m_originX = float(ptx) * kMapTileSize;
    m_originZ = float(ptz) * kMapTileSize;
    for (int k = 0; k < 3; ++k) {
        m_startBox[k] = kStartBox[k];
        m_targetBox[k] = m_gotoMode == kWideSearchMode ? kWideTargetBox[k] : kStartBox[k];
    }
    m_waypointIndex = 0;
    m_waypoints.clear();
    // Stays zero unless the plan succeeds; the target is stored at the very end.
    m_plannedTarget = Vector3();
    if (!QueryPath(true, player, target)) return false;
    if (Distance(m_waypoints.front(), player) >= kForwardSearchDistance) {
        m_waypoints.clear();
        if (!QueryPath(false, player, target)) return false;
        // Up to five rounds: while the path ends 1000 or more from the target, some waypoints are
        // cut from its end and a new search continues from the last one left. A search that fails
        // adds nothing, and the next round cuts further.
        for (int round = 0; round < kTrimRounds; ++round) {
            const Vector3 last = m_waypoints.back();
            if (Distance(last, target) < kCloseEnough) break;
            const int cut = ChooseCut(player, last);
            if (cut == 0) break;
            TrimBack(cut);
            if (m_waypoints.empty()) break;
            QueryPath(false, m_waypoints.back(), target);
        }
        if (m_waypoints.empty()) return false;
    }
    SendPlayerTo(m_waypoints.front());
    m_currentMoveTarget = m_waypoints.front();
    m_plannedTarget = target;
    return true;
}

bool PathFindCommandStateGotoMove::FindPolyWithRetry(const KavelRecast::KavelNaviMeshMgr& mesh, const float* pos,
                                                     float* box) {
    // Widens the box sideways by 1 after a miss and leaves its height alone. From {2, 4, 2} the
    // five tries use 2, 3, 4, 5 and 6 for x and z. The caller's box keeps the size that worked,
    // and the path search then uses it.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (mesh.HasPolyNear(pos, box)) return true;
        box[0] += 1.0f;
        box[2] += 1.0f;
    }
    return false;
}

bool PathFindCommandStateGotoMove::QueryPath(bool reverse, const Vector3& a, const Vector3& b) {
    if (!m_mesh) return false;
    // Tile origin off, then scaled: on tile 1 the origin is 262144, so world x 300000 becomes
    // 378.56. Both ends are converted before the list grows, so a may refer to an element of
    // m_waypoints, as it does in PlanPath.
    float la[3] = {(a.x - m_originX) * kNaviScale, a.y * kNaviScale, (a.z - m_originZ) * kNaviScale};
    float lb[3] = {(b.x - m_originX) * kNaviScale, b.y * kNaviScale, (b.z - m_originZ) * kNaviScale};
    // Copies, because the retries enlarge them and the next query has to start from the planned
    // sizes.
    float boxA[3] = {m_startBox[0], m_startBox[1], m_startBox[2]};
    float boxB[3] = {m_targetBox[0], m_targetBox[1], m_targetBox[2]};
    if (!FindPolyWithRetry(*m_mesh, la, boxA) || !FindPolyWithRetry(*m_mesh, lb, boxB)) return false;
    const float* from = reverse ? lb : la;
    const float* to = reverse ? la : lb;
    const float* fromBox = reverse ? boxB : boxA;
    const float* toBox = reverse ? boxA : boxB;
    const plat::nav::PolyRef* polys = nullptr;
    const float* points = nullptr;
    int npolys = 0, npoints = 0;
    bool incomplete = false;
    // A path that stops short of its end would walk the player somewhere else.
    if (!m_mesh->FindPath(from, to, polys, npolys, points, npoints, fromBox, toBox, &incomplete) || npoints == 0 ||
        incomplete)
        return false;
    for (int i = 0; i < npoints; ++i) {
        const float* p = &points[i * 3];
        const Vector3 world(m_originX + p[0] * 100.0f, p[1] * 100.0f, m_originZ + p[2] * 100.0f);
        // A reverse path comes target first; putting each point at the front makes the list run
        // from player to target again.
        if (reverse)
            m_waypoints.insert(m_waypoints.begin(), world);
        else
            m_waypoints.push_back(world);
    }
    return true;
}

// How many waypoints to cut from the end. With 20 waypoints and a distance of 172000, c is 5 + 1 +
// 2 = 8, and a random number modulo 6 is added to it.
int PathFindCommandStateGotoMove::ChooseCut(const Vector3& player, const Vector3& last) const {
    const float d = Distance(player, last);
    if (d < 132000.0f) return 2;
    const int n = int(m_waypoints.size());
    if (n <= 3) return 0;
    const int c = n / 4 + 1 + int(std::floor((d - 132000.0f) / 20000.0f));
    // With fewer than two waypoints beyond c the modulus would be 0, so c is returned as it is. It
    // may exceed the list size; TrimBack limits it.
    if (n - c < 2) return c;
    return c + plat::Rand() % ((n - c) / 2);
}

void PathFindCommandStateGotoMove::TrimBack(int count) {
    const int n = int(m_waypoints.size());
    // A count above the size leaves one waypoint. A count equal to the size empties the list,
    // which PlanPath checks after the trim.
    if (n < count) count = n - 1;
    if (count <= 0) return;
    m_waypoints.resize(size_t(n - count));
}

void PathFindCommandStateGotoMove::StepWaypoints() {
    const int n = int(m_waypoints.size());
    if (n == 0 || m_waypointIndex >= n || !g_pPlayerEntity) return;
    const Vector3 player = PlayerPosition();
    const float d = HorizontalDistance(player, m_waypoints[size_t(m_waypointIndex)]);
    // The last waypoint counts as reached from 350 away, the others from 100.
    const float tolerance = m_waypointIndex == n - 1 ? kLastWaypointTolerance : kWaypointTolerance;
    if (d > tolerance) return;
    // Moves on by one waypoint per update at most. Once the index equals n, the check at the top
    // returns early, so the arrival is requested once per plan.
    ++m_waypointIndex;
    if (m_waypointIndex < n) {
        m_currentMoveTarget = m_waypoints[size_t(m_waypointIndex)];
        SendPlayerTo(m_currentMoveTarget);
        return;
    }
    const Vector3 stop(player.x, 0.0f, player.z);
    SendPlayerTo(stop);
    FSM* owner = GetOwner();
    if (!owner) return;
    // The mode is handed over before the state change, since Exit sets it back to 0.
    if (auto* arrive = dynamic_cast<PathFindCommandStateArrive*>(owner->GetState(kStateArrive)))
        arrive->SetArrival(stop, m_gotoMode);
    owner->RequestState(kStateArrive);
}

void PathFindCommandStateGotoMove::MakeDisplayPath(float spacing, std::vector<Vector3>& out) const {
    out.clear();
    // The negated test also turns away a spacing that is not a number.
    if (m_waypoints.size() < 3 || !(spacing > 0)) return;
    std::vector<Vector3> points{m_waypoints.front()};
    for (size_t i = 0; i + 1 < m_waypoints.size(); ++i) {
        const Vector3& a = m_waypoints[i];
        const Vector3& b = m_waypoints[i + 1];
        const float len = HorizontalDistance(a, b);
        // Two waypoints at the same place would divide by zero, so no points are filled in between
        // them.
        if (len > 0) {
            const float dx = (b.x - a.x) / len, dz = (b.z - a.z) / len;
            // With spacing 5000 a stretch of 12000 gets points at 5000 and 10000, followed by the
            // waypoint itself.
            const int steps = int(len / spacing);
            for (int k = 1; k <= steps; ++k)
                points.emplace_back(a.x + dx * spacing * float(k), 0.0f, a.z + dz * spacing * float(k));
        }
        points.push_back(b);
    }
    size_t c = 0;
    for (size_t step = 0; c + 1 < points.size() && step < kDisplayPathSteps; ++step) {
        const float d = Distance(points[c], points[c + 1]);
        // Evens out the gaps. With spacing 5000, a gap up to 3250 loses its far point and one
        // above 8750 gets a midpoint; in the stretch of 12000 the last gap is 2000, so the
        // waypoint at its end goes.
        if (d <= 0.65f * spacing) {
            points.erase(points.begin() + std::ptrdiff_t(c + 1));
            c = 1;
        } else if (d > 1.75f * spacing) {
            const Vector3 mid((points[c].x + points[c + 1].x) * 0.5f, (points[c].y + points[c + 1].y) * 0.5f,
                              (points[c].z + points[c + 1].z) * 0.5f);
            points.insert(points.begin() + std::ptrdiff_t(c + 1), mid);
            c = 1;
        } else {
            ++c;
        }
    }
    out = std::move(points);
}

PathFindCommandStateArrive::PathFindCommandStateArrive() : PathFindCommandState(kStateArrive) {}

bool PathFindCommandStateArrive::Enter() {
    m_posted = false;
    return true;
}

bool PathFindCommandStateArrive::Exit() {
    m_gotoMode = 0;
    return true;
}

bool PathFindCommandStateArrive::Update() {
    if (m_posted) return true;
    if (auto* machine = dynamic_cast<PathFindCommandStateFSM*>(GetOwner())) {
        // The commander reacts just when its current command is a walk. It sets the run flag,
        // which the queue sees at the next machine update, because the commander steps before the
        // states do.
        NamedEvent event("GotoSucceed");
        machine->OnEvent(kEventFromPathFinder, event);
    }
    m_posted = true;
    return true;
}

PathFindCommandStateReSerchGotoMove::PathFindCommandStateReSerchGotoMove()
    : PathFindCommandState(kStateReSerchGotoMove) {}

bool PathFindCommandStateReSerchGotoMove::Enter() {
    FSM* owner = GetOwner();
    auto* gotoMove =
        owner ? dynamic_cast<PathFindCommandStateGotoMove*>(owner->GetState(kStateGotoMove)) : nullptr;
    if (!gotoMove) return false;
    m_target = gotoMove->GetTarget();
    m_gotoMode = gotoMove->GetGotoMode();
    m_done = false;
    return true;
}

bool PathFindCommandStateReSerchGotoMove::Exit() {
    m_done = false;
    return true;
}

bool PathFindCommandStateReSerchGotoMove::Update() {
    if (m_done) return true;
    // This clears the command queue and builds a new one from where the player now stands, so the
    // rest of the old trip is gone.
    if (PathFindManager* manager = PathFindManager::GetInstance()) manager->GotoPosition(m_target, m_gotoMode);
    m_done = true;
    return true;
}

}  // namespace PathFinder
