"""What the release tests share: a scratch folder, running a program on the sample request in a
folder of its own, and comparing replies."""
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def scratch(name):
    return Path(tempfile.mkdtemp(prefix=f"specline-{name}-"))


def place_sample(folder, samples):
    """The sample request as the host leaves it beside the program, and the sample settings."""
    shutil.copyfile(samples / "request.txt", folder / "JWC_TEMP.TXT")
    shutil.copyfile(samples / "specline.dat", folder / "specline.dat")


# A guard against a hung tool, not a speed goal: cpack packs the whole install tree, which on a
# busy machine has taken longer than two minutes.
TOOL_TIMEOUT = 600


def run(command, **kwargs):
    done = subprocess.run([str(c) for c in command], capture_output=True, timeout=TOOL_TIMEOUT,
                          **kwargs)
    if done.returncode != 0:
        raise Failure(f"{' '.join(map(str, command))} ended with {done.returncode}:\n"
                      f"{done.stdout.decode(errors='replace')}{done.stderr.decode(errors='replace')}")
    return done


def batch_reply(program, samples, runner=(), mode="2", env=None):
    """Runs `program mode` in a folder of its own on the sample; gives the reply's bytes.
    The program must already sit in its folder, since it reads its files beside itself."""
    folder = Path(program).parent
    place_sample(folder, samples)
    request = (folder / "JWC_TEMP.TXT").read_bytes()
    run([*runner, program, mode], cwd=tempfile.gettempdir(), env=env)
    reply = (folder / "JWC_TEMP.TXT").read_bytes()
    check(reply != request and len(reply.splitlines()) > 10,
          f"{program} left no reply of drawing commands in JWC_TEMP.TXT")
    return reply


def reference_reply(program, samples, runner=()):
    """The reply of the build tree's program, run from a copy in a scratch folder."""
    folder = scratch("reference")
    copy = folder / Path(program).name
    shutil.copy2(program, copy)
    try:
        return batch_reply(copy, samples, runner)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main(test):
    try:
        test()
    except Failure as failure:
        print(f"FAILED: {failure}")
        sys.exit(1)
    print("passed")
