#include "design/tools/MeasureAreaDlg.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/AppDialog.h"
#include "design/app/DesignApp.h"
#include "design/tools/MeasureTable.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/marker/PieceData.h"
#include "garvel/piece/Piece.h"

wxIMPLEMENT_DYNAMIC_CLASS(CMeasureAreaDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CMeasureAreaDlg, wxDialog)
wxEND_EVENT_TABLE()

CMeasureAreaDlg::CMeasureAreaDlg() = default;

CMeasureAreaDlg::CMeasureAreaDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                 const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CMeasureAreaDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style)
{
    if (!CreateAppDialog(*this, parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    CMeasureTable::FinishDialog(this, m_table,
                                {_("Frame Area"), _("Frame Perimeter"), _("Sew Area"), _("Sew Perimeter")});
    return true;
}

void CMeasureAreaDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto row = [&](const wxString& label, int id, wxTextCtrl*& field, wxStaticText*& unit, const wxString& unitName,
                   int border) {
        wxBoxSizer* line = new wxBoxSizer(wxHORIZONTAL);
        top->Add(line, 0, wxLEFT | wxRIGHT | border, 5);
        line->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        field = CMeasureTable::NewValueField(this, id);
        line->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        unit = new wxStaticText(this, wxID_STATIC, unitName);
        line->Add(unit, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return line;
    };
    wxBoxSizer* first =
        row(_("Area"), ID_AREA, m_areaText, m_squareLabel, _("^2") + CMeasureTable::UnitName(), wxTOP);
    first->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxButton* ok = new wxButton(this, wxID_OK, _("&OK"));
    ok->SetDefault();
    first->Add(ok, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row(_("Perimeter"), ID_PERIMETER, m_perimeterText, m_unitLabel, CMeasureTable::UnitName(), wxBOTTOM);

    m_table = CMeasureTable::NewTable(this, ID_TABLE);
    top->Add(m_table, 1, wxEXPAND | wxALL, 5);
}

void CMeasureAreaDlg::Measure(CDesignWnd* canvas, const std::vector<CPiece*>* pieces)
{
    if (!pieces)
        return;
    const CDesignApp* app = CDesignApp::Running();
    const bool flagsOnSeam = !app || app->ShowSew;
    CMeasureTable::Fill(
        canvas, m_table, {m_areaText, m_perimeterText}, false,
        [&](CDataManage* store) {
            std::vector<float> sums(4, 0.0f);
            for (CPiece* picked : *pieces)
            {
                CPiece* piece = store && picked ? store->GetPiece(picked->GetName()) : nullptr;
                if (!piece)
                    continue;
                CPieceData data;
                piece->MakePieceData(true, false, false, &data, flagsOnSeam, false);
                data.MakeHorz();
                data.DoShrink(false, false);
                sums[0] += data.CalcuArea(false);
                sums[1] += data.CalcuPerimeter(false);
                sums[2] += data.CalcuArea(true);
                sums[3] += data.CalcuPerimeter(true);
                data.Destroy();
            }
            return sums;
        },
        nullptr);
}
