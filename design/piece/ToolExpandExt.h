#pragma once

#include <wx/dynarray.h>

#include "design/piece/ToolExpandGroupBase.h"
#include "garvel/drawing/SelObjInfoArray.h"

class CDataObj;

// Extend expand (50067): clicks or rubber bands pick side A, a chain of
// free lines or curves (each touching the one picked before), the right
// button ends it; the next pick is side B, one free line or curve; then
// the cut lines, any number. The right button opens the extend expand
// dialog, which previews the spread with the step's own command; on OK
// step 62 is recorded. Objects of pieces are never taken. A right button
// before side B or before any cut line, or Esc, lets go of everything.
class CToolExpandExt : public CToolExpandGroupBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolExpandExt);

public:
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void Reset() override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    int GetStage() const { return m_stage; }
    int GetSideB() const { return m_sideB; }
    const wxArrayInt& GetCutLines() const { return m_cutLines; }
    const CSelObjInfoArray& GetSideA() const { return m_sideA; }

private:
    // A free line or curve not picked yet, fit for the stage.
    bool Takes(CDataObj* obj) const;

    int m_stage = 1;
    int m_sideB = -1;
    wxArrayInt m_cutLines;
    CSelObjInfoArray m_sideA;
};
