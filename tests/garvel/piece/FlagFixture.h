#pragma once

#include <gtest/gtest.h>

#include <string>

#include "garvel/piece/Flag.h"
#include "garvel/piece/FlagGroup.h"
#include "platform/ProgramFolder.h"
#include "tests/garvel/drawing/StoreFixture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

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
