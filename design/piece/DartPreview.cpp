/*
 * Helpers the dart dialogs share, none of which keeps state. Each reads the canvas or the running
 * application when it is called: for a graded increment in the current size, for drawing preview
 * polylines into the overlay, for checking vertices and for the OK and Cancel rows.
 */
#include "design/piece/DartPreview.h"

#include <cmath>

#include <GL/gl.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include "shell/AppDialog.h"
#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"

float GradedInSize(CDesignWnd* canvas, float base, const CGrid& grid)
{
    CDataManage* store = canvas ? canvas->GetDM() : nullptr;
    // Base 10 with row 0 holding 0.5 in the current size's column gives 10.5; with no store the
    // column is -1 and the base comes back unchanged.
    const int column = store ? grid.GetColumnIndex(store->GetSize()) : -1;
    if (column < 0 || grid.GetRowCount() < 1)
        return base;
    return base + grid.GetAsFloat(0, column);
}

void DrawYellowOverlay(CDesignWnd* canvas, const std::vector<CPolylineFBase>& polylines)
{
    // The previous preview's list is deleted first so it does not stay on screen.
    canvas->DeleteOverlayList();
    canvas->BeginOverlayList();
    glColor3f(1.0f, 1.0f, 0.0f);
    for (const CPolylineFBase& polyline : polylines)
        polyline.Draw(10.0f);
    canvas->EndOverlayList();
    canvas->Render(false);
}

bool AllFinite(const std::vector<CPolylineFBase>& polylines)
{
    for (const CPolylineFBase& polyline : polylines)
        for (int i = 0; i < polyline.GetCount(); ++i)
        {
            float x = 0, y = 0;
            polyline.GetPoint(i, x, y);
            // One infinite or NaN coordinate anywhere rejects the whole set; an empty list passes.
            if (!std::isfinite(x) || !std::isfinite(y))
                return false;
        }
    return true;
}

bool IsParametricGarment()
{
    CDesignApp* app = CDesignApp::Running();
    return app && app->GetGarment().IsUseActList();
}

void AddOkCancelRows(wxWindow* dialog, wxSizer* top)
{
    top->Add(new wxStaticLine(dialog, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
             wxEXPAND | wxALL, 5);
    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);
    buttons->AddStretchSpacer();
    AddOkCancelButtons(dialog, buttons);
}
