// A lock for short sections that any thread may enter: a critical section on
// Windows (the release's thread model has no std::mutex), std::mutex in the
// native build. Neither recursive nor copyable.
#pragma once

namespace lumo {

class PlainLock {
 public:
  PlainLock();
  ~PlainLock();
  PlainLock(const PlainLock&) = delete;
  PlainLock& operator=(const PlainLock&) = delete;
  void Lock();
  void Unlock();

 private:
  struct Impl;
  Impl* impl_;
};

// Holds a lock for the scope.
class LockHold {
 public:
  explicit LockHold(PlainLock& lock) : lock_(lock) { lock_.Lock(); }
  ~LockHold() { lock_.Unlock(); }
  LockHold(const LockHold&) = delete;
  LockHold& operator=(const LockHold&) = delete;

 private:
  PlainLock& lock_;
};

}  // namespace lumo
