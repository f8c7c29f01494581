// The sizes follow the size table; unit changes, grading refresh and
// free-hand conversion.
#include "garvel/garment/Column.h"
#include "tests/garvel/history/HistoryFixture.h"

namespace {
class Sizes : public HistoryTest
{
protected:
    // A rectangle sized from the size table (16, 18 and 20 wide), replayed
    // for every size; its corners are points 1 to 4, and in the base size
    // its outline is the piece "Front".
    void Design()
    {
        ASSERT_TRUE(Add(1, Steps::Rect(Steps::Free(0, 0), "W/4", "10", Steps::SizeValues(1, 2, 3),
                                       Steps::SizeValues(0, 0, 0))));
        history->RefreshAllData();
        CPiece* piece = Store("M")->AddPiece("Front");
        for (int id = 1; id <= 4; ++id)
            piece->AddObject(CPiece::FRAME, id);
    }

    // The rule of point 3, offsets (h, v) per size S, M, L.
    CYardMethod* Rule3(float hs, float hl, float vl)
    {
        CYardMethod* rule = history->GetYM()->NewYard(3);
        CGrid* table = rule->GetGrid();
        table->SetAsFloat(0, 0, hs);
        table->SetAsFloat(1, 0, 0);
        table->SetAsFloat(2, 0, hl);
        table->SetAsFloat(0, 1, 0);
        table->SetAsFloat(1, 1, 0);
        table->SetAsFloat(2, 1, vl);
        return rule;
    }

    std::vector<wxString> SizeKeys() const
    {
        std::vector<wxString> keys;
        for (auto& entry : history->GetSizeData())
        {
            keys.push_back(entry.first);
            EXPECT_EQ(entry.second->GetSize(), entry.first);
        }
        return keys;
    }
};

TEST_F(Sizes, ANewDocumentHasOneEmptyStorePerSize)
{
    EXPECT_EQ(SizeKeys(), (std::vector<wxString>{"L", "M", "S"}));
    for (const char* size : {"S", "M", "L"})
        EXPECT_EQ(Store(size)->GetObjectCount(), 0);
    EXPECT_EQ(history->GetBaseSize(), "M");
    EXPECT_EQ(history->GetCurSize(), "M");
    EXPECT_EQ(history->GetCount(), 0);
    EXPECT_EQ(history->GetCurIndex(), -1);

    CGarment bare;
    bare.GetSizeGrid()->AddColumn("...", 60);
    bare.GetActionList()->GenNewData();
    EXPECT_TRUE(bare.GetActionList()->GetSizeData().empty());
}

TEST_F(Sizes, ARenamedBaseSizeKeepsItsGeometry)
{
    Design();
    const std::vector<std::string> base = Shapes(Store("M"));
    const std::vector<std::string> small = Shapes(Store("S"));
    garment.GetSizeGrid()->GetColumn("M")->SetName("M2");
    history->ChangeSizeGrid();
    EXPECT_EQ(SizeKeys(), (std::vector<wxString>{"L", "M2", "S"}));
    EXPECT_EQ(history->GetBaseSize(), "M2");
    EXPECT_EQ(history->GetCurSize(), "M2");
    EXPECT_EQ(Shapes(Store("M2")), base);
    EXPECT_NE(Store("M2")->GetPiece("Front"), nullptr);
    EXPECT_EQ(Shapes(Store("S")), small);
    // The per-size tables of the records follow by position.
    EXPECT_TRUE(history->RunTo(0));
    EXPECT_EQ(Shapes(Store())[0], "1:0,0-18,0");
}

TEST_F(Sizes, AnAppendedSizeIsEmptyAndTakesTheValuesOfTheSizeBefore)
{
    Design();
    history->GetYM()->NewYard(3)->SetX("1");
    CGrid* table = garment.GetSizeGrid();
    table->InsertColumn(3, "XL", 60);
    table->SetAsFloat(0, 3, 72);
    history->ChangeSizeGrid();
    EXPECT_EQ(SizeKeys(), (std::vector<wxString>{"L", "M", "S", "XL"}));
    EXPECT_EQ(Store("XL")->GetObjectCount(), 0);
    EXPECT_EQ(Shapes(Store("L")).size(), 4u);

    // The rectangle's width table got XL = L's 3.
    CMemFile file;
    const RECORD* rect = history->GetRecord(0);
    RecordBytes::Attach(file, std::string(rect->data, size_t(rect->size)));
    CPtGenMethod corner;
    wxString width, height;
    CGrid widths;
    ASSERT_TRUE(corner.Load(&file) && file.Read(width) && file.Read(height) && widths.Load(&file));
    ASSERT_EQ(widths.GetColumnCount(), 4);
    EXPECT_EQ(widths.GetColumn(3)->GetName(), "XL");
    EXPECT_FLOAT_EQ(widths.GetAsFloat(0, 3), 3);

    // So does the rule, a row per size.
    const CGrid* steps = history->GetYM()->GetYard(3)->GetGrid();
    ASSERT_EQ(steps->GetRowCount(), 4);
    EXPECT_EQ(steps->GetRow(3)->GetName(), "XL");
    EXPECT_FLOAT_EQ(steps->GetAsFloat(3, 0), 2);

    history->ShowSize("XL");
    ASSERT_TRUE(history->Run());
    EXPECT_EQ(Shapes(Store("XL"))[0], "1:0,0-21,0");
}

TEST_F(Sizes, UndoAfterASizeChangeRestoresEachSizeByName)
{
    Design();
    ASSERT_TRUE(Add(2, Steps::Line(0, 20, 5, 20)));
    const std::map<wxString, size_t> before = {{"S", Shapes(Store("S")).size()}, {"L", Shapes(Store("L")).size()}};
    // A size that sorts before the others: the stores no longer line up with
    // the snapshot's blocks.
    CGrid* table = garment.GetSizeGrid();
    table->InsertColumn(0, "A", 60);
    history->ChangeSizeGrid();
    ASSERT_EQ(SizeKeys(), (std::vector<wxString>{"A", "L", "M", "S"}));
    history->Undo();
    EXPECT_EQ(SizeKeys(), (std::vector<wxString>{"A", "L", "M", "S"}));
    EXPECT_EQ(Store("A")->GetObjectCount(), 0);
    EXPECT_EQ(Shapes(Store("S")).size(), before.at("S"));
    EXPECT_EQ(Shapes(Store("L")).size(), before.at("L"));
    EXPECT_EQ(Store("M")->GetObjectCount(), 4);
    EXPECT_EQ(history->GetCurIndex(), 0);
}

TEST_F(Sizes, ChangingTheUnitConvertsEverySizeAndTheRules)
{
    Design();
    CYardMethod* rule = Rule3(-1, 1, 0);
    rule->SetX("0.5");
    history->ChangeUnit(UNIT_CM, UNIT_MM);
    EXPECT_EQ(Shapes(Store("M"))[0], "1:0,0-180,0");
    EXPECT_EQ(Shapes(Store("L"))[0], "1:0,0-200,0");
    EXPECT_FLOAT_EQ(rule->GetGrid()->GetAsFloat(2, 0), 10);
    EXPECT_EQ(rule->GetX(), "5.000");
    // The stack starts again from the converted state.
    EXPECT_FALSE(history->CanUndo());
    ASSERT_TRUE(Add(2, Steps::Line(0, 0, 1, 1)));
    history->Undo();
    EXPECT_EQ(Shapes(Store("M"))[0], "1:0,0-180,0");
}

TEST_F(Sizes, GradingAPointRegradesItsPieceInEverySize)
{
    Design();
    Rule3(-1, 2, 1);
    const std::string baseBlock = SaveBlock(Store("M"));
    wxArrayInt keys;
    keys.Add(3);
    keys.Add(-9999); // no flags: touches nothing
    keys.Add(77);    // no such point
    history->DoYard(keys);
    EXPECT_EQ(SaveBlock(Store("M")), baseBlock);
    // M's piece, corner 3 moved by its offsets.
    EXPECT_EQ(Shapes(Store("L")), (std::vector<std::string>{"1:0,0-18,0", "1:18,0-20,11", "1:20,11-0,10", "1:0,10-0,0"}));
    EXPECT_EQ(Shapes(Store("S"))[1], "1:18,0-17,10");
    EXPECT_NE(Store("L")->GetPiece("Front"), nullptr);
    EXPECT_TRUE(history->CanUndo());

    // Deleting the rule puts the piece back to the base size's shape.
    history->DoDeleteYard(keys);
    EXPECT_EQ(history->GetYM()->GetCount(), 0);
    EXPECT_EQ(Shapes(Store("L")), Shapes(Store("M")));
}

TEST_F(Sizes, AFreeHandGarmentCopiesTheBaseSizeAndGrades)
{
    Design();
    garment.UseActList(false);
    Rule3(-1, 2, 1);
    history->RefreshAllData();
    EXPECT_EQ(Shapes(Store("L"))[1], "1:18,0-20,11");
    EXPECT_EQ(Shapes(Store("S"))[2], "1:17,10-0,10");
    EXPECT_EQ(Store("S")->GetSize(), "S");
    EXPECT_NE(Store("S")->GetPiece("Front"), nullptr);
}

TEST_F(Sizes, ConvertingToFreeHandDropsTheRecordsAndGradesTheOutline)
{
    Design();
    ASSERT_TRUE(history->ConvertToFreehand());
    EXPECT_FALSE(garment.IsUseActList());
    EXPECT_EQ(history->GetCount(), 0);
    EXPECT_EQ(history->GetCurIndex(), -1);
    // A rule per corner, read off the replayed sizes: each size is 2 wider
    // than the one before at corners 2 and 3.
    CYardManage* rules = history->GetYM();
    EXPECT_EQ(rules->GetCount(), 4);
    for (int id = 1; id <= 4; ++id)
        ASSERT_NE(rules->GetYard(id), nullptr) << id;
    EXPECT_FLOAT_EQ(rules->GetYard(2)->GetGrid()->GetAsFloat(0, 0), -2);
    EXPECT_FLOAT_EQ(rules->GetYard(2)->GetGrid()->GetAsFloat(2, 0), 2);
    EXPECT_EQ(rules->GetYard(2)->GetX(), "2.000");
    EXPECT_EQ(rules->GetYard(2)->GetY(), "");
    EXPECT_EQ(rules->GetYard(1)->GetX(), "");
    // The sizes are the base size graded by those rules.
    EXPECT_EQ(Shapes(Store("L"))[0], "1:0,0-20,0");
    EXPECT_EQ(Shapes(Store("S"))[0], "1:0,0-16,0");
    EXPECT_FALSE(history->ConvertToFreehand());
    EXPECT_EQ(rules->GetCount(), 4);
}
} // namespace
