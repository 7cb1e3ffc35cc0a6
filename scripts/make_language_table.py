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
    """Each character's counterparts, the preferred one first."""
    table = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            key, _, values = line.rstrip("\n").partition("\t")
            candidates = values.split(" ")
            if len(key) == 1 and candidates and len(candidates[0]) == 1:
                table.setdefault(key, candidates)
    return table


# Characters whose first counterpart in the dictionary is the rarer one for
# the texts of a game (签到 would read 籤到, 时钟 時鍾): the counterpart chosen
# instead, which must be one of the dictionary's own. A character table cannot
# choose by phrase, so 表 stays 表 (钟表 reads 鐘表, not 鐘錶): 錶 would turn
# every 表格 and 代表 wrong.
PREFERRED = {"签": "簽", "钟": "鐘"}


def bmp(c):
    return ord(c) < 0x10000


def main(st_path, ts_path, out_path):
    st = read(st_path)
    for s, t in PREFERRED.items():
        if t not in st.get(s, []):
            sys.exit(f"make_language_table.py: {t} is not a counterpart of {s} in {st_path}")
        st[s] = [t]
    s2t = {s: c[0] for s, c in st.items() if bmp(s) and bmp(c[0])}
    t2s = {t: c[0] for t, c in read(ts_path).items() if bmp(t) and bmp(c[0])}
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
