/* Preloaded into a program under the benchmark: ends it as soon as its first frame has gone to
 * the X server, so that callgrind counts exactly the instructions from exec to the first frame.
 * Qt's xcb backing store hands every frame over in one (MIT-SHM or plain) image request; the
 * first such request, once flushed, is the first frame. The program itself knows nothing of it.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <unistd.h>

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
