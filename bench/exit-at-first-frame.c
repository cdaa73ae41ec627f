/* Preloaded into a program under the benchmark: ends it as soon as its first frame has gone to
 * the X server or the Wayland compositor, so that callgrind counts exactly the instructions from
 * exec to the first frame. Qt's xcb backing store hands every frame over in one (MIT-SHM or
 * plain) image request; the first such request, once flushed, is the first frame. On Wayland
 * the first commit of a surface with a buffer attached is. The program itself knows nothing of
 * it.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdarg.h>
#include <stdint.h>
#include <string.h>
#include <unistd.h>
#include <wayland-util.h>

typedef struct xcb_connection_t xcb_connection_t;
typedef struct {
  unsigned int sequence;
} xcb_void_cookie_t;

/* The real function: Qt's platform plugin, and with it libxcb, is opened privately, where
 * RTLD_NEXT does not look; the library is loaded already, so open it once more. */
static void* Real(const char* library, const char* function) {
  void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
  void* real = handle != NULL ? dlsym(handle, function) : NULL;
  if (real == NULL) _exit(3);
  return real;
}

__attribute__((noreturn)) static void FlushAndExit(xcb_connection_t* connection) {
  int (*flush)(xcb_connection_t*) = (int (*)(xcb_connection_t*))Real("libxcb.so.1", "xcb_flush");
  flush(connection);
  _exit(0);
}

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, uint32_t drawable, uint32_t gc,
                                    uint16_t total_width, uint16_t total_height, uint16_t src_x,
                                    uint16_t src_y, uint16_t src_width, uint16_t src_height,
                                    int16_t dst_x, int16_t dst_y, uint8_t depth, uint8_t format,
                                    uint8_t send_event, uint32_t shmseg, uint32_t offset) {
  typedef xcb_void_cookie_t (*RealFunction)(
      xcb_connection_t*, uint32_t, uint32_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t,
      uint16_t, int16_t, int16_t, uint8_t, uint8_t, uint8_t, uint32_t, uint32_t);
  const RealFunction real = (RealFunction)Real("libxcb-shm.so.0", "xcb_shm_put_image");
  real(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height, dst_x,
       dst_y, depth, format, send_event, shmseg, offset);
  FlushAndExit(c);
}

xcb_void_cookie_t xcb_put_image(xcb_connection_t* c, uint8_t format, uint32_t drawable, uint32_t gc,
                                uint16_t width, uint16_t height, int16_t dst_x, int16_t dst_y,
                                uint8_t left_pad, uint8_t depth, uint32_t data_len,
                                const uint8_t* data) {
  typedef xcb_void_cookie_t (*RealFunction)(xcb_connection_t*, uint8_t, uint32_t, uint32_t,
                                            uint16_t, uint16_t, int16_t, int16_t, uint8_t, uint8_t,
                                            uint32_t, const uint8_t*);
  const RealFunction real = (RealFunction)Real("libxcb.so.1", "xcb_put_image");
  real(c, format, drawable, gc, width, height, dst_x, dst_y, left_pad, depth, data_len, data);
  FlushAndExit(c);
}

/* --- Wayland --------------------------------------------------------------------------------- */

struct wl_proxy;
struct wl_display;

/* The connection, to flush before the end: Qt opens one. */
static struct wl_display* connection;

struct wl_display* wl_display_connect(const char* name) {
  typedef struct wl_display* (*RealFunction)(const char*);
  const RealFunction real = (RealFunction)Real("libwayland-client.so.0", "wl_display_connect");
  connection = real(name);
  return connection;
}

/* wl_surface's requests (wayland.xml): attach is 1, commit is 6. */
enum { kAttach = 1, kCommit = 6 };
/* The most arguments a request has (the library's own limit). */
enum { kMaxArguments = 20 };
static int bufferAttached;

/* Every request goes through this variadic entry point; its arguments are gathered by the
 * request's signature, as the library itself does, and handed on to the array form. A proxy
 * starts with its object, whose first member is its interface. */
struct wl_proxy* wl_proxy_marshal_flags(struct wl_proxy* proxy, uint32_t opcode,
                                        const struct wl_interface* interface, uint32_t version,
                                        uint32_t flags, ...) {
  typedef struct wl_proxy* (*ArrayFunction)(struct wl_proxy*, uint32_t, const struct wl_interface*,
                                            uint32_t, uint32_t, union wl_argument*);
  const ArrayFunction real =
      (ArrayFunction)Real("libwayland-client.so.0", "wl_proxy_marshal_array_flags");
  const struct wl_interface* own = *(const struct wl_interface* const*)proxy;
  const char* signature = own->methods[opcode].signature;
  union wl_argument args[kMaxArguments];
  va_list list;
  va_start(list, flags);
  int count = 0;
  for (const char* c = signature; *c != '\0' && count < kMaxArguments; ++c) {
    switch (*c) {
      case 'i':
      case 'f':
      case 'h':
        args[count++].i = va_arg(list, int32_t);
        break;
      case 'u':
        args[count++].u = va_arg(list, uint32_t);
        break;
      case 's':
        args[count++].s = va_arg(list, const char*);
        break;
      case 'o':
      case 'n':
        args[count++].o = va_arg(list, struct wl_object*);
        break;
      case 'a':
        args[count++].a = va_arg(list, struct wl_array*);
        break;
      default: /* '?' and the version digits */
        break;
    }
  }
  va_end(list);
  const int surface = strcmp(own->name, "wl_surface") == 0;
  if (surface && opcode == kAttach && args[0].o != NULL) bufferAttached = 1;
  struct wl_proxy* made = real(proxy, opcode, interface, version, flags, args);
  if (surface && opcode == kCommit && bufferAttached && connection != NULL) {
    int (*flush)(struct wl_display*) =
        (int (*)(struct wl_display*))Real("libwayland-client.so.0", "wl_display_flush");
    flush(connection);
    _exit(0);
  }
  return made;
}
