#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "core/areas.h"
#include "core/splines.h"
#include "database/block.h"
#include "database/graph.h"
#include "entities/blocks/insert.h"
#include "entities/curves/spline.h"
#include "entities/polylines/polyline.h"
#include "entities/shapes/line.h"
#include "files/drawing_file.h"
#include "tests/support/linked_blocks.h"

// Steps that once cost far more than what they work on: opening a chain
// of nested blocks (block i holds a reference to block i + 1, the last a
// line, model space a reference to the first), whose time should grow with
// the depth; opening a block graph full of cycles, whose time should grow
// with its blocks and references; and the area of every entity of the
// corpus drawings whose spline and bulged polyline took seconds each.

namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string ChainBlockName(int b) { return "CHAIN" + std::to_string(b); }

// The chain saved in the file kind, its blocks listed top first or deepest
// first; kept in the temporary folder between runs.
std::filesystem::path ChainFile(int depth, FcFileKind kind, bool deepestFirst) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("kovra_block_chain_" + std::to_string(depth) +
                                                (deepestFirst ? "_deepest_first" : "_top_first") +
                                                (kind == FcFileKind::kDwg ? ".dwg" : ".dxf"));
  if (std::filesystem::exists(path)) return path;
  FcGraph graph;
  FcBlockList& blocks = graph.GetBlockList();
  std::vector<FcBlock*> chain(static_cast<std::size_t>(depth));
  for (int i = 0; i < depth; ++i) {
    const int b = deepestFirst ? depth - 1 - i : i;
    chain[static_cast<std::size_t>(b)] = blocks.AddNew();
    chain[static_cast<std::size_t>(b)]->SetName(ChainBlockName(b));
  }
  for (int b = 0; b < depth; ++b) {
    FcEntity* entity = b + 1 < depth ? static_cast<FcEntity*>(new FcInsert) : new FcLine;
    graph.TakeHandle(*entity);
    entity->SetLayer(graph.GetCurrentLayer());
    chain[static_cast<std::size_t>(b)]->AddEntity(entity);
    if (b + 1 < depth) static_cast<FcInsert*>(entity)->SetBlockName(ChainBlockName(b + 1));
  }
  auto* top = new FcInsert;
  graph.AddEntity(top, false);
  top->SetBlockName(ChainBlockName(0));
  if (SaveDrawing(graph, path.string(), kind, false, false) != FcSaveResult::kDone) return {};
  return path;
}

// Opens the file once per round, timed, or says why it cannot.
void TimeOpening(benchmark::State& state, const std::filesystem::path& path, const char* what) {
  if (path.empty()) {
    state.SkipWithError((std::string(what) + " could not be saved").c_str());
    return;
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    FcGraph graph;
    if (OpenDrawing(graph, path.string(), false, nullptr) != FcOpenResult::kDone) {
      state.SkipWithError((std::string(what) + " could not be opened").c_str());
      return;
    }
    state.SetIterationTime(SecondsSince(start));
  }
}

void OpenChain(benchmark::State& state, FcFileKind kind, bool deepestFirst) {
  const int depth = static_cast<int>(state.range(0));
  TimeOpening(state, ChainFile(depth, kind, deepestFirst), "the chain");
  state.counters["blocks"] = depth;
}

// The cyclic graph of that many blocks, each holding ten references to
// blocks chosen at random, saved as DXF in the temporary folder and kept
// between runs.
std::filesystem::path CyclicGraphFile(int count) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("kovra_block_cycles_" + std::to_string(count) + ".dxf");
  if (std::filesystem::exists(path)) return path;
  std::mt19937 random(1);
  BlockLinks links;
  for (int b = 0; b < count; ++b) {
    for (int r = 0; r < 10; ++r) links.emplace_back(b, static_cast<int>(random() % static_cast<unsigned>(count)));
  }
  FcGraph graph;
  if (!AddLinkedBlocks(graph, count, links)) return {};
  auto* top = new FcInsert;
  graph.AddEntity(top, false);
  top->SetBlockName(LinkedBlockName(0));
  if (SaveDrawing(graph, path.string(), FcFileKind::kAsciiDxf, false, false) != FcSaveResult::kDone) return {};
  return path;
}

void OpenCyclicGraph(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TimeOpening(state, CyclicGraphFile(count), "the graph");
  state.counters["blocks"] = count;
}

// A thousand dimensions drawing the top of an opened chain of the depth,
// each added into a block of its own: only the adding is timed.
void AddLinksAboveChain(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  const std::filesystem::path path = ChainFile(depth, FcFileKind::kAsciiDxf, false);
  if (path.empty()) {
    state.SkipWithError("the chain could not be saved");
    return;
  }
  constexpr int kLinks = 1000;
  for (auto _ : state) {
    FcGraph graph;
    if (OpenDrawing(graph, path.string(), false, nullptr) != FcOpenResult::kDone) {
      state.SkipWithError("the chain could not be opened");
      return;
    }
    FcBlockList& blocks = graph.GetBlockList();
    FcBlock* top = blocks.FindByName(ChainBlockName(0));
    std::vector<FcBlock*> holders;
    for (int i = 0; i < kLinks; ++i) {
      holders.push_back(blocks.AddNew());
      holders.back()->SetName("HOLDER" + std::to_string(i));
    }
    int refused = 0;
    const auto start = std::chrono::steady_clock::now();
    for (FcBlock* holder : holders) {
      auto* link = new FcDimAligned;
      graph.TakeHandle(*link);
      link->SetLayer(graph.GetCurrentLayer());
      link->BindBlock(top);
      if (!holder->AddEntity(link)) {
        delete link;
        ++refused;
      }
    }
    state.SetIterationTime(SecondsSince(start));
    state.counters["refused"] = refused;
  }
  state.counters["depth"] = depth;
}

void OpenChainDxfTopFirst(benchmark::State& state) { OpenChain(state, FcFileKind::kAsciiDxf, false); }
void OpenChainDxfDeepestFirst(benchmark::State& state) { OpenChain(state, FcFileKind::kAsciiDxf, true); }
void OpenChainDwgTopFirst(benchmark::State& state) { OpenChain(state, FcFileKind::kDwg, false); }

// The area of the outline densified into short chords: an independent
// measure, exact to far below a millionth. An outline of few points is cut
// at its crossings, so that the lobes of one that crosses itself (an open
// outline whose closing chord crosses it) add up as the area's do; the
// cutting costs the square of the points, so a densified outline of many
// arcs is measured as it stands.
double DensifiedPolylineArea(const FcPolyline& polyline) {
  std::vector<PolylineVertex> outline = polyline.GetVertices();
  if (!polyline.IsClosed() && !outline.empty()) outline.back().bulge = 0.0;
  std::vector<FcPoint2d> points;
  constexpr int kPiecesPerArc = 2000;
  for (std::size_t k = 0; k < outline.size(); ++k) {
    const PolylineVertex& v = outline[k];
    const PolylineVertex& next = outline[(k + 1) % outline.size()];
    points.push_back({v.x, v.y});
    if (v.bulge == 0.0) continue;
    const double sweep = 4.0 * std::atan(v.bulge);
    const double chord = std::hypot(next.x - v.x, next.y - v.y);
    if (chord == 0.0) continue;
    const double radius = chord / (2.0 * std::sin(std::fabs(sweep) / 2.0));
    // The centre lies off the chord's middle, to the left for a
    // counter-clockwise arc.
    const double toCentre = radius * std::cos(sweep / 2.0) * (v.bulge > 0.0 ? 1.0 : -1.0);
    const FcPoint2d middle{(v.x + next.x) / 2.0, (v.y + next.y) / 2.0};
    const FcPoint2d left{-(next.y - v.y) / chord, (next.x - v.x) / chord};
    const FcPoint2d centre{middle.x + left.x * toCentre, middle.y + left.y * toCentre};
    const double start = std::atan2(v.y - centre.y, v.x - centre.x);
    for (int i = 1; i < kPiecesPerArc; ++i) {
      const double a = start + sweep * i / kPiecesPerArc;
      points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
  }
  constexpr std::size_t kMostPointsToCut = 5000;
  return points.size() <= kMostPointsToCut ? SelfCrossingPolygonArea(points) : PolygonArea(points);
}

// The spline's curve at many points per span.
double SampledSplineArea(const FcSPline& spline) {
  std::vector<double> weights = spline.GetWeights();
  weights.resize(spline.GetControlPoints().size(), 1.0);
  FcPoint2dArray points;
  TessellateNurbsFixed(weights, spline.GetControlPoints(), spline.GetDegree() + 1, spline.GetKnots(), 20000, points);
  return PolygonArea(std::span<const FcPoint2d>(points.data, static_cast<std::size_t>(points.count)));
}

// Every entity with an area, in every block of the drawing, timed one by
// one; splines and polylines checked against the independent measures.
void CorpusAreas(benchmark::State& state, const char* file) {
  const std::string path = std::string(KOVRA_BENCH_CORPUS_DIR) + "/dwg/" + file;
  FcGraph graph;
  if (OpenDrawing(graph, path, false, nullptr) != FcOpenResult::kDone) {
    state.SkipWithError("the drawing could not be opened");
    return;
  }
  for (auto _ : state) {
    double slowest = 0.0;
    double worstDifference = 0.0;
    double total = 0.0;
    const FcBlockList& blocks = graph.GetBlockList();
    for (int b = 0; b < blocks.GetBlockCount(); ++b) {
      for (const FcEntity* entity : blocks.GetAt(b)->GetEntities()) {
        const auto start = std::chrono::steady_clock::now();
        const double area = entity->GetArea();
        const double seconds = SecondsSince(start);
        if (area < 0.0) continue;
        total += seconds;
        slowest = std::max(slowest, seconds);
        double reference = area;
        if (const auto* spline = dynamic_cast<const FcSPline*>(entity); spline != nullptr && spline->GetFitPoints().empty()) {
          reference = SampledSplineArea(*spline);
        } else if (const auto* polyline = dynamic_cast<const FcPolyline*>(entity); polyline != nullptr && !polyline->IsFitted()) {
          reference = DensifiedPolylineArea(*polyline);
        }
        const double difference = reference == area ? 0.0 : std::fabs(area - reference) / std::max(std::fabs(reference), 1e-300);
        worstDifference = std::max(worstDifference, difference);
        if (seconds > 0.01 || difference > 1e-6) {
          std::printf("%s %s %llX: %.4f s, area %.10g, independent %.10g\n", file, entity->GetRecordName().c_str(),
                      static_cast<unsigned long long>(entity->GetHandle()), seconds, area, reference);
        }
      }
    }
    state.SetIterationTime(total);
    state.counters["slowest_s"] = slowest;
    state.counters["worst_relative_difference"] = worstDifference;
  }
}

void Areas2000(benchmark::State& state) { CorpusAreas(state, "libredwg__example_2000.dwg"); }
void AreasR14(benchmark::State& state) { CorpusAreas(state, "libredwg__example_r14.dwg"); }
void AreasR13(benchmark::State& state) { CorpusAreas(state, "libredwg__example_r13.dwg"); }

}  // namespace

BENCHMARK(OpenChainDxfTopFirst)->Arg(2500)->Arg(10000)->Arg(40000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenChainDxfDeepestFirst)->Arg(2500)->Arg(10000)->Arg(40000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenChainDwgTopFirst)->Arg(2500)->Arg(10000)->Arg(40000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenCyclicGraph)->Arg(1000)->Arg(4000)->Arg(16000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(AddLinksAboveChain)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Areas2000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(AreasR14)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(AreasR13)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
