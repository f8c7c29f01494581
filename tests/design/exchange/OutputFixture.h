#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/textdlg.h>

#include "design/exchange/GridPreviewWnd.h"
#include "design/exchange/OutputDlg.h"
#include "output/Devices.h"
#include "output/PlotFile.h"
#include "output/PolylineIArray.h"
#include "platform/ProfileFile.h"
#include "tests/design/canvas/CanvasFixture.h"
#include "tests/garvel/history/PieceFixture.h"
#include "tests/support/NoServerAddress.h"

// The output dialog with the main window's plot threads replaced by a
// record of what they were given.
class RecordingOutputDlg : public COutputDlg
{
public:
    using COutputDlg::COutputDlg;
    int offlineStarts = 0;
    std::vector<wxArrayString> netPlots;

protected:
    void StartOfflinePlot() override { ++offlineStarts; }
    void StartNetPlot(const wxArrayString& files) override { netPlots.push_back(files); }
};

// The application with a canvas (CanvasTest), two plotters of the test's
// own (the default an HP-GL plotter of 1000 dots per inch, paper 1 m wide
// in blocks of 10 m, writing to "plotter.out") and a garment of sizes S, M
// (the base) and L whose pieces the cases name.
class OutputTest : public CanvasTest
{
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const wxString file = wxS("Devices.ini");
        CProfileFile::WriteSetting(file, wxS("Plotters"), wxS("Count"), wxS("2"));
        CProfileFile::WriteSetting(file, wxS("Plotters"), wxS("Default"), wxS("Test plotter"));
        CProfileFile::WriteSetting(file, wxS("Plotter1"), wxS("Name"), wxS("Other plotter"));
        CProfileFile::WriteSetting(file, wxS("Plotter1"), wxS("Port"), dir.WxFile("other.out"));
        CProfileFile::WriteSetting(file, wxS("Plotter2"), wxS("Name"), wxS("Test plotter"));
        CProfileFile::WriteSetting(file, wxS("Plotter2"), wxS("Port"), dir.WxFile("plotter.out"));
        ASSERT_TRUE(InitDevices());
        PLOTTERCONFIG* config = GetPlotter();
        config->m_nLanguage = PLOT_LANGUAGE_HPGL;
        config->m_nResolution = 1000;
        config->m_fWidth = 1.0f;
        config->m_fBlockLength = 10.0f;
    }

    void TearDown() override
    {
        m_dialog.reset();
        CanvasTest::TearDown();
    }

    struct Rect
    {
        const char* name;
        float x, y, width, height;
        // A sewing template in place of a garment piece.
        bool sewingTemplate = false;
    };
    // A garment whose pieces are rectangles of the same size in every size,
    // with a seam allowance of 1.
    void Pieces(const std::vector<Rect>& rects)
    {
        std::vector<std::pair<int, std::string>> steps;
        for (const Rect& r : rects)
            steps.push_back({1, Steps::Rect(r.x, r.y, wxString::Format("%g", r.width),
                                            wxString::Format("%g", r.height))});
        int id = 1;
        for (const Rect& r : rects)
        {
            PieceSteps::PieceForm form;
            form.name = wxString::FromUTF8(r.name);
            form.frame = {id, id + 1, id + 2, id + 3};
            form.keepOld = false;
            if (r.sewingTemplate)
                form.material = CPiece::TemplateMaterial();
            id += 4;
            steps.push_back({16, PieceSteps::Piece(form)});
        }
        NewGarment(steps);
    }
    void FrontBack() { Pieces({{"Front", 0, 0, 20, 30}, {"Back", 40, 0, 25, 30}}); }

    // The dialog on the canvas, shown (not modal).
    RecordingOutputDlg& Open()
    {
        m_dialog.reset(new RecordingOutputDlg(m_canvas));
        m_dialog->Show();
        Run(5, [this] { return m_dialog->GetPreview()->HasContext(); });
        Run(0.2);
        return *m_dialog;
    }

    // Where a model point lies in the preview (pixels from the top left):
    // the window's mapping is linear, read off two points.
    wxPoint At(float x, float y)
    {
        CGridPreviewWnd* preview = m_dialog->GetPreview();
        float ax = 0, ay = 0, bx = 100, by = 100;
        EXPECT_TRUE(preview->ScreenToModel(ax, ay));
        EXPECT_TRUE(preview->ScreenToModel(bx, by));
        return wxPoint(int(std::lround((x - ax) / (bx - ax) * 100)), int(std::lround((y - ay) / (by - ay) * 100)));
    }

    wxListBox* List(int id) { return dynamic_cast<wxListBox*>(m_dialog->FindWindow(id)); }
    static std::vector<std::string> Entries(const wxListBox* list)
    {
        std::vector<std::string> out;
        for (const wxString& s : list->GetStrings())
            out.push_back(std::string(s.utf8_str()));
        return out;
    }
    bool Enabled(int id)
    {
        m_dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return m_dialog->FindWindow(id)->IsEnabled();
    }
    void Press(int id)
    {
        wxCommandEvent e(wxEVT_BUTTON, id);
        e.SetEventObject(m_dialog->FindWindow(id));
        m_dialog->FindWindow(id)->GetEventHandler()->ProcessEvent(e);
    }

    // The pieces of the plot data as "name/size min x,min y", in order.
    std::vector<std::string> Layout()
    {
        std::vector<std::string> out;
        CPieceDataManage& data = m_dialog->GetPlotData();
        for (int i = 0; i < data.GetDataCount(); ++i)
        {
            CPieceData* p = data.GetDataAt(i);
            float x1, y1, x2, y2;
            p->GetBoundBox2(x1, y1, x2, y2);
            out.push_back(std::string((p->GetName() + "/" + p->GetSize()).utf8_str()) +
                          wxString::Format(" %g,%g", std::round(x1 * 100) / 100, std::round(y1 * 100) / 100)
                              .ToStdString());
        }
        return out;
    }

    std::unique_ptr<RecordingOutputDlg> m_dialog;
};
