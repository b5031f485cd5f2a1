#!/usr/bin/env python3
"""Writes a host request of realistic size and the settings file it is drawn with.

    make_request.py FOLDER    -> FOLDER/request.txt, FOLDER/specline.dat

The request: the sheet lines of samples/request.txt, the six attribute lines (layer group, layer,
colour, line type, width, text kind), 200 line entities and 30 picked points along a zigzag. The
settings file chooses preset 1, pattern 6 with pitch 2 and width 1 (the others at their defaults),
so argument "2" draws that pattern along the 29 picked segments.
"""
import os
import sys

CRLF = "\r\n"


def request_text():
    lines = [
        "hk 0",
        "hs " + " ".join(["100"] * 16),
        "hzs 420 297",
        "hn 0 0 420 297",
        "lg0 2", "ly3 2", "lc2", "lt1", "lw1", "cn3",
    ]
    # 200 lines: a 20 x 10 grid of short strokes
    for i in range(200):
        x, y = (i % 20) * 20, (i // 20) * 25
        lines.append(f"{x} {y} {x + 15} {y + 10}")
    for n in range(1, 31):
        lines.append(f"hp{n} {n * 12} {40 if n % 2 else 0}")
    return "".join(line + CRLF for line in lines).encode("ascii")


def settings_bytes():
    rows = [("6", "2", "1")] + [("0", "10", "10")] * 11
    lines = ["50", "50", "1"] + [field for row in rows for field in row]
    return b"\xef\xbb\xbf" + "".join(line + CRLF for line in lines).encode("ascii")


def main():
    folder = sys.argv[1]
    with open(os.path.join(folder, "request.txt"), "wb") as f:
        f.write(request_text())
    with open(os.path.join(folder, "specline.dat"), "wb") as f:
        f.write(settings_bytes())


if __name__ == "__main__":
    main()
