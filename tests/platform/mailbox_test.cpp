/*
 * Checks a queue that hands messages between threads. Senders post values, and a receiver takes
 * them either blocking with Get or at once with TryGet, where an empty optional means that nothing
 * came. Quit closes the queue to new messages but lets the waiting ones out first.
 */
#include "platform/mailbox.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/event.h"

namespace {

TEST(Mailbox, DeliversInOrderByValue) {
  Mailbox<std::string> mailbox;
  std::string name = "Line";
  EXPECT_TRUE(mailbox.Post(name));
  // Changing the variable after posting shows that the mailbox keeps its own copy.
  name = "Circle";
  EXPECT_TRUE(mailbox.Post(name));
  EXPECT_EQ(mailbox.Get(), "Line");
  EXPECT_EQ(mailbox.TryGet(), "Circle");
  EXPECT_EQ(mailbox.TryGet(), std::nullopt);
}

TEST(Mailbox, QuitDrainsThenEnds) {
  Mailbox<int> mailbox;
  mailbox.Post(1);
  mailbox.Quit();
  // A refused message is dropped: the receiver below gets 1 and then the end, never 2.
  EXPECT_FALSE(mailbox.Post(2));
  EXPECT_EQ(mailbox.Get(), 1);
  EXPECT_EQ(mailbox.Get(), std::nullopt);
}

TEST(Mailbox, QuitWakesABlockedReceiver) {
  Mailbox<int> mailbox;
  Event receiving(Event::ResetMode::kManual);
  Event ended(Event::ResetMode::kManual);
  std::thread receiver([&] {
    receiving.Set();
    EXPECT_EQ(mailbox.Get(), std::nullopt);
    ended.Set();
  });
  // Whether the receiver already blocks or reaches Get only after the Quit,
  // it gets the empty answer.
  receiving.Wait();
  mailbox.Quit();
  receiver.join();
  EXPECT_TRUE(ended.TryWait());
}

TEST(Mailbox, ManySendersOneReceiver) {
  constexpr int kSenders = 4;
  constexpr int kEach = 2000;
  Mailbox<std::pair<int, int>> mailbox;
  std::vector<std::thread> senders;
  for (int sender = 0; sender < kSenders; ++sender)
    senders.emplace_back([&mailbox, sender] {
      for (int i = 0; i < kEach; ++i) mailbox.Post({sender, i});
    });
  // Holds the number expected next from each sender. Only the order within one sender is fixed;
  // messages of different senders may mix freely.
  std::vector<int> next(kSenders, 0);
  int received = 0;
  bool in_order = true;
  // The loop counts to exactly 8000 messages, so the blocking Get needs no Quit to end it, and a
  // lost message would show as a hang.
  while (received < kSenders * kEach) {
    std::optional<std::pair<int, int>> message = mailbox.Get();
    ASSERT_TRUE(message);
    in_order = in_order && message->second == next[message->first];
    ++next[message->first];
    ++received;
  }
  for (std::thread& sender : senders) sender.join();
  EXPECT_TRUE(in_order);
  EXPECT_EQ(mailbox.TryGet(), std::nullopt);
}

}  // namespace
