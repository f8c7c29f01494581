/*
 * Turns a right click into a recorded template-generation step from one of two sources: the lines
 * collected in the selection, or the piece under the pointer. Both paths open the template dialog
 * and then write a payload in one fixed order. That order is WriteShape, a flag saying whether the
 * source is a piece, the source itself (line ids or the piece name), then WriteTexts. Record hands
 * the payload to the history and refreshes the piece list and the canvas. A cancel resets the tool
 * on the selection path and repaints on the piece path.
 */
#include "design/template/ToolZidGenerate.h"

#include <chrono>

#include <wx/intl.h>

#include "design/canvas/DesignWnd.h"
#include "design/canvas/MakePiece.h"
#include "design/template/TemplateDlg.h"
#include "design/app/DesignApp.h"
#include "design/tools/StepPayload.h"
#include "design/tools/ToolBehaviours.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/piece/Piece.h"
#include "platform/MessageBox.h"
#include "platform/Translated.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolZidGenerate, CToolPickLineBase);

namespace {
// A fixed-size dialog frame: caption, system menu and close box, with no resize border.
const long TemplateDialogStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL;

// The dialog both paths open, with "Frame-lines" as they allow it.
class GenerateDialog : public CTemplateDlg
{
public:
    // frameLines enables the dialog's frame-line choice; the selection path passes it only when
    // the lines closed into a shape, and the piece path always passes true.
    GenerateDialog(CDesignWnd* canvas, bool frameLines)
        : CTemplateDlg(canvas, ID_TEMPLATEDLG, _("Template dialog"), wxDefaultPosition, wxSize(400, 300),
                       TemplateDialogStyle)
    {
        SetPiece(nullptr);
        EnableFrameLines(frameLines);
    }
};
} // namespace

void CToolZidGenerate::Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar)
{
    // The base setup runs even without a canvas; the cursor and tip are set only when there is
    // one.
    CToolPickLineBase::Setup(id, canvas, optionBar);
    if (!canvas)
        return;
    SetToolCursor(wxS("GenTemplate.cur"));
    SetHelpText(wxTRANSLATE("Template generate tool tip"));
}

void CToolZidGenerate::ShowOptionBar()
{
    ShowTemplateGroupBar(*this);
}

void CToolZidGenerate::OnUpdateUI(wxUpdateUIEvent& event)
{
    CheckTemplateGroupButton(*this, event);
}

void CToolZidGenerate::OnRButtonDown(wxMouseEvent& event)
{
    if (!m_canvas || !m_canvas->GetDM())
        return;
    // An empty selection means the click picks a piece; otherwise the collected lines are used,
    // and holding Ctrl passes innerOnly to the maker.
    if (m_selection.empty())
        GenerateFromPiece(event);
    else
        GenerateFromSelection(event.ControlDown());
}

void CToolZidGenerate::GenerateFromSelection(bool innerOnly)
{
    CDataManage* data = m_canvas->GetDM();
    // Lines that belong to a piece may not be used: the first such object shows a message, lets
    // the whole selection go and stops before any dialog opens.
    for (int id : m_selection)
    {
        CDataObj* object = data->GetObject(id);
        if (object && data->IsPieceObj(object, nullptr))
        {
            ShowMessageBox(Translated("框选生成模板不能引用裁片上的要素！"), _("Information"),
                           wxOK | wxICON_INFORMATION, m_canvas);
            Reset();
            return;
        }
    }
    CDesignApp* app = CDesignApp::Running();
    // The maker gets the running application's garment, or null when none is running.
    CMakePiece maker(app ? &app->GetGarment() : nullptr);
    maker.AddObjects(m_selection);
    // Make reports whether the lines closed into a shape, which decides whether the dialog may
    // offer frame lines.
    const bool closed = maker.Make(innerOnly);

    GenerateDialog dialog(m_canvas, closed);
    if (dialog.ShowModal() != wxID_OK)
    {
        Reset();
        return;
    }
    // The step's reader must match this order: shape, false for a selection source, the line ids,
    // optional inner ids, then the texts.
    CStepPayload payload;
    WriteShape(payload, dialog);
    payload.Bool(false);
    // Kind 2 sends the maker's outline and then its inner lines as two counted lists; any other
    // kind sends the raw selection alone. Example: an outline of 4 lines with 1 inner line writes
    // 4, four ids, 1, one id.
    const bool frame = dialog.GetKind() == 2;
    const wxArrayInt& ids = frame ? *maker.GetOutline() : m_selection;
    payload.Int(int32_t(ids.size()));
    for (int id : ids)
        payload.Int(int32_t(id));
    if (frame)
    {
        payload.Int(int32_t(maker.GetInner()->size()));
        for (int id : *maker.GetInner())
            payload.Int(int32_t(id));
    }
    WriteTexts(payload, dialog);
    // The objects are let go before the step runs.
    Reset();
    Record(payload);
}

void CToolZidGenerate::GenerateFromPiece(const wxMouseEvent& event)
{
    CDataManage* data = m_canvas->GetDM();
    // The window position is converted to model coordinates in place; a failed conversion ignores
    // the click.
    float x = float(event.GetX()), y = float(event.GetY());
    if (!m_canvas->ScreenToModel(x, y))
        return;
    CPiece* piece = data->HitPiece(x, y);
    if (!piece)
        return;
    // A hit that is not a piece is a template already, so its properties open instead of a new
    // generation.
    if (!piece->IsPiece())
    {
        m_canvas->EditPieceProperty(piece);
        return;
    }
    m_canvas->DrawPieceHighlighted(piece);
    const wxString name = piece->GetName();
    const auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    // A name unlikely to clash, built from the milliseconds of a steady clock cut to 32 bits; it
    // holds the piece only while the dialog is open.
    const wxString parked = wxString::Format(wxS("Piece@#*__%d"), int(uint32_t(ticks.count())));

    GenerateDialog dialog(m_canvas, true);
    dialog.SetTemplateName(name);
    // While the dialog is open the piece's own name is free, so the
    // template may take it.
    const bool renamed = data->RenamePiece(name, parked);
    const int answer = dialog.ShowModal();
    // The original name comes back whatever the answer, but only if parking it succeeded.
    if (renamed)
        data->RenamePiece(parked, name);
    if (answer != wxID_OK)
    {
        // Cancel only repaints the canvas; nothing is recorded.
        m_canvas->Render(false);
        return;
    }
    CStepPayload payload;
    WriteShape(payload, dialog);
    // true marks a piece source, followed by the piece's name as it stood before parking.
    payload.Bool(true);
    payload.Text(name);
    WriteTexts(payload, dialog);
    Record(payload);
}

void CToolZidGenerate::WriteShape(CStepPayload& payload, const CTemplateDlg& dialog)
{
    // Kind 0 writes the four margins and the slot settings; every other kind writes only the seam
    // value. Example: kind 1 gives name, 1, seam; kind 0 gives name, 0, then ten values.
    const int kind = dialog.GetKind();
    payload.Text(dialog.GetTemplateName());
    payload.Int(kind);
    if (kind != 0)
    {
        payload.Float(dialog.GetValue(CTemplateDlg::ID_SEAM));
        return;
    }
    payload.Float(dialog.GetValue(CTemplateDlg::ID_LEFT));
    payload.Float(dialog.GetValue(CTemplateDlg::ID_TOP));
    payload.Float(dialog.GetValue(CTemplateDlg::ID_RIGHT));
    payload.Float(dialog.GetValue(CTemplateDlg::ID_BOTTOM));
    payload.Bool(dialog.IsFixSlotOn());
    payload.Int(dialog.GetSlotCount());
    payload.Float(dialog.GetDistToCenter());
    payload.Int(dialog.GetSlotType());
    payload.Float(dialog.GetSlotWidth());
    payload.Float(dialog.GetSlotDepth());
}

void CToolZidGenerate::WriteTexts(CStepPayload& payload, const CTemplateDlg& dialog)
{
    // The corner switches are read back by position, so this order is part of the payload format.
    payload.Float(dialog.GetValue(CTemplateDlg::ID_TEXT_HEIGHT));
    payload.Float(dialog.GetValue(CTemplateDlg::ID_TEXT_ANGLE));
    payload.Bool(dialog.IsOn(CTemplateDlg::ID_LEFT_TOP));
    payload.Bool(dialog.IsOn(CTemplateDlg::ID_RIGHT_TOP));
    payload.Bool(dialog.IsOn(CTemplateDlg::ID_LEFT_BOTTOM));
    payload.Bool(dialog.IsOn(CTemplateDlg::ID_RIGHT_BOTTOM));
    payload.Float(dialog.GetValue(CTemplateDlg::ID_RADIUS));
}

void CToolZidGenerate::Record(CStepPayload& payload)
{
    // A step that fails is undone with its own message; the list and the
    // canvas are shown anew either way.
    payload.Record(m_canvas, StepGenerateTemplate);
    // The list is refreshed after every step, so a new template appears in it at once.
    m_canvas->UpdatePieceList();
    m_canvas->Render(true);
}
