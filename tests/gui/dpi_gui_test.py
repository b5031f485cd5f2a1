#!/usr/bin/env python3
"""The Windows preset dialog at a screen resolution of 144 DPI (150 %), under Wine on Xvfb.

    dpi_gui_test.py --program specline.exe --runner cmake/wine-run.sh --query dialog_query.exe
                    --description BUILD/specline_description.json --out DIR CASE

Every control's rectangle is read by dialog_query.exe and compared with the layout's numbers:
exactly at 96 DPI (with the radio buttons centred on their rows and the lists as tall as the
edits), and at 1.5 times them, within 2 pixels, at 144 DPI.

  dpi_changed    in the tests' shared prefix (96 DPI): the dialog is sent WM_DPICHANGED for 144
                 DPI, as when the window moves to another screen, then for 96 again; it must lay
                 itself out anew each time. OK then stores the window's position as before.
  logpixels_144  in a Wine prefix of its own whose LogPixels is 144, made, served and removed
                 by this test (the other window tests keep 96 in theirs): the dialog comes up at
                 1.5 times its size. OK stores the position as before.

Both photograph the dialog at both resolutions into DIR (dialog-dpi-*.png) and check that the
headings' glyphs stand inside the window, not cut off by its top edge, and the lists show their
captions whole.
"""
import argparse
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dialog_driver as gui  # noqa: E402

Failure = gui.Failure
# The command that starts Wine: the loader test.sh names where Debian's wine cannot start (a
# machine that runs 64-bit programs only), else wine.
WINE = os.environ.get("WINELOADER") or "wine"
TOLERANCE_SCALED = 2  # pixels per edge at 144 DPI: the layout's odd numbers times 1.5 round
DPI_KEY = r"HKCU\Control Panel\Desktop"  # where Wine 8 takes the screen's resolution from
# read by older Wines and by fonts in some; set too, so that both agree
FONT_DPI_KEY = r"HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts"


def expected_rects(layout):
    """Every named control's rectangle (left, top, right, bottom) at 96 DPI, worked from the
    layout's numbers."""
    L = layout
    rects = {
        "Label1": (L["kLabel1Left"], 0, L["kLabelULeft"], L["kLabelHeight"]),
        "LabelU": (L["kLabelULeft"], 0, L["kLabelULeft"] + L["kLabelWidth"], L["kLabelHeight"]),
        "LabelM": (0, L["kPanel1Height"] - L["kLabelHeight"], L["kClientWidth"],
                   L["kPanel1Height"]),
        "OK": (L["kOkLeft"], L["kPanel1Height"] + L["kButtonTop"], L["kOkLeft"] + L["kOkWidth"],
               L["kPanel1Height"] + L["kButtonTop"] + L["kButtonHeight"]),
        "Cancel": (L["kCancelLeft"], L["kPanel1Height"] + L["kButtonTop"],
                   L["kCancelLeft"] + L["kCancelWidth"],
                   L["kPanel1Height"] + L["kButtonTop"] + L["kButtonHeight"]),
        "Preview": (L["kPreviewLeft"], L["kPreviewTop"], L["kPreviewLeft"] + L["kPreviewWidth"],
                    L["kPreviewTop"] + L["kPreviewHeight"]),
    }
    for row in range(1, gui.PRESET_COUNT + 1):
        names = gui.ROWS[row - 1]
        top = L["kRow1Top"] + L["kRowPitch"] * (row - 1)
        bottom = top + L["kControlHeight"]
        # centred on the row: (21 - 17) / 2 = 2 pixels below the row's top
        radio_top = top + (L["kControlHeight"] - L["kRadioHeight"]) // 2
        rects[names["radioButton"]] = (L["kRadioLeft"], radio_top,
                                       L["kRadioLeft"] + L["kRadioWidth"],
                                       radio_top + L["kRadioHeight"])
        # a closed list as tall as the edits, so that the lists of two rows never touch
        rects[names["comboBox"]] = (L["kComboLeft"], top, L["kComboLeft"] + L["kComboWidth"],
                                    bottom)
        for column, left in (("pitch", L["kPitchLeft"]), ("width", L["kWidthLeft"])):
            rects[names[column]] = (left, top, left + L["kEditWidth"], bottom)
    return rects


def read_rects(args, *options):
    """(client size, {name: rect}) as dialog_query.exe reports them."""
    command = [args.runner, args.query, gui.TITLE, *options]
    try:
        done = subprocess.run(command, capture_output=True, timeout=120)
    except subprocess.TimeoutExpired:
        raise Failure("dialog_query.exe took more than 120 s")
    if done.returncode != 0:
        raise Failure(f"dialog_query.exe {' '.join(options)} failed ({done.returncode}): "
                      f"{done.stderr.decode(errors='replace').strip()}")
    client, rects = None, {}
    for line in done.stdout.decode("utf-8").splitlines():
        fields = line.split()
        if fields[0] == "client":
            client = (int(fields[1]), int(fields[2]))
        elif fields[0] == "rect":
            rects[fields[1]] = tuple(int(v) for v in fields[2:6])
    if client is None:
        raise Failure(f"dialog_query.exe {' '.join(options)} reported no client area")
    return client, rects


def check_rects(layout, client, rects, scale, tolerance, when):
    want_client = (layout["kClientWidth"] * scale, layout["kClientHeight"] * scale)
    problems = []
    if any(abs(got - want) > tolerance for got, want in zip(client, want_client)):
        problems.append(f"client area {client[0]}x{client[1]}, expected "
                        f"{want_client[0]:g}x{want_client[1]:g}")
    for name, rect in expected_rects(layout).items():
        want = tuple(v * scale for v in rect)
        got = rects.get(name)
        if got is None:
            problems.append(f"{name} not found")
        elif any(abs(g - w) > tolerance for g, w in zip(got, want)):
            problems.append(f"{name} at {got}, expected {tuple(f'{w:g}' for w in want)}")
    if problems:
        raise Failure(f"{when}:\n  " + "\n  ".join(problems))
    print(f"{when}: {len(rects)} controls in place, client area {client[0]}x{client[1]}")


def still_picture(d, size):
    """The dialog photographed at the given client size, painted and unchanged twice in a row."""
    previous = [None]

    def probe():
        picture = d.photograph()
        if (picture.width, picture.height) != size:
            previous[0] = None
            return None
        still = previous[0] is not None and picture.pixels == previous[0].pixels
        previous[0] = picture
        return picture if still else None

    return gui.wait_for(f"the dialog to be painted at {size[0]}x{size[1]} and still", probe)


def save(d, picture, name):
    path = os.path.join(d.args.out, f"dialog-dpi-{name}.png")
    done = subprocess.run(["convert", "ppm:-", path], input=picture.ppm, capture_output=True,
                          timeout=60)
    if done.returncode != 0:
        raise Failure(f"cannot write {path}: {done.stderr.decode(errors='replace').strip()}")
    print(f"{d.name}: screenshot {path}")


def check_headings(picture, layout, scale, when):
    """The headings' glyphs are there, and none reaches the window's top edge (a face with a tall
    line, drawn from the label's foot, would be cut off there)."""
    left = round(layout["kLabel1Left"] * scale)
    right = round((layout["kLabelULeft"] + layout["kLabelWidth"]) * scale)
    height = round(layout["kLabelHeight"] * scale)
    green = tuple(layout["kDialogColour"])

    if not any(sum(picture.pixel(x, y)) < 300 for y in range(height) for x in range(left, right)):
        raise Failure(f"{when}: the headings show no text")
    cut = [x for x in range(left, right) if picture.pixel(x, 0) != green]
    if cut:
        raise Failure(f"{when}: the headings' glyphs reach the window's top edge at x = "
                      f"{cut[0]}..{cut[-1]}")


def check_list_captions(picture, layout, scale, when):
    """The closed lists of row 5 and below (none of them has the focus) show their caption whole:
    its glyphs clear of the white field's top and bottom and centred on it. A face whose line is
    taller than the field, drawn by its line, loses the glyphs' feet there (二 comes out as 一)."""
    white = (255, 255, 255)
    left = round((layout["kComboLeft"] + 4) * scale)
    right = round((layout["kComboLeft"] + layout["kComboWidth"] - 24) * scale)
    for row in range(5, gui.PRESET_COUNT + 1):
        top = round((layout["kRow1Top"] + (row - 1) * layout["kRowPitch"]) * scale)
        rows = range(top, top + round(layout["kControlHeight"] * scale))
        field = [y for y in rows if picture.pixel(left, y) == white]
        ink = [y for y in rows if any(sum(picture.pixel(x, y)) < 300 for x in range(left, right))]
        if not field or not ink:
            raise Failure(f"{when}: the list of row {row} shows no caption in a white field")
        above, below = ink[0] - field[0], field[-1] - ink[-1]
        if above < 1 or below < 1 or abs(above - below) > 2 * scale + 1:
            raise Failure(f"{when}: the caption of row {row}'s list is cut off or off centre: "
                          f"glyph rows {ink[0]}..{ink[-1]} in the field's rows "
                          f"{field[0]}..{field[-1]}")


def scaled_layout(layout, scale):
    """The layout's pixel numbers at another resolution, for the dialog driver's own checks."""
    return {name: round(value * scale) if isinstance(value, int) and name != "kEditMaxChars"
            else value for name, value in layout.items()}


def case_dpi_changed(args, layout, x11):
    d = gui.Dialog(args, layout, "dpi_changed", x11)
    try:
        d.prepare(gui.prepared_text(gui.PREPARED), gui.EXCHANGE_PLAIN)
        d.start()
        size96 = (layout["kClientWidth"], layout["kClientHeight"])
        client, rects = read_rects(args, "--rects")
        check_rects(layout, client, rects, 1, 0, "at 96 DPI")
        picture = still_picture(d, size96)
        check_headings(picture, layout, 1, "at 96 DPI")
        check_list_captions(picture, layout, 1, "at 96 DPI")
        save(d, picture, "96")

        client, rects = read_rects(args, "--dpi", "144")
        check_rects(layout, client, rects, 1.5, TOLERANCE_SCALED, "after WM_DPICHANGED for 144")
        picture = still_picture(d, client)
        check_headings(picture, layout, 1.5, "after WM_DPICHANGED for 144")
        check_list_captions(picture, layout, 1.5, "after WM_DPICHANGED for 144")
        save(d, picture, "changed-to-144")

        client, rects = read_rects(args, "--dpi", "96")
        check_rects(layout, client, rects, 1, 0, "after WM_DPICHANGED back to 96")
        still_picture(d, size96)
        d.click_ok()
        d.wait_for_exit()
        # the position as the window was placed, the presets as loaded
        d.check_files(gui.PREPARED_AS_SAVED)
    finally:
        d.stop()


class OwnWinePrefix:
    """A Wine prefix whose screen has the given resolution, served by a Wine server of its own
    for as long as the test runs, then removed (set up like test.sh's start_wine)."""

    def __init__(self, folder, dpi, display):
        self.folder, self.dpi, self.display = folder, dpi, display
        self.env = dict(os.environ, WINEPREFIX=folder, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d",
                        LANG="ja_JP.UTF-8", LC_ALL="ja_JP.UTF-8")
        self.env.pop("DISPLAY", None)
        self.served = False

    def run(self, *command, display=False, timeout=300):
        env = dict(self.env, DISPLAY=self.display) if display else self.env
        # Wine's service processes outlive the command: no pipe of ours may reach them.
        try:
            done = subprocess.run(list(command), env=env, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                  timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"{' '.join(command)} took more than {timeout} s")
        return done.returncode

    def start(self):
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)
        print(f"making the Wine prefix {self.folder} at {self.dpi} DPI")
        self.run(WINE, "wineboot", "--init")
        self.run("wineserver", "-w")  # the registry is written when wineboot's server ends
        for key in (DPI_KEY, FONT_DPI_KEY):
            if self.run(WINE, "reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                        str(self.dpi), "/f") != 0:
                raise Failure(f"cannot set LogPixels under {key}")
        self.run("wineserver", "-w")
        if self.run("wineserver", "-p") != 0:
            raise Failure("cannot start a Wine server for the prefix")
        self.served = True
        # Wine's desktop process keeps the display it was started with
        self.run(WINE, "wineboot", display=True)

    def stop(self):
        if self.served:
            self.run("wineserver", "-k")
            self.run("wineserver", "-w")
            self.served = False
        shutil.rmtree(self.folder, ignore_errors=True)


def case_logpixels_144(args, layout, x11):
    prefix = OwnWinePrefix(os.path.join(args.out, "wineprefix-144dpi"), 144,
                           os.environ["DISPLAY"])
    shared = os.environ.get("SPECLINE_WINEPREFIX")
    d = gui.Dialog(args, scaled_layout(layout, 1.5), "logpixels_144", x11)
    try:
        prefix.start()
        # cmake/wine-run.sh starts the program and dialog_query.exe in this prefix
        os.environ["SPECLINE_WINEPREFIX"] = prefix.folder
        d.prepare(gui.prepared_text(gui.PREPARED), gui.EXCHANGE_PLAIN)
        d.start()  # the driver's own checks with the layout at 1.5 times: the client area too
        client, rects = read_rects(args, "--rects")
        check_rects(layout, client, rects, 1.5, TOLERANCE_SCALED, "with LogPixels 144")
        picture = still_picture(d, client)
        check_headings(picture, layout, 1.5, "with LogPixels 144")
        check_list_captions(picture, layout, 1.5, "with LogPixels 144")
        save(d, picture, "logpixels-144")
        d.click_ok()
        d.wait_for_exit()
        d.check_files(gui.PREPARED_AS_SAVED)
    finally:
        d.stop()
        if shared is None:
            os.environ.pop("SPECLINE_WINEPREFIX", None)
        else:
            os.environ["SPECLINE_WINEPREFIX"] = shared
        prefix.stop()


CASES = {"dpi_changed": case_dpi_changed, "logpixels_144": case_logpixels_144}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--runner", required=True, help="cmake/wine-run.sh")
    parser.add_argument("--query", required=True, help="dialog_query.exe")
    parser.add_argument("--description", required=True,
                        help="specline_description.json in the build folder")
    parser.add_argument("--out", required=True, help="folder for screenshots and scratch folders")
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    args.tag = "windows-dpi"
    os.makedirs(args.out, exist_ok=True)
    if not os.environ.get("DISPLAY"):
        print(gui.SKIP_MESSAGE)
        return 0
    for tool in ("xdotool", "import", "convert", "wine", "wineserver", "wineboot"):
        if shutil.which(tool) is None:
            print(f"FAILED: {tool} is not installed")
            return 1
    try:
        layout = gui.read_description(args.description)
    except Failure as failure:
        print(f"FAILED ({args.case}): {failure}")
        return 1
    x11 = gui.X11()
    try:
        CASES[args.case](args, layout, x11)
    except Failure as failure:
        print(f"FAILED ({args.case}): {failure}")
        return 1
    finally:
        x11.close()
    print(f"passed: {args.case}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
