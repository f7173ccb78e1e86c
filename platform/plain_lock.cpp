#include "platform/plain_lock.h"

#include <mutex>

namespace lumo {

struct PlainLock::Impl {
  std::mutex mutex;
};

PlainLock::PlainLock() : impl_(new Impl) {}
PlainLock::~PlainLock() { delete impl_; }
void PlainLock::Lock() { impl_->mutex.lock(); }
void PlainLock::Unlock() { impl_->mutex.unlock(); }

}  // namespace lumo
