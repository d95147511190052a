#include "core/thread_lent_vector.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// A loan takes the room the loan before it on the thread left, emptied; a
// loan within a loan has a vector of its own, another thread's loans
// another pool, and a vector grown past what is kept goes back to the heap.
TEST(ThreadLentVectorTest, LoansReuseTheRoomOfTheThreadsLoansBefore) {
  const int* first = nullptr;
  {
    ThreadLentVector<int> loan;
    loan->assign(1000, 7);
    first = loan->data();
  }
  {
    ThreadLentVector<int> again;
    EXPECT_TRUE(again->empty());
    EXPECT_GE(again->capacity(), 1000u);
    EXPECT_EQ(again->data(), first);
    ThreadLentVector<int> inner;
    inner->push_back(1);
    EXPECT_NE(inner->data(), again->data());
    std::thread other([&] {
      ThreadLentVector<int> elsewhere;
      EXPECT_EQ(elsewhere->capacity(), 0u);
    });
    other.join();
  }
  EXPECT_EQ(ThreadLentVector<int>::PooledCount(), 2u);
  {
    ThreadLentVector<int> huge;
    huge->resize(ThreadLentVector<int>::kKeptBytes / sizeof(int) + 1);
  }
  EXPECT_EQ(ThreadLentVector<int>::PooledCount(), 1u);
}

}  // namespace
