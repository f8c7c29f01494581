#include "design/tools/EqualDivideDlg.h"

#include <GL/gl.h>

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "design/canvas/DesignWnd.h"
#include "design/tools/ToolDialog.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/SelObjInfoArray.h"
#include "garvel/piece/PointF.h"

wxIMPLEMENT_DYNAMIC_CLASS(CEqualDivideDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(CEqualDivideDlg, wxDialog)
    EVT_TEXT(CEqualDivideDlg::ID_DIVIDE_NUM, CEqualDivideDlg::OnDivideNumChanged)
wxEND_EVENT_TABLE()
// clang-format on

CEqualDivideDlg::CEqualDivideDlg() = default;

CEqualDivideDlg::CEqualDivideDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                 const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CEqualDivideDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style)
{
    return CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

void CEqualDivideDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    row->Add(new wxStaticText(this, wxID_STATIC, _("Divide Num:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_divideNum = new wxSpinCtrl(this, ID_DIVIDE_NUM, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxSP_ARROW_KEYS, MinParts, MaxParts, MinParts);
    // 60 pixels wide, unless the toolkit needs more room for its buttons.
    if (m_divideNum->GetBestSize().x < 60)
        m_divideNum->SetMinSize(wxSize(60, -1));
    row->Add(m_divideNum, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    top->Add(new wxStaticLine(this, ID_LINE, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
             wxEXPAND | wxALL, 5);

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    wxButton* ok = new wxButton(this, wxID_OK, _("&OK"));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();
}

void CEqualDivideDlg::SetTarget(CDesignWnd* canvas, CSelObjInfoArray* selection)
{
    m_canvas = canvas;
    m_selection = selection;
    RefreshPreview();
}

void CEqualDivideDlg::OnDivideNumChanged(wxCommandEvent&)
{
    RefreshPreview();
}

void CEqualDivideDlg::RefreshPreview()
{
    CDataManage* store = m_canvas ? m_canvas->GetDM() : nullptr;
    if (!m_selection || !store || !m_canvas->HasContext())
        return;
    m_canvas->DeleteOverlayList();
    m_canvas->BeginOverlayList();
    const int parts = m_divideNum->GetValue();

    // Runs of objects that follow one another end to end.
    std::vector<std::vector<CDataObj*>> runs;
    for (unsigned i = 0; i < m_selection->GetCount(); ++i)
    {
        CDataObj* object = store->GetObject(m_selection->Item(i).id);
        if (!object)
            continue;
        if (runs.empty() || !runs.back().back()->IsConnect(object))
            runs.emplace_back();
        runs.back().push_back(object);
    }

    glColor3f(1, 0, 0);
    glBegin(GL_POINTS);
    for (const std::vector<CDataObj*>& run : runs)
    {
        float total = 0;
        for (CDataObj* object : run)
            total += object->GetLength();
        for (int k = 1; k < parts; ++k)
        {
            float x = 0, y = 0;
            if (PointAtDistance(run, total * float(k) / float(parts), x, y))
                glVertex2f(x * 10, y * 10);
        }
    }
    glEnd();
    m_canvas->EndOverlayList();
    m_canvas->Render(false);
}

bool CEqualDivideDlg::PointAtDistance(const std::vector<CDataObj*>& run, float distance, float& x, float& y)
{
    if (run.empty())
        return false;
    size_t i = 0;
    float length = run[0]->GetLength();
    // The last object takes whatever rounding leaves beyond the run's end.
    while (distance > length && i + 1 < run.size())
    {
        distance -= length;
        length = run[++i]->GetLength();
    }
    float f = length > 0 ? distance / length : 0;
    if (f > 1)
        f = 1;
    CDataObj* object = run[i];
    bool backwards = false;
    if (run.size() >= 2)
    {
        // An object runs backwards when it meets its neighbour at its
        // first point (the first object) or at its last (every other).
        const CPointF* end = i == 0 ? object->Point(0) : object->Point(object->NumPoints() - 1);
        const CDataObj* neighbour = i == 0 ? run[1] : run[i - 1];
        backwards = end && neighbour->IsObjectPt(end->GetID());
    }
    object->GetPtByPercent(backwards ? 1 - f : f, x, y);
    return true;
}
