#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/graph.h"
#include "files/drawing_file.h"
#include "tests/support/corpus_manifest.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<char> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t FirstDifference(const std::vector<char>& a, const std::vector<char>& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

struct ReproducibleCase {
  const char* file;
  FcFileKind kind;
};

// A file the program wrote, opened and saved again unchanged, comes out
// byte for byte the same. The drawings are those whose reading used to
// take handles it did not need: a text style whose extended data names its
// application before the table of applications (DXF), the control object
// no DXF file carries, and dictionaries whose records were all passed over
// (DWG), which came back empty once and were dropped the next time.
TEST(SaveReproducibleTest, OpeningAndSavingASavedDrawingWritesTheSameBytes) {
  const ReproducibleCase cases[] = {
      {"dxf/ezdxf__bin_dxf_r14.dxf", FcFileKind::kAsciiDxf},
      {"dxf/ezdxf__bin_dxf_r14.dxf", FcFileKind::kBinaryDxf},
      {"dxf/ezdxf__small_r14.dxf", FcFileKind::kAsciiDxf},
      {"dwg/libredwg__2000_Line.dwg", FcFileKind::kDwg},
      {"dwg/ezdxf__tests_test_08_addons_807_1.dwg", FcFileKind::kDwg},
      {"dwg/ezdxf__tests_test_08_addons_807_1.dwg", FcFileKind::kAsciiDxf},
  };
  const std::string directory = CorpusDirectory();
  TempDir dir;
  for (const ReproducibleCase& test : cases) {
    SCOPED_TRACE(std::string(test.file) + " as kind " + std::to_string(static_cast<int>(test.kind)));
    FcGraph original;
    ASSERT_EQ(OpenDrawing(original, directory + "/" + test.file, false, nullptr), FcOpenResult::kDone);
    const std::string first = dir.path() + "first";
    const std::string second = dir.path() + "second";
    ASSERT_EQ(SaveDrawing(original, first, test.kind, true, false), FcSaveResult::kDone);
    FcGraph reopened;
    ASSERT_EQ(OpenDrawing(reopened, first, false, nullptr), FcOpenResult::kDone);
    ASSERT_EQ(SaveDrawing(reopened, second, test.kind, true, false), FcSaveResult::kDone);
    const std::vector<char> once = Bytes(first);
    const std::vector<char> twice = Bytes(second);
    EXPECT_TRUE(once == twice) << "sizes " << once.size() << " and " << twice.size() << ", first difference at "
                               << FirstDifference(once, twice);
  }
}

}  // namespace
