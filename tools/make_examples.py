#!/usr/bin/env python3
"""Writes the demo register and check database of examples/ (Windows-1250, CR LF).

The error figures of each check are worked out here the same way the program
does, so the demo checks show consistent results."""
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "examples")

GAUGE_COLS = ("Id;Nr_ewidencyjny;Producent;Jednostka;Zakres_pomiarowy;Działka_elementarna;"
              "Zakres_na_obrot_wskazowki;Krok_pomiarowy;Krok_pomiarowy_w_obrotach_wskazowki;Wymagania...;Czekboksy;")
CHECK_COLS = "Id_czujnika;Nr_dokumentu;Data;Sprawdzajacy;Liczba_punktow;Odchylki...;Parametry...;Wyniki...;"

# registration number, manufacturer, unit, range, division, range/rev, step, step in rev, 12 requirements, flags
GAUGES = [
    ["CZ-0101", "Fabryka Przyrządów Pomiarowych", "mm", "10", "0,01", "1", "0,1", "0,1",
     "3", "20", "15", "12", "10", "5", "3", "5", "0,4", "1,5", "0,6", "0,7", "11111111000"],
    ["CZ-0102", "Zakład Mechaniki Precyzyjnej", "mm", "5", "0,01", "1", "0,2", "0,2",
     "3", "20", "15", "12", "10", "5", "3", "5", "0,4", "1,5", "0,6", "0,7", "11111111111"],
    ["CZ-0203", "Precyzja Sp. z o.o.", "mm", "1", "0,001", "0,2", "0,02", "0,1",
     "1", "5", "4", "3", "3", "2", "1", "2", "0,5", "1,5", "0,5", "0,5", "11111111000"],
    ["CC-0007", "Fabryka Przyrządów Pomiarowych", "cal", "1", "0,001", "0,1", "0,01", "0,1",
     "30", "100", "75", "", "50", "30", "", "", "", "", "", "", "11101100000"],
]


# The requirement texts (indexes into the 12) that flag k puts in force; the verdict reads each of them.
REQUIREMENT_TEXTS = {1: [0], 2: [1], 3: [2], 4: [3], 5: [4], 6: [5], 7: [6], 8: [7], 9: [8, 9], 10: [10], 11: [11]}


def check_flags(gauge):
    """A requirement in force with an empty text would leave every check of the gauge without a verdict."""
    requirements, flags = gauge[8:20], gauge[20]
    for k, texts in REQUIREMENT_TEXTS.items():
        if flags[k - 1] == "1":
            for t in texts:
                if not requirements[t]:
                    raise SystemExit(f"{gauge[0]}: requirement {k} is in force but empty")


def num(text):
    return float(text.replace(",", "."))


def count(q):
    # whole quotients stay whole despite binary noise
    r = round(q)
    return int(r) if abs(q - r) <= 1e-9 * max(1.0, abs(q)) else int(math.floor(q)) + 1


def spread(vals):
    return int(max(vals)) - int(min(vals))


def results(dev, step, per_rev):
    n = len(dev)
    h = n // 2
    hyst = max(abs(int(dev[i] - dev[n - 1 - i])) for i in range(h))
    full = max(spread(dev[:h]), spread(dev[h:]))
    out = [hyst, full]
    acc = full
    for k in (2, 1, 0.5, 0.1):
        w = count(per_rev / step * k)
        ups = [spread(dev[s:s + w + 1]) for s in range(0, h - w)]
        downs = [spread(dev[s:s + w + 1]) for s in range(h, n - w)]
        if ups:
            acc = ups[0]
        for v in ups[1:] + downs:
            acc = max(acc, v)
        out.append(acc)
    return out


def check(gauge_no, gauge, doc, date, who, seed, params):
    rnd = random.Random(seed)
    rng, step = num(gauge[3]), num(gauge[6])
    n = count(rng / step * 2 + 2)
    h = n // 2
    up, v = [], 0
    for _ in range(h):
        up.append(v)
        v = max(-9, min(9, v + rnd.choice([-2, -1, 0, 0, 1, 2])))
    down_by_pos = [u + rnd.choice([-2, -1, 0, 1, 2]) for u in up]
    if n % 2:
        down_by_pos.append(up[-1] + 1)
    dev = up + list(reversed(down_by_pos))
    res = results(dev, step, num(gauge[5]))
    fields = [str(gauge_no), doc, date, who, str(n)] + [str(d) for d in dev] + params + [str(r) for r in res]
    return "".join(f + ";" for f in fields)


def write(name, lines, final_eol):
    data = "\r\n".join(lines) + ("\r\n" if final_eol else "")
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data.encode("cp1250"))


def main():
    os.makedirs(OUT, exist_ok=True)
    for g in GAUGES:
        check_flags(g)
    gauge_lines = ["[Baza czujnikow]", GAUGE_COLS]
    gauge_lines += [";".join([str(i)] + g) + ";" for i, g in enumerate(GAUGES)]
    write("czujniki.tvr", gauge_lines, final_eol=False)
    checks = [
        check(0, GAUGES[0], "KC/001/2026", "12.01.2026", "Anna Nowak", 1, ["1,1", "0,2", "0,3", "2", "1"]),
        check(1, GAUGES[1], "KC/002/2026", "12.01.2026", "Anna Nowak", 2, ["1,2", "0,2", "0,4", "3", "2"]),
        check(0, GAUGES[0], "KC/014/2026", "03.03.2026", "Jan Kowalski", 3, ["1,0", "0,1", "0,3", "2", "1"]),
        check(2, GAUGES[2], "KC/015/2026", "03.03.2026", "Jan Kowalski", 4, ["-", "-", "-", "1", "1"]),
        check(3, GAUGES[3], "KC/021/2026", "17.04.2026", "Ewa Wiśniewska", 5, ["-", "-", "-", "-", "-"]),
    ]
    write("sprawdze.tvr", ["[Baza sprawdzen]", CHECK_COLS] + checks, final_eol=False)


if __name__ == "__main__":
    main()
