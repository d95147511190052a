#include <gtest/gtest.h>

#include <libdeflate.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "export/deflate_workspaces.h"
#include "tests/support/export_test_support.h"

namespace {

// What libdeflate's fastest level makes of the bytes given the whole
// bound to write into.
std::string CompressedWhole(const std::string& bytes) {
  const std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> compressor(
      libdeflate_alloc_compressor(1), libdeflate_free_compressor);
  std::string out(libdeflate_zlib_compress_bound(compressor.get(), bytes.size()), '\0');
  out.resize(libdeflate_zlib_compress(compressor.get(), bytes.data(), bytes.size(), out.data(), out.size()));
  return out;
}

std::string Compressed(FcDeflateWorkspaces& workspaces, const std::string& bytes) {
  std::string out;
  EXPECT_TRUE(workspaces.Compress(bytes.data(), bytes.size(), [&out](const std::uint8_t* compressed, std::size_t n) {
    out.assign(compressed, compressed + n);
    return true;
  }));
  return out;
}

// The scratch a workspace first tries holds half of what a block may
// need: a block that does not fit compresses again, and every block comes
// out as the whole bound would have it, one after another in any order.
TEST(DeflateWorkspacesTest, BlocksComeOutAsCompressedIntoTheWholeBound) {
  std::mt19937 random(7);
  std::string noise(300'000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  std::string operators;
  while (operators.size() < 262'144) operators += std::to_string(operators.size() % 9973) + " 15.5 l ";
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"drawn operators", operators},
      {"bytes that do not compress", noise},
      {"a small block after a large one", "h "},
      {"operators again after the scratch grew", operators},
  };
  FcDeflateWorkspaces workspaces(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = Compressed(workspaces, c.bytes);
    EXPECT_EQ(out, CompressedWhole(c.bytes));
    EXPECT_EQ(Inflate(out), c.bytes);
  }
  EXPECT_EQ(workspaces.Made(), 1);
}

// A slice's blocks are each a little longer or shorter than the text
// block size, as the last drawing call before it ends them: the scratch
// is made once for all of them instead of moving to fresh memory for each
// block a few bytes longer than any before.
TEST(DeflateWorkspacesTest, BlocksOfAboutOneSizeShareOneScratch) {
  std::string operators;
  while (operators.size() < 270'000) operators += std::to_string(operators.size() % 9973) + " 15.5 l ";
  FcDeflateWorkspaces workspaces(1);
  for (const std::size_t size : {262'144u, 262'200u, 263'000u, 262'150u, 265'000u, 268'000u}) {
    const std::string block = operators.substr(0, size);
    EXPECT_EQ(Compressed(workspaces, block), CompressedWhole(block)) << size;
  }
  EXPECT_EQ(workspaces.ScratchesMade(), 1);
}

// Made ahead for blocks of a size, the workspaces are all there before any
// block comes and compress blocks of about that size without another
// scratch.
TEST(DeflateWorkspacesTest, MadeAheadTheyNeedNothingMoreForBlocksOfTheirSize) {
  std::string operators;
  while (operators.size() < 270'000) operators += std::to_string(operators.size() % 9973) + " 15.5 l ";
  FcDeflateWorkspaces workspaces(3);
  workspaces.MakeAll(270'000);
  EXPECT_EQ(workspaces.Made(), 3);
  EXPECT_EQ(workspaces.ScratchesMade(), 3);
  for (const std::size_t size : {262'144u, 268'000u, 1'000u}) {
    const std::string block = operators.substr(0, size);
    EXPECT_EQ(Compressed(workspaces, block), CompressedWhole(block)) << size;
  }
  EXPECT_EQ(workspaces.Made(), 3);
  EXPECT_EQ(workspaces.ScratchesMade(), 3);
}

// However many threads compress at once, no more workspaces are ever made
// or alive than the most given; the others wait their turn and none is
// lost. They go with their pool.
TEST(DeflateWorkspacesTest, ThreadsShareNoMoreThanTheMostGiven) {
  constexpr int kThreads = 8;
  constexpr int kBlocks = 12;
  const int aliveBefore = FcDeflateWorkspaces::Alive();
  FcDeflateWorkspaces::RestartMostAliveAtOnce();
  std::vector<std::vector<std::string>> inflated(kThreads);
  {
    FcDeflateWorkspaces workspaces(2);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&workspaces, &inflated, t] {
        for (int b = 0; b < kBlocks; ++b) {
          inflated[t].push_back(Inflate(Compressed(workspaces, std::string(50'000 + t * 1000 + b, 'a' + t))));
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_GE(workspaces.Made(), 1);
    EXPECT_LE(workspaces.Made(), 2);
    EXPECT_EQ(FcDeflateWorkspaces::Alive(), aliveBefore + workspaces.Made());
  }
  EXPECT_LE(FcDeflateWorkspaces::MostAliveAtOnce(), aliveBefore + 2);
  EXPECT_EQ(FcDeflateWorkspaces::Alive(), aliveBefore);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(inflated[t].size(), static_cast<std::size_t>(kBlocks));
    for (int b = 0; b < kBlocks; ++b) EXPECT_EQ(inflated[t][b], std::string(50'000 + t * 1000 + b, 'a' + t));
  }
}

}  // namespace
