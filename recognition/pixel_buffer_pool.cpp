#include "recognition/pixel_buffer_pool.h"

#include <atomic>
#include <memory>
#include <utility>

namespace lumo {

namespace {

// Idle buffers sit in a few slots taken and filled with atomic exchanges: no
// lock, so nothing here needs a threads runtime. Never destroyed: threads
// that nobody joins may still return buffers while the process ends.
std::atomic<PixelBuffer*> idleSlots[kPooledPixelBuffers] = {};

}  // namespace

PooledPixelBuffer::PooledPixelBuffer() {
  for (auto& slot : idleSlots) {
    if (slot.load(std::memory_order_relaxed) == nullptr) continue;
    std::unique_ptr<PixelBuffer> idle(slot.exchange(nullptr, std::memory_order_acquire));
    if (idle) {
      buffer_ = std::move(*idle);
      return;
    }
  }
}

PooledPixelBuffer::~PooledPixelBuffer() {
  if (buffer_.pixels.empty()) return;
  auto idle = std::make_unique<PixelBuffer>(std::move(buffer_));
  for (auto& slot : idleSlots) {
    PixelBuffer* empty = nullptr;
    if (slot.compare_exchange_strong(empty, idle.get(), std::memory_order_release,
                                     std::memory_order_relaxed)) {
      idle.release();
      return;
    }
  }
  // Every slot holds a buffer: this one is freed.
}

int IdlePixelBuffers() {
  int count = 0;
  for (auto& slot : idleSlots)
    if (slot.load(std::memory_order_relaxed) != nullptr) ++count;
  return count;
}

}  // namespace lumo
