#include "mark/app/MarkPanel.h"

#include <wx/sizer.h>

#include "mark/canvas/MarkWnd.h"

CMarkPanel::CMarkPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxPanel(parent, id, pos, size, style)
{
    m_canvas = new CMarkWnd(this);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_canvas, 1, wxEXPAND);
    SetSizer(sizer);
}

void CMarkPanel::OnMarkLoaded()
{
    m_canvas->ResetView();
}

void CMarkPanel::OnMarkClosed()
{
    m_canvas->EndTool();
}
