#!/usr/bin/env python3
"""A batch run loads no window toolkit; dialog mode without its toolkit says so and touches nothing.

    batch_no_toolkit_test.py --program PATH --request FILE --settings FILE
                             [--module PATH] [--runner cmake/wine-run.sh] [--out DIR] CASE

Linux (--module names the dialog module, specline-dialog.so, that the program loads in dialog
mode only):
  batch_without_module   "specline 2" and "specline 1" write the same reply and settings file
                         whether the module lies beside the program, is missing or is broken,
                         and with the module present the dynamic loader maps no library of the
                         toolkit (FLTK, X11, fonts, images) during the run.
  dialog_without_module  dialog mode with the module missing or broken writes a line on standard
                         error that names the module, and leaves both files as they were.
Windows (the .exe under Wine, --runner):
  batch_loads_no_user32  WINEDEBUG=+loaddll shows no user32, gdi32 or imm32 loaded in a batch run.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

MODULE_FILE = "specline-dialog.so"
# Libraries the dialog needs and a batch run must not map; any of these names in a loaded path.
TOOLKIT_LIBRARIES = ("libfltk", "libX11", "libXft", "libXrender", "libfontconfig", "libfreetype",
                     "libpng", "libbrotli", "libxcb")
WINDOW_DLLS = ("user32", "gdi32", "imm32")


class Failure(Exception):
    pass


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


class Folder:
    """A scratch folder holding the program, its settings file and the host's request."""

    def __init__(self, root, name, args, module):
        self.path = os.path.join(root, name)
        os.mkdir(self.path)
        self.program = os.path.join(self.path, os.path.basename(args.program))
        shutil.copy2(args.program, self.program)
        stem = os.path.splitext(os.path.basename(args.program))[0]
        self.settings = os.path.join(self.path, stem + ".dat")
        self.exchange = os.path.join(self.path, "JWC_TEMP.TXT")
        write(self.settings, read(args.settings))
        write(self.exchange, read(args.request))
        if module == "present":
            shutil.copy2(args.module, os.path.join(self.path, MODULE_FILE))
        elif module == "broken":
            # a file of the module's name that is no shared library at all
            write(os.path.join(self.path, MODULE_FILE), b"not a shared library\n")

    def run(self, arguments, runner, extra_env=None):
        env = dict(os.environ)
        env.pop("DISPLAY", None)  # batch runs need none; dialog mode must fail before asking
        env.update(extra_env or {})
        command = ([runner] if runner else []) + [self.program] + arguments
        done = subprocess.run(command, cwd=self.path, env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=300)
        if done.returncode != 0:
            raise Failure(f"{' '.join(command)} ended with {done.returncode}: "
                          f"{done.stderr.decode(errors='replace')}")
        return done.stderr.decode(errors="replace")

    def files(self):
        return read(self.exchange), read(self.settings)


# The batch forms: the mode alone, and with a preset named to draw instead of the checked one.
BATCH_FORMS = (["2"], ["1"], ["2", "5"], ["1", "3"])


def batch_without_module(args, root):
    for form in BATCH_FORMS:
        mode = " ".join(form)
        tag = "_".join(form)
        folders = {m: Folder(root, f"{m}_{tag}", args, m) for m in ("present", "missing", "broken")}
        request = read(args.request)
        for name, folder in folders.items():
            # With the module present the loader reports every library it maps.
            extra = {"LD_DEBUG": "files", "LD_DEBUG_OUTPUT": os.path.join(root, f"ld_{name}_{tag}")}
            stderr = folder.run(form, None, extra if name == "present" else None)
            if stderr:
                raise Failure(f"specline {mode} with the module {name} wrote to stderr: {stderr}")
        reply, settings = folders["present"].files()
        if reply == request:
            raise Failure(f"specline {mode} left the request as it was: no reply written")
        for name in ("missing", "broken"):
            if folders[name].files() != (reply, settings):
                raise Failure(f"specline {mode} with the module {name} wrote other files than "
                              "with the module present")
        logs = [f for f in os.listdir(root) if f.startswith(f"ld_present_{tag}.")]
        if not logs:
            raise Failure("the dynamic loader wrote no log (LD_DEBUG=files)")
        text = "".join(read(os.path.join(root, f)).decode(errors="replace") for f in logs)
        if "libc.so" not in text:
            raise Failure("the loader's log names no libc: it is not the log expected")
        mapped = sorted({m for m in re.findall(r"file=(\S+)", text)
                         if any(lib in m for lib in TOOLKIT_LIBRARIES + (MODULE_FILE,))})
        if mapped:
            raise Failure(f"specline {mode} mapped the toolkit's libraries: {', '.join(mapped)}")
    print(f"batch runs write the same files with the module present, missing or broken, and map "
          f"none of the toolkit's libraries")


def dialog_without_module(args, root):
    for name in ("missing", "broken"):
        folder = Folder(root, name, args, name)
        before = folder.files()
        stderr = folder.run([], None)
        if MODULE_FILE not in stderr:
            raise Failure(f"dialog mode with the module {name}: stderr does not name "
                          f"{MODULE_FILE}: {stderr!r}")
        if folder.files() != before:
            raise Failure(f"dialog mode with the module {name} changed the exchange or settings "
                          "file")
        print(f"module {name}: {stderr.strip()}")


def batch_loads_no_user32(args, root):
    for form in BATCH_FORMS:
        batch_form_loads_no_user32(args, root, form)


def batch_form_loads_no_user32(args, root, form):
    folder = Folder(root, "wine_" + "_".join(form), args, None)
    request = read(args.request)
    # +pid: each line starts with the Windows process id, so that the DLLs of the program's own
    # process are told from those of Wine's services (started with a new prefix, for one).
    log = folder.run(form, args.runner, {"WINEDEBUG": "+pid,+loaddll"})
    reply, _ = folder.files()
    if reply == request:
        raise Failure("the batch run left the request as it was: no reply written")
    pattern = r'^([0-9a-f]+):[0-9a-f]+:trace:loaddll:\S+ Loaded L"([^"]+)"'
    loads = [(pid, re.split(r"[\\/]+", path)[-1].lower())
             for pid, path in re.findall(pattern, log, re.MULTILINE)]
    program = os.path.basename(args.program).lower()
    pids = {pid for pid, dll in loads if dll == program}
    if len(pids) != 1:
        raise Failure(f"Wine's log does not show {program} loaded by one process:\n{log}")
    loaded = [dll for pid, dll in loads if pid in pids]
    if not any(dll.startswith("kernel32") for dll in loaded):
        raise Failure(f"no kernel32 in Wine's log of loaded DLLs: is +loaddll working?\n{log}")
    window_dlls = [dll for dll in loaded if dll.split(".")[0] in WINDOW_DLLS]
    if window_dlls:
        raise Failure(f"the batch run loaded {', '.join(window_dlls)}; all: {', '.join(loaded)}")
    print(f"the batch run {' '.join(form)} loaded {', '.join(loaded)}")


CASES = {
    "batch_without_module": batch_without_module,
    "dialog_without_module": dialog_without_module,
    "batch_loads_no_user32": batch_loads_no_user32,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--request", required=True)
    parser.add_argument("--settings", required=True)
    parser.add_argument("--module", default="")
    parser.add_argument("--runner", default="")
    parser.add_argument("--out", default=None,
                        help="where the scratch folders go (under the build folder, a Windows "
                             "program gets the build's Wine prefix)")
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    for name in ("program", "request", "settings", "module", "runner", "out"):
        if getattr(args, name):
            setattr(args, name, os.path.abspath(getattr(args, name)))
    with tempfile.TemporaryDirectory(prefix="batch-", dir=args.out) as root:
        try:
            CASES[args.case](args, root)
        except Failure as failure:
            print(f"FAILED: {failure}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
