/* Runs a command and tells how long after its launch the X screen first
 * showed something other than black: the first visible frame, measured from
 * outside, the same way for any program.
 *
 *   first_frame OUT -- COMMAND [ARGS...]
 *
 * writes the seconds to OUT (or "none" if the screen stayed black) and exits
 * with the command's status. The screen must be a black one, as from
 * `Xvfb -br`. Built by bench/peer.sh; needs only Xlib. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* Every 4th pixel of every 4th row: a window's first frame covers far more. */
static int shows_something(Display* d, Window root, int w, int h) {
  XImage* img = XGetImage(d, root, 0, 0, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
  if (!img) return 0;
  int found = 0;
  for (int y = 0; y < h && !found; y += 4)
    for (int x = 0; x < w; x += 4)
      if ((XGetPixel(img, x, y) & 0xFFFFFF) != 0) {
        found = 1;
        break;
      }
  XDestroyImage(img);
  return found;
}

int main(int argc, char** argv) {
  if (argc < 4 || argv[2][0] != '-' || argv[2][1] != '-') {
    fprintf(stderr, "usage: first_frame OUT -- COMMAND [ARGS...]\n");
    return 2;
  }
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "first_frame: no X display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(d);
  XWindowAttributes attrs;
  XGetWindowAttributes(d, root, &attrs);

  const double start = now();
  const pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    execvp(argv[3], argv + 3);
    perror("first_frame: exec");
    _exit(127);
  }

  double seen = -1;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (seen < 0) {
      if (shows_something(d, root, attrs.width, attrs.height)) {
        seen = now() - start;
      } else {
        const struct timespec pause = {0, 2000000};
        nanosleep(&pause, NULL);
      }
    } else {
      waitpid(child, &status, 0);
      break;
    }
  }
  XCloseDisplay(d);

  FILE* out = fopen(argv[1], "w");
  if (out) {
    if (seen < 0)
      fprintf(out, "none\n");
    else
      fprintf(out, "%.3f\n", seen);
    fclose(out);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
