#pragma once

#include "design/piece/ToolExpandGroupBase.h"
#include "garvel/drawing/SelObjInfoArray.h"

class CMemFile;
class CPiece;
class CPlaitDlg;

// Pleat (50065): a click chooses the piece, then clicks and rubber bands
// pick the pleat lines (lines and curves; picking one again drops it), and
// the right button opens the pleat dialog, which previews the pleat; on OK
// step 75 is recorded. Esc lets go of everything.
class CToolPlait : public CToolExpandGroupBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolPlait);

public:
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void Reset() override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    CPiece* GetPiece() const { return m_piece; }
    const CSelObjInfoArray& GetLines() const { return m_lines; }

    // The payload of step 75 from the dialog's values, the piece and the
    // lines.
    static void WritePayload(CMemFile& file, const CPlaitDlg& dialog, const CPiece& piece,
                             const CSelObjInfoArray& lines);

private:
    // Toggles one picked object; whether it was a line or a curve.
    bool Toggle(int id, bool nearStart);

    CPiece* m_piece = nullptr;
    CSelObjInfoArray m_lines;
};
