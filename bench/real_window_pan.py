"""Times a pan in a real X window: press of the middle button, one move,
release, to the last frame the program paints after it.

Each program is started on the drawing in a virtual X server (Xvfb) of its
own, pinned to the given processors, and left until it has opened the
drawing: its window stays the same, nothing is drawn in its middle and the
program spends next to no processor time, all for the settling time. With
several programs, all are opened first, one after the other, and the runs
then take turns, so that each program's runs see the same machine. Each
run presses the middle button in the middle of the window, moves the
pointer a fifth of the window's width (to the right, then back to the left
on the next run) and lets go, through the server's test extension, as a
user's mouse would. The server reports every drawing into the window (its
damage extension); the last one that reaches the middle of the window
before the window stays still for the settling time is the last painted
frame. The program's resident memory is read after opening and after the
last run.

Any program that pans with a drag of the middle button and opens the
drawing named last on its command line can be timed so. Each starts in a
fresh HOME; the peers named in FIRST_START_SETTINGS find there what a user
who had set them up once would have, so that the drawing shows whole in a
window of the server's size.

usage: /usr/bin/python3 bench/real_window_pan.py [--runs N] [--cpus 0,1]
           [--settle SECONDS] [--open-timeout SECONDS] [--home-template DIR]
           [--pictures DIR] DRAWING PROGRAM [PROGRAM...]

PROGRAM is a command line, split as a shell would; the drawing is added
after it, e.g. build/release/window/kovra librecad. With --pictures, the
window is kept as PNG before the first pan and after it.

Needs Debian's xvfb and python3-xlib (bench/setup installs them). The
office drawings come from bench/make_office_drawing.py.
"""
import argparse
import os
import shlex
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

try:
    from Xlib import X, display as xdisplay
    from Xlib.error import BadWindow
    from Xlib.ext import damage, xtest
except ImportError:
    sys.exit("python3-xlib is missing: run bench/setup")

WIDTH = 1280
HEIGHT = 1024

# Written into a peer's fresh HOME, keyed by the name of its program file.
FIRST_START_SETTINGS = {
    # No welcome dialog asking for units and language, no splash; an
    # opened drawing is zoomed to its extents; the window starts at the
    # server's size, since without a window manager it is not maximised
    # and a later resize keeps the zoom made for the first size.
    "librecad": {
        ".config/LibreCAD/LibreCAD.conf":
            "[Startup]\nFirstLoad=0\nShowSplash=0\n\n"
            "[CADPreferences]\nAutoZoomDrawing=1\n\n"
            "[Geometry]\nWindowX=0\nWindowY=0\nWindowWidth=%d\nWindowHeight=%d\n" % (WIDTH, HEIGHT),
    },
}

# Processor seconds per wall second above which a program counts as busy:
# a blinking caret costs far less, reading a drawing all of one core.
BUSY_SHARE = 0.05


def free_display_number():
    number = 90
    while os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number):
        number += 1
    return number


def start_server(cpus):
    if shutil.which("Xvfb") is None:
        sys.exit("Xvfb is missing: run bench/setup")
    number = free_display_number()
    server = subprocess.Popen(["taskset", "-c", cpus, "Xvfb", ":%d" % number, "-screen", "0",
                               "%dx%dx24" % (WIDTH, HEIGHT), "-nolisten", "tcp", "-noreset"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 20
    while not os.path.exists("/tmp/.X11-unix/X%d" % number):
        if server.poll() is not None or time.monotonic() > deadline:
            sys.exit("Xvfb did not start")
        time.sleep(0.05)
    return server, ":%d" % number


def windows_of(connection, pid):
    """The viewable top-level windows that the process owns."""
    pid_atom = connection.intern_atom("_NET_WM_PID")
    found = []
    pending = [connection.screen().root]
    while pending:
        window = pending.pop()
        try:
            children = window.query_tree().children
        except BadWindow:
            continue
        for child in children:
            try:
                owner = child.get_full_property(pid_atom, X.AnyPropertyType)
                attributes = child.get_attributes()
            except BadWindow:
                continue
            if owner is not None and owner.value[0] == pid and attributes.map_state == X.IsViewable:
                found.append(child)
            pending.append(child)
    return found


def largest_window(connection, pid, timeout):
    """The process's largest window once it has stayed the largest for two
    seconds: a program may show a window of its own while it starts."""
    deadline = time.monotonic() + timeout
    largest = None
    since = time.monotonic()
    while time.monotonic() < deadline:
        windows = windows_of(connection, pid)
        found = None
        if windows:
            def area(window):
                geometry = window.get_geometry()
                return geometry.width * geometry.height
            found = max(windows, key=area)
        if found is None or largest is None or found.id != largest.id:
            largest = found
            since = time.monotonic()
        elif time.monotonic() - since >= 2.0:
            return largest
        time.sleep(0.2)
    return None


def processor_seconds(pid):
    try:
        with open("/proc/%d/stat" % pid) as stat:
            fields = stat.read().rpartition(")")[2].split()
    except OSError:
        return 0.0
    # utime and stime, the 14th and 15th fields, count every thread.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class DamageWatch:
    """The times the server reports drawing into the window that meets a
    box about the window's middle (a caret blinking in a text field
    elsewhere does not count)."""

    def __init__(self, connection, window):
        self.connection = connection
        geometry = window.get_geometry()
        self.middle = (geometry.width // 2, geometry.height // 2)
        self.reach = min(geometry.width, geometry.height) // 6
        connection.damage_query_version()
        # The library gives each extension's events a class of its own
        # per connection: the event is told by its number.
        self.event_type = connection.query_extension("DAMAGE").first_event + damage.DamageNotifyCode
        self.damage = window.damage_create(damage.DamageReportRawRectangles)
        connection.sync()

    def meets_middle(self, event):
        area = event.area
        x, y = self.middle
        return (area.x <= x + self.reach and area.x + area.width >= x - self.reach and
                area.y <= y + self.reach and area.y + area.height >= y - self.reach)

    def drew_middle(self):
        """Whether a drawing met the middle since the last call."""
        drew = False
        while self.connection.pending_events():
            event = self.connection.next_event()
            if event.type == self.event_type and self.meets_middle(event):
                drew = True
        return drew

    def last_drawing(self, settle, limit):
        """Waits until no drawing meets the middle for `settle` seconds (or
        `limit` seconds have passed) and answers the time of the last one,
        None when there was none."""
        last = None
        start = time.monotonic()
        quiet_since = start
        while True:
            now = time.monotonic()
            if now - quiet_since >= settle or now - start >= limit:
                return last
            if self.drew_middle():
                last = time.monotonic()
                quiet_since = last
            time.sleep(0.0005)

    def still(self, pid, settle, limit):
        """Waits until, for `settle` seconds, no drawing met the middle and
        the process was not busy; answers whether that came before
        `limit` seconds passed."""
        start = time.monotonic()
        quiet_since = start
        spent = processor_seconds(pid)
        while time.monotonic() - start < limit:
            time.sleep(0.25)
            now_spent = processor_seconds(pid)
            busy = now_spent - spent > BUSY_SHARE * 0.25
            spent = now_spent
            if self.drew_middle() or busy:
                quiet_since = time.monotonic()
            elif time.monotonic() - quiet_since >= settle:
                return True
        return False


def resident_kib(pid):
    figures = {}
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                key, _, value = line.partition(":")
                if key in ("VmRSS", "VmHWM"):
                    figures[key] = int(value.split()[0])
    except OSError:
        pass
    return figures


def write_png(path, width, height, bgrx):
    """Keeps a 32-bit ZPixmap picture of the given size as an RGB PNG."""
    rgb = bytearray(width * height * 3)
    rgb[0::3] = bgrx[2::4]
    rgb[1::3] = bgrx[1::4]
    rgb[2::3] = bgrx[0::4]
    stride = width * 3
    rows = b"".join(b"\x00" + bytes(rgb[row * stride:(row + 1) * stride]) for row in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as png:
        png.write(b"\x89PNG\r\n\x1a\n")
        png.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        png.write(chunk(b"IDAT", zlib.compress(rows, 6)))
        png.write(chunk(b"IEND", b""))


class Session:
    """One program with the drawing open in an X server of its own."""

    def __init__(self, command, drawing, arguments):
        self.words = shlex.split(command)
        self.name = os.path.basename(self.words[0])
        self.drawing = drawing
        self.arguments = arguments
        self.server = None
        self.program = None
        self.home = None
        self.times = []
        self.direction = 1

    def start(self):
        self.server, name = start_server(self.arguments.cpus)
        self.home = tempfile.mkdtemp(prefix="real_window_pan_")
        if self.arguments.home_template:
            shutil.copytree(self.arguments.home_template, self.home, dirs_exist_ok=True)
        for relative, text in FIRST_START_SETTINGS.get(self.name, {}).items():
            path = os.path.join(self.home, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as settings:
                settings.write(text)
        environment = dict(os.environ, DISPLAY=name, HOME=self.home)
        environment.pop("QT_QPA_PLATFORM", None)
        environment.pop("WAYLAND_DISPLAY", None)
        environment.pop("XDG_CONFIG_HOME", None)
        self.program = subprocess.Popen(["taskset", "-c", self.arguments.cpus] + self.words + [self.drawing],
                                        env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.connection = xdisplay.Display(name)

    def open(self):
        opened = time.monotonic()
        self.window = largest_window(self.connection, self.program.pid, self.arguments.open_timeout)
        if self.window is None:
            sys.exit("%s showed no window" % self.name)
        # Filling the screen, as a user's window would.
        self.window.configure(x=0, y=0, width=WIDTH, height=HEIGHT)
        self.connection.sync()
        self.watch = DamageWatch(self.connection, self.window)
        if not self.watch.still(self.program.pid, max(self.arguments.settle, 5.0), self.arguments.open_timeout):
            sys.exit("%s did not settle after opening the drawing" % self.name)
        if self.program.poll() is not None:
            sys.exit("%s ended while it opened the drawing" % self.name)
        self.opened_after = time.monotonic() - opened
        self.resident_opened = resident_kib(self.program.pid)
        print("%s: opened and still %.1f s after start, resident %s" %
              (self.name, self.opened_after, self.resident_opened), flush=True)
        geometry = self.window.get_geometry()
        origin = self.window.translate_coords(self.connection.screen().root, 0, 0)
        self.width = geometry.width
        self.height = geometry.height
        self.middle_x = -origin.x + geometry.width // 2
        self.middle_y = -origin.y + geometry.height // 2
        self.step = geometry.width // 5
        self.keep_picture("opened")

    def keep_picture(self, moment):
        if not self.arguments.pictures:
            return
        image = self.window.get_image(0, 0, self.width, self.height, X.ZPixmap, 0xFFFFFFFF)
        stem = os.path.splitext(os.path.basename(self.drawing))[0]
        path = os.path.join(self.arguments.pictures, "%s_%s_%s.png" % (self.name, stem, moment))
        write_png(path, self.width, self.height, image.data)
        print("%s: window %s kept in %s" % (self.name, moment, path), flush=True)

    def pan(self, run):
        xtest.fake_input(self.connection, X.MotionNotify, x=self.middle_x, y=self.middle_y)
        self.connection.sync()
        self.watch.last_drawing(0.5, 10.0)
        start = time.monotonic()
        xtest.fake_input(self.connection, X.ButtonPress, 2)
        xtest.fake_input(self.connection, X.MotionNotify, x=self.middle_x + self.direction * self.step,
                         y=self.middle_y)
        xtest.fake_input(self.connection, X.ButtonRelease, 2)
        self.connection.flush()
        last = self.watch.last_drawing(self.arguments.settle, 120.0)
        if last is None:
            print("%s run %d: nothing drawn" % (self.name, run), flush=True)
            return
        self.times.append(last - start)
        print("%s run %d: %.3f s" % (self.name, run, last - start), flush=True)
        if run == 0:
            self.keep_picture("panned")
        # The next run starts from where this one left the pointer and
        # pans back.
        self.middle_x += self.direction * self.step
        self.direction = -self.direction

    def close(self):
        if self.program is not None:
            self.program.terminate()
            try:
                self.program.wait(10)
            except subprocess.TimeoutExpired:
                self.program.kill()
                self.program.wait()
        if self.server is not None:
            self.server.terminate()
            self.server.wait()
        if self.home is not None:
            shutil.rmtree(self.home, ignore_errors=True)


def mib(figures, key):
    return "%.0f" % (figures[key] / 1024.0) if key in figures else "-"


def load_average():
    with open("/proc/loadavg") as loadavg:
        return " ".join(loadavg.read().split()[:3])


def report(sessions, drawing):
    print("\n%s, %dx%d window, pan of %d pixels, processors %s, load %s" %
          (os.path.basename(drawing), WIDTH, HEIGHT, WIDTH // 5, sessions[0].arguments.cpus, load_average()))
    print("%-12s %8s %8s %8s %5s %9s %14s %13s %11s" %
          ("program", "median s", "min s", "max s", "runs", "opened s", "RSS opened MiB", "RSS after MiB",
           "peak MiB"))
    for session in sessions:
        if not session.times:
            print("%-12s nothing drawn in any run" % session.name)
            continue
        print("%-12s %8.3f %8.3f %8.3f %5d %9.1f %14s %13s %11s" %
              (session.name, statistics.median(session.times), min(session.times), max(session.times),
               len(session.times), session.opened_after, mib(session.resident_opened, "VmRSS"),
               mib(session.resident_after, "VmRSS"), mib(session.resident_after, "VmHWM")))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--cpus", default="0,1")
    parser.add_argument("--settle", type=float, default=2.0,
                        help="seconds without drawing that end a frame sequence")
    parser.add_argument("--open-timeout", type=float, default=900.0)
    parser.add_argument("--home-template",
                        help="a folder copied into each program's HOME first")
    parser.add_argument("--pictures", help="a folder the windows are kept in as PNG")
    parser.add_argument("drawing")
    parser.add_argument("programs", nargs="+", metavar="program")
    arguments = parser.parse_args()
    drawing = os.path.abspath(arguments.drawing)
    if not os.path.isfile(drawing):
        parser.error("no drawing %s" % drawing)
    if arguments.pictures:
        os.makedirs(arguments.pictures, exist_ok=True)

    sessions = [Session(command, drawing, arguments) for command in arguments.programs]
    try:
        # One program opens at a time, so that none reads its drawing
        # while another is timed or opening.
        for session in sessions:
            session.start()
            session.open()
        for run in range(arguments.runs):
            for session in sessions:
                session.pan(run)
        for session in sessions:
            session.resident_after = resident_kib(session.program.pid)
        report(sessions, drawing)
    finally:
        for session in sessions:
            session.close()


if __name__ == "__main__":
    main()
