// The tool panel's view switches, the piece list's material filter and
// paging, the size strip's buttons, the four view keys and the design bar's
// showing.
#include "design/canvas/DesignPanel.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "design/grading/SizesListPanel.h"
#include "design/piece/PieceListWnd.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/Piece.h"

namespace {
// Turns one of the application's view flags over.
void Toggle(bool CDesignApp::*flag)
{
    // Flips the flag through a member pointer; does nothing when no application is running.
    // ShowSew true becomes false.
    if (CDesignApp* app = CDesignApp::Running())
        app->*flag = !(app->*flag);
}
} // namespace

// Each UPDATE_UI handler keeps its control's check, enable state or text in step with the data on
// idle. Calling this twice would bind each handler a second time.
void CDesignPanel::BindViewSwitches()
{
    Bind(wxEVT_CHECKBOX, &CDesignPanel::OnShowBase, this, ID_SHOW_BASE);
    Bind(wxEVT_UPDATE_UI, &CDesignPanel::OnUpdateShowBase, this, ID_SHOW_BASE);
    Bind(wxEVT_CHECKBOX, &CDesignPanel::OnShowSew, this, ID_SHOW_SEW);
    Bind(wxEVT_UPDATE_UI, &CDesignPanel::OnUpdateShowSew, this, ID_SHOW_SEW);
    Bind(wxEVT_CHOICE, &CDesignPanel::OnMaterialSelected, this, ID_MATERIAL);
    Bind(wxEVT_UPDATE_UI, &CDesignPanel::OnUpdatePageText, this, ID_PAGE_TEXT);
    Bind(wxEVT_BUTTON, &CDesignPanel::OnPageBack, this, ID_PAGE_BACK);
    Bind(wxEVT_UPDATE_UI, &CDesignPanel::OnUpdatePageBack, this, ID_PAGE_BACK);
    Bind(wxEVT_BUTTON, &CDesignPanel::OnPageForward, this, ID_PAGE_FORWARD);
    Bind(wxEVT_UPDATE_UI, &CDesignPanel::OnUpdatePageForward, this, ID_PAGE_FORWARD);
    Bind(wxEVT_BUTTON, &CDesignPanel::OnSizesLeft, this, ID_SIZES_LEFT);
    Bind(wxEVT_UPDATE_UI, &CDesignPanel::OnUpdateSizesLeft, this, ID_SIZES_LEFT);
    Bind(wxEVT_BUTTON, &CDesignPanel::OnSizesRight, this, ID_SIZES_RIGHT);
    Bind(wxEVT_UPDATE_UI, &CDesignPanel::OnUpdateSizesRight, this, ID_SIZES_RIGHT);
    Bind(wxEVT_BUTTON, &CDesignPanel::OnShowAllSizes, this, ID_SHOW_ALL);
    Bind(wxEVT_UPDATE_UI, &CDesignPanel::OnUpdateShowAllSizes, this, ID_SHOW_ALL);
    Bind(wxEVT_MENU, &CDesignPanel::OnToggleSewWidthText, this, ID_SEW_WIDTH_TEXT);
    Bind(wxEVT_MENU, &CDesignPanel::OnToggleLengthText, this, ID_LENGTH_TEXT);
    Bind(wxEVT_MENU, &CDesignPanel::OnRotateDrawing, this, ID_ROTATE_DRAWING);
    Bind(wxEVT_MENU, &CDesignPanel::OnToggleInnerLines, this, ID_INNER_LINES);
}

void CDesignPanel::Redraw()
{
    // Focus goes back to the canvas so keys reach the tools, then a full rebuild picks up changed
    // view flags.
    if (!m_canvas)
        return;
    m_canvas->SetFocus();
    m_canvas->Render(true);
}

// ---------------------------------------------------------------- piece list

void CDesignPanel::UpdatePieceList()
{
    // Needs the material choice, the piece list and an open garment.
    if (!m_materialChoice || !m_pieceList || !CDesignApp::GetOpenGarment())
        return;
    const int chosen = m_materialChoice->GetSelection();
    // The chosen entry's raw material name is taken before Clear discards the entries.
    const wxString remembered = ChoiceMaterial(chosen);
    wxArrayString materials;
    if (CDataManage* data = m_canvas ? m_canvas->GetDM() : nullptr)
        data->GetMaterial(&materials);
    FillMaterialChoice(materials);
    // Matched case-sensitively. If "All" was chosen, or the material has gone, the selection falls
    // back to entry 0.
    const int kept = chosen > 0 ? materials.Index(remembered, true) : wxNOT_FOUND;
    // The +1 skips the "All" entry. Material index 0 ("Lining") becomes choice entry 1.
    const int select = kept == wxNOT_FOUND ? 0 : kept + 1;
    m_materialChoice->SetSelection(select);
    m_pieceList->SetMaterial(ChoiceMaterial(select));
}

void CDesignPanel::FillMaterialChoice(const wxArrayString& materials)
{
    m_materialChoice->Clear();
    m_materialChoice->Append(_("All Material"));
    for (const wxString& material : materials)
        m_materialChoice->Append(CPiece::ShownMaterial(material), new wxStringClientData(material));
}

wxString CDesignPanel::ChoiceMaterial(int entry) const
{
    // Entry 0 is every material: no filter, whatever it reads.
    if (entry < 1 || unsigned(entry) >= m_materialChoice->GetCount())
        return wxString();
    const auto* material = static_cast<const wxStringClientData*>(m_materialChoice->GetClientObject(unsigned(entry)));
    // Entry 0 carries no client object, so a null object yields an empty string as well.
    return material ? material->GetData() : wxString();
}

void CDesignPanel::OnMaterialSelected(wxCommandEvent& event)
{
    if (m_pieceList)
        m_pieceList->SetMaterial(ChoiceMaterial(event.GetSelection()));
}

void CDesignPanel::OnUpdatePageText(wxUpdateUIEvent& event)
{
    if (!m_pieceList)
        return;
    // No pages shows "0 / 0". Otherwise the page is shown 1-based: page 0 of 3 reads "1 / 3".
    const int pages = m_pieceList->GetPageCount();
    event.SetText(pages <= 0 ? wxString(wxS("0 / 0"))
                             : wxString::Format(wxS("%d / %d"), m_pieceList->GetPage() + 1, pages));
}

void CDesignPanel::OnPageBack(wxCommandEvent&)
{
    if (m_pieceList && CDesignApp::GetOpenGarment())
        m_pieceList->PageBack();
}

void CDesignPanel::OnUpdatePageBack(wxUpdateUIEvent& event)
{
    // Enabled only when the list exists and can move back.
    event.Enable(m_pieceList && m_pieceList->CanPageBack());
}

void CDesignPanel::OnPageForward(wxCommandEvent&)
{
    if (m_pieceList && CDesignApp::GetOpenGarment())
        m_pieceList->PageForward();
}

void CDesignPanel::OnUpdatePageForward(wxUpdateUIEvent& event)
{
    event.Enable(m_pieceList && m_pieceList->CanPageForward());
}

// ---------------------------------------------------------------- size strip

void CDesignPanel::OnSizesLeft(wxCommandEvent&)
{
    if (!m_sizeStrip || !CDesignApp::GetOpenGarment())
        return;
    m_sizeStrip->ScrollLeft();
    // Focus returns to the canvas after the click.
    FocusCanvas();
}

void CDesignPanel::OnUpdateSizesLeft(wxUpdateUIEvent& event)
{
    event.Enable(CDesignApp::GetOpenGarment() && m_sizeStrip && m_sizeStrip->CanScrollLeft());
}

void CDesignPanel::OnSizesRight(wxCommandEvent&)
{
    if (!m_sizeStrip || !CDesignApp::GetOpenGarment())
        return;
    m_sizeStrip->ScrollRight();
    FocusCanvas();
}

void CDesignPanel::OnUpdateSizesRight(wxUpdateUIEvent& event)
{
    event.Enable(CDesignApp::GetOpenGarment() && m_sizeStrip && m_sizeStrip->CanScrollRight());
}

void CDesignPanel::OnShowAllSizes(wxCommandEvent&)
{
    CGarment* garment = CDesignApp::GetOpenGarment();
    if (!garment)
        return;
    // The history is switched to all sizes even without a canvas. Redrawing then needs one.
    garment->GetActionList()->ShowAllSize(true);
    if (!m_canvas)
        return;
    m_canvas->Render(true);
    m_canvas->Refresh(true);
    m_canvas->SetFocus();
}

void CDesignPanel::OnUpdateShowAllSizes(wxUpdateUIEvent& event)
{
    event.Enable(CDesignApp::GetOpenGarment() != nullptr);
}

// ---------------------------------------------------------------- view switches

void CDesignPanel::OnShowBase(wxCommandEvent& event)
{
    if (!m_canvas)
        return;
    const bool show = event.IsChecked();
    // Compared before the set, so a checkbox event repeating the current state causes no rebuild.
    const bool changed = m_canvas->IsShowBase() != show;
    m_canvas->SetShowBase(show);
    if (changed)
        m_canvas->Render(true);
    m_canvas->SetFocus();
}

void CDesignPanel::OnUpdateShowBase(wxUpdateUIEvent& event)
{
    // Keeps the checkbox following the canvas state however that state was changed.
    if (m_canvas)
        event.Check(m_canvas->IsShowBase());
}

void CDesignPanel::OnShowSew(wxCommandEvent&)
{
    // BuildGarmentList reads the application's flags only when it builds the list, so each switch
    // must be followed by Redraw's rebuild.
    Toggle(&CDesignApp::ShowSew);
    Redraw();
}

void CDesignPanel::OnUpdateShowSew(wxUpdateUIEvent& event)
{
    if (CDesignApp* app = CDesignApp::Running())
        event.Check(app->ShowSew);
}

void CDesignPanel::OnToggleSewWidthText(wxCommandEvent&)
{
    Toggle(&CDesignApp::ShowSewWidth);
    Redraw();
}

void CDesignPanel::OnToggleLengthText(wxCommandEvent&)
{
    Toggle(&CDesignApp::ShowLength);
    Redraw();
}

void CDesignPanel::OnToggleInnerLines(wxCommandEvent&)
{
    Toggle(&CDesignApp::ShowInnerLines);
    Redraw();
}

void CDesignPanel::OnRotateDrawing(wxCommandEvent&)
{
    // The quarter turn is a step of the open garment's history: without
    // one there is nothing to turn.
    CGarment* garment = CDesignApp::GetOpenGarment();
    if (!garment)
        return;
    // Recorded with no payload. Redraw then rebuilds the drawing.
    garment->GetActionList()->AddRecord(66, nullptr, 0);
    Redraw();
}

// ---------------------------------------------------------------- design bar

bool CDesignPanel::IsDesignBarShown() const
{
    // False when the design bar was never made.
    return m_designBar && m_designBar->IsShown();
}

void CDesignPanel::ShowDesignBar(bool show)
{
    if (!m_designBar)
        return;
    m_designBar->Show(show);
    // Layout lets the neighbouring windows take or give back the bar's space.
    if (m_designSizer)
        m_designSizer->Layout();
}
