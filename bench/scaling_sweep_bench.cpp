#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/child_step.h"
#include "commands/modify/boundary_edges.h"
#include "commands/modify/break_operations.h"
#include "commands/modify/edge_command_run.h"
#include "commands/modify/modify_commands.h"
#include "commands/modify/selection_edit.h"
#include "commands/modify/trim_operations.h"
#include "commands/view/draw_order_table.h"
#include "core/extend_edge_list.h"
#include "core/matrix2d.h"
#include "core/point2d.h"
#include "database/app_id.h"
#include "database/block.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/sort_ents_table.h"
#include "database/undo_items.h"
#include "database/undo_list.h"
#include "entities/polylines/polyline.h"
#include "entities/polylines/polyline_offset.h"
#include "entities/shapes/line.h"
#include "display/display_surface.h"
#include "export/pdf_export.h"
#include "filers/file_object.h"
#include "files/drawing_file.h"
#include "imaging/dib.h"
#include "window/screen_device.h"

// Drawings that grow along one dimension a file can grow along, each at N and
// 10 N: the records of every table (with the table's count right and at 1),
// twins of one name (applications and layers spelt apart in case, long layer
// names alike in all a name field keeps), a table given in as many parts as
// records (and two tables so, their parts in turn), layers holding entities,
// applications named in extended data, groups of extended data on one entity,
// blocks, references, nesting, the cells of one array reference, each kind of
// formatting code and stacked fraction in one multiline text, hatch loops and
// edges in one loop, polyline vertices, leader vertices, spline control
// points, dimensions, ellipses and splines saved after a
// draw, groups in the dictionary of groups, references with
// attributes in one block, image definitions naming one picture file, images
// each with a definition of its own, pairs of a draw-order table, lines whose
// handles are alike in their low half, and the steps of an undo list, each
// drawing one line, multiline texts exploded, polylines trimmed or broken
// at their middle, and the sides of a ring offset by a distance that spans
// many of them. Each step (open, regeneration, DXF and DWG save, PDF
// export; Undo of every step of the list; Explode of everything, twice;
// Copy of everything then Undo, Move or Rotate of everything then Undo and
// Redo; Offset of the ring) runs at both sizes in a child process of its
// own, for its own peak; it prints the time and peak of each and the
// ratios of 10 N to N. A time ratio above 12, or a peak ratio above
// 1.5 times the ratio of the files' sizes, fails the row. Times below 50 ms
// count as 50 ms: on a machine shared with builds a shorter one is too coarse
// for a ratio. The whole sweep takes about 15 minutes in a Release tree on a
// busy machine; --benchmark_filter picks rows by name.

namespace {

constexpr double kMostTimeRatio = 12.0;
constexpr double kMostPeakOverFileRatio = 1.5;
constexpr double kShortestTimedSeconds = 0.05;

// Each text of the explode row becomes the edges of its letters' outlines,
// 1,737 lines, and each of them is as much a line as one read from a file:
// a drawing of lines opened and drawn peaks at some 300 bytes a line (the
// line, its entries in the space, its layer and their indexes, its display
// entry). A line Explode makes holds that and its record in the step, and
// the step keeps the outlines it erased, whose points number the lines;
// until it erases them they are in the drawing as well. Beyond two and a
// half times a read line's bytes, something is held for each line that
// has no part in it.
constexpr double kLinesPerExplodedText = 1737;
constexpr double kPeakBytesPerLineDrawn = 300;
constexpr double kMostExplodeBytesPerText = kLinesPerExplodedText * kPeakBytesPerLineDrawn * 2.5;

std::string Group(int code, const std::string& value) { return std::to_string(code) + "\n" + value + "\n"; }
std::string Group(int code, double value) { return Group(code, std::to_string(value)); }
std::string Group(int code, int value) { return Group(code, std::to_string(value)); }

// Handles given in the file, from 100 up, so that no record takes one of
// the drawing's own.
class HandleSeed {
 public:
  std::string Next() {
    ++next_;
    return Last();
  }
  // The handle Next gave last.
  std::string Last() const {
    char text[20];
    std::snprintf(text, sizeof text, "%X", next_ - 1);
    return text;
  }

 private:
  unsigned next_ = 0x100;
};

std::string Section(const std::string& name, const std::string& body) {
  return Group(0, "SECTION") + Group(2, name) + body + Group(0, "ENDSEC");
}

std::string Drawing(const std::string& tables, const std::string& blocks, const std::string& entities,
                    const std::string& objects = {}, const std::string& seed = "FFFFFFF") {
  std::string dxf = Group(0, "SECTION") + Group(2, "HEADER") + Group(9, "$ACADVER") + Group(1, "AC1015") +
                    Group(9, "$HANDSEED") + Group(5, seed) + Group(0, "ENDSEC");
  if (!tables.empty()) dxf += Section("TABLES", tables);
  if (!blocks.empty()) dxf += Section("BLOCKS", blocks);
  dxf += Section("ENTITIES", entities);
  if (!objects.empty()) dxf += Section("OBJECTS", objects);
  return dxf + Group(0, "EOF");
}

std::string Table(const std::string& name, int count, const std::string& records, HandleSeed& handles) {
  return Group(0, "TABLE") + Group(2, name) + Group(5, handles.Next()) + Group(100, "AcDbSymbolTable") +
         Group(70, count) + records + Group(0, "ENDTAB");
}

std::string RecordStart(const std::string& kind, const std::string& subclass, const std::string& name,
                        HandleSeed& handles) {
  return Group(0, kind) + Group(kind == "DIMSTYLE" ? 105 : 5, handles.Next()) +
         Group(100, "AcDbSymbolTableRecord") + Group(100, subclass) + Group(2, name) + Group(70, 0);
}

std::string LayerRecord(const std::string& name, HandleSeed& handles) {
  return RecordStart("LAYER", "AcDbLayerTableRecord", name, handles) + Group(62, 7) + Group(6, "CONTINUOUS");
}

std::string AppRecord(const std::string& name, HandleSeed& handles) {
  return RecordStart("APPID", "AcDbRegAppTableRecord", name, handles);
}

std::string Line(HandleSeed& handles, const std::string& layer, double x, double y, const std::string& xdata = {}) {
  return Group(0, "LINE") + Group(5, handles.Next()) + Group(100, "AcDbEntity") + Group(8, layer) +
         Group(100, "AcDbLine") + Group(10, x) + Group(20, y) + Group(30, 0.0) + Group(11, x + 1.0) +
         Group(21, y + 1.0) + Group(31, 0.0) + xdata;
}

std::string Block(const std::string& name, const std::string& entities, HandleSeed& handles) {
  return Group(0, "BLOCK") + Group(5, handles.Next()) + Group(100, "AcDbEntity") + Group(8, "0") +
         Group(100, "AcDbBlockBegin") + Group(2, name) + Group(70, 0) + Group(10, 0.0) + Group(20, 0.0) +
         Group(30, 0.0) + Group(3, name) + Group(1, "") + entities + Group(0, "ENDBLK") + Group(5, handles.Next()) +
         Group(100, "AcDbEntity") + Group(8, "0") + Group(100, "AcDbBlockEnd");
}

// A dictionary and its entries (code 3 names with their 350 or 360
// handles); a hard owner keeps its entries alive with itself.
std::string Dictionary(const std::string& handle, const std::string& owner, const std::string& entries,
                       bool hardOwner = false) {
  return Group(0, "DICTIONARY") + Group(5, handle) + Group(330, owner) + Group(100, "AcDbDictionary") +
         (hardOwner ? Group(280, 1) : std::string()) + Group(281, 1) + entries;
}

std::string Insert(const std::string& block, double x, double y, HandleSeed& handles, int columns = 1,
                   int rows = 1) {
  std::string insert = Group(0, "INSERT") + Group(5, handles.Next()) + Group(100, "AcDbEntity") + Group(8, "0") +
                       Group(100, "AcDbBlockReference") + Group(2, block) + Group(10, x) + Group(20, y) +
                       Group(30, 0.0);
  if (columns > 1 || rows > 1) insert += Group(70, columns) + Group(71, rows) + Group(44, 2.0) + Group(45, 2.0);
  return insert;
}

// The records of one table, n of them, the table's count n or 1.
std::string TableRecords(const std::string& table, int n, bool countRight) {
  HandleSeed handles;
  std::string records;
  for (int i = 0; i < n; ++i) {
    const std::string name = "R" + std::to_string(i);
    if (table == "LAYER") {
      records += LayerRecord(name, handles);
    } else if (table == "LTYPE") {
      records += RecordStart("LTYPE", "AcDbLinetypeTableRecord", name, handles) + Group(3, "") + Group(72, 65) +
                 Group(73, 0) + Group(40, 0.0);
    } else if (table == "STYLE") {
      // Every style names the same font, as most files' styles do.
      records += RecordStart("STYLE", "AcDbTextStyleTableRecord", name, handles) + Group(40, 0.0) +
                 Group(41, 1.0) + Group(50, 0.0) + Group(71, 0) + Group(42, 2.5) + Group(3, "txt") + Group(4, "");
    } else if (table == "DIMSTYLE") {
      records += RecordStart("DIMSTYLE", "AcDbDimStyleTableRecord", name, handles) + Group(40, 1.0);
    } else if (table == "UCS") {
      records += RecordStart("UCS", "AcDbUCSTableRecord", name, handles) + Group(10, 0.0) + Group(20, 0.0) +
                 Group(30, 0.0) + Group(11, 1.0) + Group(21, 0.0) + Group(31, 0.0) + Group(12, 0.0) + Group(22, 1.0) +
                 Group(32, 0.0);
    } else if (table == "VIEW") {
      records += RecordStart("VIEW", "AcDbViewTableRecord", name, handles) + Group(40, 10.0) + Group(10, 0.0) +
                 Group(20, 0.0) + Group(41, 10.0) + Group(11, 0.0) + Group(21, 0.0) + Group(31, 1.0) +
                 Group(12, 0.0) + Group(22, 0.0) + Group(32, 0.0);
    } else {
      records += AppRecord(name, handles);
    }
  }
  return Drawing(Table(table, countRight ? n : 1, records, handles), "", Line(handles, "0", 0.0, 0.0));
}

// The name spelt with its letters in upper case where the bits of the
// number are set: up to 2^14 spellings apart in case of one name.
std::string SpeltApart(int number) {
  std::string name = "twinnedrecords";
  for (std::size_t bit = 0; bit < name.size(); ++bit) {
    if ((number >> bit) & 1) name[bit] = static_cast<char>(name[bit] - 'a' + 'A');
  }
  return name;
}

// n records of the table, each named by the number; in one table, or in
// as many parts of one record each.
std::string NamedRecords(const std::string& table, int n, const std::function<std::string(int)>& name, bool inParts) {
  HandleSeed handles;
  std::string tables;
  std::string records;
  for (int i = 0; i < n; ++i) {
    const std::string record = table == "LAYER" ? LayerRecord(name(i), handles) : AppRecord(name(i), handles);
    if (inParts) {
      tables += Table(table, 1, record, handles);
    } else {
      records += record;
    }
  }
  if (!inParts) tables = Table(table, n, records, handles);
  return Drawing(tables, "", Line(handles, "0", 0.0, 0.0));
}

// n parts of one record each, of the layers and the applications in turn.
std::string TablesInParts(int n) {
  HandleSeed handles;
  std::string tables;
  for (int i = 0; i < n; ++i) {
    const std::string name = "P" + std::to_string(i);
    tables += i % 2 == 0 ? Table("LAYER", 1, LayerRecord(name, handles), handles)
                         : Table("APPID", 1, AppRecord(name, handles), handles);
  }
  return Drawing(tables, "", Line(handles, "0", 0.0, 0.0));
}

// n layers, each holding one line.
std::string LayersWithLines(int n) {
  HandleSeed handles;
  std::string records;
  std::string lines;
  for (int i = 0; i < n; ++i) {
    records += LayerRecord("L" + std::to_string(i), handles);
    lines += Line(handles, "L" + std::to_string(i), i % 100, i / 100);
  }
  return Drawing(Table("LAYER", n, records, handles), "", lines);
}

// n lines on layer 0, for an undo list of as many steps.
std::string Lines(int n) {
  HandleSeed handles;
  std::string lines;
  for (int i = 0; i < n; ++i) lines += Line(handles, "0", i % 100, i / 100);
  return Drawing("", "", lines);
}

// n lines whose handles differ only in their high half, as a drawing
// numbered by a writer that keeps its own counter there holds them.
std::string LinesAlikeInTheLowHalf(int n) {
  std::string lines;
  char handle[24];
  for (int i = 0; i < n; ++i) {
    std::snprintf(handle, sizeof handle, "%X00000100", i + 1);
    lines += Group(0, "LINE") + Group(5, handle) + Group(100, "AcDbEntity") + Group(8, "0") + Group(100, "AcDbLine") +
             Group(10, i % 100 * 2.0) + Group(20, i / 100 * 2.0) + Group(30, 0.0) + Group(11, i % 100 * 2.0 + 1.0) +
             Group(21, i / 100 * 2.0 + 1.0) + Group(31, 0.0);
  }
  std::snprintf(handle, sizeof handle, "%X00000000", n + 2);
  return Drawing("", "", lines, {}, handle);
}

// n applications, each named in the extended data of one line.
std::string ApplicationsInXdata(int n) {
  HandleSeed handles;
  std::string records;
  std::string lines;
  for (int i = 0; i < n; ++i) {
    const std::string name = "APP" + std::to_string(i);
    records += AppRecord(name, handles);
    lines += Line(handles, "0", i % 100, i / 100, Group(1001, name) + Group(1000, "x"));
  }
  return Drawing(Table("APPID", n, records, handles), "", lines);
}

// One line with n groups of extended data of one application.
std::string XdataGroups(int n) {
  HandleSeed handles;
  std::string xdata = Group(1001, "KOVRA_SWEEP");
  for (int i = 0; i < n; ++i) xdata += Group(1070, i % 30000);
  return Drawing(Table("APPID", 1, AppRecord("KOVRA_SWEEP", handles), handles), "",
                 Line(handles, "0", 0.0, 0.0, xdata));
}

// n blocks of a line each, each referenced once.
std::string Blocks(int n) {
  HandleSeed handles;
  std::string blocks;
  std::string inserts;
  for (int i = 0; i < n; ++i) {
    const std::string name = "B" + std::to_string(i);
    blocks += Block(name, Line(handles, "0", 0.0, 0.0), handles);
    inserts += Insert(name, i % 100 * 2.0, i / 100 * 2.0, handles);
  }
  return Drawing("", blocks, inserts);
}

// n references to one block of a line.
std::string References(int n) {
  HandleSeed handles;
  std::string inserts;
  for (int i = 0; i < n; ++i) inserts += Insert("TICK", i % 100 * 2.0, i / 100 * 2.0, handles);
  return Drawing("", Block("TICK", Line(handles, "0", 0.0, 0.0), handles), inserts);
}

// n references with two attributes each in one block, referenced once
// from model space.
std::string AttributedReferencesInOneBlock(int n) {
  HandleSeed handles;
  const auto text = [&handles](const std::string& kind, const std::string& subclass, double x, double y,
                               const std::string& tag) {
    return Group(0, kind) + Group(5, handles.Next()) + Group(100, "AcDbEntity") + Group(8, "0") +
           Group(100, "AcDbText") + Group(10, x) + Group(20, y) + Group(30, 0.0) + Group(40, 0.5) +
           Group(1, tag + "?") + Group(100, subclass) + (kind == "ATTDEF" ? Group(3, tag) : std::string()) +
           Group(2, tag) + Group(70, 0);
  };
  const std::string tick = Block("TICK",
                                 Line(handles, "0", 0.0, 0.0) + text("ATTDEF", "AcDbAttributeDefinition", 0.0, 1.0,
                                                                     "NUMBER") +
                                     text("ATTDEF", "AcDbAttributeDefinition", 0.0, -1.0, "ROOM"),
                                 handles);
  std::string inserts;
  for (int i = 0; i < n; ++i) {
    const double x = i % 100 * 4.0;
    const double y = i / 100 * 4.0;
    inserts += Insert("TICK", x, y, handles) + Group(66, 1);
    inserts += text("ATTRIB", "AcDbAttribute", x, y + 1.0, "NUMBER") +
               text("ATTRIB", "AcDbAttribute", x, y - 1.0, "ROOM");
    inserts += Group(0, "SEQEND") + Group(5, handles.Next()) + Group(100, "AcDbEntity") + Group(8, "0");
  }
  return Drawing("", tick + Block("FLOOR", inserts, handles), Insert("FLOOR", 0.0, 0.0, handles));
}

// The picture the image definitions name, written beside the drawings.
constexpr char kSweepPictureName[] = "kovra_sweep_picture.bmp";

void WriteSweepPicture() {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / kSweepPictureName;
  CDib picture;
  FcFile file;
  if (!picture.CreateBlank(24, 64, 48) || !file.Open(path.string(), kFcOpenWrite | kFcOpenCreate)) return;
  picture.WriteFile(file);
  file.Close();
}

// An image definition in the image dictionary naming the picture beside
// the drawing, with the groups of its reactors where it has any.
std::string ImageDefinition(const std::string& handle, const std::string& dictionary,
                            const std::string& reactors = {}) {
  return Group(0, "IMAGEDEF") + Group(5, handle) + reactors + Group(330, dictionary) +
         Group(100, "AcDbRasterImageDef") + Group(90, 0) + Group(1, kSweepPictureName) + Group(10, 64.0) +
         Group(20, 48.0) + Group(11, 1.0) + Group(21, 0.75) + Group(280, 1) + Group(281, 0);
}

// n image definitions in the image dictionary, every one naming the same
// picture file beside the drawing, as a drawing copied together from many
// holds them.
std::string ImageDefinitionsNamingOneFile(int n) {
  WriteSweepPicture();
  HandleSeed handles;
  const std::string root = handles.Next();
  const std::string images = handles.Next();
  std::string entries;
  std::string definitions;
  for (int i = 0; i < n; ++i) {
    const std::string handle = handles.Next();
    entries += Group(3, "PICTURE" + std::to_string(i)) + Group(350, handle);
    definitions += ImageDefinition(handle, images);
  }
  const std::string objects = Dictionary(root, "0", Group(3, "ACAD_IMAGE_DICT") + Group(350, images)) +
                              Dictionary(images, root, entries) + definitions;
  return Drawing("", "", Line(handles, "0", 0.0, 0.0), objects);
}

// n images, each with a definition of its own (all naming the same
// picture file) and its reactor, as a drawing of many placed pictures holds
// them.
std::string ImagesWithOwnDefinitions(int n) {
  WriteSweepPicture();
  HandleSeed handles;
  const std::string root = handles.Next();
  const std::string dictionary = handles.Next();
  std::string entries;
  std::string images;
  std::string objects;
  for (int i = 0; i < n; ++i) {
    const std::string definition = handles.Next();
    const std::string image = handles.Next();
    const std::string reactor = handles.Next();
    entries += Group(3, "PICTURE" + std::to_string(i)) + Group(350, definition);
    images += Group(0, "IMAGE") + Group(5, image) + Group(100, "AcDbEntity") + Group(8, "0") +
              Group(100, "AcDbRasterImage") + Group(90, 0) + Group(10, i % 100 * 2.0) + Group(20, i / 100 * 2.0) +
              Group(30, 0.0) + Group(11, 1.0 / 64) + Group(21, 0.0) + Group(31, 0.0) + Group(12, 0.0) +
              Group(22, 1.0 / 64) + Group(32, 0.0) + Group(13, 64.0) + Group(23, 48.0) + Group(340, definition) +
              Group(70, 7) + Group(280, 0) + Group(281, 50) + Group(282, 50) + Group(283, 0) + Group(360, reactor);
    objects += ImageDefinition(definition, dictionary,
                               Group(102, "{ACAD_REACTORS") + Group(330, dictionary) + Group(330, reactor) +
                               Group(102, "}"));
    objects += Group(0, "IMAGEDEF_REACTOR") + Group(5, reactor) + Group(330, image) +
               Group(100, "AcDbRasterImageDefReactor") + Group(90, 2) + Group(330, image);
  }
  const std::string dictionaries = Dictionary(root, "0", Group(3, "ACAD_IMAGE_DICT") + Group(350, dictionary)) +
                                   Dictionary(dictionary, root, entries);
  return Drawing("", "", images, dictionaries + objects);
}

// A chain n blocks deep: each block references the next, the last holds a
// line.
std::string Nesting(int n) {
  HandleSeed handles;
  std::string blocks;
  for (int i = 0; i < n; ++i) {
    const std::string inside =
        i + 1 < n ? Insert("C" + std::to_string(i + 1), 0.1, 0.0, handles) : Line(handles, "0", 0.0, 0.0);
    blocks += Block("C" + std::to_string(i), inside, handles);
  }
  return Drawing("", blocks, Insert("C0", 0.0, 0.0, handles));
}

// One array reference of n cells, 100 to a row.
std::string ArrayCells(int n) {
  HandleSeed handles;
  return Drawing("", Block("TICK", Line(handles, "0", 0.0, 0.0), handles),
                 Insert("TICK", 0.0, 0.0, handles, 100, std::max(1, n / 100)));
}

// One multiline text whose contents repeat the piece n times, cut in
// chunks of 250 as writers cut them.
std::string MText(const std::string& piece, int n) {
  HandleSeed handles;
  std::string contents;
  contents.reserve(piece.size() * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) contents += piece;
  std::string text = Group(0, "MTEXT") + Group(5, handles.Next()) + Group(100, "AcDbEntity") + Group(8, "0") +
                     Group(100, "AcDbMText") + Group(10, 0.0) + Group(20, 0.0) + Group(30, 0.0) + Group(40, 2.5) +
                     Group(41, 200.0) + Group(71, 1);
  constexpr std::size_t kChunk = 250;
  std::size_t at = 0;
  for (; contents.size() - at > kChunk; at += kChunk) text += Group(3, contents.substr(at, kChunk));
  return Drawing("", "", text + Group(1, contents.substr(at)));
}

// n multiline texts of two short lines each.
std::string MTexts(int n) {
  HandleSeed handles;
  std::string texts;
  for (int i = 0; i < n; ++i) {
    texts += Group(0, "MTEXT") + Group(5, handles.Next()) + Group(100, "AcDbEntity") + Group(8, "0") +
             Group(100, "AcDbMText") + Group(10, i % 100 * 60.0) + Group(20, i / 100 * 10.0) + Group(30, 0.0) +
             Group(40, 2.5) + Group(41, 50.0) + Group(71, 1) + Group(1, "Lorem ipsum\\Pdolor sit");
  }
  return Drawing("", "", texts);
}

// One hatch of n square loops of lines.
std::string HatchLoops(int n) {
  HandleSeed handles;
  std::string hatch = Group(0, "HATCH") + Group(5, handles.Next()) + Group(100, "AcDbEntity") + Group(8, "0") +
                      Group(100, "AcDbHatch") + Group(10, 0.0) + Group(20, 0.0) + Group(30, 0.0) + Group(210, 0.0) +
                      Group(220, 0.0) + Group(230, 1.0) + Group(2, "SOLID") + Group(70, 1) + Group(71, 0) +
                      Group(91, n);
  for (int i = 0; i < n; ++i) {
    const double x = i % 100 * 2.0;
    const double y = i / 100 * 2.0;
    hatch += Group(92, 1) + Group(93, 4);
    const double corners[5][2] = {{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}, {x, y}};
    for (int k = 0; k < 4; ++k) {
      hatch += Group(72, 1) + Group(10, corners[k][0]) + Group(20, corners[k][1]) + Group(11, corners[k + 1][0]) +
               Group(21, corners[k + 1][1]);
    }
    hatch += Group(97, 0);
  }
  hatch += Group(75, 0) + Group(76, 1) + Group(98, 0);
  return Drawing("", "", hatch);
}

// One hatch of one loop of n line edges round a circle.
std::string HatchEdges(int n) {
  HandleSeed handles;
  std::string hatch = Group(0, "HATCH") + Group(5, handles.Next()) + Group(100, "AcDbEntity") + Group(8, "0") +
                      Group(100, "AcDbHatch") + Group(10, 0.0) + Group(20, 0.0) + Group(30, 0.0) + Group(210, 0.0) +
                      Group(220, 0.0) + Group(230, 1.0) + Group(2, "SOLID") + Group(70, 1) + Group(71, 0) +
                      Group(91, 1) + Group(92, 1) + Group(93, n);
  const auto at = [n](int k) {
    const double angle = 6.283185307179586 * (k % n) / n;
    return FcPoint2d{100.0 * std::cos(angle), 100.0 * std::sin(angle)};
  };
  for (int k = 0; k < n; ++k) {
    hatch += Group(72, 1) + Group(10, at(k).x) + Group(20, at(k).y) + Group(11, at(k + 1).x) + Group(21, at(k + 1).y);
  }
  return Drawing("", "", hatch + Group(97, 0) + Group(75, 0) + Group(76, 1) + Group(98, 0));
}

// One lightweight polyline of n vertices on a zigzag.
std::string PolylineVertices(int n) {
  HandleSeed handles;
  std::string polyline = Group(0, "LWPOLYLINE") + Group(5, handles.Next()) + Group(100, "AcDbEntity") +
                         Group(8, "0") + Group(100, "AcDbPolyline") + Group(90, n) + Group(70, 0);
  for (int i = 0; i < n; ++i) polyline += Group(10, i * 0.5) + Group(20, (i % 2) * 1.0);
  return Drawing("", "", polyline);
}

// A ring of radius 1000 of n arc sides (bulge 0.01, so that no two cross
// at 10 N), its vertices by turns on it and 40 within it, as digitised
// contours are drawn: the Offset row copies it outwards by 40, a distance
// that spans many sides at 10 N.
std::string DenseArcRing(int n) {
  HandleSeed handles;
  std::string polyline = Group(0, "LWPOLYLINE") + Group(5, handles.Next()) + Group(100, "AcDbEntity") +
                         Group(8, "0") + Group(100, "AcDbPolyline") + Group(90, n) + Group(70, 1);
  for (int i = 0; i < n; ++i) {
    const double angle = 2.0 * std::acos(-1.0) * i / n;
    const double radius = i % 2 == 0 ? 1000.0 : 960.0;
    polyline += Group(10, radius * std::cos(angle)) + Group(20, radius * std::sin(angle)) + Group(42, 0.01);
  }
  return Drawing("", "", polyline);
}

// One leader of n vertices on a zigzag, with no count of them: the reader
// grows its path vertex by vertex.
std::string LeaderVertices(int n) {
  HandleSeed handles;
  std::string leader = Group(0, "LEADER") + Group(5, handles.Next()) + Group(100, "AcDbEntity") + Group(8, "0") +
                       Group(100, "AcDbLeader") + Group(3, "Standard") + Group(71, 1) + Group(72, 0);
  for (int i = 0; i < n; ++i) leader += Group(10, i * 0.5) + Group(20, (i % 2) * 1.0) + Group(30, 0.0);
  return Drawing("", "", leader);
}

// One cubic spline of n control points on a zigzag, with a clamped
// uniform knot vector.
std::string SplineControlPoints(int n) {
  HandleSeed handles;
  std::string spline = Group(0, "SPLINE") + Group(5, handles.Next()) + Group(100, "AcDbEntity") + Group(8, "0") +
                       Group(100, "AcDbSpline") + Group(70, 8) + Group(71, 3) + Group(72, n + 4) + Group(73, n) +
                       Group(74, 0);
  for (int k = 0; k < n + 4; ++k) spline += Group(40, static_cast<double>(std::clamp(k - 3, 0, n - 3)));
  for (int i = 0; i < n; ++i) spline += Group(10, i * 0.5) + Group(20, (i % 2) * 1.0) + Group(30, 0.0);
  return Drawing("", "", spline);
}

// n ellipses and n small cubic splines on a grid, half the ellipses arcs
// and half turned: a save after the drawing was drawn measures each curve
// for the extents it writes.
std::string EllipsesAndSplines(int n) {
  HandleSeed handles;
  std::string curves;
  for (int i = 0; i < n; ++i) {
    const double x = i % 100 * 20.0;
    const double y = i / 100 * 20.0;
    curves += Group(0, "ELLIPSE") + Group(5, handles.Next()) + Group(100, "AcDbEntity") + Group(8, "0") +
              Group(100, "AcDbEllipse") + Group(10, x) + Group(20, y) + Group(30, 0.0) +
              Group(11, i % 2 == 0 ? 6.0 : 4.0) + Group(21, i % 2 == 0 ? 0.0 : 3.0) + Group(31, 0.0) + Group(40, 0.4) +
              Group(41, 0.0) + Group(42, i % 4 < 2 ? 6.283185307179586 : 4.0);
    curves += Group(0, "SPLINE") + Group(5, handles.Next()) + Group(100, "AcDbEntity") + Group(8, "0") +
              Group(100, "AcDbSpline") + Group(70, 8) + Group(71, 3) + Group(72, 10) + Group(73, 6) + Group(74, 0);
    for (const double knot : {0.0, 0.0, 0.0, 0.0, 1.0, 2.0, 3.0, 3.0, 3.0, 3.0}) curves += Group(40, knot);
    for (int k = 0; k < 6; ++k) curves += Group(10, x + 8.0 + k) + Group(20, y + 10.0 + 3.0 * (k % 2)) + Group(30, 0.0);
  }
  return Drawing("", "", curves);
}

// n linear dimensions, without blocks: the drawing builds each one's.
std::string Dimensions(int n) {
  HandleSeed handles;
  std::string dimensions;
  for (int i = 0; i < n; ++i) {
    const double x = i % 100 * 20.0;
    const double y = i / 100 * 20.0;
    dimensions += Group(0, "DIMENSION") + Group(5, handles.Next()) + Group(100, "AcDbEntity") + Group(8, "0") +
                  Group(100, "AcDbDimension") + Group(10, x + 10.0) + Group(20, y + 5.0) + Group(30, 0.0) +
                  Group(70, 0) + Group(3, "Standard") + Group(100, "AcDbAlignedDimension") + Group(13, x) +
                  Group(23, y) + Group(33, 0.0) + Group(14, x + 10.0) + Group(24, y) + Group(34, 0.0) +
                  Group(50, 0.0) + Group(100, "AcDbRotatedDimension");
  }
  return Drawing("", "", dimensions);
}

// n groups of one line each, in the named-object dictionary's group
// dictionary.
std::string Groups(int n) {
  HandleSeed handles;
  const std::string root = handles.Next();
  const std::string groups = handles.Next();
  std::string lines;
  std::string entries;
  std::string objects;
  for (int i = 0; i < n; ++i) {
    lines += Line(handles, "0", i % 100 * 2.0, i / 100 * 2.0);
    const std::string line = handles.Last();
    const std::string group = handles.Next();
    entries += Group(3, "G" + std::to_string(i)) + Group(350, group);
    objects += Group(0, "GROUP") + Group(5, group) + Group(330, groups) + Group(100, "AcDbGroup") + Group(300, "") +
               Group(70, 0) + Group(71, 1) + Group(340, line);
  }
  const std::string dictionaries =
      Dictionary(root, "0", Group(3, "ACAD_GROUP") + Group(350, groups)) + Dictionary(groups, root, entries);
  return Drawing("", "", lines, dictionaries + objects);
}

// One line whose extension dictionary holds n variables.
std::string VariablesInOneDictionary(int n) {
  HandleSeed handles;
  const std::string root = handles.Next();
  const std::string line = handles.Next();
  const std::string held = handles.Next();
  std::string entries;
  std::string objects;
  for (int i = 0; i < n; ++i) {
    const std::string record = handles.Next();
    entries += Group(3, "V" + std::to_string(i)) + Group(360, record);
    objects += Group(0, "DICTIONARYVAR") + Group(5, record) + Group(330, held) + Group(100, "DictionaryVariables") +
               Group(280, 0) + Group(1, std::to_string(i));
  }
  const std::string owner = Group(0, "LINE") + Group(5, line) + Group(102, "{ACAD_XDICTIONARY") + Group(360, held) +
                            Group(102, "}") + Group(100, "AcDbEntity") + Group(8, "0") + Group(100, "AcDbLine") +
                            Group(10, 0.0) + Group(20, 0.0) + Group(30, 0.0) + Group(11, 1.0) + Group(21, 1.0) +
                            Group(31, 0.0);
  // The objects' first dictionary is the named-object one.
  const std::string dictionaries = Dictionary(root, "0", "") + Dictionary(held, line, entries, true);
  return Drawing("", "", owner, dictionaries + objects);
}

// n lines drawn in the reverse of their order by a draw-order table of n
// pairs, each line paired with another's handle, as other writers write
// such tables.
std::string DrawOrderPairs(int n) {
  HandleSeed handles;
  const std::string space = handles.Next();
  const std::string root = handles.Next();
  const std::string extension = handles.Next();
  const std::string table = handles.Next();
  std::string lines;
  std::vector<std::string> drawn;
  for (int i = 0; i < n; ++i) {
    lines += Line(handles, "0", i % 100 * 2.0, i / 100 * 2.0);
    drawn.push_back(handles.Last());
  }
  std::string pairs;
  for (int i = 0; i < n; ++i) {
    pairs += Group(331, drawn[static_cast<std::size_t>(i)]) + Group(5, drawn[static_cast<std::size_t>(n - 1 - i)]);
  }
  const std::string record = Group(0, "BLOCK_RECORD") + Group(5, space) + Group(102, "{ACAD_XDICTIONARY") +
                             Group(360, extension) + Group(102, "}") + Group(100, "AcDbSymbolTableRecord") +
                             Group(100, "AcDbBlockTableRecord") + Group(2, "*Model_Space");
  const std::string objects =
      Dictionary(root, "0", "") + Dictionary(extension, space, Group(3, "ACAD_SORTENTS") + Group(360, table)) +
      Group(0, "SORTENTSTABLE") + Group(5, table) + Group(330, extension) + Group(100, "AcDbSortentsTable") +
      Group(330, space) + pairs;
  return Drawing(Table("BLOCK_RECORD", 1, record, handles), "", lines, objects);
}

enum class Step {
  kOpen,
  kRegen,
  kSaveDxf,
  kSaveDwg,
  kExportPdf,
  kUndoAll,
  kExplodeAll,
  kCopyUndo,
  kMoveUndo,
  kRotateUndo,
  kReorderUndo,
  kTrimMiddle,
  kBreakMiddle,
  kOffsetOut
};
const std::vector<Step> kFileSteps = {Step::kOpen, Step::kRegen, Step::kSaveDxf, Step::kSaveDwg, Step::kExportPdf};

const char* StepName(Step step) {
  switch (step) {
    case Step::kOpen: return "open";
    case Step::kRegen: return "regen";
    case Step::kSaveDxf: return "save DXF";
    case Step::kSaveDwg: return "save DWG";
    case Step::kUndoAll: return "undo all";
    case Step::kExplodeAll: return "explode";
    case Step::kCopyUndo: return "copy+undo";
    case Step::kMoveUndo: return "move+u/r";
    case Step::kRotateUndo: return "rotate+u/r";
    case Step::kReorderUndo: return "order+u/r";
    case Step::kTrimMiddle: return "trim";
    case Step::kBreakMiddle: return "break";
    case Step::kOffsetOut: return "offset";
    default: return "export PDF";
  }
}

// Each entity of model space as the step of its own that drew it, as the
// line command records one; then Undo of every step, timed.
bool UndoEveryStep(FcGraph& graph, StepFigures& figures) {
  const FcEntitySets* space = graph.GetCurrentEntitySet();
  if (space == nullptr) return false;
  const std::vector<FcEntity*> drawn(space->begin(), space->end());
  for (FcEntity* entity : drawn) {
    auto* item = new FcEntSetsUndoItem;
    item->Record(kUndoCreated, entity);
    AddUndoItem(graph, item);
  }
  const StepClock timed;
  std::size_t undone = 0;
  while (graph.GetUndoList().UndoStep()) ++undone;
  timed.Stop(figures);
  return undone == drawn.size() && graph.GetCurrentEntitySet()->GetCount() == 0;
}

// Everything in model space copied aside, moved aside or rotated about the
// origin as the command does it, then the step undone (and for Move and
// Rotate redone).
bool EditThenUndo(FcGraph& graph, Step step) {
  FcEntitySets selection(kEditSetGrowth);
  for (FcEntity* entity : *graph.GetCurrentEntitySet()) selection.Add(entity);
  FcMatrix2d matrix;
  if (step == Step::kRotateUndo) {
    RotationMatrix(0.0, 0.0, 0.5, matrix);
  } else {
    TranslationMatrix(7.0, 3.0, matrix);
  }
  {
    // What the copies build at their first draw is the command's own.
    const FcUndoCommandScope command(graph.GetUndoList());
    if (step == Step::kCopyUndo) {
      FcEntitySets copies(kEditSetGrowth);
      AddTransformedCopies(graph, selection, matrix, "Copy", copies);
      graph.RedrawEntities(&copies);
    } else {
      TransformSelection(graph, selection, matrix, step == Step::kMoveUndo ? "Move" : "Rotate");
    }
  }
  bool done = graph.GetUndoList().UndoStep();
  if (step != Step::kCopyUndo) done = done && graph.GetUndoList().RedoStep();
  return done;
}

// Each polyline of model space copied outwards by 40 with round gaps, as
// Offset makes its copies: one each.
bool OffsetOutwards(FcGraph& graph) {
  bool done = true;
  for (FcEntity* entity : *graph.GetCurrentEntitySet()) {
    const auto* polyline = dynamic_cast<const FcPolyline*>(entity);
    if (polyline == nullptr) continue;
    done = done && MakeOffsetPolyline(*polyline, {0.0, 2000.0}, 40.0, kGapRound).size() == 1;
  }
  return done;
}

// As many DrawOrder steps at either size, so that what each holds for
// Undo beyond its share of the drawing shows in the peak's growth.
constexpr int kReorderings = 1000;

// The first line brought to the front and sent to the back in turn, each
// time as DrawOrder does it, then every step undone and redone.
bool ReorderThenUndo(FcGraph& graph) {
  const FcEntitySets* space = graph.GetCurrentEntitySet();
  if (space == nullptr || space->GetCount() == 0) return false;
  const FcHandle line = space->GetAt(0)->GetHandle();
  for (int i = 0; i < kReorderings; ++i) {
    const FcUndoCommandScope command(graph.GetUndoList());
    FcDrawOrderStep step(graph);
    if (!step.Move(line, 0, i % 2 == 0)) return false;
    step.Finish();
  }
  int undone = 0;
  while (graph.GetUndoList().UndoStep()) ++undone;
  int redone = 0;
  while (graph.GetUndoList().RedoStep()) ++redone;
  return undone == kReorderings && redone == kReorderings;
}

// The first polyline of model space cut out about the middle of its middle
// segment, as Trim does between two edges across it (cut) or Break at two
// points on it; the pieces are timed, the edges are not.
bool CutPolylineAtItsMiddle(FcGraph& graph, Step step, StepFigures& figures) {
  FcPolyline* polyline = nullptr;
  for (FcEntity* entity : *graph.GetCurrentEntitySet()) {
    if (entity->GetKind() == kEntityPolyline) polyline = static_cast<FcPolyline*>(entity);
  }
  if (polyline == nullptr || polyline->GetVertexCount() < 4) return false;
  const int middle = polyline->GetVertexCount() / 2;
  const FcPoint2d a = VertexPoint(*polyline->GetVertex(middle));
  const FcPoint2d b = VertexPoint(*polyline->GetVertex(middle + 1));
  const auto along = [&](double t) { return FcPoint2d{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; };
  FcExtendEdgeList edges;
  for (const double t : {0.25, 0.75}) {
    auto* edge = new FcLine;
    edge->SetStartPoint({along(t).x, a.y - 1.0});
    edge->SetEndPoint({along(t).x, b.y + 1.0});
    graph.AddEntity(edge, false);
    BuildExtendEdgeList(*edge, edges);
  }
  FcEntSetsUndoItem undo;
  const int before = graph.GetCurrentEntitySet()->GetCount();
  const StepClock timed;
  if (step == Step::kTrimMiddle) {
    TrimPolyline(*polyline, EdgePick{graph, edges, false, undo, along(0.5), middle});
  } else {
    BreakPolyline(*polyline, BreakPoints{graph, undo, along(0.25), along(0.75)});
  }
  timed.Stop(figures);
  return graph.GetCurrentEntitySet()->GetCount() == before + 1;
}

// Opens the file, then runs the step: only the step is timed, and the
// child's peak is that of the open and the step.
// With describe set the open says what the drawing came to hold, so that
// a row whose file the reader took otherwise than meant shows. With drawn
// set the drawing is drawn into its view before the step, as a window
// shows it before it is saved; a save measures a drawing drawn so for the
// extents it writes.
StepFigures RunStep(const std::string& dxf, Step step, bool describe = false, bool drawn = false) {
  return RunInChild([&](StepFigures& figures) {
    SetScreenDeviceFactory(MakeScreenDevice);
    std::unique_ptr<StepClock> clock;
    if (step == Step::kOpen) clock = std::make_unique<StepClock>();
    FcGraph graph;
    if (OpenDrawing(graph, dxf, false, nullptr) != FcOpenResult::kDone) return false;
    if (clock != nullptr) {
      clock->Stop(figures);
      if (describe) {
        const FcSortEntsTable* order =
            graph.GetCurrentBlock() != nullptr ? graph.GetCurrentBlock()->GetSortEntsTable() : nullptr;
        std::printf("  opened: %d layers, %d applications, %d blocks, %d entities in model space, "
                    "%d draw-order pairs\n",
                    graph.GetLayerList().GetCount(), graph.GetAppIdList().GetCount(),
                    graph.GetBlockList().GetBlockCount(),
                    graph.GetCurrentEntitySet() != nullptr ? graph.GetCurrentEntitySet()->GetCount() : 0,
                    order != nullptr ? order->GetEntryCount() : 0);
        std::fflush(stdout);
      }
      return true;
    }
    if (step == Step::kUndoAll) return UndoEveryStep(graph, figures);
    if (step == Step::kTrimMiddle || step == Step::kBreakMiddle) return CutPolylineAtItsMiddle(graph, step, figures);
    FcDisplaySurface* surface = graph.GetDisplaySurface();
    if (surface != nullptr) {
      surface->Resize(1024, 768);
      surface->ZoomExtents();
    }
    if (drawn) graph.Regen();
    const std::string saved = dxf + ".saved";
    FcPoint2d min{-10.0, -10.0};
    FcPoint2d max{300.0, 300.0};
    if (step == Step::kExportPdf && surface != nullptr) surface->GetExtents(min, max);
    const StepClock timed;
    bool done = true;
    switch (step) {
      case Step::kRegen:
        graph.Regen();
        break;
      case Step::kExplodeAll:
        // The texts into their letters' outlines, then the outlines into
        // their edges, each as Explode of everything does it.
        for (int round = 0; round < 2 && done; ++round) {
          ExplodeEntities(graph, *graph.GetCurrentEntitySet());
          done = graph.GetPreviousSelection().GetCount() > 0;
        }
        break;
      case Step::kCopyUndo:
      case Step::kMoveUndo:
      case Step::kRotateUndo:
        done = EditThenUndo(graph, step);
        break;
      case Step::kReorderUndo:
        done = ReorderThenUndo(graph);
        break;
      case Step::kOffsetOut:
        done = OffsetOutwards(graph);
        break;
      case Step::kSaveDxf:
        done = SaveDrawing(graph, saved + ".dxf", FcFileKind::kAsciiDxf, false, false) == FcSaveResult::kDone;
        break;
      case Step::kSaveDwg:
        done = SaveDrawing(graph, saved + ".dwg", FcFileKind::kDwg, false, false) == FcSaveResult::kDone;
        break;
      default:
        done = graph.ExportWindow(min, max, std::make_unique<FcPDFExportDevice>(), 3000, 3000, saved + ".pdf");
        break;
    }
    timed.Stop(figures);
    std::error_code ignored;
    for (const char* extension : {".dxf", ".dwg", ".pdf"}) std::filesystem::remove(saved + extension, ignored);
    return done;
  });
}

double Ratio(double large, double small) { return small > 0.0 ? large / small : 0.0; }

// Writes the drawing at N and 10 N, runs every step on both and prints a
// line per step; fails the benchmark when a step's ratio is out of bounds.
// A row may bound the memory each of the drawing's N items adds to the
// peak as well (mostBytesPerItem, 0 for none): a step that holds much for
// each item grows in proportion and passes the ratio.
void Sweep(benchmark::State& state, const std::string& name, const std::function<std::string(int)>& make, int n,
           const std::vector<Step>& steps, bool drawn, double mostBytesPerItem) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
  std::vector<std::string> paths;
  std::vector<double> bytes;
  for (const int size : {n, 10 * n}) {
    const std::string path = (folder / ("kovra_sweep_" + std::to_string(getpid()) + "_" + std::to_string(size) + ".dxf")).string();
    const std::string dxf = make(size);
    std::ofstream(path, std::ios::binary) << dxf;
    paths.push_back(path);
    bytes.push_back(static_cast<double>(dxf.size()));
  }
  const double fileRatio = Ratio(bytes[1], bytes[0]);
  for (auto _ : state) {
    double total = 0.0;
    std::string failed;
    for (const Step step : steps) {
      const StepFigures small = RunStep(paths[0], step, step == Step::kOpen, drawn);
      const StepFigures large = RunStep(paths[1], step, false, drawn);
      if (!small.ok || !large.ok) {
        failed += std::string(StepName(step)) + " did not finish; ";
        std::printf("%-34s %-10s did not finish\n", name.c_str(), StepName(step));
        continue;
      }
      const double timeRatio = Ratio(std::max(large.seconds, kShortestTimedSeconds),
                                     std::max(small.seconds, kShortestTimedSeconds));
      const double peakRatio = Ratio(static_cast<double>(large.peakBytes), static_cast<double>(small.peakBytes));
      const bool timeOk = timeRatio <= kMostTimeRatio;
      const double bytesPerItem =
          (static_cast<double>(large.peakBytes) - static_cast<double>(small.peakBytes)) / (9.0 * n);
      const bool peakOk = peakRatio <= kMostPeakOverFileRatio * fileRatio &&
                          (mostBytesPerItem <= 0.0 || bytesPerItem <= mostBytesPerItem);
      if (!timeOk || !peakOk) failed += std::string(StepName(step)) + (timeOk ? " peak; " : " time; ");
      std::printf("%-34s %-10s N %7d  %8.3f s %8.3f s x%6.2f   %8.1f MB %8.1f MB x%5.2f   file x%5.2f  %s\n",
                  name.c_str(), StepName(step), n, small.seconds, large.seconds, timeRatio,
                  static_cast<double>(small.peakBytes) / 1e6, static_cast<double>(large.peakBytes) / 1e6, peakRatio,
                  fileRatio, timeOk && peakOk ? "ok" : "FAIL");
      // On a machine shared with builds the wall clock of a short step
      // swings several times over; the processor time of its threads
      // tells whether the work grew out of proportion.
      std::printf("%-34s %-10s processor %8.3f s %8.3f s x%6.2f   %8.1f kB an item\n", name.c_str(),
                  StepName(step), small.processorSeconds, large.processorSeconds,
                  Ratio(std::max(large.processorSeconds, kShortestTimedSeconds),
                        std::max(small.processorSeconds, kShortestTimedSeconds)),
                  bytesPerItem / 1e3);
      std::fflush(stdout);
      total += large.seconds;
      state.counters[std::string(StepName(step)) + " x"] = timeRatio;
    }
    state.SetIterationTime(std::max(total, 1e-9));
    if (!failed.empty()) state.SkipWithError(("out of bounds: " + failed).c_str());
  }
  std::error_code ignored;
  for (const std::string& path : paths) std::filesystem::remove(path, ignored);
}

struct Row {
  std::string name;
  std::function<std::string(int)> make;
  int n;
  std::vector<Step> steps = kFileSteps;
  // Drawn into the view before each step.
  bool drawn = false;
  double mostBytesPerItem = 0.0;
};

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (const char* table : {"LAYER", "LTYPE", "STYLE", "DIMSTYLE", "UCS", "VIEW", "APPID"}) {
    for (const bool countRight : {true, false}) {
      rows.push_back({std::string("Table") + table + (countRight ? "/count_right" : "/count_1"),
                      [table, countRight](int n) { return TableRecords(table, n, countRight); },
                      std::string(table) == "APPID" ? 3000 : 10000});
    }
  }
  // Twins a look-up takes for one name, which the reader numbers apart,
  // and a table given in as many parts as records.
  const auto partName = [](int i) { return "P" + std::to_string(i); };
  const auto longName = [](int i) { return std::string(511, 'L') + "-" + std::to_string(i); };
  rows.push_back({"TwinApplicationsSpeltApartInCase",
                  [](int n) { return NamedRecords("APPID", n, SpeltApart, false); }, 1000});
  rows.push_back({"TwinLayersSpeltApartInCase", [](int n) { return NamedRecords("LAYER", n, SpeltApart, false); },
                  1000});
  rows.push_back({"TwinLongLayerNames", [longName](int n) { return NamedRecords("LAYER", n, longName, false); },
                  1000});
  rows.push_back({"LayerTableInParts", [partName](int n) { return NamedRecords("LAYER", n, partName, true); }, 1000});
  rows.push_back({"ApplicationTableInParts", [partName](int n) { return NamedRecords("APPID", n, partName, true); },
                  1000});
  rows.push_back({"LayerAndApplicationTablesInParts", TablesInParts, 1000});
  rows.push_back({"LayersHoldingLines", LayersWithLines, 10000});
  rows.push_back({"ApplicationsInXdata", ApplicationsInXdata, 3000});
  rows.push_back({"XdataGroupsOnOneLine", XdataGroups, 1000});
  rows.push_back({"Blocks", Blocks, 2000});
  rows.push_back({"References", References, 10000});
  rows.push_back({"AttributedReferencesInOneBlock", AttributedReferencesInOneBlock, 1000});
  rows.push_back({"ImageDefinitionsNamingOneFile", ImageDefinitionsNamingOneFile, 200});
  rows.push_back({"Nesting", Nesting, 1000});
  rows.push_back({"ArrayCells", ArrayCells, 5000});
  // Each kind of formatting code and of stacked fraction, with a word
  // between.
  const std::pair<const char*, const char*> codes[] = {
      {"Color", "\\C1;ab "},      {"Height", "\\H2x;ab "},   {"Width", "\\W0.8;ab "},   {"Oblique", "\\Q10;ab "},
      {"Tracking", "\\T1.1;ab "}, {"Align", "\\A1;ab "},     {"Font", "\\Ftxt;ab "},   {"Underline", "\\Lab\\l "},
      {"Overline", "\\Oab\\o "},  {"Strike", "\\Kab\\k "},   {"Group", "{ab} "},       {"Paragraph", "ab\\P"},
      {"StackSlash", "\\S1/2;ab "}, {"StackHash", "\\S1#2;ab "}, {"StackCaret", "\\S1^2;ab "},
  };
  for (const auto& [name, piece] : codes) {
    rows.push_back({std::string("MText") + name, [piece = std::string(piece)](int n) { return MText(piece, n); },
                    10000});
  }
  rows.push_back({"HatchLoops", HatchLoops, 1000});
  rows.push_back({"HatchEdgesInOneLoop", HatchEdges, 2000});
  rows.push_back({"PolylineVertices", PolylineVertices, 10000});
  for (const int n : {1000, 10000}) {
    rows.push_back({"PolylineCutAtTheMiddle/" + std::to_string(n), PolylineVertices, n,
                    {Step::kTrimMiddle, Step::kBreakMiddle}});
  }
  rows.push_back({"LeaderVertices", LeaderVertices, 20000});
  rows.push_back({"SplineControlPoints", SplineControlPoints, 2000});
  rows.push_back({"Dimensions", Dimensions, 1000});
  rows.push_back({"EllipsesAndSplinesDrawn", EllipsesAndSplines, 1000, {Step::kSaveDxf, Step::kSaveDwg}, true});
  rows.push_back({"GroupsInTheirDictionary", Groups, 2000});
  rows.push_back({"VariablesInOneDictionary", VariablesInOneDictionary, 10000});
  rows.push_back({"DrawOrderPairs", DrawOrderPairs, 3000});
  rows.push_back({"UndoListLength", Lines, 10000, {Step::kUndoAll}});
  rows.push_back({"ExplodeMultilineTexts", MTexts, 100, {Step::kExplodeAll}, false, kMostExplodeBytesPerText});
  // Steps that make and drop a block for each dimension, tables in as many
  // parts as a file may give, and handles a hash of their low half alone
  // would heap on one slot.
  rows.push_back({"DimensionsCopiedThenUndone", Dimensions, 200, {Step::kCopyUndo}});
  rows.push_back({"DimensionsMovedOrRotatedThenUndone", Dimensions, 800, {Step::kMoveUndo, Step::kRotateUndo}});
  rows.push_back({"ImagesWithOwnDefinitions", ImagesWithOwnDefinitions, 2000});
  rows.push_back({"LayerTableInManyParts", [partName](int n) { return NamedRecords("LAYER", n, partName, true); },
                  10000, {Step::kOpen}});
  // DrawOrder steps: each holds what it moved, whatever the drawing's
  // size. Beyond a line's share of the peak, the steps' share grows with
  // the drawing.
  rows.push_back(
      {"DrawOrderStepsOnLines", Lines, kReorderings, {Step::kReorderUndo}, false, kPeakBytesPerLineDrawn * 2.5});
  rows.push_back({"OffsetDenseArcRingOutwards", DenseArcRing, 600, {Step::kOffsetOut}});
  rows.push_back({"LinesAlikeInTheLowHalf", LinesAlikeInTheLowHalf, 6400, {Step::kOpen, Step::kRegen, Step::kMoveUndo}});
  return rows;
}

const bool registered = [] {
  for (const Row& row : Rows()) {
    benchmark::RegisterBenchmark(row.name.c_str(), [row](benchmark::State& state) {
      Sweep(state, row.name, row.make, row.n, row.steps, row.drawn, row.mostBytesPerItem);
    })
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  }
  return true;
}();

}  // namespace
