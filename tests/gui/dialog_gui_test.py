#!/usr/bin/env python3
"""Drives the real preset dialog as a person would, on an X display (Xvfb), with xdotool.

    dialog_gui_test.py --program PATH --description BUILD/specline_description.json --out DIR
                       --tag linux [--runner cmake/wine-run.sh --query dialog_query.exe] CASE

The number of presets, the dialog's layout, its rows' controls and the pattern captions come from
the description the build writes from the program's own sources (read_description).

The program is copied into a scratch folder of its own together with a prepared settings file and
an exchange file, started in dialog mode (no argument), found by its title, clicked and typed at,
and closed by OK, Enter, Escape or the title bar's close request. Afterwards the settings file must
hold exactly the hand-worked lines below (UTF-8 with byte-order mark, CR LF after every line) and
the exchange file must be byte for byte as it was. Every dialog is photographed into DIR.
two_dialogs starts a second run in the first one's folder while the first is still open; each
dialog is then told apart by its window (under Windows, by a point inside it).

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

Two cases need no display of their own: no_display runs the program with DISPLAY naming a display
nobody serves, one that never answers (and with none), display_retry (Linux) serves one that
refuses the first connections.
"""
import argparse
import ctypes
import ctypes.util
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import threading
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
    PATTERN_CAPTIONS, ROWS and the settings files of the cases."""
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


# --- the cases -----------------------------------------------------------------------------------
def check_background(d, picture):
    """Both panels show the dialog's light green beside the controls."""
    layout = d.layout
    want = tuple(layout["kDialogColour"])
    for x, y in ((layout["kClientWidth"] - 6, d.row_top(6)),
                 (layout["kClientWidth"] - 6, layout["kPanel1Height"] + 20)):
        if picture.pixel(x, y) != want:
            raise Failure(f"background at {x},{y} is {picture.pixel(x, y)}, expected {want}")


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
    d.prepare(prepared_text(PREPARED), EXCHANGE_PLAIN)
    d.start()
    d.click_radio(3)
    d.choose_pattern(3, ["Down"] * 3, 5)  # pattern 2 -> 5
    d.type_into(3, "pitch", "abc")        # not a number: 1
    d.type_into(3, "width", "2.5")
    d.type_into(4, "pitch", "1e2")        # 100
    d.type_into(4, "width", "-3")         # not greater than 0: 1
    d.type_into(2, "width", "1,5")        # a comma is no decimal point: 1
    d.screenshot("edited")
    d.key("Return")
    d.wait_for_exit()
    d.check_files(settings_lines(120, 80, 3, preset_rows([
        (0, "10", "10"),
        (1, "5", "1"),
        (5, "1", "2.5"),
        (3, "100", "1"),
    ])))


def case_odd_values(d):
    """No preset chosen, a pattern index out of range, a pitch of 0: OK without touching them."""
    d.prepare(saved_bytes(PREPARED_ODD), EXCHANGE_PLAIN)
    d.start()
    d.screenshot("odd-values")
    d.click_ok()
    d.wait_for_exit()
    d.check_files(settings_lines(60, 70, 0, preset_rows([
        (-1, "10", "10"),
        (14, "1", "12.25"),
    ], last=(-1, "3", "3"))))


def edit_some(d):
    d.click_radio(3)
    d.choose_pattern(2, ["Down"], 2)
    d.type_into(1, "pitch", "99")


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
    d.x11.send_close_request(d.window)
    d.wait_for_exit()
    d.check_files(PREPARED_AS_SAVED)


def case_radio_exclusive(d):
    """Preset 7 stored: clicking row 3's radio button (higher up) unchecks row 7's, so OK stores
    3. Were both left checked, OK would keep the lower one."""
    lines = settings_lines(120, 80, 7, preset_rows())
    d.prepare(prepared_text(lines), EXCHANGE_PLAIN)
    d.start()
    d.click_radio(3)
    if d.win32:
        d.win32.wait(f"{ROWS[6]['radioButton']} to be unchecked", lambda s: not s["radio"][7])
    d.click_ok()
    d.wait_for_exit()
    d.check_files(settings_lines(120, 80, 3, preset_rows()))


def case_pattern_list(d):
    """Every pattern chosen from the keyboard, each stored under its own index; under Windows the
    lists' captions are read too. Two runs, as there are more patterns (15) than rows."""
    # run 1: row r moves down r - 1 items from the first pattern, so row r takes pattern r - 1
    # run 2: rows 1..3 move down 1..3 items from pattern 11 (to 12, 13, 14); row 4 moves up four
    #        from the last pattern to the one with "/" in its caption (10)
    if not 4 <= PRESET_COUNT <= len(PATTERN_CAPTIONS):
        raise Failure(f"{PRESET_COUNT} rows: the case needs 4 to {len(PATTERN_CAPTIONS)}")
    runs = [
        ("from-first", preset_rows(),
         [(row, ["Down"] * (row - 1), row - 1) for row in range(1, PRESET_COUNT + 1)]),
        ("from-eleventh", preset_rows([(11, "10", "10")] * 3 + [(14, "10", "10")]),
         [(1, ["Down"], 12), (2, ["Down"] * 2, 13), (3, ["Down"] * 3, 14), (4, ["Up"] * 4, 10)]),
    ]
    for name, rows, choices in runs:
        run = Dialog(d.args, d.layout, f"{d.name}-{name}", d.x11)
        try:
            run.prepare(prepared_text(settings_lines(120, 80, 1, rows)), EXCHANGE_PLAIN)
            run.start()
            for row, keys, index in choices:
                run.choose_pattern(row, keys, index)
            if run.win32:
                check_captions(run.win32.read(), {row: index for row, _, index in choices})
            run.screenshot(f"patterns-{name}")
            run.click_ok()
            run.wait_for_exit()
            stored = [list(row) for row in rows]
            for row, _, index in choices:
                stored[row - 1][0] = index
            run.check_files(settings_lines(120, 80, 1, [tuple(row) for row in stored]))
        finally:
            run.stop()


def check_captions(state, chosen):
    """Every row's list holds the fifteen captions in order; the chosen items are selected."""
    for row in range(1, PRESET_COUNT + 1):
        items = state["items"].get(row)
        if items != PATTERN_CAPTIONS:
            raise Failure(f"{ROWS[row - 1]['comboBox']} lists {items}, expected "
                          f"{PATTERN_CAPTIONS}")
    for row, index in chosen.items():
        if state["combo"][row][0] != index:
            raise Failure(f"{ROWS[row - 1]['comboBox']} shows item {state['combo'][row][0]}, "
                          f"expected {index} ({PATTERN_CAPTIONS[index]})")


def case_typing_limit(d):
    """At most 8 characters can be typed into an edit; a longer text the program set stays whole
    when nobody touches it."""
    lines = settings_lines(120, 80, 1, preset_rows([
        DEFAULT_ROW,
        (0, "0.333333333333333", "10"),
        DEFAULT_ROW,
        (0, "10", "10"),
    ]))
    d.prepare(prepared_text(lines), EXCHANGE_PLAIN)
    d.start()
    d.type_into(4, "pitch", "123456789012", shown="12345678")
    d.type_into(4, "width", "0.12345678901", shown="0.123456")
    d.click_ok()
    d.wait_for_exit()
    d.check_files(settings_lines(120, 80, 1, preset_rows([
        DEFAULT_ROW,
        (0, "0.333333333333333", "10"),
        DEFAULT_ROW,
        (0, "12345678", "0.123456"),
    ])))


def case_paper_units(d):
    """With "bz" from the host the unit label reads otherwise than without it."""
    layout = d.layout
    shots = []
    for name, exchange in (("real-units", EXCHANGE_PLAIN), ("paper-units", EXCHANGE_PAPER)):
        run = Dialog(d.args, layout, f"{d.name}-{name}", d.x11)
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
    real, paper = (shot.region(*label) for shot in shots)
    if real == paper:
        raise Failure("the unit label looks the same with and without \"bz\" from the host")
    # the rest of the heading is the same in both
    heading = (layout["kLabel1Left"], 0, layout["kLabelULeft"] - layout["kLabel1Left"],
               layout["kLabelHeight"])
    if shots[0].region(*heading) != shots[1].region(*heading):
        raise Failure("the heading beside the unit label differs between the two runs")


def case_two_dialogs(d):
    """Two dialogs on one settings file, as two users of a shared program folder (or one user
    twice) may have them. B chooses preset 3, types pitch 77 and presses OK; then A is cancelled.
    B's presets stay, with A's window position: A's Cancel stores nothing of its own."""
    d.prepare(prepared_text(PREPARED), EXCHANGE_PLAIN)
    d.start()
    # B opens beside A, not over it: the file names another window position, and nothing else
    # (the window position is no preset: A's Cancel takes no notice of it).
    with open(d.settings, "wb") as f:
        f.write(prepared_text(settings_lines(120, 500, 1, PREPARED_ROWS)))
    b = Dialog(d.args, d.layout, f"{d.name}-b", d.x11, beside=d)
    stored_by_b = [list(row) for row in PREPARED_ROWS]
    stored_by_b[2][1] = "77"
    stored_by_b = [tuple(row) for row in stored_by_b]
    try:
        b.exchange_before = d.exchange_before
        b.start()
        b.click_radio(3)
        b.type_into(3, "pitch", "77")
        b.screenshot("two-dialogs-b")
        b.click_ok()
        b.wait_for_exit()
        b.check_files(settings_lines(120, 500, 3, stored_by_b))
    finally:
        b.stop()
    if d.process.poll() is not None:
        raise Failure("dialog A ended when dialog B closed")
    d.screenshot("two-dialogs-a")
    d.click_cancel()
    d.wait_for_exit()
    d.check_files(settings_lines(120, 80, 3, stored_by_b))


# --- X displays of the test's own ------------------------------------------------------------
class FreeDisplay:
    """A display number nobody serves, held for the test: its lock file keeps X servers away, and
    its socket name is bound but never listened on, so a client is refused at once."""

    def __init__(self):
        for number in range(150, 400):
            lock = f"/tmp/.X{number}-lock"
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                continue
            remove_stale_lock(lock)
            try:
                fd = os.open(lock, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
            except FileExistsError:
                continue
            with os.fdopen(fd, "w") as f:
                f.write(f"{os.getpid():10d}\n")
            self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                self.socket.bind(f"\0/tmp/.X11-unix/X{number}")
            except OSError:
                self.socket.close()
                os.unlink(lock)
                continue
            self.number, self.lock = number, lock
            self.name = f":{number}"
            return
        raise Failure("no free X display number in 150..399")

    def close(self):
        self.socket.close()
        os.unlink(self.lock)


def remove_stale_lock(lock):
    """A lock left by a test that was killed: its process has gone."""
    try:
        with open(lock) as f:
            pid = int(f.read().strip())
        os.kill(pid, 0)
    except ProcessLookupError:
        os.unlink(lock)
    except (OSError, ValueError):
        pass


def x_socket_path(display):
    match = re.fullmatch(r":(\d+)(\.\d+)?", display or "")
    if not match:
        raise Failure(f"DISPLAY={display!r} is no local display; this case needs one")
    return f"/tmp/.X11-unix/X{match.group(1)}"


class RefusingDisplay(FreeDisplay):
    """A display that hangs up on its first `refusals` clients, as a busy X server may refuse a
    connection, and then passes every connection through to the real display."""

    def __init__(self, real_display, refusals):
        super().__init__()
        self.real_path = x_socket_path(real_display)
        self.refusals, self.refused, self.passed = refusals, 0, 0
        self.socket.listen(8)
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        while True:
            try:
                client, _ = self.socket.accept()
            except OSError:
                return  # closed
            if self.refused < self.refusals:
                self.refused += 1
                client.close()
                continue
            self.passed += 1
            server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            server.connect(self.real_path)
            for source, sink in ((client, server), (server, client)):
                threading.Thread(target=self.pump, args=(source, sink), daemon=True).start()

    @staticmethod
    def pump(source, sink):
        try:
            while True:
                data = source.recv(65536)
                if not data:
                    break
                sink.sendall(data)
        except OSError:
            pass
        try:
            sink.shutdown(socket.SHUT_WR)
        except OSError:
            pass


class SilentDisplay(FreeDisplay):
    """A display that accepts every connection and never says a word: the connections wait in
    the socket's queue, never taken."""

    def __init__(self):
        super().__init__()
        self.socket.listen(8)


def case_display_retry(d):
    """The display refuses the program's first two connections: the program tries again, shows
    its dialog and says nothing about a missing display. Each try asks the display on a
    connection of its own before Xlib opens it, so the try that succeeds passes two."""
    display = RefusingDisplay(os.environ["DISPLAY"], refusals=2)
    try:
        d.prepare(None, EXCHANGE_PLAIN)
        d.start({"DISPLAY": display.name})
        if display.refused != 2 or display.passed != 2:
            raise Failure(f"{display.refused} connections refused and {display.passed} passed, "
                          "expected 2 and 2")
        d.key("Escape")
        d.wait_for_exit()
        d.check_files(FIRST_USE)
    finally:
        display.close()
    with open(d.log.name, "rb") as f:
        said = f.read()
    if said:
        raise Failure(f"the program wrote {said!r}, expected nothing")


# How long dialog mode may take to give up a display that never answers: it allows itself five
# seconds; the rest is slack for a loaded machine. Only a hang exceeds it.
SILENT_DISPLAY_LIMIT = 30


def case_no_display(args):
    """Without a display dialog mode cannot show its dialog: it says so in one line on standard
    error, ends with exit code 0 and saves the settings file as always. Batch runs, which never
    open a display, say nothing. A display that accepts the connection and never answers is given
    up the same way, instead of waiting for it for ever."""
    nobody = FreeDisplay()
    silent = None
    try:
        silent = SilentDisplay()
        cases = [
            # (name, DISPLAY or None for none, arguments, lines expected on standard error,
            #  what the line says, time limit)
            ("dialog-unserved", nobody.name, [], 1, "cannot open", EXIT_TIMEOUT),
            ("dialog-unset", None, [], 1, "DISPLAY is not set", EXIT_TIMEOUT),
            ("batch1-unserved", nobody.name, ["1"], 0, None, EXIT_TIMEOUT),
            ("batch2-unset", None, ["2"], 0, None, EXIT_TIMEOUT),
        ]
        if not args.runner:
            # (Wine opens the display itself, at its start, before the program is asked)
            cases.append(("dialog-silent", silent.name, [], 1, "does not answer",
                          SILENT_DISPLAY_LIMIT))
        for name, display, arguments, lines, says, limit in cases:
            run_without_dialog(args, name, display, arguments, lines, says, limit)
    finally:
        nobody.close()
        if silent:
            silent.close()


def run_without_dialog(args, name, display, arguments, lines, says, limit):
    folder = os.path.join(args.out, f"scratch-{args.tag}-no-display-{name}")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    program = os.path.join(folder, os.path.basename(args.program))
    shutil.copy2(args.program, program)
    settings = os.path.splitext(program)[0] + ".dat"
    exchange = os.path.join(folder, "JWC_TEMP.TXT")
    with open(exchange, "wb") as f:
        f.write(EXCHANGE_PLAIN)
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
    if done.returncode != 0:
        raise Failure(f"{name}: exit code {done.returncode}, expected 0")
    if said.count("\n") != lines or (lines and not said.endswith("\n")):
        raise Failure(f"{name}: standard error holds {said!r}, expected {lines} line(s)")
    if lines and display is not None and display not in said:
        raise Failure(f"{name}: the line does not name the display {display}: {said!r}")
    if says is not None and says not in said:
        raise Failure(f"{name}: the line does not say {says!r}: {said!r}")
    check_settings(settings, FIRST_USE)
    with open(exchange, "rb") as f:
        rewritten = f.read() != EXCHANGE_PLAIN
    if rewritten != bool(arguments):
        raise Failure(f"{name}: JWC_TEMP.TXT was {'' if rewritten else 'not '}rewritten")


CASES = {
    "first_use": case_first_use,
    "edit_and_enter": case_edit_and_enter,
    "odd_values": case_odd_values,
    "escape": case_escape,
    "title_bar_close": case_title_bar_close,
    "radio_exclusive": case_radio_exclusive,
    "typing_limit": case_typing_limit,
    "display_retry": case_display_retry,
    "paper_units": case_paper_units,
    "pattern_list": case_pattern_list,
    "two_dialogs": case_two_dialogs,
    "no_display": None,  # needs no display: run by main() before the display is looked for
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--runner", default="", help="e.g. cmake/wine-run.sh for a .exe")
    parser.add_argument("--query", default="", help="dialog_query.exe (Windows build)")
    parser.add_argument("--description", required=True,
                        help="specline_description.json in the build folder")
    parser.add_argument("--out", required=True, help="folder for screenshots and scratch folders")
    parser.add_argument("--tag", required=True, help="linux or windows, part of the file names")
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    try:
        layout = read_description(args.description)
    except Failure as failure:
        print(f"FAILED ({args.tag} {args.case}): {failure}")
        return 1
    if args.case == "no_display":
        try:
            case_no_display(args)
        except Failure as failure:
            print(f"FAILED ({args.tag} {args.case}): {failure}")
            return 1
        print(f"passed: {args.tag} {args.case}")
        return 0
    if not os.environ.get("DISPLAY"):
        print(SKIP_MESSAGE)
        return 0
    for tool in ("xdotool", "import", "convert"):
        if shutil.which(tool) is None:
            print(f"FAILED: {tool} is not installed")
            return 1
    x11 = X11()
    dialog = Dialog(args, layout, args.case, x11)
    try:
        CASES[args.case](dialog)
    except Failure as failure:
        print(f"FAILED ({args.tag} {args.case}): {failure}")
        return 1
    finally:
        dialog.stop()
        x11.close()
    print(f"passed: {args.tag} {args.case}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
