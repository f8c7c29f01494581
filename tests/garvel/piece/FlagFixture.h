#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "garvel/garment/Grid.h"
#include "garvel/piece/Flag.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/PolylineF.h"
#include "platform/ProgramFolder.h"
#include "tests/garvel/drawing/StoreFixture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

// The outlines a flag draws, as lists of points, and their comparison.
namespace FlagShapes {
struct P
{
    float x, y;
};
using Shape = std::vector<P>;

inline std::vector<Shape> Shapes(const CPolylineFArray& array)
{
    std::vector<Shape> out;
    for (unsigned i = 0; i < array.GetCount(); ++i)
    {
        Shape s;
        for (int k = 0; k < array[i].GetCount(); ++k)
        {
            P p{};
            array[i].GetPoint(k, p.x, p.y);
            s.push_back(p);
        }
        out.push_back(s);
    }
    return out;
}

inline void ExpectShape(const Shape& got, const Shape& want, float tol = 1e-4f)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_NEAR(got[i].x, want[i].x, tol) << "point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, tol) << "point " << i;
    }
}
} // namespace FlagShapes

// Another kind of flag, for the cases where a flag meets one of a kind it
// does not know.
class OtherFlag : public CFlagBase
{
public:
    OtherFlag(CDataManage* store, int kind) : CFlagBase(store) { m_style = kind; }
    CFlagBase* Clone() const override { return new OtherFlag(*this); }
    bool HitTest(float, float, bool) override { return false; }
    bool Select(float, float, float, float, bool) override { return false; }
    void Draw(bool) override {}
    void MakePolyline(CPiece*, CPolylineFArray*, CPolylineFArray*, CPolylineFArray*, bool, bool) override {}
    void ChangeUnit(UNIT, UNIT) override {}
};

// The 20 bytes every flag record starts with.
inline RecordBytes::Record BaseRecord(int32_t kind, uint32_t colour, int32_t edge, int32_t edgeDir, int32_t step)
{
    RecordBytes::Record r;
    r.I32(kind).U32(colour).I32(edge).I32(edgeDir).I32(step);
    return r;
}

// A size table record of per-size additions as older flag records carry
// them: columns S and (unless left out) M, one row per value given; S holds
// 100 in every row, M the value.
inline std::string SizeTableRecord(std::initializer_list<float> valuesOfM, bool withM = true)
{
    CGrid grid;
    grid.AddColumn("S", 60);
    if (withM)
        grid.AddColumn("M", 60);
    int row = 0;
    for (float value : valuesOfM)
    {
        grid.AddRow(wxString::Format("add%d", row), 20);
        grid.SetAsFloat(row, 0, 100);
        if (withM)
            grid.SetAsFloat(row, 1, value);
        ++row;
    }
    CMemFile f;
    grid.Save(&f);
    return RecordBytes::Of(f);
}

// The store of size M (the base size of sizes S, M, L), with the program
// folder and the user's settings folder in a folder of the test's own, so
// that no "Setting.ini" is found unless the test writes one.
class FlagTest : public StoreTest
{
protected:
    void SetUp() override
    {
        m_previousFolder = CProgramFolder::Get();
        CProgramFolder::SetOverride(wxString::FromUTF8(dir.Path()));
    }
    void TearDown() override { CProgramFolder::SetOverride(m_previousFolder); }

    // A notch of the store s (or the fixture's) on the edge, added to its
    // group.
    static CFlag* Notch(CDataManage& s, int edge, float pos, int type = 1)
    {
        CFlag* notch = new CFlag(&s);
        notch->SetEdge(edge);
        notch->SetType(type);
        notch->SetPos(pos);
        s.GetFlags().AddFlag(notch);
        return notch;
    }
    CFlag* Notch(int edge, float pos, int type = 1) { return Notch(store, edge, pos, type); }

    // The history's own stores of the sizes, made new; the base size M is
    // the one whose flags have grading rules.
    CDataManage& HistoryStore(const char* size)
    {
        CActionList* history = garment.GetActionList();
        if (!history->GetDM("M"))
            history->GenNewData();
        return *history->GetDM(size);
    }

    // A piece named "P" whose frame holds the object.
    CPiece* PieceOf(CDataObj* obj)
    {
        CPiece* piece = store.AddPiece("P");
        piece->AddObject(CPiece::FRAME, obj);
        return piece;
    }

    std::string SaveFlags(const CFlagGroup& group)
    {
        CMemFile f;
        EXPECT_TRUE(group.Save(&f));
        return Bytes(f);
    }

    TempDir dir;
    ScopedEnv config{"XDG_CONFIG_HOME", dir.File("config").c_str()};

private:
    wxString m_previousFolder;
};
