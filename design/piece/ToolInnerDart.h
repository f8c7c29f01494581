#pragma once

#include "design/piece/ToolDartPair.h"

class CInnerDartDlg;
class CMemFile;

// Inner dart (50071): the centre line (a free line or an inner line of a
// piece), then the waist line; the inner dart dialog previews the dart and
// OK records step 30.
class CToolInnerDart : public CToolDartPair
{
    wxDECLARE_DYNAMIC_CLASS(CToolInnerDart);

public:
    void OnLButtonUp(wxMouseEvent& event) override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    // The payload of step 30 from the picks and the dialog's values.
    static void WritePayload(CMemFile& file, int centreId, int waistId, const CInnerDartDlg& dialog);
};
