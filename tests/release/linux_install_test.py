#!/usr/bin/env python3
"""The Linux install tree: `cmake --install` into a fresh prefix holds the program, the host
tool, the dialog module and the documents where they belong; the installed `specline 2` and
`specline-host run` give the same reply on the sample as the build tree's program; `cpack` packs
that same tree as a .tar.gz."""
import argparse
import os
import shutil
import subprocess
import tarfile
from pathlib import Path

from release_check import check, main, reference_reply, batch_reply, run, scratch

EXPECTED = {
    "bin/specline", "bin/specline-host", "lib/specline/specline-dialog.so",
    "share/doc/specline/README.md", "share/doc/specline/LICENSE",
}


def tree(root):
    return {p.relative_to(root).as_posix() for p in root.rglob("*") if not p.is_dir()}


def check_tree(files, docs, where):
    missing = EXPECTED - files
    check(not missing, f"{where} lacks {sorted(missing)}")
    pictures = {f for f in files if f.startswith("share/doc/specline/docs/")}
    check(pictures == {f"share/doc/specline/docs/{d}" for d in docs},
          f"{where} has the pictures {sorted(pictures)}, expected the README's {sorted(docs)}")
    extra = files - EXPECTED - pictures
    check(not extra, f"{where} holds more than the release: {sorted(extra)}")


def test(args):
    docs = sorted(p.name for p in (args.source / "docs").iterdir() if p.suffix in (".png", ".svg"))
    prefix = scratch("prefix")
    work = scratch("install-run")
    try:
        run(["cmake", "--install", args.build, "--prefix", prefix])
        check_tree(tree(prefix), docs, "the install tree")

        # Nothing from the build tree may be needed: no library path, a clean environment.
        env = {"PATH": "/usr/bin:/bin", "HOME": str(work)}
        program = prefix / "bin" / "specline"
        installed = batch_reply(program, args.samples, env=env)
        expected = reference_reply(args.build / "bin" / "specline", args.samples)
        check(installed == expected, "the installed specline wrote another reply than the build tree's")

        # Dialog mode finds the module in lib/specline of the tree: without a display it then
        # says so, instead of naming the places where it looked for the module in vain.
        done = subprocess.run([program], env=env, capture_output=True, timeout=60)
        message = done.stderr.decode(errors="replace")
        check(done.returncode == 0 and "DISPLAY" in message and "specline-dialog.so" not in message,
              f"the installed specline in dialog mode did not find its module: {message!r}")

        # specline-host runs the program beside it, on a request it copies into a scratch folder.
        reply = work / "reply.txt"
        run([prefix / "bin" / "specline-host", "run", args.samples / "request.txt", "-o", reply],
            env=env)
        check(reply.read_bytes() == expected,
              "the installed specline-host run gave another reply than the build tree's program")
        version = run([prefix / "bin" / "specline-host", "--version"], env=env).stdout.decode().strip()
        check(version == f"specline-host {args.version}",
              f"specline-host --version printed {version!r}, expected 'specline-host {args.version}'")

        out = scratch("package")
        try:
            run(["cpack", "-G", "TGZ", "--config", args.build / "CPackConfig.cmake", "-B", out])
            archives = list(out.glob("*.tar.gz"))
            check(len(archives) == 1, f"cpack made {[a.name for a in archives]}")
            top = archives[0].name[:-len(".tar.gz")]
            check(top.startswith(f"specline-{args.version}-linux-"), f"the package is named {top}")
            with tarfile.open(archives[0]) as archive:
                members = {m.name for m in archive.getmembers() if not m.isdir()}
            check(all(m.startswith(top + "/") for m in members),
                  f"the archive does not unpack into one folder {top}")
            check_tree({m[len(top) + 1:] for m in members}, docs, "the .tar.gz")
        finally:
            shutil.rmtree(out, ignore_errors=True)
    finally:
        shutil.rmtree(prefix, ignore_errors=True)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", type=Path, required=True)
    parser.add_argument("--source", type=Path, required=True)
    parser.add_argument("--samples", type=Path, required=True)
    parser.add_argument("--version", required=True)
    arguments = parser.parse_args()
    main(lambda: test(arguments))
