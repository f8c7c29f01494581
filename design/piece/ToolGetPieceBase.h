#pragma once

#include "design/tools/ToolPressBase.h"

class CPiece;

// What the two get-piece tools share: the piece group's option bar and
// button, the press point and rubber band, Esc, and turning a piece made on
// the stack into step 16 "Generate piece" once the piece information dialog
// confirms it.
class CToolGetPieceBase : public CToolPressBase
{
    wxDECLARE_ABSTRACT_CLASS(CToolGetPieceBase);

public:
    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;

protected:
    // The cursor and the help text, with a canvas.
    void SetupLook(const wxString& helpText);
    // The dialog on the piece; on OK step 16 with the piece's stream, the
    // view fitted to the data and the piece list refreshed.
    void ConfirmAndRecord(CPiece& piece);
    // Right click with nothing picked: the properties of the piece under
    // the pointer, if any.
    void EditPieceAt(const wxMouseEvent& event);
    // Selects the object (alternate: in the pick colour) or deselects it.
    void Pick(int id, bool selected, bool alternate);
};
