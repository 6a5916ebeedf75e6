/*
 * Turns gathered triangles into a Detour navigation mesh and answers point queries on it. Build
 * checks the settings, voxelises the triangles with Recast, fills the solids, filters and shrinks
 * the walkable spans, and traces what remains into polygons that Detour takes over. The steps must
 * run in this order, since each works on what an earlier one left. A result without a Detour
 * object stands for an empty mesh, and the queries test for that first. Recast and Detour objects
 * are held by smart pointers, so an early return releases them.
 */
#include "engine/nav/NavMeshData.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/nav/NavGeometry.h"

namespace engine {

namespace {

// Polygons the queries may visit carry this flag (Detour's default filter skips flag 0).
constexpr unsigned short WALKABLE_FLAG = 1;
// Walkable islands smaller than this (in m²) are dropped, and regions smaller than the merge
// area are joined to a neighbour where they can be.
constexpr float MIN_ISLAND_AREA = 0.6f;
constexpr float MERGE_REGION_AREA = 4.0f;
// Search nodes of the query object; only nearest-point searches use it.
constexpr int QUERY_NODES = 512;
// A grid larger than this many columns is refused: a voxel size far too small for the level
// would otherwise take the memory of the device.
constexpr long long MAX_COLUMNS = 4096LL * 4096LL;

// Keeps the builder's first error message for the caller.
class BuildContext : public rcContext {
  public:
    // Logging stays on because doLog is where the error text comes from; the timers are not
    // needed.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string firstError;

  protected:
    // Only the first error is kept, as later ones tend to follow from it. The text is copied
    // because the message buffer belongs to the caller.
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR && firstError.empty())
            firstError.assign(message, static_cast<std::size_t>(length));
    }
};

// Recast and Detour allocate with their own functions, so their objects must go back through the
// matching free functions and not through delete. These deleters let unique_ptr do that.
struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeContours {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreeDetail {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
struct FreeNavMesh {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct FreeQuery {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

// Returns the reason the settings cannot be used, or an empty string when they can.
std::string SettingsFault(const NavBuildSettings& s) {
    const auto finite = [](float v) { return std::isfinite(v); };
    // The finite test is needed as well as the range test: a NaN compares false with everything,
    // so it would slip past the less-than check.
    if (!finite(s.voxelSize) || s.voxelSize < 0.01f) return "the voxel size must be at least 0.01";
    if (!finite(s.agentRadius) || s.agentRadius < 0.0f) return "the agent radius must not be negative";
    if (!finite(s.agentHeight) || s.agentHeight < 1.5f * s.voxelSize)
        return "the agent height must be at least three vertical voxels (1.5 voxel sizes)";
    if (!finite(s.agentClimb) || s.agentClimb < 0.0f) return "the agent climb must not be negative";
    if (!finite(s.agentSlope) || s.agentSlope < 0.0f || s.agentSlope >= 90.0f)
        return "the agent slope must be at least 0 and under 90 degrees";
    // The same vertical voxel size that Build uses. The ratios below are compared as floats, so
    // one too large for an int is turned away before Build casts it.
    const float ch = s.voxelSize * 0.5f;
    if (std::ceil(s.agentRadius / s.voxelSize) >= 255.0f) return "the agent radius is too many voxels wide";
    if (std::ceil(s.agentHeight / ch) >= 255.0f || std::floor(s.agentClimb / ch) >= 255.0f)
        return "the agent height or climb is too many voxels high";
    return {};
}

// Fills each solid of the geometry, column by column, from its lowest to its highest surface
// at the column's centre. The rasterised surfaces alone leave a solid hollow, and a hollow
// taller than an agent would read as a floor inside the solid. Spans added here are not
// walkable; where one meets the solid's top surface the surface's walkability stays.
bool FillSolids(rcContext& ctx, rcHeightfield& hf, const NavGeometry& geometry, int flagMergeThr) {
    const std::vector<float>& v = geometry.Vertices();
    const std::vector<int>& idx = geometry.Indices();
    const auto px = [&](int i) { return v[static_cast<std::size_t>(i) * 3]; };
    const auto py = [&](int i) { return v[static_cast<std::size_t>(i) * 3 + 1]; };
    const auto pz = [&](int i) { return v[static_cast<std::size_t>(i) * 3 + 2]; };
    // Clamped because the grid size is rounded to whole columns, so geometry can reach past the
    // last one. With columns 0.5 wide and 4 of them, a point 2.2 from the minimum gives 4 and is
    // put in column 3. For axis 2 the cell count is Recast's height, which is the grid's extent
    // along z.
    const auto cellOf = [&](float world, int axis, int cells) {
        return std::clamp(static_cast<int>(std::floor((world - hf.bmin[axis]) / hf.cs)), 0, cells - 1);
    };
    constexpr float INF = std::numeric_limits<float>::infinity();
    // Lowest and highest surface for the columns of one solid, reused from solid to solid to save
    // allocations.
    std::vector<float> lo, hi;
    for (const NavGeometry::Solid& solid : geometry.Solids()) {
        const int firstIndex = solid.firstTriangle * 3, endIndex = firstIndex + solid.triangleCount * 3;
        float minX = INF, maxX = -INF, minZ = INF, maxZ = -INF;
        for (int k = firstIndex; k < endIndex; ++k) {
            minX = std::min(minX, px(idx[k]));
            maxX = std::max(maxX, px(idx[k]));
            minZ = std::min(minZ, pz(idx[k]));
            maxZ = std::max(maxZ, pz(idx[k]));
        }
        const int x0 = cellOf(minX, 0, hf.width), x1 = cellOf(maxX, 0, hf.width);
        const int z0 = cellOf(minZ, 2, hf.height), z1 = cellOf(maxZ, 2, hf.height);
        const int w = x1 - x0 + 1, d = z1 - z0 + 1;
        // Infinities the wrong way round mean no surface was seen over the column; such a column
        // then fails the hi > lo test below.
        lo.assign(static_cast<std::size_t>(w) * d, INF);
        hi.assign(static_cast<std::size_t>(w) * d, -INF);
        for (int k = firstIndex; k < endIndex; k += 3) {
            const int a = idx[k], b = idx[k + 1], c = idx[k + 2];
            // Twice the signed area seen from above. The weights are divided by it with its sign,
            // so they come out positive inside the triangle whichever way it is wound.
            const float area = (px(b) - px(a)) * (pz(c) - pz(a)) - (px(c) - px(a)) * (pz(b) - pz(a));
            if (std::fabs(area) < 1e-9f) continue;  // upright: seen from above it has no inside
            // The triangle's columns lie within the solid's, because the same clamped conversion
            // is applied to corners inside the solid's range. That keeps the cell index below in
            // bounds.
            const int tx0 = cellOf(std::min({px(a), px(b), px(c)}), 0, hf.width);
            const int tx1 = cellOf(std::max({px(a), px(b), px(c)}), 0, hf.width);
            const int tz0 = cellOf(std::min({pz(a), pz(b), pz(c)}), 2, hf.height);
            const int tz1 = cellOf(std::max({pz(a), pz(b), pz(c)}), 2, hf.height);
            for (int cz = tz0; cz <= tz1; ++cz) {
                const float z = hf.bmin[2] + (static_cast<float>(cz) + 0.5f) * hf.cs;
                for (int cx = tx0; cx <= tx1; ++cx) {
                    const float x = hf.bmin[0] + (static_cast<float>(cx) + 0.5f) * hf.cs;
                    // Barycentric weights of the column's centre in the triangle seen from above.
                    const float wa = ((px(b) - x) * (pz(c) - z) - (px(c) - x) * (pz(b) - z)) / area;
                    const float wb = ((px(c) - x) * (pz(a) - z) - (px(a) - x) * (pz(c) - z)) / area;
                    const float wc = 1.0f - wa - wb;
                    // The small slack keeps a centre on an edge shared by two triangles from being
                    // missed by both through rounding. Counting it twice does no harm, since only
                    // the minimum and maximum are kept.
                    if (wa < -1e-5f || wb < -1e-5f || wc < -1e-5f) continue;
                    // For corners at (x, z) = (0, 0), (2, 0), (0, 2) with heights 1, 3, 1 and a
                    // centre at (0.5, 0.5), the weights are 0.5, 0.25, 0.25 and the height is 1.5.
                    const float y = wa * py(a) + wb * py(b) + wc * py(c);
                    const std::size_t cell = static_cast<std::size_t>(cz - z0) * w + (cx - x0);
                    lo[cell] = std::min(lo[cell], y);
                    hi[cell] = std::max(hi[cell], y);
                }
            }
        }
        for (int cz = z0; cz <= z1; ++cz)
            for (int cx = x0; cx <= x1; ++cx) {
                const std::size_t cell = static_cast<std::size_t>(cz - z0) * w + (cx - x0);
                if (!(hi[cell] > lo[cell])) continue;  // flat, or not over this column
                // Rounded as the rasteriser rounds, so the fill meets the surfaces exactly.
                const int smin = std::clamp(static_cast<int>(std::floor((lo[cell] - hf.bmin[1]) / hf.ch)), 0,
                                            RC_SPAN_MAX_HEIGHT);
                // At least one voxel thick. With ch 0.075 and surfaces 0.1 and 1.0 above the
                // grid's floor, the span runs from 1 to 14. Build's limit on the total height
                // keeps smin below the maximum, so the clamp range is valid.
                const int smax = std::clamp(static_cast<int>(std::ceil((hi[cell] - hf.bmin[1]) / hf.ch)),
                                            smin + 1, RC_SPAN_MAX_HEIGHT);
                // When spans merge, the larger area id wins if their tops are within flagMergeThr.
                // RC_NULL_AREA is the smallest id, so it cannot override a walkable top there.
                if (!rcAddSpan(&ctx, hf, cx, cz, static_cast<unsigned short>(smin),
                               static_cast<unsigned short>(smax), RC_NULL_AREA, flagMergeThr))
                    return false;
            }
    }
    return true;
}

}  // namespace

// The query holds a plain pointer to the mesh. Members are destroyed in reverse order, so
// declaring the mesh first makes it outlive the query.
struct NavMeshData::Detour {
    std::unique_ptr<dtNavMesh, FreeNavMesh> mesh;
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query;
    dtQueryFilter filter;
};

bool NavMeshData::CanBuild() {
    return true;
}

// Defined here and not in the header because unique_ptr needs the complete Detour type to destroy
// it.
NavMeshData::NavMeshData() = default;
NavMeshData::~NavMeshData() = default;

std::unique_ptr<NavMeshData> NavMeshData::Build(const NavGeometry& geometry, const NavBuildSettings& settings,
                                                std::string& error) {
    error = SettingsFault(settings);
    if (!error.empty()) return nullptr;
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<NavMeshData> result(new NavMeshData());
    // Must come before the bounds are read, which mean nothing without geometry. This counts as
    // success: the caller gets a mesh with no polygons and an empty error.
    if (geometry.Empty()) return result;

    rcConfig cfg;
    // Fields not set below stay zero, among them the tile and border sizes, as the whole level is
    // built as one piece.
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = settings.voxelSize;
    cfg.ch = settings.voxelSize * 0.5f;
    cfg.walkableSlopeAngle = settings.agentSlope;
    // Height and radius round up and climb rounds down, so the agent in voxels is never smaller or
    // more able than the one asked for. The default settings give a height of 27 (from 26.67), a
    // climb of 5 (from 5.33) and a radius of 4 (from 3.33).
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    // Border edges are split at about 12 world units; a voxel size of 0.25 makes that 48 voxels.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Islands smaller than a table top are dropped, regions under 4 m² merged into neighbours;
    // Recast counts both in voxels.
    const float voxelArea = cfg.cs * cfg.cs;
    // At the default voxel size of 0.15 a column covers 0.0225 m², which gives 27 columns here and
    // 178 for merging.
    cfg.minRegionArea = static_cast<int>(std::ceil(MIN_ISLAND_AREA / voxelArea));
    cfg.mergeRegionArea = static_cast<int>(std::ceil(MERGE_REGION_AREA / voxelArea));
    // Detour's own limit on the corners of a polygon; it refuses mesh data with more.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    const Vec3 lo = geometry.BoundsMin(), hi = geometry.BoundsMax();
    cfg.bmin[0] = lo.x;
    cfg.bmin[1] = lo.y;
    cfg.bmin[2] = lo.z;
    cfg.bmax[0] = hi.x;
    cfg.bmax[1] = hi.y + settings.agentHeight;  // headroom over the highest floor
    cfg.bmax[2] = hi.z;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Multiplied as long long so the product cannot overflow an int, and tested before the height
    // field is allocated. At 0.15 per voxel the limit is a square of about 614 units a side.
    if (static_cast<long long>(cfg.width) * cfg.height > MAX_COLUMNS) {
        error = "the ground is " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) +
                " voxels, more than a navigation mesh is built for; use a larger voxel size";
        return nullptr;
    }
    // Spans store their heights in a limited number of bits, so a taller level would be squashed
    // against the top of that range.
    if ((hi.y + settings.agentHeight - lo.y) / cfg.ch >= RC_SPAN_MAX_HEIGHT) {
        error = "the geometry is too tall for the voxel size";
        return nullptr;
    }

    BuildContext ctx;
    // Joins the failed step with Recast's first error, if it logged one. The null it returns
    // converts to the empty unique_ptr that callers expect.
    const auto fail = [&](const char* step) {
        error = std::string("building the navigation mesh failed at ") + step +
                (ctx.firstError.empty() ? "" : ": " + ctx.firstError);
        return nullptr;
    };

    std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("the height field");
    const float* verts = geometry.Vertices().data();
    const int vertCount = static_cast<int>(geometry.Vertices().size() / 3);
    const int* tris = geometry.Indices().data();
    const int triCount = geometry.TriangleCount();
    // Marking only writes to triangles that are flat enough, so the rest must already be
    // unwalkable. It goes by the upward part of the normal, which is why winding matters: a
    // ceiling faces down and stays unmarked.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertCount, tris, triCount, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, vertCount, tris, areas.data(), triCount, *solid,
                              cfg.walkableClimb))
        return fail("rasterising");
    // Has to come before the filters, which judge headroom and drops by the gaps between spans; a
    // hollow still open there would pass as standing room.
    if (!FillSolids(ctx, *solid, geometry, cfg.walkableClimb)) return fail("filling the solids");
    // This filter goes first because it can make spans walkable, such as a kerb within climbing
    // height of the floor. The two after it only take walkability away, so they also check the
    // spans it added.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    // Holds the free space above the spans, where the solid field held the matter. The later steps
    // work on this one alone, so the solid field is released right after.
    std::unique_ptr<rcCompactHeightfield, FreeCompact> open(rcAllocCompactHeightfield());
    if (!open || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *open))
        return fail("the open spaces");
    solid.reset();
    // A radius of zero skips the erosion, and the mesh then reaches right up to the walls.
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *open))
        return fail("keeping the agent radius from walls");
    // Region building grows its regions from this field, so it must be computed first and after
    // the erosion that changes the walkable area.
    if (!rcBuildDistanceField(&ctx, *open)) return fail("the distance field");
    if (!rcBuildRegions(&ctx, *open, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("the regions");

    std::unique_ptr<rcContourSet, FreeContours> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *open, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return fail("the contours");
    std::unique_ptr<rcPolyMesh, FreePolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) return fail("the polygons");
    std::unique_ptr<rcPolyMeshDetail, FreeDetail> detail(rcAllocPolyMeshDetail());
    // Samples heights from the open field again, so that field must still be alive here.
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *open, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return fail("the surface detail");
    // Returned before Detour is involved, since dtCreateNavMeshData fails when there are no
    // polygons.
    if (polys->npolys == 0) return result;  // nothing walkable: an empty mesh
    // Detour indexes a tile's vertices with 16 bits and would refuse this too; testing here gives
    // the caller a message that says what to change.
    if (polys->nverts >= 0xFFFF) {
        error = "the navigation mesh has too many vertices for one tile; use a larger voxel size";
        return nullptr;
    }

    // Recast leaves the flags for the caller to fill. Without this the query filter, which asks
    // for WALKABLE_FLAG, would pass over the whole mesh.
    for (int i = 0; i < polys->npolys; ++i)
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? WALKABLE_FLAG : 0;

    // The parameters only borrow the Recast arrays; dtCreateNavMeshData packs them into one block
    // of its own. Zeroing leaves the mesh without off-mesh links.
    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Detour takes the agent in world units, unlike the voxel counts in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    // The polygon vertices are voxel steps from this corner, so the bounds must be those of the
    // polygon mesh.
    std::memcpy(params.bmin, polys->bmin, sizeof(params.bmin));
    std::memcpy(params.bmax, polys->bmax, sizeof(params.bmax));
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("the mesh data");

    auto detour = std::make_unique<Detour>();
    detour->mesh.reset(dtAllocNavMesh());
    if (!detour->mesh) {
        // No mesh exists to own the block yet, so it is freed by hand, with Detour's function
        // because Detour allocated it.
        dtFree(data);
        return fail("the mesh");
    }
    if (dtStatusFailed(detour->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);  // the mesh owns the data only once it has taken it
        return fail("the mesh");
    }
    detour->query.reset(dtAllocNavMeshQuery());
    if (!detour->query || dtStatusFailed(detour->query->init(detour->mesh.get(), QUERY_NODES)))
        return fail("the queries");
    detour->filter.setIncludeFlags(WALKABLE_FLAG);
    detour->filter.setExcludeFlags(0);

    // The drawable surface: each polygon's detail triangles, turned to face up.
    for (int m = 0; m < detail->nmeshes; ++m) {
        // Four numbers per polygon: first vertex, vertex count, first triangle, triangle count.
        const unsigned int* sub = &detail->meshes[m * 4];
        const unsigned int vertBase = sub[0], triBase = sub[2], subTris = sub[3];
        for (unsigned int t = 0; t < subTris; ++t) {
            // A detail triangle is four bytes, three corners and a flag byte. Corners count from
            // the polygon's first vertex: with vertBase 20, corner 3 is vertex 23, whose floats
            // start at 69.
            const unsigned char* tri = &detail->tris[(triBase + t) * 4];
            Vec3 p[3];
            for (int k = 0; k < 3; ++k) {
                const float* v = &detail->verts[(vertBase + tri[k]) * 3];
                p[k] = {v[0], v[1], v[2]};
            }
            if (Vec3::Cross(p[1] - p[0], p[2] - p[0]).y < 0.0f) std::swap(p[1], p[2]);
            result->_triangles.insert(result->_triangles.end(), {p[0], p[1], p[2]});
        }
    }
    result->_polygons = polys->npolys;
    result->_detour = std::move(detour);
    return result;
}

bool NavMeshData::Contains(const Vec3& point, float verticalTolerance) const {
    if (!_detour) return false;
    // A zero, negative or NaN tolerance becomes 0.001, so the search box keeps some height.
    const float tolerance = std::fmax(verticalTolerance, 1e-3f);
    const float centre[3] = {point.x, point.y, point.z};
    // Half sizes of the box; the narrow sides keep the search to polygons practically under or
    // over the point.
    const float extents[3] = {0.01f, tolerance, 0.01f};
    dtPolyRef ref = 0;
    float nearest[3] = {};
    bool over = false;
    if (dtStatusFailed(
            _detour->query->findNearestPoly(centre, extents, &_detour->filter, &ref, nearest, &over)))
        return false;
    // The box is matched against polygon bounds, so a hit can still lie beside the point or too
    // far above or below it. The flag rules out the first and the measured height gap the second.
    return ref != 0 && over && std::fabs(nearest[1] - point.y) <= tolerance;
}

bool NavMeshData::FindNearestPoint(const Vec3& point, float maxDistance, Vec3& nearest) const {
    // Written as a negated comparison so that a NaN distance is refused too.
    if (!_detour || !(maxDistance > 0.0f)) return false;
    const float centre[3] = {point.x, point.y, point.z};
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float found[3] = {};
    if (dtStatusFailed(_detour->query->findNearestPoly(centre, extents, &_detour->filter, &ref, found)) ||
        !ref)
        return false;
    const Vec3 candidate(found[0], found[1], found[2]);
    // The box reaches further at its corners than maxDistance: with 2, a point offset by (2, 2, 2)
    // is 3.46 away and is rejected. The output is written only on success.
    if (Vec3::Distance(candidate, point) > maxDistance) return false;
    nearest = candidate;
    return true;
}

}  // namespace engine
