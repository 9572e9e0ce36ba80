// Bodies, colliders, the fixed step, trigger and collision events and the queries.
#include "platform/physics_world.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/log.hpp"
#include "platform/physics_internal.hpp"

namespace zb {

namespace {

// A Mover is a kinematic body to Box2D, so neither gravity nor contacts push it. The return after
// the switch covers a value outside the enum.
b2BodyType b2TypeOf(BodyKind k) {
    switch (k) {
        case BodyKind::Static:
            return b2_staticBody;
        case BodyKind::Dynamic:
            return b2_dynamicBody;
        case BodyKind::Kinematic:
        case BodyKind::Mover:
            return b2_kinematicBody;
    }
    return b2_staticBody;
}

// The trigger's index fills the high 32 bits and the other's the low ones, so sorted keys run by
// trigger, then by partner: trigger 3 with other 7 gives 3 * 2^32 + 7. The generation is not in
// the key, so a pair must be forgotten before either index is given to a new collider.
std::uint64_t pairKey(ColliderId trigger, ColliderId other) {
    return (std::uint64_t{trigger.index} << 32) | other.index;
}

// Minimum half extent of a box, so degenerate data still makes a valid Box2D polygon.
constexpr float kMinHalf = 0.5f;

constexpr float kSolidCellSize = 256;  // game units
// 64 by 64 cells (4096) are still filed; 65 by 64 (4160) are not.
constexpr int kSolidCellsMost = 4096;  // a box spanning more goes to the wide list
// Cells farther from the origin than this are not kept: a box beyond goes to the wide list and a
// move beyond asks the broad phase, so something falling for ever cannot stretch the grid.
constexpr float kSolidCellLimit = 8192;

// The cell of a coordinate (metres): never falling as it rises, so two boxes that meet share
// a cell (cell 0 is twice as wide, which does no harm).
bool solidCell(float x, float perMetre, int& k) {
    // x is in metres and perMetre in cells per metre, so t counts cells from the origin: a point
    // 300 game units out gives 300 / 256 = 1.17, cell 1.
    const float t = x * perMetre;
    // Written as a negated range so that a NaN fails it too. It must come before the cast, which
    // is undefined for a value an int cannot hold.
    if (!(t >= -kSolidCellLimit && t <= kSolidCellLimit)) return false;
    // The cast cuts towards zero: -0.9 and 0.9 both land in cell 0, and -1.5 in cell -1.
    k = static_cast<int>(t);
    return true;
}

// Lets a lambda serve as a Box2D query callback. The lambda's result goes back to Box2D, where
// false ends the query early.
template <class F>
struct QueryFn : b2QueryCallback {
    F f;
    explicit QueryFn(F fn) : f(std::move(fn)) {}
    bool ReportFixture(b2Fixture* fixture) override { return f(fixture); }
};

}  // namespace

// Callers speak game units and Box2D metres; scale is metres per unit. With 100 units per metre
// scale is 0.01, a solid cell is 2.56 m wide and solidCellScale is about 0.39 cells per metre.
PhysicsWorld::Impl::Impl(const Settings& s)
    : settings(s), scale(1.0f / s.unitsPerMetre), world(b2Vec2(0, 0)) {
    solidCellScale = 1.0f / (kSolidCellSize * scale);
    world.SetGravity(toB2(s.gravity));
    // Box2D keeps these as raw pointers, so the Impl must stay at one address as long as the world
    // lives.
    world.SetContactFilter(this);
    world.SetContactListener(this);
}

// Box2D asks when it makes a contact and keeps the answer until the fixture is refiltered.
// Whatever changes a collider's enabled flag, trigger flag or depth must therefore call Refilter,
// or old contacts live on and new ones are not made.
bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    const ColliderRec* a = recOf(fa);
    const ColliderRec* b = recOf(fb);
    // Triggers never make Box2D contacts: their overlaps come from detectTriggers, which also
    // sees movers and static bodies, so each crossing is reported once.
    if (a->desc.isTrigger || b->desc.isTrigger) return false;
    if (!a->enabled || !b->enabled) return false;
    return depthOverlap(*a, *b);
}

// Runs inside the world's step and turns a new contact into an enter event in game units. The
// normal points from a to b, and relativeVelocity is b's velocity seen from a: with a at rest and
// b moving at (-3, 0) it is (-3, 0).
void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
    if (suppressContactEvents) return;
    ColliderRec* a = recOf(contact->GetFixtureA());
    ColliderRec* b = recOf(contact->GetFixtureB());
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    CollisionEvent e;
    e.a = a->id;
    e.b = b->id;
    int n = contact->GetManifold()->pointCount;
    // With two manifold points the event takes their middle; with one, the second entry of
    // wm.points holds nothing of use.
    b2Vec2 p = n > 1 ? 0.5f * (wm.points[0] + wm.points[1]) : wm.points[0];
    e.point = fromB2(p);
    e.normal = {wm.normal.x, wm.normal.y};
    b2Vec2 va = contact->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(p);
    b2Vec2 vb = contact->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(p);
    e.relativeVelocity = fromB2(vb - va);
    e.enter = true;
    collisionEvents.push_back(e);
}

void PhysicsWorld::Impl::EndContact(b2Contact* contact) {
    if (suppressContactEvents) return;
    ColliderRec* a = recOf(contact->GetFixtureA());
    ColliderRec* b = recOf(contact->GetFixtureB());
    // Disabling only marks the contacts for refiltering, so Box2D ends them in a later step, when
    // suppressContactEvents is off again; hence the test of the flags here.
    if (!a->enabled || !b->enabled) return;  // a disabled collider leaves silently
    CollisionEvent e;
    e.a = a->id;
    e.b = b->id;
    e.enter = false;
    collisionEvents.push_back(e);
}

// Reduces each shape to core points in the body's own frame plus a radius, in game units. The
// count then tells the kinds apart for the other methods: 4 is a box with radius 0, 1 a circle, 2
// a capsule's segment. It must run before createFixture, which reads the result and not the
// description's shape.
void PhysicsWorld::Impl::buildGeometry(ColliderRec& c) {
    const ColliderShape& s = c.desc.shape;
    const float cx = s.center.x, cy = s.center.y;
    switch (s.type) {
        case ShapeType::Box: {
            // A negative size counts by its magnitude, and a width of 0.4 gives a half extent of
            // 0.5 instead of 0.2.
            float hx = std::max(kMinHalf, std::abs(s.size.x) * 0.5f);
            float hy = std::max(kMinHalf, std::abs(s.size.y) * 0.5f);
            c.verts[0] = {cx - hx, cy - hy};
            c.verts[1] = {cx + hx, cy - hy};
            c.verts[2] = {cx + hx, cy + hy};
            c.verts[3] = {cx - hx, cy + hy};
            c.count = 4;
            c.radius = 0;
            break;
        }
        case ShapeType::Circle:
            c.verts[0] = {cx, cy};
            c.count = 1;
            c.radius = std::max(kMinHalf, s.radius);
            break;
        case ShapeType::Capsule: {
            c.radius = std::max(kMinHalf, s.radius);
            // The height includes both round ends: height 100 with radius 20 leaves a = 30, so the
            // segment reaches 30 each way and the ends add the other 20.
            float a = s.height * 0.5f - c.radius;
            // A capsule no taller than it is wide becomes a circle. That also keeps createFixture
            // from normalising an axis without length.
            if (a <= 0.01f) {
                c.verts[0] = {cx, cy};
                c.count = 1;
            } else if (s.vertical) {
                c.verts[0] = {cx, cy - a};
                c.verts[1] = {cx, cy + a};
                c.count = 2;
            } else {
                c.verts[0] = {cx - a, cy};
                c.verts[1] = {cx + a, cy};
                c.count = 2;
            }
            break;
        }
    }
}

// Builds the Box2D fixture from the core points, scaled to metres. Box2D recomputes the body's
// mass when a fixture is added, so callers follow this with applyMass.
void PhysicsWorld::Impl::createFixture(ColliderRec& c, BodyRec& b) {
    b2FixtureDef fd;
    fd.friction = c.desc.friction;
    fd.restitution = c.desc.bounciness;
    // With density 1 the fixture's mass equals its area, which gives applyMass the right
    // proportions to scale to the wanted mass.
    fd.density = 1;
    fd.isSensor = c.desc.isTrigger;
    // The fixture keeps the record's address, so the record must not move in memory while the
    // fixture exists.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    // Locals are enough for the shapes, since CreateFixture makes its own copy.
    b2PolygonShape poly;
    b2CircleShape circle;
    if (c.count == 4) {
        b2Vec2 v[4];
        for (int i = 0; i < 4; ++i) v[i] = scale * c.verts[i];
        poly.Set(v, 4);
        fd.shape = &poly;
    } else if (c.count == 1) {
        circle.m_p = scale * c.verts[0];
        circle.m_radius = c.radius * scale;
        fd.shape = &circle;
    } else {
        // Box2D has no capsule: its dynamics use an octagon round the segment, while the
        // mover and the queries use the exact capsule.
        b2Vec2 a = c.verts[0], z = c.verts[1];
        b2Vec2 axis = z - a;
        axis.Normalize();
        b2Vec2 side(-axis.y, axis.x);
        b2Vec2 v[8];
        int k = 0;
        // Four points round the z end at -90, -30, 30 and 90 degrees from the axis. The furthest
        // lie at cos 30 = 0.866 of the radius beyond the segment, so with radius 20 the octagon
        // reaches about 17.3 there, not 20.
        for (int i = 0; i <= 3; ++i) {
            float t = kPi * static_cast<float>(i) / 3.0f - kPi * 0.5f;
            v[k++] = scale * (z + c.radius * (std::sin(t) * side + std::cos(t) * axis));
        }
        // The same half turn continued round the a end, from 90 to 270 degrees. Together they make
        // eight points, the most a Box2D polygon takes by default.
        for (int i = 0; i <= 3; ++i) {
            float t = kPi * static_cast<float>(i) / 3.0f + kPi * 0.5f;
            v[k++] = scale * (a + c.radius * (std::sin(t) * side + std::cos(t) * axis));
        }
        poly.Set(v, 8);
        fd.shape = &poly;
    }
    c.fixture = b.body->CreateFixture(&fd);
}

// Destroying a fixture ends its contacts at once, and the flag keeps those from being reported.
// The solid grid must let go of the collider too, since its proxy id is no longer valid.
void PhysicsWorld::Impl::destroyFixture(ColliderRec& c, BodyRec& b) {
    if (!c.fixture) return;
    suppressContactEvents = true;
    b.body->DestroyFixture(c.fixture);
    suppressContactEvents = false;
    c.fixture = nullptr;
    unfileSolid(c);
}

// Gives a dynamic body its wanted mass while the centre and the spread of mass still follow its
// fixtures. It is needed after each change of the fixtures or the body type, as Box2D then works
// out the mass from density again.
void PhysicsWorld::Impl::applyMass(BodyRec& b) {
    if (b.kind != BodyKind::Dynamic) return;
    b.body->ResetMassData();
    b2MassData md;
    b.body->GetMassData(&md);
    // Kept above zero because SetMassData takes a mass of zero or less as 1 kg.
    const float mass = std::max(1e-4f, b.mass);
    if (md.mass > 0) {
        // The inertia grows by the same factor as the mass: fixtures of 2 kg on a body that should
        // weigh 10 give f = 5.
        const float f = mass / md.mass;
        md.I *= f;
        md.mass = mass;
    } else {
        // No fixture gives any mass, as for a body just created, so there is no inertia to scale.
        // Zero inertia means contacts and impulses do not turn the body.
        md.mass = mass;
        md.center.SetZero();
        md.I = 0;
    }
    b.body->SetMassData(&md);
}

// Drops a collider's pairs without an exit event, as detectTriggers finds exits by comparing with
// this list. It also keeps a new collider that gets the same index from inheriting the pairs.
// Erasing leaves the order sorted, which the merge and the differences there rely on.
void PhysicsWorld::Impl::forgetPairs(ColliderId c) {
    std::erase_if(triggerPairs, [&](std::uint64_t k) {
        return static_cast<std::uint32_t>(k >> 32) == c.index ||
               static_cast<std::uint32_t>(k) == c.index;
    });
}

// Depth is unknown to Box2D, so after a change in z it must be told to ask ShouldCollide again,
// both for the contacts there are and for pairs it turned down before.
void PhysicsWorld::Impl::refilter(BodyRec& b) {
    for (ColliderId id : b.colliders)
        if (ColliderRec* c = colliders.get(id); c && c->fixture) c->fixture->Refilter();
}

// Depth ignores the body's angle. A body at z 10 with a shape centre at 5 and depth 20 covers 5 to
// 25.
void PhysicsWorld::Impl::depthRange(const ColliderRec& c, float& lo, float& hi) const {
    const BodyRec& b = bodyOf(c);
    float mid = b.position.z + c.desc.shape.center.z;
    float half = std::abs(c.desc.shape.depth) * 0.5f;
    lo = mid - half;
    hi = mid + half;
}

// Ranges that merely touch do not overlap: 0 to 10 and 10 to 20 are apart. A collider of depth
// zero still meets a range it lies strictly inside.
bool PhysicsWorld::Impl::depthOverlap(const ColliderRec& a, const ColliderRec& b) const {
    float alo, ahi, blo, bhi;
    depthRange(a, alo, ahi);
    depthRange(b, blo, bhi);
    return alo < bhi && blo < ahi;
}

// The exact box in game units, taken from the record's pose and not from Box2D's. The core points
// are turned and placed first; the radius is added afterwards because it is the same in each
// direction.
b2AABB PhysicsWorld::Impl::bounds(const ColliderRec& c) const {
    const BodyRec& b = bodyOf(c);
    b2Transform xf;
    xf.p.Set(b.position.x, b.position.y);
    xf.q = rotation(b.angle);
    b2AABB box;
    box.lowerBound = box.upperBound = b2Mul(xf, c.verts[0]);
    for (int i = 1; i < c.count; ++i) {
        b2Vec2 p = b2Mul(xf, c.verts[i]);
        box.lowerBound = b2Min(box.lowerBound, p);
        box.upperBound = b2Max(box.upperBound, p);
    }
    box.lowerBound -= b2Vec2(c.radius, c.radius);
    box.upperBound += b2Vec2(c.radius, c.radius);
    return box;
}

// Returns bounds() from a cache in the record, so the reference shows new values once the collider
// moves and is asked for again. Comparing bits means that 0 and -0 differ, which costs one
// needless recomputation, while a NaN pose matches itself.
const b2AABB& PhysicsWorld::Impl::tightBounds(ColliderRec& c) const {
    const BodyRec& b = bodyOf(c);
    // The shape changes only with its stamp; the pose is compared to the bit.
    const b2Vec2 at(b.position.x, b.position.y);
    if (c.tightStamp != c.stamp || std::bit_cast<std::uint64_t>(c.tightAt) !=
                                       std::bit_cast<std::uint64_t>(at) ||
        std::bit_cast<std::uint32_t>(c.tightAngle) != std::bit_cast<std::uint32_t>(b.angle)) {
        c.tight = bounds(c);
        c.tightStamp = c.stamp;
        c.tightAt = at;
        c.tightAngle = b.angle;
    }
    return c.tight;
}

// Takes a box in game units and gives candidates, not overlaps: Box2D tests its own enlarged
// boxes. Triggers and disabled colliders are among them, so callers filter by flags and measure
// for themselves.
void PhysicsWorld::Impl::query(const b2AABB& box, std::vector<ColliderRec*>& out) const {
    out.clear();
    b2AABB m;
    m.lowerBound = scale * box.lowerBound;
    m.upperBound = scale * box.upperBound;
    QueryFn fn([&out](b2Fixture* f) {
        out.push_back(recOf(f));
        return true;
    });
    world.QueryAABB(&fn, m);
}

// As the other overload, but each candidate carries its broad-phase box, which is in metres
// although the box asked for is in game units.
void PhysicsWorld::Impl::query(const b2AABB& box, std::vector<BroadCandidate>& out) const {
    out.clear();
    b2AABB m;
    m.lowerBound = scale * box.lowerBound;
    m.upperBound = scale * box.upperBound;
    // The broad phase itself, as the world's own query walks it, so the boxes come along.
    struct Collect {
        const b2BroadPhase& broad;
        std::vector<BroadCandidate>& out;
        bool QueryCallback(int32 proxyId) {
            auto* proxy = static_cast<b2FixtureProxy*>(broad.GetUserData(proxyId));
            out.push_back({recOf(proxy->fixture), broad.GetFatAABB(proxyId)});
            return true;
        }
    };
    const b2BroadPhase& broad = world.GetContactManager().m_broadPhase;
    Collect collect{broad, out};
    broad.Query(&collect, m);
}

namespace {

// Makes room in `v` (whose first entry stands for `base`) for the entries from `lo` to `hi`.
template <class T>
void spanTo(std::vector<T>& v, int& base, int lo, int hi) {
    if (v.empty()) base = lo;
    // Growing at the front shifts the entries and moves the base with them: base 5 asked for lo 3
    // gets two empty entries in front and base 3, so index - base still finds the old ones.
    if (lo < base) {
        v.insert(v.begin(), static_cast<size_t>(base - lo), T{});
        base = lo;
    }
    const size_t end = static_cast<size_t>(hi - base) + 1;
    if (end > v.size()) v.resize(end);
}

}  // namespace

// Enters the collider in each cell from k0 to k1 and j0 to j1, making pages and rows as needed,
// and notes the span in `at`. It does not take out an earlier entry, so the collider must be
// removed first, or the old cells would keep a pointer nobody clears.
void CellGrid::put(ColliderRec& c, CellSpan& at, int k0, int k1, int j0, int j1) {
    for (int k = k0; k <= k1; ++k) {
        const int p = pageOf(k);
        Page& page = pages[p];
        // A page's first entry widens the range of pages. lastPage below firstPage means the grid
        // has no pages, so its firstPage must not count in the minimum.
        if (page.filed == 0) {
            firstPage = lastPage < firstPage ? p : std::min(firstPage, p);
            lastPage = std::max(lastPage, p);
        }
        // Counts one for each column a collider spans, so a collider three columns wide within one
        // page adds 3. remove takes off the same number.
        ++page.filed;
        Column& column = page.columns[static_cast<size_t>(k - p * kPage)];
        spanTo(column.rows, column.rowBase, j0, j1);
        for (int j = j0; j <= j1; ++j)
            column.rows[static_cast<size_t>(j - column.rowBase)].push_back(&c);
    }
    // remove walks exactly this span, so it must match the cells just filled.
    at.col0 = k0;
    at.col1 = k1;
    at.row0 = j0;
    at.row1 = j1;
}

// Undoes put or putWide from the span stored in `at`. It needs neither the collider's pose nor its
// proxy, both of which may have changed since.
void CellGrid::remove(ColliderRec& c, CellSpan& at) {
    if (at.wide) std::erase(wide, &c);
    bool emptied = false;
    for (int k = at.col0; k <= at.col1; ++k) {
        const int p = pageOf(k);
        auto it = pages.find(p);
        Column& column = it->second.columns[static_cast<size_t>(k - p * kPage)];
        for (int j = at.row0; j <= at.row1; ++j)
            std::erase(column.rows[static_cast<size_t>(j - column.rowBase)], &c);
        // The count can reach zero only at this collider's last column in the page. Erasing the
        // page destroys `column` as well, so the column is looked at only in the other branch.
        if (--it->second.filed == 0) {
            pages.erase(it);
            emptied = true;
        } else if (std::all_of(column.rows.begin(), column.rows.end(),
                               [](const auto& r) { return r.empty(); })) {
            column.rows = {};  // its cells' room goes too
        }
    }
    if (emptied) {
        // The bounds shrink to the pages left (rare: a page empties once it is left behind).
        firstPage = 0, lastPage = -1;
        for (const auto& [p, page] : pages) {
            firstPage = lastPage < firstPage ? p : std::min(firstPage, p);
            lastPage = std::max(lastPage, p);
        }
    }
    // Marks the collider as not filed, so removing it again does nothing.
    at = {};
}

void PhysicsWorld::Impl::unfileSolid(ColliderRec& c) {
    solidGrid.remove(c, c.solidCells);
}

// Brings the solid grid in line with the collider's present state, whatever it was before: taken
// out, put in the wide list or put in cells. Calling it twice does no harm.
void PhysicsWorld::Impl::fileSolid(ColliderRec& c) {
    c.solidPending = false;
    // The grid holds enabled solids on enabled bodies. This test must precede the proxy lookup,
    // because a fixture of a disabled body has no proxy.
    if (!c.fixture || !c.enabled || c.desc.isTrigger || !c.fixture->GetBody()->IsEnabled()) {
        unfileSolid(c);
        return;
    }
    // A fixture's box is the first member of its proxy, which holds the broad phase's id.
    c.proxyId = reinterpret_cast<const b2FixtureProxy*>(&c.fixture->GetAABB(0))->proxyId;
    // Filed by the enlarged box, which Box2D leaves alone while the collider moves inside it, so
    // small moves need no new filing.
    const b2AABB& fat = world.GetContactManager().m_broadPhase.GetFatAABB(c.proxyId);
    int k0 = 0, k1 = 0, j0 = 0, j1 = 0;
    // The cell count is worked out only when all four cells are valid. Each side is then at most
    // 16385 cells, whose square of about 268 million fits an int.
    const bool wide = !solidCell(fat.lowerBound.x, solidCellScale, k0) ||
                      !solidCell(fat.upperBound.x, solidCellScale, k1) ||
                      !solidCell(fat.lowerBound.y, solidCellScale, j0) ||
                      !solidCell(fat.upperBound.y, solidCellScale, j1) ||
                      (k1 - k0 + 1) * (j1 - j0 + 1) > kSolidCellsMost;
    if (wide) {
        if (c.solidCells.wide) return;
        unfileSolid(c);
        solidGrid.putWide(c, c.solidCells);
        return;
    }
    // The same cells need no work, but the proxy id above has been refreshed, which matters after
    // a fixture or body got a new proxy.
    if (c.solidCells.spans(k0, k1, j0, j1)) return;
    unfileSolid(c);
    solidGrid.put(c, c.solidCells, k0, k1, j0, j1);
}

// Called by step for bodies Box2D may have moved. A wide collider can stay as it is, since
// solidsNear tests the whole wide list on each query.
void PhysicsWorld::Impl::refileSolid(ColliderRec& c) {
    // Only a step moved it, which keeps its proxy and whether it is filed; one waiting to be
    // filed again (its proxy may be gone) is seen to before the next query.
    if (c.solidPending || c.solidCells.wide || !c.solidCells.filed()) return;
    const b2AABB& fat = world.GetContactManager().m_broadPhase.GetFatAABB(c.proxyId);
    int k0 = 0, k1 = 0, j0 = 0, j1 = 0;
    if (solidCell(fat.lowerBound.x, solidCellScale, k0) &&
        solidCell(fat.upperBound.x, solidCellScale, k1) &&
        solidCell(fat.lowerBound.y, solidCellScale, j0) &&
        solidCell(fat.upperBound.y, solidCellScale, j1) && c.solidCells.spans(k0, k1, j0, j1))
        return;
    fileSolid(c);
}

// The queue holds ids rather than pointers, so a collider removed in the meantime is simply not
// found.
void PhysicsWorld::Impl::fileSolidPending() {
    for (ColliderId id : solidPending)
        if (ColliderRec* c = colliders.get(id)) fileSolid(*c);
    solidPending.clear();
}

// Collects the solids whose broad-phase box meets `box` (game units), leaving out those of the
// body `except`, ordered by index. False means the box reaches past the grid's limit: `out` is
// then empty and says nothing, and the caller has to ask the broad phase.
bool PhysicsWorld::Impl::solidsNear(const b2AABB& box, BodyId except,
                                    std::vector<BroadCandidate>& out) {
    out.clear();
    b2AABB m;
    m.lowerBound = scale * box.lowerBound;
    m.upperBound = scale * box.upperBound;
    int k0 = 0, k1 = 0, j0 = 0, j1 = 0;
    if (!solidCell(m.lowerBound.x, solidCellScale, k0) ||
        !solidCell(m.upperBound.x, solidCellScale, k1) ||
        !solidCell(m.lowerBound.y, solidCellScale, j0) ||
        !solidCell(m.upperBound.y, solidCellScale, j1))
        return false;
    // Must come before the grid is read; a waiting collider may still be missing from its cells or
    // carry an old proxy id.
    fileSolidPending();
    const b2BroadPhase& broad = world.GetContactManager().m_broadPhase;
    const int base = solidGrid.firstColumn();
    // The walk is cut to the columns that exist, so a huge box over a small level stays cheap.
    const int first = std::max(k0, base);
    const int last = std::min(k1, base + static_cast<int>(solidGrid.columnCount()) - 1);
    for (int k = first; k <= last; ++k) {
        const CellGrid::Column* kept = solidGrid.column(k);
        if (!kept) continue;
        const CellGrid::Column& col = *kept;
        const int bottom = std::max(j0, col.rowBase);
        const int top = std::min(j1, col.rowBase + static_cast<int>(col.rows.size()) - 1);
        for (int j = bottom; j <= top; ++j)
            for (ColliderRec* c : col.rows[static_cast<size_t>(j - col.rowBase)]) {
                // Met once, in the first cell both span.
                const CellSpan& at = c->solidCells;
                // A collider in columns 2 to 4 and a query over 3 to 6 first share column 3, so it
                // is taken there and passed over in 4; rows work alike. This avoids duplicates
                // without marking the records.
                if (std::max(at.col0, k0) != k || std::max(at.row0, j0) != j || c->body == except)
                    continue;
                const b2AABB& fat = broad.GetFatAABB(c->proxyId);
                if (b2TestOverlap(fat, m)) out.push_back({c, fat});
            }
    }
    // Wide colliders are in no cell, so none of them has been met above.
    for (ColliderRec* c : solidGrid.wide) {
        if (c->body == except) continue;
        const b2AABB& fat = broad.GetFatAABB(c->proxyId);
        if (b2TestOverlap(fat, m)) out.push_back({c, fat});
    }
    // By index: a few, nearly always in order already.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j].rec->id.index < out[j - 1].rec->id.index; --j)
            std::swap(out[j], out[j - 1]);
    return true;
}

// Measures between the cores, without their radii, and hands the radii back separately so the
// caller can compare. offsetB shifts b for the measurement alone. The points come back in game
// units relative to `origin`. A caller that passes its own cache must set its count to 0 before
// the first use.
Proximity PhysicsWorld::Impl::proximity(const ColliderRec& a, const ColliderRec& b, Vec2 origin,
                                        b2Vec2 offsetB, b2SimplexCache* cache) const {
    const BodyRec& ba = bodyOf(a);
    const BodyRec& bb = bodyOf(b);
    b2DistanceInput in;
    in.proxyA.Set(a.verts, a.count, 0);
    in.proxyB.Set(b.verts, b.count, 0);
    // Subtracting a nearby origin first keeps the later sums small: at 100000 units neighbouring
    // floats are already about 0.008 apart.
    in.transformA.p.Set(ba.position.x - origin.x, ba.position.y - origin.y);
    in.transformA.q = rotation(ba.angle);
    in.transformB.p = b2Vec2(bb.position.x - origin.x, bb.position.y - origin.y) + offsetB;
    in.transformB.q = rotation(bb.angle);
    in.useRadii = false;
    b2SimplexCache local;
    local.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, cache ? cache : &local, &in);
    Proximity p;
    p.coreDistance = out.distance;
    p.radii = a.radius + b.radius;
    p.pointA = out.pointA;
    p.pointB = out.pointB;
    return p;
}

// Takes a short way when one of the two is a circle, or a capsule that became one. Other pairs go
// straight to the full measurement.
bool PhysicsWorld::Impl::overlapping(const ColliderRec& a, const ColliderRec& b,
                                     Vec2 origin) const {
    // A round shape against a point, a segment or an unturned box: the core distance is plain
    // to work out. Clearly inside or outside the radii, that answers as the full measurement
    // would, whose rounding is far below the margin; near the edge the full measurement
    // decides.
    const ColliderRec* point = b.count == 1 ? &b : a.count == 1 ? &a : nullptr;
    if (point) {
        const ColliderRec& other = point == &b ? a : b;
        const BodyRec& pb = bodyOf(*point);
        const BodyRec& ob = bodyOf(other);
        b2Transform xp, xo;
        xp.p.Set(pb.position.x - origin.x, pb.position.y - origin.y);
        xp.q = rotation(pb.angle);
        xo.p.Set(ob.position.x - origin.x, ob.position.y - origin.y);
        xo.q = rotation(ob.angle);
        const b2Vec2 c = b2Mul(xp, point->verts[0]);
        // Stays negative when no short way fits, such as for a turned box, and both tests below
        // then let the full measurement decide.
        float d = -1;
        if (other.count == 1) {
            d = (c - b2Mul(xo, other.verts[0])).Length();
        } else if (other.count == 2) {
            const b2Vec2 s0 = b2Mul(xo, other.verts[0]), s1 = b2Mul(xo, other.verts[1]);
            const b2Vec2 e = s1 - s0;
            const float len2 = b2Dot(e, e);
            // The nearest point's place along the segment, held between its ends. A segment
            // without length uses its first end instead of dividing by zero.
            const float t = len2 > 0 ? std::clamp(b2Dot(c - s0, e) / len2, 0.0f, 1.0f) : 0.0f;
            d = (c - (s0 + t * e)).Length();
        } else if (other.count == 4 && ob.angle == 0) {
            b2Vec2 lo = b2Mul(xo, other.verts[0]), hi = lo;
            for (int i = 1; i < 4; ++i) {
                lo = b2Min(lo, b2Mul(xo, other.verts[i]));
                hi = b2Max(hi, b2Mul(xo, other.verts[i]));
            }
            // On each axis, how far the point lies outside the box, or 0 within it. For a box from
            // 0 to 10 and a point at (13, 5) this is (3, 0), so d = 3; a point inside gives 0.
            const b2Vec2 out = b2Max(b2Max(lo - c, c - hi), b2Vec2_zero);
            d = out.Length();
        }
        constexpr float kMargin = 0.01f;  // game units
        const float radii = a.radius + b.radius;
        // With radii adding up to 30, a distance of 29.98 overlaps and 30.02 does not; 29.995 is
        // left to the full measurement.
        if (d >= 0 && d < radii - kMargin) return true;
        if (d >= 0 && d > radii + kMargin) return false;
    }
    return proximity(a, b, origin).overlapping();
}

void PhysicsWorld::Impl::dropFromColumns(ColliderRec& c) {
    triggerGrid.remove(c, c.triggerCells);
}

// Files a trigger in the trigger grid by its exact bounds in game units, after taking out any
// earlier entry. The box is kept in columnBox for triggersNear, so it is true only as of this
// call.
void PhysicsWorld::Impl::putInColumns(ColliderRec& c) {
    dropFromColumns(c);
    c.columnBox = bounds(c);
    const float x0 = std::floor(c.columnBox.lowerBound.x / kCellSize);
    const float x1 = std::floor(c.columnBox.upperBound.x / kCellSize);
    const float y0 = std::floor(c.columnBox.lowerBound.y / kCellSize);
    const float y1 = std::floor(c.columnBox.upperBound.y / kCellSize);
    constexpr float kFar = 1 << 20;  // cells from the origin
    // Tested while the cells are still floats, before any cast to int. A NaN fails the comparison
    // as well and sends the trigger to the wide list.
    if (!((x1 - x0 + 1) * (y1 - y0 + 1) <= kMaxTriggerCells && x0 > -kFar && x1 < kFar &&
          y0 > -kFar && y1 < kFar)) {
        triggerGrid.putWide(c, c.triggerCells);
        return;
    }
    triggerGrid.put(c, c.triggerCells, static_cast<int>(x0), static_cast<int>(x1),
                    static_cast<int>(y0), static_cast<int>(y1));
}

// Collects the triggers on enabled bodies whose stored box comes within one unit of `box`. Changed
// triggers must have gone through putInColumns first, or they are looked for in their old place.
// Whether the collider itself is enabled is left to the caller.
void PhysicsWorld::Impl::triggersNear(const b2AABB& box, std::vector<ColliderRec*>& out) {
    out.clear();
    // A new number for each query. A trigger lying in several cells carries it after the first
    // meeting and is not taken twice.
    ++columnQuery;
    b2AABB near = box;
    near.lowerBound -= b2Vec2(1, 1);
    near.upperBound += b2Vec2(1, 1);
    auto take = [&](ColliderRec* d) {
        if (d->seen == columnQuery) return;
        d->seen = columnQuery;
        if (b2TestOverlap(d->columnBox, near) && bodyOf(*d).enabled) out.push_back(d);
    };
    // The cells from `lo` to `hi` among those there are from `base`, clamped while still
    // floats: a box may reach past any level. Empty when lo > hi (or a bound is not a number).
    auto span = [](float lo, float hi, int base, size_t count, int& from, int& to) {
        const float first = static_cast<float>(base);
        // With base 4, 10 entries and cells 2 to 6 asked for, a is 4 and b is 6, so the indices
        // run from 0 to 2.
        const float a = std::max(lo, first);
        const float b = std::min(hi, first + static_cast<float>(count) - 1);
        if (!(a <= b)) return false;
        from = static_cast<int>(a) - base;
        to = static_cast<int>(b) - base;
        return true;
    };
    const float x0 = std::floor(near.lowerBound.x / kCellSize);
    const float x1 = std::floor(near.upperBound.x / kCellSize);
    const float y0 = std::floor(near.lowerBound.y / kCellSize);
    const float y1 = std::floor(near.upperBound.y / kCellSize);
    int k0, k1, r0, r1;
    const int base = triggerGrid.firstColumn();
    if (span(x0, x1, base, triggerGrid.columnCount(), k0, k1))
        for (int k = k0; k <= k1; ++k) {
            // k counts from the first column there is, so the base is added back to get the grid's
            // own column number.
            const CellGrid::Column* kept = triggerGrid.column(base + k);
            if (!kept) continue;
            const CellGrid::Column& column = *kept;
            if (!span(y0, y1, column.rowBase, column.rows.size(), r0, r1)) continue;
            for (int r = r0; r <= r1; ++r)
                for (ColliderRec* d : column.rows[r]) take(d);
        }
    for (ColliderRec* d : triggerGrid.wide) take(d);
}

// Builds the new sorted pair list from the pairs kept and those measured afresh, then compares it
// with triggerPairs to get the enter and exit events. Its vectors are members so that their memory
// serves again in the next pass.
void PhysicsWorld::Impl::detectTriggers() {
    // Overlaps are reported for pairs with at least one collider on a body that is not
    // static. A pair neither of whose colliders changed since the last pass keeps its state;
    // only the colliders that changed look for their pairs anew. Each pair is measured from
    // the same side as always (the moving one; of two moving ones the lower index), with the
    // same origin, so the pairs are those of a full pass to the last bit.
    std::vector<std::uint64_t>& now = triggerNow;
    std::vector<ColliderRec*>& found = triggerFound;
    std::vector<std::uint64_t>& fresh = triggerFresh;
    now.clear();
    fresh.clear();
    for (std::uint64_t k : triggerPairs)
        if (!dirtyAt(static_cast<std::uint32_t>(k >> 32)) &&
            !dirtyAt(static_cast<std::uint32_t>(k)))
            now.push_back(k);
    // Triggers that changed take their new place in the columns before anyone asks.
    for (ColliderId cid : dirtyColliders) {
        ColliderRec* c = colliders.get(cid);
        if (!c) continue;
        if (c->desc.isTrigger)
            putInColumns(*c);
        else if (c->triggerCells.filed())  // a trigger till now
            dropFromColumns(*c);
    }
    for (ColliderId cid : dirtyColliders) {
        ColliderRec* c = colliders.get(cid);
        // The pairs of a changed collider were left out of `now` above, so skipping a disabled one
        // here leaves it without any.
        if (!c || !c->enabled) continue;
        const BodyRec& cb = bodyOf(*c);
        if (!cb.enabled) continue;
        const bool cMoves = cb.kind != BodyKind::Static;
        // The collider's own box as the query: its partners are found through their
        // broad-phase boxes (solids) or their exact bounds with a unit to spare (triggers),
        // both far beyond any difference between the ways of asking; only overlapping ones
        // make pairs, which are then sorted, so the order they are found in does not count.
        // A collider that is no trigger meets only triggers: the cells know those. A trigger
        // meets those and the solids, which the solid index knows; the broad phase itself is
        // asked for a box too large for the index.
        const b2AABB box = bounds(*c);
        if (!c->desc.isTrigger) {
            triggersNear(box, found);
        } else if (solidsNear(box, c->body, triggerSolids)) {
            triggersNear(box, found);
            for (const BroadCandidate& s : triggerSolids) found.push_back(s.rec);
        } else {
            // This also finds the collider itself and pairs of solids of no interest; the tests
            // below drop them.
            query(box, found);
        }
        for (ColliderRec* d : found) {
            // The same body covers the collider itself as well as its siblings.
            if (d->body == c->body || !d->enabled) continue;
            if (!c->desc.isTrigger && !d->desc.isTrigger) continue;
            const BodyRec& db = bodyOf(*d);
            const bool dMoves = db.kind != BodyKind::Static;
            if (!cMoves && !dMoves) continue;
            // Both changed: the pair is measured once, from the lower index.
            if (d->dirty && d->id.index < c->id.index) continue;
            // Fixes the measuring side whichever collider was found first: if c is 9 and d is 4
            // and both move, d measures; if d is static, c does.
            const bool cMeasures = cMoves && (!dMoves || c->id.index < d->id.index);
            const ColliderRec& m = cMeasures ? *c : *d;
            const ColliderRec& o = cMeasures ? *d : *c;
            if (!depthOverlap(m, o)) continue;
            const BodyRec& mb = bodyOf(m);
            Vec2 origin{mb.position.x, mb.position.y};
            if (!overlapping(m, o, origin)) continue;
            // Two triggers are keyed with the lower index first, so 7 and 3 always give (3, 7). If
            // the order could differ between passes, one lasting overlap would show as an exit and
            // an enter.
            bool mIsTrigger = m.desc.isTrigger && (!o.desc.isTrigger || m.id.index < o.id.index);
            fresh.push_back(mIsTrigger ? pairKey(m.id, o.id) : pairKey(o.id, m.id));
        }
    }
    // The flags are cleared after the whole loop, which uses them to decide which of two changed
    // colliders measures the pair.
    for (ColliderId cid : dirtyColliders)
        if (ColliderRec* c = colliders.get(cid)) c->dirty = false;
    dirtyColliders.clear();
    // The kept pairs are sorted already and share none with the fresh ones.
    std::sort(fresh.begin(), fresh.end());
    fresh.erase(std::unique(fresh.begin(), fresh.end()), fresh.end());
    std::vector<std::uint64_t>& merged = triggerMerged;
    merged.clear();
    std::merge(now.begin(), now.end(), fresh.begin(), fresh.end(), std::back_inserter(merged));
    now.swap(merged);

    // Keys carry the index alone; the generation comes from the slot as it is now. That holds
    // because a removed collider's pairs are forgotten before its slot is freed.
    auto idOf = [&](std::uint32_t index) {
        return ColliderId{index, colliders.slots[index].generation};
    };
    std::vector<std::uint64_t>& diff = triggerDiff;
    diff.clear();
    // With old pairs {A, B} and new pairs {B, C}, this gives the enter for C and the second
    // difference the exit for A. Enters thus stand before exits in the events.
    std::set_difference(now.begin(), now.end(), triggerPairs.begin(), triggerPairs.end(),
                        std::back_inserter(diff));
    for (std::uint64_t k : diff)
        triggerEvents.push_back(
            {idOf(static_cast<std::uint32_t>(k >> 32)), idOf(static_cast<std::uint32_t>(k)), true});
    diff.clear();
    std::set_difference(triggerPairs.begin(), triggerPairs.end(), now.begin(), now.end(),
                        std::back_inserter(diff));
    for (std::uint64_t k : diff)
        triggerEvents.push_back({idOf(static_cast<std::uint32_t>(k >> 32)),
                                 idOf(static_cast<std::uint32_t>(k)), false});
    // The new list becomes the state for the next pass, and the old one's memory is kept for
    // reuse.
    triggerPairs.swap(now);
}

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : PhysicsWorld(Settings{}) {}
PhysicsWorld::PhysicsWorld(const Settings& settings) : impl_(std::make_unique<Impl>(settings)) {}
PhysicsWorld::~PhysicsWorld() {
    // Box2D reports the remaining contacts while it tears down; nobody listens any more.
    impl_->suppressContactEvents = true;
}

const PhysicsWorld::Settings& PhysicsWorld::settings() const {
    return impl_->settings;
}

// Adds the record and its Box2D body together. The body starts without fixtures, so its inertia
// stays zero until addCollider applies the mass again.
BodyId PhysicsWorld::createBody(const BodyDesc& desc) {
    BodyId id;
    BodyRec& b = impl_->bodies.add(id);
    b.id = id;
    b.kind = desc.kind;
    b.position = desc.position;
    // Movers are kept unturned here, in setPose and by the fixed rotation below.
    b.angle = desc.kind == BodyKind::Mover ? 0 : desc.angle;
    b.mass = desc.mass;
    b.constraints = desc.constraints;
    b2BodyDef bd;
    bd.type = b2TypeOf(desc.kind);
    bd.position = impl_->toB2({desc.position.x, desc.position.y});
    bd.angle = b.angle;
    bd.gravityScale = desc.useGravity ? 1.0f : 0.0f;
    bd.fixedRotation = (desc.constraints & BodyLocks::SpinZ) != 0 ||
                       desc.kind == BodyKind::Mover;
    bd.linearDamping = desc.drag;
    bd.angularDamping = desc.angularDrag;
    bd.userData.pointer = id.index;
    b.body = impl_->world.CreateBody(&bd);
    impl_->applyMass(b);
    // The serial number lets joinMoving restore creation order. movingBodies holds pointers, so a
    // record must not move in memory.
    b.created = ++impl_->bodiesCreated;
    if (b.kind != BodyKind::Static) impl_->movingBodies.push_back(&b);
    return id;
}

// Unlinks the colliders before the body goes, as both grids hold pointers to their records.
// Neither trigger exits nor collision exits are reported for a destroyed body.
void PhysicsWorld::destroyBody(BodyId id) {
    BodyRec* b = impl_->bodies.get(id);
    if (!b) return;
    for (ColliderId c : b->colliders) {
        impl_->forgetPairs(c);
        if (ColliderRec* rec = impl_->colliders.get(c)) impl_->dropFromColumns(*rec);
        if (ColliderRec* rec = impl_->colliders.get(c)) impl_->unfileSolid(*rec);
        impl_->colliders.remove(c);
    }
    // The collider records are already gone, and the contact callbacks would read them through the
    // fixtures.
    impl_->suppressContactEvents = true;
    impl_->world.DestroyBody(b->body);
    impl_->suppressContactEvents = false;
    std::erase(impl_->movingBodies, b);
    impl_->bodies.remove(id);
}

bool PhysicsWorld::exists(BodyId id) const {
    return impl_->bodies.get(id) != nullptr;
}
bool PhysicsWorld::exists(ColliderId id) const {
    return impl_->colliders.get(id) != nullptr;
}

// Returns an empty id when the body no longer exists. The new collider is marked dirty, so
// overlaps it already has are found in the next trigger pass.
ColliderId PhysicsWorld::addCollider(BodyId bodyId, const ColliderDesc& desc) {
    BodyRec* b = impl_->bodies.get(bodyId);
    if (!b) {
        log::error("physics: addCollider on a destroyed body");
        return {};
    }
    ColliderId id;
    ColliderRec& c = impl_->colliders.add(id);
    c.id = id;
    c.body = bodyId;
    c.desc = desc;
    impl_->buildGeometry(c);
    impl_->createFixture(c, *b);
    b->colliders.push_back(id);
    impl_->markDirty(c);
    impl_->applyMass(*b);
    return id;
}

// The fixture, the pairs and the grid entries must go while the record still exists. As with
// destroyBody, no exit is reported.
void PhysicsWorld::removeCollider(ColliderId id) {
    ColliderRec* c = impl_->colliders.get(id);
    if (!c) return;
    BodyRec& b = impl_->bodyOf(*c);
    // Box2D recomputes the mass here from the remaining fixtures, hence applyMass at the end.
    impl_->destroyFixture(*c, b);
    std::erase(b.colliders, id);
    impl_->forgetPairs(id);
    impl_->dropFromColumns(*c);
    impl_->colliders.remove(id);
    impl_->applyMass(b);
}

BodyKind PhysicsWorld::kind(BodyId id) const {
    const BodyRec* b = impl_->bodies.get(id);
    return b ? b->kind : BodyKind::Static;
}

// Puts the body back in creation order: with serials 2, 5 and 9 in the list, body 6 goes before 9.
// The order in which step walks the bodies then does not depend on when they began to move.
void PhysicsWorld::Impl::joinMoving(BodyRec& b) {
    auto at = std::find_if(movingBodies.begin(), movingBodies.end(),
                           [&](const BodyRec* o) { return o->created > b.created; });
    movingBodies.insert(at, &b);
}

void PhysicsWorld::setKind(BodyId id, BodyKind k) {
    BodyRec* b = impl_->bodies.get(id);
    // A mover cannot become another kind, nor another body a mover, because a mover needs the
    // state and the capsule that createMover gives it.
    if (!b || b->kind == k || b->kind == BodyKind::Mover || k == BodyKind::Mover) return;
    const bool wasStatic = b->kind == BodyKind::Static;
    b->kind = k;
    // A change between dynamic and kinematic leaves the list as it is, since both kinds are in it.
    if (k == BodyKind::Static)
        std::erase(impl_->movingBodies, b);
    else if (wasStatic)
        impl_->joinMoving(*b);
    impl_->markDirty(*b);
    // SetType destroys the body's contacts. Those that still touch begin again in a later step and
    // give a new enter event without an exit before it.
    impl_->suppressContactEvents = true;
    b->body->SetType(b2TypeOf(k));
    impl_->suppressContactEvents = false;
    impl_->applyMass(*b);
}

// A disabled body loses its contacts and trigger pairs without events. Enabling marks it dirty, so
// trigger overlaps it then has are reported as new enters.
void PhysicsWorld::setEnabled(BodyId id, bool enabled) {
    BodyRec* b = impl_->bodies.get(id);
    if (!b || b->enabled == enabled) return;
    b->enabled = enabled;
    impl_->suppressContactEvents = true;
    b->body->SetEnabled(enabled);
    impl_->suppressContactEvents = false;
    if (!enabled) {
        for (ColliderId c : b->colliders) impl_->forgetPairs(c);
        impl_->restamp(*b);
    } else {
        impl_->markDirty(*b);
    }
}

void PhysicsWorld::setEnabled(ColliderId id, bool enabled) {
    ColliderRec* c = impl_->colliders.get(id);
    if (!c || c->enabled == enabled) return;
    c->enabled = enabled;
    // The fixture stays in the broad phase, so the queries have to test `enabled` themselves.
    if (c->fixture) c->fixture->Refilter();
    if (!enabled) {
        impl_->forgetPairs(id);
        impl_->restamp(*c);
    } else {
        impl_->markDirty(*c);
    }
}

// Box2D shapes are not changed in place, so the fixture is replaced. Contacts end silently and may
// enter again, while trigger pairs are kept and measured anew: an overlap that persists gives no
// event.
void PhysicsWorld::setShape(ColliderId id, const ColliderShape& shape) {
    ColliderRec* c = impl_->colliders.get(id);
    if (!c) return;
    BodyRec& b = impl_->bodyOf(*c);
    impl_->destroyFixture(*c, b);
    c->desc.shape = shape;
    impl_->buildGeometry(*c);
    impl_->createFixture(*c, b);
    impl_->applyMass(b);
    impl_->markDirty(*c);
}

void PhysicsWorld::setTrigger(ColliderId id, bool trigger) {
    ColliderRec* c = impl_->colliders.get(id);
    if (!c || c->desc.isTrigger == trigger) return;
    c->desc.isTrigger = trigger;
    c->fixture->SetSensor(trigger);
    // Existing contacts of a collider that becomes a trigger are dropped in the next step; as it
    // is still enabled, EndContact reports their exits.
    c->fixture->Refilter();
    impl_->markDirty(*c);
}

bool PhysicsWorld::isTrigger(ColliderId id) const {
    const ColliderRec* c = impl_->colliders.get(id);
    return c && c->desc.isTrigger;
}
std::uint64_t PhysicsWorld::owner(ColliderId id) const {
    const ColliderRec* c = impl_->colliders.get(id);
    return c ? c->desc.owner : 0;
}
void* PhysicsWorld::user(ColliderId id) const {
    const ColliderRec* c = impl_->colliders.get(id);
    return c ? c->desc.user : nullptr;
}
BodyId PhysicsWorld::body(ColliderId id) const {
    const ColliderRec* c = impl_->colliders.get(id);
    return c ? c->body : BodyId{};
}
// Returns the body's own list, which addCollider and removeCollider change, so a caller must not
// use them while walking it. The static empty list gives an unknown body something to refer to.
const std::vector<ColliderId>& PhysicsWorld::colliders(BodyId id) const {
    static const std::vector<ColliderId> none;
    const BodyRec* b = impl_->bodies.get(id);
    return b ? b->colliders : none;
}

void PhysicsWorld::setPose(BodyId id, Vec3 position, float angle) {
    BodyRec* b = impl_->bodies.get(id);
    if (!b) return;
    if (b->kind == BodyKind::Mover) angle = 0;  // the mover's capsule stays upright
    const bool zChanged = position.z != b->position.z;
    // A turn of up to a millionth of a radian alone does not count as a move. The angle is stored
    // only together with SetTransform, so the record and Box2D agree.
    const bool moved = position.x != b->position.x || position.y != b->position.y ||
                       std::abs(angle - b->angle) > 1e-6f;
    b->position = position;
    if (moved) {
        b->angle = angle;
        b->body->SetTransform(impl_->toB2({position.x, position.y}), angle);
        // SetTransform does not wake a body, and a sleeping one would hang where it was put.
        if (b->kind == BodyKind::Dynamic) b->body->SetAwake(true);
    }
    if (zChanged) impl_->refilter(*b);
    if (moved || zChanged) impl_->markDirty(*b);
}

Vec3 PhysicsWorld::position(BodyId id) const {
    const BodyRec* b = impl_->bodies.get(id);
    return b ? b->position : Vec3{};
}
float PhysicsWorld::angle(BodyId id) const {
    const BodyRec* b = impl_->bodies.get(id);
    return b ? b->angle : 0.0f;
}

void PhysicsWorld::setMass(BodyId id, float mass) {
    BodyRec* b = impl_->bodies.get(id);
    if (!b) return;
    // Kept for the other kinds too, where applyMass does nothing; setKind applies it if the body
    // becomes dynamic.
    b->mass = mass;
    impl_->applyMass(*b);
}

void PhysicsWorld::setUseGravity(BodyId id, bool useGravity) {
    if (BodyRec* b = impl_->bodies.get(id)) {
        b->body->SetGravityScale(useGravity ? 1.0f : 0.0f);
        // A sleeping body would not notice that gravity now pulls it.
        b->body->SetAwake(true);
    }
}

void PhysicsWorld::setConstraints(BodyId id, unsigned constraints) {
    BodyRec* b = impl_->bodies.get(id);
    if (!b || b->kind == BodyKind::Mover) return;
    // Box2D knows just the spin lock. The slide locks are read from here by step, which enforces
    // them.
    b->constraints = constraints;
    b->body->SetFixedRotation((constraints & BodyLocks::SpinZ) != 0);
    b->body->SetAwake(true);
}

unsigned PhysicsWorld::constraints(BodyId id) const {
    const BodyRec* b = impl_->bodies.get(id);
    return b ? b->constraints : 0;
}

void PhysicsWorld::setDrag(BodyId id, float drag, float angularDrag) {
    if (BodyRec* b = impl_->bodies.get(id)) {
        b->body->SetLinearDamping(drag);
        b->body->SetAngularDamping(angularDrag);
    }
}

// Force and Acceleration act over the next step, Impulse and SpeedChange at once. Multiplying by
// the mass cancels it again: a SpeedChange of 2 m/s on a 5 kg body is an impulse of 10 and adds 2
// m/s. Bodies that are not dynamic are left alone.
void PhysicsWorld::addForce(BodyId id, Vec2 force, PushKind mode) {
    BodyRec* b = impl_->bodies.get(id);
    if (!b || b->kind != BodyKind::Dynamic) return;
    b2Vec2 f = impl_->toB2(force);
    const float m = b->body->GetMass();
    switch (mode) {
        case PushKind::Force:
            b->body->ApplyForceToCenter(f, true);
            break;
        case PushKind::Acceleration:
            b->body->ApplyForceToCenter(m * f, true);
            break;
        case PushKind::Impulse:
            b->body->ApplyLinearImpulseToCenter(f, true);
            break;
        case PushKind::SpeedChange:
            b->body->ApplyLinearImpulseToCenter(m * f, true);
            break;
    }
}

Vec2 PhysicsWorld::velocity(BodyId id) const {
    const BodyRec* b = impl_->bodies.get(id);
    if (!b) return {};
    // A mover keeps its own velocity; its Box2D body is not asked.
    if (b->mover) return b->mover->velocity;
    return impl_->fromB2(b->body->GetLinearVelocity());
}

void PhysicsWorld::setVelocity(BodyId id, Vec2 v) {
    BodyRec* b = impl_->bodies.get(id);
    if (!b || b->kind != BodyKind::Dynamic) return;
    b->body->SetLinearVelocity(impl_->toB2(v));
    b->body->SetAwake(true);
}

float PhysicsWorld::angularVelocity(BodyId id) const {
    const BodyRec* b = impl_->bodies.get(id);
    return b ? b->body->GetAngularVelocity() : 0.0f;
}

void PhysicsWorld::setAngularVelocity(BodyId id, float w) {
    BodyRec* b = impl_->bodies.get(id);
    if (!b || b->kind != BodyKind::Dynamic) return;
    // Box2D still turns a fixed-rotation body by its angular velocity.
    if (b->constraints & BodyLocks::SpinZ) return;
    b->body->SetAngularVelocity(w);
    b->body->SetAwake(true);
}

// Builds a mover from an ordinary body and one capsule collider, which carries owner and user so
// that queries can lead back to them. The mover state comes last because it needs the collider's
// id.
BodyId PhysicsWorld::createMover(const MoverSettings& s, Vec3 position, std::uint64_t owner,
                                 void* user) {
    BodyDesc bd;
    bd.kind = BodyKind::Mover;
    bd.position = position;
    BodyId id = createBody(bd);
    ColliderDesc cd;
    cd.shape = ColliderShape::capsule(s.radius, s.height, s.center, s.depth);
    cd.owner = owner;
    cd.user = user;
    ColliderId cid = addCollider(id, cd);
    BodyRec* b = impl_->bodies.get(id);
    b->mover.emplace();
    b->mover->settings = s;
    b->mover->collider = cid;
    return id;
}

ColliderId PhysicsWorld::moverCollider(BodyId id) const {
    const BodyRec* b = impl_->bodies.get(id);
    return b && b->mover ? b->mover->collider : ColliderId{};
}

const MoverSettings& PhysicsWorld::moverSettings(BodyId id) const {
    static const MoverSettings none;
    const BodyRec* b = impl_->bodies.get(id);
    return b && b->mover ? b->mover->settings : none;
}

void PhysicsWorld::setMoverSettings(BodyId id, const MoverSettings& s) {
    BodyRec* b = impl_->bodies.get(id);
    if (!b || !b->mover) return;
    // A copy, since the settings are overwritten before the comparison. The shape is rebuilt only
    // when its own fields differ, which spares the contacts on other changes.
    const MoverSettings old = b->mover->settings;
    b->mover->settings = s;
    if (old.radius != s.radius || old.height != s.height || !(old.center == s.center) ||
        old.depth != s.depth)
        setShape(b->mover->collider, ColliderShape::capsule(s.radius, s.height, s.center, s.depth));
}

unsigned PhysicsWorld::move(BodyId id, Vec2 displacement, float dt) {
    BodyRec* b = impl_->bodies.get(id);
    if (!b || !b->mover) {
        log::error("physics: move on something that is not a character mover");
        return 0;
    }
    return impl_->move(*b, displacement, dt);
}

bool PhysicsWorld::onGround(BodyId id) const {
    const BodyRec* b = impl_->bodies.get(id);
    return b && b->mover && b->mover->grounded;
}

unsigned PhysicsWorld::touchedSides(BodyId id) const {
    const BodyRec* b = impl_->bodies.get(id);
    return b && b->mover ? b->mover->flags : 0;
}

const std::vector<MoverHit>& PhysicsWorld::lastHits(BodyId id) const {
    static const std::vector<MoverHit> none;
    const BodyRec* b = impl_->bodies.get(id);
    return b && b->mover ? b->mover->hits : none;
}

// Runs one step and leaves its events in the two lists, which are emptied at the start, so they
// must be read before the next call. With dt of zero or less nothing moves, but changes made
// through the setters still give trigger events.
void PhysicsWorld::step(float dt) {
    Impl& w = *impl_;
    w.triggerEvents.clear();
    w.collisionEvents.clear();
    if (dt > 0) {
        constexpr unsigned kFreezeXY =
            BodyLocks::SlideX | BodyLocks::SlideY;
        for (BodyRec* b : w.movingBodies) {
            // Noted before the step because a body may fall asleep during it and still have had
            // its boxes moved.
            b->awakeBeforeStep = b->body->IsAwake();
            if (b->kind != BodyKind::Dynamic || !(b->constraints & kFreezeXY)) continue;
            // Box2D has no slide locks. The speed along a locked axis is removed before the step,
            // and the position is restored from here after it, since contacts can push the body
            // all the same.
            b->frozenAt = {b->position.x, b->position.y};
            b2Vec2 v = b->body->GetLinearVelocity();
            if (b->constraints & BodyLocks::SlideX) v.x = 0;
            if (b->constraints & BodyLocks::SlideY) v.y = 0;
            b->body->SetLinearVelocity(v);
        }
        w.world.Step(dt, w.settings.velocityIterations, w.settings.positionIterations);
        for (BodyRec* b : w.movingBodies) {
            // A kinematic body's pose in the record is set by setPose, so it is not read back.
            if (b->kind != BodyKind::Dynamic || !b->enabled) continue;
            Vec2 p = w.fromB2(b->body->GetPosition());
            if (b->constraints & kFreezeXY) {
                b2Vec2 v = b->body->GetLinearVelocity();
                if (b->constraints & BodyLocks::SlideX) {
                    // A body locked in x at 100 and pushed to 103 returns to 100 and keeps its new
                    // y.
                    p.x = b->frozenAt.x;
                    v.x = 0;
                }
                if (b->constraints & BodyLocks::SlideY) {
                    p.y = b->frozenAt.y;
                    v.y = 0;
                }
                b->body->SetLinearVelocity(v);
                b->body->SetTransform(w.toB2(p), b->body->GetAngle());
            }
            const float angle = b->body->GetAngle();
            // Compared exactly, so a body at rest is not marked and costs the trigger pass
            // nothing. z is not touched by the step.
            if (p.x != b->position.x || p.y != b->position.y || angle != b->angle) w.markDirty(*b);
            b->position.x = p.x;
            b->position.y = p.y;
            b->angle = angle;
        }
        // A kinematic body turned from a dynamic one keeps its speed inside Box2D, which moves
        // its broad-phase boxes though its pose stays.
        for (BodyRec* b : w.movingBodies)
            if (b->kind == BodyKind::Kinematic && b->enabled &&
                (b->body->GetLinearVelocity() != b2Vec2_zero || b->body->GetAngularVelocity() != 0))
                w.markDirty(*b);
        // The step moves the broad-phase boxes of the bodies it solves (those awake before or
        // after it), at times without moving the body.
        for (BodyRec* b : w.movingBodies)
            if (b->kind != BodyKind::Static && b->enabled &&
                (b->awakeBeforeStep || b->body->IsAwake()))
                for (ColliderId id : b->colliders)
                    if (ColliderRec* c = w.colliders.get(id)) w.refileSolid(*c);
    }
    // Comes last so that it sees the poses after the step.
    w.detectTriggers();
}

const std::vector<TriggerEvent>& PhysicsWorld::triggerEvents() const {
    return impl_->triggerEvents;
}
const std::vector<CollisionEvent>& PhysicsWorld::collisionEvents() const {
    return impl_->collisionEvents;
}

// Candidates come from the enlarged boxes and are then measured exactly. The result follows the
// order of the broad phase, not that of the ids.
std::vector<ColliderId> PhysicsWorld::overlapCircle(Vec3 centre, float radius,
                                                    bool includeTriggers, bool useDepth) const {
    Impl& w = *impl_;
    std::vector<ColliderId> result;
    std::vector<ColliderRec*> found;
    b2AABB box;
    box.lowerBound = {centre.x - radius, centre.y - radius};
    box.upperBound = {centre.x + radius, centre.y + radius};
    w.query(box, found);
    const b2Vec2 origin(0, 0);
    for (ColliderRec* c : found) {
        if (!c->enabled || (!includeTriggers && c->desc.isTrigger)) continue;
        float lo, hi;
        w.depthRange(*c, lo, hi);
        // The circle reaches `radius` up and down in depth at its full width, so it acts as a
        // cylinder and not a sphere.
        if (useDepth && !(lo < centre.z + radius && centre.z - radius < hi)) continue;
        const BodyRec& b = w.bodyOf(*c);
        b2DistanceInput in;
        in.proxyA.Set(&origin, 1, 0);
        in.proxyB.Set(c->verts, c->count, 0);
        in.transformA.SetIdentity();
        // The circle's centre is taken as the origin, so the collider is placed relative to it.
        in.transformB.Set(b2Vec2(b.position.x - centre.x, b.position.y - centre.y), b.angle);
        in.useRadii = false;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput out;
        b2Distance(&out, &cache, &in);
        // The first test accepts a centre inside the core even when both radii are zero. Otherwise
        // touching is not enough: circles of 10 and 5 overlap below a distance of 15.
        if (out.distance <= 1e-6f || out.distance < radius + c->radius) result.push_back(c->id);
    }
    return result;
}

std::optional<WorldRayHit> PhysicsWorld::castRay(Vec3 origin, Vec2 direction, float maxDistance,
                                                RayOptions options) const {
    Impl& w = *impl_;
    const float len = direction.length();
    if (len <= 0 || maxDistance <= 0) return std::nullopt;
    // Made unit length so that maxDistance is a distance in game units, however long the direction
    // given.
    const Vec2 dir{direction.x / len, direction.y / len};
    const Vec2 o{origin.x, origin.y};
    const Vec2 end = o + dir * maxDistance;

    struct Ray : b2RayCastCallback {
        Impl* w;
        RayOptions opt;
        float z;
        std::optional<WorldRayHit> best;
        // Fractions run from 0 to 1, so the first hit always replaces 2.
        float bestFraction = 2;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n,
                            float fraction) override {
            ColliderRec* c = Impl::recOf(f);
            // Returning -1 tells Box2D to ignore this fixture and carry on with the ray at its
            // present length.
            if (!c->enabled || (!opt.hitTriggers && c->desc.isTrigger)) return -1;
            if (opt.useDepth) {
                float lo, hi;
                w->depthRange(*c, lo, hi);
                // Unlike depthOverlap, a ray exactly on the edge of the range counts as inside.
                if (z < lo || z > hi) return -1;
            }
            if (fraction < bestFraction) {
                bestFraction = fraction;
                best = WorldRayHit{c->id, w->fromB2(p), {n.x, n.y}, 0};
            }
            // Cuts the ray at this hit, so Box2D goes on to look just for nearer ones; it does not
            // report them in order of distance.
            return fraction;
        }
    } ray;
    ray.w = &w;
    ray.opt = options;
    ray.z = origin.z;
    w.world.RayCast(&ray, w.toB2(o), w.toB2(end));
    // The fraction is a share of the whole ray: 0.25 of a maxDistance of 400 is 100 game units.
    if (ray.best) ray.best->distance = ray.bestFraction * maxDistance;
    return ray.best;
}

}  // namespace zb
