#pragma once
// Which field of a load file holds what, and in which units: read from the
// file's header line. The program's own export is in kN and kNm; a header
// may name the columns (P, Mx, My in any order and case) and give their
// units in brackets ("P[kN]", "Mx (kNm)"); a file whose header is neither,
// or that has no header, is read by position in the documented N and N·mm.

#include <cstddef>
#include <string>
#include <vector>

namespace velt {

struct LoadFileColumns {
    enum class Header {
        Export,  // the program's own export: kN, kNm
        Named,  // the columns found by their names
        NotRecognised,  // by position, N and N·mm
        None,  // the first line is a combination: by position, N and N·mm
    };
    Header header = Header::NotRecognised;
    // 1-based fields; name 0 where no column holds the names.
    std::size_t name = 2, P = 3, MX = 4, MY = 5;
    // What a value of each column is multiplied by to give kN or kNm, and
    // the unit it was read in.
    double pFactor = 0.001, mxFactor = 1e-6, myFactor = 1e-6;
    std::string pUnit = "N", mxUnit = "N·mm", myUnit = "N·mm";
    // The header names the unit of at least one force column.
    bool unitsGiven = false;

    // The number of fields a combination's line needs.
    std::size_t fieldsNeeded() const;
    // How the file was read, one line: "read as N, N·mm: header not
    // recognised", "read as kN, kNm: the program's own export", …
    std::string description() const;
};

// The columns the first line's fields give. `firstLineIsCombination`: the
// line is a combination, not a header. Throws FileError (naming line 1) for a
// header that names a column twice or gives a unit the import does not know
// or that does not fit its column (a moment unit for P).
LoadFileColumns loadFileColumns(const std::vector<std::string>& firstLine, bool firstLineIsCombination);

// Said when every force of a file read in N is below 100 N and every moment
// below 100 N·mm: such values are kN and kNm far more often than not.
inline constexpr const char* LOOKS_LIKE_KN_NOTE =
    "the values look like kN and kNm (every force below 100 N, every moment below 100 N·mm): if they are, name "
    "the units in the header, e.g. No,LoadComb,P[kN],Mx[kNm],My[kNm]";

}  // namespace velt
