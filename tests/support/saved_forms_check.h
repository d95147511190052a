#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/graph.h"
#include "files/drawing_file.h"
#include "tests/support/dwg_crc_check.h"
#include "tests/support/library_reading.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

// Saves the drawing in every form a drawing opens from (ASCII DXF, binary
// DXF, DWG), with or without the purge a user's save does, and opens each
// file again: the reopened drawing's text must be the expected one, a DXF
// file must read the same to the library script's command (which audits
// it first), and every CRC of a DWG file must hold.
inline void ExpectEverySavedFormReads(FcGraph& graph, bool purge, const std::function<std::string(FcGraph&)>& text,
                                      const std::string& libraryCommand, const std::string& expected) {
  TempDir folder;
  const struct Form {
    const char* file;
    FcFileKind kind;
  } forms[] = {
      {"saved.dxf", FcFileKind::kAsciiDxf},
      {"saved_bin.dxf", FcFileKind::kBinaryDxf},
      {"saved.dwg", FcFileKind::kDwg},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.file);
    const std::string path = folder.path() + form.file;
    ASSERT_EQ(SaveDrawing(graph, path, form.kind, purge, false), FcSaveResult::kDone);
    FcGraph reopened;
    ASSERT_EQ(OpenDrawing(reopened, path, false, nullptr), FcOpenResult::kDone);
    EXPECT_EQ(text(reopened), expected);
    if (form.kind == FcFileKind::kDwg) {
      std::ifstream in(path, std::ios::binary);
      const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      EXPECT_EQ(DwgCrcFaults(bytes), std::vector<std::string>{});
      continue;
    }
    const CommandResult read =
        RunCommand("/usr/bin/python3 '" + LibraryScript() + "' " + libraryCommand + " '" + path + "'");
    EXPECT_EQ(read.status, 0) << read.output;
    EXPECT_EQ(read.output, expected);
  }
}
