#!/usr/bin/env python3
"""Builds the default quick ingredient file quicking.ntr from the USDA data.

    make_quicking.py USDA_DIR FOODS_TXT OUT_NTR

USDA_DIR holds ABBREV.txt and WEIGHT.txt of the USDA National Nutrient
Database for Standard Reference, release 21 (values per 100 g). FOODS_TXT is
data/nutrition/foods.txt. The output is 84-byte records sorted by name:
name (50 bytes, upper case, space-padded), calories Int16, fat Float32,
cholesterol Int16, sodium Int16, protein, carbohydrate, fiber, two user
values and cost as Float32; -1 is unknown. The user values and the cost are
left unknown: they are the cook's own.
"""
import struct
import sys

GRAMS_PER_OUNCE = 28.349523125


def read_caret_file(path):
    rows = []
    with open(path, encoding="latin-1", newline="") as f:
        for line in f:
            rows.append([field.strip("~") for field in line.rstrip("\r\n").split("^")])
    return rows


def number(text):
    return float(text) if text.strip() else None


def main():
    usda, foods_path, out_path = sys.argv[1:4]
    abbrev = {row[0]: row for row in read_caret_file(usda + "/ABBREV.txt")}
    weights = {}
    for row in read_caret_file(usda + "/WEIGHT.txt"):
        weights.setdefault(row[0], []).append(row)

    records = {}
    with open(foods_path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            name, ndb, basis = line.split("|")
            row = abbrev[ndb]
            if basis == "oz":
                grams = GRAMS_PER_OUNCE
            elif basis.startswith("g:"):
                grams = float(basis[2:])
            else:
                wanted = basis.split(":", 1)[1]
                measures = weights.get(ndb, [])
                match = ([w for w in measures if w[3] == wanted] or
                         [w for w in measures if w[3].startswith(wanted)] or
                         [w for w in measures if wanted in w[3]])
                if not match:
                    sys.exit(f"{name}: no household measure with '{wanted}' for {ndb}")
                grams = float(match[0][4]) / float(match[0][2])
            per_100g = {
                "calories": number(row[3]),
                "fat": number(row[5]),
                "cholesterol": number(row[-6]),
                "sodium": number(row[15]),
                "protein": number(row[4]),
                "carbohydrate": number(row[7]),
                "fiber": number(row[8]),
            }
            scaled = {k: (None if v is None else v * grams / 100.0) for k, v in per_100g.items()}
            records[name.upper()] = scaled  # str.upper() also capitalises È and Ñ

    def whole(v):
        return -1 if v is None else min(32767, round(v))

    def real(v):
        return -1.0 if v is None else v

    out = bytearray()
    for name in sorted(records, key=lambda n: n.encode("cp1252")):
        v = records[name]
        out += name.encode("cp1252").ljust(50, b" ")[:50]
        out += struct.pack(
            "<hfhhffffff",
            whole(v["calories"]), real(v["fat"]), whole(v["cholesterol"]), whole(v["sodium"]),
            real(v["protein"]), real(v["carbohydrate"]), real(v["fiber"]), -1.0, -1.0, -1.0,
        )
    with open(out_path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
