// The grid that files colliders by the cells they reach: a track that only runs on keeps only
// the cells it still has colliders in, whatever stays behind at its start, and finds in each
// cell what was filed there, in filing order, on either side of the origin.
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics_internal.hpp"

namespace zb {
namespace {

std::vector<int> idsIn(const CellGrid& g, int k, int j) {
    std::vector<int> out;
    const CellGrid::Column* c = g.column(k);
    if (!c || j < c->rowBase || j >= c->rowBase + int(c->rows.size())) return out;
    for (const ColliderRec* r : c->rows[size_t(j - c->rowBase)]) out.push_back(int(r->id.index));
    return out;
}

TEST(PhysicsCells, ARunOnTrackKeepsOnlyTheCellsStillInUse) {
    CellGrid g;
    std::vector<ColliderRec> recs(4000);
    std::vector<CellSpan> spans(recs.size());
    for (size_t i = 0; i < recs.size(); ++i) recs[i].id.index = std::uint32_t(i);
    g.put(recs[0], spans[0], 0, 1, -1, 0);  // stays at the start for ever
    // A window of twenty colliders moving on, two columns each, the one left behind taken out.
    for (int i = 1; i < int(recs.size()); ++i) {
        g.put(recs[size_t(i)], spans[size_t(i)], 3 * i, 3 * i + 1, 0, 2);
        if (i > 20) g.remove(recs[size_t(i - 20)], spans[size_t(i - 20)]);
        EXPECT_LE(g.pages.size(), 5u) << i;
    }
    EXPECT_EQ(idsIn(g, 0, -1), std::vector<int>{0});
    EXPECT_EQ(idsIn(g, 3 * 3999 + 1, 2), std::vector<int>{3999});
    EXPECT_TRUE(idsIn(g, 3 * 100, 1).empty()) << "taken out";
    EXPECT_EQ(g.firstColumn(), 0);

    // Filed on both sides of the origin, in filing order within a cell.
    CellGrid h;
    h.put(recs[5], spans[5], -70, -33, 4, 4);
    h.put(recs[6], spans[6], -40, 40, 4, 5);
    EXPECT_EQ(idsIn(h, -40, 4), (std::vector<int>{5, 6}));
    EXPECT_EQ(idsIn(h, -31, 4), std::vector<int>{6});
    EXPECT_LE(h.firstColumn(), -70);
    EXPECT_GE(h.firstColumn() + int(h.columnCount()) - 1, 40);
    h.remove(recs[5], spans[5]);
    h.remove(recs[6], spans[6]);
    EXPECT_TRUE(h.pages.empty());
    EXPECT_EQ(h.columnCount(), 0u);
}

}  // namespace
}  // namespace zb
