/*
 * Moves a point over a triangle mesh toward a target and spends a length budget on the way. Walk
 * finds the triangle underfoot, restores the ground and contact of the previous call from their
 * stored centroids, then loops: FallStep while in the air, CreaseSlide while a contact face holds
 * the motion back, FreeWalk otherwise. These share ground, contact, flags and two lists of
 * triangles that Sweep passes over; crossed is emptied at each pass of the loop, while ignore
 * carries faces just left into the next sweep. State lives on between calls, so Reset is needed
 * before the walker is put somewhere unrelated.
 */
#include "Actor/SurfaceWalker.h"

#include "Actor/PointCells.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using gfx::Cross;
using gfx::Dot;

namespace {

const gfx::Vector3 kWalkerUp(0.0f, 1.0f, 0.0f);
// FindGround passes over triangles with these bits, and a contact that has one may vanish from the
// list between two walks without failing the second.
constexpr uint32_t kBoxBits = TriangleAttr::kStaticBox | TriangleAttr::kMovingBox | TriangleAttr::kTarget;
constexpr uint32_t kShapeBits = TriangleAttr::kModel | kBoxBits;
// A walk's fall sub-steps are not counted as iterations; this bounds them all the same.
constexpr int kMaxFallSteps = 4096;
// A fan that turns back to the crease's own triangles ends here.
constexpr int kMaxFanSteps = 2 * SurfaceWalker::kListSize + 2;

// Each component gets a NaN bit pattern, which no finite centroid has, so a cleared key matches no
// ordinary triangle. memcpy carries the bits over without a numeric conversion.
gfx::Vector3 AllBitsSet() {
    const uint32_t bits = 0xFFFFFFFFu;
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return gfx::Vector3(f, f, f);
}

gfx::Vector3 Unit(const gfx::Vector3& v) { return v.Normalized(); }

using pointcells::Near;

// The ground searches' rule: terrain only while nothing is taken, other triangles when they are no
// steep shape; either only when nearer than the best so far.
bool TakesAsGround(Triangle* t, const Triangle* taken, float distance, float best) {
    // Written as a negation so that a NaN distance is refused too.
    if (!(distance < best)) return false;
    // The first terrain triangle taken stays against other terrain: with one at distance 5 and a
    // later one at 2, the first is kept, while a nearer triangle of another kind can still replace
    // it.
    if (t->attribute & TriangleAttr::kTerrain) return taken == nullptr;
    return !(t->attribute & kShapeBits) || t->SlopeDegrees() < 60.0f;
}

// The edges of a mesh filed by the cell of the point they start at (PointCells.h), each cell's
// edges in the order of the list (edge k = triangle k / 3, its edge k % 3): an open edge looks at the
// edges starting near its end in place of every other triangle, so the stitching is linear in the
// mesh, where every open edge against every triangle grew with its square (a crowd's boxes made it
// most of a game step).
class EdgeIndex {
public:
    // The bucket count is a power of two so that a mask can stand in for a modulo, and at least
    // twice the edges to keep the chains short: 20 triangles give 60 edges and 128 buckets.
    // Entries hold positions in the list, so the index is valid just for the list and vertices it
    // was built from.
    void Build(const std::vector<Triangle*>& list) {
        const size_t edges = list.size() * 3;
        size_t buckets = 16;
        while (buckets < edges * 2) buckets *= 2;
        m_mask = buckets - 1;
        m_heads.assign(buckets, kNone);
        m_entries.resize(edges);
        // Filed from the last edge back, so that each bucket lists its edges in the list's order.
        for (size_t k = edges; k-- > 0;) {
            Entry& entry = m_entries[k];
            entry.cell = pointcells::CellOf(list[k / 3]->Vertex(int(k % 3)));
            const size_t bucket = pointcells::Hash(entry.cell) & m_mask;
            entry.next = m_heads[bucket];
            m_heads[bucket] = uint32_t(k);
        }
    }
    // The first edge in the list's order (of a triangle other than skip) that runs from b to a.
    bool FindReverse(const std::vector<Triangle*>& list, const Triangle* skip, const gfx::Vector3& a,
                     const gfx::Vector3& b, size_t& found) const {
        // best is shared by the cells around b, because a point near b may be filed in a
        // neighbouring cell and the lowest edge number has to win over them.
        size_t best = SIZE_MAX;
        pointcells::ForCellsNear(b, [&](const pointcells::Cell& cell) {
            for (uint32_t k = m_heads[pointcells::Hash(cell) & m_mask]; k != kNone; k = m_entries[k].next) {
                if (k >= best) break;  // later edges of the bucket come later in the list
                // Different cells can hash to one bucket, so the cell itself is compared before
                // the vertices are.
                if (!(m_entries[k].cell == cell)) continue;
                const Triangle* o = list[k / 3];
                const int f = int(k % 3);
                // Two triangles wound the same way run their shared edge in opposite directions,
                // hence the match of start with b and end with a.
                if (o == skip || !Near(o->Vertex(f), b) || !Near(o->Vertex((f + 1) % 3), a)) continue;
                best = k;
                break;
            }
            return true;
        });
        found = best;
        return best != SIZE_MAX;
    }

private:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    struct Entry {
        pointcells::Cell cell;
        uint32_t next;
    };
    size_t m_mask = 0;
    std::vector<uint32_t> m_heads;
    std::vector<Entry> m_entries;
};

// Finds a remembered triangle again in a list whose objects may be new. The match is exact, and
// the first of several triangles with the same centroid is returned; null means that none has it.
Triangle* FindByCentroid(std::vector<Triangle*>& list, const gfx::Vector3& key) {
    for (Triangle* t : list)
        if (t->centroid == key) return t;
    return nullptr;
}

}  // namespace

// The trailing () fills both arrays with nulls, which mark free slots; Reset does not touch them.
SurfaceWalker::SurfaceWalker() : crossed(new Triangle*[kListSize]()), ignore(new Triangle*[kListSize]()) { Reset(); }

void SurfaceWalker::Reset() {
    contactKey = AllBitsSet();
    groundKey = AllBitsSet();
    contactEdge = groundEdge = -1;
    // -1 means not falling; zero or more is the number of fall sub-steps done since fallStart.
    fallSteps = -1;
    flags &= ~uint32_t(0xFF);
    lastPosition = gfx::Vector3();
    contact = nullptr;
    ground = nullptr;
}

// Not the opposite of IsBlocking: terrain passes at any slope, even when it is also a steep model,
// and a flat box with neither the terrain nor the model bit fails both tests.
bool SurfaceWalker::IsWalkable(Triangle& t) {
    if (t.attribute & TriangleAttr::kTerrain) return true;
    return (t.attribute & (TriangleAttr::kTerrain | TriangleAttr::kModel)) && t.SlopeDegrees() < 60.0f;
}

bool SurfaceWalker::IsBlocking(Triangle& t) { return (t.attribute & kShapeBits) && t.SlopeDegrees() >= 60.0f; }

bool SurfaceWalker::InIgnore(const Triangle* t) const {
    for (int i = 0; i < kListSize; ++i)
        if (ignore[i] == t) return true;
    return false;
}
// The whole array is read instead of stopping at the first null, since CreaseSlide can leave slot
// 0 null and slot 1 filled.
bool SurfaceWalker::InCrossed(const Triangle* t) const {
    for (int i = 0; i < kListSize; ++i)
        if (crossed[i] == t) return true;
    return false;
}
// Takes the first free slot. False means that the list is full and the triangle was not stored,
// which CreaseSlide turns into a failed walk.
bool SurfaceWalker::AppendIgnore(Triangle* t) {
    for (int i = 0; i < kListSize; ++i)
        if (!ignore[i]) {
            ignore[i] = t;
            return true;
        }
    return false;
}
bool SurfaceWalker::AppendCrossed(Triangle* t) {
    for (int i = 0; i < kListSize; ++i)
        if (!crossed[i]) {
            crossed[i] = t;
            return true;
        }
    return false;
}
void SurfaceWalker::ClearIgnore() { std::fill(ignore.get(), ignore.get() + kListSize, nullptr); }
void SurfaceWalker::ClearCrossed() { std::fill(crossed.get(), crossed.get() + kListSize, nullptr); }

// Drops the contact with all that depends on it and keeps the ground, so the next pass goes
// through FreeWalk. Callers that want the old contact ignored must store it before this call.
void SurfaceWalker::ClearCrease() {
    contact = nullptr;
    contactKey = AllBitsSet();
    contactEdge = groundEdge = -1;
    flags &= ~uint32_t(kCreaseSign | kFollowEdge | kCornerPassed | kCornerTurned | kContactIsBox | 128);
}

// Keeps kContactIsBox in step with the contact's attribute. The crease edges and kFollowEdge are
// left alone and have to be set by the caller when the two faces share an edge.
void SurfaceWalker::SetContact(Triangle* t) {
    contact = t;
    if (t && (t->attribute & kBoxBits))
        flags |= kContactIsBox;
    else
        flags &= ~uint32_t(kContactIsBox);
}

// a and b are the numbers of the shared edge in the contact and in the ground. The results are the
// next edges round the vertex the walk is heading for: with kCreaseSign set, a = 0 and b = 1 give
// contactEdge 2 and groundEdge 2. The sign must therefore be settled before this call.
void SurfaceWalker::SetCreaseEdges(int a, int b) {
    flags |= kFollowEdge;
    if (flags & kCreaseSign) {
        contactEdge = (a + 2) % 3;
        groundEdge = (b + 4) % 3;
    } else {
        contactEdge = (a + 4) % 3;
        groundEdge = (b + 2) % 3;
    }
}

// Turns the pair to the crease's other end, and must run while kCreaseSign still has its old
// value. With a = b = 0 and the sign set the edges are 2 and 1; this makes them 1 and 2, just what
// SetCreaseEdges gives for a clear sign.
void SurfaceWalker::RotateEdges() {
    if (!(flags & kFollowEdge)) return;
    if (flags & kCreaseSign) {
        contactEdge = (contactEdge + 2) % 3;
        groundEdge = (groundEdge + 4) % 3;
    } else {
        contactEdge = (contactEdge + 4) % 3;
        groundEdge = (groundEdge + 2) % 3;
    }
}

// True when the motion leads away from b, so that b need not hold it back. For a ground a with
// normal (0,1,0) and a wall b with normal (-1,0,0), k is (0,0,-1) and Cross(kWalkerUp, k) is
// (-1,0,0): moving along +x gives false, along -x true. No motion gives false.
bool SurfaceWalker::CreaseTest(const gfx::Vector3& from, const gfx::Vector3& to, Triangle* a, Triangle* b, bool convex) {
    const gfx::Vector3 k = Cross(b->UnitNormal(), a->UnitNormal());
    // For faces joined at an edge the sign also depends on whether b lies above or below a's
    // plane; b's height over that plane supplies it, and a b lying in the plane yields false.
    const float w = convex ? Dot(b->centroid - a->p0, a->UnitNormal()) : 1.0f;
    return Dot(Cross(kWalkerUp, k), to - from) * w > 0.0f;
}

// Decides what happens when the slide along c meets a further blocking face n. 0, 1 and 4 make n
// the contact, 2 drops the crease, and 3 keeps c but reverses the slide. The caller updates the
// ignore list to suit, since the face not taken still touches the position.
int SurfaceWalker::CreaseEnter(const gfx::Vector3& position, const gfx::Vector3& target, Triangle* n, Triangle* g, bool convex,
                               Triangle* c) {
    const bool b = CreaseTest(position, target, g, n, convex);
    auto becomeContact = [&](bool passed) {
        SetContact(n);
        flags = convex ? (flags | kFollowEdge) : (flags & ~uint32_t(kFollowEdge));
        flags = passed ? (flags | kCornerPassed) : (flags & ~uint32_t(kCornerPassed));
    };
    if (flags & kCornerPassed) {
        becomeContact(b);
        return 0;
    }
    if (!b) {
        becomeContact(false);
        return 1;
    }
    // The sign of m tells which way round the vertical the normals turn from n to c: n facing +x
    // and c facing +z give -1. If that fits the side held in kCreaseSign, the crease is given up;
    // otherwise the slide turns back.
    const float m = Dot(Cross(n->UnitNormal(), c->UnitNormal()), kWalkerUp);
    if (((flags & kCreaseSign) && m > 0.0f) || (!(flags & kCreaseSign) && m <= 0.0f)) {
        ClearCrease();
        return 2;
    }
    // One reversal is allowed until the crease is cleared or the target changes. A second one
    // would send the walk to and fro between two corners, so n is taken instead.
    if (flags & kCornerTurned) {
        becomeContact(true);
        return 4;
    }
    flags |= kCornerTurned;
    RotateEdges();
    flags ^= kCreaseSign;
    return 3;
}

// For a steep ground that meets another steep face: the one facing against the motion becomes the
// contact and the other the ground. The result tells the caller which is which, and so in what
// order to pass the edges to SetCreaseEdges.
bool SurfaceWalker::WallSlide(const gfx::Vector3& position, const gfx::Vector3& target, Triangle* wall) {
    const gfx::Vector3 u = Unit(target - position);
    bool wallIsContact;
    if (Dot(u, wall->UnitNormal()) < 0.0f) {
        SetContact(wall);
        wallIsContact = true;
    } else {
        // The old ground has to be saved as contact before wall overwrites it.
        SetContact(ground);
        ground = wall;
        wallIsContact = false;
    }
    const bool side = contact && Dot(Unit(Cross(kWalkerUp, u)), contact->UnitNormal()) > 0.0f;
    flags = side ? (flags | kCreaseSign) : (flags & ~uint32_t(kCreaseSign));
    return wallIsContact;
}

// Without a contact, d is the heading laid into the ground's plane: on flat ground with u =
// (1,0,0), s is (0,0,-1) and d is (1,0,0) again. With a contact, d runs along the line where both
// planes meet, and s is not written.
bool SurfaceWalker::Direction(const gfx::Vector3& position, gfx::Vector3* d, gfx::Vector3* s) {
    if (!contact) {
        const gfx::Vector3 u = Unit(lastTarget - position);
        *s = Unit(Cross(kWalkerUp, u));
        *d = Unit(Cross(*s, ground->UnitNormal()));
    } else {
        *d = (flags & kCreaseSign) ? Unit(Cross(contact->UnitNormal(), ground->UnitNormal()))
                                   : Unit(Cross(ground->UnitNormal(), contact->UnitNormal()));
        // At an edge whose contact face drops away below the ground, the cross product points the
        // opposite way along the crease.
        if ((flags & kFollowEdge) && IsBelow(*contact, *ground)) *d = -*d;
    }
    // A proper unit vector has length 1, so anything under a half means that no direction exists.
    // Walk reads that as arrival without a contact and as failure with one.
    return d->Length() >= 0.5f;
}

// Returns the nearest face struck at minimumDistance or beyond, or a null triangle. With clear set
// the ignore list serves this one sweep; CreaseSlide passes false because StepOver still reads the
// list afterwards.
SurfaceWalker::SweepHit SurfaceWalker::Sweep(const gfx::Vector3& from, const gfx::Vector3& to, const gfx::Vector3& d,
                                             std::vector<Triangle*>& list, float minimumDistance, bool clear) {
    SweepHit best;
    float bestDistance = std::numeric_limits<float>::max();
    // The segment's bounds, widened past any rounding of the segment test (a unit, and a few
    // millionths of the coordinates): a triangle wholly outside them cannot be hit, and most of a
    // crowd's triangles are.
    const float scale = std::fmax(std::fmax(std::fmax(std::fabs(from.x), std::fabs(from.z)), std::fabs(from.y)),
                                  std::fmax(std::fmax(std::fabs(to.x), std::fabs(to.z)), std::fabs(to.y)));
    // At a coordinate of 100000 the slack is 1 + 0.4 = 1.4 units.
    const float slack = 1.0f + 4.0e-6f * scale;
    const float lowX = std::fmin(from.x, to.x) - slack, highX = std::fmax(from.x, to.x) + slack;
    const float lowY = std::fmin(from.y, to.y) - slack, highY = std::fmax(from.y, to.y) + slack;
    const float lowZ = std::fmin(from.z, to.z) - slack, highZ = std::fmax(from.z, to.z) + slack;
    const auto apart = [](float a, float b, float c, float low, float high) {
        return (a < low && b < low && c < low) || (a > high && b > high && c > high);
    };
    for (Triangle* t : list) {
        if (apart(t->p0.x, t->p1.x, t->p2.x, lowX, highX) || apart(t->p0.z, t->p1.z, t->p2.z, lowZ, highZ) ||
            apart(t->p0.y, t->p1.y, t->p2.y, lowY, highY))
            continue;
        // Only faces against the motion, and none of the walker's own.
        if (!(Dot(t->UnitNormal(), d) < 0.0f)) continue;
        // The faces being walked on, left or about to be entered touch the segment and could stop
        // it at once.
        if (t == ground || t == contact || InCrossed(t) || InIgnore(t)) continue;
        gfx::Vector3 point;
        float distance;
        if (!t->IntersectSegment(from, to, &point, &distance)) continue;
        // An equal distance is let through, so of two faces struck at the same distance the later
        // in the list wins.
        if (distance > bestDistance) continue;
        if (distance >= minimumDistance) {
            bestDistance = distance;
            best.triangle = t;
            best.distance = distance;
            best.point = point;
        }
    }
    if (clear) ClearIgnore();
    return best;
}

void SurfaceWalker::StitchOpenEdges(std::vector<Triangle*>& list) {
    // One index for every walk of the main thread: its arrays keep their room from walk to walk.
    static EdgeIndex index;
    index.Build(list);
    // Every open edge in the list's order takes the first triangle running the same edge the other
    // way (one already linked elsewhere too), as a pass over every pair would.
    for (Triangle* t : list)
        for (int e = 0; e < 3; ++e) {
            // Links already present are kept, so a repeated call works on the edges still open.
            if (t->neighbour[e]) continue;
            size_t k;
            if (!index.FindReverse(list, t, t->Vertex(e), t->Vertex((e + 1) % 3), k)) continue;
            Triangle* o = list[k / 3];
            const int f = int(k % 3);
            t->neighbour[e] = o;
            t->neighbourEdge[e] = f;
            // The link is written on both sides because the fans in CreaseSlide cross edges in
            // either direction. If o was already linked here, o now points to t while its former
            // neighbour still points to o.
            o->neighbour[f] = t;
            o->neighbourEdge[f] = e;
        }
}

// Searches a short vertical segment round the position, for y = 100 from 101 down to 99. hit is
// written when a triangle is taken and stays untouched on null.
Triangle* SurfaceWalker::FindGround(std::vector<Triangle*>& list, const gfx::Vector3& position, gfx::Vector3* hit) {
    // plainMesh skips the stitching for one search; Walk clears it right after.
    if (!plainMesh) StitchOpenEdges(list);
    const gfx::Vector3 from(position.x, 1.01f * position.y, position.z);
    const gfx::Vector3 to(position.x, 0.99f * position.y, position.z);
    Triangle* taken = nullptr;
    float best = 1000000.0f;
    for (Triangle* t : list) {
        if (t->attribute & kBoxBits) continue;
        gfx::Vector3 point;
        float distance;
        if (!t->IntersectSegment(from, to, &point, &distance) || !TakesAsGround(t, taken, distance, best)) continue;
        taken = t;
        best = distance;
        *hit = point;
    }
    return taken;
}

// The fallback when nothing lies on the vertical segment: the distance is measured in space to
// each triangle's closest point. Boxes are not skipped here, so one below 60 degrees can be taken.
Triangle* SurfaceWalker::FindNearest(std::vector<Triangle*>& list, const gfx::Vector3& position, gfx::Vector3* point) {
    Triangle* taken = nullptr;
    float best = 1000000.0f;
    for (Triangle* t : list) {
        const gfx::Vector3 p = t->ClosestPoint(position);
        const float distance = (p - position).Length();
        if (!TakesAsGround(t, taken, distance, best)) continue;
        taken = t;
        best = distance;
        *point = p;
    }
    return taken;
}

// Puts the walker in the air: the ground becomes null and fallSteps 0, which sends Walk's next
// pass to FallStep. The faces being left go into the ignore list so that the first sweep does not
// land on them again.
void SurfaceWalker::StartFall(const gfx::Vector3& position, const gfx::Vector3& d, float factor, const gfx::Vector3& extra) {
    fallStart = position;
    fallVelocity = d * (factor * speed) + extra;
    fallSteps = 0;
    ignore[0] = ground;
    ground = nullptr;
    if (contact) {
        ignore[1] = contact;
        ClearCrease();
    }
}

void SurfaceWalker::FallStep(gfx::Vector3& position, std::vector<Triangle*>& list, float& budget) {
    const int n = fallSteps + 1;
    const float t = kFallStepSeconds * float(n);
    // Computed from fallStart and the whole elapsed time instead of from the last position, so
    // rounding does not add up over the sub-steps.
    const gfx::Vector3 next = fallStart + fallVelocity * t + gfx::Vector3(0.0f, -0.5f * kGravity * t * t, 0.0f);
    const gfx::Vector3 move = next - position;
    const SweepHit hit = Sweep(position, next, Unit(move), list, 0.0f, true);
    if (!hit.triangle) {
        position = next;
        // A sub-step in the air costs what walking at speed would cost in the same time, however
        // far the fall went.
        budget -= speed * kFallStepSeconds;
        ++fallSteps;
        return;
    }
    if (hit.triangle->UnitNormal().y < 0.0f) {
        // A face above the fall: go on from here straight down, past that face.
        fallSteps = 0;
        fallStart = position;
        fallVelocity = gfx::Vector3();
        // Stored after Sweep has emptied the list, so it holds for the next sub-step. No budget is
        // spent here, which is why Walk limits m_fallRestarts separately.
        ignore[0] = hit.triangle;
        ++m_fallRestarts;
        return;
    }
    const float length = move.Length();
    position = hit.point;
    // Charges the part of the sub-step used before landing: a hit at 2 of 8 units costs a quarter.
    // A move of no length is charged in full.
    budget -= (length > 0.0f ? hit.distance / length : 1.0f) * speed * kFallStepSeconds;
    fallSteps = -1;
    ground = hit.triangle;
}

// Goes from the contact straight up each face and over its edge into the neighbour until a
// walkable one is reached. A null top means no way up: an open edge, a neighbour that drops below,
// too many faces, or a rise above kStepHeight unless unlimited.
SurfaceWalker::ClimbResult SurfaceWalker::Climb(const gfx::Vector3& start, bool unlimited) {
    ClimbResult result;
    Triangle* current = contact;
    if (!current) return result;
    gfx::Vector3 point = start;
    float rise = 0.0f;
    for (int i = 0; i < kListSize; ++i) {
        const gfx::Vector3 n = current->UnitNormal();
        // Up with its part along the normal removed, which leaves the steepest line within the
        // face.
        const gfx::Vector3 dir = Unit(kWalkerUp - n * Dot(kWalkerUp, n));
        gfx::Vector3 p;
        float fraction, t;
        const int e = current->FindExitEdge(point, dir, &p, &fraction, &t, -1);
        if (e < 0) return ClimbResult();
        // The point already lies on the exit edge, so it is put exactly on it; a clearly negative
        // t means that it lies outside the face.
        if (t < 0.0001f) {
            if (t < -0.0001f) return ClimbResult();
            p = current->Vertex(e) + current->Edge(e) * fraction;
        }
        rise += Dot(p - point, kWalkerUp);
        point = p;
        if (!unlimited && rise > kStepHeight) return ClimbResult();
        Triangle* next = current->neighbour[e];
        if (!next) return ClimbResult();
        if (IsWalkable(*next)) {
            result.top = next;
            result.end = point;
            result.rise = rise;
            result.last = current;
            result.exitEdge = e;
            result.neighbourEdge = current->neighbourEdge[e];
            return result;
        }
        if (IsBelow(*next, *current)) return ClimbResult();
        current = next;
    }
    return ClimbResult();
}

// Tries to get onto a walkable top above a model contact instead of sliding along it. Each false
// return comes before the first write, so the walker and both outputs are then unchanged.
bool SurfaceWalker::StepOver(const gfx::Vector3& position, const gfx::Vector3& stepEnd, gfx::Vector3* out, float* fraction) {
    if (!contact || !(contact->attribute & TriangleAttr::kModel)) return false;
    // Here the contact hangs below the ground at a shared edge, so there is nothing to climb.
    if ((flags & kFollowEdge) && ground && IsBelow(*contact, *ground)) return false;
    const ClimbResult first = Climb(position, true);
    if (!first.top || InIgnore(first.top)) return false;
    if (first.rise <= kStepHeight) {
        if (first.top == ground) return false;
        *out = first.end;
        *fraction = 0.0f;
        ground = first.top;
        ignore[0] = first.last;
        ClearCrease();
        return true;
    }
    // The start is too high, so the end of the slide is tried with the height limit on. Both
    // climbs must reach the same top for a point between them to be worked out.
    const ClimbResult second = Climb(stepEnd, false);
    if (second.top != first.top || !(std::fabs(second.rise - first.rise) > 0.0001f)) return false;
    // Finds where along the slide the rise equals kStepHeight. Were that height 30, rises of 50
    // and 20 would give (30 - 50) / (20 - 50) = 2/3. The second rise is within the limit and the
    // first above it, so the clamp just absorbs rounding.
    const float f = std::clamp((kStepHeight - first.rise) / (second.rise - first.rise), 0.0f, 1.0f);
    if (first.top == ground) return false;
    const gfx::Vector3 at = first.end + (second.end - first.end) * f;
    *out = at;
    *fraction = f;
    ground = first.top;
    if (CreaseTest(at, lastTarget, first.top, first.last, true)) {
        ignore[0] = first.last;
        ClearCrease();
    } else {
        // The motion still leads back over the climbed face, so it stays on as contact and the
        // walk follows the top's edge.
        SetContact(first.last);
        SetCreaseEdges(first.exitEdge, first.neighbourEdge);
    }
    return true;
}

// Centroids are stored beside the pointers because the next Walk looks both triangles up again in
// the list it is given.
void SurfaceWalker::Finish(const gfx::Vector3& position, gfx::Vector3* out) {
    if (contact) contactKey = contact->centroid;
    if (ground) groundKey = ground->centroid;
    if (out) *out = position;
    lastPosition = position;
}

// Returns kSuccess when the target is reached or the budget is spent. out is written on success
// alone, but position state such as ground, contact and flags may have changed on a failure too.
int SurfaceWalker::Walk(const gfx::Vector3& start, const gfx::Vector3& target, gfx::Vector3* out, float budget,
                        std::vector<Triangle*>& list, Triangle* startTriangle) {
    gfx::Vector3 position = start;
    ClearCrossed();
    m_fallRestarts = 0;

    gfx::Vector3 hit;
    Triangle* found = FindGround(list, position, &hit);
    plainMesh = false;
    Triangle* candidate = nullptr;
    if (startTriangle) {
        candidate = startTriangle;
        // The start is lifted onto a surface above it and is not lowered onto one below.
        if (found && hit.y > position.y) position = hit;
    } else if (found) {
        candidate = found;
        if (hit.y > position.y) position = hit;
    } else {
        gfx::Vector3 nearest;
        candidate = FindNearest(list, position, &nearest);
        if (candidate) position = nearest;
    }

    if (contact) {
        if (Triangle* again = FindByCentroid(list, contactKey)) {
            contact = again;
        } else if (flags & kContactIsBox) {
            // A box may have gone since the last walk, so losing it just ends the crease. Losing
            // another contact, or the ground, fails the walk.
            ClearCrease();
        } else {
            return kFailure;
        }
    }
    if (ground) {
        ground = FindByCentroid(list, groundKey);
        if (!ground) return kFailure;
    } else if (fallSteps == -1) {
        ground = candidate;
        if (!ground) return kFailure;
    }

    if (!(target == lastTarget)) {
        if (contact && ground) {
            // A new target can free the walker from its contact or reverse the slide. If the new
            // heading still presses against it, the contact is kept and the corner flags, which
            // belonged to the old heading, are dropped.
            if (!CreaseTest(position, target, ground, contact, (flags & kFollowEdge) != 0)) {
                flags &= ~uint32_t(kCornerPassed | kCornerTurned);
                const bool b = Dot(Unit(Cross(kWalkerUp, Unit(target - position))), contact->UnitNormal()) > 0.0f;
                if (b != ((flags & kCreaseSign) != 0)) {
                    RotateEdges();
                    flags = b ? (flags | kCreaseSign) : (flags & ~uint32_t(kCreaseSign));
                }
            } else {
                ignore[0] = contact;
                ClearCrease();
            }
        }
        lastTarget = target;
    }

    int iterations = 0;
    int fallSubSteps = 0;
    while (budget > 0.0f) {
        ClearCrossed();
        if (fallSteps >= 0) {
            // Falling passes do not count as iterations, so they have limits of their own.
            if (++fallSubSteps > kMaxFallSteps || m_fallRestarts > kMaxIterations) return kFailure;
            FallStep(position, list, budget);
            continue;
        }
        if (++iterations > kMaxIterations) return kFailure;
        if (!ground) return kFailure;
        gfx::Vector3 d, s;
        // Without a contact this means that the target is reached; lastTarget then takes the
        // position actually reached.
        if (!Direction(position, &d, &s)) {
            if (contact) return kFailure;
            Finish(position, out);
            lastTarget = position;
            return kSuccess;
        }
        const Step step = contact ? CreaseSlide(position, target, budget, list, d)
                                  : FreeWalk(position, target, budget, list, d, s);
        if (step == Step::kFail) return kFailure;
        if (step == Step::kDone) {
            if (out) *out = lastPosition;
            return kSuccess;
        }
        if (step == Step::kFinish) break;
    }
    Finish(position, out);
    return kSuccess;
}

// One straight move over the ground while nothing is in contact. It ends at the target, the
// triangle's edge, the end of the budget or a face in the way, and then picks the ground and
// contact for the next pass.
SurfaceWalker::Step SurfaceWalker::FreeWalk(gfx::Vector3& position, const gfx::Vector3& target, float& budget,
                                            std::vector<Triangle*>& list, const gfx::Vector3& d, const gfx::Vector3& s) {
    Triangle* g = ground;
    enum { kTarget, kEdge, kBudget } reason = kTarget;
    const float cosG = Dot(kWalkerUp, g->UnitNormal());
    const float dx = lastTarget.x - position.x, dz = lastTarget.z - position.z;
    // Converts the horizontal distance into one along the slope: 10 units at 60 degrees give 10 /
    // 0.5 = 20.
    const float toTarget = std::sqrt(dx * dx + dz * dz) / cosG;
    float step = toTarget;

    gfx::Vector3 edgePoint;
    float fraction, t;
    const int e = g->FindExitEdge(position, d, &edgePoint, &fraction, &t, -1);
    if (e < 0) return Step::kFail;
    Triangle* n = g->neighbour[e];
    const int ne = g->neighbourEdge[e];
    if (t < 0.0001f) {
        position = g->Vertex(e) + g->Edge(e) * fraction;
        if (IsBlocking(*g) || !n) return Step::kFail;
        // n becomes the ground, which Sweep skips anyway, so its slot passes to g, the face just
        // left. No budget is spent on this change.
        for (int i = 0; i < kListSize; ++i)
            if (ignore[i] == n) ignore[i] = g;
        ground = n;
        return Step::kContinue;
    }
    // The face beyond the edge touches the end of the move and would otherwise count as an
    // obstacle.
    crossed[0] = n;
    if (t < toTarget) {
        step = t;
        reason = kEdge;
    }
    if (budget < step) {
        step = budget;
        reason = kBudget;
    }
    const SweepHit hit = Sweep(position, position + d * step, d, list, 0.0001f, true);
    if (!hit.triangle) {
        position += d * step;
        budget -= step;
        if (reason == kBudget) return Step::kFinish;
        if (reason == kTarget) {
            if (ground) groundKey = ground->centroid;
            Finish(position, nullptr);
            return Step::kDone;
        }
        if (!n) return Step::kFail;
        if (!IsBlocking(*n)) {
            if (IsWalkable(*g)) {
                ignore[0] = g;
                // Reached from a face that is not walkable when the heading leaves it behind;
                // otherwise g stays on as contact and the walk slides along their shared edge.
                ground = n;
            } else if (CreaseTest(position, target, n, g, true)) {
                ground = n;
            } else {
                SetContact(g);
                ground = n;
                flags = Dot(s, g->UnitNormal()) > 0.0f ? (flags | kCreaseSign) : (flags & ~uint32_t(kCreaseSign));
                SetCreaseEdges(e, ne);
            }
        } else if (IsBelow(*n, *g)) {
            // A steep face below the edge is not walked down: the walker falls off with a tenth of
            // its speed along d.
            StartFall(position, d, 0.1f, gfx::Vector3());
        } else if (!IsBlocking(*g)) {
            SetContact(n);
            flags = Dot(s, n->UnitNormal()) > 0.0f ? (flags | kCreaseSign) : (flags & ~uint32_t(kCreaseSign));
            // The contact's edge goes first and the ground's second, so ne leads here because n is
            // the contact.
            SetCreaseEdges(ne, e);
        } else if (WallSlide(position, target, n)) {
            SetCreaseEdges(ne, e);
        } else {
            SetCreaseEdges(e, ne);
        }
        return Step::kContinue;
    }
    budget -= hit.distance;
    position = hit.point;
    Triangle* h = hit.triangle;
    if (!IsWalkable(*h)) {
        // A face struck in the middle of a move need not share an edge with g, so no crease edges
        // are set and CreaseSlide works from the two planes.
        if (!IsBlocking(*g)) {
            SetContact(h);
            flags = Dot(s, h->UnitNormal()) > 0.0f ? (flags | kCreaseSign) : (flags & ~uint32_t(kCreaseSign));
        } else {
            WallSlide(position, target, h);
        }
    } else if (!IsBlocking(*g) || CreaseTest(position, target, h, g, false)) {
        ignore[0] = g;
        ground = h;
    } else {
        SetContact(g);
        ground = h;
    }
    return Step::kContinue;
}

// Moves along the line between ground and contact. When they share an edge, it first looks for the
// pair of faces that continues the crease past its end vertex; otherwise it goes on until it
// leaves one of the two triangles.
SurfaceWalker::Step SurfaceWalker::CreaseSlide(gfx::Vector3& position, const gfx::Vector3& target, float& budget,
                                               std::vector<Triangle*>& list, const gfx::Vector3& d) {
    Triangle* g = ground;
    Triangle* c = contact;
    const bool sign = (flags & kCreaseSign) != 0;
    bool endOfMesh = false;
    Triangle* cFan = c;
    Triangle* gFan = g;
    int cIndex = contactEdge, gIndex = groundEdge;
    Triangle* stopper = nullptr;
    if (flags & kFollowEdge) {
        if (cIndex < 0 || cIndex > 2 || gIndex < 0 || gIndex > 2) return Step::kFail;
        // Turns round the end vertex from the contact over faces that are not walkable. cFan ends
        // as the last of them and stopper as the walkable face behind it.
        for (int steps = 0;; ++steps) {
            if (steps > kMaxFanSteps) return Step::kFail;
            Triangle* next = cFan->neighbour[cIndex];
            if (!next) {
                endOfMesh = true;
                break;
            }
            if (IsWalkable(*next)) {
                stopper = next;
                break;
            }
            // Faces of the fan touch the vertex at the end of the move, so they are listed for
            // Sweep to skip.
            if (next != c && next != g && !AppendCrossed(next)) return Step::kFail;
            const int ne = cFan->neighbourEdge[cIndex];
            cFan = next;
            cIndex = sign ? (ne + 2) % 3 : (ne + 4) % 3;
        }
        // The same turn from the ground's side, over faces that do not block. If gFan ends on
        // stopper, the two fans meet and the crease goes on between cFan and gFan.
        for (int steps = 0;; ++steps) {
            if (steps > kMaxFanSteps) return Step::kFail;
            Triangle* next = gFan->neighbour[gIndex];
            if (!next) {
                endOfMesh = true;
                break;
            }
            if (IsBlocking(*next)) break;
            if (next != c && next != g && !AppendCrossed(next)) return Step::kFail;
            const int ne = gFan->neighbourEdge[gIndex];
            gFan = next;
            gIndex = sign ? (ne + 4) % 3 : (ne + 2) % 3;
        }
    }

    enum { kGroundEdge, kContactEdge, kCreaseVertex, kBudget } reason;
    float step;
    int gExit = -1, cExit = -1;
    if (!(flags & kFollowEdge)) {
        float fg, tg, fc, tc;
        gfx::Vector3 pg, pc;
        gExit = g->FindExitEdge(position, d, &pg, &fg, &tg, -1);
        cExit = c->FindExitEdge(position, d, &pc, &fc, &tc, -1);
        if (gExit < 0 || cExit < 0 || tg < -0.0001f || tc < -0.0001f) return Step::kFail;
        crossed[0] = g->neighbour[gExit];
        crossed[1] = c->neighbour[cExit];
        step = tg;
        reason = kGroundEdge;
        // The triangle left first ends the move; a tie counts as the ground's edge.
        if (tc < tg) {
            step = tc;
            reason = kContactEdge;
        }
    } else {
        // Both triangles hold their own copy of the end vertex, and the copies may differ
        // slightly; the nearer one limits the step.
        const gfx::Vector3& vc = c->Vertex(sign ? (contactEdge + 1) % 3 : contactEdge);
        const gfx::Vector3& vg = g->Vertex(sign ? groundEdge : (groundEdge + 1) % 3);
        const float dc = (vc - position).Length(), dg = (vg - position).Length();
        step = dc <= dg ? dc : dg;
        reason = kCreaseVertex;
    }
    if (budget < step) {
        step = budget;
        reason = kBudget;
    }
    const SweepHit hit = Sweep(position, position + d * step, d, list, 0.0001f, false);
    const gfx::Vector3 q = hit.triangle ? hit.point : position + d * step;

    gfx::Vector3 stepped;
    float fraction = 0.0f;
    // Stepping up is tried before the move is applied. Its cost is the part of the slide made
    // before the step, so a step from the current position is free.
    if (StepOver(position, q, &stepped, &fraction)) {
        position = stepped;
        budget -= fraction * (hit.triangle ? hit.distance : step);
        return Step::kContinue;
    }
    ClearIgnore();
    // Such a contact ends the walk where the slide began: the move just swept is not applied.
    if (c->attribute & (TriangleAttr::kTarget | TriangleAttr::kFlagged)) {
        Finish(position, nullptr);
        lastTarget = position;
        return Step::kDone;
    }

    if (!hit.triangle) {
        if (reason == kCreaseVertex) {
            if (endOfMesh || gFan != stopper) return Step::kFail;
            // crossed is emptied at the next pass, so the fan moves to ignore. cFan and gFan are
            // about to become contact and ground, which Sweep skips by itself; their slots go to
            // the old pair.
            for (int i = 0; i < kListSize; ++i) {
                Triangle* t = crossed[i];
                ignore[i] = t == cFan ? c : (t == gFan ? g : t);
            }
            const gfx::Vector3 vertex = sign ? gFan->Vertex(gIndex) : cFan->Vertex(cIndex);
            budget -= (vertex - position).Length();
            position = vertex;
            // The same rule as SetCreaseEdges, with cIndex and gIndex as the new shared edge.
            contactEdge = sign ? (cIndex + 2) % 3 : (cIndex + 4) % 3;
            groundEdge = sign ? (gIndex + 4) % 3 : (gIndex + 2) % 3;
            ground = gFan;
            SetContact(cFan);
            if (CreaseTest(position, target, gFan, cFan, true)) {
                if (!AppendIgnore(cFan)) return Step::kFail;
                ClearCrease();
            }
            return Step::kContinue;
        }
        position += d * step;
        budget -= step;
        if (reason == kBudget) return Step::kFinish;
        if (reason == kContactEdge) {
            Triangle* n = c->neighbour[cExit];
            if (!n) return Step::kFail;
            const int ne = c->neighbourEdge[cExit];
            if (IsWalkable(*n)) {
                ignore[0] = g;
                ground = n;
                if (CreaseTest(position, target, n, c, true)) {
                    ignore[1] = c;
                    ClearCrease();
                } else {
                    SetCreaseEdges(cExit, ne);
                }
            } else {
                ignore[0] = c;
                if (!IsBlocking(*g)) {
                    const int r = CreaseEnter(position, target, n, g, false, c);
                    // With the crease dropped, both walls must be ignored. After a reversal c is
                    // still the contact, so the ignored face is n instead.
                    if (r == 2) ignore[1] = n;
                    if (r == 3) ignore[0] = n;
                } else {
                    SetContact(n);
                }
            }
            return Step::kContinue;
        }
        // The ground's edge.
        Triangle* n = g->neighbour[gExit];
        if (!n) return Step::kFail;
        const int ne = g->neighbourEdge[gExit];
        if (IsBlocking(*n)) {
            ignore[0] = c;
            if (IsBlocking(*g)) {
                SetContact(n);
            } else {
                const int r = CreaseEnter(position, target, n, g, true, c);
                if (r == 2) {
                    ignore[1] = n;
                } else if (r == 3) {
                    ignore[0] = n;
                } else {
                    SetContact(contact);
                    // n is the contact now and meets the ground at this very edge, so the slide
                    // can follow it.
                    SetCreaseEdges(ne, gExit);
                }
            }
        } else {
            // The ground changes under a crease that goes on, so the contact stays as it is.
            ignore[0] = g;
            ground = n;
        }
        return Step::kContinue;
    }

    position = hit.point;
    // The struck face need not share an edge with the ground. Clearing this also keeps
    // CreaseEnter's reversal from turning the stored edges.
    flags &= ~uint32_t(kFollowEdge);
    budget -= hit.distance;
    Triangle* h = hit.triangle;
    if (IsWalkable(*h)) {
        ignore[0] = g;
        ground = h;
        return Step::kContinue;
    }
    // Ground, contact and struck face are all too steep here, which leaves no crease to choose, so
    // the walk fails.
    if (IsBlocking(*g)) return Step::kFail;
    ignore[0] = c;
    const int r = CreaseEnter(position, target, h, g, false, c);
    if (r == 3) ignore[0] = h;
    if (r == 2) ignore[1] = h;
    if (r != 3) SetContact(contact);
    return Step::kContinue;
}
