#include <gtest/gtest.h>

#include "database/class_list.h"
#include "files/skipped_records_line.h"

namespace {

// A class whose records are entities and one whose records are objects.
void AddTableAndScaleClasses(FcClassList& classes) {
  classes.Add("ACAD_TABLE", "AcDbTable", "ObjectDBX Classes", 1025, 0, 1);
  classes.Add("SCALE", "AcDbScale", "ObjectDBX Classes", 1153, 0, 0);
}

// Only what would have been drawn is told: a kind of the drawing's classes
// by the class's entity flag, any other by its standard name.
TEST(SkippedRecordsLineTest, NamesEachDrawnKindWithItsCountInOneLine) {
  FcClassList classes;
  AddTableAndScaleClasses(classes);
  const struct {
    FcSkippedRecords skipped;
    const char* line;
  } cases[] = {
      {{}, ""},
      {{{"XRECORD", 57}, {"SCALE", 17}}, ""},
      {{{"MLINE", 1}, {"XRECORD", 2}}, "Not shown, of kinds this program does not read: 1 MLINE"},
      {{{"REGION", 2}, {"ACAD_TABLE", 1}, {"SCALE", 4}, {"3DSOLID", 3}},
       "Not shown, of kinds this program does not read: 3 3DSOLID, 1 ACAD_TABLE, 2 REGION"},
      // Paper space is not kept, whatever its entities' kinds.
      {{{"LINE IN PAPER SPACE", 2}, {"SCALE IN PAPER SPACE", 1}, {"XRECORD", 2}},
       "Not shown, of kinds this program does not read: 2 LINE IN PAPER SPACE, 1 SCALE IN PAPER SPACE"},
  };
  for (const auto& c : cases) EXPECT_EQ(SkippedRecordsLine(c.skipped, classes), c.line);
}

// What is not drawn is told apart as objects, by the same test of kinds,
// so that no object is called an entity and no entity an object.
TEST(SkippedRecordsLineTest, TellsTheEntitiesAndTheObjectsApart) {
  FcClassList classes;
  AddTableAndScaleClasses(classes);
  const struct {
    FcSkippedRecords skipped;
    const char* entities;
    const char* objects;
  } cases[] = {
      {{}, "", ""},
      {{{"XRECORD", 23}, {"SCALE", 33}, {"MATERIAL", 3}}, "", "3 MATERIAL, 33 SCALE, 23 XRECORD"},
      {{{"MLINE", 1}, {"XRECORD", 2}, {"ACAD_TABLE", 1}, {"EMPTY", 0}}, "1 ACAD_TABLE, 1 MLINE", "2 XRECORD"},
      {{{"SCALE IN PAPER SPACE", 1}, {"VISUALSTYLE", 3}}, "1 SCALE IN PAPER SPACE", "3 VISUALSTYLE"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SkippedKinds(c.skipped, classes, true), c.entities);
    EXPECT_EQ(SkippedKinds(c.skipped, classes, false), c.objects);
  }
}

}  // namespace
