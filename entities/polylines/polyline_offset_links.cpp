#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "core/arcs.h"
#include "core/point_ops.h"
#include "entities/polylines/polyline.h"
#include "entities/polylines/polyline_offset_parts.h"

// The parts kept are joined end to end where they meet, into loops and,
// for an open source, chains. Where several parts leave one point, as
// where the copy parts in two, the one that comes next along the source is
// taken, so that neither the start nor the direction of the source decides
// which parts go together.

namespace {

constexpr int kNone = -1;

// The parts' starts sorted by x, to find those at a point.
class StartIndex {
 public:
  explicit StartIndex(const std::vector<OffsetPart>& parts) : parts_(parts) {
    for (std::size_t i = 0; i < parts.size(); ++i) byX_.push_back({parts[i].piece.start.x, static_cast<int>(i)});
    std::sort(byX_.begin(), byX_.end());
  }

  template <typename Visit>
  void AtPoint(const FcPoint2d& p, double near, Visit visit) const {
    auto it = std::lower_bound(byX_.begin(), byX_.end(), std::pair<double, int>{p.x - near, kNone});
    for (; it != byX_.end() && it->first <= p.x + near; ++it) {
      if (DistanceBetween(VertexPoint(parts_[static_cast<std::size_t>(it->second)].piece.start), p) <= near) {
        visit(it->second);
      }
    }
  }

 private:
  const std::vector<OffsetPart>& parts_;
  std::vector<std::pair<double, int>> byX_;
};

bool SamePart(const OffsetSource& source, const OffsetPart& a, const OffsetPart& b) {
  const FcPoint2d as = VertexPoint(a.piece.start);
  const FcPoint2d ae = VertexPoint(a.piece.end);
  return DistanceBetween(ae, VertexPoint(b.piece.end)) <= source.Near(ae) &&
         std::fabs(a.piece.start.bulge - b.piece.start.bulge) <= source.Near(as) / std::fmax(DistanceBetween(as, ae), source.Near(as));
}

std::vector<OffsetPart> WithoutGone(const std::vector<OffsetPart>& parts, const std::vector<bool>& gone) {
  std::vector<OffsetPart> kept;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (!gone[i]) kept.push_back(parts[i]);
  }
  return kept;
}

// Parts found twice, where two candidates overlap, are kept once.
std::vector<OffsetPart> WithoutTwins(const OffsetSource& source, std::vector<OffsetPart> parts) {
  const StartIndex starts(parts);
  std::vector<bool> twin(parts.size(), false);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (twin[i]) continue;
    const FcPoint2d s = VertexPoint(parts[i].piece.start);
    starts.AtPoint(s, source.Near(s), [&](int k) {
      const std::size_t other = static_cast<std::size_t>(k);
      if (other > i && SamePart(source, parts[i], parts[other])) twin[other] = true;
    });
  }
  return WithoutGone(parts, twin);
}

// Which parts start where each part ends, and which end where each starts.
struct Meetings {
  std::vector<std::vector<int>> next;
  std::vector<std::vector<int>> previous;
};

Meetings MeetingsOf(const OffsetSource& source, const std::vector<OffsetPart>& parts) {
  const StartIndex starts(parts);
  Meetings m{std::vector<std::vector<int>>(parts.size()), std::vector<std::vector<int>>(parts.size())};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const FcPoint2d end = VertexPoint(parts[i].piece.end);
    starts.AtPoint(end, source.Near(end), [&](int k) {
      if (static_cast<std::size_t>(k) == i) return;
      m.next[i].push_back(k);
      m.previous[static_cast<std::size_t>(k)].push_back(static_cast<int>(i));
    });
  }
  return m;
}

// How far the point lies from the source.
double FromSource(const OffsetSource& source, const FcPoint2d& p) {
  const int nearest = source.boxes->Nearest(p, [&](int j, double least) {
    return DistanceToSegmentBeyond(source.Start(j), source.End(j), p, least);
  });
  if (nearest < 0) return 0.0;
  return DistanceToSegment(source.Start(nearest), source.End(nearest), p);
}

// Where one part arrives at a point and two leave it, or two arrive and
// one leaves, the copy would branch, which what lies at the distance never
// does but where it touches itself: of two curves crossing there, one
// goes on within the band of the other's source. Parts are judged at their
// middles within the rounding, which passes such a part where its
// source's circle is placed loosely: the copy of a nearly whole circle 4e5
// wide, 1e8 out, went on 3.5 into the circle about a corner of a figure in
// its gap, 0.07 deep, and the open copy came out in two. A branch that
// goes no farther, a spur, goes where its middle lies nearer the source
// than the other's by more than the rounding; two routes that join again,
// as about a lens too thin to tell, are left to the linker.
void DropSpurs(const OffsetSource& source, const std::vector<OffsetPart>& parts, const Meetings& m,
               std::vector<bool>& gone) {
  const auto middle = [&](std::size_t k) {
    const OffsetPiece& piece = parts[k].piece;
    return SegmentMiddle(piece.start, VertexPoint(piece.end));
  };
  // Of two parts that meet only the one part between them, one that meets
  // nothing beyond goes if it lies nearer by more than the rounding.
  const auto dropSpur = [&](const std::vector<int>& two, const std::vector<std::vector<int>>& back,
                            const std::vector<std::vector<int>>& beyond) {
    if (two.size() != 2) return;
    std::size_t nearer = static_cast<std::size_t>(two[0]);
    std::size_t other = static_cast<std::size_t>(two[1]);
    if (back[nearer].size() != 1 || back[other].size() != 1) return;
    double near = FromSource(source, middle(nearer));
    double far = FromSource(source, middle(other));
    if (far < near) {
      std::swap(nearer, other);
      std::swap(near, far);
    }
    const FcPoint2d at = middle(nearer);
    const double rounding = std::fmax(1e-7 * source.distance, RoundingNear(at, at));
    if (beyond[nearer].empty() && far - near > rounding) gone[nearer] = true;
  };
  for (std::size_t i = 0; i < parts.size(); ++i) {
    dropSpur(m.next[i], m.previous, m.next);
    dropSpur(m.previous[i], m.next, m.previous);
  }
}

// In a closed source's copy every part is met at both ends, and in an open
// source's copy every part that reaches a corner of the source. One that
// is not is what a crossing too near a touching leaves beyond it: it
// goes, until none is left, before it can take another part's place. An
// open source's copy may end elsewhere: where it reaches the band of
// another stretch of the source, or at the source's ends.
void DropLooseEnds(const OffsetSource& source, const std::vector<OffsetPart>& parts, const Meetings& m,
                   std::vector<bool>& gone) {
  const auto notGone = [&](const std::vector<int>& met) {
    return static_cast<std::size_t>(
        std::count_if(met.begin(), met.end(), [&](int k) { return !gone[static_cast<std::size_t>(k)]; }));
  };
  std::vector<std::size_t> ins(parts.size());
  std::vector<std::size_t> outs(parts.size());
  std::vector<std::size_t> loose;
  const auto looseStart = [&](std::size_t i) { return ins[i] == 0 && (source.closed || parts[i].startsAtCorner); };
  const auto looseEnd = [&](std::size_t i) { return outs[i] == 0 && (source.closed || parts[i].endsAtCorner); };
  for (std::size_t i = 0; i < parts.size(); ++i) {
    ins[i] = notGone(m.previous[i]);
    outs[i] = notGone(m.next[i]);
    if (!gone[i] && (looseStart(i) || looseEnd(i))) loose.push_back(i);
  }
  while (!loose.empty()) {
    const std::size_t i = loose.back();
    loose.pop_back();
    if (gone[i]) continue;
    gone[i] = true;
    for (int k : m.next[i]) {
      const std::size_t after = static_cast<std::size_t>(k);
      --ins[after];
      if (looseStart(after)) loose.push_back(after);
    }
    for (int k : m.previous[i]) {
      const std::size_t before = static_cast<std::size_t>(k);
      --outs[before];
      if (looseEnd(before)) loose.push_back(before);
    }
  }
}

class PartLinker {
 public:
  PartLinker(const OffsetSource& source, std::vector<OffsetPart> parts)
      : source_(source), parts_(std::move(parts)), starts_(parts_), orders_(2 * source.SegmentCount()) {}

  // Each chain as the parts' indices, and whether it closes.
  void Link(std::vector<std::vector<int>>& chains, std::vector<bool>& closed) {
    const int count = static_cast<int>(parts_.size());
    next_.assign(parts_.size(), kNone);
    std::vector<bool> taken(parts_.size(), false);
    for (int a = 0; a < count; ++a) {
      const int b = Following(a, taken);
      if (b == kNone) continue;
      next_[static_cast<std::size_t>(a)] = b;
      taken[static_cast<std::size_t>(b)] = true;
    }
    std::vector<bool> visited(parts_.size(), false);
    for (int a = 0; a < count; ++a) {
      if (taken[static_cast<std::size_t>(a)] || visited[static_cast<std::size_t>(a)]) continue;
      chains.push_back(Walk(a, visited));
      closed.push_back(false);
    }
    for (int a = 0; a < count; ++a) {
      if (visited[static_cast<std::size_t>(a)]) continue;
      chains.push_back(Walk(a, visited));
      closed.push_back(true);
    }
  }

  const std::vector<OffsetPart>& Parts() const { return parts_; }

 private:
  // Of the parts that start where part a ends and that no other part
  // leads to yet, the one next along the source.
  int Following(int a, const std::vector<bool>& taken) const {
    const OffsetPart& from = parts_[static_cast<std::size_t>(a)];
    const FcPoint2d end = VertexPoint(from.piece.end);
    const int count = static_cast<int>(parts_.size());
    int best = kNone;
    std::pair<int, int> bestKey;
    starts_.AtPoint(end, source_.Near(end), [&](int b) {
      if (taken[static_cast<std::size_t>(b)]) return;
      const OffsetPart& to = parts_[static_cast<std::size_t>(b)];
      const std::pair<int, int> key{((to.order - from.order) % orders_ + orders_) % orders_, ((b - a) % count + count) % count};
      if (best != kNone && key >= bestKey) return;
      best = b;
      bestKey = key;
    });
    return best;
  }

  std::vector<int> Walk(int first, std::vector<bool>& visited) const {
    std::vector<int> chain;
    for (int at = first; at != kNone && !visited[static_cast<std::size_t>(at)]; at = next_[static_cast<std::size_t>(at)]) {
      visited[static_cast<std::size_t>(at)] = true;
      chain.push_back(at);
    }
    return chain;
  }

  const OffsetSource& source_;
  std::vector<OffsetPart> parts_;
  StartIndex starts_;
  int orders_;
  std::vector<int> next_;
};

// A part's start as it is drawn: what is kept of a straight filling is
// crossed straight.
PolylineVertex DrawnStart(const OffsetPart& part) {
  PolylineVertex start = part.piece.start;
  if (part.straightened) start.bulge = 0.0;
  return start;
}

double ChainLength(const std::vector<OffsetPart>& parts, const std::vector<int>& chain) {
  double length = 0.0;
  for (int k : chain) {
    const OffsetPiece& p = parts[static_cast<std::size_t>(k)].piece;
    length += BulgeSegmentLength(VertexPoint(p.start), VertexPoint(p.end), p.start.bulge);
  }
  return length;
}

// Parts of one candidate that follow each other, as the one segment they
// make again: its start, with the bulge of the whole, and its end.
struct Run {
  PolylineVertex start;
  PolylineVertex end;
};

std::vector<Run> RunsOf(const std::vector<OffsetPart>& parts, const std::vector<int>& chain) {
  std::vector<Run> runs;
  const OffsetPart* before = nullptr;
  for (int k : chain) {
    const OffsetPart& part = parts[static_cast<std::size_t>(k)];
    const bool follows = before != nullptr && part.candidate == before->candidate &&
                         VertexPoint(before->piece.end) == VertexPoint(part.piece.start);
    before = &part;
    if (!follows) {
      runs.push_back({DrawnStart(part), part.piece.end});
      continue;
    }
    Run& run = runs.back();
    run.start.bulge = part.straightened ? 0.0 : std::tan(std::atan(run.start.bulge) + std::atan(part.piece.start.bulge));
    run.end = part.piece.end;
  }
  return runs;
}

// How far the rounding of the run's ends may move its circle.
double Looseness(const Run& run) { return MagnifiedRounding(run.start, VertexPoint(run.end)); }

// The copy of one chain, a segment for each run. Where a run ends a
// rounding off the next one's start, the joint is the end of the looser
// of the two: moving an end of a nearly whole circle's copy by it would
// move the circle by as many times more as its radius is its chord. The
// looseness is the whole run's: the copy of such a circle cut a hair from
// its ends has short parts there, each no looser than the side's copy
// they meet, and its end moved 5e-9 onto that side moved it 5e-6. A
// loop of one run, the copy of such a circle whose gap's chord lies
// nearer its own than the rounding tells, closes with a chord of its own:
// one vertex would be no figure.
std::unique_ptr<FcPolyline> CopyOf(const std::vector<OffsetPart>& parts, const std::vector<int>& chain, bool closed,
                                   const FcPolyline& pattern) {
  std::unique_ptr<FcEntity> clone(pattern.Clone());
  auto* made = dynamic_cast<FcPolyline*>(clone.get());
  if (made == nullptr) return nullptr;
  clone.release();
  std::unique_ptr<FcPolyline> copy(made);
  copy->Reset();
  const std::vector<Run> runs = RunsOf(parts, chain);
  const auto joint = [](const Run& before, const Run& after) {
    return Looseness(before) > Looseness(after) ? VertexPoint(before.end) : VertexPoint(after.start);
  };
  std::vector<PolylineVertex> vertices;
  for (std::size_t k = 0; k < runs.size(); ++k) {
    PolylineVertex start = runs[k].start;
    if (k > 0) MoveVertexTo(start, joint(runs[k - 1], runs[k]));
    vertices.push_back(start);
  }
  if (closed && runs.size() > 1) {
    MoveVertexTo(vertices.front(), joint(runs.back(), runs.front()));
  } else {
    PolylineVertex end = runs.back().end;
    end.bulge = 0.0;
    vertices.push_back(end);
  }
  for (const PolylineVertex& v : vertices) copy->AppendVertexCopy(v);
  copy->SetClosed(closed);
  return copy;
}

// Where two pieces nearly touch, one piece's part and the other's parts
// may join the same two points within the rounding, two routes of which
// the linker takes one at the first point and then finds the other's end
// taken: the loop comes out open, its first part a shortcut to where its
// last part ends, or its last part one from where its first starts. The
// shortcut goes and the loop closes; a slot with a cap a hair past half a
// circle, 1.5e-3 wide and copied by 1.2e-4, lost its copy from one start.
bool ClosedWithoutAShortcut(const OffsetSource& source, const std::vector<OffsetPart>& parts, std::vector<int>& chain) {
  if (chain.size() < 3) return false;
  const auto start = [&](int k) { return VertexPoint(parts[static_cast<std::size_t>(k)].piece.start); };
  const auto end = [&](int k) { return VertexPoint(parts[static_cast<std::size_t>(k)].piece.end); };
  const auto meet = [&](const FcPoint2d& a, const FcPoint2d& b) { return DistanceBetween(a, b) <= source.Near(a); };
  if (meet(end(chain.back()), start(chain[1]))) {
    chain.erase(chain.begin());
    return true;
  }
  if (meet(end(chain[chain.size() - 2]), start(chain.front()))) {
    chain.pop_back();
    return true;
  }
  return false;
}

// Where two pieces cross twice a hair apart, nearly touching, one may be
// cut at both crossings and the other at one only, the lens between them
// too thin to tell from the rounding: the first's part across it is left
// as a chain of its own that runs along the other's. So is a copy found
// twice. A chain whose every part starts, passes its middle and ends on
// another chain still kept is drawn over it, and goes; an open slot 1.5e-5
// wide kept such a chain of no length beside its copy.
void DropChainsAlongOthers(const OffsetSource& source, const std::vector<OffsetPart>& parts,
                           const std::vector<std::vector<int>>& chains, std::vector<bool>& kept) {
  if (std::count(kept.begin(), kept.end(), true) < 2) return;
  std::vector<std::size_t> chainOf(parts.size());
  for (std::size_t i = 0; i < chains.size(); ++i) {
    for (int k : chains[i]) chainOf[static_cast<std::size_t>(k)] = i;
  }
  std::vector<SegmentBounds> boxes;
  for (const OffsetPart& part : parts) {
    const PolylineVertex start = DrawnStart(part);
    boxes.push_back(LooseSegmentBounds(VertexPoint(start), start.bulge, VertexPoint(part.piece.end)));
  }
  const OffsetBoxTree tree(boxes);
  const auto onAnother = [&](std::size_t chain, const FcPoint2d& p) {
    const double near = source.Near(p);
    return tree.FirstWithin(p, near, [&](int k) {
      const std::size_t other = chainOf[static_cast<std::size_t>(k)];
      if (other == chain || !kept[other]) return false;
      const OffsetPart& part = parts[static_cast<std::size_t>(k)];
      return DistanceToSegment(DrawnStart(part), part.piece.end, p) <= near;
    }) != kNone;
  };
  for (std::size_t i = 0; i < chains.size(); ++i) {
    if (!kept[i]) continue;
    const auto partOnAnother = [&](int k) {
      const OffsetPart& part = parts[static_cast<std::size_t>(k)];
      const PolylineVertex start = DrawnStart(part);
      const FcPoint2d end = VertexPoint(part.piece.end);
      return onAnother(i, VertexPoint(start)) && onAnother(i, SegmentMiddle(start, end)) && onAnother(i, end);
    };
    if (std::all_of(chains[i].begin(), chains[i].end(), partOnAnother)) kept[i] = false;
  }
}

}  // namespace

std::vector<std::unique_ptr<FcPolyline>> JoinOffsetParts(const OffsetSource& source, std::vector<OffsetPart> parts,
                                                         const FcPolyline& pattern) {
  std::vector<OffsetPart> single = WithoutTwins(source, std::move(parts));
  const Meetings meetings = MeetingsOf(source, single);
  std::vector<bool> gone(single.size(), false);
  DropSpurs(source, single, meetings, gone);
  DropLooseEnds(source, single, meetings, gone);
  PartLinker linker(source, WithoutGone(single, gone));
  std::vector<std::vector<int>> chains;
  std::vector<bool> closed;
  linker.Link(chains, closed);
  const std::vector<OffsetPart>& linked = linker.Parts();
  std::vector<bool> kept(chains.size(), true);
  for (std::size_t i = 0; i < chains.size(); ++i) {
    if (source.closed && !closed[i]) closed[i] = ClosedWithoutAShortcut(source, linked, chains[i]);
    // In a closed source's copy every part is met at both ends; one that
    // is not is what a crossing too near a touching leaves beyond it.
    const FcPoint2d at = VertexPoint(linked[static_cast<std::size_t>(chains[i].front())].piece.start);
    kept[i] = (closed[i] || !source.closed) && ChainLength(linked, chains[i]) > source.Near(at);
  }
  DropChainsAlongOthers(source, linked, chains, kept);
  std::vector<std::unique_ptr<FcPolyline>> copies;
  for (std::size_t i = 0; i < chains.size(); ++i) {
    if (!kept[i]) continue;
    std::unique_ptr<FcPolyline> copy = CopyOf(linked, chains[i], closed[i], pattern);
    if (copy != nullptr) copies.push_back(std::move(copy));
  }
  return copies;
}
