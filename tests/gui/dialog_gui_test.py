#!/usr/bin/env python3
"""Drives the real preset dialog as a person would, on an X display (Xvfb), with xdotool.

    dialog_gui_test.py --program PATH --layout platform/dialog_layout.h --out DIR --tag linux
                       [--runner cmake/wine-run.sh] CASE

The program is copied into a scratch folder of its own together with a prepared settings file and
an exchange file, started in dialog mode (no argument), found by its title, clicked and typed at,
and closed by OK, Enter, Escape or the title bar's close request. Afterwards the settings file must
hold exactly the hand-worked lines below (UTF-8 with byte-order mark, CR LF after every line) and
the exchange file must be byte for byte as it was. Every dialog is photographed into DIR.

No window manager runs under plain Xvfb: the close request of the title bar is sent as the
WM_DELETE_WINDOW client message that a window manager would send, through libX11 (ctypes).
"""
import argparse
import ctypes
import ctypes.util
import os
import re
import shutil
import signal
import subprocess
import sys
import time

TITLE = "Tavo－線の作図２"
SKIP_MESSAGE = "SKIPPED: no X display"

# Wine's first start on a loaded machine takes half a minute or more.
FIND_TIMEOUT = 120
EXIT_TIMEOUT = 90


class Failure(Exception):
    pass


# --- the request the host left beside the program ---------------------------------------------
BOM = b"\xef\xbb\xbf"
EXCHANGE_PLAIN = BOM + "lg2 1\r\nly5 1\r\nlc3\r\nlt2\r\nlw4\r\nhp1 0 0\r\nhp2 10 0\r\n".encode()
# "bz": the host's lengths are paper-size millimetres (no byte-order mark: the legacy code page)
EXCHANGE_PAPER = b"bz\r\nhp1 0 0\r\nhp2 10 0\r\n"


def settings_lines(left, top, chosen, rows):
    """The 39 lines of a settings file: position, chosen preset, then pattern/pitch/width x 12."""
    assert len(rows) == 12
    lines = [str(left), str(top), str(chosen)]
    for pattern, pitch, width in rows:
        lines += [str(pattern), pitch, width]
    return lines


def saved_bytes(lines):
    return BOM + b"".join(line.encode() + b"\r\n" for line in lines)


DEFAULT_ROW = (0, "10", "10")
FIRST_USE = settings_lines(50, 50, 1, [DEFAULT_ROW] * 12)

# Prepared without byte-order mark and with LF only: what is written back is always the program's
# own form.
PREPARED = settings_lines(120, 80, 1, [
    (0, "10", "10"),
    (1, "5", "2"),
    (2, "7.5", "0.333333333333333"),
    (3, "4", "4"),
] + [DEFAULT_ROW] * 8)
PREPARED_ODD = settings_lines(60, 70, 0, [
    (20, "10", "10"),      # a pattern index the list does not have
    (14, "0", "12.25"),    # a pitch of 0 (stored so by an earlier garbled file)
] + [DEFAULT_ROW] * 9 + [(-1, "3", "3")])


# --- X helpers ---------------------------------------------------------------------------------
def xdotool(*args, timeout=30):
    try:
        done = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True,
                              timeout=timeout)
    except subprocess.TimeoutExpired:
        raise Failure(f"xdotool {' '.join(map(str, args))} took more than {timeout} s")
    if done.returncode != 0:
        raise Failure(f"xdotool {' '.join(map(str, args))} failed: {done.stderr.strip()}")
    return done.stdout


def window_name(window):
    """The window's title; empty when the window has gone meanwhile."""
    done = subprocess.run(["xdotool", "getwindowname", str(window)], capture_output=True,
                          text=True, timeout=30)
    return done.stdout.rstrip("\n") if done.returncode == 0 else ""


def send_close_request(window):
    """What a window manager sends when the title bar's close button is pressed."""
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class XEvent(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(XEvent)]
    display = x11.XOpenDisplay(None)
    if not display:
        raise Failure("cannot open the X display to send the close request")
    event = XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.display = display
    event.xclient.window = window
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.xclient.data[1] = 0  # CurrentTime
    ok = x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)
    if not ok:
        raise Failure("XSendEvent of WM_DELETE_WINDOW failed")


def read_layout(header):
    """The dialog's pixel constants, from the header every window layer draws with."""
    with open(header, encoding="utf-8") as f:
        text = f.read()
    layout = {name: int(value) for name, value in
              re.findall(r"\b(k\w+) = (-?\d+)\b", text)}
    match = re.search(r"RowTop\(int row\) \{ return (\d+) \+ (\d+) \* \(row - 1\)", text)
    if not match or "kRadioLeft" not in layout:
        raise Failure(f"cannot read the layout constants from {header}")
    if "kPanel1Height" not in layout:  # written as the rest of the client area
        layout["kPanel1Height"] = layout["kClientHeight"] - layout["kPanel2Height"]
    layout["row0"], layout["rowStep"] = int(match.group(1)), int(match.group(2))
    return layout


class Dialog:
    """One run of the program in dialog mode, in its own scratch folder."""

    def __init__(self, args, layout, name):
        self.args, self.layout, self.name = args, layout, name
        self.folder = os.path.join(args.out, f"scratch-{args.tag}-{name}")
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        self.program = os.path.join(self.folder, os.path.basename(args.program))
        shutil.copy2(args.program, self.program)
        self.settings = os.path.splitext(self.program)[0] + ".dat"
        self.exchange = os.path.join(self.folder, "JWC_TEMP.TXT")
        self.process = None
        self.window = None

    def prepare(self, settings_text, exchange):
        if settings_text is not None:
            with open(self.settings, "wb") as f:
                f.write(settings_text)
        with open(self.exchange, "wb") as f:
            f.write(exchange)
        self.exchange_before = exchange

    def start(self):
        command = [self.program] if not self.args.runner else [self.args.runner, self.program]
        self.log = open(os.path.join(self.folder, "program.log"), "wb")
        # A session of its own: the whole process group is ended if the test fails.
        self.process = subprocess.Popen(command, cwd=self.folder, stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=subprocess.STDOUT,
                                        start_new_session=True)
        self.window = self.find_window()
        geometry = xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=", 1) for line in geometry.split())
        self.x, self.y = int(values["X"]), int(values["Y"])
        self.width, self.height = int(values["WIDTH"]), int(values["HEIGHT"])
        print(f"{self.name}: window {self.window} at {self.x},{self.y} size "
              f"{self.width}x{self.height}")
        if (self.width, self.height) != (self.layout["kClientWidth"], self.layout["kClientHeight"]):
            raise Failure(f"the dialog's client area is {self.width}x{self.height}, expected "
                          f"{self.layout['kClientWidth']}x{self.layout['kClientHeight']}")
        # The pointer rests on the dialog: without a window manager the keyboard follows it.
        self.move_to(self.layout["kClientWidth"] - 10, self.layout["kPanel1Height"] + 20)
        time.sleep(1.0)  # let the first paint finish before anything is typed or photographed

    def find_window(self):
        deadline = time.monotonic() + FIND_TIMEOUT
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise Failure(f"the program ended (exit code {self.process.returncode}) before "
                              f"its window appeared; see {self.log.name}")
            # xdotool's pattern does not match the full-width characters of the title in every
            # locale, so the candidates' names are compared here.
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Tavo"],
                                   capture_output=True, text=True, timeout=30)
            ids = [i for i in found.stdout.split() if window_name(i) == TITLE]
            if ids:
                if len(ids) > 1:
                    raise Failure(f"{len(ids)} windows titled {TITLE} on the display; another "
                                  "dialog was left open")
                return int(ids[0])
            time.sleep(0.5)
        raise Failure(f"no window titled {TITLE} appeared within {FIND_TIMEOUT} s")

    # Positions relative to the dialog's client area.
    def move_to(self, x, y):
        xdotool("mousemove", "--sync", self.x + x, self.y + y)

    def click(self, x, y):
        self.move_to(x, y)
        xdotool("click", 1)
        time.sleep(0.4)

    def row_top(self, row):
        return self.layout["row0"] + self.layout["rowStep"] * (row - 1)

    def click_radio(self, row):
        self.click(self.layout["kRadioLeft"] + 6, self.row_top(row) + self.layout["kRadioHeight"] // 2)

    def choose_pattern(self, row, steps_down):
        """Opens the row's list with the mouse and moves the selection down with the keyboard."""
        self.click(self.layout["kComboLeft"] + self.layout["kComboWidth"] // 2,
                   self.row_top(row) + self.layout["kControlHeight"] // 2)
        time.sleep(0.5)
        for _ in range(steps_down):
            self.key("Down")
        self.key("Return")
        time.sleep(0.5)

    def type_into(self, row, column, text):
        left = self.layout["kPitchLeft"] if column == "pitch" else self.layout["kWidthLeft"]
        self.click(left + self.layout["kEditWidth"] // 2,
                   self.row_top(row) + self.layout["kControlHeight"] // 2)
        self.key("End")
        # a program-set text may be longer than the 8 characters that can be typed
        xdotool("key", "--delay", 20, *["BackSpace"] * 20)
        xdotool("type", "--delay", 60, "--", text)
        time.sleep(0.3)

    def key(self, name):
        xdotool("key", name)
        time.sleep(0.15)

    def click_ok(self):
        self.click(self.layout["kOkLeft"] + self.layout["kOkWidth"] // 2,
                   self.layout["kPanel1Height"] + self.layout["kButtonTop"]
                   + self.layout["kButtonHeight"] // 2)

    def screenshot(self, name):
        path = os.path.join(self.args.out, f"dialog-{self.args.tag}-{name}.png")
        done = subprocess.run(["import", "-window", str(self.window), path],
                              capture_output=True, text=True, timeout=60)
        if done.returncode != 0:
            raise Failure(f"screenshot failed: {done.stderr.strip()}")
        print(f"{self.name}: screenshot {path}")
        return path

    def wait_for_exit(self):
        try:
            code = self.process.wait(timeout=EXIT_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end within {EXIT_TIMEOUT} s after the dialog "
                          "was closed")
        if code != 0:
            raise Failure(f"the program ended with exit code {code}, expected 0")

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.process.wait(timeout=30)
        if self.process is not None:
            self.log.close()

    def check_files(self, expected_lines):
        if not os.path.exists(self.settings):
            raise Failure(f"no settings file was written at {self.settings}")
        with open(self.settings, "rb") as f:
            got = f.read()
        want = saved_bytes(expected_lines)
        if got != want:
            got_lines = got.split(b"\r\n")
            detail = []
            for n, line in enumerate(expected_lines, 1):
                have = got_lines[n - 1] if n - 1 < len(got_lines) else b"<missing>"
                if n == 1 and have.startswith(BOM):
                    have = have[len(BOM):]
                if have != line.encode():
                    detail.append(f"  line {n}: expected {line!r}, got {have!r}")
            if not got.startswith(BOM):
                detail.append("  no UTF-8 byte-order mark")
            raise Failure("settings file differs:\n" + "\n".join(detail or [
                f"  expected {want!r}", f"  got      {got!r}"]))
        with open(self.exchange, "rb") as f:
            if f.read() != self.exchange_before:
                raise Failure("JWC_TEMP.TXT was changed by a dialog-mode run")


def region_pixels(png, x, y, width, height):
    done = subprocess.run(["convert", png, "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                           "ppm:-"], capture_output=True, timeout=60)
    if done.returncode != 0:
        raise Failure(f"cannot read {png}: {done.stderr.decode(errors='replace').strip()}")
    return done.stdout


# --- the cases -----------------------------------------------------------------------------------
def check_background(d, png):
    """Both panels show the dialog's light green beside the controls."""
    layout = d.layout
    want = bytes((layout["kDialogRed"], layout["kDialogGreen"], layout["kDialogBlue"]))
    for x, y in ((layout["kClientWidth"] - 6, d.row_top(6)),
                 (layout["kClientWidth"] - 6, layout["kPanel1Height"] + 20)):
        ppm = region_pixels(png, x, y, 1, 1)
        if ppm[-3:] != want:
            raise Failure(f"background at {x},{y} is {tuple(ppm[-3:])}, expected {tuple(want)}")


def case_first_use(d):
    """No settings file yet: every row at its defaults, the first preset chosen; OK saves them."""
    d.prepare(None, EXCHANGE_PLAIN)
    d.start()
    check_background(d, d.screenshot("first-use"))
    d.click_ok()
    d.wait_for_exit()
    d.check_files(FIRST_USE)


def case_edit_and_enter(d):
    """Choose preset 3, change its pattern, pitch and width and two more numbers, press Enter."""
    d.prepare("\n".join(PREPARED).encode() + b"\n", EXCHANGE_PLAIN)
    d.start()
    d.click_radio(3)
    d.choose_pattern(3, 3)          # pattern 2 -> 5
    d.type_into(3, "pitch", "abc")  # not a number: 1
    d.type_into(3, "width", "2.5")
    d.type_into(4, "pitch", "1e2")  # 100
    d.type_into(4, "width", "-3")   # not greater than 0: 1
    d.type_into(2, "width", "1,5")  # a comma is no decimal point: 1
    d.screenshot("edited")
    d.key("Return")
    d.wait_for_exit()
    d.check_files(settings_lines(120, 80, 3, [
        (0, "10", "10"),
        (1, "5", "1"),
        (5, "1", "2.5"),
        (3, "100", "1"),
    ] + [DEFAULT_ROW] * 8))


def case_odd_values(d):
    """No preset chosen, a pattern index out of range, a pitch of 0: OK without touching them."""
    d.prepare(saved_bytes(PREPARED_ODD), EXCHANGE_PLAIN)
    d.start()
    d.screenshot("odd-values")
    d.click_ok()
    d.wait_for_exit()
    d.check_files(settings_lines(60, 70, 0, [
        (-1, "10", "10"),
        (14, "1", "12.25"),
    ] + [DEFAULT_ROW] * 9 + [(-1, "3", "3")]))


def edit_some(d):
    d.click_radio(3)
    d.choose_pattern(2, 1)
    d.type_into(1, "pitch", "99")


PREPARED_AS_SAVED = settings_lines(120, 80, 1, [
    (0, "10", "10"),
    (1, "5", "2"),
    (2, "7.5", "0.333333333333333"),
    (3, "4", "4"),
] + [DEFAULT_ROW] * 8)


def case_escape(d):
    """Escape leaves the presets as loaded, whatever was changed in the controls."""
    d.prepare("\n".join(PREPARED).encode(), EXCHANGE_PLAIN)
    d.start()
    edit_some(d)
    d.key("Escape")
    d.wait_for_exit()
    d.check_files(PREPARED_AS_SAVED)


def case_title_bar_close(d):
    """The title bar's close button: the presets as loaded are saved."""
    d.prepare("\n".join(PREPARED).encode(), EXCHANGE_PLAIN)
    d.start()
    edit_some(d)
    send_close_request(d.window)
    d.wait_for_exit()
    d.check_files(PREPARED_AS_SAVED)


def case_paper_units(d, args, layout):
    """With "bz" from the host the unit label reads otherwise than without it."""
    shots = []
    for name, exchange in (("real-units", EXCHANGE_PLAIN), ("paper-units", EXCHANGE_PAPER)):
        run = Dialog(args, layout, f"{d.name}-{name}")
        try:
            run.prepare(None, exchange)
            run.start()
            shots.append(run.screenshot(name))
            run.key("Escape")
            run.wait_for_exit()
            run.check_files(FIRST_USE)
        finally:
            run.stop()
    label = (layout["kLabelULeft"], 0, layout["kClientWidth"] - layout["kLabelULeft"],
             layout["kLabelHeight"])
    real, paper = (region_pixels(shot, *label) for shot in shots)
    if real == paper:
        raise Failure("the unit label looks the same with and without \"bz\" from the host")
    # the rest of the heading is the same in both
    heading = (layout["kLabel1Left"], 0, layout["kLabelULeft"] - layout["kLabel1Left"],
               layout["kLabelHeight"])
    if region_pixels(shots[0], *heading) != region_pixels(shots[1], *heading):
        raise Failure("the heading beside the unit label differs between the two runs")


CASES = {
    "first_use": case_first_use,
    "edit_and_enter": case_edit_and_enter,
    "odd_values": case_odd_values,
    "escape": case_escape,
    "title_bar_close": case_title_bar_close,
    "paper_units": None,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--runner", default="", help="e.g. cmake/wine-run.sh for a .exe")
    parser.add_argument("--layout", required=True, help="platform/dialog_layout.h")
    parser.add_argument("--out", required=True, help="folder for screenshots and scratch folders")
    parser.add_argument("--tag", required=True, help="linux or windows, part of the file names")
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        print(SKIP_MESSAGE)
        return 0
    for tool in ("xdotool", "import", "convert"):
        if shutil.which(tool) is None:
            print(f"FAILED: {tool} is not installed")
            return 1
    os.makedirs(args.out, exist_ok=True)
    layout = read_layout(args.layout)
    dialog = Dialog(args, layout, args.case)
    try:
        if args.case == "paper_units":
            case_paper_units(dialog, args, layout)
        else:
            CASES[args.case](dialog)
    except Failure as failure:
        print(f"FAILED ({args.tag} {args.case}): {failure}")
        return 1
    finally:
        dialog.stop()
    print(f"passed: {args.tag} {args.case}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
