#pragma once

#include <gtest/gtest.h>

#include <wx/string.h>

#include "garvel/marker/MarkData.h"
#include "garvel/marker/MarkDataManage.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceDataManage.h"
#include "tests/garvel/marker/ProjectFixture.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TempDir.h"

// A marker project loaded from the test's folder: one task asking for the
// garment's 20 x 10 "Front" of size M (cloth "Shell"), and its one marker
// "Shell", given the pieces and made current.
class FrontMarkerTest : public TempFolderTest
{
protected:
    // Front cut once and its mirrored twin twins times per set; the row
    // asks for sets sets with the grain as drawn.
    void LoadFront(const wxString& garment, int twins, int sets)
    {
        using namespace ProjectFixture;
        CPieceDataManage set;
        set.AddPieceData(Piece(garment, "M", "Front", 20, 10, 1, twins, "Shell"));
        CMarkData t;
        t.AddTable(Row(garment, WithGrain("M"), sets));
        dir.Write("p.tmk", ProjectBytes(2, {&t}, {{garment, &set}}));
        ASSERT_TRUE(project.Load(dir.WxFile("p.tmk")));
        task = project.GetMarkData();
        task->RefleshPieceData(&project, false);
        mark = task->AddMark(wxS("Shell"));
        task->DistributeMark(mark);
        task->SetCurMark(mark);
    }

    MessageBoxRecorder boxes;
    CMarkDataManage project;
    CMarkData* task = nullptr;
    COneMark* mark = nullptr;
};
