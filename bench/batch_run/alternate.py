#!/usr/bin/env python3
"""Times two programs run by run in turn (A B A B ...), each on a fresh copy of its request.

    alternate.py --runs N --warmup W --label TEXT \
        A_FOLDER A_REQUEST A_COMMAND... -- B_FOLDER B_REQUEST B_COMMAND...

Before every run the request is copied over FOLDER/JWC_TEMP.TXT (not timed: the host writes it
before it starts the program). A run is timed from its start to its end as seen by this process.
Alternating keeps the comparison fair while the machine's speed drifts; the ratio is given both
as the ratio of the medians and as the median of the ratios pair by pair. Standard library only.
"""
import argparse
import os
import shutil
import statistics
import sys
import time


def run_once(folder, request, command, env):
    shutil.copyfile(request, os.path.join(folder, "JWC_TEMP.TXT"))
    start = time.perf_counter_ns()
    pid = os.posix_spawn(command[0], command, env)
    _, status = os.waitpid(pid, 0)
    elapsed = time.perf_counter_ns() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(command)} in {folder} ended with {os.waitstatus_to_exitcode(status)}")
    return elapsed / 1e6


def main():
    argv = sys.argv[1:]
    split = argv.index("--")
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=300)
    parser.add_argument("--warmup", type=int, default=20)
    parser.add_argument("--label", default="")
    parser.add_argument("--aim", type=float, default=1.2)
    parser.add_argument("a", nargs="+")
    options = parser.parse_args(argv[:split])
    # folder, request and program as absolute paths; arguments (and a runner's) as given
    a = [os.path.abspath(x) for x in options.a[:3]] + options.a[3:]
    b = [os.path.abspath(x) for x in argv[split + 1:split + 4]] + argv[split + 4:]
    env = dict(os.environ)
    for _ in range(options.warmup):
        run_once(a[0], a[1], a[2:], env)
        run_once(b[0], b[1], b[2:], env)
    times_a, times_b = [], []
    for _ in range(options.runs):
        times_a.append(run_once(a[0], a[1], a[2:], env))
        times_b.append(run_once(b[0], b[1], b[2:], env))
    median_a, median_b = statistics.median(times_a), statistics.median(times_b)
    pairs = statistics.median(x / y for x, y in zip(times_a, times_b))
    print(f"{options.label}: {options.runs} runs each, in turn")
    print(f"  program  median {median_a:7.2f} ms  (min {min(times_a):.2f}, max {max(times_a):.2f})")
    print(f"  baseline median {median_b:7.2f} ms  (min {min(times_b):.2f}, max {max(times_b):.2f})")
    print(f"  ratio of medians {median_a / median_b:.2f}, median of pair ratios {pairs:.2f}; "
          f"aim <= {options.aim}")


if __name__ == "__main__":
    main()
