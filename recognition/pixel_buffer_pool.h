// Pixel buffers lent out and taken back, so that captures reuse memory. A
// fresh 1000 x 600 buffer costs more to fill the first time (new pages) than
// the capture and the search together; every step runs in a new thread, so
// the buffers are kept process-wide rather than per thread.
#pragma once

#include "recognition/pixel_buffer.h"

namespace lumo {

// One buffer on loan for the lifetime of this object; its contents are
// whatever the previous borrower left.
class PooledPixelBuffer {
 public:
  PooledPixelBuffer();
  ~PooledPixelBuffer();
  PooledPixelBuffer(const PooledPixelBuffer&) = delete;
  PooledPixelBuffer& operator=(const PooledPixelBuffer&) = delete;

  PixelBuffer& operator*() { return buffer_; }
  PixelBuffer* operator->() { return &buffer_; }
  const PixelBuffer& operator*() const { return buffer_; }
  const PixelBuffer* operator->() const { return &buffer_; }

 private:
  PixelBuffer buffer_;
};

// How many idle buffers the pool keeps at most; more are freed on return.
constexpr int kPooledPixelBuffers = 8;

// Idle buffers held now (for tests).
int IdlePixelBuffers();

}  // namespace lumo
