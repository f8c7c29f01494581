#pragma once

#include <functional>

#include <wx/dynarray.h>

#include "design/piece/ToolExpandGroupBase.h"
#include "garvel/drawing/SelObjInfoArray.h"

class CDataObj;
class CExpandAvgDlg;
class CMemFile;

// Average expand (50066): clicks or rubber bands pick side A, a chain of
// outline objects of one piece (each touching the one picked before), the
// right button ends it; then side B, a chain of outline objects of the
// same piece; the right button turns both into polylines running the same
// way and opens the average expand dialog, which previews the spread; on
// OK step 27 is recorded. A right button before side B, or Esc, lets go of
// everything.
class CToolExpandAvg : public CToolExpandGroupBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolExpandAvg);

public:
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void Reset() override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    int GetStage() const { return m_stage; }
    const CSelObjInfoArray& GetSideA() const { return m_sideA; }
    const wxArrayInt& GetSideB() const { return m_sideB; }

    // The payload of step 27 from the dialog's values and the picks, in
    // pick order.
    static void WritePayload(CMemFile& file, const CExpandAvgDlg& dialog, const wxArrayInt& sideA,
                             const wxArrayInt& sideB);
    // The object a left release picks: after a rubber band from the press,
    // the first of the objects it touches that qualifies; after a click,
    // the object under the release when it qualifies. False when none; the
    // entry says the id and, for a rubber band, the end the selection gave.
    static bool PickObject(CDesignWnd* canvas, int pressX, int pressY, int releaseX, int releaseY,
                           const std::function<bool(CDataObj*)>& qualifies, stSELOBJINFO& picked);

private:
    bool TakesForA(CDataObj* obj) const;
    bool TakesForB(CDataObj* obj) const;

    int m_stage = 1;
    wxArrayInt m_sideB;
    CSelObjInfoArray m_sideA;
};
