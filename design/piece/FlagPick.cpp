/*
 * Finds the flag under a model point in the canvas's shown size, placing notches on the seam line
 * per the app's ShowSew, or true when no app runs.
 */
#include "design/piece/FlagPick.h"

#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/piece/FlagGroup.h"

bool FlagsOnSeam()
{
    CDesignApp* app = CDesignApp::Running();
    return app ? app->ShowSew : true;
}

CFlagBase* FlagAt(CDesignWnd* canvas, float x, float y)
{
    CDataManage* data = canvas ? canvas->GetDM() : nullptr;
    return data ? data->GetFlags().HitTest(canvas->IsShowBase(), data, x, y, FlagsOnSeam()) : nullptr;
}
