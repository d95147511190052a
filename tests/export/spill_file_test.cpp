#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "export/deflate_blocks.h"
#include "export/spill_file.h"
#include "tests/support/export_test_support.h"

namespace {

std::string ReadBack(FcSpillFile& spill, const FcSpillExtent& extent) {
  std::string bytes;
  EXPECT_TRUE(spill.Read(extent, [&bytes](const std::uint8_t* piece, std::size_t n) {
    bytes.append(reinterpret_cast<const char*>(piece), n);
  }));
  return bytes;
}

// Runs appended from several threads at once each read back as they were
// written, a run longer than one read piece among them; the file has no
// name in its folder, before and after.
TEST(SpillFileTest, RunsAppendedFromSeveralThreadsReadBackWhole) {
  ScratchFolder folder;
  std::shared_ptr<FcSpillFile> spill = FcSpillFile::Create(folder.Path().string());
  ASSERT_NE(spill, nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
  constexpr int kThreads = 4;
  constexpr int kRuns = 50;
  const auto runOf = [](int thread, int run) {
    const std::size_t length = run == kRuns - 1 ? (std::size_t{5} << 19) + 7 : 1 + (run * 37) % 300;
    return std::string(length, static_cast<char>('a' + thread)) + std::to_string(run);
  };
  std::vector<std::vector<FcSpillExtent>> extents(kThreads, std::vector<FcSpillExtent>(kRuns));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int r = 0; r < kRuns; ++r) {
        const std::string run = runOf(t, r);
        EXPECT_TRUE(spill->Append(run.data(), run.size(), extents[t][r]));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    for (int r = 0; r < kRuns; ++r) EXPECT_EQ(ReadBack(*spill, extents[t][r]), runOf(t, r)) << t << " " << r;
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(SpillFileTest, NoFileInAFolderThatIsNotThere) {
  ScratchFolder folder;
  EXPECT_EQ(FcSpillFile::Create(folder.File("missing")), nullptr);
}

// With a spill file the compressed blocks leave memory as they are made:
// however many are added, none is held, and each inflates from the file
// to the bytes added, as the blocks kept in memory do.
TEST(SpillFileTest, DeflateBlocksSpilledHoldNoneInMemory) {
  ScratchFolder folder;
  std::shared_ptr<FcSpillFile> spill = FcSpillFile::Create(folder.Path().string());
  ASSERT_NE(spill, nullptr);
  FcDeflateBlocks kept;
  FcDeflateBlocks spilled(spill);
  std::vector<std::string> added;
  for (int i = 0; i < 40; ++i) added.push_back(std::string(1000 + i * 5000, static_cast<char>('0' + i % 10)) + "S ");
  for (const std::string& bytes : added) {
    EXPECT_TRUE(kept.AddBlock(bytes.data(), bytes.size()));
    EXPECT_TRUE(spilled.AddBlock(bytes.data(), bytes.size()));
  }
  EXPECT_FALSE(spilled.Failed());
  EXPECT_EQ(spilled.InputSize(), kept.InputSize());
  EXPECT_TRUE(spilled.Blocks().empty());
  ASSERT_EQ(spilled.SpilledBlocks().size(), added.size());
  ASSERT_EQ(kept.Blocks().size(), added.size());
  for (std::size_t i = 0; i < added.size(); ++i) {
    const std::string fromFile = ReadBack(*spill, spilled.SpilledBlocks()[i]);
    EXPECT_EQ(fromFile, std::string(kept.Blocks()[i].begin(), kept.Blocks()[i].end())) << i;
    EXPECT_EQ(Inflate(fromFile), added[i]) << i;
  }
}

}  // namespace
