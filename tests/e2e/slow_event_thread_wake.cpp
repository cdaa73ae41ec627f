// Preloaded into the exit test: Qt's Wayland event thread, woken from its wait for the main
// thread's prepared read, takes 20 ms more before it looks at what woke it. The moment in which
// the application object can stop the thread before it reads grows from microseconds (on a
// loaded machine) to the length of a window's teardown, so that an end that does not wait for
// the reads hangs in a few tries.
#include <dlfcn.h>
#include <pthread.h>
#include <QDeadlineTimer>
#include <QMutex>
#include <QWaitCondition>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using Wait = bool (*)(QWaitCondition*, QMutex*, QDeadlineTimer);

Wait RealWait() {
  auto* real = reinterpret_cast<Wait>(
      dlvsym(RTLD_NEXT, "_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer", "Qt_6"));
  if (!real) {
    std::fprintf(stderr, "slow_event_thread_wake: QWaitCondition::wait not found\n");
    std::abort();
  }
  return real;
}

// Qt names its two Wayland reading threads so; only the event thread waits on a condition.
bool OnWaylandEventThread() {
  char name[16] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  return std::strcmp(name, "WaylandEventThr") == 0;
}

}  // namespace

bool QWaitCondition::wait(QMutex* mutex, QDeadlineTimer deadline) {
  static const Wait real = RealWait();
  const bool woken = real(this, mutex, deadline);
  if (OnWaylandEventThread()) {
    // Late as if the thread had waited for a processor: the waker goes on meanwhile.
    mutex->unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    mutex->lock();
  }
  return woken;
}
