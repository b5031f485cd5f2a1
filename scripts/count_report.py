#!/usr/bin/env python3
"""Counts the results of one test report for test.sh.

    count_report.py ctest <JUnit report of ctest> [<folder of GoogleTest reports>]
    count_report.py gtest <GoogleTest XML report>

Prints three lines: the numbers passed, failed and skipped; the names of the failed; the names of
the skipped (names joined by spaces, spaces inside a name made underscores). A test skipped on
purpose (GTEST_SKIP, DISABLED, a SKIP_REGULAR_EXPRESSION) counts as skipped; one that could not run
is a failure. For a ctest report with a folder, a test whose own GoogleTest report <test>.xml is in
the folder (a Windows test executable, one ctest test) is counted by its cases instead, and once
more as a failure only if ctest saw it fail with no failed case in its report.
"""
import os, sys, xml.etree.ElementTree as ET
kind, report = sys.argv[1], sys.argv[2]
folder = sys.argv[3] if len(sys.argv) > 3 else None
ok, bad, skip = [], [], []

def gtest_cases(path, prefix):
    """(ok, bad, skip) names of the cases in a GoogleTest XML report."""
    cases = ([], [], [])
    for case in ET.parse(path).getroot().iter("testcase"):
        name = prefix + case.get("classname", "?") + "." + case.get("name", "?")
        if case.find("failure") is not None or case.find("error") is not None:
            cases[1].append(name)
        elif (case.get("result") in ("skipped", "suppressed") or case.get("status") == "notrun"
              or case.find("skipped") is not None):
            cases[2].append(name)
        else:
            cases[0].append(name)
    return cases

try:
    if kind == "gtest":
        ok, bad, skip = gtest_cases(report, "")
        if not (ok or bad or skip):
            bad.append("no test case in " + report)
    else:
        for case in ET.parse(report).getroot().iter("testcase"):
            name = case.get("name", "?")
            status = case.get("status", "")
            skipped = case.find("skipped")
            own = os.path.join(folder, name + ".xml") if folder else None
            if own and os.path.isfile(own):
                o, b, s = gtest_cases(own, name + ": ")
                ok += o; bad += b; skip += s
                if status != "run" and not b:
                    bad.append(name)
            elif status == "run":
                ok.append(name)
            elif status == "disabled" or (status == "notrun" and skipped is not None and
                                          skipped.get("message") == "SKIP_REGULAR_EXPRESSION_MATCHED"):
                skip.append(name)
            else:
                bad.append(name)
except (ET.ParseError, OSError) as e:
    bad.append("unreadable report %s (%s)" % (report, e))
print(len(ok), len(bad), len(skip))
print(" ".join(n.replace(" ", "_") for n in bad))
print(" ".join(n.replace(" ", "_") for n in skip))
