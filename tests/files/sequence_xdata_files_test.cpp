#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "database/graph.h"
#include "files/drawing_file.h"
#include "tests/support/dxf_groups.h"
#include "tests/support/python_runs.h"
#include "tests/support/temp_dir.h"

// Records that other records follow and that own them (a polyline kept in
// the heavy form with its vertices and SEQEND, a block reference with its
// attributes and SEQEND) each keep their own extended data through every
// save: what a file gives the head stays on the head, what it gives the
// SEQEND stays on the SEQEND.

namespace {

std::string Record(const std::string& name, const std::string& handle, const std::string& marker,
                   const GroupList& groups) {
  GroupList all = {{0, name}, {5, handle}, {100, "AcDbEntity"}, {8, "0"}};
  if (!marker.empty()) all.emplace_back(100, marker);
  all.insert(all.end(), groups.begin(), groups.end());
  return LfGroups(all);
}

// Extended data of the application, one text.
GroupList Xdata(const std::string& application, const std::string& text) {
  return {{1001, application}, {1000, text}};
}

GroupList With(GroupList groups, const GroupList& more) {
  groups.insert(groups.end(), more.begin(), more.end());
  return groups;
}

std::string Seqend(const std::string& handle, const GroupList& xdata) {
  return Record("SEQEND", handle, "", xdata);
}

std::string Vertex2d(const std::string& handle, double x, double y, int flags) {
  return Record("VERTEX", handle, "AcDbVertex",
                {{100, "AcDb2dVertex"}, {10, std::to_string(x)}, {20, std::to_string(y)}, {30, "0.0"},
                 {70, std::to_string(flags)}});
}

std::string Vertex3d(const std::string& handle, double x, double y, double z) {
  return Record("VERTEX", handle, "AcDbVertex",
                {{100, "AcDb3dPolylineVertex"}, {10, std::to_string(x)}, {20, std::to_string(y)},
                 {30, std::to_string(z)}, {70, "32"}});
}

// A smoothed polyline as a drawing program writes it, naming the tool that
// drew it: a spline frame of four vertices and the points of its fit,
// which is made again on opening.
std::string SplineFitPolyline(const GroupList& headXdata, const GroupList& seqendXdata) {
  return Record("POLYLINE", "30", "AcDb2dPolyline",
                With({{66, "1"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {70, "4"}, {75, "6"}}, headXdata)) +
         Vertex2d("31", 0, 0, 16) + Vertex2d("32", 10, 5, 16) + Vertex2d("33", 20, 0, 16) +
         Vertex2d("34", 30, 8, 16) + Vertex2d("35", 0, 0, 8) + Vertex2d("36", 15, 2.5, 8) +
         Vertex2d("37", 30, 8, 8) + Seqend("38", seqendXdata);
}

std::string Polyline3d(const GroupList& headXdata, const GroupList& seqendXdata) {
  return Record("POLYLINE", "40", "AcDb3dPolyline",
                With({{66, "1"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {70, "8"}}, headXdata)) +
         Vertex3d("41", 0, 0, 1) + Vertex3d("42", 5, 0, 2) + Vertex3d("43", 5, 5, 3) + Seqend("44", seqendXdata);
}

std::string InsertWithAttribute(const GroupList& headXdata, const GroupList& seqendXdata) {
  return Record("INSERT", "50", "AcDbBlockReference",
                With({{66, "1"}, {2, "TAG_BLOCK"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}}, headXdata)) +
         Record("ATTRIB", "51", "AcDbText",
                {{10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {40, "1.0"}, {1, "value"}, {100, "AcDbAttribute"},
                 {2, "TAG"}, {70, "0"}}) +
         Seqend("52", seqendXdata);
}

// A drawing of the one record and its followers, with the block a
// reference needs and the applications it names.
std::string DrawingOf(const std::string& records) {
  return LfSection("HEADER", LfGroups({{9, "$ACADVER"}, {1, "AC1015"}, {9, "$HANDSEED"}, {5, "100"}})) +
         LfSection("TABLES", LfGroups({{0, "TABLE"}, {2, "APPID"}, {5, "9"}, {100, "AcDbSymbolTable"}, {70, "3"}}) +
                                 AppRecord("12", "ACAD") + AppRecord("13", "DRAWN_BY") +
                                 AppRecord("14", "CLOSED_BY") + LfGroups({{0, "ENDTAB"}})) +
         LfSection("BLOCKS",
                   LfGroups({{0, "BLOCK"}, {5, "20"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockBegin"},
                             {2, "TAG_BLOCK"}, {70, "2"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {3, "TAG_BLOCK"},
                             {1, ""}}) +
                       Record("ATTDEF", "21", "AcDbText",
                              {{10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {40, "1.0"}, {1, ""},
                               {100, "AcDbAttributeDefinition"}, {3, "Tag?"}, {2, "TAG"}, {70, "0"}}) +
                       LfGroups({{0, "ENDBLK"}, {5, "22"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockEnd"}})) +
         LfSection("ENTITIES", records) + kLfEof;
}

// Each record of model space with its followers, as the independent
// reader sees them: its kind and the extended data of each application;
// the vertices, whose number a fit made again may change, as the set of
// what they hold.
const char* const kLibraryRecords =
    "import sys, ezdxf\n"
    "doc = ezdxf.readfile(sys.argv[1])\n"
    "def xd(e):\n"
    "    if e.xdata is None: return '-'\n"
    "    return ';'.join(a + '=' + ','.join(str(t.value) for t in tags if t.code != 1001)\n"
    "                    for a, tags in e.xdata.data.items())\n"
    "for e in doc.modelspace():\n"
    "    parts = [e.dxftype() + ':' + xd(e)]\n"
    "    if e.dxftype() == 'POLYLINE':\n"
    "        parts += ['VERTICES:' + ','.join(sorted({xd(v) for v in e.vertices})), 'SEQEND:' + xd(e.seqend)]\n"
    "    if e.dxftype() == 'INSERT':\n"
    "        parts += ['ATTRIB:' + xd(a) for a in e.attribs] + ['SEQEND:' + xd(e.seqend)]\n"
    "    print(' '.join(parts))\n";

// Saved as the kind, opened again and saved as ASCII DXF: the path of that
// last file, empty when a step fails.
std::string SavedThrough(const std::string& source, FcFileKind kind, const TempDir& dir, const std::string& name) {
  FcGraph graph;
  if (OpenDrawing(graph, source, false, nullptr) != FcOpenResult::kDone) return {};
  const std::string through = dir.path() + name + (kind == FcFileKind::kDwg ? ".dwg" : ".through.dxf");
  if (SaveDrawing(graph, through, kind, false, false) != FcSaveResult::kDone) return {};
  FcGraph reopened;
  if (OpenDrawing(reopened, through, false, nullptr) != FcOpenResult::kDone) return {};
  const std::string path = dir.path() + name + ".dxf";
  return SaveDrawing(reopened, path, FcFileKind::kAsciiDxf, false, false) == FcSaveResult::kDone ? path : "";
}

// A POLYLINE that stays one (spline-fit 2D, 3D) wrote its extended data
// after its SEQEND, so a reader took it for the SEQEND's, and the second
// save lost it; what a file gave the SEQEND was dropped on opening. A
// block reference's attributes stand in the drawing as records of their
// own, and so did right already.
TEST(SequenceXdataFilesTest, TheHeadAndItsSeqendKeepTheirOwnExtendedDataThroughEverySave) {
  TempDir dir;
  const GroupList head = Xdata("DRAWN_BY", "smoothing tool");
  const GroupList end = Xdata("CLOSED_BY", "the writer");
  const struct {
    const char* name;
    std::string records;
    const char* seen;
  } cases[] = {
      {"spline-fit polyline", SplineFitPolyline(head, end),
       "POLYLINE:DRAWN_BY=smoothing tool VERTICES:- SEQEND:CLOSED_BY=the writer\n"},
      {"3D polyline", Polyline3d(head, end),
       "POLYLINE:DRAWN_BY=smoothing tool VERTICES:- SEQEND:CLOSED_BY=the writer\n"},
      {"block reference with an attribute", InsertWithAttribute(head, end),
       "INSERT:DRAWN_BY=smoothing tool ATTRIB:- SEQEND:CLOSED_BY=the writer\n"},
      {"3D polyline, only its SEQEND's", Polyline3d({}, end),
       "POLYLINE:- VERTICES:- SEQEND:CLOSED_BY=the writer\n"},
  };
  // Every file is written first and the reader reads them all at once;
  // each reading is then compared with what the case's source gives.
  std::vector<PythonRun> runs;
  std::vector<ComparedReading> compared;
  std::vector<std::size_t> sources;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    const std::string name = "case" + std::to_string(i);
    const std::string source = dir.Write(name + ".source.dxf", DrawingOf(c.records));
    sources.push_back(runs.size());
    runs.push_back(InlineRun(kLibraryRecords, source));
    for (const auto& [kind, form] : {std::pair{FcFileKind::kAsciiDxf, "ASCII DXF"},
                                     std::pair{FcFileKind::kBinaryDxf, "binary DXF"},
                                     std::pair{FcFileKind::kDwg, "DWG"}}) {
      SCOPED_TRACE(form);
      const std::string saved = name + "." + std::to_string(static_cast<int>(kind));
      const std::string once = SavedThrough(source, kind, dir, saved + ".once");
      ASSERT_FALSE(once.empty());
      compared.push_back({std::string(c.name) + ", " + form + ", once", sources.back(), runs.size()});
      runs.push_back(InlineRun(kLibraryRecords, once));
      const std::string twice = SavedThrough(once, kind, dir, saved + ".twice");
      ASSERT_FALSE(twice.empty());
      compared.push_back({std::string(c.name) + ", " + form + ", twice", sources.back(), runs.size()});
      runs.push_back(InlineRun(kLibraryRecords, twice));
    }
  }
  std::vector<std::string> outputs;
  for (const CommandResult& read : RunPythonEach(runs)) outputs.push_back(read.output);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    ASSERT_EQ(outputs[sources[i]], cases[i].seen);
  }
  ExpectReadingsAlike(outputs, compared);
}

}  // namespace
