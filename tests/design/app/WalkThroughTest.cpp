// The README's walk-through in Vurovi, as a user follows it with the real
// pointer and keyboard: File > New and the size table, an outline drawn with
// the pen and graded by its steps, the piece made of it, its seam, a notch
// and the grain, every size shown and the base size shown again, a sewing
// template of the outline and the garment saved, which is the garment that
// Zuro's walk lays (WalkGarment). Each step checks that it did what the
// guide says; with SCREENSHOTS set, each also leaves the guide's picture of
// it (scripts/screenshots).
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "design/app/SystemDlg.h"
#include "design/canvas/DesignPanel.h"
#include "design/grading/GridWnd.h"
#include "design/grading/SizeGridDlg.h"
#include "design/grading/SizesListPanel.h"
#include "design/piece/InputEdgeDlg.h"
#include "design/piece/PieceInfoDlg.h"
#include "design/template/TemplateDlg.h"
#include "design/tools/ToolPen.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/garment/Column.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataManage.h"
#include "garvel/piece/FlagBase.h"
#include "garvel/piece/FlagGroup.h"
#include "garvel/piece/Piece.h"
#include "tests/design/app/FrameCommandFixture.h"
#include "tests/design/tools/ToolFixture.h"
#include "tests/garvel/history/WalkGarment.h"
#include "tests/support/BuiltPictures.h"
#include "tests/support/Screenshot.h"

namespace {
class WalkThroughTest : public ToolTest
{
protected:
    // The pictures and cursors the build rendered, and the English texts:
    // the user's locale is English and the catalogues lie beside the
    // program.
    WalkThroughTest()
    {
        builtPictures = true;
        AsEnglishUser();
    }

    // A view that holds the model from (-55, -10) to (70, 70), where the
    // walk-through works (the outline right of the origin, the piece made
    // of it left), and keeps it.
    void FixView()
    {
        const wxRect inside(wxPoint(0, 0), m_canvas->GetClientSize());
        for (float zoom = 0.5f; zoom > 0.05f; zoom *= 0.9f)
        {
            m_canvas->SetZoom(zoom);
            float pan = PanX;
            m_canvas->SetPan(pan, PanY);
            m_canvas->Render(true);
            while (At(-55, -10).x < 10 && pan < 5000)
            {
                m_canvas->SetPan(pan += 5, PanY);
                m_canvas->Render(true);
            }
            if (inside.Contains(At(-55, -10)) && inside.Contains(At(70, 70)))
                break;
        }
        Settle();
    }

    // The canvas painted, then the window's picture.
    void Picture(const std::string& name)
    {
        m_canvas->Render(true);
        m_canvas->Refresh();
        Run(0.5);
        SaveScreenshot(m_frame, name);
    }

    // A click of the real pointer on the middle of a window.
    static void ClickOn(wxWindow* window)
    {
        wxUIActionSimulator sim;
        sim.MouseMove(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
        Run(0.1);
        sim.MouseClick();
        Run(0.3);
    }

    CDataManage* Store(const wxString& size = wxString()) const
    {
        return size.empty() ? m_canvas->GetDM() : m_canvas->GetActionList()->GetDM(size);
    }

    // The width of the piece's bounding box in that size.
    float Width(const wxString& size, const char* piece) const
    {
        CDataManage* store = Store(size);
        CPiece* p = store ? store->GetPiece(wxString::FromUTF8(piece)) : nullptr;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!p || !p->GetBoundBox(x1, y1, x2, y2))
            return -1;
        return x2 - x1;
    }
};
} // namespace

TEST_F(WalkThroughTest, FromANewGarmentToASavedPieceWithItsTemplate)
{
    const wxString path = dir.WxFile("shirt.zid");

    // System > System option: "Action method" on, so that new garments keep
    // every step and grade by them.
    {
        ModalDialogDriver user([](wxDialog* d) {
            wxCheckBox* steps = dynamic_cast<wxCheckBox*>(d->FindWindow(CSystemDlg::ID_ACTION_LIST));
            ASSERT_NE(steps, nullptr);
            steps->SetValue(true);
            wxCommandEvent tick(wxEVT_CHECKBOX, CSystemDlg::ID_ACTION_LIST);
            tick.SetEventObject(steps);
            tick.SetInt(1);
            steps->GetEventHandler()->ProcessEvent(tick);
            PressButton(d, wxID_OK);
        });
        wxCommandEvent menu(wxEVT_MENU, CMainFrame::ID_SYSTEM_OPTION);
        menu.SetEventObject(m_frame);
        m_frame->GetEventHandler()->ProcessEvent(menu);
    }
    EXPECT_TRUE(m_app->UseActionList);

    // File > New (Ctrl+N): the file, then the size table, where a fourth
    // size XL is typed into the header of the empty column.
    {
        DialogScript script;
        script.Then([path](wxDialog* d) {
            wxFileDialog* files = dynamic_cast<wxFileDialog*>(d);
            ASSERT_NE(files, nullptr);
            files->SetPath(path);
            Run(10, [files, path] { return files->GetPath() == path; });
            Run(0.1);
            files->EndModal(wxID_OK);
        });
        script.Then([this](wxDialog* d) {
            CGridWnd* grid = static_cast<CSizeGridDlg*>(d)->GetGridWnd();
            Run(2, [grid] { return grid->IsShownOnScreen(); });
            d->Raise();
            Run(0.3);
            const wxRect header = grid->GetColumnHeaderRect(3);
            wxUIActionSimulator sim;
            sim.MouseMove(grid->ClientToScreen(wxPoint(header.x + header.width / 2, 8)));
            Run(0.1);
            sim.MouseClick();
            Run(0.2);
            sim.Text("XL");
            sim.Char(WXK_RETURN);
            Run(0.5);
            SaveScreenshot(d, "walk-01-new-garment.png");
            PressButton(d, wxID_OK);
        });
        // No canvas yet to watch: the keys go to the window as they come.
        m_frame->Raise();
        m_frame->SetFocus();
        Run(0.3);
        wxUIActionSimulator keys;
        keys.Char('n', wxMOD_CONTROL);
        Run(20, [&] { return script.Left() == 0 && m_app->GetGarment().IsValid(); });
        EXPECT_EQ(script.Left(), 0u);
    }
    ASSERT_TRUE(m_app->GetGarment().IsValid());
    EXPECT_EQ(m_app->GetGarment().GetFile(), path);
    const CGrid* sizes = m_app->GetGarment().GetSizeGrid();
    ASSERT_EQ(sizes->GetColumnCount(), 5);
    EXPECT_EQ(sizes->GetColumn(3)->GetName(), wxS("XL"));
    TakeCanvas();
    FixView();

    // The pen: a rectangle 40 by 60 that grows 2 and 1 a size (Width and
    // Height with their steps, then a drag), and a waist line across it.
    SelectTool(10054);
    SetInputs(wxS("40"), wxS("60"));
    m_panel->m_step1->SetValue(wxS("2"));
    m_panel->m_step2->SetValue(wxS("1"));
    Drag(0, 0, 5, 5);
    CToolPen* pen = static_cast<CToolPen*>(m_canvas->GetToolManage()->GetTool());
    // The waist: a click on the left side, then one on the right side, which
    // catches the foot of the perpendicular there and so records the line
    // at once. "Pen auto next line" is on: drawing goes on from the line's
    // end, and the keys go to the Width field for the next line's length.
    Click(0, 40);
    Click(40, 40);
    EXPECT_EQ(Store()->GetObjectCount(), 5);
    EXPECT_TRUE(pen->HasStroke());
    EXPECT_EQ(wxWindow::FindFocus(), m_panel->FindWindow(CDesignPanel::ID_VALUE1));
    // A right click over empty canvas ends the stroke (over a line it would
    // mark that line instead).
    Click(60, 20, Right);
    EXPECT_FALSE(pen->HasStroke());
    EXPECT_EQ(pen->GetMarkedObject(), -1);
    EXPECT_EQ(Store()->GetObjectCount(), 5);
    Picture("walk-02-outline.png");

    // Get piece: a box round the outline, a right click, name and material.
    SelectTool(50000);
    Drag(-5, -5, 45, 65);
    {
        ModalDialogDriver user([](wxDialog* d) {
            dynamic_cast<wxComboBox*>(d->FindWindow(CPieceInfoDlg::ID_NAME))->SetValue(wxS("Front"));
            dynamic_cast<wxTextCtrl*>(d->FindWindow(CPieceInfoDlg::ID_MATERIAL))->SetValue(wxS("Cloth"));
            Run(0.3);
            SaveScreenshot(d, "walk-03-piece.png");
            PressButton(d, wxID_OK);
        });
        Click(60, 20, Right);
    }
    CPiece* front = Store()->GetPiece(wxS("Front"));
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->GetMaterial(), wxS("Cloth"));
    EXPECT_EQ(front->GetFrame().GetCount(), 4u);
    EXPECT_EQ(front->GetInner().GetCount(), 1u);
    // The piece is laid beside the outline it was made of, to the left; the
    // steps below work on it, at (x, y) from its lower left corner.
    float left = 0, bottom = 0, right = 0, top = 0;
    ASSERT_TRUE(front->GetBoundBox(left, bottom, right, top));
    EXPECT_NEAR(right - left, 40, 0.01);
    EXPECT_LT(right, 0);
    const auto onPiece = [&](float x, float y) { return std::make_pair(left + x, bottom + y); };
    const auto click = [&](float x, float y, int button = Left) {
        const auto at = onPiece(x, y);
        Click(at.first, at.second, button);
    };
    const auto box = [&] {
        const auto from = onPiece(-5, -5), to = onPiece(45, 65);
        Drag(from.first, from.second, to.first, to.second);
    };
    FixView();

    // Seam: a box round the whole piece, a right click, 1 cm.
    SelectTool(50001);
    box();
    {
        ModalDialogDriver user([](wxDialog* d) {
            dynamic_cast<wxTextCtrl*>(d->FindWindow(CInputEdgeDlg::ID_EDGE_A))->SetValue(wxS("1"));
            PressButton(d, wxID_OK);
        });
        click(50, 20, Right);
    }
    front = Store()->GetPiece(wxS("Front"));
    ASSERT_NE(front, nullptr);
    for (size_t i = 0; i < front->GetFrame().GetCount(); ++i)
    {
        float start = 0, end = 0;
        front->GetSewEdge(front->GetFrame()[i], start, end);
        EXPECT_FLOAT_EQ(start, 1) << i;
        EXPECT_FLOAT_EQ(end, 1) << i;
    }
    // A notch with Cut tool: a click on the side seam below the waist picks
    // it (Width shows the distance from its nearer end), the right button
    // puts the notch there.
    SelectTool(50035);
    click(40, 20);
    click(50, 20, Right);
    ASSERT_EQ(Store()->GetFlags().GetCount(), 1);
    EXPECT_TRUE(Store()->GetFlags().GetFlag(0)->IsCutter());
    // The grain: two clicks inside the piece, down its middle.
    SelectTool(50039);
    click(20, 10);
    click(20, 50);
    front = Store()->GetPiece(wxS("Front"));
    ASSERT_NE(front, nullptr);
    EXPECT_NEAR(front->GetGrainLength(), 40, 1);
    Picture("walk-04-seam-notch-grain.png");

    // Every size: "Generate all sizes data" beside the catch strip, then
    // "Show all" under the design bar shows them nested, each as the
    // outline's steps grade it.
    ClickOn(m_frame->FindWindow(CMainFrame::ID_GEN_ALL_SIZES));
    ClickOn(m_panel->FindWindow(CDesignPanel::ID_SHOW_ALL));
    EXPECT_TRUE(m_canvas->GetActionList()->IsShowAllSize());
    EXPECT_NEAR(Width(wxS("S"), "Front"), 38, 0.01);
    EXPECT_NEAR(Width(wxS("M"), "Front"), 40, 0.01);
    EXPECT_NEAR(Width(wxS("XL"), "Front"), 44, 0.01);
    Picture("walk-05-grading.png");

    // A click on XL in the size strip shows XL alone, and work done now
    // would hold for XL only; a click on the base size's cell goes back.
    const auto sizeCell = [this](int i) {
        CSizesListPanel* strip = m_panel->GetSizeStrip();
        wxUIActionSimulator sim;
        sim.MouseMove(strip->ClientToScreen(
            wxPoint(i * CSizesListPanel::CellWidth + CSizesListPanel::CellWidth / 2, strip->GetClientSize().y / 2)));
        Run(0.1);
        sim.MouseClick();
        Run(0.3);
    };
    sizeCell(3);
    EXPECT_EQ(m_canvas->GetActionList()->GetCurSize(), wxS("XL"));
    EXPECT_FALSE(m_canvas->GetActionList()->IsShowAllSize());
    sizeCell(1);
    EXPECT_EQ(m_canvas->GetActionList()->GetCurSize(), wxS("M"));

    // Template generate: a box round the outline the piece was made of, a
    // right click beside it, the template dialog. The template is a piece
    // of its own; the front stays as it is.
    FixView();
    SelectTool(50018);
    Drag(-0.5f, -5, 60, 68);
    {
        ModalDialogDriver user([](wxDialog* d) {
            Settle();
            d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
            dynamic_cast<wxComboBox*>(d->FindWindow(CTemplateDlg::ID_NAME))->SetValue(wxS("Front plate"));
            Run(0.3);
            SaveScreenshot(d, "walk-06-template.png");
            PressButton(d, wxID_OK);
        });
        Click(65, 20, Right);
    }
    EXPECT_EQ(Store()->GetPieceCount(), 2);
    CPiece* plate = Store()->GetPiece(wxS("Front plate"));
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->GetMaterial(), wxString::FromUTF8("模板"));
    EXPECT_EQ(Store()->GetPiece(wxS("Front"))->GetMaterial(), wxS("Cloth"));

    // "Generate all sizes data" again, then Ctrl+S: the garment on disk
    // holds both in every size.
    ClickOn(m_frame->FindWindow(CMainFrame::ID_GEN_ALL_SIZES));
    EXPECT_EQ(Store(wxS("XL"))->GetPieceCount(), 2);
    const std::string before = dir.Read("shirt.zid");
    m_canvas->SetFocus();
    Settle();
    Hold(XK_Control_L);
    Key(XK_s);
    LetGo(XK_Control_L);
    Run(10, [&] { return dir.Read("shirt.zid") != before; });
    CGarment saved;
    ASSERT_TRUE(saved.Load(path));
    EXPECT_EQ(saved.GetActionList()->GetDM(wxS("XL"))->GetPieceCount(), 2);

    // Turn Zuro saves the garment with its pieces for the marker made anew
    // (File > Save keeps those the file had); Zuro's walk lays the garment
    // WalkGarment makes, which is this one: the same sizes and the same
    // pieces for the marker in every size.
    ASSERT_TRUE(m_app->SaveGarment(true));
    CGarment built;
    const wxString builtPath = dir.WxFile("built.zid");
    ASSERT_TRUE(WalkGarment::Save(builtPath));
    ASSERT_TRUE(built.Load(builtPath));
    const CGrid* savedSizes = saved.GetSizeGrid();
    const CGrid* builtSizes = built.GetSizeGrid();
    ASSERT_EQ(savedSizes->GetColumnCount(), builtSizes->GetColumnCount());
    for (int i = 0; i < savedSizes->GetColumnCount(); ++i)
    {
        EXPECT_EQ(savedSizes->GetColumn(i)->GetName(), builtSizes->GetColumn(i)->GetName()) << i;
        EXPECT_EQ(savedSizes->GetColumn(i)->GetColor(), builtSizes->GetColumn(i)->GetColor()) << i;
    }
    EXPECT_EQ(savedSizes->GetPrimary(false), builtSizes->GetPrimary(false));
    CPieceDataManage walked, expected;
    ASSERT_TRUE(CGarment::LoadPieceData(path, walked));
    ASSERT_TRUE(CGarment::LoadPieceData(builtPath, expected));
    ASSERT_EQ(walked.GetDataCount(), 8);
    ASSERT_EQ(walked.GetDataCount(), expected.GetDataCount());
    for (int i = 0; i < expected.GetDataCount(); ++i)
    {
        const CPieceData* want = expected.GetDataAt(i);
        const CPieceData* got = walked.GetData(want->GetName(), want->GetSize());
        const std::string which =
            std::string(want->GetName().utf8_str()) + " " + std::string(want->GetSize().utf8_str());
        ASSERT_NE(got, nullptr) << which;
        EXPECT_EQ(got->GetMaterial(), want->GetMaterial()) << which;
        EXPECT_EQ(got->GetNum(), want->GetNum()) << which;
        EXPECT_EQ(got->GetInvNum(), want->GetInvNum()) << which;
        EXPECT_EQ(got->GetCutter()->GetCount(), want->GetCutter()->GetCount()) << which;
        EXPECT_EQ(got->GetInner()->GetCount(), want->GetInner()->GetCount()) << which;
        float a[4], b[4];
        got->GetBoundBox(a[0], a[1], a[2], a[3]);
        want->GetBoundBox(b[0], b[1], b[2], b[3]);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(a[k], b[k], 0.15) << which << " " << k;
    }
}
