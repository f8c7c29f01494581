/*
 * Builds the byte payloads of step types 22, 24, 25, 26 and 75 by writing each argument in turn
 * into a CMemFile and returning its bytes through Steps::Bytes. The order of the writes is the
 * order in which the step reads them, so moving one Write changes the format that the replaying
 * tests depend on. Each per-size table is written with CGrid::Save and defaults to Edits::NoTable.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/garvel/history/EditFixture.h"

// Payloads of the steps that make objects alike, find points with double
// dividers, split and combine pieces and make pleats, written the way the
// tools write them.
namespace PieceEdits
{
// Type 22.
inline std::string Alike(int id, const CPtGenMethod& start, const CPtGenMethod& end, bool mirror)
{
    CMemFile f;
    // Ids and counts are cast to int32_t so that each takes four bytes.
    f.Write(int32_t(id));
    // Each end is saved by CPtGenMethod::Save, as built by Free or Caught.
    start.Save(&f);
    end.Save(&f);
    f.Write(mirror);
    return Steps::Bytes(f);
}

// Type 24.
inline std::string DoubleDiv(int a, int b, int side, const wxString& da, const wxString& db,
                      const CGrid& ta = Edits::NoTable(), const CGrid& tb = Edits::NoTable())
{
    CMemFile f;
    f.Write(int32_t(a));
    f.Write(int32_t(b));
    f.Write(int32_t(side));
    f.Write(da);
    f.Write(db);
    // Both tables come after both texts, not each one beside its own expression.
    ta.Save(&f);
    tb.Save(&f);
    return Steps::Bytes(f);
}

// Type 25.
inline std::string SplitPiece(const wxString& name, int cutter)
{
    CMemFile f;
    f.Write(name);
    f.Write(int32_t(cutter));
    return Steps::Bytes(f);
}

// Type 26.
inline std::string CombinePiece(const wxString& a, int edgeA, bool startA, const wxString& b, int edgeB, bool startB)
{
    CMemFile f;
    f.Write(a);
    f.Write(int32_t(edgeA));
    f.Write(startA);
    f.Write(b);
    f.Write(int32_t(edgeB));
    f.Write(startB);
    return Steps::Bytes(f);
}

// The arguments of a pleat, as the step's payload holds them.
struct Pleat
{
    // The defaults are two lengths of 4, one fold and the piece "Front"; each length is followed
    // by its own table, and the depth by depthTable.
    float lengthA = 4;
    CGrid tableA = Edits::NoTable();
    float lengthB = 4;
    CGrid tableB = Edits::NoTable();
    int type = 0;
    float depth = 0;
    CGrid depthTable = Edits::NoTable();
    int folds = 1;
    bool keepOrder = true;
    bool inner = false;
    bool smoothA = false;
    bool smoothB = false;
    bool counterclockwise = false;
    wxString piece = "Front";
    std::vector<std::pair<int, bool>> lines;

    // Type 75.
    std::string Payload() const
    {
        CMemFile f;
        f.Write(lengthA);
        tableA.Save(&f);
        f.Write(lengthB);
        tableB.Save(&f);
        f.Write(int32_t(type));
        f.Write(depth);
        depthTable.Save(&f);
        f.Write(int32_t(folds));
        f.Write(keepOrder);
        f.Write(inner);
        f.Write(smoothA);
        f.Write(smoothB);
        f.Write(counterclockwise);
        f.Write(piece);
        // The count comes first, then one id and direction byte per line; an empty list writes a
        // count of 0.
        f.Write(int32_t(lines.size()));
        for (const auto& line : lines)
        {
            f.Write(int32_t(line.first));
            f.Write(line.second);
        }
        return Steps::Bytes(f);
    }
};

} // namespace PieceEdits
