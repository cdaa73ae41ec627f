/* Starts a program and reports when its first frame is on the X server: the time from just
 * before the exec to the first window contents that show the board's lime (RGB 0, 255, 0) over
 * at least a board's worth of pixels. It watches the server, not the program: every new
 * top-level window gets an X DAMAGE object, and the contents are read back after each damage
 * report (no polling).
 *
 * With -e it watches the top-level windows that exist already as well: a nested compositor's
 * output window (weston's X11 backend), in which a Wayland client's first frame appears once
 * the compositor has put it on the screen.
 *
 * Usage: xfirstframe [-t SECONDS] [-e] PROGRAM [ARGUMENTS...]
 * Prints "pid PID first_frame_ms MS cpu_ms CPU" on stdout once the frame is there, CPU being
 * the time all the program's threads have run by then (/proc/PID/task/<TID>/schedstat), which
 * a busy machine disturbs less than the wall time; or "first_frame_ms none" after the timeout
 * (default 30 s), and then it ends the program. Afterwards it waits for the program to end and
 * exits 0 when it ended normally or by SIGTERM. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

/* A 10 x 10 board of 30 x 30 cells is 90 000 lime pixels; half of it is a painted board. */
enum { kLimePixelsNeeded = 45000 };

static double Milliseconds(const struct timespec* from, const struct timespec* to) {
  return (double)(to->tv_sec - from->tv_sec) * 1e3 + (double)(to->tv_nsec - from->tv_nsec) / 1e6;
}

/* Windows may vanish between an event and the request about them. */
static int IgnoreErrors(Display* display, XErrorEvent* error) {
  (void)display;
  (void)error;
  return 0;
}

static long LimePixels(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable ||
      attributes.width <= 0 || attributes.height <= 0)
    return 0;
  XImage* image = XGetImage(display, window, 0, 0, (unsigned)attributes.width,
                            (unsigned)attributes.height, AllPlanes, ZPixmap);
  if (image == NULL) return 0;
  const unsigned long colour = image->red_mask | image->green_mask | image->blue_mask;
  long count = 0;
  for (int y = 0; y < image->height; ++y) {
    if (image->bits_per_pixel == 32) {
      /* The common case, read directly: XGetPixel would take milliseconds per window. */
      const unsigned int* row = (const unsigned int*)(image->data + y * image->bytes_per_line);
      for (int x = 0; x < image->width; ++x)
        if ((row[x] & colour) == image->green_mask) ++count;
    } else {
      for (int x = 0; x < image->width; ++x)
        if ((XGetPixel(image, x, y) & colour) == image->green_mask) ++count;
    }
  }
  XDestroyImage(image);
  return count;
}

/* Milliseconds on the CPU, summed over the threads of `pid`. */
static double CpuMilliseconds(pid_t pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
  DIR* tasks = opendir(path);
  if (tasks == NULL) return -1;
  double total = 0;
  for (struct dirent* task; (task = readdir(tasks)) != NULL;) {
    if (task->d_name[0] == '.') continue;
    char file[384];
    snprintf(file, sizeof file, "%s/%s/schedstat", path, task->d_name);
    FILE* stat = fopen(file, "r");
    unsigned long long onCpu = 0;
    if (stat != NULL) {
      if (fscanf(stat, "%llu", &onCpu) == 1) total += (double)onCpu / 1e6;
      fclose(stat);
    }
  }
  closedir(tasks);
  return total;
}

static pid_t Start(char** argv) {
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[0], argv);
    fprintf(stderr, "xfirstframe: cannot start %s: %s\n", argv[0], strerror(errno));
    _exit(127);
  }
  return pid;
}

static int Finish(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM ? 0 : 1;
}

int main(int argc, char** argv) {
  int timeoutSeconds = 30;
  int existing = 0;
  int first = 1;
  if (argc > first + 1 && strcmp(argv[first], "-t") == 0) {
    timeoutSeconds = atoi(argv[first + 1]);
    first += 2;
  }
  if (argc > first && strcmp(argv[first], "-e") == 0) {
    existing = 1;
    first += 1;
  }
  if (first >= argc) {
    fprintf(stderr, "usage: xfirstframe [-t SECONDS] [-e] PROGRAM [ARGUMENTS...]\n");
    return 2;
  }

  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "xfirstframe: cannot open the display\n");
    return 2;
  }
  int damageEvent = 0, damageError = 0;
  if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
    fprintf(stderr, "xfirstframe: the X server has no DAMAGE extension\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  if (existing) {
    Window rootOfTree, parent, *children = NULL;
    unsigned int count = 0;
    if (XQueryTree(display, root, &rootOfTree, &parent, &children, &count)) {
      for (unsigned int i = 0; i < count; ++i)
        XDamageCreate(display, children[i], XDamageReportNonEmpty);
      XFree(children);
    }
  }
  XSync(display, False);

  struct timespec started, now;
  clock_gettime(CLOCK_MONOTONIC, &started);
  const pid_t pid = Start(argv + first);

  int found = 0;
  const int fd = ConnectionNumber(display);
  while (!found) {
    while (!found && XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      Window window = 0;
      if (event.type == CreateNotify) {
        /* Damage from now on; what was drawn before is read at once. */
        window = event.xcreatewindow.window;
        XDamageCreate(display, window, XDamageReportNonEmpty);
      } else if (event.type == MapNotify) {
        window = event.xmap.window;
      } else if (event.type == damageEvent + XDamageNotify) {
        const XDamageNotifyEvent* damage = (const XDamageNotifyEvent*)&event;
        window = damage->drawable;
        XDamageSubtract(display, damage->damage, None, None);
      }
      if (window != 0 && LimePixels(display, window) >= kLimePixelsNeeded) {
        clock_gettime(CLOCK_MONOTONIC, &now);
        const double cpu = CpuMilliseconds(pid);
        printf("pid %d first_frame_ms %.1f cpu_ms %.1f\n", (int)pid, Milliseconds(&started, &now),
               cpu);
        fflush(stdout);
        found = 1;
      }
    }
    if (found) break;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double left = timeoutSeconds * 1e3 - Milliseconds(&started, &now);
    if (left <= 0 || waitpid(pid, NULL, WNOHANG) == pid) {
      printf("pid %d first_frame_ms none\n", (int)pid);
      fflush(stdout);
      kill(pid, SIGTERM);
      XCloseDisplay(display);
      Finish(pid);
      return 1;
    }
    struct pollfd wait = {fd, POLLIN, 0};
    poll(&wait, 1, left < 100 ? (int)left + 1 : 100);
  }
  /* Out of the way while the program is measured. */
  XCloseDisplay(display);
  return Finish(pid);
}
