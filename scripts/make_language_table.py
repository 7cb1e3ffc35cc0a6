#!/usr/bin/env python3
"""Writes the character-pair table of the text conversion ("languageCT").

Inputs are two character dictionaries in the text layout of opencc_dict
(one entry a line: a character, a tab, its counterparts separated by spaces,
the preferred one first): simplified -> traditional and traditional ->
simplified. The output is UTF-8 text of pairs without separators, traditional
first, each character one UTF-16 code unit.

The game's loader keeps the first pair for each character in each direction,
so the pairs are ordered to make both directions follow their own
dictionary: pairs both dictionaries agree on come first, then pairs that add
only the direction still missing, then whatever is left.
"""
import os
import sys


def read(path):
    table = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            key, _, values = line.rstrip("\n").partition("\t")
            candidates = values.split(" ")
            if len(key) == 1 and candidates and len(candidates[0]) == 1:
                table.setdefault(key, candidates[0])
    return table


def bmp(c):
    return ord(c) < 0x10000


def main(st_path, ts_path, out_path):
    s2t = {s: t for s, t in read(st_path).items() if bmp(s) and bmp(t)}
    t2s = {t: s for t, s in read(ts_path).items() if bmp(t) and bmp(s)}
    pairs, to_t, to_s = [], {}, {}

    def add(t, s):
        pairs.append(t + s)
        to_t.setdefault(s, t)
        to_s.setdefault(t, s)

    for s, t in s2t.items():
        if t2s.get(t, s) == s:
            add(t, s)
    for s, t in s2t.items():
        if s not in to_t and t in to_s:
            add(t, s)
    for t, s in t2s.items():
        if t not in to_s and s in to_t:
            add(t, s)
    for s, t in s2t.items():
        if s not in to_t:
            add(t, s)
    for t, s in t2s.items():
        if t not in to_s:
            add(t, s)
    with open(out_path + ".tmp", "w", encoding="utf-8") as f:
        f.write("".join(pairs))
    os.replace(out_path + ".tmp", out_path)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: make_language_table.py <simplified-to-traditional.txt> <traditional-to-simplified.txt> <out>")
    main(*sys.argv[1:])
