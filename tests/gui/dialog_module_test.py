#!/usr/bin/env python3
"""Which dialog module the program loads in dialog mode: never one another user could have put
or changed, and never one cut short.

    dialog_module_test.py --program PATH --module specline-dialog.so --planted planted-module.so
                          --out DIR CASE

Each run copies the program into bin/ of a scratch tree laid out as an install (the real module
in lib/specline/ where a case wants it) and starts it in dialog mode without a display. The
real module then says "DISPLAY is not set"; the planted module (a stand-in for another user's
code) leaves a marker file when it is loaded, and has no dialog in it.

  places  a table of folders and modules beside the program: a module in a folder everyone may
          write (sticky or not), one of another user, one in another user's folder, one anyone
          may write, a symbolic link are passed over with one line on standard error, and the
          installed module is used; a group-writable folder (umask 002) and the program owner's
          own module are used. Cases that need another user's files are run as root only (the
          owner is changed with chown); without root they are reported as not run.
  cut     copies of the real module cut short (20,000 and 50,000 bytes, and just its ELF
          header) beside the program: dialog mode says the dialog cannot be shown, names the
          module, ends with exit code 0 and leaves the settings file alone, with no bus error.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

MODULE_FILE = "specline-dialog.so"
OTHER_USER = 65534  # nobody: the other user
NO_DISPLAY_LINE = "specline: the preset dialog is not shown: DISPLAY is not set\n"
SKIP_PREFIX = "specline: the dialog module "
CANNOT_BE_SHOWN = "specline: the preset dialog cannot be shown: "
RUN_LIMIT = 60  # seconds; a run takes well under one


class Failure(Exception):
    pass


class Tree:
    """An install tree in a scratch folder: bin/specline and, if wanted, lib/specline/ with the
    real module."""

    def __init__(self, root, name, args, installed):
        self.root = os.path.join(root, name)
        self.bin = os.path.join(self.root, "bin")
        os.makedirs(self.bin)
        os.chmod(self.bin, 0o755)  # whatever the umask: each case sets what it needs
        self.program = os.path.join(self.bin, "specline")
        shutil.copy2(args.program, self.program)
        self.beside = os.path.join(self.bin, MODULE_FILE)
        self.marker = os.path.join(self.root, "planted-module-ran")
        if installed:
            lib = os.path.join(self.root, "lib", "specline")
            os.makedirs(lib)
            os.chmod(lib, 0o755)
            shutil.copy2(args.module, os.path.join(lib, MODULE_FILE))

    def run(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["SPECLINE_PLANTED_MARKER"] = self.marker
        try:
            done = subprocess.run([self.program], cwd=self.bin, env=env, stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=RUN_LIMIT)
        except subprocess.TimeoutExpired:
            raise Failure(f"{self.program} did not end within {RUN_LIMIT} s")
        said = done.stderr.decode(errors="replace")
        if done.returncode != 0:
            raise Failure(f"dialog mode ended with {done.returncode} (a negative number is a "
                          f"signal): {said!r}")
        return said, os.path.exists(self.marker)


# --- places --------------------------------------------------------------------------------------
# Each case: (name, needs another user, installed module present, how to set the tree up, what is
# expected). Expected: "installed" (the module beside the program is passed over with a line
# saying why, the installed one is used), "beside" (the module beside the program is used, no
# line), "none" (passed over, and no other module: the dialog cannot be shown).

def planted(tree, args, owner=None, mode=0o644):
    """The planted module beside the program; owned by `owner`, else by whoever runs the test."""
    shutil.copy2(args.planted, tree.beside)
    if owner is not None:
        os.chown(tree.beside, owner, -1)
    os.chmod(tree.beside, mode)


def real_beside(tree, args, mode=0o644):
    shutil.copy2(args.module, tree.beside)
    os.chmod(tree.beside, mode)


def folder(tree, mode, owner=None):
    if owner is not None:
        os.chown(tree.bin, owner, -1)
    os.chmod(tree.bin, mode)


def own_everything(tree, uid):
    """Program, folder and module all belong to one user: the program's owner."""
    for path in (tree.program, tree.bin, tree.beside):
        os.chown(path, uid, -1)


def symlink_to_planted(tree, args):
    target = os.path.join(tree.root, "elsewhere.so")
    shutil.copy2(args.planted, target)
    os.symlink(target, tree.beside)


PLACES = [
    ("sticky folder everyone may write, another user's module", True, True,
     lambda t, a: (folder(t, 0o1777), planted(t, a, owner=OTHER_USER)),
     "installed", "may be written by anyone"),
    ("sticky folder everyone may write, a module of the program's owner", False, True,
     lambda t, a: (folder(t, 0o1777), planted(t, a)),
     "installed", "its folder may be written by anyone"),
    ("folder everyone may write, no sticky bit", False, True,
     lambda t, a: (folder(t, 0o777), planted(t, a)),
     "installed", "its folder may be written by anyone"),
    ("another user's module in the program's folder", True, True,
     lambda t, a: planted(t, a, owner=OTHER_USER),
     "installed", "it belongs to another user (uid 65534)"),
    ("the program's folder belongs to another user", True, True,
     lambda t, a: (folder(t, 0o755, owner=OTHER_USER), planted(t, a)),
     "installed", "its folder belongs to another user (uid 65534)"),
    ("a module everyone may write", False, True,
     lambda t, a: planted(t, a, mode=0o666),
     "installed", "it may be written by anyone"),
    ("a symbolic link as the module", False, True,
     symlink_to_planted,
     "installed", "it is a symbolic link"),
    ("another user's module and no other", True, False,
     lambda t, a: (folder(t, 0o1777), planted(t, a, owner=OTHER_USER)),
     "none", "may be written by anyone"),
    ("group-writable folder and module (umask 002)", False, False,
     lambda t, a: (folder(t, 0o775), real_beside(t, a, mode=0o664)),
     "beside", None),
    ("program, folder and module of one user other than root", True, True,
     lambda t, a: (planted(t, a), own_everything(t, OTHER_USER)),
     "beside-planted", None),
]


def case_places(args, root):
    is_root = os.geteuid() == 0
    for index, (name, needs_root, installed, setup, expected, reason) in enumerate(PLACES):
        if needs_root and not is_root:
            print(f"not run (needs root to play another user): {name}")
            continue
        tree = Tree(root, f"place{index}", args, installed)
        setup(tree, args)
        said, ran = tree.run()
        lines = said.splitlines(keepends=True)
        skips = [line for line in lines if line.startswith(SKIP_PREFIX)]
        print(f"{name}: {said!r}")
        if expected == "beside-planted":
            # The planted module is used: it runs, and then lacks the dialog's entry.
            if not ran or skips:
                raise Failure(f"{name}: the program owner's module was not used: {said!r}")
            continue
        if ran:
            raise Failure(f"{name}: the planted module ran")
        if expected == "beside":
            if said != NO_DISPLAY_LINE:
                raise Failure(f"{name}: expected the module beside the program to be used and "
                              f"only {NO_DISPLAY_LINE!r} said, got {said!r}")
            continue
        wanted_skip = f"{SKIP_PREFIX}{tree.beside} is not used: "
        if len(skips) != 1 or not skips[0].startswith(wanted_skip) or reason not in skips[0]:
            raise Failure(f"{name}: expected one line {wanted_skip}...{reason}, got {said!r}")
        rest = [line for line in lines if line not in skips]
        if expected == "installed" and rest != [NO_DISPLAY_LINE]:
            raise Failure(f"{name}: the installed module was not used after the line: {said!r}")
        if expected == "none" and (len(rest) != 1 or not rest[0].startswith(CANNOT_BE_SHOWN)):
            raise Failure(f"{name}: expected the dialog to be given up, got {said!r}")


# --- modules cut short ---------------------------------------------------------------------------
def case_cut(args, root):
    whole = open(args.module, "rb").read()
    if len(whole) <= 50000:
        raise Failure(f"the module has only {len(whole)} bytes: no copy of it can be cut to 50,000")
    for size in (20000, 50000, 64):
        tree = Tree(root, f"cut{size}", args, installed=True)
        with open(tree.beside, "wb") as f:
            f.write(whole[:size])
        settings = os.path.join(tree.bin, "specline.dat")
        with open(settings, "wb") as f:
            f.write(b"left as it was\r\n")
        said, _ = tree.run()
        print(f"cut to {size} bytes: {said!r}")
        if said.count("\n") != 1 or not said.startswith(CANNOT_BE_SHOWN) or tree.beside not in said:
            raise Failure(f"a module cut to {size} bytes: expected one line "
                          f"{CANNOT_BE_SHOWN}... naming {tree.beside}, got {said!r}")
        with open(settings, "rb") as f:
            if f.read() != b"left as it was\r\n":
                raise Failure(f"a module cut to {size} bytes: the settings file was written")


CASES = {"places": case_places, "cut": case_cut}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--module", required=True)
    parser.add_argument("--planted", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("case", choices=sorted(CASES))
    args = parser.parse_args()
    for name in ("program", "module", "planted", "out"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix=f"module-{args.case}-", dir=args.out) as root:
        # Left searchable by the other user: the program's folder must be reachable for everyone.
        os.chmod(root, 0o755)
        try:
            CASES[args.case](args, root)
        except Failure as failure:
            print(f"FAILED ({args.case}): {failure}", file=sys.stderr)
            return 1
    print(f"passed: {args.case}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
