// Pixel buffers lent out and taken back, so that captures reuse memory. A
// fresh 1000 x 600 buffer costs more to fill the first time (new pages) than
// the capture and the search together; steps run on whichever worker thread
// is free, so the buffers are kept process-wide rather than per thread.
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
// Each is some 2.4 MB, kept for as long as the process lives: as many as
// captures usually overlap (one or two; the buffers of a rare third or
// fourth go back to the system when they are returned).
constexpr int kPooledPixelBuffers = 2;

// Idle buffers held now (for tests).
int IdlePixelBuffers();

}  // namespace lumo
