#!/usr/bin/env python3
"""The preset dialog's preview panel in a real window, driven by dialog_driver.py as
dialog_gui_test.py drives the dialog (the same arguments).

    preview_gui_test.py --program PATH --description BUILD/specline_description.json --out DIR
                        --tag linux [--runner cmake/wine-run.sh --query dialog_query.exe] CASE

The panel is read from photographs of the dialog. Across the sample path's straight run (a column
a quarter of the panel from its left edge, where the turn never reaches, above the notes) the
pattern's lines show as runs of dark pixels: the sample path itself is drawn light, so the plain
path makes one run (its line over the light path), two lines of a double line two, three lines
three. The distance of the outer runs follows the width.

Cases:
  live:  the preview follows the focus into another row, a list changed there and a width and a
         pitch typed, all before the dialog is left; Cancel then leaves the settings file byte for
         byte as it was.
  dpi:   (Linux) with Xft.dpi at 144 on the display the dialog, its fonts and the preview come out
         1.5 times the size; the panel still shows two runs for a double line.
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dialog_driver as dd  # noqa: E402  (the driver lives beside this file)

DARK = 3 * 128  # a drawn line: far darker than the light path, the white field and the green


def settings(chosen, rows):
    """A settings file as the program writes it, so that Cancel must leave it byte for byte."""
    return dd.saved_bytes(dd.settings_lines(120, 80, chosen, dd.preset_rows(rows)))


LIVE_ROWS = [
    (0, "10", "8"),    # 1: double line, width 8 (chosen)
    (-1, "10", "8"),   # 2: no pattern: the plain path
    (0, "10", "8"),    # 3: double line; its list is changed to three lines, its width to 4
    (4, "10", "8"),    # 4: teeth; its pitch is typed
]


def dark_runs(d, picture):
    """The runs of dark pixels down the panel's column across the straight run: (first, last)."""
    layout = d.layout
    left, top = layout["kPreviewLeft"], layout["kPreviewTop"]
    width, height = layout["kPreviewWidth"], layout["kPreviewHeight"]
    x = left + width // 4
    # above two lines of notes and their margin
    bottom = top + height - 2 * layout["kPreviewNoteLine"] - layout["kPreviewNoteLine"] // 2
    runs, start = [], None
    for y in range(top + 2, bottom):
        dark = sum(picture.pixel(x, y)) < DARK
        if dark and start is None:
            start = y
        elif not dark and start is not None:
            runs.append((start, y - 1))
            start = None
    if start is not None:
        runs.append((start, bottom - 1))
    return runs


def panel(d, picture):
    layout = d.layout
    return picture.region(layout["kPreviewLeft"], layout["kPreviewTop"],
                          layout["kPreviewWidth"], layout["kPreviewHeight"])


def wait_for_runs(d, count, what, timeout=dd.STEP_TIMEOUT):
    """Waits until the panel shows `count` runs; gives them with the photograph."""
    seen = [None]

    def probe():
        picture = d.photograph()
        seen[0] = dark_runs(d, picture)
        return (seen[0], picture) if len(seen[0]) == count else None

    try:
        return dd.wait_for(what, probe, timeout)
    except dd.Failure as failure:
        path = os.path.join(d.args.out, f"dialog-{d.args.tag}-{d.name}-failed.png")
        subprocess.run(["convert", "ppm:-", path], input=d.photograph().ppm, timeout=60)
        raise dd.Failure(f"{failure}; last seen runs {seen[0]} (photograph: {path})")


def choose_three_lines(d):
    """Row 3's list from a double (item 0) to a triple line (item 1). Under plain Xvfb a key sent
    to the FLTK list just opened is now and then overtaken by the pointer's entering it, and the
    list closes on the item under the pointer: nothing changed, the preview still shows two runs.
    The list is then opened again (up to three times); a preview that did not follow a real change
    shows four runs after a second Down and fails."""
    attempts = 1 if d.win32 else 3
    for attempt in range(1, attempts + 1):
        d.choose_pattern(3, ["Down"], 1)
        try:
            return wait_for_runs(d, 3, "the preview of row 3's new pattern, three lines (three "
                                 "runs)", timeout=dd.STEP_TIMEOUT if attempt == attempts else 5)
        except dd.Failure:
            if attempt == attempts or len(dark_runs(d, d.photograph())) != 2:
                raise
            print(f"{d.name}: the list kept its item; opening it again")


def spread(runs):
    return runs[-1][0] - runs[0][0]


def case_live(d):
    d.prepare(settings(1, LIVE_ROWS), dd.EXCHANGE_PLAIN)
    before = open(d.settings, "rb").read()
    d.start()
    # Row 1 (focused or checked): a double line of width 8.
    runs8, _ = wait_for_runs(d, 2, "the preview of row 1, a double line (two runs)")
    d.screenshot("preview-double")
    # Into row 2 (no pattern): the plain path.
    d.type_into(2, "pitch", "10")
    wait_for_runs(d, 1, "the preview of row 2, the plain path (one run)")
    # Row 3's list: from a double to a triple line (its radio button first, which makes row 3 the
    # current row also when the focus leaves it).
    d.click_radio(3)
    wait_for_runs(d, 2, "the preview of row 3, a double line (two runs)")
    choose_three_lines(d)
    # Row 3's width typed: from 8 to 4, the path keeps its size (the pitch, 10, sets it), so the
    # outer lines come half as far apart as those of width 8 in row 1.
    d.type_into(3, "width", "4")
    runs4, _ = dd.wait_for("the outer lines of row 3 to close up", lambda: (
        lambda r: (r, None) if len(r) == 3 and spread(r) < 0.7 * spread(runs8) else None)(
            dark_runs(d, d.photograph())))
    ratio = spread(runs8) / spread(runs4)
    if not 1.6 <= ratio <= 2.5:
        raise dd.Failure(f"width 8 draws its outer lines {spread(runs8)} px apart, width 4 "
                         f"{spread(runs4)} px: expected about twice as far")
    # Row 4's pitch typed: the teeth change.
    d.type_into(4, "pitch", "5")  # moves the focus into row 4 first
    teeth = panel(d, d.settle())
    d.type_into(4, "pitch", "7")
    dd.wait_for("the preview to change with the pitch typed",
                lambda: panel(d, d.photograph()) != teeth)
    d.screenshot("preview-teeth")
    # Cancel: nothing of it stored.
    d.key("Escape")
    d.wait_for_exit()
    after = open(d.settings, "rb").read()
    if after != before:
        raise dd.Failure(f"Cancel changed the settings file:\n  before {before!r}\n"
                         f"  after  {after!r}")
    with open(d.exchange, "rb") as f:
        if f.read() != d.exchange_before:
            raise dd.Failure("JWC_TEMP.TXT was changed by a dialog-mode run")


def scaled_layout(layout, factor):
    """The pixel numbers of the layout on a screen of factor * 96 DPI, rounded as the dialog
    rounds them (halves away from zero)."""
    scaled = {name: int(value * factor + 0.5)
              if isinstance(value, int) and name != "kEditMaxChars" else value
              for name, value in layout.items()}
    scaled["kPanel1Height"] = scaled["kClientHeight"] - scaled["kPanel2Height"]
    return scaled


def root_resources():
    """The display's RESOURCE_MANAGER text, None when it has none."""
    done = subprocess.run(["xprop", "-root", "-notype", "RESOURCE_MANAGER"], capture_output=True,
                          text=True, timeout=30)
    text = done.stdout.strip()
    if done.returncode != 0 or "not found" in text or "=" not in text:
        return None
    value = text.split("=", 1)[1].strip()
    return value[1:-1].encode().decode("unicode_escape") if value.startswith('"') else value


def set_root_resources(text):
    if text is None:
        subprocess.run(["xprop", "-root", "-remove", "RESOURCE_MANAGER"], check=True, timeout=30)
    else:
        subprocess.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set",
                        "RESOURCE_MANAGER", text], check=True, timeout=30)


def case_dpi(d):
    if shutil.which("xprop") is None:
        raise dd.Failure("xprop is not installed")
    saved = root_resources()
    others = "".join(line + "\n" for line in (saved or "").splitlines()
                     if not line.startswith("Xft.dpi"))
    set_root_resources(others + "Xft.dpi:\t144\n")
    try:
        d.layout = scaled_layout(d.layout, 1.5)
        d.prepare(settings(1, LIVE_ROWS), dd.EXCHANGE_PLAIN)
        d.start()  # checks the client area: 1.5 times 584 x 366
        runs, _ = wait_for_runs(d, 2, "the scaled preview of a double line (two runs)")
        # At 96 DPI the lines of width 8 lie about 32 pixels apart; here half as much again.
        d.screenshot("preview-144dpi")
        d.key("Escape")
        d.wait_for_exit()
        print(f"{d.name}: double line at 144 DPI, runs {runs}")
    finally:
        set_root_resources(saved)


CASES = {"live": case_live, "dpi": case_dpi}


def dark_between_lines_and_path(layout):
    """DARK must tell the preview's lines from its sample path."""
    if sum(layout["kPreviewLineColour"]) < DARK < sum(layout["kPreviewGuideColour"]):
        return None
    return (f"DARK does not tell the preview's lines ({layout['kPreviewLineColour']}) "
            f"from its sample path ({layout['kPreviewGuideColour']})")


if __name__ == "__main__":
    sys.exit(dd.main(__doc__, CASES, "preview", check_layout=dark_between_lines_and_path))
