// Pixel buffers come back to the next borrower with their memory, up to the
// pool's limit, whichever thread borrows them.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "recognition/pixel_buffer_pool.h"

namespace lumo {
namespace {

TEST(PixelBufferPool, ReturnedMemoryIsLentAgainUpToTheLimit) {
  const uint32_t* memory = nullptr;
  std::thread([&] {
    PooledPixelBuffer buffer;
    buffer->pixels.assign(1000 * 600, 7);
    memory = buffer->pixels.data();
  }).join();
  {
    PooledPixelBuffer again;  // another thread, the same memory
    EXPECT_EQ(again->pixels.data(), memory);
  }

  std::vector<std::unique_ptr<PooledPixelBuffer>> many;
  for (int i = 0; i < kPooledPixelBuffers + 3; ++i) {
    many.push_back(std::make_unique<PooledPixelBuffer>());
    (*many.back())->pixels.assign(16, 1);
  }
  many.clear();
  EXPECT_EQ(IdlePixelBuffers(), kPooledPixelBuffers);

  // A borrower that kept nothing returns nothing.
  const int before = IdlePixelBuffers();
  { PooledPixelBuffer taken; taken->pixels.clear(); }
  EXPECT_EQ(IdlePixelBuffers(), before - 1);
}

}  // namespace
}  // namespace lumo
