// The row of one point definition in the step parameter dialog: the numbers
// of its construction (a free point's place, lengths with their per-size
// tables, scale and tail, angles) and its offset. What the point is built
// from (kind, objects, points, flags, nested methods) is not offered.
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "design/param/ModifyParamDlg.h"
#include "garvel/piece/PgmAngleLen.h"
#include "garvel/piece/PgmAngleLen2.h"
#include "garvel/piece/PgmApeak.h"
#include "garvel/piece/PgmApeakFoot.h"
#include "garvel/piece/PgmCapObjLen.h"
#include "garvel/piece/PgmCapObjLenCross.h"
#include "garvel/piece/PgmCapObjScale.h"
#include "garvel/piece/PgmCapPt.h"
#include "garvel/piece/PgmCross.h"
#include "garvel/piece/PgmDirLen.h"
#include "garvel/piece/PgmDivider.h"
#include "garvel/piece/PgmDividerApeak.h"
#include "garvel/piece/PgmFree.h"
#include "garvel/piece/PgmParallel.h"
#include "garvel/piece/PgmParallelFree.h"
#include "garvel/piece/PgmRotate.h"
#include "garvel/piece/PgmRotate2.h"
#include "garvel/piece/PtGenMethod.h"

namespace {
// The row's title of a kind; null for a kind without a row.
const char* TitleOf(int kind)
{
    switch (kind)
    {
    case pgmFree::Kind:
        return wxTRANSLATE("Point:Free");
    case pgmCapPt::Kind:
        return wxTRANSLATE("Point:CatchPoint");
    case pgmCapObjLen::Kind:
    case pgmCapObjLenCross::Kind:
        return wxTRANSLATE("Point:CatchObjLen");
    case pgmCapObjScale::Kind:
        return wxTRANSLATE("Point:CatchObjScale");
    case pgmCross::Kind:
        return wxTRANSLATE("Point:Cross");
    case pgmDirLen::Kind:
        return wxTRANSLATE("Point:DirLen");
    case pgmParallel::Kind:
    case pgmParallelFree::Kind:
        return wxTRANSLATE("Point:Parallel");
    case pgmAngleLen::Kind:
    case pgmRotate::Kind:
    case pgmAngleLen2::Kind:
    case pgmRotate2::Kind:
        return wxTRANSLATE("Point:AngleLen");
    case pgmDivider::Kind:
    case pgmDividerApeak::Kind:
        return wxTRANSLATE("Point:Divider");
    case pgmApeakFoot::Kind:
        return wxTRANSLATE("Point:AppeakFoot");
    case pgmApeak::Kind:
        return wxTRANSLATE("Point:Appeak");
    default:
        return nullptr;
    }
}
} // namespace

bool CModifyParamDlg::BuildPointEditor(CPtGenMethod* method, bool build)
{
    pgmParam* param = method ? method->GetParam() : nullptr;
    const char* title = param ? TitleOf(method->GetKind()) : nullptr;
    if (!title)
        return false;

    // Build: the title in the label cell, the fields side by side in the
    // value cell. Write: no row (the helpers take their controls instead).
    wxBoxSizer* row = build ? AddRow(wxGetTranslation(title)) : nullptr;
    auto offsets = [&](bool enabled) {
        PointNumber(row, _("DX"), param->dx, build, enabled);
        PointNumber(row, _("DY"), param->dy, build, enabled);
    };

    switch (method->GetKind())
    {
    case pgmFree::Kind:
    {
        pgmFree* p = static_cast<pgmFree*>(param);
        PointNumber(row, wxS("X"), p->x, build);
        PointNumber(row, wxS("Y"), p->y, build);
        return true;
    }
    case pgmCapPt::Kind:
        // An existing point: nothing of it is the step's to change.
        offsets(false);
        return false;
    case pgmCapObjLen::Kind:
    {
        pgmCapObjLen* p = static_cast<pgmCapObjLen*>(param);
        PointLength(row, p->lenText, p->lenTable, build);
        break;
    }
    case pgmCapObjLenCross::Kind:
    {
        pgmCapObjLenCross* p = static_cast<pgmCapObjLenCross*>(param);
        PointLength(row, p->lenText, p->lenTable, build);
        break;
    }
    case pgmCapObjScale::Kind:
    {
        pgmCapObjScale* p = static_cast<pgmCapObjScale*>(param);
        PointNumber(row, _("Scale1"), p->ratio, build);
        PointNumber(row, _("Tail"), p->addition, build);
        break;
    }
    case pgmCross::Kind:
    case pgmParallel::Kind:
        // A parallel's distance is not offered here.
        break;
    case pgmDirLen::Kind:
    {
        pgmDirLen* p = static_cast<pgmDirLen*>(param);
        PointLength(row, p->lenText, p->lenTable, build);
        break;
    }
    case pgmParallelFree::Kind:
    {
        // Its record keeps no offset: DX and DY show what a load leaves (0)
        // and cannot be changed.
        pgmParallelFree* p = static_cast<pgmParallelFree*>(param);
        PointLength(row, p->distText, p->distTable, build);
        offsets(false);
        return true;
    }
    case pgmAngleLen::Kind:
    {
        pgmAngleLen* p = static_cast<pgmAngleLen*>(param);
        PointNumber(row, _("Angle1"), p->angle, build);
        // With an end object the point lies where the ray meets it.
        if (p->targetId < 0)
            PointLength(row, p->lenText, p->lenTable, build);
        break;
    }
    case pgmRotate::Kind:
    {
        pgmRotate* p = static_cast<pgmRotate*>(param);
        PointNumber(row, _("Angle1"), p->angle, build);
        if (p->targetId < 0)
            PointLength(row, p->lenText, p->lenTable, build);
        break;
    }
    case pgmDivider::Kind:
    {
        pgmDivider* p = static_cast<pgmDivider*>(param);
        PointLength(row, p->distText, p->distTable, build);
        break;
    }
    case pgmDividerApeak::Kind:
    {
        pgmDividerApeak* p = static_cast<pgmDividerApeak*>(param);
        PointLength(row, p->distText, p->distTable, build);
        break;
    }
    case pgmApeakFoot::Kind:
    {
        // An empty length is the foot itself; a length cannot be added here.
        pgmApeakFoot* p = static_cast<pgmApeakFoot*>(param);
        if (!p->lenText.empty())
            PointLength(row, p->lenText, p->lenTable, build);
        break;
    }
    case pgmApeak::Kind:
    {
        pgmApeak* p = static_cast<pgmApeak*>(param);
        PointLength(row, p->lenText, p->lenTable, build);
        break;
    }
    case pgmAngleLen2::Kind:
    {
        pgmAngleLen2* p = static_cast<pgmAngleLen2*>(param);
        PointAngleText(row, p->angleText, build);
        if (p->targetId < 0)
            PointLength(row, p->lenText, p->lenTable, build);
        break;
    }
    case pgmRotate2::Kind:
    {
        pgmRotate2* p = static_cast<pgmRotate2*>(param);
        PointAngleText(row, p->angleText, build);
        if (p->targetId < 0)
            PointLength(row, p->lenText, p->lenTable, build);
        break;
    }
    }
    offsets(true);
    return true;
}
