#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QStringList>
#include <filesystem>
#include <string>

#include "tests/support/program_window.h"
#include "tests/support/source_paths.h"

namespace {

const QString kSkippedStart = QStringLiteral("Not shown, of kinds this program does not read: ");

QStringList SkippedLines(MainFrame& frame) {
  return frame.HistoryBox().toPlainText().split(QLatin1Char('\n')).filter(kSkippedStart);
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
