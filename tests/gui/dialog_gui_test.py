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

Two cases need no display of their own: no_display runs the program with DISPLAY naming a display
nobody serves, one that never answers (and with none), display_retry (Linux) serves one that
refuses the first connections.
"""
import os
import re
import socket
import sys
import threading

import dialog_driver as dd
from dialog_driver import (
    DEFAULT_ROW,
    Dialog,
    EXCHANGE_PAPER,
    EXCHANGE_PLAIN,
    EXIT_TIMEOUT,
    Failure,
    check_settings,
    prepared_text,
    preset_rows,
    saved_bytes,
    settings_lines,
)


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
    d.check_files(dd.FIRST_USE)


def case_edit_and_enter(d):
    """Choose preset 3, change its pattern, pitch and width and two more numbers, press Enter."""
    d.prepare(prepared_text(dd.PREPARED), EXCHANGE_PLAIN)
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
    d.prepare(saved_bytes(dd.PREPARED_ODD), EXCHANGE_PLAIN)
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
    d.prepare("\n".join(dd.PREPARED).encode(), EXCHANGE_PLAIN)
    d.start()
    edit_some(d)
    d.key("Escape")
    d.wait_for_exit()
    d.check_files(dd.PREPARED_AS_SAVED)


def case_title_bar_close(d):
    """The title bar's close button: the presets as loaded are saved."""
    d.prepare("\n".join(dd.PREPARED).encode(), EXCHANGE_PLAIN)
    d.start()
    edit_some(d)
    d.x11.send_close_request(d.window)
    d.wait_for_exit()
    d.check_files(dd.PREPARED_AS_SAVED)


def case_radio_exclusive(d):
    """Preset 7 stored: clicking row 3's radio button (higher up) unchecks row 7's, so OK stores
    3. Were both left checked, OK would keep the lower one."""
    lines = settings_lines(120, 80, 7, preset_rows())
    d.prepare(prepared_text(lines), EXCHANGE_PLAIN)
    d.start()
    d.click_radio(3)
    if d.win32:
        d.win32.wait(f"{dd.ROWS[6]['radioButton']} to be unchecked", lambda s: not s["radio"][7])
    d.click_ok()
    d.wait_for_exit()
    d.check_files(settings_lines(120, 80, 3, preset_rows()))


def case_pattern_list(d):
    """Every pattern chosen from the keyboard, each stored under its own index; under Windows the
    lists' captions are read too. Two runs, as there are more patterns (15) than rows."""
    # run 1: row r moves down r - 1 items from the first pattern, so row r takes pattern r - 1
    # run 2: rows 1..3 move down 1..3 items from pattern 11 (to 12, 13, 14); row 4 moves up four
    #        from the last pattern to the one with "/" in its caption (10)
    if not 4 <= dd.PRESET_COUNT <= len(dd.PATTERN_CAPTIONS):
        raise Failure(f"{dd.PRESET_COUNT} rows: the case needs 4 to {len(dd.PATTERN_CAPTIONS)}")
    runs = [
        ("from-first", preset_rows(),
         [(row, ["Down"] * (row - 1), row - 1) for row in range(1, dd.PRESET_COUNT + 1)]),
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
    for row in range(1, dd.PRESET_COUNT + 1):
        items = state["items"].get(row)
        if items != dd.PATTERN_CAPTIONS:
            raise Failure(f"{dd.ROWS[row - 1]['comboBox']} lists {items}, expected "
                          f"{dd.PATTERN_CAPTIONS}")
    for row, index in chosen.items():
        if state["combo"][row][0] != index:
            raise Failure(f"{dd.ROWS[row - 1]['comboBox']} shows item {state['combo'][row][0]}, "
                          f"expected {index} ({dd.PATTERN_CAPTIONS[index]})")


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
            run.check_files(dd.FIRST_USE)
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
    d.prepare(prepared_text(dd.PREPARED), EXCHANGE_PLAIN)
    d.start()
    # B opens beside A, not over it: the file names another window position, and nothing else
    # (the window position is no preset: A's Cancel takes no notice of it).
    with open(d.settings, "wb") as f:
        f.write(prepared_text(settings_lines(120, 500, 1, dd.PREPARED_ROWS)))
    b = Dialog(d.args, d.layout, f"{d.name}-b", d.x11, beside=d)
    stored_by_b = [list(row) for row in dd.PREPARED_ROWS]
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
        d.check_files(dd.FIRST_USE)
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
    returncode, said, exchange, settings = dd.run_without_display(
        args, f"no-display-{name}", EXCHANGE_PLAIN, arguments, display, limit)
    if returncode != 0:
        raise Failure(f"{name}: exit code {returncode}, expected 0")
    if said.count("\n") != lines or (lines and not said.endswith("\n")):
        raise Failure(f"{name}: standard error holds {said!r}, expected {lines} line(s)")
    if lines and display is not None and display not in said:
        raise Failure(f"{name}: the line does not name the display {display}: {said!r}")
    if says is not None and says not in said:
        raise Failure(f"{name}: the line does not say {says!r}: {said!r}")
    check_settings(settings, dd.FIRST_USE)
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
    "no_display": case_no_display,  # needs no display: run before the display is looked for
}


if __name__ == "__main__":
    sys.exit(dd.main(__doc__, CASES, offline=("no_display",)))
