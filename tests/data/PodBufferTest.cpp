// The growable array under the in-memory columns, across the size where it moves from
// the heap to pages of its own and back.
#include "data/PodBuffer.h"

#include <gtest/gtest.h>

using vd::data::PodBuffer;

TEST(PodBuffer, KeepsEveryValueWhileGrowingPastTheMappedSizeAndShrinkingBack) {
  PodBuffer<qint64> b;
  const size_t n = 600000;  // 4.8 MB: starts on the heap, ends mapped
  for (size_t i = 0; i < n; ++i) b.push_back(qint64(i) * 3);
  ASSERT_EQ(b.size(), n);
  b.shrink_to_fit();
  EXPECT_GE(b.capacity(), n);
  EXPECT_LT(b.capacity(), n + 512) << "the capacity is the size rounded to a page";
  b.insert(0, -1);
  b.erase(1);
  EXPECT_EQ(b[0], -1);
  for (size_t i = 1; i < n; ++i) ASSERT_EQ(b[i], qint64(i) * 3) << i;

  // Moving keeps the block; the array emptied and shrunk goes back to the heap.
  PodBuffer<qint64> moved(std::move(b));
  EXPECT_EQ(b.size(), 0u);
  EXPECT_EQ(moved.size(), n);
  moved.clear();
  moved.push_back(7);
  moved.shrink_to_fit();
  EXPECT_EQ(moved.capacity(), 1u);
  EXPECT_EQ(moved[0], 7);
}

TEST(PodBuffer, AppendsRunsOfBytes) {
  PodBuffer<char> arena;
  const std::string word = "palabra;";
  for (int i = 0; i < 300000; ++i) arena.append(word.data(), word.size());
  arena.append(nullptr, 0);
  ASSERT_EQ(arena.size(), word.size() * 300000);
  EXPECT_EQ(std::string(arena.data() + word.size() * 299999, word.size()), word);
  arena.reserve(10);  // never below what it holds
  EXPECT_GE(arena.capacity(), arena.size());
}
