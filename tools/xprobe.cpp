// What the window scripts need to know of a program under X that xdotool
// cannot tell: when its main window is mapped, how much memory it then holds,
// and whether its event loop has handled everything sent to it so far.
//
//   xprobe startup SETTLE_MS TIMEOUT_MS PROGRAM [ARGS...]
//     Starts PROGRAM and waits for a top-level window of its process to become
//     viewable; SETTLE_MS later reads its memory, then ends it. Prints
//     "map_ms=M rss_kib=R pss_kib=P".
//   xprobe serve PID TIMEOUT_MS
//     Waits for the main window of process PID, prints "window ID X Y W H",
//     then answers one line per command read: "sync" sends _NET_WM_PING twice,
//     each after the previous reply, so the event loop has come round at least
//     once after everything queued before ("ok MICROSECONDS DIALOGS FOCUSED
//     TARGET": DIALOGS the other viewable windows of the process, FOCUSED 1
//     when the keyboard focus is in one of them, TARGET the window that should
//     have it: a dialog while one is open, else the main window); "geometry"
//     prints the main window again; "look" prints "look HASH DIALOGS", a hash
//     of the main window's pixels as the screen shows them and the number of
//     dialogs. A reply that does not come in time prints "timeout".
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct X {
  Display* dpy = nullptr;
  Window root = 0;
  Atom netWmPid = 0, wmProtocols = 0, netWmPing = 0;
};

// A window can go (a message box closing) between listing it and asking for
// its properties: it is then simply not one of the program's windows. Any
// other error ends the probe, as Xlib's own handler would.
int IgnoreVanishedWindows(Display* dpy, XErrorEvent* e) {
  if (e->error_code == BadWindow) return 0;
  char text[256];
  XGetErrorText(dpy, e->error_code, text, sizeof text);
  std::fprintf(stderr, "xprobe: X error %s (request %d)\n", text, e->request_code);
  std::exit(2);
}

X Open() {
  X x;
  XSetErrorHandler(IgnoreVanishedWindows);
  x.dpy = XOpenDisplay(nullptr);
  if (x.dpy == nullptr) {
    std::fprintf(stderr, "xprobe: cannot open display %s\n", std::getenv("DISPLAY"));
    std::exit(2);
  }
  x.root = DefaultRootWindow(x.dpy);
  x.netWmPid = XInternAtom(x.dpy, "_NET_WM_PID", False);
  x.wmProtocols = XInternAtom(x.dpy, "WM_PROTOCOLS", False);
  x.netWmPing = XInternAtom(x.dpy, "_NET_WM_PING", False);
  // Map notifications of top-level windows; and the replies to pings, which
  // Qt sends to the root window for its structure listeners.
  XSelectInput(x.dpy, x.root, SubstructureNotifyMask | StructureNotifyMask);
  XSync(x.dpy, False);
  return x;
}

std::optional<long> PidOf(const X& x, Window w) {
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x.dpy, w, x.netWmPid, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                         &after, &data) != Success ||
      data == nullptr) {
    return std::nullopt;
  }
  std::optional<long> pid;
  if (items == 1 && format == 32) pid = *reinterpret_cast<long*>(data);
  XFree(data);
  return pid;
}

bool Viewable(const X& x, Window w, XWindowAttributes* attrs = nullptr) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(x.dpy, w, &a)) return false;
  if (attrs != nullptr) *attrs = a;
  return a.map_state == IsViewable;
}

// The viewable top-level windows of a process, largest first.
std::vector<Window> WindowsOf(const X& x, long pid) {
  Window rootRet, parent;
  Window* children = nullptr;
  unsigned n = 0;
  std::vector<std::pair<long, Window>> found;
  if (XQueryTree(x.dpy, x.root, &rootRet, &parent, &children, &n)) {
    for (unsigned i = 0; i < n; ++i) {
      XWindowAttributes a;
      if (PidOf(x, children[i]) == pid && Viewable(x, children[i], &a) &&
          a.c_class == InputOutput) {
        found.emplace_back(-static_cast<long>(a.width) * a.height, children[i]);
      }
    }
    XFree(children);
  }
  std::sort(found.begin(), found.end());
  std::vector<Window> out;
  for (const auto& f : found)
    out.push_back(f.second);
  return out;
}

// Waits up to the deadline for the next X event; false on timeout.
bool NextEvent(const X& x, XEvent* ev, Clock::time_point deadline) {
  while (XPending(x.dpy) == 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd p{ConnectionNumber(x.dpy), POLLIN, 0};
    poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
  }
  XNextEvent(x.dpy, ev);
  return true;
}

long KiBField(const std::string& file, const std::string& field) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + field.size(), nullptr, 10);
  }
  return -1;
}

int Startup(int argc, char** argv) {
  if (argc < 5) return 2;
  const long settleMs = std::atol(argv[2]);
  const long timeoutMs = std::atol(argv[3]);
  X x = Open();
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[4], argv + 4);
    std::perror("xprobe: exec");
    _exit(127);
  }
  const auto deadline = start + std::chrono::milliseconds(timeoutMs);
  std::optional<Clock::time_point> mapped;
  XEvent ev;
  while (!mapped && NextEvent(x, &ev, deadline)) {
    // A top-level window of the child, viewable: the root is always mapped.
    if (ev.type == MapNotify && ev.xmap.event == x.root && !ev.xmap.override_redirect &&
        PidOf(x, ev.xmap.window) == pid && Viewable(x, ev.xmap.window)) {
      mapped = Clock::now();
    }
  }
  int status = 0;
  if (!mapped) {
    std::fprintf(stderr, "xprobe: no window of %s mapped in %ld ms\n", argv[4], timeoutMs);
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return 1;
  }
  usleep(static_cast<useconds_t>(settleMs * 1000));
  const std::string proc = "/proc/" + std::to_string(pid);
  const long rss = KiBField(proc + "/status", "VmRSS:");
  const long pss = KiBField(proc + "/smaps_rollup", "Pss:");
  kill(pid, SIGTERM);
  waitpid(pid, &status, 0);
  const double ms = std::chrono::duration<double, std::milli>(*mapped - start).count();
  std::printf("map_ms=%.2f rss_kib=%ld pss_kib=%ld\n", ms, rss, pss);
  return 0;
}

// Pings the window and waits for its reply; microseconds, or -1 on timeout.
long Ping(const X& x, Window w, long serial, long timeoutMs) {
  const auto start = Clock::now();
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w;
  ev.xclient.message_type = x.wmProtocols;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(x.netWmPing);
  ev.xclient.data.l[1] = serial;  // stands in for the timestamp and comes back
  ev.xclient.data.l[2] = static_cast<long>(w);
  XSendEvent(x.dpy, w, False, NoEventMask, &ev);
  XFlush(x.dpy);
  const auto deadline = start + std::chrono::milliseconds(timeoutMs);
  XEvent reply;
  while (NextEvent(x, &reply, deadline)) {
    if (reply.type == ClientMessage && reply.xclient.message_type == x.wmProtocols &&
        reply.xclient.data.l[0] == static_cast<long>(x.netWmPing) &&
        reply.xclient.data.l[1] == serial) {
      return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    }
  }
  return -1;
}

void PrintGeometry(const X& x, Window w) {
  XWindowAttributes a;
  XGetWindowAttributes(x.dpy, w, &a);
  int rx = 0, ry = 0;
  Window child;
  XTranslateCoordinates(x.dpy, w, x.root, 0, 0, &rx, &ry, &child);
  std::printf("window %lu %d %d %d %d\n", w, rx, ry, a.width, a.height);
  std::fflush(stdout);
}

// FNV-1a over the window's pixels: equal hashes, the same picture.
unsigned long long LookOf(const X& x, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(x.dpy, w, &a)) return 0;
  XImage* image = XGetImage(x.dpy, w, 0, 0, static_cast<unsigned>(a.width),
                            static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  unsigned long long hash = 14695981039346656037ull;
  const auto* bytes = reinterpret_cast<const unsigned char*>(image->data);
  const long size = static_cast<long>(image->bytes_per_line) * image->height;
  for (long i = 0; i < size; ++i)
    hash = (hash ^ bytes[i]) * 1099511628211ull;
  XDestroyImage(image);
  return hash;
}

int Serve(int argc, char** argv) {
  if (argc < 4) return 2;
  const long pid = std::atol(argv[2]);
  const long timeoutMs = std::atol(argv[3]);
  X x = Open();
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  Window form = 0;
  while (form == 0) {
    const auto windows = WindowsOf(x, pid);
    if (!windows.empty()) {
      form = windows.front();
      break;
    }
    XEvent ev;
    if (!NextEvent(x, &ev, deadline) && Clock::now() >= deadline) {
      std::printf("timeout\n");
      return 1;
    }
  }
  PrintGeometry(x, form);
  long serial = 0;
  std::string command;
  while (std::getline(std::cin, command)) {
    if (command == "geometry") {
      PrintGeometry(x, form);
      continue;
    }
    if (command == "look") {
      const auto windows = WindowsOf(x, pid);
      std::printf("look %llx %zu\n", LookOf(x, form), windows.empty() ? 0 : windows.size() - 1);
      std::fflush(stdout);
      continue;
    }
    if (command != "sync") {
      std::printf("unknown command\n");
      std::fflush(stdout);
      continue;
    }
    const auto start = Clock::now();
    bool answered = Ping(x, form, ++serial, timeoutMs) >= 0;
    answered = answered && Ping(x, form, ++serial, timeoutMs) >= 0;
    if (!answered) {
      std::printf("timeout\n");
      std::fflush(stdout);
      continue;
    }
    const long us =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    const auto windows = WindowsOf(x, pid);
    Window focus;
    int revert;
    XGetInputFocus(x.dpy, &focus, &revert);
    bool focused = false;
    for (Window w : windows)
      focused = focused || w == focus;
    const auto dialogs = windows.size() - (windows.empty() ? 0 : 1);
    // Where the keyboard should be: a dialog while one is open.
    const Window want = windows.size() > 1 ? windows.back() : form;
    std::printf("ok %ld %zu %d %lu\n", us, dialogs, focused ? 1 : 0, want);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "startup") return Startup(argc, argv);
  if (mode == "serve") return Serve(argc, argv);
  std::fprintf(stderr,
               "usage: xprobe startup SETTLE_MS TIMEOUT_MS PROGRAM [ARGS...]\n"
               "       xprobe serve PID TIMEOUT_MS\n");
  return 2;
}
