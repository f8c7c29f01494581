// The measuring dialogs that can keep their measure in the size table: the
// length, two-point and point-to-object dialogs, each size measured, the
// steps towards the base size, and "Add to size grid" with the steps it
// records.
#include <algorithm>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>

#include "design/tools/Measure2PtDistDlg.h"
#include "design/tools/MeasureApeakDlg.h"
#include "design/tools/MeasureLengthDlg.h"
#include "garvel/garment/Row.h"
#include "tests/design/tools/MeasureFixture.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"

namespace {
using Shapes::OnObject;
using Steps::Caught;
using Steps::Free;

wxArrayInt Entries(std::initializer_list<int> ids)
{
    wxArrayInt out;
    for (int id : ids)
        out.Add(id);
    return out;
}

class MeasureDialogs : public MeasureTest
{
protected:
    // The last recorded step as its bytes, with its type.
    std::pair<int, std::string> LastStep()
    {
        const RECORD* record = History()->GetRecord(History()->GetCount() - 1);
        if (!record)
            return {0, std::string()};
        return {record->type, std::string(record->data, size_t(record->size))};
    }

    float Cell(const wxString& row, const char* size)
    {
        CRow* r = SizeTable()->GetRow(row);
        return r ? r->GetAsFloat(wxString(size)) : NAN;
    }

    // The user checks "Add to size grid", names the row and presses OK.
    static void AddAs(wxDialog* d, int checkId, int nameId, const wxString& name)
    {
        wxDynamicCast(d->FindWindow(checkId), wxCheckBox)->SetValue(true);
        wxDynamicCast(d->FindWindow(nameId), wxComboBox)->SetValue(name);
        PressButton(d, wxID_OK);
    }

    static bool OkEnabled(wxDialog* d)
    {
        d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return d->FindWindow(wxID_OK)->IsEnabled();
    }

    // Picks a mode of the two-point dialog as the user does.
    static void Mode(wxDialog* d, int mode)
    {
        wxChoice* choice = wxDynamicCast(d->FindWindow(CMeasure2PtDistDlg::ID_MODE), wxChoice);
        choice->SetSelection(mode);
        wxCommandEvent pick(wxEVT_CHOICE, choice->GetId());
        pick.SetInt(mode);
        pick.SetEventObject(choice);
        choice->GetEventHandler()->ProcessEvent(pick);
    }
};

TEST_F(MeasureDialogs, LengthShowsEverySizeAndItsStepTowardsTheBase)
{
    if (IsSkipped())
        return;
    RectGarment();
    wxArrayInt line = Entries({1});
    {
        // Numbers keep their decimal point whatever the locale.
        CommaLocale comma;
        ASSERT_TRUE(comma.Active());
        CMeasureLengthDlg dlg(m_frame, CMeasureLengthDlg::ID, wxS("CMeasureLengthDlg"));
        dlg.Measure(m_canvas, &line);
        EXPECT_EQ(Row(&dlg, CMeasureLengthDlg::ID_TABLE, 0), (Cells{"9.00", "10.00", "11.50"}));
        EXPECT_EQ(Row(&dlg, CMeasureLengthDlg::ID_TABLE, 1), (Cells{"1.00", "", "1.50"}));
        EXPECT_EQ(Field(&dlg, CMeasureLengthDlg::ID_VALUE), "10.00");
        EXPECT_EQ(dlg.GetValues().GetCount(), 3u);
    }
    // The field shows the size shown on the canvas, which stays shown.
    History()->ShowSize("L");
    {
        CMeasureLengthDlg dlg(m_frame, CMeasureLengthDlg::ID, wxS("CMeasureLengthDlg"));
        dlg.Init(m_canvas, &line);
        EXPECT_EQ(Field(&dlg, CMeasureLengthDlg::ID_VALUE), "11.50");
        EXPECT_EQ(History()->GetCurSize(), wxS("L"));
    }
    History()->ShowSize("M");

    // Steps go from the base outwards, whichever column it is; without
    // one the row stays empty.
    const struct
    {
        const char* base;
        Cells dispersion;
    } bases[] = {{"S", {"", "1.00", "1.50"}}, {"L", {"1.00", "1.50", ""}}, {"", {"", "", ""}}};
    for (const auto& c : bases)
    {
        for (const char* size : {"S", "M", "L"})
            SizeTable()->GetColumn(wxString(size))->SetAsPrimary(false);
        if (*c.base)
            SizeTable()->GetColumn(wxString(c.base))->SetAsPrimary(true);
        CMeasureLengthDlg dlg(m_frame, CMeasureLengthDlg::ID, wxS("CMeasureLengthDlg"));
        dlg.Measure(m_canvas, &line);
        EXPECT_EQ(Row(&dlg, CMeasureLengthDlg::ID_TABLE, 1), c.dispersion) << c.base;
    }
}

TEST_F(MeasureDialogs, LengthAddsAndSubtractsAndMeasuresAShrinkingPieceAsCut)
{
    if (IsSkipped())
        return;
    RectGarment();
    const struct
    {
        wxArrayInt entries;
        Cells lengths;
    } cases[] = {
        {Entries({1, -20, 2}), {"4.00", "5.00", "6.50"}},
        {Entries({-20, 1, -10, 2}), {"-4.00", "-5.00", "-6.50"}},
        {Entries({1, 99}), {"9.00", "10.00", "11.50"}},
    };
    for (auto c : cases)
    {
        CMeasureLengthDlg dlg(m_frame, CMeasureLengthDlg::ID, wxS("CMeasureLengthDlg"));
        dlg.Measure(m_canvas, &c.entries);
        EXPECT_EQ(Row(&dlg, CMeasureLengthDlg::ID_TABLE, 0), c.lengths) << c.lengths[0];
    }

    // The rectangle as a piece that shrinks 2 % along x.
    PieceSteps::PieceForm form;
    form.frame = {1, 2, 3, 4};
    form.keepOld = false;
    CActionList* history = History();
    const std::string piece = PieceSteps::Piece(form), shrink = PieceSteps::Shrink("Front", 0.02f, 0, false);
    ASSERT_TRUE(history->AddRecord(16, piece.data(), int(piece.size())));
    ASSERT_TRUE(history->AddRecord(35, shrink.data(), int(shrink.size())));
    history->RefreshAllData();
    history->ShowSize("M");
    wxArrayInt line = Entries({1});
    CMeasureLengthDlg dlg(m_frame, CMeasureLengthDlg::ID, wxS("CMeasureLengthDlg"));
    dlg.Measure(m_canvas, &line);
    EXPECT_EQ(Row(&dlg, CMeasureLengthDlg::ID_TABLE, 0), (Cells{"9.18", "10.20", "11.73"}));
}

TEST_F(MeasureDialogs, AddToSizeGridRecordsTheLengthStepOnlyWithANameTheUserAccepts)
{
    if (IsSkipped())
        return;
    RectGarment();
    SizeTable()->AddRow(U("腰围"), 20);
    const int steps = History()->GetCount();
    wxArrayInt entries = Entries({1, -20, 2});
    MessageBoxRecorder boxes(wxNO);

    // Unchecked, OK closes and records nothing.
    {
        CMeasureLengthDlg dlg(m_frame, CMeasureLengthDlg::ID, wxS("CMeasureLengthDlg"));
        dlg.Measure(m_canvas, &entries);
        ModalDialogDriver user([](wxDialog* d) {
            EXPECT_FALSE(d->FindWindow(CMeasureLengthDlg::ID_NAME)->IsEnabled());
            EXPECT_TRUE(OkEnabled(d));
            PressButton(d, wxID_OK);
        });
        EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    }
    EXPECT_EQ(History()->GetCount(), steps);
    EXPECT_TRUE(boxes.Shown().empty());

    CMeasureLengthDlg dlg(m_frame, CMeasureLengthDlg::ID, wxS("CMeasureLengthDlg"));
    dlg.Measure(m_canvas, &entries);
    ModalDialogDriver user([&](wxDialog* d) {
        // Checked without a name: OK is off, and pressed anyway it says so.
        AddAs(d, CMeasureLengthDlg::ID_ADD, CMeasureLengthDlg::ID_NAME, wxString());
        EXPECT_FALSE(OkEnabled(d));
        EXPECT_TRUE(d->FindWindow(CMeasureLengthDlg::ID_NAME)->IsEnabled());
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, wxS("Variant name can not empty!"));
        EXPECT_EQ(boxes.Shown()[0].caption, wxS("Information"));
        EXPECT_TRUE(d->IsModal());
        // An existing row: No keeps the dialog and records nothing.
        AddAs(d, CMeasureLengthDlg::ID_ADD, CMeasureLengthDlg::ID_NAME, U("腰围"));
        ASSERT_EQ(boxes.Shown().size(), 2u);
        EXPECT_EQ(boxes.Shown()[1].text, wxS("The variant name is existed! Will you overwrite it?"));
        EXPECT_EQ(boxes.Shown()[1].style & (wxYES_NO | wxNO_DEFAULT), wxYES_NO | wxNO_DEFAULT);
        EXPECT_TRUE(d->IsModal());
        EXPECT_EQ(History()->GetCount(), steps);
        // Yes records and closes.
        boxes.Answer(wxYES);
        EXPECT_TRUE(OkEnabled(d));
        PressButton(d, wxID_OK);
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    ASSERT_EQ(History()->GetCount(), steps + 1);
    // The name in GBK, the count, the entries as the tool listed them.
    const std::string expected("\x04\0\0\0\xd1\xfc\xce\xa7\x03\0\0\0\x01\0\0\0\xec\xff\xff\xff\x02\0\0\0", 24);
    EXPECT_EQ(LastStep(), std::make_pair(82, expected));
    // Every replay fills the row in every size.
    History()->RefreshAllData();
    EXPECT_FLOAT_EQ(Cell(U("腰围"), "S"), 4);
    EXPECT_FLOAT_EQ(Cell(U("腰围"), "M"), 5);
    EXPECT_FLOAT_EQ(Cell(U("腰围"), "L"), 6.5f);
}

TEST_F(MeasureDialogs, TwoPointsMeasureStraightOrAlongTheirObjectInEverySize)
{
    if (IsSkipped())
        return;
    // Line 5 lies apart from the rectangle.
    RectGarment({{2, Steps::Line(0, -10, 10, -10)}});
    m_canvas->SetZoom(1);
    m_canvas->SetPan(20, 60);
    m_canvas->Render(true);
    // The line picked along shows in the highlight's colour: the garment's
    // green turned cyan, the only blue on the red background.
    auto highlighted = [this] {
        const std::vector<Rgb> shown = All(GL_FRONT);
        return std::count_if(shown.begin(), shown.end(), [](const Rgb& c) { return c[2] > 150; });
    };
    CPtGenMethod a = OnObject(1, 0.2f), b = OnObject(1, 0.7f);
    CMeasure2PtDistDlg dlg(m_frame, CMeasure2PtDistDlg::ID, wxS("CMeasure2PtDistDlg"));
    History()->ShowAllSize(true);
    dlg.Measure(m_canvas, &a, &b);
    const Cells half{"4.50", "5.00", "5.75"};
    EXPECT_EQ(Row(&dlg, CMeasure2PtDistDlg::ID_TABLE, 0), half);
    EXPECT_EQ(Row(&dlg, CMeasure2PtDistDlg::ID_TABLE, 1), (Cells{"0.50", "", "0.75"}));
    EXPECT_EQ(Field(&dlg, CMeasure2PtDistDlg::ID_VALUE), "5.00");
    // Each size was shown to place the points; M is shown again, alone.
    EXPECT_EQ(History()->GetCurSize(), wxS("M"));
    EXPECT_FALSE(History()->IsShowAllSize());

    // Along the object: the same, measured again on the switch.
    EXPECT_EQ(highlighted(), 0);
    Mode(&dlg, CMeasure2PtDistDlg::ModeAlongObject);
    EXPECT_EQ(Row(&dlg, CMeasure2PtDistDlg::ID_TABLE, 0), half);
    EXPECT_EQ(History()->GetCurSize(), wxS("M"));
    EXPECT_EQ(dlg.GetValues().GetCount(), 3u);
    // Line 1 is 377 pixels long.
    EXPECT_GT(highlighted(), 300);

    // Two points on lines of their own share no object.
    CPtGenMethod top = OnObject(3, 0.5f);
    dlg.Measure(m_canvas, &a, &top);
    EXPECT_EQ(Row(&dlg, CMeasure2PtDistDlg::ID_TABLE, 0), (Cells{"0.00", "0.00", "0.00"}));

    // Back to the straight distance, which shows the plain drawing.
    Mode(&dlg, CMeasure2PtDistDlg::ModeStraight);
    EXPECT_EQ(highlighted(), 0);

    // A point that size L cannot place measures 0 there, in either mode.
    ASSERT_TRUE(m_canvas->GetSizeDM("L")->DeleteObject(5));
    CPtGenMethod below = OnObject(5, 0.5f);
    for (int mode : {CMeasure2PtDistDlg::ModeStraight, CMeasure2PtDistDlg::ModeAlongObject})
    {
        Mode(&dlg, mode);
        dlg.Measure(m_canvas, &a, &below);
        const Cells row = Row(&dlg, CMeasure2PtDistDlg::ID_TABLE, 0);
        ASSERT_EQ(row.size(), 3u);
        EXPECT_EQ(row[2], "0.00") << mode;
        EXPECT_EQ(row[1], mode == CMeasure2PtDistDlg::ModeStraight ? "10.44" : "0.00");
    }
}

TEST_F(MeasureDialogs, TwoPointsRecordTheModeShownWithBothPoints)
{
    if (IsSkipped())
        return;
    RectGarment();
    m_canvas->SetZoom(1);
    CPtGenMethod a = OnObject(1, 0.2f), b = OnObject(1, 0.7f);
    const int steps = History()->GetCount();
    for (int mode : {CMeasure2PtDistDlg::ModeStraight, CMeasure2PtDistDlg::ModeAlongObject})
    {
        const wxString name = mode == CMeasure2PtDistDlg::ModeStraight ? wxS("Straight") : wxS("Along");
        CMeasure2PtDistDlg dlg(m_frame, CMeasure2PtDistDlg::ID, wxS("CMeasure2PtDistDlg"));
        dlg.Measure(m_canvas, &a, &b);
        ModalDialogDriver user([&](wxDialog* d) {
            Mode(d, mode);
            AddAs(d, CMeasure2PtDistDlg::ID_ADD, CMeasure2PtDistDlg::ID_NAME, name);
        });
        EXPECT_EQ(dlg.ShowModal(), wxID_OK);
        EXPECT_EQ(LastStep(), std::make_pair(83, Shapes::Measure2Pt(name, mode == 0, a, b)));
    }
    EXPECT_EQ(History()->GetCount(), steps + 2);
    History()->RefreshAllData();
    for (const char* row : {"Straight", "Along"})
    {
        EXPECT_NEAR(Cell(row, "S"), 4.5f, 1e-4f) << row;
        EXPECT_NEAR(Cell(row, "L"), 5.75f, 1e-4f) << row;
    }
}

TEST_F(MeasureDialogs, APointIsMeasuredToAnObjectInEverySizeAndRecorded)
{
    if (IsSkipped())
        return;
    RectGarment({{2, Steps::Line(0, -10, 10, -10)}});
    CPtGenMethod point = Free(0, 3);
    CMeasureApeakDlg dlg(m_frame, CMeasureApeakDlg::ID, wxS("CMeasureApeakDlg"));
    dlg.Measure(m_canvas, &point, 1);
    EXPECT_EQ(Row(&dlg, CMeasureApeakDlg::ID_TABLE, 0), (Cells{"3.00", "3.00", "3.00"}));
    EXPECT_EQ(Row(&dlg, CMeasureApeakDlg::ID_TABLE, 1), (Cells{"0.00", "", "0.00"}));
    EXPECT_EQ(Field(&dlg, CMeasureApeakDlg::ID_VALUE), "3.00");
    EXPECT_EQ(History()->GetCurSize(), wxS("M"));

    // A point that cannot be placed, or an object a size lacks, gives 0.
    CPtGenMethod nowhere = Caught(999);
    dlg.Measure(m_canvas, &nowhere, 1);
    EXPECT_EQ(Row(&dlg, CMeasureApeakDlg::ID_TABLE, 0), (Cells{"0.00", "0.00", "0.00"}));
    ASSERT_TRUE(m_canvas->GetSizeDM("L")->DeleteObject(5));
    dlg.Measure(m_canvas, &point, 5);
    EXPECT_EQ(Row(&dlg, CMeasureApeakDlg::ID_TABLE, 0), (Cells{"13.00", "13.00", "0.00"}));

    dlg.Measure(m_canvas, &point, 1);
    ModalDialogDriver user([](wxDialog* d) { AddAs(d, CMeasureApeakDlg::ID_ADD, CMeasureApeakDlg::ID_NAME, "H"); });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    EXPECT_EQ(LastStep(), std::make_pair(84, Shapes::MeasureApeak("H", point, 1)));
    EXPECT_FLOAT_EQ(Cell("H", "M"), 3);
}
} // namespace
