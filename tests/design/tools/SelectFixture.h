#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/YardManage.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"
#include "tests/design/tools/ToolFixture.h"
#include "tests/garvel/history/PieceFixture.h"

// The select group's tools on the program's canvas: drawings with free
// lines and a piece, the selection read back, and the saved bytes of the
// shown size and of the grading rules.
class SelectToolTest : public ToolTest
{
protected:
    // A square piece "Front" of (0, 0)-(10, 10) with an inner line across
    // it at y = 5, and a free line from (20, 0) to (20, 10).
    void OpenPieceAndLine()
    {
        PieceSteps::PieceForm form;
        form.keepOld = false;
        form.frame = {1, 2, 3, 4};
        form.inner = {5};
        Open({{1, Steps::Rect(0, 0, "10", "10")},
              {2, Steps::Line(2, 5, 8, 5)},
              {16, PieceSteps::Piece(form)},
              {2, Steps::Line(20, 0, 20, 10)}});
    }

    CDataManage* Data() const { return m_canvas->GetDM(); }
    CPiece* Front() const { return Data()->GetPiece(wxS("Front")); }

    // The ids of every frame, hole and inner object of the piece.
    std::vector<int> PieceObjects(const CPiece* piece) const
    {
        std::vector<int> out;
        for (const wxArrayInt* list : {&piece->GetFrame(), &piece->GetHole(), &piece->GetInner()})
            out.insert(out.end(), list->begin(), list->end());
        return out;
    }

    // The free object whose first point is at (x, y) within a pixel; -1
    // when none.
    int ObjectFrom(float x, float y) const
    {
        unsigned long cursor = 0;
        for (CDataObj* o = Data()->GetFirstObject(cursor); o; o = Data()->GetNextObject(cursor))
        {
            const CPointF* a = o->Point(0);
            if (a && !o->IsPieceObj() && std::fabs(a->x() - x) < 0.06f && std::fabs(a->y() - y) < 0.06f)
                return o->GetID();
        }
        return -1;
    }

    static std::vector<int> Sorted(std::vector<int> v)
    {
        std::sort(v.begin(), v.end());
        return v;
    }
    static std::vector<int> Ids(const wxArrayInt& a) { return std::vector<int>(a.begin(), a.end()); }

    // The saved bytes of the shown size and of the grading rules.
    std::string SizeBytes() const
    {
        CMemFile f;
        EXPECT_TRUE(Data()->Save(&f));
        return std::string(f.GetData() ? f.GetData() : "", size_t(f.GetLength()));
    }
    std::string RuleBytes() const
    {
        CMemFile f;
        EXPECT_TRUE(Data()->GetYM()->Save(&f));
        return std::string(f.GetData() ? f.GetData() : "", size_t(f.GetLength()));
    }

    // Reads the free-object and piece split at the start of a payload.
    static void ReadSplit(StepReader& r, std::vector<int>& freeIds, std::vector<wxString>& pieces)
    {
        freeIds.clear();
        pieces.clear();
        const int f = r.Int();
        for (int i = 0; i < f && i < 10000; ++i)
            freeIds.push_back(r.Int());
        const int p = r.Int();
        for (int i = 0; i < p && i < 10000; ++i)
            pieces.push_back(r.Text());
    }
};
