// The angle and area dialogs, which only show their measures, and what every
// measuring dialog is made of: its class name, ids, table and labels.
#include <wx/combobox.h>

#include "design/tools/Measure2PtDistDlg.h"
#include "design/tools/MeasureAngleDlg.h"
#include "design/tools/MeasureApeakDlg.h"
#include "design/tools/MeasureAreaDlg.h"
#include "design/tools/MeasureLengthDlg.h"
#include "tests/design/tools/MeasureFixture.h"
#include "tests/support/ModalDialog.h"

namespace {
class MeasureViews : public MeasureTest
{
};

// Made by class name, as the toolkit makes them, then created.
template <class Dlg> wxDialog* MakeByName(const char* name, wxWindow* parent, int id)
{
    Dlg* dlg = wxDynamicCast(wxCreateDynamicObject(wxString(name)), Dlg);
    EXPECT_NE(dlg, nullptr) << name;
    if (dlg)
    {
        EXPECT_TRUE(dlg->Create(parent, id, wxString(name)));
    }
    return dlg;
}

TEST_F(MeasureViews, EveryDialogHasItsControlsAndOneColumnPerSize)
{
    if (IsSkipped())
        return;
    NewGarment({});
    const struct
    {
        const char* name;
        wxDialog* (*make)(const char* name, wxWindow* parent, int id);
        int id;
        std::vector<int> ids;
        int table;
        std::vector<const char*> rows;
        int names; // the name box, 0 none
        std::vector<const char*> units;
    } dialogs[] = {
        {"CMeasureLengthDlg", &MakeByName<CMeasureLengthDlg>, 10251, {10000, 10001, 10002, wxID_OK, wxID_CANCEL},
         10003, {"Length1", "Dispersion"}, 10002, {"CM"}},
        {"CMeasure2PtDistDlg", &MakeByName<CMeasure2PtDistDlg>, 10250,
         {10252, 10000, 10001, 10002, wxID_OK, wxID_CANCEL}, 10003, {"Length1", "Dispersion"}, 10002, {"CM"}},
        {"CMeasureApeakDlg", &MakeByName<CMeasureApeakDlg>, 10247, {10000, 10248, 10249, wxID_OK, wxID_CANCEL},
         10001, {"Length1", "Dispersion"}, 10249, {"CM"}},
        {"CMeasureAngleDlg", &MakeByName<CMeasureAngleDlg>, 10246, {10000, wxID_OK}, 10001, {"Angle2"}, 0,
         {"Degree"}},
        {"CMeasureAreaDlg", &MakeByName<CMeasureAreaDlg>, 10243, {10245, 10000, wxID_OK}, 10244,
         {"Frame Area", "Frame Perimeter", "Sew Area", "Sew Perimeter"}, 0, {"^2CM", "CM"}},
    };
    for (const auto& c : dialogs)
    {
        wxDialog* dlg = c.make(c.name, m_frame, c.id);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->GetId(), c.id);
        EXPECT_EQ(dlg->GetTitle(), wxString(c.name));
        for (int id : c.ids)
            EXPECT_NE(dlg->FindWindow(id), nullptr) << c.name << " " << id;
        wxListCtrl* table = wxDynamicCast(dlg->FindWindow(c.table), wxListCtrl);
        ASSERT_NE(table, nullptr) << c.name;
        EXPECT_TRUE(table->InReportView());
        ASSERT_EQ(table->GetColumnCount(), 4) << c.name;
        const char* headers[] = {"", "S", "M", "L"};
        for (int i = 0; i < 4; ++i)
        {
            wxListItem column;
            column.SetMask(wxLIST_MASK_TEXT);
            ASSERT_TRUE(table->GetColumn(i, column));
            EXPECT_EQ(column.GetText(), wxString(headers[i])) << c.name;
            EXPECT_EQ(table->GetColumnWidth(i), i ? 60 : 65) << c.name;
        }
        ASSERT_EQ(table->GetItemCount(), int(c.rows.size())) << c.name;
        for (size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(table->GetItemText(long(r)), wxString(c.rows[r])) << c.name;
        EXPECT_EQ(Field(dlg, 10000), "0") << c.name;
        for (const char* unit : c.units)
            EXPECT_TRUE(HasLabel(dlg, wxString(unit))) << c.name << " " << unit;
        if (c.names)
        {
            // The body measures of the settings database to choose from.
            wxComboBox* names = wxDynamicCast(dlg->FindWindow(c.names), wxComboBox);
            ASSERT_NE(names, nullptr);
            EXPECT_EQ(names->GetStrings(), m_app->GetDBM()->BodyParts) << c.name;
            EXPECT_TRUE(names->GetValue().empty());
        }
        dlg->Destroy();
    }
    // A table in millimetres names its unit.
    SizeTable()->SetUnit(UNIT(3));
    CMeasureAreaDlg area(m_frame, CMeasureAreaDlg::ID, wxS("CMeasureAreaDlg"));
    EXPECT_TRUE(HasLabel(&area, wxS("^2MM")));
    EXPECT_TRUE(HasLabel(&area, wxS("MM")));
}

TEST_F(MeasureViews, AnglesWhereObjectsMeetOrWouldMeet)
{
    if (IsSkipped())
        return;
    // Line 5 points at the start of line 1 from 45 degrees, 2.8 away.
    NewGarment({{1, Steps::Rect(0, 0, "10", "5")}, {2, Steps::Line(2, 2, 7, 7)}});
    ASSERT_TRUE(m_canvas->GetSizeDM("L")->DeleteObject(5));
    const struct
    {
        int first, second;
        Cells angles;
        std::string field;
    } cases[] = {
        {1, 2, {"90.00", "90.00", "90.00"}, "90.00"},
        {1, 5, {"45.00", "45.00", ""}, "45.00"},
        {5, 3, {"45.00", "45.00", ""}, "45.00"},
        {1, 3, {"0.00", "0.00", "0.00"}, "0.00"},
        {2, 2, {"", "", ""}, "0"},
    };
    for (const auto& c : cases)
    {
        CMeasureAngleDlg dlg(m_frame, CMeasureAngleDlg::ID, wxS("CMeasureAngleDlg"));
        dlg.Init(m_canvas, c.first, c.second);
        EXPECT_EQ(Row(&dlg, CMeasureAngleDlg::ID_TABLE, 0), c.angles) << c.first << " " << c.second;
        EXPECT_EQ(Field(&dlg, CMeasureAngleDlg::ID_VALUE), c.field) << c.first << " " << c.second;
    }
    // OK closes; nothing was recorded.
    const int steps = History()->GetCount();
    CMeasureAngleDlg dlg(m_frame, CMeasureAngleDlg::ID, wxS("CMeasureAngleDlg"));
    dlg.Measure(m_canvas, 1, 2);
    ModalDialogDriver user([](wxDialog* d) { PressButton(d, wxID_OK); });
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    EXPECT_EQ(History()->GetCount(), steps);
}

TEST_F(MeasureViews, AreaAndPerimeterOfThePiecesInEverySize)
{
    if (IsSkipped())
        return;
    PieceSteps::PieceForm form;
    form.frame = {1, 2, 3, 4};
    form.keepOld = false;
    NewGarment({{1, Steps::Rect(0, 0, "10", "5")}, {16, PieceSteps::Piece(form)}});
    ASSERT_TRUE(m_canvas->GetSizeDM("L")->DeletePiece(wxS("Front")));
    const std::vector<CPiece*> picked{m_canvas->GetDM()->GetPiece(wxS("Front"))};
    ASSERT_NE(picked[0], nullptr);
    {
        CMeasureAreaDlg dlg(m_frame, CMeasureAreaDlg::ID, wxS("CMeasureAreaDlg"));
        dlg.Measure(m_canvas, &picked);
        EXPECT_EQ(Row(&dlg, CMeasureAreaDlg::ID_TABLE, 0), (Cells{"50.00", "50.00", "0.00"}));
        EXPECT_EQ(Row(&dlg, CMeasureAreaDlg::ID_TABLE, 1), (Cells{"30.00", "30.00", "0.00"}));
        EXPECT_EQ(Field(&dlg, CMeasureAreaDlg::ID_AREA), "50.00");
        EXPECT_EQ(Field(&dlg, CMeasureAreaDlg::ID_PERIMETER), "30.00");
        // The seam line lies outside the frame.
        const Cells sew = Row(&dlg, CMeasureAreaDlg::ID_TABLE, 2);
        ASSERT_EQ(sew.size(), 3u);
        EXPECT_GT(std::stof(sew[0]), 50.0f);
        EXPECT_EQ(sew[2], "0.00");
        EXPECT_EQ(Row(&dlg, CMeasureAreaDlg::ID_TABLE, 3)[2], "0.00");
    }
    // Water shrinkage as the piece will be cut.
    for (const char* size : {"S", "M"})
        m_canvas->GetSizeDM(size)->GetPiece(wxS("Front"))->SetShrink(0.02f, 0);
    CMeasureAreaDlg dlg(m_frame, CMeasureAreaDlg::ID, wxS("CMeasureAreaDlg"));
    dlg.Measure(m_canvas, &picked);
    EXPECT_EQ(Row(&dlg, CMeasureAreaDlg::ID_TABLE, 0), (Cells{"51.00", "51.00", "0.00"}));
    EXPECT_EQ(Row(&dlg, CMeasureAreaDlg::ID_TABLE, 1), (Cells{"30.40", "30.40", "0.00"}));
    // Without the pieces nothing is measured.
    CMeasureAreaDlg none(m_frame, CMeasureAreaDlg::ID, wxS("CMeasureAreaDlg"));
    none.Measure(m_canvas, nullptr);
    EXPECT_EQ(Row(&none, CMeasureAreaDlg::ID_TABLE, 0), (Cells{"", "", ""}));
}
} // namespace
