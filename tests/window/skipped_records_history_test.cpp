#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QStringList>
#include <filesystem>
#include <string>

#include "database/class_list.h"
#include "tests/support/program_window.h"
#include "tests/support/source_paths.h"
#include "window/skipped_records_line.h"

namespace {

const QString kSkippedStart = QStringLiteral("Not shown, of kinds this program does not read: ");

QStringList SkippedLines(MainFrame& frame) {
  return frame.HistoryBox().toPlainText().split(QLatin1Char('\n')).filter(kSkippedStart);
}

// Only what would have been drawn is told: a kind of the drawing's classes
// by the class's entity flag, any other by its standard name.
TEST(SkippedRecordsLineTest, NamesEachDrawnKindWithItsCountInOneLine) {
  FcClassList classes;
  classes.Add("ACAD_TABLE", "AcDbTable", "ObjectDBX Classes", 1025, 0, 1);
  classes.Add("SCALE", "AcDbScale", "ObjectDBX Classes", 1153, 0, 0);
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

using SkippedRecordsHistoryTest = ProgramWindowTest;

// A real drawing with a table, a multiline, solids and a region says what
// it lost in one history line; one that lost nothing says nothing.
TEST_F(SkippedRecordsHistoryTest, AnOpenTellsTheKindsItPassedOverAndOnlyThen) {
  const struct {
    std::string file;
    QStringList kinds;
  } cases[] = {
      {"/dwg/libredwg__2000_TS1.dwg", {QStringLiteral("1 ACAD_TABLE"), QStringLiteral("1 MLINE")}},
      {"/dxf/libredwg__2000_TS1.dxf", {QStringLiteral("1 ACAD_TABLE"), QStringLiteral("1 MLINE"),
                                       QStringLiteral("1 REGION"), QStringLiteral("1 3DSOLID")}},
      // Paper space is named alike whichever form the drawing was read from.
      {"/dwg/libredwg__example_2000.dwg", {QStringLiteral("2 VIEWPORT IN PAPER SPACE")}},
      {"/dxf/libredwg__example_2000.dxf", {QStringLiteral("2 VIEWPORT IN PAPER SPACE")}},
      {"/dwg/libredwg__sample_2000.dwg", {}},
      {"/dxf/libredwg__sample_2000.dxf", {}},
  };
  for (const auto& c : cases) {
    MainFrame& frame = Start({QString::fromStdString(KovraCorpusDir() + c.file)});
    const QStringList lines = SkippedLines(frame);
    if (c.kinds.isEmpty()) {
      EXPECT_TRUE(lines.isEmpty()) << c.file << ": " << lines.join('\n').toStdString();
    } else {
      ASSERT_EQ(lines.size(), 1) << c.file << ": " << frame.HistoryBox().toPlainText().toStdString();
      for (const QString& kind : c.kinds) EXPECT_TRUE(lines.front().contains(kind)) << c.file << ": " << kind.toStdString();
      const std::filesystem::path file(c.file);
      KeepPicture(frame, QString::fromStdString("skipped_" + file.stem().string() + file.extension().string().substr(1) + ".png"));
    }
    frame_.reset();
  }
}

}  // namespace
