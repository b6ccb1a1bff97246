// Writes a generated molecule of any size as a molfile, for timing the command line on large molecules:
//   bigmolecule ATOMS FILE [--v2000] [--stretch S] [--wrap W]
#include "bigmolecule.h"

#include <cstdlib>
#include <iostream>
#include <string>

// Turns the command line into a generated molecule and writes it as a molfile, V3000 unless
// --v2000 is given. Usage and limit errors exit with 2, and a failed write exits with 1.
int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: bigmolecule ATOMS FILE [--v2000] [--stretch S] [--wrap W]\n";
        return 2;
    }
    // strtol answers 0 for text that is no number, which the range check below rejects.
    const long atoms = std::strtol(argv[1], nullptr, 10);
    bool v3000 = true;
    double stretch = 1.0;
    size_t wrap = 0;
    for (int i = 3; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a == "--v2000")
            v3000 = false;
        else if (a == "--stretch" && i + 1 < argc)
            stretch = std::strtod(argv[++i], nullptr);
        else if (a == "--wrap" && i + 1 < argc)
            wrap = size_t(std::strtoul(argv[++i], nullptr, 10));
        else
        {
            std::cerr << "bigmolecule: unknown option " << a << "\n";
            return 2;
        }
    }
    // Writing the stretch test as !(stretch > 0.0) also rejects a NaN stretch, since every
    // comparison with NaN is false.
    if (atoms < 1 || atoms > 100000000 || (!v3000 && atoms > 999) || !(stretch > 0.0))
    {
        std::cerr << "bigmolecule: ATOMS must be 1 to 100000000 (999 in V2000), the stretch positive\n";
        return 2;
    }
    const bigmolecule::Molecule m = bigmolecule::Make(int(atoms), 0, stretch);
    // Bonds are checked only after generation because chains and cross-links make their count
    // differ from the atom count.
    if (!v3000 && m.bonds.size() > 999)
    {
        std::cerr << "bigmolecule: " << m.bonds.size() << " bonds do not fit V2000\n";
        return 2;
    }
    if (!bigmolecule::WriteMolfile(argv[2], m, "Generated " + std::to_string(atoms), v3000, wrap))
    {
        std::cerr << "bigmolecule: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
