#!/usr/bin/env python3
"""Peak memory of batch runs ("2") on requests made mostly of line breaks.

    measure.py [--megabytes N] [--limit-as-mb M] PROGRAM [PROGRAM...]

Each request holds two picked points first, then N MB (MiB) of line breaks: LF, CR or CR LF.
Each program is copied into a folder of its own with a settings file that chooses the plain path,
runs once per request, and is judged by its peak resident set (GNU time's maximum resident set
size) and by its reply, which must hold the host's context and the one drawn segment. With
--limit-as-mb every run also gets that limit on its address space (RLIMIT_AS), as on a machine
short of memory. Standard library only.
"""
import argparse
import os
import resource
import shutil
import subprocess
import sys
import tempfile

CRLF = "\r\n"
POINTS = "hp1 0 0" + CRLF + "hp2 100 0" + CRLF
# The host's default context (no attribute lines in the request), then the segment from the first
# picked point to the second.
EXPECTED = ("lg0" + CRLF + "ly0" + CRLF + "lc1" + CRLF + "lt1" + CRLF + "0 0 100 0" + CRLF).encode()
BREAKS = [("LF", b"\n"), ("CR", b"\r"), ("CR LF", b"\r\n")]
SETTINGS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "data",
                        "app", "plain_path.dat")


def write_request(path, brk, megabytes):
    size = megabytes * 1024 * 1024
    chunk = brk * (1024 * 1024 // len(brk))
    with open(path, "wb") as out:
        out.write(POINTS.encode())
        written = 0
        while written + len(chunk) <= size:
            out.write(chunk)
            written += len(chunk)


def run(folder, program, request, limit_bytes):
    exchange = os.path.join(folder, "JWC_TEMP.TXT")
    shutil.copyfile(request, exchange)
    peak_file = os.path.join(folder, "peak.txt")

    def limit():
        if limit_bytes:
            resource.setrlimit(resource.RLIMIT_AS, (limit_bytes, limit_bytes))

    # GNU time starts the program from a process of its own, about 1 MB in size, so the figure is
    # the program's (a child forked from this script would start at the script's own size).
    done = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak_file, program, "2"], cwd="/",
                          preexec_fn=limit, check=False)
    with open(peak_file) as peak_text:
        peak = int(peak_text.read().split()[-1]) / 1024.0
    with open(exchange, "rb") as reply_file:
        reply = reply_file.read(4096)
    return done.returncode, peak, reply


def describe(reply):
    if reply == EXPECTED:
        return "points drawn"
    if reply.startswith(b"hq"):
        return "hq"
    lines = reply.decode(errors="replace").split(CRLF)
    return "NOT drawn: " + " | ".join(line for line in lines[:6] if line)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--megabytes", type=int, default=60)
    parser.add_argument("--limit-as-mb", type=int, default=0)
    parser.add_argument("programs", nargs="+")
    options = parser.parse_args()
    limit_bytes = options.limit_as_mb * 1024 * 1024
    failed = False
    with tempfile.TemporaryDirectory(prefix="specline-load-memory-") as work:
        folders = []
        for k, program in enumerate(options.programs):
            folder = os.path.join(work, f"program{k}")
            os.mkdir(folder)
            shutil.copy2(program, os.path.join(folder, "specline"))
            shutil.copyfile(SETTINGS, os.path.join(folder, "specline.dat"))
            folders.append(folder)
        limit_text = f", address space limited to {options.limit_as_mb} MB" if limit_bytes else ""
        print(f"two picked points, then {options.megabytes} MB of line breaks{limit_text}")
        print(f"{'breaks':<7} {'peak RSS MB':>11}  reply   program")
        for name, brk in BREAKS:
            request = os.path.join(work, "request.txt")
            write_request(request, brk, options.megabytes)
            for program, folder in zip(options.programs, folders):
                code, peak, reply = run(folder, os.path.join(folder, "specline"), request,
                                        limit_bytes)
                verdict = describe(reply)
                failed = failed or code != 0 or verdict != "points drawn"
                print(f"{name:<7} {peak:>11.1f}  {verdict}   {program}"
                      + (f" (exit code {code})" if code != 0 else ""))
                sys.stdout.flush()
            os.remove(request)
    print("goal: under 250 MB with the points drawn")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
