#include <windows.h>

#include "platform/plain_lock.h"

namespace lumo {

struct PlainLock::Impl {
  CRITICAL_SECTION section;
};

PlainLock::PlainLock() : impl_(new Impl) { InitializeCriticalSection(&impl_->section); }
PlainLock::~PlainLock() {
  DeleteCriticalSection(&impl_->section);
  delete impl_;
}
void PlainLock::Lock() { EnterCriticalSection(&impl_->section); }
void PlainLock::Unlock() { LeaveCriticalSection(&impl_->section); }

}  // namespace lumo
