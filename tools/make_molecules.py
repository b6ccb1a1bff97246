#!/usr/bin/python3
"""Generate Tessary's bundled example molfiles and the RDKit cross-check set.

Run from the repository root:  python3 tools/make_molecules.py
Needs Debian's python3-rdkit (apt-get install python3-rdkit).

Writes:
  examples/*.mol, examples/caffeine-2.sdf     small molecules for the command line
  tests/data/rdkit/X.mol + X.expected          what RDKit itself reads back from X.mol, for V2000 files
                                               and for V3000 files (among them one of more than 999 atoms
                                               and one whose lines are continued)

Every embedding uses a fixed seed, so re-running gives byte-identical files.
"""

import math
import os
import sys
from pathlib import Path

try:
    from rdkit import Chem, RDLogger
    from rdkit.Chem import AllChem
    from rdkit.Geometry import Point3D
except ImportError:
    # Debian's RDKit lives in the system interpreter; a pyenv "python3" may shadow it.
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3", *sys.argv])
    raise

SEED = 0x7E55  # one seed for every embedding keeps the output reproducible
EXAMPLES = Path("examples")
CROSS_CHECK = Path("tests/data/rdkit")

RDLogger.DisableLog("rdApp.*")  # UFF typer warnings for Se/Xe are expected noise


# ---------------------------------------------------------------------------
# Building molecules


def embed_3d(mol):
    """ETKDG embed then force-field polish; mol must already carry its hydrogens."""
    params = AllChem.ETKDGv3()
    params.randomSeed = SEED
    if AllChem.EmbedMolecule(mol, params) != 0:
        # Larger, floppier molecules embed reliably only from random coordinates.
        params.useRandomCoords = True
        if AllChem.EmbedMolecule(mol, params) != 0:
            raise RuntimeError(f"cannot embed {Chem.MolToSmiles(mol)}")
    if AllChem.MMFFHasAllMoleculeParams(mol):
        AllChem.MMFFOptimizeMolecule(mol, maxIters=2000)
    elif AllChem.UFFHasAllMoleculeParams(mol):
        AllChem.UFFOptimizeMolecule(mol, maxIters=2000)
    # else (aromatic Se, Xe): neither field knows the atom; ETKDG geometry is fine.


def molblock(title, smiles, dim="3d", hs=True, aromatic=False, v3000=False):
    """Molfile text for a SMILES; aromatic=True keeps aromatic bonds as type 4. V2000 unless v3000 is asked
    for or the molecule has more than 999 atoms or bonds (then RDKit writes V3000 by itself)."""
    mol = Chem.MolFromSmiles(smiles)
    if hs:
        mol = Chem.AddHs(mol)
    if dim == "3d":
        embed_3d(mol)
    else:
        AllChem.Compute2DCoords(mol)
    mol.SetProp("_Name", title)
    return Chem.MolToMolBlock(mol, kekulize=not aromatic, forceV3000=v3000)


def wrap_v3000(block, width):
    """The same text with every "M  V30" line longer than width continued on further lines: each piece but the
    last ends in "-", and the pieces join without anything between them, even inside a field."""
    out = []
    for line in block.splitlines():
        if not line.startswith("M  V30 ") or len(line) <= width:
            out.append(line)
            continue
        body = line[7:]
        piece = width - 8  # room for "M  V30 " and the "-"
        while len(body) > piece + 1:
            out.append("M  V30 " + body[:piece] + "-")
            body = body[piece:]
        out.append("M  V30 " + body)
    return "\n".join(out) + "\n"


def carbon_sheet_molblock():
    """999 carbons, 999 bonds: a flat 9 x 3 sheet of cyclo[37]carbon rings.

    A connected honeycomb of 999 atoms would need ~1.5 bonds per atom and
    overflow the three-digit bond count; rings give exactly one bond per atom,
    so both counts sit on the V2000 limit.
    """
    ring_size, columns, rows = 37, 9, 3
    bond_length = 1.42
    radius = bond_length / (2 * math.sin(math.pi / ring_size))
    pitch = 2 * radius + 3.4  # graphite-like gap keeps rings from bonding
    coords = []
    for row in range(rows):
        for col in range(columns):
            cx = (col - (columns - 1) / 2) * pitch
            cy = (row - (rows - 1) / 2) * pitch
            for k in range(ring_size):
                angle = 2 * math.pi * k / ring_size
                coords.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle), 0.0))

    mol = Chem.RWMol()
    conf = Chem.Conformer(len(coords))
    conf.Set3D(True)
    for i, (x, y, z) in enumerate(coords):
        atom = Chem.Atom(6)
        atom.SetNoImplicit(True)  # bare carbon: no hydrogens implied
        mol.AddAtom(atom)
        conf.SetAtomPosition(i, Point3D(x, y, z))
    # Bonds by distance; a cell grid keeps this linear instead of 999^2 pairs.
    cutoff = 1.6
    cells = {}
    for i, (x, y, _) in enumerate(coords):
        cells.setdefault((int(x // cutoff), int(y // cutoff)), []).append(i)
    for i, (x, y, z) in enumerate(coords):
        cx, cy = int(x // cutoff), int(y // cutoff)
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                for j in cells.get((cx + dx, cy + dy), []):
                    if j > i and math.dist(coords[i], coords[j]) < cutoff:
                        mol.AddBond(i, j, Chem.BondType.SINGLE)
    mol.AddConformer(conf)
    mol.UpdatePropertyCache(strict=False)
    mol.SetProp("_Name", "Carbon sheet 999")
    return Chem.MolToMolBlock(mol, kekulize=False)


def peptide(side_chains):
    """Zwitterionic linear peptide SMILES from L-amino-acid side chains."""
    residues = [("[NH3+]" if i == 0 else "N") + f"[C@@H]({r})C(=O)" for i, r in enumerate(side_chains)]
    return "".join(residues) + "[O-]"


# ---------------------------------------------------------------------------
# Checks and the .expected format


def counts(block):
    """(atoms, bonds) from the fixed columns of the counts line."""
    line = block.splitlines()[3]
    if "V2000" not in line:
        raise RuntimeError(f"not a V2000 counts line: {line!r}")
    return int(line[0:3]), int(line[3:6])


def v3000_counts(block):
    """(atoms, bonds) from the COUNTS line of a V3000 table."""
    lines = block.splitlines()
    if not lines[3].rstrip().endswith("V3000"):
        raise RuntimeError(f"not a V3000 counts line: {lines[3]!r}")
    for line in lines:
        if line.startswith("M  V30 COUNTS "):
            fields = line.split()
            return int(fields[3]), int(fields[4])
    raise RuntimeError("no COUNTS line")


def either_counts(block):
    return v3000_counts(block) if block.splitlines()[3].rstrip().endswith("V3000") else counts(block)


def expected_text(block, digits=4):
    """What RDKit reads back from exactly this text, for the C++ reader to match; coordinates with as many
    decimals as the file gives (four in V2000, six as RDKit writes V3000)."""
    mol = Chem.MolFromMolBlock(block, sanitize=False, removeHs=False)
    order = {
        Chem.BondType.SINGLE: 1,
        Chem.BondType.DOUBLE: 2,
        Chem.BondType.TRIPLE: 3,
        Chem.BondType.AROMATIC: 4,
    }
    conf = mol.GetConformer()
    lines = [f"atoms {mol.GetNumAtoms()}"]
    for atom in mol.GetAtoms():
        if not 1 <= atom.GetAtomicNum() <= 118:
            raise RuntimeError(f"not an element: {atom.GetSymbol()}")
        p = conf.GetAtomPosition(atom.GetIdx())
        lines.append(f"{atom.GetSymbol()} {p.x:.{digits}f} {p.y:.{digits}f} {p.z:.{digits}f}")
    lines.append(f"bonds {mol.GetNumBonds()}")
    for bond in mol.GetBonds():
        lines.append(f"{bond.GetBeginAtomIdx() + 1} {bond.GetEndAtomIdx() + 1} {order[bond.GetBondType()]}")
    return "\n".join(lines) + "\n"


def write(path, text):
    path.write_text(text, encoding="ascii", newline="\n")


# ---------------------------------------------------------------------------
# What to generate

EXAMPLE_MOLECULES = [
    # file stem, title, SMILES, keep aromatic bonds as type 4
    ("caffeine", "Caffeine", "Cn1cnc2c1c(=O)n(C)c(=O)n2C", False),
    ("benzene", "Benzene", "c1ccccc1", True),
    ("ethanol", "Ethanol", "CCO", False),
    ("aspirin", "Aspirin", "CC(=O)Oc1ccccc1C(=O)O", False),
    ("acetonitrile", "Acetonitrile", "CC#N", False),
]

KE_PEPTIDE = peptide(["CCCC[NH3+]", "CCC(=O)[O-]"] * 8)  # 16 residues, 299 atoms, 18 charges
LONG_ALKANE = "C" * 332  # C332H666: 998 atoms, 997 bonds

def polyol(n):
    """A chain of n alternating stereocentres, all in one AND group: V3000 writes them as one long COLLECTION
    line."""
    smiles = "C" + "".join("[C@H](O)" if i % 2 else "[C@@H](O)" for i in range(n)) + "C"
    centres = ",".join(str(1 + 2 * i) for i in range(n))
    return f"{smiles} |&1:{centres}|"


PEPTIDE_1000 = peptide(["CCCC[NH3+]", "CCC(=O)[O-]", "Cc1ccc(O)cc1", "CO", "C(C)C"] * 12)  # 60 residues, 1023 atoms

# stem, title, SMILES, dim, explicit H, aromatic bonds as type 4, continue lines longer than this (0: never)
V3000_MOLECULES = [
    ("caffeine-v3000-3d", "Caffeine", "Cn1cnc2c1c(=O)n(C)c(=O)n2C", "3d", True, False, 0),
    ("benzene-aromatic-v3000-2d", "Benzene", "c1ccccc1", "2d", True, True, 0),
    ("glycine-zwitterion-v3000-3d", "Glycine zwitterion", "[NH3+]CC(=O)[O-]", "3d", True, False, 0),
    ("chloroform-d-v3000-3d", "Chloroform-d", "[2H]C(Cl)(Cl)Cl", "3d", True, False, 0),
    ("sodium-chloride-nobonds-v3000-2d", "Sodium chloride", "[Na+].[Cl-]", "2d", False, False, 0),
    # every atom, bond and the stereo collection continued on further lines, cut inside fields
    ("polyol-stereo-group-continued-v3000-2d", "Triacontanol stereo group", polyol(30), "2d", True, False, 36),
    # past what V2000's three columns can count
    ("peptide-1023-atoms-v3000-2d", "(Lys-Glu-Tyr-Ser-Val)12 zwitterion", PEPTIDE_1000, "2d", True, False, 0),
]

# stem, title, SMILES, dim, explicit H, aromatic bonds as type 4
CROSS_CHECK_MOLECULES = [
    # charges: zwitterions, ammonium, nitro, multiply charged ions
    ("glycine-zwitterion-3d", "Glycine zwitterion", "[NH3+]CC(=O)[O-]", "3d", True, False),
    ("methylammonium-3d", "Methylammonium", "C[NH3+]", "3d", True, False),
    ("tetramethylammonium-chloride-2d", "Tetramethylammonium chloride", "C[N+](C)(C)C.[Cl-]", "2d", False, False),
    ("nitromethane-3d", "Nitromethane", "C[N+](=O)[O-]", "3d", True, False),
    ("nitrobenzene-kekule-3d", "Nitrobenzene", "O=[N+]([O-])c1ccccc1", "3d", True, False),
    ("nitrobenzene-aromatic-2d", "Nitrobenzene", "O=[N+]([O-])c1ccccc1", "2d", False, True),
    ("trimethylamine-n-oxide-3d", "Trimethylamine N-oxide", "C[N+](C)(C)[O-]", "3d", True, False),
    ("sulfate-dianion-3d", "Sulfate", "[O-]S(=O)(=O)[O-]", "3d", False, False),
    ("hexafluorophosphate-2d", "Hexafluorophosphate", "F[P-](F)(F)(F)(F)F", "2d", False, False),
    ("selenocysteine-zwitterion-3d", "L-Selenocysteine zwitterion", "[NH3+][C@@H](C[SeH])C(=O)[O-]", "3d", True, False),
    ("lys-glu-peptide-zwitterion-3d", "(Lys-Glu)8 zwitterion", KE_PEPTIDE, "3d", True, False),
    # aromatic rings, type 4 and Kekule
    ("benzene-aromatic-3d", "Benzene", "c1ccccc1", "3d", True, True),
    ("benzene-kekule-2d", "Benzene", "c1ccccc1", "2d", True, False),
    ("pyridine-aromatic-2d", "Pyridine", "c1ccncc1", "2d", False, True),
    ("pyridinium-aromatic-3d", "Pyridinium", "c1cc[nH+]cc1", "3d", True, True),
    ("naphthalene-kekule-2d", "Naphthalene", "c1ccc2ccccc2c1", "2d", False, False),
    ("coronene-aromatic-2d", "Coronene", "c1cc2ccc3ccc4ccc5ccc6ccc1c1c2c3c4c5c61", "2d", False, True),
    ("indole-aromatic-3d", "Indole", "c1ccc2[nH]ccc2c1", "3d", True, True),
    ("caffeine-kekule-2d", "Caffeine", "Cn1cnc2c1c(=O)n(C)c(=O)n2C", "2d", False, False),
    ("selenophene-aromatic-3d", "Selenophene", "c1cc[se]c1", "3d", True, True),
    # halogens and two-letter symbols
    ("chloroform-3d", "Chloroform", "ClC(Cl)Cl", "3d", True, False),
    ("chloroform-d-3d", "Chloroform-d", "[2H]C(Cl)(Cl)Cl", "3d", True, False),
    ("bromobenzene-3d", "Bromobenzene", "Brc1ccccc1", "3d", True, False),
    ("iodomethane-3d", "Iodomethane", "CI", "3d", True, False),
    ("sodium-trifluoroacetate-2d", "Sodium trifluoroacetate", "[O-]C(=O)C(F)(F)F.[Na+]", "2d", False, False),
    ("tetramethylsilane-3d", "Tetramethylsilane", "C[Si](C)(C)C", "3d", True, False),
    ("xenon-difluoride-3d", "Xenon difluoride", "F[Xe]F", "3d", False, False),
    # no bonds, single atoms
    ("sodium-chloride-nobonds-2d", "Sodium chloride", "[Na+].[Cl-]", "2d", False, False),
    ("calcium-chloride-nobonds-2d", "Calcium chloride", "[Ca+2].[Cl-].[Cl-]", "2d", False, False),
    ("argon-single-atom", "Argon", "[Ar]", "2d", False, False),
    ("iron-3-cation-single-atom", "Iron(III)", "[Fe+3]", "2d", False, False),
    # bond orders, stereo wedges, radicals, ring shapes
    ("acetylene-3d", "Acetylene", "C#C", "3d", True, False),
    ("hydrogen-cyanide-2d", "Hydrogen cyanide", "C#N", "2d", True, False),
    ("dimethyl-sulfoxide-3d", "Dimethyl sulfoxide", "CS(C)=O", "3d", True, False),
    ("l-alanine-wedges-2d", "L-Alanine", "C[C@H](N)C(=O)O", "2d", False, False),
    ("methyl-radical-3d", "Methyl radical", "[CH3]", "3d", True, False),
    ("cyclohexane-chair-3d", "Cyclohexane", "C1CCCCC1", "3d", True, False),
    ("adamantane-3d", "Adamantane", "C1C2CC3CC1CC(C2)C3", "3d", True, False),
    # size: close to the three-digit limit
    ("alkane-c332-2d", "Linear alkane C332H666", LONG_ALKANE, "2d", True, False),
]


def main():
    EXAMPLES.mkdir(exist_ok=True)
    CROSS_CHECK.mkdir(parents=True, exist_ok=True)

    blocks = {}
    for stem, title, smiles, aromatic in EXAMPLE_MOLECULES:
        blocks[stem] = molblock(title, smiles, aromatic=aromatic)
        write(EXAMPLES / f"{stem}.mol", blocks[stem])
    write(EXAMPLES / "caffeine-2.sdf", blocks["caffeine"] + "$$$$\n" + blocks["ethanol"] + "$$$$\n")

    sheet = carbon_sheet_molblock()
    atoms, bonds = counts(sheet)
    if atoms != 999 or bonds > 999:
        raise RuntimeError(f"carbon sheet has {atoms} atoms, {bonds} bonds")
    write(EXAMPLES / "carbon-999.mol", sheet)

    # Regenerate the whole set so a renamed case leaves no stale file behind.
    for old in [*CROSS_CHECK.glob("*.mol"), *CROSS_CHECK.glob("*.expected")]:
        old.unlink()
    for stem, title, smiles, dim, hs, aromatic in CROSS_CHECK_MOLECULES:
        block = molblock(title, smiles, dim=dim, hs=hs, aromatic=aromatic)
        counts(block)  # RDKit silently switches to V3000 above 999 atoms or bonds
        write(CROSS_CHECK / f"{stem}.mol", block)
        write(CROSS_CHECK / f"{stem}.expected", expected_text(block))

    for stem, title, smiles, dim, hs, aromatic, width in V3000_MOLECULES:
        block = molblock(title, smiles, dim=dim, hs=hs, aromatic=aromatic, v3000=True)
        v3000_counts(block)
        if width:
            wrapped = wrap_v3000(block, width)
            # RDKit must read the continued lines exactly as the single ones.
            if expected_text(wrapped, 6) != expected_text(block, 6) or wrapped == block:
                raise RuntimeError(f"{stem}: continued lines read differently")
            block = wrapped
        write(CROSS_CHECK / f"{stem}.mol", block)
        write(CROSS_CHECK / f"{stem}.expected", expected_text(block, 6))

    for path in sorted([*EXAMPLES.glob("*.mol"), *CROSS_CHECK.glob("*.mol")]):
        atoms, bonds = either_counts(path.read_text())
        print(f"{path}: {atoms} atoms, {bonds} bonds")


if __name__ == "__main__":
    main()
