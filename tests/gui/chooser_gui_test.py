#!/usr/bin/env python3
"""The chooser ("2 choose"): the preset dialog opened on the request's picked path, in a real
window, driven by dialog_driver.py as dialog_gui_test.py drives the dialog (the same arguments).

    chooser_gui_test.py --program PATH --description BUILD/specline_description.json --out DIR --tag linux
                        [--runner cmake/wine-run.sh --query dialog_query.exe] CASE

The request's path runs (0,0)-(100,0)-(100,100): fitted to the panel, its first segment crosses
the column a quarter of the panel from its left edge, where preview_gui_test.py looks, so a double
line shows there as two runs of dark pixels and a triple line as three.

Cases:
  ok:      the panel shows the checked preset along the picked path; moving to another row checks
           it and the panel follows, so do a list and a typed width; OK stores the presets and
           answers exactly as a batch run "2" with the settings file it wrote.
  cancel:  Escape: the empty reply "hq" (with the request's byte-order mark), no preset stored.
  close:   the title bar's close: the same.
  no_display: (needs none) without a display the empty reply and a line on standard error; no
           settings file is made.
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dialog_driver as dd  # noqa: E402
import preview_gui_test as pg  # noqa: E402

TITLE = dd.TITLE + " \u2014 作図"

REQUEST = dd.BOM + ("lg2 1\r\nly5 1\r\nlc3\r\nlt2\r\nlw4\r\n"
                    "ci 50 50 20\r\nhp1 0 0\r\nhp2 100 0\r\nhp3 100 100\r\n").encode()
ROWS = [
    (0, "10", "8"),   # 1: double line, width 8 (checked)
    (0, "10", "8"),   # 2: double line; the focus moves here, then its list to a triple line
]


def start_chooser(d):
    d.start(arguments=["2", "choose"], title=TITLE)


def batch_reply(d, settings_bytes):
    """The reply of "2" on the same request with the given settings file, in a folder of its own."""
    folder = os.path.join(d.args.out, f"scratch-{d.args.tag}-{d.name}-batch")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    program = os.path.join(folder, os.path.basename(d.args.program))
    shutil.copy2(d.args.program, program)
    with open(os.path.splitext(program)[0] + ".dat", "wb") as f:
        f.write(settings_bytes)
    with open(os.path.join(folder, "JWC_TEMP.TXT"), "wb") as f:
        f.write(REQUEST)
    command = [program, "2"] if not d.args.runner else [d.args.runner, program, "2"]
    subprocess.run(command, cwd=folder, stdin=subprocess.DEVNULL, capture_output=True,
                   timeout=dd.EXIT_TIMEOUT, check=True)
    with open(os.path.join(folder, "JWC_TEMP.TXT"), "rb") as f:
        return f.read()


def case_ok(d):
    d.prepare(pg.settings(1, ROWS), REQUEST)
    start_chooser(d)
    first, _ = pg.wait_for_runs(d, 2, "the checked double line along the picked path (two runs)")
    d.screenshot("chooser-double")
    # Into row 2's width: row 2 becomes the checked row; its width typed narrows the picture.
    d.type_into(2, "width", "4")
    dd.wait_for("row 2's narrower double line, checked by the focus", lambda: (
        lambda r: (r, None) if len(r) == 2 and pg.spread(r) < 0.7 * pg.spread(first) else None)(
            pg.dark_runs(d, d.photograph())))
    d.choose_pattern(2, ["Down"], 1)
    pg.wait_for_runs(d, 3, "row 2's triple line (three runs)")
    d.screenshot("chooser-triple")
    d.click_ok()
    d.wait_for_exit()
    with open(d.settings, "rb") as f:
        stored = f.read()
    expected_rows = [ROWS[0], (1, "10", "4")]
    dd.check_settings(d.settings, dd.settings_lines(*settings_position(stored), 2,
                                                    dd.preset_rows(expected_rows)))
    with open(d.exchange, "rb") as f:
        reply = f.read()
    expected = batch_reply(d, stored)
    if reply != expected:
        raise dd.Failure(f"the chooser's reply after OK differs from the batch reply:\n"
                         f"  chooser {reply!r}\n  batch   {expected!r}")
    if len(reply.split(b"\r\n")) < 9:  # the five attribute lines, then three lines a segment
        raise dd.Failure(f"the reply holds no drawing: {reply!r}")


def settings_position(stored):
    """The window position the settings file holds (the window may have been moved)."""
    lines = stored.decode("utf-8-sig").split("\r\n")
    return int(lines[0]), int(lines[1])


def closed_without_ok(d, close):
    d.prepare(pg.settings(1, ROWS), REQUEST)
    before = open(d.settings, "rb").read()
    start_chooser(d)
    pg.wait_for_runs(d, 2, "the checked double line along the picked path (two runs)")
    d.type_into(2, "width", "4")
    close(d)
    d.wait_for_exit()
    with open(d.exchange, "rb") as f:
        reply = f.read()
    if reply != dd.BOM + b"hq\r\n":
        raise dd.Failure(f"a chooser closed without OK answered {reply!r}, expected the empty "
                         "reply with the request's byte-order mark")
    after = open(d.settings, "rb").read()
    if after != before:
        raise dd.Failure(f"a chooser closed without OK changed the presets:\n  before {before!r}"
                         f"\n  after  {after!r}")


def case_cancel(d):
    closed_without_ok(d, lambda d: d.key("Escape"))


def case_close(d):
    closed_without_ok(d, lambda d: d.x11.send_close_request(d.window))


def case_no_display(args):
    """Without a display nobody can choose: the empty reply (with the request's byte-order mark),
    a line on standard error saying nothing is drawn, exit code 0, and no settings file made."""
    returncode, said, exchange, settings = dd.run_without_display(
        args, "chooser-no-display", REQUEST, ["2", "choose"])
    if returncode != 0:
        raise dd.Failure(f"exit code {returncode}, expected 0")
    if "nothing is drawn" not in said:
        raise dd.Failure(f"standard error does not say that nothing is drawn: {said!r}")
    with open(exchange, "rb") as f:
        reply = f.read()
    if reply != dd.BOM + b"hq\r\n":
        raise dd.Failure(f"the reply is {reply!r}, expected the empty reply")
    if os.path.exists(settings):
        raise dd.Failure("a settings file was written, though nobody chose anything")


CASES = {
    "ok": case_ok,
    "cancel": case_cancel,
    "close": case_close,
    "no_display": case_no_display,
}


if __name__ == "__main__":
    sys.exit(dd.main(__doc__, CASES, "chooser", offline=("no_display",)))
