#!/usr/bin/env python3
"""The Windows release: makes the ZIP with CPack from the build tree, checks what it holds (the
program for the right processor with its manifest and version, the guides as Notepad shows them,
the licence), unpacks it into a fresh folder and runs the unpacked specline.exe 2 under Wine on
the sample request: its reply must be the build tree program's byte for byte."""
import argparse
import shutil
import struct
import zipfile
from pathlib import Path

from release_check import Failure, check, main, reference_reply, batch_reply, run, scratch

GUIDES = ("お読みください.txt", "README.txt")
# What each guide must tell a user, in its own language.
GUIDE_TOPICS = {
    "お読みください.txt": ("JWC_TEMP.TXT", "\"1\"", "\"2\"", "specline.dat", "削除", "設定画面"),
    "README.txt": ("JWC_TEMP.TXT", "\"1\"", "\"2\"", "specline.dat", "Delete", "preset dialog"),
}
MACHINE = {"win64": (0x8664, "amd64"), "win32": (0x014C, "x86")}


def pe_machine(exe):
    header = exe[struct.unpack_from("<I", exe, 0x3C)[0]:]
    check(header[:4] == b"PE\0\0", "specline.exe is not a PE file")
    return struct.unpack_from("<H", header, 4)[0]


def check_text_file(name, data):
    check(data.startswith(b"\xef\xbb\xbf"), f"{name} does not start with a UTF-8 byte order mark")
    check(b"\n" in data and data.count(b"\n") == data.count(b"\r\n") == data.count(b"\r"),
          f"{name} has line ends other than CR LF")
    return data[3:].decode("utf-8")


def test(args):
    version, platform = args.version, args.platform
    out = scratch("package")
    try:
        run(["cpack", "-G", "ZIP", "--config", args.build / "CPackConfig.cmake", "-B", out])
        name = f"specline-{version}-{platform}"
        archive = out / f"{name}.zip"
        check(archive.is_file(), f"cpack made no {archive.name}: {sorted(p.name for p in out.iterdir())}")

        with zipfile.ZipFile(archive) as z:
            files = sorted(i.filename for i in z.infolist() if not i.is_dir())
            expected = sorted(f"{name}/{f}" for f in ("specline.exe", "LICENSE.txt", *GUIDES))
            check(files == expected, f"the ZIP holds {files}, expected {expected}")
            unpacked = scratch("unpacked")
            z.extractall(unpacked)
        folder = unpacked / name

        exe = (folder / "specline.exe").read_bytes()
        machine, architecture = MACHINE[platform]
        check(pe_machine(exe) == machine,
              f"specline.exe is for machine {pe_machine(exe):#x}, expected {machine:#x}")
        # the manifest, kept as text in the resources
        check(f'version="{version}.0"'.encode() in exe,
              f"the manifest of specline.exe does not name version {version}.0")
        other = "x86" if architecture == "amd64" else "amd64"
        check(f'processorArchitecture="{architecture}"'.encode() in exe and
              f'processorArchitecture="{other}"'.encode() not in exe,
              f"the manifest of specline.exe does not name {architecture} alone")
        check(version.encode("utf-16-le") in exe,
              f"the version resource of specline.exe does not show {version}")

        for guide in GUIDES:
            text = check_text_file(guide, (folder / guide).read_bytes())
            check(version in text, f"{guide} does not give the version {version}")
            for topic in GUIDE_TOPICS[guide]:
                check(topic in text, f"{guide} says nothing of {topic}")
        licence = (folder / "LICENSE.txt").read_bytes()
        check(b"\r\n" in licence and licence.count(b"\n") == licence.count(b"\r\n"),
              "LICENSE.txt has line ends other than CR LF")
        check(b"MIT License" in licence and
              b"Copyright (c) 2026 the specline authors" in licence, "LICENSE.txt is not the MIT licence")

        runner = [args.runner]
        unpacked_reply = batch_reply(folder / "specline.exe", args.samples, runner)
        expected_reply = reference_reply(args.build / "bin" / "specline.exe", args.samples, runner)
        check(unpacked_reply == expected_reply,
              "the unpacked specline.exe wrote another reply than the build tree's")
        shutil.rmtree(unpacked, ignore_errors=True)
    finally:
        shutil.rmtree(out, ignore_errors=True)


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", type=Path, required=True)
    parser.add_argument("--samples", type=Path, required=True)
    parser.add_argument("--runner", type=Path, required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--platform", choices=sorted(MACHINE), required=True)
    arguments = parser.parse_args()
    main(lambda: test(arguments))
