/*
 * Adds to the translate-dart dialog a choice of the turn's centre and a button that turns the
 * other side of the outline, and makes its preview and command those of step 32. The base Create
 * calls the overridden CreateControls, and the base preview calls the three overridden hooks, so
 * the scale, the centre and the turning set all reach the payload that WriteTransDart2 writes.
 */
#include "design/piece/TransDart2Dlg.h"

#include <utility>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "design/piece/DartPreview.h"
#include "design/piece/ToolTransDart2.h"
#include "garvel/history/ActionList.h"

wxIMPLEMENT_DYNAMIC_CLASS(CTransDart2Dlg, CTransDartDlg);

// clang-format off
wxBEGIN_EVENT_TABLE(CTransDart2Dlg, CTransDartDlg)
    EVT_TEXT(CTransDart2Dlg::ID_SCALE2, CTransDart2Dlg::OnScaleChanged)
    EVT_CHOICE(CTransDart2Dlg::ID_CENTRE, CTransDart2Dlg::OnCentre)
    EVT_BUTTON(CTransDart2Dlg::ID_SWAP, CTransDart2Dlg::OnSwapDirection)
wxEND_EVENT_TABLE()
// clang-format on

namespace {
constexpr int TransDart2Step = 32;
}

CTransDart2Dlg::CTransDart2Dlg() = default;

CTransDart2Dlg::CTransDart2Dlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                               const wxSize& size, long style)
{
    // Called from this class's constructor body, so the virtual CreateControls that Create runs is
    // this class's and not the base one.
    Create(parent, id, caption, pos, size, style);
}

void CTransDart2Dlg::CreateControls()
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    // The scale field gets ID_SCALE2, which this dialog's event table sends to the inherited
    // OnScaleChanged.
    AddScaleRow(top, ID_SCALE2);

    wxBoxSizer* centre = new wxBoxSizer(wxHORIZONTAL);
    top->Add(centre, 0, wxEXPAND | wxALL, 5);
    centre->Add(new wxStaticText(this, wxID_STATIC, _("Rotate center")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_centreChoice = new wxChoice(this, ID_CENTRE, wxDefaultPosition, wxSize(80, -1));
    // Appended in the order of the centre enum, so a selection index is the centre value: 0 for
    // the cross point, 1 for the breast point.
    m_centreChoice->Append(_("Two dart cross point"));
    m_centreChoice->Append(_("Breast point"));
    m_centreChoice->SetSelection(TwoDartCrossPoint);
    centre->Add(m_centreChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* direction = new wxBoxSizer(wxHORIZONTAL);
    top->Add(direction, 0, wxEXPAND | wxALL, 5);
    direction->Add(new wxStaticText(this, wxID_STATIC, _("Trans dir")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    direction->Add(new wxButton(this, ID_SWAP, _("Swap trans dir")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    AddOkCancelRows(this, top);
}

int CTransDart2Dlg::StepType() const
{
    return TransDart2Step;
}

void CTransDart2Dlg::WritePreviewPayload(CMemFile& file) const
{
    WriteTransDart2(file, m_leg1, m_leg2, m_transferLine, m_scale, m_centre, *m_turning);
}

bool CTransDart2Dlg::RunCommand(CActionList& history, RECORD* record)
{
    return history.DoTransDart2(record);
}

void CTransDart2Dlg::OnCentre(wxCommandEvent& /*event*/)
{
    const int centre = m_centreChoice->GetSelection();
    if (centre == m_centre)
        return;
    m_centre = centre;
    DrawPreview();
}

void CTransDart2Dlg::OnSwapDirection(wxCommandEvent& /*event*/)
{
    if (!m_canvas || !m_turning)
        return;
    // Puts back the data of the last snapshot and empties it, so the search runs on the whole size
    // and SetData takes a fresh snapshot.
    RestoreData();
    // With the legs swapped, the search starts after the other leg, so the other side of the
    // outline becomes the turning set, written into the caller's list.
    std::swap(m_leg1, m_leg2);
    // A side that cannot be found leaves the set empty, and OK off.
    FindTransferObjects(m_leg1, m_leg2, m_transferLine, *m_turning, m_canvas);
    SetData(m_canvas, m_leg1, m_leg2, m_transferLine, m_turning);
}
