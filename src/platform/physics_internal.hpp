// Inside the physics world: the records behind the handles and the exact shape geometry that
// the queries and the mover use. Only physics_*.cpp include this.
#pragma once

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <array>
#include <memory>
#include <unordered_map>
#include <optional>
#include <vector>

#include "platform/physics_world.hpp"

namespace zb {

// Where a collider is filed in a CellGrid: the columns and rows it spans (none while
// col1 < col0), or the grid's wide list.
struct CellSpan {
    int col0 = 0, col1 = -1, row0 = 0, row1 = -1;
    bool wide = false;
    bool filed() const { return wide || col0 <= col1; }
    bool spans(int k0, int k1, int j0, int j1) const {
        return !wide && col0 == k0 && col1 == k1 && row0 == j0 && row1 == j1;
    }
};

struct ColliderRec {
    ColliderId id;
    BodyId body;
    ColliderDesc desc;
    bool enabled = true;
    // Moved, reshaped, switched on or new since the last trigger pass: its overlaps are
    // looked at again; every other collider keeps the overlaps it had.
    bool dirty = false;
    // Raised from the world's counter whenever the collider's pose, shape, depth or state
    // changes (or its body's): a mover's memo of its last move holds these.
    std::uint64_t stamp = 0;
    // A trigger's place in the trigger cells, and its exact bounds when it was put there.
    CellSpan triggerCells;
    b2AABB columnBox{};
    unsigned seen = 0;  // the last column query that met it
    // Its place in the solid index (the cells its broad-phase box spanned when it was last
    // filed) and its broad-phase proxy.
    CellSpan solidCells;
    bool solidPending = false;  // waits in solidPending to be filed again
    int proxyId = -1;
    // Its exact bounds as last worked out, for the stamp and pose they were worked out at.
    b2AABB tight{};
    std::uint64_t tightStamp = 0;
    b2Vec2 tightAt{0, 0};
    float tightAngle = 0;
    b2Fixture* fixture = nullptr;
    // Exact shape in body-local game units: a point, a segment or a box, swept by a radius.
    b2Vec2 verts[4];
    int count = 0;
    float radius = 0;
};

// Colliders by the cells of a grid over the world that they reach into: columns of rows,
// each column's rows starting from an offset, and a wide list for what spans too many cells to
// be filed in each. Columns come in pages of kPage, and only pages that hold a collider are
// kept: a level far from the origin costs no empty cells, and a track that only runs on (the
// endless mode) keeps none of the stretch it left behind, whatever stays at its start. Its
// users choose the cell size, what goes wide, and how a query walks the cells.
struct CellGrid {
    struct Column {
        int rowBase = 0;  // the row rows[0] stands for
        std::vector<std::vector<ColliderRec*>> rows;
    };
    static constexpr int kPage = 32;
    struct Page {
        std::array<Column, kPage> columns;
        int filed = 0;  // colliders filed in its cells, counted once per column
    };
    std::unordered_map<int, Page> pages;
    int firstPage = 0, lastPage = -1;  // the pages kept lie between these (none: last < first)
    std::vector<ColliderRec*> wide;

    // The columns that may hold something lie from firstColumn(), columnCount() of them.
    int firstColumn() const { return firstPage * kPage; }
    size_t columnCount() const {
        return lastPage < firstPage ? 0 : static_cast<size_t>(lastPage - firstPage + 1) * kPage;
    }
    // Column k, or null where nothing is filed.
    const Column* column(int k) const {
        const auto it = pages.find(pageOf(k));
        return it == pages.end() ? nullptr : &it->second.columns[static_cast<size_t>(k - pageOf(k) * kPage)];
    }
    // Files c (not filed now) in the columns k0..k1 and rows j0..j1 of each.
    void put(ColliderRec& c, CellSpan& at, int k0, int k1, int j0, int j1);
    void putWide(ColliderRec& c, CellSpan& at) {
        at.wide = true;
        wide.push_back(&c);
    }
    void remove(ColliderRec& c, CellSpan& at);

  private:
    static int pageOf(int k) { return k >= 0 ? k / kPage : -((-k + kPage - 1) / kPage); }
};

// A solid collider near a move, as the move saw it.
struct NearKey {
    ColliderId id;
    std::uint64_t stamp = 0;
    b2AABB fat;
};

// One place where a move picked the colliders it measures: a push-out round (capsule bounds
// at p, and the half-unit-wider box a collider must come into) or a sweep (its box, start and
// direction). A collider that every pick passed over took no part in the move.
struct MoveTest {
    b2AABB gatherBox;
    b2AABB box;
    b2Vec2 p;
    b2Vec2 dir;
    bool sweep = false;
};

// The last move's question and answer. A move is a function of the mover's place, shape and
// settings, the displacement, whether it stood on the ground, and the solid colliders it
// measured (in the broad phase's order); asked again with all of these unchanged, and every
// other collider near it still passed over by each pick, it gives the same answer, which is
// kept here instead of being worked out again.
struct MoveMemo {
    bool valid = false;
    Vec2 origin;
    Vec2 displacement;
    bool grounded = false;
    MoverSettings settings;
    std::uint64_t capsuleStamp = 0;
    std::vector<NearKey> measured;
    std::vector<MoveTest> tests;
    b2Vec2 offset{0, 0};  // where the move took the mover, from origin
    unsigned flags = 0;
    // Made from the broad phase's own near list (its order), not the solid index's: it is
    // asked again with that list.
    bool treeOrder = false;
};

struct MoverState {
    MoverSettings settings;
    ColliderId collider;
    unsigned flags = 0;
    bool grounded = false;
    Vec2 velocity;
    std::vector<MoverHit> hits;
    MoveMemo memo;
    bool moved = false;  // the last move took the mover somewhere else
};

struct BodyRec {
    BodyId id;
    std::uint64_t created = 0;  // its place in the order of creation
    BodyKind kind = BodyKind::Static;
    b2Body* body = nullptr;
    Vec3 position;
    float angle = 0;
    bool enabled = true;
    float mass = 1;
    unsigned constraints = 0;
    std::vector<ColliderId> colliders;
    std::optional<MoverState> mover;
    Vec2 frozenAt;  // position held by the freeze-position constraints during a step
    bool awakeBeforeStep = false;  // a step moves the broad-phase boxes of awake bodies only
};

template <class T>
struct Slots {
    struct Slot {
        std::uint32_t generation = 0;
        std::unique_ptr<T> rec;
    };
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeList;

    template <class Id>
    T* get(Id id) const {
        if (id.generation == 0 || id.index >= slots.size()) return nullptr;
        const Slot& s = slots[id.index];
        return s.generation == id.generation ? s.rec.get() : nullptr;
    }
    template <class Id>
    T& add(Id& id) {
        std::uint32_t index;
        if (!freeList.empty()) {
            index = freeList.back();
            freeList.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.push_back({});
        }
        Slot& s = slots[index];
        s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
        s.rec = std::make_unique<T>();
        id = Id{index, s.generation};
        return *s.rec;
    }
    template <class Id>
    void remove(Id id) {
        if (!get(id)) return;
        slots[id.index].rec.reset();
        freeList.push_back(id.index);
    }
};

// A collider met by a broad-phase query, with the box the broad phase holds for it (metres)
// and, once the mover asks for it, its exact bounds (game units).
struct BroadCandidate {
    ColliderRec* rec;
    b2AABB fat;
    b2AABB tight{};
    int slot = -1;  // its place in the move's near list, once it is there
};

// The closest features of two placed shapes (core distance, radii not subtracted).
struct Proximity {
    float coreDistance = 0;
    float radii = 0;
    b2Vec2 pointA, pointB;
    float gap() const { return coreDistance - radii; }
    bool overlapping() const { return coreDistance <= 1e-6f || coreDistance < radii; }
};

struct PhysicsWorld::Impl : b2ContactFilter, b2ContactListener {
    Settings settings;
    float scale = 0.01f;  // metres per game unit
    b2World world;
    Slots<BodyRec> bodies;
    Slots<ColliderRec> colliders;
    // The bodies that are not static, in creation order, for the step's passes (the static
    // ones, most of a level, have nothing to do there).
    std::vector<BodyRec*> movingBodies;
    std::uint64_t bodiesCreated = 0;
    void joinMoving(BodyRec& b);
    std::vector<std::uint64_t> triggerPairs;  // sorted (trigger index << 32 | other index)
    std::vector<TriggerEvent> triggerEvents;
    std::vector<CollisionEvent> collisionEvents;
    bool suppressContactEvents = false;
    // Reused by every move and step so that neither allocates once warm.
    std::vector<BroadCandidate> moveNear;
    std::vector<BroadCandidate> moveNearTree;
    std::vector<BroadCandidate> moveCandidates;
    std::vector<char> moveMeasured;  // by place in moveNear: the move measured that collider
    std::vector<ColliderRec*> triggerFound;
    std::vector<BroadCandidate> triggerSolids;
    std::vector<std::uint64_t> triggerNow, triggerFresh, triggerMerged, triggerDiff;
    std::vector<ColliderId> dirtyColliders;  // each once, in the order they changed
    // The trigger colliders by the cells of a grid over the world that they reach into: what
    // the trigger pass asks for the triggers near a collider that is none itself, instead of
    // the broad phase, which holds every collider.
    static constexpr float kCellSize = 128;  // game units
    // A trigger spanning more cells than this (or out of any level) waits in the wide list,
    // which every ask looks through.
    static constexpr float kMaxTriggerCells = 16384;
    CellGrid triggerGrid;
    unsigned columnQuery = 0;
    void dropFromColumns(ColliderRec& c);
    void putInColumns(ColliderRec& c);
    // Every enabled trigger whose exact bounds come within a unit of `box`, each once.
    void triggersNear(const b2AABB& box, std::vector<ColliderRec*>& out);

    explicit Impl(const Settings& s);

    // Box2D callbacks.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    static ColliderRec* recOf(b2Fixture* f) {
        return reinterpret_cast<ColliderRec*>(f->GetUserData().pointer);
    }
    BodyRec& bodyOf(const ColliderRec& c) const { return *bodies.get(c.body); }

    b2Vec2 toB2(Vec2 v) const { return {v.x * scale, v.y * scale}; }
    Vec2 fromB2(b2Vec2 v) const { return {v.x / scale, v.y / scale}; }

    void buildGeometry(ColliderRec& c);
    void createFixture(ColliderRec& c, BodyRec& b);
    void destroyFixture(ColliderRec& c, BodyRec& b);
    void applyMass(BodyRec& b);
    void forgetPairs(ColliderId c);
    void refilter(BodyRec& b);

    // Depth range along z of a collider on its body.
    void depthRange(const ColliderRec& c, float& lo, float& hi) const;
    bool depthOverlap(const ColliderRec& a, const ColliderRec& b) const;
    // Game-unit bounds of a collider as placed now.
    b2AABB bounds(const ColliderRec& c) const;
    // The same, kept while the collider's stamp and its body's pose stay.
    const b2AABB& tightBounds(ColliderRec& c) const;
    // Every collider whose Box2D bounds meet a game-unit box.
    void query(const b2AABB& box, std::vector<ColliderRec*>& out) const;
    // The same query, keeping each collider's broad-phase box: a later query for a box inside
    // this one is the sublist whose boxes meet it, in the same order.
    void query(const b2AABB& box, std::vector<BroadCandidate>& out) const;
    // A rotation of `angle` radians; an unturned body skips the sine and cosine.
    static b2Rot rotation(float angle) {
        b2Rot r;
        if (angle == 0)
            r.SetIdentity();
        else
            r.Set(angle);
        return r;
    }
    // Closest features; origin is subtracted from both placements to keep float precision
    // far from zero. offsetB moves shape B in addition to its pose.
    Proximity proximity(const ColliderRec& a, const ColliderRec& b, Vec2 origin,
                        b2Vec2 offsetB = {0, 0}, b2SimplexCache* cache = nullptr) const;

    std::uint64_t stampCounter = 0;
    // Whether two placed shapes overlap, as proximity(a, b, origin).overlapping() says.
    bool overlapping(const ColliderRec& a, const ColliderRec& b, Vec2 origin) const;

    // The solid colliders (enabled, no trigger, on an enabled body) by the cells of a grid over
    // the world that their broad-phase boxes reach into. A collider is filed again whenever its
    // box can have changed: after every change the world makes to it (each raises its stamp)
    // and after each step for every body that is not static. A box only ever shrinks without
    // that, so the cells always hold at least every collider whose box reaches into them.
    CellGrid solidGrid;
    std::vector<ColliderId> solidPending;
    float solidCellScale = 0;  // cells per metre
    void fileSolid(ColliderRec& c);
    // After a step: a filed collider whose broad-phase box left its cells is filed again.
    void refileSolid(ColliderRec& c);
    void unfileSolid(ColliderRec& c);
    void fileSolidPending();
    void queueSolid(ColliderRec& c) {
        if (c.solidPending) return;
        c.solidPending = true;
        solidPending.push_back(c.id);
    }
    // Every solid collider (of bodies other than `except`) whose broad-phase box meets a
    // game-unit box, as the broad phase finds them but in the order of their indices. False,
    // with nothing found, for a box that is not finite: ask the broad phase itself.
    bool solidsNear(const b2AABB& box, BodyId except, std::vector<BroadCandidate>& out);

    void markDirty(ColliderRec& c) {
        c.stamp = ++stampCounter;
        queueSolid(c);
        if (c.dirty) return;
        c.dirty = true;
        dirtyColliders.push_back(c.id);
    }
    void markDirty(const BodyRec& b) {
        for (ColliderId id : b.colliders)
            if (ColliderRec* c = colliders.get(id)) markDirty(*c);
    }
    // A change that needs no trigger pass (something switched off) still ends the memos.
    void restamp(ColliderRec& c) {
        c.stamp = ++stampCounter;
        queueSolid(c);
    }
    void restamp(const BodyRec& b) {
        for (ColliderId id : b.colliders)
            if (ColliderRec* c = colliders.get(id)) restamp(*c);
    }
    // Whether the collider at this index changed since the last trigger pass.
    bool dirtyAt(std::uint32_t index) const {
        const ColliderRec* c = colliders.slots[index].rec.get();
        return !c || c->dirty;
    }

    void detectTriggers();

    // The mover's passes (physics_mover.cpp).
    unsigned move(BodyRec& b, Vec2 displacement, float dt);
    // Puts the mover where its move took it and keeps what the move found.
    unsigned finish(BodyRec& b, b2Vec2 offset, unsigned flags, float dt);
};

}  // namespace zb
