/*
 * Lets the user step through the frame edges of one piece and edit the delta the marker keeps for
 * each edge. CreateToolDialog builds the controls once. SetPiece must come before any button does
 * anything, because every handler that uses the piece returns early without one. Back and Forward
 * move m_edge round the edges and then call ShowEdge, which reloads the delta box from the marker
 * and repaints the preview. Add, Delete and Delete All write straight into the marker, and only
 * Add reads the box.
 */
#include "mark/canvas/PieceEdgeDeltaDlg.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/AppDialog.h"
#include "garvel/foundation/NumberText.h"
#include "garvel/foundation/Unit.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "shell/ShellFrame.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPieceEdgeDeltaDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CPieceEdgeDeltaDlg, wxDialog)
    EVT_BUTTON(CPieceEdgeDeltaDlg::ID_BACK, CPieceEdgeDeltaDlg::OnBackClick)
    EVT_BUTTON(CPieceEdgeDeltaDlg::ID_FORWARD, CPieceEdgeDeltaDlg::OnForwardClick)
    EVT_BUTTON(CPieceEdgeDeltaDlg::ID_ADD, CPieceEdgeDeltaDlg::OnAddClick)
    EVT_BUTTON(CPieceEdgeDeltaDlg::ID_DELETE, CPieceEdgeDeltaDlg::OnDeleteClick)
    EVT_BUTTON(CPieceEdgeDeltaDlg::ID_DELETE_ALL, CPieceEdgeDeltaDlg::OnDeleteAllClick)
    EVT_BUTTON(CPieceEdgeDeltaDlg::ID_QUIT, CPieceEdgeDeltaDlg::OnQuitClick)
wxEND_EVENT_TABLE()

CPieceEdgeDeltaDlg::CPieceEdgeDeltaDlg() = default;

CPieceEdgeDeltaDlg::CPieceEdgeDeltaDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                       const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CPieceEdgeDeltaDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                const wxSize& size, long style)
{
    // CreateControls is handed to CreateToolDialog as the step that builds the controls, and
    // Create returns whatever CreateToolDialog returns.
    return CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

void CPieceEdgeDeltaDlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    // The preview starts at 200 by 200 and takes proportion 1, so it gets the height that the
    // button rows leave free.
    m_preview = new wxWindow(this, ID_PREVIEW, wxDefaultPosition, wxSize(200, 200), wxBORDER_NONE);
    // With wxBG_STYLE_PAINT and the empty erase handler below, the background is painted only in
    // OnPreviewPaint, which clears it itself.
    m_preview->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_preview->SetBackgroundColour(*wxBLACK);
    m_preview->SetForegroundColour(*wxWHITE);
    top->Add(m_preview, 1, wxEXPAND | wxALL, 5);

    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxEXPAND | wxALL, 5);
    row->Add(new wxBitmapButton(this, ID_BACK, CShellFrame::GetBitmapResource(wxS("XPM/back.xpm"))), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxBitmapButton(this, ID_FORWARD, CShellFrame::GetBitmapResource(wxS("XPM/forward.xpm"))), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The box starts with "0.00", the same two-decimal form that ShowEdge writes.
    m_delta = new wxTextCtrl(this, ID_DELTA, wxS("0.00"), wxDefaultPosition, wxSize(50, 20));
    row->Add(m_delta, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxStaticText(this, wxID_STATIC, _("CM")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxButton* add = new wxButton(this, ID_ADD, _("&Add"), wxDefaultPosition, wxSize(80, -1));
    // Being the default button, Add is what Enter presses.
    add->SetDefault();
    row->Add(add, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxButton(this, ID_DELETE, _("&Delete"), wxDefaultPosition, wxSize(80, -1)), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxButton(this, ID_DELETE_ALL, _("D&elete All"), wxDefaultPosition, wxSize(80, -1)), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);

    top->Add(new wxStaticLine(this, ID_LINE, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
             wxEXPAND | wxALL, 5);

    wxBoxSizer* bottom = new wxBoxSizer(wxHORIZONTAL);
    top->Add(bottom, 0, wxEXPAND | wxALL, 5);
    bottom->AddStretchSpacer();
    bottom->Add(new wxButton(this, ID_QUIT, _("&Quit")), 0, wxALL, 5);
    // Closing the window quits as the button does.
    SetEscapeId(ID_QUIT);

    m_preview->Bind(wxEVT_SIZE, &CPieceEdgeDeltaDlg::OnPreviewSize, this);
    m_preview->Bind(wxEVT_PAINT, &CPieceEdgeDeltaDlg::OnPreviewPaint, this);
    // An empty erase handler keeps the system from clearing the preview before each paint, which
    // would flicker.
    m_preview->Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
}

void CPieceEdgeDeltaDlg::SetPiece(CPieceData* piece, COneMark* mark)
{
    m_piece = piece;
    m_mark = mark;
}

int CPieceEdgeDeltaDlg::EdgeCount() const
{
    // Counts the polylines of the piece's frame, or 0 without a piece.
    return m_piece ? int(m_piece->GetFrame()->GetCount()) : 0;
}

void CPieceEdgeDeltaDlg::ShowEdge()
{
    if (m_mark && m_delta)
    {
        // At edge -1 the marker is not asked and 0.00 is shown. Otherwise the stored delta is
        // printed with two decimals, so 0.5 shows as "0.50".
        const float delta =
            m_edge >= 0 ? m_mark->GetPieceEdgeDelta(m_piece->GetFile(), m_piece->GetName(), m_edge) : 0.0f;
        m_delta->SetValue(CNumberText::Fixed(delta, 2));
    }
    if (m_preview)
        m_preview->Refresh(false);
}

void CPieceEdgeDeltaDlg::OnBackClick(wxCommandEvent&)
{
    if (!m_piece)
        return;
    // A piece without frame edges has nothing to select.
    const int count = EdgeCount();
    // The index wraps downwards. With 4 edges, -1 becomes -2 and then 3, so the first Back lands
    // on the last edge, and 0 also goes to 3. With no edges the index ends at -1.
    --m_edge;
    if (m_edge < 0)
        m_edge = count - 1;
    ShowEdge();
}

void CPieceEdgeDeltaDlg::OnForwardClick(wxCommandEvent&)
{
    if (!m_piece)
        return;
    const int count = EdgeCount();
    // With 4 edges, -1 goes to 0 and 3 wraps to 0. With none, 0 is not below 0, so the index
    // returns to -1.
    ++m_edge;
    if (m_edge >= count)
        m_edge = count > 0 ? 0 : -1;
    ShowEdge();
}

void CPieceEdgeDeltaDlg::OnAddClick(wxCommandEvent&)
{
    // Only a current edge within the frame is stored. The box's text is converted by
    // CUnit::StringToFloat.
    if (!m_piece || !m_delta || !m_mark || m_edge < 0 || m_edge >= EdgeCount())
        return;
    m_mark->SetPieceEdgeDelta(m_piece->GetFile(), m_piece->GetName(), m_edge,
                              CUnit::StringToFloat(m_delta->GetValue()));
}

void CPieceEdgeDeltaDlg::OnDeleteClick(wxCommandEvent&)
{
    if (m_piece && m_mark)
        m_mark->DeletePieceEdgeDelta(m_piece->GetFile(), m_piece->GetName(), m_edge);
}

void CPieceEdgeDeltaDlg::OnDeleteAllClick(wxCommandEvent&)
{
    // The box is emptied even when there is no piece. The records of edges 0 to count-1 are then
    // removed one by one.
    if (m_delta)
        m_delta->Clear();
    if (!m_piece || !m_mark)
        return;
    for (int i = 0; i < EdgeCount(); ++i)
        m_mark->DeletePieceEdgeDelta(m_piece->GetFile(), m_piece->GetName(), i);
}

void CPieceEdgeDeltaDlg::OnQuitClick(wxCommandEvent&)
{
    // ShowModal returns wxID_CANCEL, by this button or by Escape through SetEscapeId.
    EndModal(wxID_CANCEL);
}

void CPieceEdgeDeltaDlg::OnPreviewSize(wxSizeEvent& event)
{
    // The drawing is scaled to the client size, so each resize repaints it; Skip lets the default
    // size handling run too.
    m_preview->Refresh(false);
    event.Skip();
}

void CPieceEdgeDeltaDlg::OnPreviewPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(m_preview, wxBUFFER_CLIENT_AREA);
    dc.SetBackground(wxBrush(m_preview->GetBackgroundColour()));
    dc.Clear();
    if (!m_piece)
        return;
    wxRect rect(m_preview->GetClientSize());
    // Leaves a margin of 10 pixels on each side, so a 200 by 200 preview draws into 180 by 180
    // starting at (10, 10).
    rect.Deflate(10);
    // The address of m_edge tells Draw which edge is current, and the last two arguments are null.
    m_piece->Draw(&dc, rect, &m_edge, nullptr, nullptr);
}
