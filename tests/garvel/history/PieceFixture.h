#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "garvel/piece/CutFlag.h"
#include "garvel/piece/DirFlag.h"
#include "garvel/piece/MulEdge.h"
#include "garvel/piece/PieceFillGrid.h"
#include "tests/garvel/history/EditFixture.h"

// Payloads of the piece, seam and flag steps, written the way the tools
// write them.
namespace PieceSteps
{
using Edits::NoTable;
using Edits::WriteIds;

// A piece record for type 16 (or the properties of type 33): the lists
// name objects of the drawing; keepOld picks copy mode.
struct PieceForm
{
    wxString name = "Front";
    std::vector<int> frame;
    std::vector<int> hole;
    std::vector<int> inner;
    bool keepOld = true;
    wxString material;
    float edgeWidth = 1.0f;
    bool resetEdge = false;
    float grainAngle = 0;
};

inline std::string Piece(const PieceForm& form)
{
    CPiece piece(nullptr);
    piece.SetName(form.name);
    piece.SetMaterial(form.material);
    piece.SetEdgeData(form.edgeWidth);
    piece.ResetEdge(form.resetEdge);
    piece.SaveOldObj(form.keepOld);
    piece.SetGrainAngle(form.grainAngle);
    for (int id : form.frame)
        piece.GetFrame().Add(id);
    for (int id : form.hole)
        piece.GetHole().Add(id);
    for (int id : form.inner)
        piece.GetInner().Add(id);
    CMemFile f;
    piece.Save(&f);
    return Steps::Bytes(f);
}

// Type 33.
inline std::string ModifyPiece(const wxString& oldName, const PieceForm& form)
{
    CMemFile f;
    f.Write(oldName);
    return Steps::Bytes(f) + Piece(form);
}

// Types 34, 46, 53, 55 and 65: one text.
inline std::string Name(const wxString& name)
{
    CMemFile f;
    f.Write(name);
    return Steps::Bytes(f);
}

// Types 38 and 39.
inline std::string PieceIds(const wxString& name, const std::vector<int>& ids)
{
    CMemFile f;
    f.Write(name);
    WriteIds(f, ids);
    return Steps::Bytes(f);
}

// Type 43.
inline std::string OffsetPiece(const wxString& name, float dx, float dy)
{
    CMemFile f;
    f.Write(name);
    f.Write(dx);
    f.Write(dy);
    return Steps::Bytes(f);
}

// Type 35.
inline std::string Shrink(const wxString& name, float sx, float sy, bool sameMaterial)
{
    CMemFile f;
    f.Write(name);
    f.Write(sx);
    f.Write(sy);
    f.Write(sameMaterial);
    return Steps::Bytes(f);
}

// Type 37.
inline std::string Adjust(const wxString& name, bool horizontal)
{
    CMemFile f;
    f.Write(name);
    f.Write(horizontal);
    return Steps::Bytes(f);
}

// Types 52 and 54: a parallel hatching of the distance.
inline std::string Fill(const wxString& name, float dist, const CGrid& table = NoTable())
{
    CPieceFillGrid pattern(nullptr);
    pattern.SetDist(dist);
    CMemFile f;
    table.Save(&f);
    f.Write(name);
    pattern.Save(&f);
    return Steps::Bytes(f);
}

// Type 17.
inline std::string SameWidth(bool resetCorners, float width, const std::vector<int>& ids)
{
    CMemFile f;
    f.Write(resetCorners);
    f.Write(width);
    WriteIds(f, ids);
    return Steps::Bytes(f);
}

// Types 18 and 19: a byte for each object (forward, at start).
inline std::string TwoWidths(bool resetCorners, float w1, float w2, const std::vector<std::pair<int, bool>>& edges)
{
    CMemFile f;
    f.Write(resetCorners);
    f.Write(w1);
    f.Write(w2);
    f.Write(int32_t(edges.size()));
    for (const auto& e : edges)
    {
        f.Write(int32_t(e.first));
        f.Write(e.second);
    }
    return Steps::Bytes(f);
}

inline std::string Corner(uint32_t type, float value, const std::vector<std::pair<int, bool>>& ends)
{
    CMemFile f;
    f.Write(type);
    f.Write(value);
    f.Write(int32_t(ends.size()));
    for (const auto& e : ends)
    {
        f.Write(int32_t(e.first));
        f.Write(e.second);
    }
    return Steps::Bytes(f);
}

// Type 20.
inline std::string Section(const wxString& piece, const MULEDGE& section, const CGrid& table = NoTable())
{
    CMemFile f;
    table.Save(&f);
    f.Write(piece);
    section.Save(&f);
    return Steps::Bytes(f);
}

// Type 21.
inline std::string RemoveSection(const wxString& piece, int id)
{
    CMemFile f;
    f.Write(piece);
    f.Write(int32_t(id));
    return Steps::Bytes(f);
}

// Type 74.
struct Seam
{
    int id1;
    bool start1;
    int id2;
    bool start2;
    float distance;
};
struct Shape
{
    int id;
    bool straight;
    bool mirror;
    std::vector<std::pair<float, float>> points;
};
inline std::string Suture(const std::vector<Seam>& seams, const std::vector<Shape>& shapes)
{
    CMemFile f;
    f.Write(int32_t(seams.size()));
    for (const Seam& s : seams)
    {
        f.Write(int32_t(s.id1));
        f.Write(s.start1);
        f.Write(int32_t(s.id2));
        f.Write(s.start2);
        f.Write(s.distance);
    }
    f.Write(int32_t(shapes.size()));
    for (const Shape& s : shapes)
    {
        f.Write(int32_t(s.id));
        f.Write(s.straight);
        if (s.straight)
            continue;
        f.Write(s.mirror);
        f.Write(int32_t(s.points.size()));
        for (const auto& p : s.points)
        {
            f.Write(p.first);
            f.Write(p.second);
        }
    }
    return Steps::Bytes(f);
}

inline std::string FlagRecord(const CFlagBase& flag)
{
    CMemFile f;
    flag.Save(&f);
    return Steps::Bytes(f);
}

// Type 85; type 86 with an index before it.
inline std::string Notch(const CFlag& notch, const CGrid& pos = NoTable(), const CGrid& step = NoTable())
{
    CMemFile f;
    pos.Save(&f);
    step.Save(&f);
    notch.Save(&f);
    return Steps::Bytes(f);
}

inline std::string Indexed(int index, const std::string& rest)
{
    CMemFile f;
    f.Write(int32_t(index));
    return Steps::Bytes(f) + rest;
}

// Type 92.
inline std::string Indexes(const std::vector<int>& indexes)
{
    CMemFile f;
    WriteIds(f, indexes);
    return Steps::Bytes(f);
}

// Types 60 (with an object id) and 59 (without).
inline std::string Grain(const wxString& piece, float x, float y, float length, float angle)
{
    CMemFile f;
    f.Write(piece);
    f.Write(x);
    f.Write(y);
    f.Write(length);
    f.Write(angle);
    return Steps::Bytes(f);
}
inline std::string Grain(const wxString& piece, float x, float y, float length, float angle, int object)
{
    CMemFile f;
    f.Write(int32_t(object));
    return Grain(piece, x, y, length, angle) + Steps::Bytes(f);
}

// Type 90: the position by ratio (with a tail) or by distance (with a
// table), then the edges with their directions.
inline std::string CutFlags(bool scale, bool single, const wxString& position, float tail, const CGrid& table,
                            const std::vector<std::pair<int, bool>>& edges)
{
    CMemFile f;
    f.Write(scale);
    f.Write(single);
    f.Write(position);
    if (scale)
        f.Write(tail);
    else
        table.Save(&f);
    f.Write(int32_t(edges.size()));
    for (const auto& e : edges)
    {
        f.Write(int32_t(e.first));
        f.Write(e.second);
    }
    return Steps::Bytes(f);
}

// Type 91.
inline std::string ModifyCutFlag(int index, bool scale, bool single, const wxString& position, float tail,
                                 const CGrid& table = NoTable())
{
    CMemFile f;
    f.Write(int32_t(index));
    f.Write(scale);
    f.Write(single);
    f.Write(position);
    if (scale)
        f.Write(tail);
    else
        table.Save(&f);
    return Steps::Bytes(f);
}
} // namespace PieceSteps

// The history of sizes S, M (the base) and L with the square drawn by a
// step in every size.
class PieceTest : public EditTest
{
protected:
    // The outline 1 to 4 made the piece "Front" by the step, and every
    // size replayed.
    void FrontPiece(bool keepOld = false)
    {
        PieceSteps::PieceForm form;
        form.frame = {1, 2, 3, 4};
        form.keepOld = keepOld;
        ASSERT_TRUE(Add(16, PieceSteps::Piece(form)));
        history->RefreshAllData();
    }

    static std::string Box(CPiece* piece)
    {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!piece || !piece->GetBoundBox(x1, y1, x2, y2))
            return "none";
        char text[96];
        snprintf(text, sizeof text, "%g,%g %g,%g", double(x1), double(y1), double(x2), double(y2));
        return text;
    }

    // The record run on its own as the given type; the store must not
    // change when it fails.
    bool Run(int type, const std::string& payload)
    {
        RECORD record;
        record.type = type;
        record.size = int(payload.size());
        record.data = payload.empty() ? nullptr : static_cast<char*>(malloc(payload.size()));
        if (record.data)
            memcpy(record.data, payload.data(), payload.size());
        const bool ok = history->DoCommand(&record);
        free(record.data);
        return ok;
    }

    // A step's payload, damaged or whole.
    struct Payload
    {
        int type;
        std::string bytes;
        // Bytes at the end that the step may do without.
        size_t optionalTail = 0;
    };

    // Each whole payload builds and is undone; cut short at every length
    // it fails and leaves the base size's store as it was.
    void ExpectEveryCutShortPayloadFails(const std::vector<Payload>& payloads)
    {
        const std::string floor = SaveBlock(Store());
        for (const Payload& p : payloads)
        {
            SCOPED_TRACE(p.type);
            ASSERT_TRUE(Add(p.type, p.bytes));
            history->Undo();
            ASSERT_EQ(FirstDifference(SaveBlock(Store()), floor), "");
            for (size_t length = 0; length + p.optionalTail < p.bytes.size(); ++length)
            {
                EXPECT_FALSE(Run(p.type, p.bytes.substr(0, length))) << "cut at " << length;
                ASSERT_EQ(FirstDifference(SaveBlock(Store()), floor), "") << "cut at " << length;
            }
        }
    }

    // Each payload fails with one message, and the history and every
    // size's store stay as they were.
    void ExpectEachPayloadFailsAndChangesNothing(const std::vector<Payload>& payloads)
    {
        for (const Payload& p : payloads)
        {
            SCOPED_TRACE(p.type);
            const std::map<wxString, std::string> before = Blocks();
            const int index = history->GetCurIndex();
            boxes.Clear();
            EXPECT_FALSE(Add(p.type, p.bytes));
            EXPECT_EQ(boxes.Shown().size(), 1u);
            EXPECT_EQ(history->GetCurIndex(), index);
            const std::map<wxString, std::string> after = Blocks();
            for (const auto& entry : before)
                EXPECT_EQ(FirstDifference(after.at(entry.first), entry.second), "") << entry.first;
        }
    }

    MessageBoxRecorder boxes;
};
