#include "engine/nav/NavWalls.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace engine {
namespace {

// Detour's search limits for a local neighbourhood: its node pool, its queue of polygons to
// expand, the polygons kept.
constexpr int kMaxNodes = 64;
constexpr int kMaxQueue = 48;

// dtDistancePtSegSqr2D, with its operations in its order.
inline float DistancePtSegSqr2D(const float* pt, const float* p, const float* q) {
  const float pqx = q[0] - p[0];
  const float pqz = q[2] - p[2];
  float dx = pt[0] - p[0];
  float dz = pt[2] - p[2];
  const float d = pqx * pqx + pqz * pqz;
  float t = pqx * dx + pqz * dz;
  if (d > 0) t /= d;
  if (t < 0) t = 0;
  else if (t > 1) t = 1;
  dx = p[0] + t * pqx - pt[0];
  dz = p[2] + t * pqz - pt[2];
  return dx * dx + dz * dz;
}

// Keeps the segments sorted by distance, at most kMaxSegments of them (a tie goes before
// the equal one already kept).
void AddSegment(NavWalls::Boundary& b, float dist, const float* s) {
  NavWalls::Boundary::Segment* seg;
  if (b.nsegs == 0) {
    seg = &b.segs[0];
  } else if (dist >= b.segs[b.nsegs - 1].d) {
    if (b.nsegs >= NavWalls::Boundary::kMaxSegments) return;
    seg = &b.segs[b.nsegs];
  } else {
    int i = 0;
    while (i < b.nsegs && dist > b.segs[i].d) ++i;
    if (i >= NavWalls::Boundary::kMaxSegments) return;  // only an unordered (NaN) distance gets here
    const int n = std::min(b.nsegs - i, NavWalls::Boundary::kMaxSegments - (i + 1));
    if (n > 0) std::memmove(&b.segs[i + 1], &b.segs[i], sizeof(NavWalls::Boundary::Segment) * static_cast<size_t>(n));
    seg = &b.segs[i];
  }
  seg->d = dist;
  std::memcpy(seg->s, s, sizeof(seg->s));
  if (b.nsegs < NavWalls::Boundary::kMaxSegments) ++b.nsegs;
}

// dtQueryFilter::passFilter, which the library keeps to itself.
inline bool Passes(const dtQueryFilter* filter, const dtPoly& poly) {
  return (poly.flags & filter->getIncludeFlags()) != 0 && (poly.flags & filter->getExcludeFlags()) == 0;
}

}  // namespace

// The boundary's own members are private; it is filled as the block of them that it is.
static_assert(std::is_standard_layout_v<dtLocalBoundary>);
static_assert(sizeof(NavWalls::Boundary) == sizeof(dtLocalBoundary));
static_assert(alignof(NavWalls::Boundary) == alignof(dtLocalBoundary));

void NavWalls::Store(const Boundary& from, dtLocalBoundary& to) {
  std::memcpy(static_cast<void*>(&to), &from, sizeof(from));
}

void NavWalls::Load(const dtLocalBoundary& from, Boundary& to) {
  std::memcpy(&to, static_cast<const void*>(&from), sizeof(to));
}

void NavWalls::Init(const dtNavMesh* mesh) {
  mesh_ = mesh;
  tile_ = nullptr;
  pairs_.assign(kPairMemo, PairMemo{});
  if (!mesh) return;
  const dtMeshTile* only = nullptr;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* t = mesh->getTile(i);
    if (!t || !t->header) continue;
    if (only) return;
    only = t;
  }
  if (!only || only->header->offMeshConCount > 0) return;
  for (int i = 0; i < only->header->polyCount; ++i) {
    const dtPoly& p = only->polys[i];
    if (p.getType() != DT_POLYTYPE_GROUND) return;
    for (int k = 0; k < p.vertCount; ++k)
      if (p.neis[k] & DT_EXT_LINK) return;
  }
  tile_ = only;
  seen_.assign(static_cast<size_t>(only->header->polyCount), 0);
  closed_.assign(static_cast<size_t>(only->header->polyCount), 0);
  overlapsAny_.assign(static_cast<size_t>(only->header->polyCount), 0);
  walk_ = 0;
}

// Whether polygons a and b (indices in the tile) overlap on the ground plane, as Detour tests it.
bool NavWalls::Overlap(unsigned a, unsigned b) {
  const uint64_t key = ((static_cast<uint64_t>(a) << 32) | b) + 1;
  PairMemo& m = pairs_[static_cast<size_t>(((a * 0x9E3779B1u) ^ (b * 0x85EBCA77u)) >> 20) % kPairMemo];
  if (m.key == key) return m.overlap;
  float pa[DT_VERTS_PER_POLYGON * 3], pb[DT_VERTS_PER_POLYGON * 3];
  const dtPoly& polyA = tile_->polys[a];
  const dtPoly& polyB = tile_->polys[b];
  for (int k = 0; k < polyA.vertCount; ++k) dtVcopy(&pa[k * 3], &tile_->verts[polyA.verts[k] * 3]);
  for (int k = 0; k < polyB.vertCount; ++k) dtVcopy(&pb[k * 3], &tile_->verts[polyB.verts[k] * 3]);
  m.key = key;
  m.overlap = dtOverlapPolyPoly2D(pa, polyA.vertCount, pb, polyB.vertCount);
  return m.overlap;
}

// Whether polygon a overlaps any other of the tile, as Overlap tests it. Most overlap none, and
// then need no test against the polygons gathered before them.
bool NavWalls::OverlapsAny(unsigned a) {
  uint8_t& known = overlapsAny_[a];
  if (known == 0) {
    float pa[DT_VERTS_PER_POLYGON * 3], pb[DT_VERTS_PER_POLYGON * 3];
    const dtPoly& polyA = tile_->polys[a];
    for (int k = 0; k < polyA.vertCount; ++k) dtVcopy(&pa[k * 3], &tile_->verts[polyA.verts[k] * 3]);
    known = 1;
    for (int b = 0; b < tile_->header->polyCount && known == 1; ++b) {
      if (static_cast<unsigned>(b) == a) continue;
      const dtPoly& polyB = tile_->polys[b];
      for (int k = 0; k < polyB.vertCount; ++k) dtVcopy(&pb[k * 3], &tile_->verts[polyB.verts[k] * 3]);
      if (dtOverlapPolyPoly2D(pa, polyA.vertCount, pb, polyB.vertCount)) known = 2;
    }
  }
  return known == 2;
}

void NavWalls::Gather(dtLocalBoundary& out, dtPolyRef ref, const float* pos, float range, dtNavMeshQuery* query,
                      const dtQueryFilter* filter) {
  if (!tile_ || !ref || !mesh_->isValidPolyRef(ref) || !dtVisfinite(pos) || !(range >= 0) || !dtMathIsfinite(range) ||
      !filter) {
    out.update(ref, pos, range, query, filter);
    return;
  }
  const dtMeshTile* tile = tile_;
  const float range2 = dtSqr(range);
  Boundary b;
  dtVcopy(b.center, pos);
  b.nsegs = 0;
  b.npolys = 0;

  // The breadth-first walk: a polygon is a search node from the first time it is looked at
  // (while nodes last), taken when it passes the filter and the range reaches its portal, kept
  // when it overlaps none kept before.
  if (++walk_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    walk_ = 1;
  }
  int nodes = 0;
  auto node = [&](unsigned ip) {
    if (seen_[ip] == walk_) return true;
    if (nodes >= kMaxNodes) return false;
    ++nodes;
    seen_[ip] = walk_;
    closed_[ip] = 0;
    return true;
  };
  const unsigned start = mesh_->decodePolyIdPoly(ref);
  node(start);
  closed_[start] = 1;
  unsigned queue[kMaxNodes];
  int head = 0, tail = 0;
  queue[tail++] = start;
  b.polys[b.npolys++] = ref;
  while (head < tail) {
    const unsigned cur = queue[head++];
    const dtPoly& curPoly = tile->polys[cur];
    for (unsigned i = curPoly.firstLink; i != DT_NULL_LINK; i = tile->links[i].next) {
      const dtPolyRef neiRef = tile->links[i].ref;
      if (!neiRef) continue;
      const unsigned nei = mesh_->decodePolyIdPoly(neiRef);
      if (!node(nei) || closed_[nei]) continue;
      const dtPoly& neiPoly = tile->polys[nei];
      if (!Passes(filter, neiPoly)) continue;
      // The portal of the first link to that neighbour.
      const dtLink* link = &tile->links[i];
      for (unsigned k = curPoly.firstLink; k != DT_NULL_LINK; k = tile->links[k].next)
        if (tile->links[k].ref == neiRef) {
          link = &tile->links[k];
          break;
        }
      const float* v0 = &tile->verts[curPoly.verts[link->edge] * 3];
      const float* v1 = &tile->verts[curPoly.verts[(link->edge + 1) % static_cast<int>(curPoly.vertCount)] * 3];
      float va[3], vb[3];
      dtVcopy(va, v0);
      dtVcopy(vb, v1);
      if (link->side != 0xff && (link->bmin != 0 || link->bmax != 255)) {
        const float s = 1.0f / 255.0f;
        dtVlerp(va, v0, v1, link->bmin * s);
        dtVlerp(vb, v0, v1, link->bmax * s);
      }
      if (DistancePtSegSqr2D(pos, va, vb) > range2) continue;
      closed_[nei] = 1;
      bool overlap = false;
      const bool mayOverlap = OverlapsAny(nei);
      for (int j = 0; j < b.npolys && mayOverlap && !overlap; ++j) {
        const dtPolyRef past = b.polys[j];
        bool connected = false;
        for (unsigned k = curPoly.firstLink; k != DT_NULL_LINK; k = tile->links[k].next)
          if (tile->links[k].ref == past) {
            connected = true;
            break;
          }
        if (!connected) overlap = Overlap(nei, mesh_->decodePolyIdPoly(past));
      }
      if (overlap) continue;
      if (b.npolys < Boundary::kMaxPolys) b.polys[b.npolys++] = neiRef;
      if (tail - head < kMaxQueue) queue[tail++] = nei;
    }
  }

  // Their solid edges: those without a neighbour, or whose neighbour the filter turns away.
  for (int j = 0; j < b.npolys; ++j) {
    const dtPoly& poly = tile->polys[mesh_->decodePolyIdPoly(b.polys[j])];
    for (int i = 0, k = poly.vertCount - 1; i < poly.vertCount; k = i++) {
      if (poly.neis[k]) {
        const unsigned idx = static_cast<unsigned>(poly.neis[k] - 1);
        if (Passes(filter, tile->polys[idx])) continue;
      }
      float s[6];
      dtVcopy(s, &tile->verts[poly.verts[k] * 3]);
      dtVcopy(s + 3, &tile->verts[poly.verts[i] * 3]);
      const float d = DistancePtSegSqr2D(pos, s, s + 3);
      if (d > range2) continue;
      AddSegment(b, d, s);
    }
  }
  Store(b, out);
}

}  // namespace engine
