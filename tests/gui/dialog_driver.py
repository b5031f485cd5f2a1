"""The window driver of the real-window tests: starts the program on a prepared folder, finds its
dialog on an X display (Xvfb), clicks and types at it with xdotool as a person would, reads back
what it shows, photographs it and checks the files it leaves. dialog_gui_test.py, the preview's,
the chooser's and the DPI tests drive the dialog with it.

Nothing waits a fixed time: every step waits, within a generous limit, for what it needs.
  - The window: mapped, the keyboard reaching it (no window manager runs, so the X keyboard focus
    follows the pointer), and painted (its colours in place, two photographs in a row alike).
  - Windows (under Wine): the dialog's own focus and its controls' contents are read from outside
    by dialog_query.exe, so a click is followed by waiting for its control to take the focus, a
    list by waiting for it to open and close, typing by waiting for the edit to hold the text.
  - Linux (FLTK): the toolkit handles the X events of its one connection in order, so a click has
    moved the focus before the keys behind it arrive. What typing produced is read back through
    the clipboard (Ctrl+A, Ctrl+C in the edit); being made by keys too, the copy comes only after
    every key typed before it was handled. An opened list is an override-redirect window, waited
    for until it appears and until it goes.
  - The end: the process has ended, then the files are compared.

No window manager runs under plain Xvfb: the close request of the title bar is sent as the
WM_DELETE_WINDOW client message that a window manager would send, through libX11 (ctypes).
"""
import argparse
import ctypes
import ctypes.util
import json
import os
import re
import shutil
import signal
import subprocess
import time

TITLE = "Tavo－線の作図２"
SKIP_MESSAGE = "SKIPPED: no X display"

# Limits only for what never comes; on a loaded machine Wine's first start takes half a minute.
FIND_TIMEOUT = 120
EXIT_TIMEOUT = 90
STEP_TIMEOUT = 60  # a click, a key, a paint taking effect
POLL = 0.1

# What the build describes, set by read_description(): the number of presets, the pattern list
# as the user reads it (index 0 first) and every row's controls (their names; the edits' numbers).
PRESET_COUNT = None
PATTERN_CAPTIONS = None
ROWS = None


class Failure(Exception):
    pass


def wait_for(what, probe, timeout=STEP_TIMEOUT):
    """Polls probe() until it returns something true, which is returned; `what` names the wait."""
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"waited {timeout} s for {what}")
        time.sleep(POLL)


# --- the request the host left beside the program ---------------------------------------------
BOM = b"\xef\xbb\xbf"
EXCHANGE_PLAIN = BOM + "lg2 1\r\nly5 1\r\nlc3\r\nlt2\r\nlw4\r\nhp1 0 0\r\nhp2 10 0\r\n".encode()
# "bz": the host's lengths are paper-size millimetres (no byte-order mark: the legacy code page)
EXCHANGE_PAPER = b"bz\r\nhp1 0 0\r\nhp2 10 0\r\n"


def settings_lines(left, top, chosen, rows):
    """The lines of a settings file: position, chosen preset, then pattern/pitch/width of every
    preset."""
    assert len(rows) == PRESET_COUNT
    lines = [str(left), str(top), str(chosen)]
    for pattern, pitch, width in rows:
        lines += [str(pattern), pitch, width]
    return lines


def saved_bytes(lines):
    return BOM + b"".join(line.encode() + b"\r\n" for line in lines)


DEFAULT_ROW = (0, "10", "10")


def preset_rows(first=(), last=None):
    """A row for every preset: the first ones given, the others at their defaults, but for the
    last one when given."""
    rows = list(first) + [DEFAULT_ROW] * (PRESET_COUNT - len(first))
    if last is not None:
        rows[-1] = last
    return rows


# The settings files of several cases, made by read_description() once the number of presets is
# known:
#   FIRST_USE          what the first run saves
#   PREPARED           prepared without byte-order mark and with LF only: what is written back is
#                      always the program's own form (PREPARED_AS_SAVED)
#   PREPARED_ODD       no preset chosen, a pattern index out of range, a pitch of 0
#   PREPARED_ROWS      the presets of PREPARED
FIRST_USE = PREPARED = PREPARED_ROWS = PREPARED_AS_SAVED = PREPARED_ODD = None


def make_settings_cases():
    global FIRST_USE, PREPARED, PREPARED_ROWS, PREPARED_AS_SAVED, PREPARED_ODD
    FIRST_USE = settings_lines(50, 50, 1, preset_rows())
    PREPARED_ROWS = preset_rows([
        (0, "10", "10"),
        (1, "5", "2"),
        (2, "7.5", "0.333333333333333"),
        (3, "4", "4"),
    ])
    PREPARED = settings_lines(120, 80, 1, PREPARED_ROWS)
    PREPARED_AS_SAVED = list(PREPARED)  # the same values, saved in the program's own form
    PREPARED_ODD = settings_lines(60, 70, 0, preset_rows([
        (20, "10", "10"),      # a pattern index the list does not have
        (14, "0", "12.25"),    # a pitch of 0 (stored so by an earlier garbled file)
    ], last=(-1, "3", "3")))


def prepared_text(lines):
    return "\n".join(lines).encode() + b"\n"


# --- X ---------------------------------------------------------------------------------------------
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


class _WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("class_", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _SelectionEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]


class _XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", _ClientMessage),
                ("xselection", _SelectionEvent), ("pad", ctypes.c_long * 24)]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


class X11:
    """What xdotool does not tell: the keyboard focus, map states, the clipboard; through libX11."""
    POINTER_ROOT = 1
    IS_VIEWABLE = 2
    SELECTION_NOTIFY = 31

    def __init__(self):
        lib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        ulong, ptr = ctypes.c_ulong, ctypes.c_void_p
        signatures = {
            "XOpenDisplay": (ptr, [ctypes.c_char_p]),
            "XCloseDisplay": (ctypes.c_int, [ptr]),
            "XDefaultRootWindow": (ulong, [ptr]),
            "XInternAtom": (ulong, [ptr, ctypes.c_char_p, ctypes.c_int]),
            "XSetErrorHandler": (ptr, [_ERROR_HANDLER]),
            "XSync": (ctypes.c_int, [ptr, ctypes.c_int]),
            "XFlush": (ctypes.c_int, [ptr]),
            "XPending": (ctypes.c_int, [ptr]),
            "XFree": (ctypes.c_int, [ptr]),
            "XGetInputFocus": (ctypes.c_int, [ptr, ctypes.POINTER(ulong),
                                              ctypes.POINTER(ctypes.c_int)]),
            "XQueryPointer": (ctypes.c_int, [ptr, ulong, ctypes.POINTER(ulong),
                                             ctypes.POINTER(ulong)] +
                              [ctypes.POINTER(ctypes.c_int)] * 4 + [ctypes.POINTER(ctypes.c_uint)]),
            "XQueryTree": (ctypes.c_int, [ptr, ulong, ctypes.POINTER(ulong), ctypes.POINTER(ulong),
                                          ctypes.POINTER(ctypes.POINTER(ulong)),
                                          ctypes.POINTER(ctypes.c_uint)]),
            "XGetWindowAttributes": (ctypes.c_int, [ptr, ulong,
                                                    ctypes.POINTER(_WindowAttributes)]),
            "XCreateSimpleWindow": (ulong, [ptr, ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                            ctypes.c_uint, ctypes.c_uint, ulong, ulong]),
            "XSendEvent": (ctypes.c_int, [ptr, ulong, ctypes.c_int, ctypes.c_long,
                                          ctypes.POINTER(_XEvent)]),
            "XSetSelectionOwner": (ctypes.c_int, [ptr, ulong, ulong, ulong]),
            "XGetSelectionOwner": (ulong, [ptr, ulong]),
            "XConvertSelection": (ctypes.c_int, [ptr, ulong, ulong, ulong, ulong, ulong]),
            "XCheckTypedWindowEvent": (ctypes.c_int, [ptr, ulong, ctypes.c_int,
                                                      ctypes.POINTER(_XEvent)]),
            "XGetWindowProperty": (ctypes.c_int, [ptr, ulong, ulong, ctypes.c_long, ctypes.c_long,
                                                  ctypes.c_int, ulong, ctypes.POINTER(ulong),
                                                  ctypes.POINTER(ctypes.c_int),
                                                  ctypes.POINTER(ulong), ctypes.POINTER(ulong),
                                                  ctypes.POINTER(ctypes.c_void_p)]),
        }
        for name, (restype, argtypes) in signatures.items():
            function = getattr(lib, name)
            function.restype, function.argtypes = restype, argtypes
        self.lib = lib
        # A window that goes while it is looked at is no reason to end the test (Xlib's default
        # handler would exit).
        self._ignore_errors = _ERROR_HANDLER(lambda display, error: 0)
        lib.XSetErrorHandler(self._ignore_errors)
        self.display = lib.XOpenDisplay(None)
        if not self.display:
            raise Failure("cannot open the X display")
        self.root = lib.XDefaultRootWindow(self.display)
        self.own_window = lib.XCreateSimpleWindow(self.display, self.root, 0, 0, 1, 1, 0, 0, 0)
        self.clipboard = self.atom("CLIPBOARD")

    def atom(self, name):
        return self.lib.XInternAtom(self.display, name.encode(), 0)

    def close(self):
        self.lib.XCloseDisplay(self.display)

    def attributes(self, window):
        attributes = _WindowAttributes()
        if not self.lib.XGetWindowAttributes(self.display, window, ctypes.byref(attributes)):
            return None
        return attributes

    def viewable(self, window):
        attributes = self.attributes(window)
        return attributes is not None and attributes.map_state == self.IS_VIEWABLE

    def keyboard_reaches(self, window):
        """Keys typed now go to `window`: it has the focus, or the focus follows the pointer and
        the pointer is over it."""
        focus, revert = ctypes.c_ulong(), ctypes.c_int()
        self.lib.XGetInputFocus(self.display, ctypes.byref(focus), ctypes.byref(revert))
        if focus.value == window:
            return True
        if focus.value != self.POINTER_ROOT:
            return False
        return self.pointer()[2] == window

    def pointer(self):
        """Where the pointer is on the screen, and the top-level window under it."""
        root, child = ctypes.c_ulong(), ctypes.c_ulong()
        numbers = [ctypes.c_int() for _ in range(4)]
        mask = ctypes.c_uint()
        self.lib.XQueryPointer(self.display, self.root, ctypes.byref(root), ctypes.byref(child),
                               *map(ctypes.byref, numbers), ctypes.byref(mask))
        return numbers[0].value, numbers[1].value, child.value

    def popups(self):
        """The viewable override-redirect windows on the screen (opened lists, menus)."""
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.lib.XQueryTree(self.display, self.root, ctypes.byref(root),
                                   ctypes.byref(parent), ctypes.byref(children),
                                   ctypes.byref(count)):
            return set()
        windows = [children[i] for i in range(count.value)]
        if children:
            self.lib.XFree(children)
        found = set()
        for window in windows:
            attributes = self.attributes(window)
            if (attributes is not None and attributes.override_redirect and
                    attributes.map_state == self.IS_VIEWABLE):
                found.add(window)
        return found

    def send_close_request(self, window):
        """What a window manager sends when the title bar's close button is pressed."""
        event = _XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.display = self.display
        event.xclient.window = window
        event.xclient.message_type = self.atom("WM_PROTOCOLS")
        event.xclient.format = 32
        event.xclient.data[0] = self.atom("WM_DELETE_WINDOW")
        event.xclient.data[1] = 0  # CurrentTime
        ok = self.lib.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        self.lib.XSync(self.display, 0)
        if not ok:
            raise Failure("XSendEvent of WM_DELETE_WINDOW failed")

    # The clipboard: taken by this test first, so that the program's copy shows as a new owner.
    def take_clipboard(self):
        self.lib.XSetSelectionOwner(self.display, self.clipboard, self.own_window, 0)
        self.lib.XSync(self.display, 0)

    def clipboard_taken_back(self):
        owner = self.lib.XGetSelectionOwner(self.display, self.clipboard)
        return owner not in (0, self.own_window)

    def read_clipboard(self):
        target, prop = self.atom("UTF8_STRING"), self.atom("SPECLINE_TEST_CLIPBOARD")
        self.lib.XConvertSelection(self.display, self.clipboard, target, prop, self.own_window, 0)
        self.lib.XFlush(self.display)
        event = _XEvent()

        def answered():
            self.lib.XPending(self.display)
            return bool(self.lib.XCheckTypedWindowEvent(self.display, self.own_window,
                                                        self.SELECTION_NOTIFY,
                                                        ctypes.byref(event)))

        wait_for("the clipboard's contents", answered)
        if event.xselection.property == 0:
            raise Failure("the clipboard's owner refused to give its text")
        kind, size_format = ctypes.c_ulong(), ctypes.c_int()
        count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        self.lib.XGetWindowProperty(self.display, self.own_window, prop, 0, 1 << 16, 1, 0,
                                    ctypes.byref(kind), ctypes.byref(size_format),
                                    ctypes.byref(count), ctypes.byref(after), ctypes.byref(data))
        if not data:
            return ""
        text = ctypes.string_at(data, count.value).decode("utf-8", errors="replace")
        self.lib.XFree(data)
        return text


class Picture:
    """A photograph of the dialog's client area (from a PPM)."""

    def __init__(self, ppm):
        match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
        if not match:
            raise Failure("the screenshot is no PPM of 8-bit samples")
        self.width, self.height = int(match.group(1)), int(match.group(2))
        self.ppm, self.pixels = ppm, ppm[match.end():]

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def without(self, x, y, width, height):
        """The pixels with a rectangle left out (for a blinking caret)."""
        rows = [self.pixels[row * self.width * 3:(row + 1) * self.width * 3]
                for row in range(self.height)]
        for row in range(y, min(y + height, self.height)):
            rows[row] = rows[row][:x * 3] + rows[row][(x + width) * 3:]
        return b"".join(rows)

    def region(self, x, y, width, height):
        return b"".join(self.pixels[((y + row) * self.width + x) * 3:
                                    ((y + row) * self.width + x + width) * 3]
                        for row in range(height))


def read_description(path):
    """The dialog's pixel numbers and colours, from the description the build writes from the
    program's sources (the same numbers the window layers are compiled with). Sets PRESET_COUNT,
    PATTERN_CAPTIONS, ROWS and the prepared settings files."""
    global PRESET_COUNT, PATTERN_CAPTIONS, ROWS
    try:
        with open(path, encoding="utf-8") as f:
            description = json.load(f)
        layout = dict(description["layout"])
        PRESET_COUNT = int(description["presetCount"])
        PATTERN_CAPTIONS = list(description["patternCaptions"])
        ROWS = list(description["rows"])
    except (OSError, ValueError, KeyError, TypeError) as error:
        raise Failure(f"cannot read the description from {path}: {error}")
    make_settings_cases()
    return layout


def edit_number(row, column):
    """The number N of EditN, the row's "pitch" or "width"."""
    return ROWS[row - 1][f"{column}Edit"]


class Win32Dialog:
    """The Windows dialog's state, read by dialog_query.exe: focus, checks, lists, edit texts."""

    def __init__(self, runner, query):
        self.command = [runner, query, TITLE] if runner else [query, TITLE]
        self.at = None  # a point on the screen inside this dialog, once known

    def read(self):
        """None while there is no such window; else a dict of the controls. With two dialogs on
        the screen, the one at self.at."""
        command = self.command + (["--at", *map(str, self.at)] if self.at else [])
        try:
            done = subprocess.run(command, capture_output=True, timeout=120)
        except subprocess.TimeoutExpired:
            raise Failure("dialog_query.exe took more than 120 s")
        if done.returncode == 2:
            return None
        if done.returncode != 0:
            raise Failure(f"dialog_query.exe failed ({done.returncode}): "
                          f"{done.stderr.decode(errors='replace').strip()}")
        state = {"focus": None, "radio": {}, "combo": {}, "items": {}, "edit": {}}
        for line in done.stdout.decode("utf-8").splitlines():
            kind, _, rest = line.partition(" ")
            if kind == "focus":
                state["focus"] = rest
            elif kind == "radio":
                number, checked = rest.split(" ")
                state["radio"][int(number)] = checked == "1"
            elif kind == "combo":
                number, index, is_open = rest.split(" ")
                state["combo"][int(number)] = (int(index), is_open == "1")
            elif kind == "item":
                number, index, caption = rest.split(" ", 2)
                items = state["items"].setdefault(int(number), [])
                if int(index) != len(items):
                    raise Failure(f"dialog_query.exe: item {index} of ComboBox{number} out of "
                                  "order")
                items.append(caption)
            elif kind == "edit":
                number, _, text = rest.partition(" ")
                state["edit"][int(number)] = text
        return state

    def wait(self, what, condition, timeout=STEP_TIMEOUT):
        """Waits until condition(state) holds; the last state read is in the failure message."""
        last = [None]

        def probe():
            last[0] = self.read()
            return last[0] is not None and condition(last[0])

        try:
            wait_for(what, probe, timeout)
        except Failure as failure:
            state = last[0] or {}
            raise Failure(f"{failure}; last seen: focus {state.get('focus')}, "
                          f"radio {state.get('radio')}, combo {state.get('combo')}, "
                          f"edit {state.get('edit')}")
        return last[0]


class Dialog:
    """One run of the program in dialog mode, in its own scratch folder, or in the folder of
    another run that is still open (`beside`): the same program and the same settings file."""

    def __init__(self, args, layout, name, x11, beside=None):
        self.args, self.layout, self.name, self.x11 = args, layout, name, x11
        self.win32 = Win32Dialog(args.runner, args.query) if args.query else None
        self.others = {beside.window} if beside else set()  # windows that are not this one's
        if beside:
            self.folder, self.program = beside.folder, beside.program
        else:
            self.folder = os.path.join(args.out, f"scratch-{args.tag}-{name}")
            shutil.rmtree(self.folder, ignore_errors=True)
            os.makedirs(self.folder)
            self.program = os.path.join(self.folder, os.path.basename(args.program))
            shutil.copy2(args.program, self.program)
        self.settings = os.path.splitext(self.program)[0] + ".dat"
        self.exchange = os.path.join(self.folder, "JWC_TEMP.TXT")
        self.process = None
        self.window = None
        self.caret = (0, 0, 0, 0)  # where the edit typed into last shows its caret

    def prepare(self, settings_text, exchange):
        if settings_text is not None:
            with open(self.settings, "wb") as f:
                f.write(settings_text)
        with open(self.exchange, "wb") as f:
            f.write(exchange)
        self.exchange_before = exchange

    def start(self, environment=None, arguments=(), title=TITLE):
        """Starts the program (with the arguments, none for dialog mode) and waits for its
        window, found by its title."""
        command = [self.program] if not self.args.runner else [self.args.runner, self.program]
        command += list(arguments)
        if self.win32:
            self.win32.command[-1] = title  # the query tool finds the dialog by its caption
        self.log = open(os.path.join(self.folder, f"program-{self.name}.log"), "wb")
        # A session of its own: the whole process group is ended if the test fails.
        self.process = subprocess.Popen(command, cwd=self.folder, stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=subprocess.STDOUT,
                                        start_new_session=True,
                                        env=dict(os.environ, **(environment or {})))
        self.window = self.find_window(title)
        wait_for("the dialog to be mapped", lambda: self.x11.viewable(self.window))
        geometry = xdotool("getwindowgeometry", "--shell", self.window)
        values = dict(line.split("=", 1) for line in geometry.split())
        self.x, self.y = int(values["X"]), int(values["Y"])
        self.width, self.height = int(values["WIDTH"]), int(values["HEIGHT"])
        print(f"{self.name}: window {self.window} at {self.x},{self.y} size "
              f"{self.width}x{self.height}")
        if self.win32:
            self.win32.at = (self.x + self.width // 2, self.y + self.height // 2)
        if (self.width, self.height) != (self.layout["kClientWidth"], self.layout["kClientHeight"]):
            raise Failure(f"the dialog's client area is {self.width}x{self.height}, expected "
                          f"{self.layout['kClientWidth']}x{self.layout['kClientHeight']}")
        # The pointer rests on the dialog: without a window manager the keyboard follows it.
        self.move_to(self.layout["kClientWidth"] - 10, self.layout["kPanel1Height"] + 20)
        wait_for("the keyboard to reach the dialog", lambda: self.x11.keyboard_reaches(self.window))
        if self.win32:
            # Until the dialog gives one of its controls the focus, keys would go nowhere.
            self.win32.wait("a control of the dialog to have the focus",
                            lambda s: s["focus"] not in ("none", "dialog", "other"))
        self.settle()

    def find_window(self, title=TITLE):
        deadline = time.monotonic() + FIND_TIMEOUT
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise Failure(f"the program ended (exit code {self.process.returncode}) before "
                              f"its window appeared; see {self.log.name}")
            # xdotool's pattern does not match the full-width characters of the title in every
            # locale, so the candidates' names are compared here.
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Tavo"],
                                   capture_output=True, text=True, timeout=30)
            ids = [i for i in found.stdout.split()
                   if int(i) not in self.others and window_name(i) == title]
            if ids:
                if len(ids) > 1:
                    raise Failure(f"{len(ids)} windows titled {title} on the display; another "
                                  "dialog was left open")
                return int(ids[0])
            time.sleep(POLL)
        raise Failure(f"no window titled {title} appeared within {FIND_TIMEOUT} s")

    # --- looking ---------------------------------------------------------------------------------
    def photograph(self):
        done = subprocess.run(["import", "-window", str(self.window), "-depth", "8", "ppm:-"],
                              capture_output=True, timeout=60)
        if done.returncode != 0:
            raise Failure(f"screenshot failed: {done.stderr.decode(errors='replace').strip()}")
        return Picture(done.stdout)

    def painted(self, picture):
        """Every control of the dialog shows: the background between them, the white of every
        edit, the face of every list and button, the heading's text."""
        layout = self.layout
        if (picture.width, picture.height) != (layout["kClientWidth"], layout["kClientHeight"]):
            return False
        green = tuple(layout["kDialogColour"])
        for x, y in ((layout["kClientWidth"] - 6, self.row_top(6)),
                     (layout["kClientWidth"] - 6, layout["kPanel1Height"] + 20)):
            if picture.pixel(x, y) != green:
                return False
        for row in range(1, PRESET_COUNT + 1):
            top = self.row_top(row)
            for left in (layout["kPitchLeft"], layout["kWidthLeft"]):
                # the top right corner inside the edit, clear of its text
                if picture.pixel(left + layout["kEditWidth"] - 5, top + 3) == green:
                    return False
            if picture.pixel(layout["kComboLeft"] + 10, top + layout["kControlHeight"] // 2) == green:
                return False
        if picture.pixel(layout["kOkLeft"] + 10,
                         layout["kPanel1Height"] + layout["kButtonTop"] + 5) == green:
            return False
        for left, right in ((layout["kLabel1Left"], layout["kLabelULeft"]),
                            (layout["kLabelULeft"], layout["kClientWidth"])):
            label = picture.region(left, 0, right - left, layout["kLabelHeight"])
            if not any(sum(label[i:i + 3]) < 300 for i in range(0, len(label), 3)):
                return False  # the heading or the unit label without its text
        return True

    def settle(self):
        """Waits until the dialog is painted and stays as it is; gives that picture."""
        previous = [None]

        def probe():
            picture = self.photograph()
            still = (previous[0] is not None and
                     picture.without(*self.caret) == previous[0].without(*self.caret))
            previous[0] = picture
            return picture if still and self.painted(picture) else None

        return wait_for("the dialog to be painted and still", probe)

    def screenshot(self, name):
        picture = self.settle()
        path = os.path.join(self.args.out, f"dialog-{self.args.tag}-{name}.png")
        done = subprocess.run(["convert", "ppm:-", path], input=picture.ppm,
                              capture_output=True, timeout=60)
        if done.returncode != 0:
            raise Failure(f"cannot write {path}: {done.stderr.decode(errors='replace').strip()}")
        print(f"{self.name}: screenshot {path}")
        return picture

    # --- acting ------------------------------------------------------------------------------------
    # Positions relative to the dialog's client area.
    def move_to(self, x, y):
        # (xdotool's own --sync waits for a move, and so hangs where the pointer already is)
        target = (self.x + x, self.y + y)
        xdotool("mousemove", *target)
        wait_for(f"the pointer to reach {target}", lambda: self.x11.pointer()[:2] == target)

    def click(self, x, y):
        self.move_to(x, y)
        xdotool("click", 1)

    def key(self, *names):
        xdotool("key", "--delay", 20, *names)

    def row_top(self, row):
        return self.layout["kRow1Top"] + self.layout["kRowPitch"] * (row - 1)

    def click_radio(self, row):
        self.click(self.layout["kRadioLeft"] + 6,
                   self.row_top(row) + self.layout["kRadioHeight"] // 2)
        if self.win32:
            self.win32.wait(f"{ROWS[row - 1]['radioButton']} to be checked",
                            lambda s: s["radio"].get(row))

    def choose_pattern(self, row, keys, index):
        """Opens the row's list with the mouse, presses the keys (e.g. Down three times) and Enter;
        `index` is the item that should then be chosen."""
        before = self.x11.popups()
        self.click(self.layout["kComboLeft"] + self.layout["kComboWidth"] // 2,
                   self.row_top(row) + self.layout["kControlHeight"] // 2)
        if self.win32:
            combo = ROWS[row - 1]["comboBox"]
            self.win32.wait(f"{combo} to open",
                            lambda s: s["focus"] == combo and s["combo"][row][1])
        else:
            opened = wait_for(f"the list of row {row} to open",
                              lambda: self.x11.popups() - before)
        self.key(*keys, "Return")
        if self.win32:
            self.win32.wait(f"{ROWS[row - 1]['comboBox']} to close with item {index} chosen",
                            lambda s: s["combo"][row] == (index, False))
        else:
            wait_for(f"the list of row {row} to close",
                     lambda: not any(self.x11.viewable(w) for w in opened))

    def type_into(self, row, column, text, shown=None):
        """Clicks into the row's pitch or width edit, empties it and types text; `shown` (the
        text itself unless given) is what the edit must hold afterwards."""
        shown = text if shown is None else shown
        number = edit_number(row, column)
        name = ROWS[row - 1][column]
        left = self.layout["kPitchLeft"] if column == "pitch" else self.layout["kWidthLeft"]
        self.click(left + self.layout["kEditWidth"] // 2,
                   self.row_top(row) + self.layout["kControlHeight"] // 2)
        self.caret = (left, self.row_top(row), self.layout["kEditWidth"],
                      self.layout["kControlHeight"])
        if self.win32:
            self.win32.wait(f"{name} to have the focus", lambda s: s["focus"] == name)
        # a program-set text may be longer than the 8 characters that can be typed
        self.key("End", *["BackSpace"] * 20)
        xdotool("type", "--delay", 40, "--", text)
        if self.win32:
            self.win32.wait(f"{name} to hold {shown!r}",
                            lambda s: s["edit"].get(number) == shown)
        else:
            got = self.read_back()
            if got != shown:
                raise Failure(f"row {row} {column}: the edit holds {got!r} after typing {text!r}, "
                              f"expected {shown!r}")

    def read_back(self):
        """The text of the FLTK edit that has the focus, copied to the clipboard by its own keys."""
        self.x11.take_clipboard()
        self.key("ctrl+a", "ctrl+c")
        wait_for("the edit's copy to the clipboard", self.x11.clipboard_taken_back)
        return self.x11.read_clipboard()

    def click_ok(self):
        self.click(self.layout["kOkLeft"] + self.layout["kOkWidth"] // 2,
                   self.layout["kPanel1Height"] + self.layout["kButtonTop"]
                   + self.layout["kButtonHeight"] // 2)

    def click_cancel(self):
        self.click(self.layout["kCancelLeft"] + self.layout["kCancelWidth"] // 2,
                   self.layout["kPanel1Height"] + self.layout["kButtonTop"]
                   + self.layout["kButtonHeight"] // 2)

    # --- the end -------------------------------------------------------------------------------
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
        check_settings(self.settings, expected_lines)
        with open(self.exchange, "rb") as f:
            if f.read() != self.exchange_before:
                raise Failure("JWC_TEMP.TXT was changed by a dialog-mode run")


def check_settings(path, expected_lines):
    if not os.path.exists(path):
        raise Failure(f"no settings file was written at {path}")
    with open(path, "rb") as f:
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


# --- runs without a display, and the command line of the window tests ------------------------
def run_without_display(args, name, request, arguments, display=None, limit=EXIT_TIMEOUT):
    """Runs the program in a scratch folder of its own (scratch-TAG-NAME under --out) on request
    as JWC_TEMP.TXT, with no display (DISPLAY unset, or naming `display`). Returns its exit code,
    its standard error as text, and the paths of the exchange file and the settings file."""
    folder = os.path.join(args.out, f"scratch-{args.tag}-{name}")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    program = os.path.join(folder, os.path.basename(args.program))
    shutil.copy2(args.program, program)
    exchange = os.path.join(folder, "JWC_TEMP.TXT")
    with open(exchange, "wb") as f:
        f.write(request)
    environment = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    if display is not None:
        environment["DISPLAY"] = display
    command = ([args.runner] if args.runner else []) + [program] + arguments
    try:
        done = subprocess.run(command, cwd=folder, env=environment, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=limit)
    except subprocess.TimeoutExpired:
        raise Failure(f"{name}: the program did not end within {limit} s")
    said = done.stderr.decode(errors="replace")
    print(f"{name}: exit code {done.returncode}, standard error {said!r}")
    return done.returncode, said, exchange, os.path.splitext(program)[0] + ".dat"


def main(doc, cases, label="", offline=(), check_layout=None):
    """The command line of a window test: --program, --runner, --query, --description, --out,
    --tag and the case. A case in `offline` needs no display and is handed the arguments; any
    other gets a Dialog on the display (the test is skipped without one). check_layout may name
    what in the layout the test cannot work with. Returns the exit code."""
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--runner", default="", help="e.g. cmake/wine-run.sh for a .exe")
    parser.add_argument("--query", default="", help="dialog_query.exe (Windows build)")
    parser.add_argument("--description", required=True,
                        help="specline_description.json in the build folder")
    parser.add_argument("--out", required=True, help="folder for screenshots and scratch folders")
    parser.add_argument("--tag", required=True, help="linux or windows, part of the file names")
    parser.add_argument("case", choices=sorted(cases))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    title = " ".join(part for part in (args.tag, label, args.case) if part)
    try:
        layout = read_description(args.description)
        problem = check_layout(layout) if check_layout else None
        if problem:
            raise Failure(problem)
        if args.case in offline:
            cases[args.case](args)
            print(f"passed: {title}")
            return 0
    except Failure as failure:
        print(f"FAILED ({title}): {failure}")
        return 1
    if not os.environ.get("DISPLAY"):
        print(SKIP_MESSAGE)
        return 0
    for tool in ("xdotool", "import", "convert"):
        if shutil.which(tool) is None:
            print(f"FAILED: {tool} is not installed")
            return 1
    x11 = X11()
    dialog = Dialog(args, layout, f"{label}-{args.case}" if label else args.case, x11)
    try:
        cases[args.case](dialog)
    except Failure as failure:
        print(f"FAILED ({title}): {failure}")
        return 1
    finally:
        dialog.stop()
        x11.close()
    print(f"passed: {title}")
    return 0
