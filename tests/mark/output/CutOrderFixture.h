#pragma once

#include <deque>
#include <string>

#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "output/Devices.h"
#include "tests/garvel/marker/MarkPieces.h"
#include "tests/garvel/marker/PlacedMark.h"
#include "tests/mark/app/MarkAppFixture.h"
#include "tests/support/PolylineHelpers.h"

// Pieces as a garment hands them to the marker: the seam line a w x h
// rectangle from the origin (four edges, counter-clockwise), the net
// outline 1 cm inside it, the grain line along x.
inline void SewnRectangle(CPieceData& p, const char* name, float w, float h)
{
    using PolylineHelpers::Poly;
    MarkPieces::Rectangle(p, "shirt.zid", "M", name, w - 2, h - 2);
    p.Offset(1, 1);
    const PolylineHelpers::Points c = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (size_t k = 0; k < 4; ++k)
        p.GetSew()->Add(Poly<float>({c[k], c[(k + 1) % 4]}));
    p.SetTextHeight(1);
    p.UpdateBox();
    p.CalcuArea();
}

// Zuro's application object (not started) with a current marking task that
// has one marker, "Cloth", 1.5 m wide, and the device configuration of a
// fresh machine. Pieces are the test's; Place lays one with its box centre
// at (x, y), so a piece placed at (w / 2, h / 2) keeps its coordinates. The
// task shows neither sizes nor grain marks.
class CutOrderTest : public MarkAppTest
{
protected:
    void SetUp() override
    {
        MarkAppTest::SetUp();
        MakeApp();
        MakeTask();
    }

    // The task "Task" with the marker "Cloth", made current.
    void MakeTask()
    {
        CMarkData empty;
        empty.SetTaskName(wxS("Task"));
        CMarkDataManage& project = m_app->GetMarkDataManage();
        project.AddMarkData(&empty);
        project.SetMarkData(wxS("Task"));
        task = project.GetMarkData();
        ASSERT_NE(task, nullptr);
        task->EnableShowSize(false);
        task->EnableShowGrain(false);
        mark = task->AddMark(wxS("Cloth"));
        mark->SetWidth(1.5f);
        ASSERT_TRUE(InitDevices());
    }

    // A piece to place on the marker.
    CPieceData& Piece(const std::string& name, float w, float h)
    {
        pieces.emplace_back();
        CPieceData& p = pieces.back();
        SewnRectangle(p, name.c_str(), w, h);
        mark->AddTargetPiece(&p, false, 100);
        return p;
    }

    void Place(CPieceData& p, float x, float y)
    {
        CCurMarkPieces list = NewInHand(p, x, y);
        mark->AddMarkInfo(list);
    }

    // The pieces outlive the project, whose markers point at them.
    std::deque<CPieceData> pieces;
    CMarkData* task = nullptr;
    COneMark* mark = nullptr;
};
