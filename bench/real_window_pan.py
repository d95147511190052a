"""Times a pan in a real X window: press of the middle button, one move,
release, to the last frame the program paints after it.

The program is started on a drawing in a virtual X server (Xvfb), pinned
to the given processors, and left until its first picture stands. Each
run then presses the middle button in the middle of the window, moves the
pointer a fifth of the window's width (to the right, then back to the left
on the next run) and lets go, through the server's test extension, as a
user's mouse would. The server reports every drawing into the window
(its damage extension); the last one that reaches the middle of the window
before the window stays still for the settling time is the last painted
frame. The program's resident memory is read after its first picture and
after the last run.

Any program that pans with a drag of the middle button can be timed so,
another one for comparison too.

usage: /usr/bin/python3 bench/real_window_pan.py [--runs N] [--cpus 0,1]
           [--settle SECONDS] [--open-timeout SECONDS] [--home-template DIR]
           PROGRAM [ARGUMENT...]

Needs Debian's xvfb and python3-xlib. The office drawings come from
bench/make_office_drawing.py; the program reads its settings from the HOME
this script gives it, a fresh folder each time.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display as xdisplay
from Xlib.error import BadWindow
from Xlib.ext import damage, xtest

WIDTH = 1280
HEIGHT = 1024


def free_display_number():
    number = 90
    while os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number):
        number += 1
    return number


def start_server():
    number = free_display_number()
    server = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", "%dx%dx24" % (WIDTH, HEIGHT),
                               "-nolisten", "tcp", "-noreset"],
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
            while self.connection.pending_events():
                event = self.connection.next_event()
                if event.type == self.event_type and self.meets_middle(event):
                    last = time.monotonic()
                    quiet_since = last
            time.sleep(0.0005)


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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--cpus", default="0,1")
    parser.add_argument("--settle", type=float, default=2.0,
                        help="seconds without drawing that end a frame sequence")
    parser.add_argument("--open-timeout", type=float, default=600.0)
    parser.add_argument("--home-template",
                        help="a folder copied into the program's HOME first (settings that skip a first-start dialog)")
    parser.add_argument("program", nargs=argparse.REMAINDER)
    arguments = parser.parse_args()
    if not arguments.program:
        parser.error("no program given")

    server, name = start_server()
    home = tempfile.mkdtemp(prefix="real_window_pan_")
    if arguments.home_template:
        shutil.copytree(arguments.home_template, home, dirs_exist_ok=True)
    environment = dict(os.environ, DISPLAY=name, HOME=home)
    environment.pop("QT_QPA_PLATFORM", None)
    environment.pop("WAYLAND_DISPLAY", None)
    program = subprocess.Popen(["taskset", "-c", arguments.cpus] + arguments.program, env=environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        connection = xdisplay.Display(name)
        opened = time.monotonic()
        window = largest_window(connection, program.pid, arguments.open_timeout)
        if window is None:
            sys.exit("the program showed no window")
        # Filling the screen, as a user's window would.
        window.configure(x=0, y=0, width=WIDTH, height=HEIGHT)
        connection.sync()
        watch = DamageWatch(connection, window)
        if watch.last_drawing(max(arguments.settle, 5.0), arguments.open_timeout) is None:
            print("the window drew nothing in its middle after it showed", file=sys.stderr)
        print("first picture stood %.1f s after start" % (time.monotonic() - opened))
        print("resident after opening: %s" % resident_kib(program.pid))

        geometry = window.get_geometry()
        origin = window.translate_coords(connection.screen().root, 0, 0)
        root_x, root_y = -origin.x, -origin.y
        middle_x = root_x + geometry.width // 2
        middle_y = root_y + geometry.height // 2
        step = geometry.width // 5
        times = []
        direction = 1
        for run in range(arguments.runs):
            xtest.fake_input(connection, X.MotionNotify, x=middle_x, y=middle_y)
            connection.sync()
            watch.last_drawing(0.5, 10.0)
            start = time.monotonic()
            xtest.fake_input(connection, X.ButtonPress, 2)
            xtest.fake_input(connection, X.MotionNotify, x=middle_x + direction * step, y=middle_y)
            xtest.fake_input(connection, X.ButtonRelease, 2)
            connection.flush()
            last = watch.last_drawing(arguments.settle, 120.0)
            if last is None:
                print("run %d: nothing drawn" % run)
                continue
            times.append(last - start)
            print("run %d: %.3f s" % (run, last - start))
            # The next run starts from where this one left the pointer and
            # pans back.
            middle_x += direction * step
            direction = -direction
        print("resident after the pans: %s" % resident_kib(program.pid))
        if times:
            print("pan median %.3f s of %d runs (min %.3f, max %.3f), load %s" %
                  (statistics.median(times), len(times), min(times), max(times),
                   " ".join(open("/proc/loadavg").read().split()[:3])))
    finally:
        program.terminate()
        try:
            program.wait(10)
        except subprocess.TimeoutExpired:
            program.kill()
        server.terminate()
        server.wait()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
