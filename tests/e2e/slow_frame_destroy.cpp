// Preloaded into hide_race: every wl_proxy_destroy off the main thread (Qt's frame thread
// destroying a presented frame's callback) returns 2 ms late. The frame thread's window between
// destroying the callback and forgetting it grows from microseconds to milliseconds, so that a
// hide on the main thread that does not wait for it meets it within a few hundred hides.
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// The library is loaded by the process's main thread, before Qt starts any other.
const std::thread::id kMainThread = std::this_thread::get_id();

using Destroy = void (*)(void*);

Destroy RealDestroy() {
  // Qt's platform plugin loads libwayland-client privately, out of RTLD_NEXT's reach.
  void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
  auto* real = library ? reinterpret_cast<Destroy>(dlsym(library, "wl_proxy_destroy")) : nullptr;
  if (!real) {
    std::fprintf(stderr, "slow_frame_destroy: libwayland-client is not loaded\n");
    std::abort();
  }
  return real;
}

}  // namespace

extern "C" void wl_proxy_destroy(void* proxy) {
  static const Destroy real = RealDestroy();
  real(proxy);
  if (std::this_thread::get_id() != kMainThread)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}
