#pragma once
// Moves one entity across the per-frame collision mesh the way a character walks: it follows the
// ground triangle, crosses shared edges, slides along the crease where the ground meets a wall,
// steps up low ledges of collision models, walks off drops and falls under gravity. It keeps its
// ground and contact triangles (by centroid), the crease it follows and an ongoing fall between
// frames, although the mesh is rebuilt every frame.
#include "Actor/CollisionGeometry.h"

#include <cstdint>
#include <memory>
#include <vector>

class SurfaceWalker {
public:
    static constexpr int kListSize = 10;
    static constexpr int kMaxIterations = 10;
    static constexpr float kStepHeight = 50.0f;
    static constexpr float kFallStepSeconds = 0.004f;
    static constexpr float kGravity = 1000.0f;
    enum Result { kSuccess = 0, kFailure = 3 };
    enum Flags : uint32_t {
        kCreaseSign = 1,      // which way along the crease
        kFollowEdge = 2,      // following a crease edge; the edge indices are valid
        kCornerPassed = 4,
        kCornerTurned = 8,
        kContactIsBox = 16,
        kClearedMask = 1 | 2 | 4 | 8 | 16 | 128,
    };

    SurfaceWalker();
    SurfaceWalker(const SurfaceWalker&) = delete;
    SurfaceWalker& operator=(const SurfaceWalker&) = delete;

    // 0 success (out, lastPosition and the keys set), 3 failure.
    int Walk(const gfx::Vector3& position, const gfx::Vector3& target, gfx::Vector3* out, float budget,
             std::vector<Triangle*>& list, Triangle* start);
    // On the ground, nothing known.
    void Reset();
    bool IsAtLastPosition(const gfx::Vector3& position) const { return position == lastPosition; }
    bool IsFalling() const { return fallSteps >= 0; }

    // The walker's predicates of a triangle.
    static bool IsWalkable(Triangle& t);
    static bool IsBlocking(Triangle& t);

    gfx::Vector3 lastPosition;
    int lastResult = -1;
    std::unique_ptr<Triangle*[]> crossed;
    std::unique_ptr<Triangle*[]> ignore;
    float speed = 833.0f;
    gfx::Vector3 lastTarget;
    Triangle* contact = nullptr;
    gfx::Vector3 contactKey;
    Triangle* ground = nullptr;
    gfx::Vector3 groundKey;
    int contactEdge = -1, groundEdge = -1;
    gfx::Vector3 fallStart;
    gfx::Vector3 fallVelocity;
    int fallSteps = -1;
    uint32_t flags = 0;
    // Set by the caller for the next walk alone: its mesh is the terrain and boxes already linked as
    // the stitching would link them (the movement step's crowd), so the ground search skips the
    // stitching.
    bool plainMesh = false;

    // The sub-steps, open for the tests of each.
    struct SweepHit {
        Triangle* triangle = nullptr;
        float distance = 0.0f;
        gfx::Vector3 point;
    };
    SweepHit Sweep(const gfx::Vector3& from, const gfx::Vector3& to, const gfx::Vector3& d,
                   std::vector<Triangle*>& list, float minimumDistance, bool clear);
    Triangle* FindGround(std::vector<Triangle*>& list, const gfx::Vector3& position, gfx::Vector3* hit);
    // Every open edge of the list linked, both ways, to the first triangle of the list that runs the
    // same edge the other way (each coordinate within 0.0001); the first part of FindGround.
    static void StitchOpenEdges(std::vector<Triangle*>& list);
    static Triangle* FindNearest(std::vector<Triangle*>& list, const gfx::Vector3& position, gfx::Vector3* point);
    void StartFall(const gfx::Vector3& position, const gfx::Vector3& d, float factor, const gfx::Vector3& extra);
    // False when the sub-step cannot go on (a restart that meets the same face again).
    void FallStep(gfx::Vector3& position, std::vector<Triangle*>& list, float& budget);
    struct ClimbResult {
        Triangle* top = nullptr;
        gfx::Vector3 end;
        float rise = 0.0f;
        Triangle* last = nullptr;
        int exitEdge = -1, neighbourEdge = -1;
    };
    ClimbResult Climb(const gfx::Vector3& start, bool unlimited);
    bool StepOver(const gfx::Vector3& position, const gfx::Vector3& stepEnd, gfx::Vector3* out, float* fraction);
    // The walking direction d (and the side s without contact); false when there is none.
    bool Direction(const gfx::Vector3& position, gfx::Vector3* d, gfx::Vector3* s);
    bool CreaseTest(const gfx::Vector3& from, const gfx::Vector3& to, Triangle* a, Triangle* b, bool convex);
    int CreaseEnter(const gfx::Vector3& position, const gfx::Vector3& target, Triangle* n, Triangle* g, bool convex,
                    Triangle* c);
    bool WallSlide(const gfx::Vector3& position, const gfx::Vector3& target, Triangle* wall);
    void SetCreaseEdges(int a, int b);
    void ClearCrease();

private:
    enum class Step { kContinue, kFinish, kDone, kFail };
    Step FreeWalk(gfx::Vector3& position, const gfx::Vector3& target, float& budget, std::vector<Triangle*>& list,
                  const gfx::Vector3& d, const gfx::Vector3& s);
    Step CreaseSlide(gfx::Vector3& position, const gfx::Vector3& target, float& budget, std::vector<Triangle*>& list,
                     const gfx::Vector3& d);
    void Finish(const gfx::Vector3& position, gfx::Vector3* out);
    void SetContact(Triangle* t);
    void RotateEdges();
    bool InIgnore(const Triangle* t) const;
    bool InCrossed(const Triangle* t) const;
    bool AppendIgnore(Triangle* t);
    bool AppendCrossed(Triangle* t);
    void ClearIgnore();
    void ClearCrossed();
    int m_fallRestarts = 0;

};
