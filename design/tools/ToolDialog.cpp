/*
 * Reads the open garment's unit name, or falls back to "CM" when the program is not running.
 */
#include "design/tools/ToolDialog.h"

#include <wx/intl.h>

#include "design/app/DesignApp.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"

wxString GarmentUnitName()
{
    CDesignApp* app = CDesignApp::Running();
    return app ? CUnit::GetUnitName(app->GetGarment().GetSizeGrid()->GetUnit()) : _("CM");
}
