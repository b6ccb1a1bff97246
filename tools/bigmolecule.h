// Large molfiles for benchmarks and tests, generated on the spot so that no such file lives in the
// repository. The molecule is a block of zig-zag chains with cross-links, a few elements and a little jitter,
// so bond lengths differ as in a real structure and the block has the same shape at every size.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace bigmolecule
{
struct Atom
{
    const char* symbol;
    double x, y, z;
};

struct Bond
{
    int first, second, order; // 1-based atom numbers
};

struct Molecule
{
    std::vector<Atom> atoms;
    std::vector<Bond> bonds;
};

// A small deterministic generator: the same molecule on every machine and run.
class Random
{
  public:
    explicit Random(std::uint64_t seed) : _state(seed) {}
    std::uint64_t Next()
    {
        _state ^= _state << 13;
        _state ^= _state >> 7;
        _state ^= _state << 17;
        return _state;
    }
    double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); } // [0, 1)

  private:
    std::uint64_t _state;
};

// n atoms: chains of `chain` atoms along x, side by side in y and stacked in z; every fourth atom is linked
// to its neighbour in the next chain. `stretch` scales the chain length, so 1 gives a rough cube and larger
// values a long, thin block.
inline Molecule Make(int n, int chain = 0, double stretch = 1.0)
{
    static const char* const kSymbols[] = {"C", "C", "C", "C", "C", "H", "H", "H", "N", "O", "O", "S"};
    if (chain <= 0) chain = std::max(2, int(std::lround(std::cbrt(double(n)) * stretch)));
    const int side = std::max(1, int(std::ceil(std::sqrt(double(n) / chain))));
    Random random(0x7E55A11CE);
    Molecule m;
    m.atoms.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
    {
        const int along = i % chain, row = (i / chain) % side, layer = i / (chain * side);
        const double jitter = 0.12;
        m.atoms.push_back({kSymbols[random.Next() % (sizeof kSymbols / sizeof kSymbols[0])],
                           along * 1.26 + (random.Uniform() - 0.5) * jitter,
                           row * 1.9 + (along % 2) * 0.85 + (random.Uniform() - 0.5) * jitter,
                           layer * 1.9 + (random.Uniform() - 0.5) * jitter});
        if (along > 0)
            m.bonds.push_back({i, i + 1, random.Next() % 7 == 0 ? 2 : (random.Next() % 11 == 0 ? 4 : 1)});
        if (row > 0 && along % 4 == 0) m.bonds.push_back({i + 1 - chain, i + 1, 1});
    }
    return m;
}

// MDL molfile text. V2000 holds at most 999 atoms and bonds; V3000 any number. V3000 lines longer than
// `wrap` characters are continued on the next line (0: never), as writers may do.
inline std::string MolfileText(const Molecule& m, const std::string& name, bool v3000, size_t wrap = 0)
{
    std::string text = name + "\n  bigmolecule      3D\n\n";
    char line[256];
    if (!v3000)
    {
        std::snprintf(line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", int(m.atoms.size()),
                      int(m.bonds.size()));
        text += line;
        for (const Atom& a : m.atoms)
        {
            std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s 0  0  0  0  0  0  0  0  0  0  0  0\n",
                          a.x, a.y, a.z, a.symbol);
            text += line;
        }
        for (const Bond& b : m.bonds)
        {
            std::snprintf(line, sizeof line, "%3d%3d%3d  0\n", b.first, b.second, b.order);
            text += line;
        }
        return text + "M  END\n";
    }
    auto add = [&text, wrap](std::string body)
    {
        // "M  V30 " prefixes every line; a line ending in "-" goes on in the next.
        while (wrap > 8 && body.size() > wrap - 8)
        {
            text += "M  V30 " + body.substr(0, wrap - 8) + "-\n";
            body = body.substr(wrap - 8);
        }
        text += "M  V30 " + body + "\n";
    };
    text += "  0  0  0     0  0            999 V3000\n";
    add("BEGIN CTAB");
    add("COUNTS " + std::to_string(m.atoms.size()) + " " + std::to_string(m.bonds.size()) + " 0 0 0");
    add("BEGIN ATOM");
    for (size_t i = 0; i < m.atoms.size(); ++i)
    {
        const Atom& a = m.atoms[i];
        std::snprintf(line, sizeof line, "%zu %s %.4f %.4f %.4f 0", i + 1, a.symbol, a.x, a.y, a.z);
        add(line);
    }
    add("END ATOM");
    add("BEGIN BOND");
    for (size_t i = 0; i < m.bonds.size(); ++i)
    {
        const Bond& b = m.bonds[i];
        std::snprintf(line, sizeof line, "%zu %d %d %d", i + 1, b.order, b.first, b.second);
        add(line);
    }
    add("END BOND");
    add("END CTAB");
    return text + "M  END\n";
}

// Writes the file and answers whether it was written.
inline bool WriteMolfile(const std::string& path, const Molecule& m, const std::string& name, bool v3000,
                         size_t wrap = 0)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << MolfileText(m, name, v3000, wrap);
    return bool(out);
}

// A V3000 file of the generated molecule of n atoms in the temporary folder, written on first use under a
// name of this run's own, so runs side by side do not share it; removed at exit.
inline const std::string& TemporaryMolfile(int n)
{
    static std::map<int, std::string> files;
    if (const auto it = files.find(n); it != files.end()) return it->second;
    if (files.empty())
        std::atexit([] {
            for (const auto& [atoms, path] : files)
                std::filesystem::remove(path);
        });
    const std::string name =
        "tessary-bench-" + std::to_string(n) + "-" + std::to_string(std::random_device{}()) + ".mol";
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    WriteMolfile(path, Make(n), "Generated " + std::to_string(n), true);
    return files[n] = path;
}
} // namespace bigmolecule
