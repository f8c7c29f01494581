#pragma once

// A parametric garment's history worked on by a sequence of operations read
// from bytes: recorded steps (well-formed ones of the common types and, when
// the first byte asks, of the flag types, whose ids may name objects, points
// and flags or nothing, and any type with any payload), Undo and Redo.
// Whatever the sequence, good steps and failing ones alike, the base size
// must afterwards hold what replaying its records up to the current one
// builds, and that replay must not fail: it is what "Generate all sizes
// data" and a reopened garment show.
//
// Shared by the fuzz target HistorySequenceFuzz and a test of the history
// that runs seeded random sequences.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/DirFlag.h"
#include "garvel/piece/Flag.h"
#include "garvel/piece/LabelFlag.h"
#include "garvel/piece/PgmCapPt.h"
#include "garvel/piece/PgmFree.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PtGenMethod.h"
#include "tests/fuzz/FuzzStream.h"
#include "tests/fuzz/garvel/SizeTable.h"

namespace HistorySequence
{
// The fuzz size table, with every size's data made.
inline void MakeSizes(CGarment& garment)
{
    MakeFuzzSizes(garment);
    garment.GetActionList()->GenNewData();
}

// The bytes of the sequence, read as they are needed; past their end every
// byte is 0.
class Input
{
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Done() const { return m_at >= m_size; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // Quarter units from -32 to 31.75: lines of the drawing cross and meet.
    float Coord() { return float(int(Byte()) - 128) / 4; }
    // Ids of objects and points: the start drawing's and those made next,
    // and some that name nothing.
    int Id() { return Byte() % 24; }
    std::string Raw()
    {
        // The length byte is taken first: what is left is counted after it.
        const size_t wanted = Byte();
        const size_t length = std::min(wanted, m_size - std::min(m_at, m_size));
        std::string bytes(reinterpret_cast<const char*>(m_data) + std::min(m_at, m_size), length);
        m_at += length;
        return bytes;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

inline CPtGenMethod Free(float x, float y)
{
    CPtGenMethod m;
    pgmFree* p = static_cast<pgmFree*>(m.SetKind(pgmFree::Kind));
    p->x = x;
    p->y = y;
    return m;
}

inline CPtGenMethod Caught(int point)
{
    CPtGenMethod m;
    static_cast<pgmCapPt*>(m.SetKind(pgmCapPt::Kind))->ptId = point;
    return m;
}

// A point the tools record: a free one or one caught on a point.
inline CPtGenMethod AnyPoint(Input& in)
{
    if (in.Byte() & 1)
        return Caught(in.Id());
    const float x = in.Coord();
    return Free(x, in.Coord());
}

// A per-size table of nothing added.
inline CGrid NoTable()
{
    CGrid t;
    t.AddColumn("S", 60);
    t.AddColumn("M", 60)->SetAsPrimary(true);
    t.AddColumn("L", 60);
    t.AddRow("0", 20);
    for (int c = 0; c < 3; ++c)
        t.SetAsFloat(0, c, 0);
    return t;
}

inline void WriteIds(CMemFile& f, const std::vector<int>& ids)
{
    f.Write(int32_t(ids.size()));
    for (int id : ids)
        f.Write(int32_t(id));
}

inline std::vector<int> AnyIds(Input& in, int most)
{
    std::vector<int> ids(size_t(in.Byte() % (most + 1)));
    for (int& id : ids)
        id = in.Id();
    return ids;
}

// Type 1.
inline std::string Rect(const CPtGenMethod& corner, int width, int height)
{
    CMemFile f;
    corner.Save(&f);
    f.Write(wxString::Format("%d", width));
    f.Write(wxString::Format("%d", height));
    NoTable().Save(&f);
    NoTable().Save(&f);
    return StreamBytes(f);
}

// Type 2.
inline std::string Line(const CPtGenMethod& a, const CPtGenMethod& b)
{
    CMemFile f;
    a.Save(&f);
    b.Save(&f);
    return StreamBytes(f);
}

// Type 3: control points at the positions given.
inline std::string Spline(const std::vector<std::pair<float, float>>& points)
{
    CMemFile f;
    f.Write(int32_t(points.size()));
    for (const auto& p : points)
    {
        f.Write(p.first);
        f.Write(p.second);
        CPtGenMethod().Save(&f);
    }
    return StreamBytes(f);
}

// Type 16: the piece as the piece tool writes it, with the offsets of a
// copy when given.
inline std::string Piece(const wxString& name, bool keepOld, const std::vector<int>& frame,
                         const std::vector<int>& hole, const std::vector<int>& inner, const float* offsets = nullptr)
{
    CPiece piece(nullptr);
    piece.SetName(name);
    piece.SetEdgeData(1);
    piece.SaveOldObj(keepOld);
    for (int id : frame)
        piece.GetFrame().Add(id);
    for (int id : hole)
        piece.GetHole().Add(id);
    for (int id : inner)
        piece.GetInner().Add(id);
    CMemFile f;
    piece.Save(&f);
    if (offsets)
    {
        f.Write(offsets[0]);
        f.Write(offsets[1]);
    }
    return StreamBytes(f);
}

// The flags' fields that new flags take from the settings are given here,
// so that an input means the same wherever it runs.

// A notch on the edge (an id that may name nothing), as the notch tool
// writes it.
inline CFlag Notch(Input& in)
{
    CFlag notch(nullptr);
    notch.SetColor(0xFFFFFF);
    notch.SetType(1 + in.Byte() % 16);
    notch.SetName("N");
    notch.SetWidth(0.5f);
    notch.SetHeight(0.5f);
    notch.SetEdge(in.Id());
    const uint8_t mode = in.Byte();
    notch.SetEdgeDir(mode & 1);
    notch.SetFlagDir(FlagDir((mode >> 1) & 1));
    notch.SetNum(1 + (mode >> 2) % 3);
    notch.SetAverage((mode & 32) != 0);
    notch.SetPos(float(in.Byte()) / 8);
    notch.SetStep(float(in.Byte() % 16) / 4);
    return notch;
}

// A label free on the drawing or of one of the pieces.
inline CLabelFlag Label(Input& in, const char* const* names)
{
    CLabelFlag label(nullptr);
    label.SetColor(0xFFFFFF);
    label.SetHeight(1);
    const uint8_t piece = in.Byte() % 4;
    if (piece < 3)
        label.SetPieceName(names[piece]);
    label.SetX(in.Coord());
    label.SetY(in.Coord());
    label.SetAngle(float(in.Byte() % 8) * 45);
    label.SetLabel(wxString::Format("L%d", int(in.Byte() % 10)));
    return label;
}

// A flag index: the first few flags, and some past them or below 0.
inline int FlagIndex(Input& in)
{
    return int(in.Byte() % 7) - 1;
}

// The position of a cutter mark: a ratio with its tail, or a length with
// a table.
inline void CutPosition(Input& in, CMemFile& f)
{
    const bool scale = in.Byte() & 1;
    f.Write(scale);
    f.Write(bool(in.Byte() & 1));
    f.Write(wxString::Format("%d", int(in.Byte() % 12)));
    if (scale)
        f.Write(float(in.Byte() % 8) / 8);
    else
        NoTable().Save(&f);
}

// A step of the flag types: notches, labels (free ones too), direction
// and cutter marks added and changed, flags deleted.
inline int FlagStep(Input& in, const char* const* names, std::string& payload)
{
    static const int types[] = {85, 86, 87, 88, 89, 90, 91, 23, 92};
    const int type = types[in.Byte() % 9];
    CMemFile f;
    switch (type)
    {
    case 85:
    case 86:
        if (type == 86)
            f.Write(int32_t(FlagIndex(in)));
        NoTable().Save(&f);
        NoTable().Save(&f);
        Notch(in).Save(&f);
        break;
    case 87:
    case 88:
        if (type == 88)
            f.Write(int32_t(FlagIndex(in)));
        Label(in, names).Save(&f);
        break;
    case 89:
    {
        CDirFlag mark(nullptr);
        mark.SetEdge(in.Id());
        mark.SetSecond(in.Id());
        mark.SetFromStart(in.Byte() & 1);
        mark.Save(&f);
        break;
    }
    case 90:
    {
        CutPosition(in, f);
        const std::vector<int> ids = AnyIds(in, 2);
        f.Write(int32_t(ids.size()));
        for (int id : ids)
        {
            f.Write(int32_t(id));
            f.Write(bool(in.Byte() & 1));
        }
        break;
    }
    case 91:
        f.Write(int32_t(FlagIndex(in)));
        CutPosition(in, f);
        break;
    case 23:
        f.Write(int32_t(FlagIndex(in)));
        break;
    default:
    {
        std::vector<int> indexes(size_t(in.Byte() % 4));
        for (int& index : indexes)
            index = FlagIndex(in);
        WriteIds(f, indexes);
        break;
    }
    }
    payload = StreamBytes(f);
    return type;
}

// The garment's history drawn by recorded steps: a square (lines 1 to 4,
// corners 1 to 4) taken over as the piece "Front", a curve (5) and a line
// (6) across the square.
inline void StartDrawing(CActionList* history)
{
    auto add = [&](int type, const std::string& payload) {
        history->AddRecord(type, payload.data(), int(payload.size()));
    };
    add(1, Rect(Free(0, 0), 10, 10));
    add(3, Spline({{0, 20}, {5, 23}, {10, 20}, {15, 23}}));
    add(2, Line(Free(5, -2), Free(5, 12)));
    add(16, Piece("Front", false, {1, 2, 3, 4}, {}, {}));
}

// Reads one operation and does it; what it did, for the report. With
// flags, three more operations of sixteen are flag steps.
inline std::string Operate(CActionList* history, Input& in, bool flags = false)
{
    static const char* const names[] = {"Front", "Back", "Sleeve"};
    int type = 0;
    std::string payload;
    const int operation = flags ? in.Byte() % 16 : in.Byte() % 13;
    switch (operation)
    {
    case 0: history->Undo(); return "Undo";
    case 1: history->Redo(); return "Redo";
    case 2:
    {
        type = 2;
        const CPtGenMethod a = AnyPoint(in);
        payload = Line(a, AnyPoint(in));
        break;
    }
    case 3:
    {
        type = 16;
        const wxString name = names[in.Byte() % 3];
        const uint8_t mode = in.Byte();
        const std::vector<int> frame = AnyIds(in, 5);
        const std::vector<int> hole = AnyIds(in, 2);
        const std::vector<int> inner = AnyIds(in, 2);
        float offsets[2] = {0, 0};
        if (mode & 2)
        {
            offsets[0] = in.Coord();
            offsets[1] = in.Coord();
        }
        payload = Piece(name, mode & 1, frame, hole, inner, (mode & 2) ? offsets : nullptr);
        break;
    }
    case 4:
    {
        type = 4;
        CMemFile f;
        WriteIds(f, AnyIds(in, 4));
        payload = StreamBytes(f);
        break;
    }
    case 5:
    {
        type = 69;
        CMemFile f;
        WriteIds(f, AnyIds(in, 3));
        AnyPoint(in).Save(&f);
        AnyPoint(in).Save(&f);
        f.Write(bool(in.Byte() & 1));
        f.Write(wxString());
        NoTable().Save(&f);
        payload = StreamBytes(f);
        break;
    }
    case 6:
    {
        type = 9;
        CMemFile f;
        f.Write(int32_t((in.Byte() & 1) ? in.Id() : -1));
        f.Write(int32_t(in.Id()));
        AnyPoint(in).Save(&f);
        payload = StreamBytes(f);
        break;
    }
    case 7:
    {
        type = 6;
        CMemFile f;
        f.Write(int32_t(in.Id()));
        f.Write(bool(in.Byte() & 1));
        f.Write(int32_t(in.Id()));
        f.Write(bool(in.Byte() & 1));
        payload = StreamBytes(f);
        break;
    }
    case 8:
    {
        type = 61;
        CMemFile f;
        f.Write(in.Coord());
        f.Write(in.Coord());
        payload = StreamBytes(f);
        break;
    }
    case 9:
    {
        type = 3;
        std::vector<std::pair<float, float>> points(size_t(2 + in.Byte() % 3));
        for (auto& p : points)
        {
            p.first = in.Coord();
            p.second = in.Coord();
        }
        payload = Spline(points);
        break;
    }
    case 10:
    {
        // Whole pieces: deleted (34) or moved (43).
        const wxString name = names[in.Byte() % 3];
        CMemFile f;
        f.Write(name);
        if (in.Byte() & 1)
            type = 34;
        else
        {
            type = 43;
            f.Write(in.Coord());
            f.Write(in.Coord());
        }
        payload = StreamBytes(f);
        break;
    }
    case 11:
    {
        type = 1;
        const CPtGenMethod corner = AnyPoint(in);
        const int width = 1 + in.Byte() % 20;
        payload = Rect(corner, width, 1 + in.Byte() % 20);
        break;
    }
    case 12:
        type = in.Byte() % 105;
        payload = in.Raw();
        break;
    default:
        type = FlagStep(in, names, payload);
        break;
    }
    const bool ok = history->AddRecord(type, payload.data(), int(payload.size()));
    char text[64];
    snprintf(text, sizeof text, "step %d of %zu bytes (%s)", type, payload.size(), ok ? "done" : "failed");
    return text;
}

// Empty when the base size holds what replaying its records up to the
// current one builds; else what differs. The replay runs on a copy of the
// history, so that it leaves the undo stack of the one being worked on.
inline std::string ReplayMismatch(CGarment& garment)
{
    CActionList* history = garment.GetActionList();
    CDataManage* shown = history->GetDM(history->GetBaseSize());
    if (!shown)
        return "the base size has no store";
    CMemFile shownBytes;
    shown->Save(&shownBytes);
    CMemFile block;
    history->Save(&block);

    CGarment copy;
    *copy.GetSizeGrid() = *garment.GetSizeGrid();
    CMemFile in;
    FillStream(in, StreamBytes(block));
    CActionList* replay = copy.GetActionList();
    if (!replay->Load(&in))
        return "the history does not read back";
    if (!replay->Run())
        return "the replay of records 1 to " + std::to_string(history->GetCurIndex() + 1) + " fails";
    CMemFile replayedBytes;
    replay->GetDM()->Save(&replayedBytes);
    const std::string a = StreamBytes(shownBytes), b = StreamBytes(replayedBytes);
    if (a == b)
        return std::string();
    const auto at = std::mismatch(a.begin(), a.begin() + std::ptrdiff_t(std::min(a.size(), b.size())), b.begin());
    return "the base size (" + std::to_string(a.size()) + " bytes) differs from its replay (" +
           std::to_string(b.size()) + " bytes) from byte " + std::to_string(at.first - a.begin()) + " on; " +
           std::to_string(history->GetCount()) + " records, current " + std::to_string(history->GetCurIndex());
}

// Does the sequence, checking after every operation. Its first byte picks
// the start (bit 0: the drawing of StartDrawing, or an empty one) and
// whether flag steps are among the operations (bit 1). Empty when the
// property held throughout; else the operations done and what broke.
inline std::string Run(const uint8_t* data, size_t size, int mostOperations = 40)
{
    Input in(data, size);
    CGarment garment;
    MakeSizes(garment);
    CActionList* history = garment.GetActionList();
    std::string done;
    const uint8_t start = in.Byte();
    const bool flags = start & 2;
    if (start & 1)
    {
        StartDrawing(history);
        done = "\n  the start drawing";
        const std::string broken = ReplayMismatch(garment);
        if (!broken.empty())
            return "after" + done + "\n" + broken;
    }
    for (int n = 0; n < mostOperations && !in.Done(); ++n)
    {
        done += "\n  " + Operate(history, in, flags);
        const std::string broken = ReplayMismatch(garment);
        if (!broken.empty())
            return "after" + done + "\n" + broken;
    }
    return std::string();
}
} // namespace HistorySequence
