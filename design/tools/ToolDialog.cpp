#include "design/tools/ToolDialog.h"

#include <wx/intl.h>

#include "design/app/DesignApp.h"
#include "shell/AppDialog.h"
#include "shell/IconResource.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"

bool CreateToolDialog(wxDialog& dialog, wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                      const wxSize& size, long style, const std::function<void()>& createControls)
{
    if (!CreateAppDialog(dialog, parent, id, caption, pos, size, style))
        return false;
    createControls();
    FinishDialogLayout(&dialog);
    return true;
}

wxString GarmentUnitName()
{
    CDesignApp* app = CDesignApp::Running();
    return app ? CUnit::GetUnitName(app->GetGarment().GetSizeGrid()->GetUnit()) : _("CM");
}
