// The character mover's move: collide-and-slide of an upright capsule in three passes.
//
//            .-.   <- up pass: rise by the step offset (when grounded) plus any upward part
//           (   )
//   side -> |   | -> side pass: the horizontal part, sliding along what it meets
//           |   |
//           (   )  <- down pass: back down by what the up pass rose plus any downward part;
//            '-'      a walkable hit here is "below" (grounded)
//   ~~~~~~~~~~~~~~~ skin: the capsule stops this far from solid colliders
//
// Before the passes the capsule is pushed out of anything it overlaps (after a height change,
// or when a collider was moved into it). Triggers are never solid here. A move asked exactly
// as the last one, with nothing near it changed, gives the last one's answer without the work.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/physics_internal.hpp"

namespace zb {

namespace {

constexpr float kParallel = 1e-4f;   // closing rates below this count as sliding along
constexpr float kConverged = 0.01f;  // game units
constexpr int kSweepIterations = 24;
constexpr int kSlideIterations = 4;
constexpr float kClear = 1;  // game units: a gap no rounding of a measurement comes near

struct Sweep {
    bool hit = false;
    float distance = 0;
    b2Vec2 normal{0, 0};  // from the collider toward the mover
    b2Vec2 point{0, 0};   // relative to the origin
    ColliderRec* collider = nullptr;
};

float dot(b2Vec2 a, b2Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

}  // namespace

namespace {

bool contains(const b2AABB& outer, const b2AABB& inner) {
    return outer.lowerBound.x <= inner.lowerBound.x && outer.lowerBound.y <= inner.lowerBound.y &&
           inner.upperBound.x <= outer.upperBound.x && inner.upperBound.y <= outer.upperBound.y;
}

// To the bit: a signed zero may steer a measurement another way than its twin.
bool same(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool same(Vec2 a, Vec2 b) {
    return same(a.x, b.x) && same(a.y, b.y);
}
bool same(b2Vec2 a, b2Vec2 b) {
    return same(a.x, b.x) && same(a.y, b.y);
}
bool sameSettings(const MoverSettings& a, const MoverSettings& b) {
    return same(a.radius, b.radius) && same(a.height, b.height) && same(a.center.x, b.center.x) &&
           same(a.center.y, b.center.y) && same(a.center.z, b.center.z) &&
           same(a.stepOffset, b.stepOffset) && same(a.skinWidth, b.skinWidth) &&
           same(a.slopeLimit, b.slopeLimit) && same(a.minMoveDistance, b.minMoveDistance) &&
           same(a.depth, b.depth);
}
bool sameBox(const b2AABB& a, const b2AABB& b) {
    return same(a.lowerBound, b.lowerBound) && same(a.upperBound, b.upperBound);
}

bool apart(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x > b.upperBound.x || b.lowerBound.x > a.upperBound.x ||
           a.lowerBound.y > b.upperBound.y || b.lowerBound.y > a.upperBound.y;
}

// Everything one move needs: the world, the mover and the world's reusable candidate lists.
struct MoveContext {
    PhysicsWorld::Impl& w;
    BodyRec& body;
    ColliderRec& capsule;
    const MoverSettings& s;
    Vec2 origin;  // geometry is computed relative to this point
    std::vector<BroadCandidate>& candidates;
    // The solid colliders near the whole move, from one broad-phase query: each pass picks its
    // candidates from them instead of walking the broad phase again. Nothing moves in the world
    // during a move, so the picks are exactly what a query of their own would find, in order.
    std::vector<BroadCandidate>& near;
    // What the move measured and where it picked, for its memo.
    std::vector<char>& measured;
    std::vector<MoveTest>& tests;
    b2AABB nearBox{};
    bool haveNear = false;
    // A pass reached beyond the near box and asked the broad phase itself: the near list
    // alone no longer tells what the move met, so the move is not remembered.
    bool queriedBeyond = false;
    // Something the move did may hang on the order of the near list: a sweep met two colliders
    // at exactly the same distance (it keeps the first), or the push-out pushed (it moves the
    // capsule candidate by candidate). Without either, any order gives the same answer.
    bool orderDepends = false;
    // Whether the move keeps what it measures and where it picks, for its memo.
    bool remembering = true;

    bool solid(const ColliderRec& c) const {
        if (c.body == body.id || !c.enabled || c.desc.isTrigger) return false;
        const BodyRec& ob = w.bodyOf(c);
        if (!ob.enabled) return false;
        if (ob.kind == BodyKind::Mover && !w.settings.moversBlockMovers) return false;
        return w.depthOverlap(capsule, c);
    }

    // Capsule bounds at position p (relative to origin), widened by pad.
    b2AABB boundsAt(b2Vec2 p, float pad) const {
        b2AABB box;
        box.lowerBound = box.upperBound = p + capsule.verts[0];
        for (int i = 1; i < capsule.count; ++i) {
            box.lowerBound = b2Min(box.lowerBound, p + capsule.verts[i]);
            box.upperBound = b2Max(box.upperBound, p + capsule.verts[i]);
        }
        const float r = capsule.radius + pad;
        box.lowerBound -= b2Vec2(r, r);
        box.upperBound += b2Vec2(r, r);
        box.lowerBound += b2Vec2(origin.x, origin.y);
        box.upperBound += b2Vec2(origin.x, origin.y);
        return box;
    }

    // Collects the solid colliders around every place the move can reach from p: from the
    // solid index (false if it cannot answer for this box) or from the broad phase itself.
    bool gatherNear(b2Vec2 p, float reach, bool fromIndex) {
        nearBox = boundsAt(p, reach);
        if (!fromIndex)
            w.query(nearBox, near);
        else if (!w.solidsNear(nearBox, body.id, near))
            return false;
        std::erase_if(near, [&](const BroadCandidate& c) { return !solid(*c.rec); });
        for (size_t i = 0; i < near.size(); ++i) {
            near[i].tight = w.tightBounds(*near[i].rec);
            near[i].slot = static_cast<int>(i);
        }
        haveNear = true;
        return true;
    }

    void measure(const BroadCandidate& c) {
        if (remembering && c.slot >= 0) measured[c.slot] = 1;
    }

    // Whether every pick of the remembered move would pass over c as it stands now.
    bool passedOver(const BroadCandidate& c, const std::vector<MoveTest>& picks) const {
        for (const MoveTest& t : picks) {
            b2AABB m;
            m.lowerBound = w.scale * t.gatherBox.lowerBound;
            m.upperBound = w.scale * t.gatherBox.upperBound;
            if (!b2TestOverlap(c.fat, m) || apart(c.tight, t.box)) continue;
            if (t.sweep && leavesAtOnce(*c.rec, c.tight, t.p, t.dir)) continue;
            return false;
        }
        return true;
    }

    // Calls f for each solid collider whose broad-phase box meets box, in order.
    template <class F>
    void gather(b2AABB box, F f) {
        if (haveNear && contains(nearBox, box)) {
            b2AABB m;
            m.lowerBound = w.scale * box.lowerBound;
            m.upperBound = w.scale * box.upperBound;
            for (const BroadCandidate& c : near)
                if (b2TestOverlap(c.fat, m)) f(c);
            return;
        }
        queriedBeyond = true;
        w.query(box, candidates);
        std::erase_if(candidates, [&](const BroadCandidate& c) { return !solid(*c.rec); });
        for (BroadCandidate& c : candidates) c.tight = w.bounds(*c.rec);
        for (const BroadCandidate& c : candidates) f(c);
    }

    // The mover's capsule placed at p (relative to origin) against collider c.
    Proximity at(const ColliderRec& c, b2Vec2 p, b2SimplexCache* cache) const {
        // The body still stands at the origin during a move; p is where the capsule is tried.
        return w.proximity(c, capsule, origin, p, cache);
    }

    // Distance the capsule travels from p along dir (unit) before it comes within target of
    // collider c. The gap along a straight translation is convex, so stepping by gap / rate
    // never overshoots.
    Sweep sweepOne(ColliderRec& c, b2Vec2 p, b2Vec2 dir, float length, float target) const {
        Sweep out;
        b2SimplexCache cache;
        cache.count = 0;
        float s = 0;
        for (int i = 0; i < kSweepIterations; ++i) {
            Proximity q = at(c, p + s * dir, &cache);
            if (q.coreDistance <= 1e-6f) return out;  // deep inside: the push-out's business
            b2Vec2 n = (1.0f / q.coreDistance) * (q.pointB - q.pointA);
            const float gap = q.gap();
            const float rate = -dot(n, dir);
            if (rate <= kParallel) return out;  // sliding along or moving away, for good
            if (gap <= target + kConverged) {
                out.hit = true;
                out.distance = std::max(0.0f, s);
                out.normal = n;
                out.point = q.pointA + c.radius * n;
                out.collider = &c;
                return out;
            }
            s += (gap - target) / rate;
            if (s > length) return out;
        }
        return out;
    }

    // Whether the sweep's first measurement against a collider with these exact bounds is
    // sure to find the capsule moving away from it or sliding along it, so that the sweep
    // ends there without a hit: either all of the collider lies behind the capsule's core
    // along dir, or it is an upright box right under the core that the capsule runs along
    // (or rises from). The margins are far beyond the rounding of either measurement.
    bool leavesAtOnce(const ColliderRec& c, const b2AABB& tight, b2Vec2 p, b2Vec2 dir) const {
        const b2Vec2 o(origin.x, origin.y);
        const b2Vec2 lo = tight.lowerBound - o, hi = tight.upperBound - o;
        float coreNear = dot(p + capsule.verts[0], dir);
        float coreBottom = p.y + capsule.verts[0].y;
        for (int i = 1; i < capsule.count; ++i) {
            coreNear = std::min(coreNear, dot(p + capsule.verts[i], dir));
            coreBottom = std::min(coreBottom, p.y + capsule.verts[i].y);
        }
        const float farthest =
            (dir.x > 0 ? hi.x : lo.x) * dir.x + (dir.y > 0 ? hi.y : lo.y) * dir.y;
        if (coreNear - farthest >= kClear) return true;
        if (c.count != 4 || w.bodyOf(c).angle != 0 || dir.y < 0) return false;
        if (coreBottom - hi.y < kClear) return false;
        for (int i = 0; i < capsule.count; ++i) {
            const float x = p.x + capsule.verts[i].x;
            if (x < lo.x + kClear || x > hi.x - kClear) return false;
        }
        return true;
    }

    Sweep sweep(b2Vec2 p, b2Vec2 dir, float length, float target) {
        b2AABB box = boundsAt(p, target + 1);
        b2AABB box2 = boundsAt(p + length * dir, target + 1);
        box.Combine(box2);
        if (remembering) tests.push_back({box, box, p, dir, true});
        Sweep best;
        gather(box, [&](const BroadCandidate& c) {
            // Farther than target + 1 from the whole path: the sweep could not meet it.
            if (apart(c.tight, box) || leavesAtOnce(*c.rec, c.tight, p, dir)) return;
            measure(c);
            Sweep h = sweepOne(*c.rec, p, dir, length, target);
            if (!h.hit) return;
            if (!best.hit || h.distance < best.distance)
                best = h;
            else if (!(best.distance < h.distance))
                orderDepends = true;
        });
        return best;
    }

    unsigned classify(b2Vec2 n) const {
        const float cosSlope = std::cos(s.slopeLimit * kRadPerDeg);
        if (n.y >= cosSlope - 1e-4f) return CollisionFlags::Below;
        if (n.y <= -cosSlope) return CollisionFlags::Above;
        return CollisionFlags::Sides;
    }

    void record(const Sweep& h, b2Vec2 dir, float length) {
        MoverHit hit;
        hit.collider = h.collider->id;
        hit.point = {h.point.x + origin.x, h.point.y + origin.y};
        hit.normal = {h.normal.x, h.normal.y};
        hit.moveDirection = {dir.x, dir.y};
        hit.moveLength = length;
        body.mover->hits.push_back(hit);
    }

    enum class Pass { Side, Down };

    // Collide-and-slide of p by delta; returns the flags of what it met.
    unsigned slide(b2Vec2& p, b2Vec2 delta, Pass pass) {
        unsigned flags = 0;
        for (int i = 0; i < kSlideIterations; ++i) {
            const float len = delta.Length();
            if (len < 1e-5f) break;
            const b2Vec2 dir = (1.0f / len) * delta;
            Sweep h = sweep(p, dir, len, s.skinWidth);
            if (!h.hit) {
                p += delta;
                break;
            }
            p += h.distance * dir;
            record(h, dir, len);
            const unsigned f = classify(h.normal);
            flags |= f;
            if (pass == Pass::Down && f == CollisionFlags::Below) break;
            b2Vec2 rest = (len - h.distance) * dir;
            const float into = dot(rest, h.normal);
            if (into < 0) rest -= into * h.normal;
            delta = rest;
        }
        return flags;
    }

    // Smallest push that takes the capsule at p out of collider c when their cores overlap.
    b2Vec2 pushOutDeep(ColliderRec& c, b2Vec2 p) const {
        static const b2Vec2 dirs[] = {{0, 1}, {-1, 0}, {1, 0}, {0, -1}};
        b2AABB cb = w.bounds(c);
        b2AABB mb = boundsAt(p, 0);
        const float reach =
            (cb.upperBound - cb.lowerBound).Length() + (mb.upperBound - mb.lowerBound).Length() + 1;
        b2Vec2 best(0, reach);
        float bestLen = reach * 2;
        for (b2Vec2 d : dirs) {
            Sweep h = sweepOne(c, p + reach * d, -d, reach, 0);
            if (!h.hit) continue;
            const float push = reach - h.distance;
            if (push + 0.01f < bestLen) {
                bestLen = push;
                best = push * d;
            }
        }
        return best;
    }

    void pushOut(b2Vec2& p) {
        for (int it = 0; it < 4; ++it) {
            const b2AABB here = boundsAt(p, 0);
            b2AABB clear = boundsAt(p, 0.5f);
            if (remembering) tests.push_back({here, clear, p, {0, 0}, false});
            bool moved = false;
            gather(here, [&](const BroadCandidate& cand) {
                // Half a unit clear of the capsule where it stands now: nothing to push out of.
                if (moved) clear = boundsAt(p, 0.5f);
                if (apart(cand.tight, clear)) return;
                measure(cand);
                ColliderRec* c = cand.rec;
                Proximity q = at(*c, p, nullptr);
                if (q.coreDistance <= 1e-6f) {
                    b2Vec2 push = pushOutDeep(*c, p);
                    const float len = push.Length();
                    if (len > 0) p += ((len + s.skinWidth) / len) * push;
                    moved = true;
                } else if (q.gap() < -kConverged) {
                    b2Vec2 n = (1.0f / q.coreDistance) * (q.pointB - q.pointA);
                    p += (s.skinWidth - q.gap()) * n;
                    moved = true;
                }
            });
            orderDepends = orderDepends || moved;
            if (!moved) break;
        }
    }
};

NearKey key(const BroadCandidate& c) {
    return {c.rec->id, c.rec->stamp, c.fat};
}

// The colliders the remembered move measured are near again, in the same order and unchanged,
// and every other collider near is passed over by each of its picks.
bool asBefore(const MoveContext& ctx, const MoveMemo& memo) {
    size_t next = 0;
    for (const BroadCandidate& c : ctx.near) {
        if (next < memo.measured.size() && memo.measured[next].id == c.rec->id) {
            const NearKey& k = memo.measured[next++];
            if (k.stamp != c.rec->stamp || !sameBox(k.fat, c.fat)) return false;
        } else if (!ctx.passedOver(c, memo.tests)) {
            return false;
        }
    }
    return next == memo.measured.size();
}

}  // namespace

namespace {

// The push-out and the three passes from the start position; returns the offset where they
// took the mover and the flags of what they met. With tryOnly, gives up as soon as the answer
// hangs on the order of the near list.
b2Vec2 passes(MoveContext& ctx, const MoverState& m, Vec2 d, bool tryOnly, unsigned& flagsOut) {
    const MoverSettings& s = m.settings;
    b2Vec2 p(0, 0);  // relative to the start position
    unsigned flags = 0;
    ctx.pushOut(p);
    if (tryOnly && ctx.orderDepends) return p;

    const float stepUp = (m.grounded && std::abs(d.x) > s.minMoveDistance) ? s.stepOffset : 0;
    const float up = std::max(d.y, 0.0f) + stepUp;
    float rose = 0;
    if (up > 0) {
        Sweep h = ctx.sweep(p, b2Vec2(0, 1), up, s.skinWidth);
        rose = h.hit ? h.distance : up;
        if (h.hit) {
            ctx.record(h, b2Vec2(0, 1), up);
            if (d.y > 0) flags |= ctx.classify(h.normal);
        }
        p.y += rose;
    }
    if (d.x != 0) {
        b2Vec2 side = p;
        flags |= ctx.slide(side, b2Vec2(d.x, 0), MoveContext::Pass::Side);
        // A blocked mover must not creep: callers test for an exactly unchanged position.
        if ((side - p).Length() >= s.minMoveDistance) p = side;
    }
    const float down = rose - d.y;
    if (down > 0) flags |= ctx.slide(p, b2Vec2(0, -down), MoveContext::Pass::Down);

    if (p.Length() < s.minMoveDistance) p.SetZero();
    flagsOut = flags;
    return p;
}

}  // namespace

unsigned PhysicsWorld::Impl::move(BodyRec& b, Vec2 d, float dt) {
    MoverState& m = *b.mover;
    ColliderRec* capsule = colliders.get(m.collider);
    if (!b.enabled || !capsule || !capsule->enabled) {
        m.hits.clear();
        m.memo.valid = false;
        m.flags = 0;
        m.velocity = {};
        return 0;
    }
    const Vec2 origin{b.position.x, b.position.y};
    const MoverSettings& s = m.settings;
    MoveMemo& memo = m.memo;
    // Far enough for the push-out and the three passes in the usual case; a pass that reaches
    // beyond it queries the broad phase itself.
    const float reach = s.skinWidth + 1 + 2 * s.stepOffset + std::abs(d.x) + std::abs(d.y);
    const bool askedBefore = memo.valid && same(memo.origin, origin) &&
                             same(memo.displacement, d) && memo.grounded == m.grounded &&
                             memo.capsuleStamp == capsule->stamp && sameSettings(memo.settings, s);

    // The move is worked out on the solid colliders near it in the order of their indices,
    // which is cheap to find; the answer is the broad phase's order's whenever nothing in it
    // hung on the order. Otherwise it is worked out again on the broad phase's own list.
    MoveContext tree{*this, b, *capsule, s, origin, moveCandidates, moveNearTree, moveMeasured,
                     memo.tests};
    if (askedBefore && memo.treeOrder) {
        tree.gatherNear({0, 0}, reach, false);
        // Asked the same as last time: the same answer, hits and all.
        if (asBefore(tree, memo)) return finish(b, memo.offset, memo.flags, dt);
    }
    // A mover that moved last time stands somewhere else when asked next, nearly always: its
    // memo would not be asked, so it keeps none (one that comes to rest keeps one a move later).
    const bool keepMemo = !m.moved;
    auto start = [&](MoveContext& ctx) {
        m.hits.clear();
        memo.valid = false;
        ctx.remembering = keepMemo;
        if (!keepMemo) return;
        memo.origin = origin;
        memo.displacement = d;
        memo.grounded = m.grounded;
        memo.settings = s;
        memo.capsuleStamp = capsule->stamp;
        memo.tests.clear();
        moveMeasured.assign(ctx.near.size(), 0);
    };
    auto remember = [&](const MoveContext& ctx, b2Vec2 p, unsigned flags) {
        if (!keepMemo) return;
        memo.offset = p;
        memo.flags = flags;
        memo.measured.clear();
        for (size_t i = 0; i < ctx.near.size(); ++i)
            if (moveMeasured[i]) memo.measured.push_back(key(ctx.near[i]));
        memo.treeOrder = &ctx == &tree;
        memo.valid = !ctx.queriedBeyond;
    };

    MoveContext sorted{*this, b, *capsule, s, origin, moveCandidates, moveNear, moveMeasured,
                       memo.tests};
    if (settings.solidGrid && sorted.gatherNear({0, 0}, reach, true)) {
        if (askedBefore && !memo.treeOrder && asBefore(sorted, memo))
            return finish(b, memo.offset, memo.flags, dt);
        start(sorted);
        unsigned flags = 0;
        const b2Vec2 p = passes(sorted, m, d, true, flags);
        if (!sorted.orderDepends) {
            remember(sorted, p, flags);
            return finish(b, p, flags, dt);
        }
    }
    if (!tree.haveNear) tree.gatherNear({0, 0}, reach, false);
    start(tree);
    unsigned flags = 0;
    const b2Vec2 p = passes(tree, m, d, false, flags);
    remember(tree, p, flags);
    return finish(b, p, flags, dt);
}

unsigned PhysicsWorld::Impl::finish(BodyRec& b, b2Vec2 p, unsigned flags, float dt) {
    MoverState& m = *b.mover;
    const Vec2 start{b.position.x, b.position.y};
    b.position.x = start.x + p.x;
    b.position.y = start.y + p.y;
    if (p.x != 0 || p.y != 0) {
        b.body->SetTransform(toB2({b.position.x, b.position.y}), 0);
        markDirty(b);
    }
    m.velocity =
        dt > 0 ? Vec2{(b.position.x - start.x) / dt, (b.position.y - start.y) / dt} : Vec2{};
    m.flags = flags;
    m.grounded = (flags & CollisionFlags::Below) != 0;
    m.moved = p.x != 0 || p.y != 0;
    return flags;
}

}  // namespace zb
