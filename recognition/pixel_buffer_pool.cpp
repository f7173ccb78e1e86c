#include "recognition/pixel_buffer_pool.h"

#include <mutex>
#include <utility>
#include <vector>

namespace lumo {

namespace {

struct Pool {
  std::mutex mutex;
  std::vector<PixelBuffer> idle;
};

// Never destroyed: threads that nobody joins may still return buffers while
// the process ends.
Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

}  // namespace

PooledPixelBuffer::PooledPixelBuffer() {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  if (!pool.idle.empty()) {
    buffer_ = std::move(pool.idle.back());
    pool.idle.pop_back();
  }
}

PooledPixelBuffer::~PooledPixelBuffer() {
  if (buffer_.pixels.empty()) return;
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  if (static_cast<int>(pool.idle.size()) < kPooledPixelBuffers) pool.idle.push_back(std::move(buffer_));
}

int IdlePixelBuffers() {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  return static_cast<int>(pool.idle.size());
}

}  // namespace lumo
