#pragma once

#include "design/piece/ToolDartPair.h"

class CFrameDartDlg;
class CMemFile;

// Frame dart (50070): the outline line (a free line or curve, or a frame
// line of a piece), then the dart's centre line; the frame dart dialog
// previews the dart and OK records step 28.
class CToolFrameDart : public CToolDartPair
{
    wxDECLARE_DYNAMIC_CLASS(CToolFrameDart);

public:
    void OnLButtonUp(wxMouseEvent& event) override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    // The payload of step 28 from the picks and the dialog's values.
    static void WritePayload(CMemFile& file, int outlineId, int centreId, const CFrameDartDlg& dialog);
};
