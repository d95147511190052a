#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "database/dim_style.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/system_var.h"
#include "entities/blocks/insert.h"
#include "entities/curves/spline.h"
#include "entities/dimensions/leader.h"
#include "entities/hatch/hatch.h"
#include "entities/hatch/hatch_loops.h"
#include "entities/polylines/polyline.h"
#include "entities/polylines/polyline_3d.h"
#include "entities/text/attribute.h"
#include "entities/text/text.h"
#include "files/drawing_file.h"
#include "platform/recording_frame_link.h"
#include "tests/support/corpus_manifest.h"
#include "tests/support/layer_listing.h"
#include "tests/support/library_reading.h"
#include "tests/support/peer_dxf_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/whole_file.h"

// Files as other programs write them (tests/files/fixtures): each opens,
// with every repair counted and told, and saves as DXF that opens again
// with nothing left to repair and that an independent reader audits clean.

namespace {

std::string CountsText(const FcSkippedRecords& counts) {
  std::string text;
  for (const auto& [kind, count] : counts) text += kind + ":" + std::to_string(count) + " ";
  return text.empty() ? "-" : text;
}

FcOpenResult OpenTellingHistory(FcGraph& graph, const std::string& path, std::vector<std::string>& lines) {
  RecordingFrameLink link;
  SetFrameLink(&link);
  std::uint8_t anySkipped = 0;
  const FcOpenResult result = OpenDrawing(graph, path, false, &anySkipped);
  SetFrameLink(nullptr);
  lines = link.HistoryLines();
  return result;
}

bool ToldRepairs(const std::vector<std::string>& lines, int total) {
  const std::string start = "Repaired " + std::to_string(total) + (total == 1 ? " value " : " values ");
  return std::any_of(lines.begin(), lines.end(), [&start](const std::string& line) { return line.starts_with(start); });
}

const FcEntitySets& ModelSpaceOf(const FcGraph& graph) {
  return graph.GetBlockList().FindByName("*Model_Space")->GetEntities();
}

// The block each reference of model space finds.
std::string ReferencedBlocks(const FcGraph& graph) {
  std::string text;
  for (const FcEntity* entity : ModelSpaceOf(graph)) {
    const FcBlock* block = entity->GetReferencedBlock();
    if (entity->GetRecordName() == "INSERT") text += (block != nullptr ? block->GetName() : "none") + " ";
  }
  return text;
}

// The reference of block TAG first in model space, its attribute after it.
void ExpectTagReferenceWithItsAttribute(const FcGraph& graph) {
  EXPECT_EQ(ReferencedBlocks(graph), "TAG ");
  const auto* attribute = dynamic_cast<const FcAttribute*>(ModelSpaceOf(graph).GetAt(1));
  ASSERT_NE(attribute, nullptr);
  EXPECT_EQ(attribute->GetTag() + "=" + attribute->GetText(), "NUMBER=A-17");
}

struct PeerFile {
  const char* file;
  const char* entities;  // DrawingEntities
  const char* skipped;
  const char* repaired;
  std::function<void(const FcGraph&)> check;
};

const PeerFile kPeerFiles[] = {
    // LibreCAD 2.2 names the dimension style's text style in group 340 and
    // leaves the leader arrow's 341 empty: the style binds by that name.
    {"librecad_dimstyle_names.dxf", "*Model_Space:LINE\n", "-", "DIMSTYLE:2 ",
     [](const FcGraph& graph) {
       const FcDimStyle* style = graph.GetDimStyleList().Find("Standard");
       ASSERT_NE(style, nullptr);
       EXPECT_EQ(style->dimtxsty.str(), "Standard");
       EXPECT_EQ(style->dimtxstyHandle, graph.GetTextStyleList().Find("Standard")->GetHandle());
       EXPECT_EQ(style->dimldrblkHandle, 0u);
     }},
    // dxflib 2.0 gives a linetype neither its element count nor its length:
    // the dashes that follow tell both, and the count they tell is told as
    // a repair.
    {"dxflib_linetypes_without_count.dxf", "*Model_Space:LINE,LINE\n", "-", "LTYPE:2 ",
     [](const FcGraph& graph) {
       const FcLineType* dashed = graph.GetLinetypeList().FindByName("DASHED");
       ASSERT_NE(dashed, nullptr);
       ASSERT_EQ(dashed->GetElementCount(), 2);
       EXPECT_EQ(dashed->GetElement(1), -6.35);
       EXPECT_EQ(graph.GetLayerList().FindByName("Hidden")->GetLinetype(), dashed);
       EXPECT_EQ(ModelSpaceOf(graph).GetAt(1)->GetLinetype(), graph.GetLinetypeList().FindByName("DOT"));
     }},
    // LibreCAD's dxflib 2.0 ends its header before the paper limits, which
    // follow a stray ENDSEC, and gives layers the colours 0 and 256, which
    // no layer takes: the limits are read, so that the drawing prints on
    // its own paper, the layers are white, and each repair is told.
    {"librecad_limits_after_endsec.dxf", "*Model_Space:LINE,LINE\n", "-", "ENDSEC:1 LAYER:2 ",
     [](const FcGraph& graph) {
       const FcSystemVar& vars = graph.GetSysVars();
       EXPECT_EQ(vars.limmax, (FcPoint2d{420.0, 297.0}));
       EXPECT_EQ(vars.PaperLimMax(), (FcPoint2d{420.0, 297.0}));
       EXPECT_EQ(graph.GetLayerList().FindByName("0")->GetColor(), 7);
       EXPECT_EQ(graph.GetLayerList().FindByName("Hidden")->GetColor(), 7);
     }},
    // LightWave writes a header of a few variables without the release,
    // and LibreCAD's pattern drawings an empty one.
    {"lightwave_header_without_release.dxf", "*Model_Space:3DFACE,LINE\n", "-", "-", nullptr},
    {"librecad_pattern_empty_header.dxf", "*Model_Space:LINE,LINE\n", "-", "-", nullptr},
    // No header, and tables in the layout before release 13.
    {"simple_writer_old_layout_tables.dxf", "*Model_Space:LINE,TEXT\n", "-", "-",
     [](const FcGraph& graph) {
       EXPECT_EQ(ModelSpaceOf(graph).GetAt(0)->GetLayer()->GetColor(), 1);
       const auto* text = dynamic_cast<const FcText*>(ModelSpaceOf(graph).GetAt(1));
       ASSERT_NE(text, nullptr);
       EXPECT_EQ(text->GetStyleName(), "NOTES");
       EXPECT_NE(graph.GetTextStyleList().Find("NOTES"), nullptr);
     }},
    {"last_eof_missing.dxf", "*Model_Space:LINE\n", "-", "EOF:1 ", nullptr},
    // "Door" and "DOOR" both stay, each with its references; the block
    // without a record gets one, the record without a block stays empty.
    {"block_names_and_records_apart.dxf", "*Model_Space:INSERT,INSERT,INSERT,INSERT Door:LINE DOOR0:CIRCLE Window: Gate:LINE\n",
     "-", "BLOCK:1 BLOCK_RECORD:2 ",
     [](const FcGraph& graph) { EXPECT_EQ(ReferencedBlocks(graph), "Door DOOR0 Gate Window "); }},
    // dxflib writes the records it is given, names that differ only in
    // case among them. The second of "Wall" and "WALL", "Dash" and "DASH",
    // "Note" and "NOTE", "Plan" and "PLAN" takes a name of its own, and
    // what the file names by its spelling, entities, the layer's linetype
    // and the header's current records, stays on it.
    {"dxflib_names_differing_in_case.dxf", "*Model_Space:LINE,LINE,TEXT,LEADER\n", "-",
     "DIMSTYLE:1 LAYER:1 LTYPE:1 STYLE:1 ",
     [](const FcGraph& graph) {
       const FcLayer* wall = graph.GetLayerList().FindByHandle(0x11);
       const FcLayer* upperWall = graph.GetLayerList().FindByHandle(0x12);
       const FcLineType* dash = graph.GetLinetypeList().FindByHandle(0x17);
       const FcLineType* upperDash = graph.GetLinetypeList().FindByHandle(0x18);
       ASSERT_TRUE(wall != nullptr && upperWall != nullptr && dash != nullptr && upperDash != nullptr);
       const FcEntitySets& entities = ModelSpaceOf(graph);
       ASSERT_EQ(entities.GetCount(), 4);
       EXPECT_EQ(entities.GetAt(0)->GetLayer(), upperWall);
       EXPECT_EQ(entities.GetAt(0)->GetLinetype(), upperDash);
       EXPECT_EQ(entities.GetAt(1)->GetLayer(), wall);
       EXPECT_EQ(entities.GetAt(1)->GetLinetype(), dash);
       EXPECT_EQ(wall->GetLinetype(), dash);
       EXPECT_EQ(upperWall->GetLinetype(), upperDash);
       const auto* text = dynamic_cast<const FcText*>(entities.GetAt(2));
       ASSERT_NE(text, nullptr);
       EXPECT_EQ(text->GetStyleName(), graph.GetTextStyleList().FindByHandle(0x22)->GetName());
       const auto* leader = dynamic_cast<const FcLeader*>(entities.GetAt(3));
       ASSERT_NE(leader, nullptr);
       EXPECT_EQ(leader->GetDimStyle(), graph.GetDimStyleList().FindByHandle(0x29));
       EXPECT_EQ(graph.GetCurrentLayer(), upperWall);
       EXPECT_EQ(graph.GetCurrentLinetype(), upperDash);
       EXPECT_EQ(graph.GetCurrentTextStyle(), graph.GetTextStyleList().FindByHandle(0x22));
       EXPECT_EQ(graph.GetCurrentDimStyle(), graph.GetDimStyleList().FindByHandle(0x29));
     }},
    // The paper-space flag after the line's own subclass marker puts it in
    // paper space, whose entities the drawing does not keep.
    {"paper_space_flag_after_marker.dxf", "*Model_Space:LINE\n", "LINE IN PAPER SPACE:1 ", "-", nullptr},
    // A block reference with attributes, their SEQEND naming no subclass
    // as nothing else does.
    {"simple_writer_attributes.dxf", "*Model_Space:INSERT,ATTRIB,SEQEND,LINE TAG:CIRCLE,ATTDEF\n", "-", "-",
     ExpectTagReferenceWithItsAttribute},
    // Records with subclass markers but no handle take new ones past every
    // handle of the file; the one with a handle keeps it.
    {"script_entities_without_handles.dxf", "*Model_Space:LINE,CIRCLE,TEXT\n", "-", "-",
     [](const FcGraph& graph) {
       const FcEntitySets& entities = ModelSpaceOf(graph);
       ASSERT_EQ(entities.GetCount(), 3);
       EXPECT_EQ(entities.GetAt(1)->GetHandle(), 0x2Fu);
       EXPECT_GT(entities.GetAt(0)->GetHandle(), 0x2Fu);
       EXPECT_GT(entities.GetAt(2)->GetHandle(), 0x2Fu);
       EXPECT_NE(entities.GetAt(0)->GetHandle(), entities.GetAt(2)->GetHandle());
       EXPECT_EQ(entities.GetAt(0)->GetLayerName().str(), "Walls");
     }},
    // A record of another kind inside a table, known or not, is passed
    // over as other readers pass it; the records around it stay.
    {"records_of_another_kind_in_tables.dxf", "*Model_Space:LINE\n", "-", "FOO:1 LAYER:1 LTYPE:1 ",
     [](const FcGraph& graph) {
       const std::string names = TableRecordNames(graph);
       EXPECT_TRUE(names.starts_with("LAYER 0 WALLS\nLTYPE BYBLOCK BYLAYER CONTINUOUS\n")) << names;
       EXPECT_NE(names.find("APPID ACAD\n"), std::string::npos) << names;
       const FcLayer* walls = graph.GetLayerList().FindByName("Walls");
       ASSERT_NE(walls, nullptr);
       EXPECT_EQ(walls->GetColor(), 3);
       EXPECT_EQ(ModelSpaceOf(graph).GetAt(0)->GetLayer(), walls);
       EXPECT_EQ(graph.GetViewportList().GetActive().GetHandle(), 0x23u);
     }},
    // Libraries that write their tables, or the tables' records, without
    // handles: each takes a handle of its own, and what names it finds it.
    {"library_tables_without_handles.dxf", "*Model_Space:LINE,INSERT,TEXT Bolt:CIRCLE\n", "-", "-",
     [](const FcGraph& graph) {
       const FcLayer* walls = graph.GetLayerList().FindByName("Walls");
       ASSERT_NE(walls, nullptr);
       EXPECT_EQ(walls->GetLinetype(), graph.GetLinetypeList().FindByName("Dashed"));
       EXPECT_EQ(ModelSpaceOf(graph).GetAt(0)->GetLayer(), walls);
       EXPECT_EQ(ReferencedBlocks(graph), "Bolt ");
       const auto* text = dynamic_cast<const FcText*>(ModelSpaceOf(graph).GetAt(2));
       ASSERT_NE(text, nullptr);
       EXPECT_EQ(text->GetStyleName(), "Notes");
       EXPECT_NE(graph.GetLayerList().GetHandle(), 0u);
       EXPECT_NE(graph.GetLinetypeList().GetHandle(), 0u);
       EXPECT_NE(walls->GetHandle(), 0u);
       EXPECT_NE(walls->GetHandle(), graph.GetLayerList().FindByName("0")->GetHandle());
     }},
    // Hand-made files give a table's head no more than its name and count:
    // the block records and the dimension style under such heads keep the
    // handles the file gives them.
    {"hand_made_block_records_under_a_bare_head.dxf", "*Model_Space:LINE\n", "-", "-",
     [](const FcGraph& graph) {
       const FcBlockList& blocks = graph.GetBlockList();
       ASSERT_EQ(blocks.GetBlockCount(), 2);
       EXPECT_EQ(blocks.FindByName("*Model_Space")->GetHandle(), 0x1Fu);
       EXPECT_EQ(blocks.FindByName("*Paper_Space")->GetHandle(), 0x1Bu);
       EXPECT_NE(blocks.GetHandle(), 0u);
       const FcDimStyle* style = graph.GetDimStyleList().Find("Standard");
       ASSERT_NE(style, nullptr);
       EXPECT_EQ(style->GetHandle(), 0x27u);
       EXPECT_EQ(style->dimasz, 2.5);
       EXPECT_EQ(ModelSpaceOf(graph).GetAt(0)->GetHandle(), 0x30u);
     }},
    // Mechanical programs give a spline its control points without knots:
    // they are the clamped uniform ones of its degree.
    {"mechanical_splines_without_knots.dxf", "*Model_Space:SPLINE,SPLINE\n", "-", "-",
     [](const FcGraph& graph) {
       std::string read;
       for (const FcEntity* entity : ModelSpaceOf(graph)) {
         const auto* spline = dynamic_cast<const FcSPline*>(entity);
         ASSERT_NE(spline, nullptr);
         read += "degree " + std::to_string(spline->GetDegree()) + " knots";
         for (const double knot : spline->GetKnots()) read += " " + std::to_string(static_cast<int>(knot));
         read += "; ";
       }
       EXPECT_EQ(read, "degree 3 knots 0 0 0 0 1 2 2 2 2; degree 2 knots 0 0 0 1 1 1; ");
     }},
    // Attributes after a block reference that does not say they follow are
    // still its own, and saved with it.
    {"script_attributes_without_follow_flag.dxf", "*Model_Space:INSERT,ATTRIB,SEQEND,LINE TAG:ATTDEF\n", "-", "-",
     ExpectTagReferenceWithItsAttribute},
    // A converter that leaves out its blocks' ENDBLK: the next BLOCK or the
    // section's end ends each, and the blocks keep what they held.
    {"converter_block_without_endblk.dxf", "*Model_Space:INSERT,INSERT Bolt:CIRCLE Nut:LINE\n", "-", "ENDBLK:2 ",
     [](const FcGraph& graph) { EXPECT_EQ(ReferencedBlocks(graph), "Bolt Nut "); }},
    // A hatch that counts seed points it does not give: the count is a
    // hint, and the record after the hatch is its own.
    {"mechanical_hatch_seeds_counted_not_given.dxf", "*Model_Space:HATCH,LINE\n", "-", "-", nullptr},
    // A script that counts loops, vertices, edges, boundary objects,
    // pattern lines and dashes other than it gives them: the groups tell
    // where each ends, every hatch keeps what it gave, and each count its
    // groups belie is told as a repair.
    {"script_hatch_counts_belied.dxf", "*Model_Space:HATCH,HATCH,HATCH,HATCH,LINE\n", "-", "HATCH:8 ",
     [](const FcGraph& graph) {
       std::string read;
       for (const FcEntity* entity : ModelSpaceOf(graph)) {
         const auto* hatch = dynamic_cast<const FcHatch*>(entity);
         if (hatch == nullptr) continue;
         for (const auto& loop : hatch->GetLoops().GetLoops()) {
           const auto* polyline = dynamic_cast<const FcPLineEdge*>(loop.get());
           const auto* edges = dynamic_cast<const FcOtherEdge*>(loop.get());
           if (polyline != nullptr) read += "vertices " + std::to_string(polyline->GetVertices().size()) + " ";
           if (edges != nullptr) read += "edges " + std::to_string(edges->GetEdges().size()) + " ";
         }
         for (const FcHPLine& line : hatch->GetPattern().GetLines()) {
           read += "dashes " + std::to_string(line.dashCount) + " ";
         }
         read += "seeds " + std::to_string(hatch->GetSeedPoints().size()) + "; ";
       }
       EXPECT_EQ(read,
                 "vertices 4 seeds 0; vertices 4 edges 4 seeds 0; vertices 4 seeds 0; "
                 "vertices 4 dashes 2 dashes 0 seeds 1; ");
     }},
    // A script that counts vertices, control and fit points and dashes
    // other than it gives them: each record keeps what it gave, and each
    // count its groups belie is told as a repair, as is the dimension style
    // made for the leader that names one the file lacks.
    {"script_counts_belied.dxf", "*Model_Space:LWPOLYLINE,SPLINE,LEADER\n", "-",
     "DIMSTYLE:1 LEADER:1 LTYPE:1 LWPOLYLINE:1 SPLINE:2 ",
     [](const FcGraph& graph) {
       const FcEntitySets& entities = ModelSpaceOf(graph);
       ASSERT_EQ(entities.GetCount(), 3);
       const auto* polyline = dynamic_cast<const FcPolyline*>(entities.GetAt(0));
       const auto* spline = dynamic_cast<const FcSPline*>(entities.GetAt(1));
       const auto* leader = dynamic_cast<const FcLeader*>(entities.GetAt(2));
       ASSERT_TRUE(polyline != nullptr && spline != nullptr && leader != nullptr);
       EXPECT_EQ(polyline->GetVertexCount(), 4);
       EXPECT_EQ(spline->GetControlPoints().size(), 5u);
       EXPECT_EQ(spline->GetKnots().size(), 9u);
       EXPECT_EQ(leader->GetVertexCount(), 3);
       EXPECT_EQ(graph.GetLinetypeList().FindByName("Dashed")->GetElementCount(), 2);
     }},
    // ezdxf's quick writer gives 3D polylines, polyface meshes and meshes
    // no subclass markers, as it gives its other records.
    {"r12writer_3d_polylines.dxf", "*Model_Space:POLYLINE,POLYLINE,POLYLINE\n", "-", "-",
     [](const FcGraph& graph) {
       std::string read;
       for (const FcEntity* entity : ModelSpaceOf(graph)) {
         const auto* polyline = dynamic_cast<const FcPolyline3d*>(entity);
         ASSERT_NE(polyline, nullptr);
         read += entity->GetLayerName().str() + " flags " + std::to_string(polyline->GetFlags()) + " vertices " +
                 std::to_string(polyline->GetVertexCount()) + "; ";
       }
       EXPECT_EQ(read, "Path flags 9 vertices 3; Faces flags 64 vertices 5; Mesh flags 16 vertices 4; ");
     }},
    // A script that writes what its numbers held: a coordinate or height
    // that is no finite number leaves that record out, in a block as in
    // model space, and the rest opens; a record of an unknown kind with
    // such a value is passed over as well.
    {"script_records_their_readers_refuse.dxf", "*Model_Space:LINE,INSERT,CIRCLE Bolt:CIRCLE\n",
     "LINE:2 LWPOLYLINE:1 POINT:1 SCRIPTMARK:1 TEXT:1 ", "-",
     [](const FcGraph& graph) {
       EXPECT_EQ(ModelSpaceOf(graph).GetAt(0)->GetLayerName().str(), "Walls");
       EXPECT_EQ(ReferencedBlocks(graph), "Bolt ");
     }},
    // A script that copies entities with the handles they had: the first
    // keeps the handle, each copy takes one of its own.
    {"script_handles_copied.dxf", "*Model_Space:LINE,LINE,CIRCLE\n", "-", "CIRCLE:1 LINE:1 ",
     [](const FcGraph& graph) {
       const FcEntitySets& entities = ModelSpaceOf(graph);
       ASSERT_EQ(entities.GetCount(), 3);
       EXPECT_EQ(entities.GetAt(0)->GetHandle(), 0x2Au);
       EXPECT_EQ(graph.GetLayerList().FindByName("Walls")->GetHandle(), 0x10u);
       for (const int copy : {1, 2}) {
         EXPECT_NE(entities.GetAt(copy)->GetHandle(), 0x2Au);
         EXPECT_NE(entities.GetAt(copy)->GetHandle(), 0x10u);
       }
       EXPECT_NE(entities.GetAt(1)->GetHandle(), entities.GetAt(2)->GetHandle());
     }},
    // Attributes that the next record ends instead of a SEQEND get one, and
    // a reference that says attributes follow when none do no longer says
    // so: saved as they were read, the file's sequences were left open.
    {"script_attributes_without_seqend.dxf", "*Model_Space:INSERT,ATTRIB,SEQEND,LINE,INSERT,CIRCLE TAG:ATTDEF\n", "-",
     "-",
     [](const FcGraph& graph) {
       EXPECT_EQ(ReferencedBlocks(graph), "TAG TAG ");
       const auto* attribute = dynamic_cast<const FcAttribute*>(ModelSpaceOf(graph).GetAt(1));
       ASSERT_NE(attribute, nullptr);
       EXPECT_EQ(attribute->GetTag() + "=" + attribute->GetText(), "NUMBER=A-17");
       EXPECT_EQ(ModelSpaceOf(graph).GetAt(2)->GetLayer(), ModelSpaceOf(graph).GetAt(0)->GetLayer());
       EXPECT_EQ(ModelSpaceOf(graph).GetAt(4)->GetEntitiesFollow(), 0);
     }},
    // A converter that leaves out its tables' ENDTAB: the next table, or
    // the section's end, ends each, and the tables keep their records.
    {"converter_tables_without_endtab.dxf", "*Model_Space:LINE\n", "-", "ENDTAB:2 ",
     [](const FcGraph& graph) {
       const FcLayer* walls = graph.GetLayerList().FindByName("Walls");
       ASSERT_NE(walls, nullptr);
       EXPECT_EQ(walls->GetLinetype(), graph.GetLinetypeList().FindByName("Dashed"));
       EXPECT_EQ(ModelSpaceOf(graph).GetAt(0)->GetLayer(), walls);
     }},
    // Records a converter writes between its blocks belong to none: they
    // are passed over and counted, and the blocks around them stay.
    {"converter_records_between_blocks.dxf", "*Model_Space:INSERT,INSERT Bolt:CIRCLE Nut:LINE\n", "ENDBLK:1 LINE:1 ", "-",
     [](const FcGraph& graph) { EXPECT_EQ(ReferencedBlocks(graph), "Bolt Nut "); }},
    // A table record its reader refuses (a text style whose height is no
    // finite number) is left out; the text that names it finds the style
    // made in its place.
    {"script_table_records_their_readers_refuse.dxf", "*Model_Space:LINE,TEXT\n", "STYLE:1 ", "STYLE:1 ",
     [](const FcGraph& graph) {
       const auto* text = dynamic_cast<const FcText*>(ModelSpaceOf(graph).GetAt(1));
       ASSERT_NE(text, nullptr);
       EXPECT_EQ(text->GetStyleName(), "Notes");
       EXPECT_NE(graph.GetTextStyleList().Find("Notes"), nullptr);
       EXPECT_EQ(ModelSpaceOf(graph).GetAt(0)->GetLayer(), graph.GetLayerList().FindByName("Walls"));
     }},
    // A library that numbers each table's records from the same start: a
    // record whose handle a record before it has takes a new one, for
    // nothing names it by handle, and keeps what the file gave it.
    {"library_records_numbered_per_table.dxf", "*Model_Space:LINE,TEXT\n", "-", "LAYER:2 STYLE:1 ",
     [](const FcGraph& graph) {
       const FcLayer* walls = graph.GetLayerList().FindByName("Walls");
       const FcLineType* dashed = graph.GetLinetypeList().FindByName("Dashed");
       ASSERT_TRUE(walls != nullptr && dashed != nullptr);
       EXPECT_EQ(walls->GetColor(), 3);
       EXPECT_EQ(walls->GetLinetype(), dashed);
       EXPECT_EQ(dashed->GetElementCount(), 2);
       EXPECT_EQ(ModelSpaceOf(graph).GetAt(0)->GetLayer(), walls);
       EXPECT_EQ(graph.GetLayerList().FindByHandle(walls->GetHandle()), walls);
       EXPECT_EQ(graph.GetLinetypeList().FindByHandle(dashed->GetHandle()), dashed);
       const auto* text = dynamic_cast<const FcText*>(ModelSpaceOf(graph).GetAt(1));
       ASSERT_NE(text, nullptr);
       EXPECT_EQ(text->GetStyleName(), "Standard");
     }},
    // A converter that ends none of its sections: the next section, or the
    // end of the file, ends each, and none takes the next one's records.
    {"converter_sections_without_endsec.dxf", "*Model_Space:LINE,INSERT Bolt:CIRCLE\n", "-", "ENDSEC:6 ",
     [](const FcGraph& graph) {
       const FcLayer* walls = graph.GetLayerList().FindByName("Walls");
       ASSERT_NE(walls, nullptr);
       EXPECT_EQ(walls->GetColor(), 3);
       EXPECT_EQ(ModelSpaceOf(graph).GetAt(0)->GetLayer(), walls);
       EXPECT_EQ(ReferencedBlocks(graph), "Bolt ");
       EXPECT_NE(graph.GetNamedObjects().GetAt("ACAD_GROUP"), nullptr);
     }},
    // A script that spells the file's structure in lower case.
    {"script_structure_in_lower_case.dxf", "*Model_Space:LINE\n", "-", "-", nullptr},
    // A record between two sections belongs to none: it is passed over and
    // counted, and the sections around it stay.
    {"converter_record_between_sections.dxf", "*Model_Space:LINE\n", "POINT:1 ", "-",
     [](const FcGraph& graph) {
       EXPECT_EQ(ModelSpaceOf(graph).GetAt(0)->GetLayer(), graph.GetLayerList().FindByName("Walls"));
     }},
    // A converter that leaves an ENDBLK among the entities, ending no
    // block: it is passed over and counted, and the entities after it stay.
    {"converter_endblk_among_entities.dxf", "*Model_Space:INSERT,LINE Bolt:CIRCLE\n", "ENDBLK:1 ", "-",
     [](const FcGraph& graph) { EXPECT_EQ(ReferencedBlocks(graph), "Bolt "); }},
    // A converter that ends its last table with neither ENDTAB nor ENDSEC,
    // going on with the next section: the table and the section end there,
    // and the records of both stay, a layer table's as a viewport's.
    {"converter_table_without_endtab_or_endsec.dxf", "*Model_Space:LINE\n", "-", "ENDSEC:1 ENDTAB:1 ",
     [](const FcGraph& graph) {
       const FcLayer* walls = graph.GetLayerList().FindByName("Walls");
       ASSERT_NE(walls, nullptr);
       EXPECT_EQ(walls->GetColor(), 3);
       EXPECT_EQ(walls->GetLinetype(), graph.GetLinetypeList().FindByName("Dashed"));
       EXPECT_EQ(ModelSpaceOf(graph).GetAt(0)->GetLayer(), walls);
     }},
    {"converter_viewports_without_endtab_or_endsec.dxf", "*Model_Space:LINE\n", "-", "ENDSEC:1 ENDTAB:1 ",
     [](const FcGraph& graph) {
       EXPECT_EQ(graph.GetViewportList().GetActive().GetHandle(), 0x23u);
       EXPECT_EQ(ModelSpaceOf(graph).GetAt(0)->GetLayer(), graph.GetLayerList().FindByName("Walls"));
     }},
    // A comment longer than a group holds is passed over whole: cutting
    // what no record keeps is no repair.
    {"script_long_comment.dxf", "*Model_Space:LINE\n", "-", "-", nullptr},
    // A download that stopped inside the last line's record: the records
    // written whole before it open, the cut one is left out and counted.
    {"download_cut_inside_a_line.dxf", "*Model_Space:LINE,CIRCLE\n", "LINE:1 ", "ENDSEC:1 ",
     [](const FcGraph& graph) { EXPECT_EQ(ModelSpaceOf(graph).GetAt(1)->GetHandle(), 0x2Bu); }},
    // Libraries that write an OBJECTS section with nothing in it.
    {"library_objects_section_empty.dxf", "*Model_Space:LINE\n", "-", "-",
     [](const FcGraph& graph) { EXPECT_NE(graph.GetNamedObjects().GetAt("ACAD_GROUP"), nullptr); }},
    // A dictionary entry named without its handle names nothing: it is
    // dropped, and the dictionary keeps the others.
    {"library_root_dictionary_entry_without_handle.dxf", "*Model_Space:LINE\n", "-", "DICTIONARY:1 ",
     [](const FcGraph& graph) {
       const FcObject* groups = graph.GetNamedObjects().GetAt("ACAD_GROUP");
       ASSERT_NE(groups, nullptr);
       EXPECT_EQ(groups->GetHandle(), 0xDu);
       EXPECT_EQ(graph.GetNamedObjects().GetAt("LOST"), nullptr);
     }},
};

// A saved file and the entities the drawing held.
struct SavedFile {
  std::string path;
  std::string entities;
};

// The library audits each saved file clean and reads the entities the
// drawing held, all read at once.
void ExpectLibraryReadsClean(const std::vector<SavedFile>& savedFiles) {
  if (LibraryDrawings().empty()) return;
  std::vector<std::string> paths;
  for (const SavedFile& file : savedFiles) paths.push_back(file.path);
  const std::map<std::string, LibraryReading> readings = LibraryReadings(paths);
  for (const SavedFile& file : savedFiles) {
    SCOPED_TRACE(file.path);
    EXPECT_EQ(readings.at(file.path).auditErrors, "");
    EXPECT_EQ(readings.at(file.path).entities, file.entities);
  }
}

TEST(PeerDxfFilesTest, EachPeersFileOpensWithItsRepairsToldAndSavesClean) {
  std::vector<std::string> listed;
  for (const PeerFile& peer : kPeerFiles) listed.emplace_back(peer.file);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, PeerDxfFixtures()) << "every fixture has its case";
  TempDir saved;
  std::vector<SavedFile> savedFiles;
  for (const PeerFile& peer : kPeerFiles) {
    SCOPED_TRACE(peer.file);
    FcGraph graph;
    std::vector<std::string> lines;
    ASSERT_EQ(OpenTellingHistory(graph, PeerDxfFixtureDirectory() + peer.file, lines), FcOpenResult::kDone)
        << testing::PrintToString(lines);
    EXPECT_EQ(DrawingEntities(graph), peer.entities);
    EXPECT_EQ(CountsText(graph.GetSkippedRecords()), peer.skipped);
    EXPECT_EQ(CountsText(graph.GetRepairedValues()), peer.repaired);
    int repairs = 0;
    for (const auto& [kind, count] : graph.GetRepairedValues()) repairs += count;
    if (repairs > 0) {
      EXPECT_TRUE(ToldRepairs(lines, repairs));
    }
    if (peer.check) peer.check(graph);
    // Layers are turned off and on, and purged, by the handles they list;
    // references and undo steps find their blocks by handle.
    for (int i = 0; i < graph.GetLayerList().GetCount(); ++i) {
      const auto [listed, on] = LayerListedAndOn(graph, *graph.GetLayerList().GetAt(i));
      EXPECT_EQ(listed, on) << graph.GetLayerList().GetAt(i)->GetName();
    }
    for (int i = 0; i < graph.GetBlockList().GetBlockCount(); ++i) {
      FcBlock* block = graph.GetBlockList().GetAt(i);
      EXPECT_EQ(graph.GetBlockList().FindByHandle(block->GetHandle()), block) << block->GetName();
    }

    const std::string path = saved.path() + peer.file;
    ASSERT_EQ(SaveDrawing(graph, path, FcFileKind::kAsciiDxf, true, false), FcSaveResult::kDone);
    FcGraph again;
    ASSERT_EQ(OpenDrawing(again, path, false, nullptr), FcOpenResult::kDone);
    EXPECT_EQ(DrawingEntities(again), peer.entities);
    EXPECT_EQ(CountsText(again.GetRepairedValues()), "-");
    if (peer.check) peer.check(again);
    savedFiles.push_back({path, peer.entities});
  }
  ExpectLibraryReadsClean(savedFiles);
}

// A file whose data stops inside a record or a section (a copy or download
// that was cut short) opens with every record written whole before the
// cut, the cut one left out and counted, and says that the drawing is not
// the whole file; saved, it is a whole file again.
TEST(PeerDxfFilesTest, FileCutShortOpensWithItsWholeRecordsAndSaysSo) {
  const std::string whole = ReadWholeFile(PeerDxfFixtureDirectory() + "simple_writer_attributes.dxf");
  const auto upTo = [&whole](std::string_view mark, std::size_t past) {
    const std::size_t at = whole.find(mark);
    EXPECT_NE(at, std::string::npos) << mark;
    return whole.substr(0, at + mark.size() + past);
  };
  TempDir dir;
  std::string binary;
  {
    FcGraph graph;
    ASSERT_EQ(OpenDrawing(graph, PeerDxfFixtureDirectory() + "simple_writer_attributes.dxf", false, nullptr),
              FcOpenResult::kDone);
    ASSERT_EQ(SaveDrawing(graph, dir.path() + "whole.bin.dxf", FcFileKind::kBinaryDxf, false, false),
              FcSaveResult::kDone);
    binary = ReadWholeFile(dir.path() + "whole.bin.dxf");
  }
  const std::size_t lastLine = binary.rfind(std::string("LINE\0", 5));
  ASSERT_NE(lastLine, std::string::npos);
  const struct {
    const char* name;
    std::string bytes;
    const char* entities;
    const char* skipped;
  } cuts[] = {
      {"inside a line's value", upTo("  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n", 2),
       "*Model_Space:INSERT,ATTRIB,SEQEND TAG:CIRCLE,ATTDEF\n", "LINE:1 "},
      {"between two lines of a record", upTo("  0\nLINE\n", 0), "*Model_Space:INSERT,ATTRIB,SEQEND TAG:CIRCLE,ATTDEF\n",
       "LINE:1 "},
      {"inside a record's name", upTo("  0\nLI", 0), "*Model_Space:INSERT,ATTRIB,SEQEND TAG:CIRCLE,ATTDEF\n", "-"},
      // The reference that says attributes follow keeps none.
      {"inside an attribute", upTo("  0\nATTRIB\n  8\n0\n", 4), "*Model_Space:INSERT TAG:CIRCLE,ATTDEF\n", "ATTRIB:1 "},
      // The block ends there, and model space has nothing.
      {"inside a block", upTo("  0\nATTDEF\n", 6), "*Model_Space: TAG:CIRCLE\n", "ATTDEF:1 "},
      {"inside a section's name", upTo("  0\nSECTION\n  2\nENTI", 0), "*Model_Space: TAG:CIRCLE,ATTDEF\n", "-"},
      {"binary, inside a line", binary.substr(0, lastLine + 20), "*Model_Space:INSERT,ATTRIB,SEQEND TAG:CIRCLE,ATTDEF\n",
       "LINE:1 "},
  };
  std::vector<SavedFile> savedFiles;
  for (const auto& cut : cuts) {
    SCOPED_TRACE(cut.name);
    const std::string path = dir.path() + "cut.dxf";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << cut.bytes;
    FcGraph graph;
    std::string failure;
    RecordingFrameLink link;
    SetFrameLink(&link);
    const FcOpenResult opened = OpenDrawing(graph, path, false, nullptr, nullptr, &failure);
    SetFrameLink(nullptr);
    ASSERT_EQ(opened, FcOpenResult::kDone) << failure;
    EXPECT_TRUE(graph.WasReadCutShort());
    const std::vector<std::string> lines = link.HistoryLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), kCutShortDrawingMessage), lines.end())
        << testing::PrintToString(lines);
    EXPECT_EQ(DrawingEntities(graph), cut.entities);
    EXPECT_EQ(CountsText(graph.GetSkippedRecords()), cut.skipped);

    const std::string saved = dir.path() + "saved" + std::to_string(savedFiles.size()) + ".dxf";
    ASSERT_EQ(SaveDrawing(graph, saved, FcFileKind::kAsciiDxf, true, false), FcSaveResult::kDone);
    FcGraph again;
    ASSERT_EQ(OpenDrawing(again, saved, false, nullptr), FcOpenResult::kDone);
    EXPECT_FALSE(again.WasReadCutShort());
    EXPECT_EQ(DrawingEntities(again), cut.entities);
    savedFiles.push_back({saved, cut.entities});
  }
  ExpectLibraryReadsClean(savedFiles);
}

}  // namespace
