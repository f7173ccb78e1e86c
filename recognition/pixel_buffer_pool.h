// Pixel buffers lent out and taken back, so that captures reuse memory. A
// fresh 1000 x 600 buffer costs more to fill the first time (new pages) than
// the capture and the search together; steps run on whichever worker thread
// is free, so the buffers are kept process-wide rather than per thread. The
// searches of a window share one buffer of their own (search_win32.h); these
// are for captures a step keeps for several searches, and for the searches
// of a memory device context.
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
// steps that keep a capture usually overlap.
constexpr int kPooledPixelBuffers = 2;

// Idle buffers held now (for tests).
int IdlePixelBuffers();

}  // namespace lumo
