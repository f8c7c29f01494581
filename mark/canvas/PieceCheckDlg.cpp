/*
 * Builds a dialog that lists rows of three columns with a row counter and a Close button.
 * Highlight draws one or two pieces in grey into the canvas overlay, runs the caller's label
 * drawing in red, and zooms the canvas to the pieces' joint box. It does nothing unless the dialog
 * has a canvas and a marker with mark data.
 */
#include "mark/canvas/PieceCheckDlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "mark/canvas/MarkWnd.h"
#include "shell/AppFont.h"
#include "shell/IconResource.h"

wxIMPLEMENT_ABSTRACT_CLASS(CPieceCheckDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CPieceCheckDlg, wxDialog)
    EVT_BUTTON(wxID_CLOSE, CPieceCheckDlg::OnClose)
wxEND_EVENT_TABLE()

namespace {
constexpr uint32_t Grey = 0xA0A0A0;
// Grown around the highlighted pieces (cm).
constexpr float Margin = 2;
} // namespace

bool CPieceCheckDlg::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                            const wxSize& size, long style, wxWindowID listId, wxWindowID countId,
                            const Column (&columns)[3])
{
    SetFont(CAppFont::Make());
    if (!wxDialog::Create(parent, id, title, pos, size, style))
        return false;

    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // A single-selection report list; its three columns are appended only after the layout is
    // finished and the dialog is placed.
    m_list = new wxListCtrl(this, listId, wxDefaultPosition, wxSize(220, 300),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    top->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxEXPAND);
    // Read-only and disabled; AddRow sets it to the list's item count after each row it adds.
    m_count = new wxTextCtrl(this, countId, _("0"), wxDefaultPosition, wxSize(80, 20),
                             wxTE_READONLY | wxTE_CENTRE | wxBORDER_STATIC);
    m_count->SetFont(wxFont(14, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    m_count->Enable(false);
    row->Add(m_count, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxButton(this, wxID_CLOSE, _("&Close"), wxDefaultPosition, wxSize(-1, 20)), 1,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
    FinishDialogLayout(this);
    // The top right corner of the display, clear of the marker's start.
    const wxRect display = DisplayOf(this).GetGeometry();
    // Puts the dialog's right edge on the display's right edge: for a display from x 0 to 1919 and
    // a dialog 300 wide, x is 1919 + 1 - 300 = 1620.
    Move(display.GetRight() + 1 - GetSize().x, display.GetTop());

    for (int i = 0; i < 3; ++i)
        m_list->AppendColumn(_(columns[i].title), wxLIST_FORMAT_LEFT, columns[i].width);
    return true;
}

void CPieceCheckDlg::OnClose(wxCommandEvent&)
{
    // The Close button ends the modal loop with wxID_CANCEL, so the caller cannot tell it from a
    // cancel.
    EndModal(wxID_CANCEL);
}

void CPieceCheckDlg::AddRow(const wxString& a, const wxString& b, const wxString& c)
{
    // The row goes at the end, and column 0 takes a.
    const long row = m_list->InsertItem(m_list->GetItemCount(), a);
    m_list->SetItem(row, 1, b);
    m_list->SetItem(row, 2, c);
    m_count->SetValue(wxString::Format(wxS("%d"), m_list->GetItemCount()));
}

void CPieceCheckDlg::Highlight(CPieceData* a, CPieceData* b, const std::function<void()>& label)
{
    CMarkData* task = m_marker ? m_marker->GetMarkData() : nullptr;
    if (!m_canvas || !task || (!a && !b))
        return;
    float left = 0, bottom = 0, right = 0, top = 0;
    bool any = false;
    // The any flag makes the first piece set the box, so the initial zeros never join the min and
    // max. With only a at (1,1)-(5,5), the zoom at the end is (-1,-1)-(7,7).
    for (CPieceData* piece : {a, b})
        if (piece)
        {
            float x1, y1, x2, y2;
            piece->GetBoundBox(x1, y1, x2, y2);
            left = any ? std::min(left, x1) : x1;
            bottom = any ? std::min(bottom, y1) : y1;
            right = any ? std::max(right, x2) : x2;
            top = any ? std::max(top, y2) : y2;
            any = true;
        }
    m_canvas->CompileOverlay([&] {
        for (CPieceData* piece : {a, b})
            if (piece)
            {
                // Its own list would keep its colours: the grey is drawn afresh.
                piece->DeleteViewList();
                // The piece's colour is saved and put back after drawing, so only the overlay
                // shows it grey.
                const uint32_t colour = piece->GetColor();
                piece->SetColor(Grey);
                piece->Draw(task->IsShowSew(), task->IsShowFrame(), task->IsShowInner(), true, task->IsShowGarment(),
                            task->IsShowMaterial(), task->IsShowName(), task->IsShowSize(), task->IsShowShrink(),
                            task->IsShowGrain());
                piece->SetColor(colour);
            }
        // Red is set after the pieces, so the label the caller draws comes out red.
        glColor3f(1, 0, 0);
        label();
    });
    m_canvas->ZoomToRect(left - Margin, bottom - Margin, right + Margin, top + Margin);
}
