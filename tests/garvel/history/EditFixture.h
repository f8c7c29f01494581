#pragma once

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "garvel/drawing/Circle.h"
#include "garvel/piece/Flag.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/LabelFlag.h"
#include "garvel/piece/PgmCross.h"
#include "platform/ProgramFolder.h"
#include "tests/garvel/history/HistoryFixture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

// Payloads of the editing steps, written the way the tools write them.
namespace Edits
{
inline void WriteIds(CMemFile& f, const std::vector<int>& ids)
{
    f.Write(int32_t(ids.size()));
    for (int id : ids)
        f.Write(int32_t(id));
}

inline void WriteNames(CMemFile& f, const std::vector<wxString>& names)
{
    f.Write(int32_t(names.size()));
    for (const wxString& name : names)
        f.Write(name);
}

inline CGrid NoTable()
{
    return Steps::SizeValues(0, 0, 0);
}

// Type 5.
inline std::string CutBE(int a, int b, const std::vector<int>& ids)
{
    CMemFile f;
    f.Write(int32_t(a));
    f.Write(int32_t(b));
    WriteIds(f, ids);
    return Steps::Bytes(f);
}

// Types 6 and 10: two objects with an end byte each.
inline std::string TwoEnds(int a, bool endA, int b, bool endB)
{
    CMemFile f;
    f.Write(int32_t(a));
    f.Write(endA);
    f.Write(int32_t(b));
    f.Write(endB);
    return Steps::Bytes(f);
}

// Type 7.
inline std::string Collide(int target, const std::vector<std::pair<int, bool>>& entries)
{
    CMemFile f;
    f.Write(int32_t(target));
    f.Write(int32_t(entries.size()));
    for (const auto& e : entries)
    {
        f.Write(int32_t(e.first));
        f.Write(e.second);
    }
    return Steps::Bytes(f);
}

// Type 8: object, at start, the length to add.
inline std::string AdjustLength(int id, bool atStart, const wxString& d)
{
    CMemFile f;
    f.Write(int32_t(id));
    f.Write(atStart);
    f.Write(d);
    return Steps::Bytes(f);
}

// Type 47: object, at start, the new length and its table.
inline std::string AdjustLength2(int id, bool atStart, const wxString& length, const CGrid& table = NoTable())
{
    CMemFile f;
    f.Write(int32_t(id));
    f.Write(atStart);
    f.Write(length);
    table.Save(&f);
    return Steps::Bytes(f);
}

// Type 11.
inline std::string RemovePoint(int spline, int point)
{
    CMemFile f;
    f.Write(int32_t(spline));
    f.Write(int32_t(point));
    return Steps::Bytes(f);
}

// Type 12.
inline std::string InsertPoint(int id, int index, float t)
{
    CMemFile f;
    f.Write(int32_t(id));
    f.Write(int32_t(index));
    f.Write(t);
    return Steps::Bytes(f);
}

// Type 13.
inline std::string BendSpline(int id, int index, float dx, float dy, const wxString& length,
                              const CGrid& table = NoTable())
{
    CMemFile f;
    f.Write(int32_t(id));
    f.Write(int32_t(index));
    f.Write(dx);
    f.Write(dy);
    f.Write(length);
    table.Save(&f);
    return Steps::Bytes(f);
}

// Type 45.
inline std::string SplineLength(int id, const wxString& length, const CGrid& table = NoTable())
{
    CMemFile f;
    f.Write(int32_t(id));
    f.Write(length);
    table.Save(&f);
    return Steps::Bytes(f);
}

// Type 14: the short record, or with the re-point byte (and point).
inline std::string SplitByObj(int id, int cutter)
{
    CMemFile f;
    f.Write(int32_t(id));
    f.Write(int32_t(cutter));
    return Steps::Bytes(f);
}
inline std::string SplitByObj(int id, int cutter, bool repoint, int point)
{
    CMemFile f;
    f.Write(int32_t(id));
    f.Write(int32_t(cutter));
    f.Write(repoint);
    if (repoint)
        f.Write(int32_t(point));
    return Steps::Bytes(f);
}

// Type 15.
inline std::string SplitByPt(int id, const CPtGenMethod& at)
{
    CMemFile f;
    f.Write(int32_t(id));
    at.Save(&f);
    return Steps::Bytes(f);
}

// Type 69.
inline std::string Move(const std::vector<int>& ids, const CPtGenMethod& from, const CPtGenMethod& to, bool copy,
                        const wxString& distance = wxString(), const CGrid& table = NoTable())
{
    CMemFile f;
    WriteIds(f, ids);
    from.Save(&f);
    to.Save(&f);
    f.Write(copy);
    f.Write(distance);
    table.Save(&f);
    return Steps::Bytes(f);
}

// Type 63.
inline std::string Stretch(float dx, float dy, const std::vector<int>& ids, const std::vector<int>& points)
{
    CMemFile f;
    f.Write(dx);
    f.Write(dy);
    WriteIds(f, ids);
    WriteIds(f, points);
    return Steps::Bytes(f);
}

// Type 49.
inline std::string MirrorAxis(const std::vector<int>& ids, const std::vector<wxString>& pieces, int axis)
{
    CMemFile f;
    WriteIds(f, ids);
    WriteNames(f, pieces);
    f.Write(int32_t(axis));
    f.Write(true);
    return Steps::Bytes(f);
}

// Type 50.
inline std::string MirrorPoints(const std::vector<int>& ids, const std::vector<wxString>& pieces,
                                const CPtGenMethod& a, const CPtGenMethod& b)
{
    CMemFile f;
    WriteIds(f, ids);
    WriteNames(f, pieces);
    a.Save(&f);
    b.Save(&f);
    f.Write(false);
    return Steps::Bytes(f);
}

// Type 64.
inline std::string Flip(bool leftRight, const std::vector<int>& ids)
{
    CMemFile f;
    f.Write(leftRight);
    WriteIds(f, ids);
    return Steps::Bytes(f);
}

// Type 70.
inline std::string RotateByPoints(const std::vector<int>& ids, const std::vector<wxString>& pieces,
                                  const CPtGenMethod& centre, const CPtGenMethod& from, const CPtGenMethod& to,
                                  bool copy)
{
    CMemFile f;
    WriteIds(f, ids);
    WriteNames(f, pieces);
    centre.Save(&f);
    from.Save(&f);
    to.Save(&f);
    f.Write(copy);
    return Steps::Bytes(f);
}

// Type 71.
inline std::string RotateByAngle(const std::vector<int>& ids, const std::vector<wxString>& pieces,
                                 const CPtGenMethod& centre, float degrees, bool copy)
{
    CMemFile f;
    WriteIds(f, ids);
    WriteNames(f, pieces);
    centre.Save(&f);
    f.Write(degrees);
    f.Write(copy);
    return Steps::Bytes(f);
}

inline CPtGenMethod Cross(int a, int b)
{
    CPtGenMethod m;
    pgmCross* p = static_cast<pgmCross*>(m.SetKind(pgmCross::Kind));
    p->objId1 = a;
    p->objId2 = b;
    return m;
}
} // namespace Edits

// The history of sizes S, M (the base) and L, with the program folder in a
// folder of the test's own so that flags find no settings file.
class EditTest : public HistoryTest
{
protected:
    void SetUp() override
    {
        m_previousFolder = CProgramFolder::Get();
        CProgramFolder::SetOverride(wxString::FromUTF8(dir.Path()));
    }
    void TearDown() override { CProgramFolder::SetOverride(m_previousFolder); }

    // A square outline 10 wide (the steps draw it, every size alike):
    // corners 1 (0,0), 2 (10,0), 3 (10,10), 4 (0,10); lines 1 bottom,
    // 2 right, 3 top, 4 left, running anticlockwise.
    void Square(const wxString& width = "10")
    {
        ASSERT_TRUE(Add(1, Steps::Rect(Steps::Free(0, 0), width, "10", Edits::NoTable(), Edits::NoTable())));
    }

    // A curve (id 5 when drawn after the square) through (0,20), (5,23),
    // (10,20), (15,23).
    void Curve()
    {
        ASSERT_TRUE(Add(3, Steps::Template({{0, 20, {}}, {5, 23, {}}, {10, 20, {}}, {15, 23, {}}})));
    }

    // In every size the square's outline becomes the piece "Front" with
    // seam widths 1 at the start and 3 at the end of line 1 and 1 on the
    // others, a notch on line 1 at 4 from its start and a label; in the
    // base size point 3 has a grading rule. The result is the undo floor.
    void Piece()
    {
        for (const char* size : {"S", "M", "L"})
        {
            CDataManage* store = Store(size);
            CPiece* piece = store->AddPiece("Front");
            for (int id = 1; id <= 4; ++id)
                piece->AddObject(CPiece::FRAME, id);
            piece->ResetSewEdge(1);
            piece->SetSewEdge(1, 1, 3);
            piece->UpdateSewEdge();
            CFlag* notch = new CFlag(store);
            notch->SetEdge(1);
            notch->SetType(1);
            notch->SetPos(4);
            store->GetFlags().AddFlag(notch);
            CLabelFlag* label = new CLabelFlag(store);
            label->SetPieceName("Front");
            label->SetLabel("Front");
            label->SetX(1);
            store->GetFlags().AddFlag(label);
        }
        CYardMethod* rule = history->GetYM()->NewYard(3);
        rule->GetGrid()->SetAsFloat(2, 0, 1);
        history->SaveUndo();
    }

    // Records the step in the base size, then runs the same record in the
    // other sizes; true when it succeeded in all three.
    bool Everywhere(int type, const std::string& payload)
    {
        if (!Add(type, payload))
            return false;
        RECORD* record = history->GetRecord(history->GetCurIndex());
        bool ok = record != nullptr;
        for (const char* size : {"S", "L"})
        {
            history->ShowSize(size);
            ok = history->DoCommand(record) && ok;
        }
        history->ShowSize("M");
        return ok;
    }

    // Each size's block without its leading size name, by size.
    std::map<wxString, std::string> Blocks() const
    {
        std::map<wxString, std::string> out;
        for (const char* size : {"S", "M", "L"})
        {
            std::string block = SaveBlock(Store(size));
            int32_t n = 0;
            memcpy(&n, block.data(), 4);
            out[size] = block.substr(4 + size_t(n));
        }
        return out;
    }

    std::string Rules() const
    {
        CMemFile f;
        history->GetYM()->Save(&f);
        return Steps::Bytes(f);
    }

    // Where two blocks first differ, for a short failure message; empty
    // when they are the same.
    static std::string FirstDifference(const std::string& a, const std::string& b)
    {
        if (a == b)
            return std::string();
        size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i])
            ++i;
        return "differ at byte " + std::to_string(i) + " of " + std::to_string(a.size()) + " and " +
               std::to_string(b.size());
    }

    // Every size's block, and the rules, exactly as they were before.
    void ExpectUndoRestores(int type, const std::string& payload)
    {
        const std::map<wxString, std::string> before = Blocks();
        const std::string rules = Rules();
        ASSERT_TRUE(Add(type, payload));
        EXPECT_NE(Blocks().at("M"), before.at("M")) << "the step changed nothing";
        history->Undo();
        const std::map<wxString, std::string> after = Blocks();
        for (const auto& entry : before)
            EXPECT_EQ(FirstDifference(after.at(entry.first), entry.second), "") << entry.first;
        EXPECT_EQ(FirstDifference(Rules(), rules), "") << "rules";
    }

    static std::vector<int> Ids(const wxArrayInt& ids)
    {
        return std::vector<int>(ids.begin(), ids.end());
    }

    static CSpline* AsSpline(CDataObj* obj)
    {
        return obj && obj->IsSpline() ? static_cast<CSpline*>(obj) : nullptr;
    }

    CFlag* FirstNotch(CDataManage* store) const
    {
        for (int i = 0; i < store->GetFlags().GetCount(); ++i)
            if (store->GetFlags().GetFlag(i)->IsNormal())
                return static_cast<CFlag*>(store->GetFlags().GetFlag(i));
        return nullptr;
    }

    TempDir dir;
    ScopedEnv config{"XDG_CONFIG_HOME", dir.File("config").c_str()};

private:
    wxString m_previousFolder;
};
