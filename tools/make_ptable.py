#!/usr/bin/python3
"""Generate res/ptable.csv, the element table read by the plug-in.

Sources (Debian packages; run with the system /usr/bin/python3, which sees them):
  color   python3-ase       ase.data.colors.jmol_colors  (Jmol CPK colours, 0..1 floats)
  radius1 python3-pymatgen  pymatgen.core.periodic_table.Element(sym).atomic_radius
                            (empirical atomic radius, Angstrom)
  radius2 python3-ase       ase.data.covalent_radii  (Cordero et al. 2008, Angstrom)
  radius3 bodr              /usr/share/bodr/elements.xml, bo:radiusVDW  (Angstrom)
  symbols python3-ase       ase.data.chemical_symbols

Fallbacks, where a source has no real value:
  color   Ds..Og (110-118): ase stops at Mt; use bodr's bo:elementColor, which
          continues the same Jmol red gradient.
  radius2 Bk..Og (97-118): ase holds its 0.2 A "missing" marker there; use the
          last Cordero value, Cm = 169 pm, so bonds still get detected.
  radius1 He, Ne, Kr, Xe, At, Rn, Fr, Cm..Og: pymatgen has none; use radius2.
  radius3 bodr writes 2.0 A as a placeholder from Po on (84-109, except the real
          Th 2.4 and U 2.3) and nothing for Ds..Og (110-118); both become 200 pm.
          The 2.0 A of Co, Ni, Cu, Rh, Os, Ir are real (Batsanov) and are kept.

Usage: make_ptable.py [OUTPUT]   (default: res/ptable.csv in the repository)
"""

import sys
import warnings
import xml.etree.ElementTree as ET
from pathlib import Path

from ase.data import chemical_symbols, covalent_radii, missing as ASE_MISSING
from ase.data.colors import jmol_colors

warnings.simplefilter("ignore")  # pymatgen warns about unknown data for superheavies
from pymatgen.core.periodic_table import Element  # noqa: E402

BODR_XML = "/usr/share/bodr/elements.xml"
CML = "{http://www.xml-cml.org/schema}"
LAST_Z = 118
CM_COVALENT_PM = 169  # last Cordero entry; fallback for Bk..Og
VDW_FALLBACK_PM = 200
BODR_VDW_PLACEHOLDER_FROM_Z = 84  # bodr's 2.0 A is a filler from Po on


def read_bodr():
    """Map atomic number -> (vdW radius in A or None, colour floats or None).

    Keyed by number because bodr 10 still uses Uut/Uup/Uus/Uuo ids and labels
    Lv as a second "Fl".
    """
    table = {}
    for atom in ET.parse(BODR_XML).getroot().iter(CML + "atom"):
        z = vdw = color = None
        for item in atom:
            ref = item.get("dictRef")
            if ref == "bo:atomicNumber":
                z = int(item.text)
            elif ref == "bo:radiusVDW":
                vdw = float(item.text)
            elif ref == "bo:elementColor":
                color = [float(v) for v in item.text.split()]
        if z:
            table[z] = (vdw, color)
    return table


def hex_color(rgb):
    return "".join("%02X" % round(v * 255) for v in rgb)


def pm(angstrom):
    """Angstrom -> pm text: an integer when integral, else one decimal."""
    value = round(float(angstrom) * 100, 1)
    return str(int(value)) if value == int(value) else "%.1f" % value


def build_rows():
    bodr = read_bodr()
    rows, fallbacks = [], {"color": [], "radius1": [], "radius2": [], "radius3": []}
    for z in range(1, LAST_Z + 1):
        sym = chemical_symbols[z]
        bodr_vdw, bodr_color = bodr[z]

        if z < len(jmol_colors):
            color = hex_color(jmol_colors[z])
        else:
            color = hex_color(bodr_color)
            fallbacks["color"].append(sym)

        if covalent_radii[z] != ASE_MISSING:
            radius2 = pm(covalent_radii[z])
        else:
            radius2 = str(CM_COVALENT_PM)
            fallbacks["radius2"].append(sym)

        empirical = Element(sym).atomic_radius
        if empirical is not None:
            radius1 = pm(empirical)
        else:
            radius1 = radius2
            fallbacks["radius1"].append(sym)

        placeholder = z >= BODR_VDW_PLACEHOLDER_FROM_Z and bodr_vdw == 2.0
        if bodr_vdw and not placeholder:
            radius3 = pm(bodr_vdw)
        else:
            radius3 = str(VDW_FALLBACK_PM)
            fallbacks["radius3"].append(sym)

        rows.append([sym, color, radius1, radius2, radius3])
    return rows, fallbacks


def main():
    repo = Path(__file__).resolve().parent.parent
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else repo / "res" / "ptable.csv"
    rows, fallbacks = build_rows()

    # The CPK colours everyone recognises; a wrong conversion shows here first.
    by_sym = {r[0]: r for r in rows}
    for sym, want in (("H", "FFFFFF"), ("C", "909090"), ("N", "3050F8"), ("O", "FF0D0D")):
        if by_sym[sym][1] != want:
            sys.exit("colour of %s is %s, expected %s" % (sym, by_sym[sym][1], want))

    lines = ["symbol,color,radius1,radius2,radius3", "-,RRGGBB,pm,pm,pm"]
    lines += [",".join(r) for r in rows]
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(("\n".join(lines) + "\n").encode("ascii"))

    print("wrote %s: %d elements" % (out, len(rows)))
    for column, syms in fallbacks.items():
        print("  fallback %-7s %s" % (column, " ".join(syms) or "-"))


if __name__ == "__main__":
    main()
