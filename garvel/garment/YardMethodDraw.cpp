// Drawing a grading rule on the canvas and picking its handles and helper
// lines.
#include "garvel/garment/YardMethod.h"

#include <GL/gl.h>

#include <vector>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/drawing/Spline.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/FlagBase.h"
#include "garvel/piece/Piece.h"
#include "garvel/piece/PointF.h"

namespace {
// Drawing coordinates are model coordinates times this.
constexpr float kScale = 10;
// A quarter turn in radians; turning a tangent by it gives the helper line across it.
constexpr float kQuarterTurn = 1.5707964f;
// Half the opening of an arrow head, in radians.
constexpr float kHeadAngle = 0.34906584f;
// The colour references are highlighted in (0x00BBGGRR).
constexpr uint32_t kReferenceColour = 0x3EDE21;
// Half the length of a helper line when picking, in model units.
constexpr float kHelperReach = 100;

// A line from (x, y) along the unit vector (dx, dy), len long, with a head
// of two strokes h long at its tip.
void Arrow(float x, float y, float dx, float dy, float len, float h)
{
    const float tipX = x + len * dx, tipY = y + len * dy;
    glBegin(GL_LINES);
    glVertex2f(x, y);
    glVertex2f(tipX, tipY);
    for (float turn : {kHeadAngle, -kHeadAngle})
    {
        // Each barb starts h back along the shaft from the tip and is turned about the tip by half
        // the head's opening, once each way.
        float bx = tipX - h * dx, by = tipY - h * dy;
        CMathOp::Rotate(bx, by, turn, tipX, tipY);
        glVertex2f(tipX, tipY);
        glVertex2f(bx, by);
    }
    glEnd();
}

void Dot(float x, float y)
{
    glBegin(GL_POINTS);
    glVertex2f(x, y);
    glEnd();
}

// The parameter of the object at the point nearest to (x, y): the knot on
// a curve, the share of the length on anything else.
float ParamAt(CDataObj* obj, float x, float y)
{
    // Curves report a knot through FindKnot; other objects give the parameter that GetNearestPt
    // writes into t.
    if (obj->IsSpline())
        return static_cast<CSpline*>(obj)->FindKnot(x, y);
    float t = 0;
    obj->GetNearestPt(x, y, t);
    return t;
}
} // namespace

void CYardMethod::Draw(float size, uint32_t arg)
{
    // Drawing happens in the shown size's store; with no history or store nothing is drawn.
    CActionList* history = GetHistory();
    CDataManage* store = history ? history->GetDM() : nullptr;
    if (!store)
        return;
    float tx = 0, ty = 0;
    CDataObj* flagObject = nullptr;
    // A flag target is drawn only for a notch or cut flag on an existing edge, at the flag's
    // place.
    if (IsFlagYard())
    {
        CFlagBase* flag = TargetFlag(store, &flagObject);
        if (!flag || !flag->GetPos(tx, ty, false))
            return;
    }
    else
    {
        const CPointF* p = store->GetPoint(m_target);
        if (!p)
            return;
        tx = p->x();
        ty = p->y();
    }
    // Sizes become drawing units: size 2 gives arrows 20 long with heads 5 long.
    const float len = size * kScale, head = len * 0.25f;
    const float x = tx * kScale, y = ty * kScale;
    glLineWidth(2);
    bool normalShown = false;
    // A segment-length rule shows its object's normal at the target: the flag's edge, or the
    // object of the reference's piece carrying reference and target; lacking either, the axes are
    // shown.
    if (m_method == SEGMENT_LENGTH)
    {
        CDataObj* obj = IsFlagYard() ? flagObject
                                     : FindObject(store, store->GetPoint(m_param1), store->GetPoint(m_target));
        float nx = 0, ny = 0;
        if (obj && obj->GetNormal(ParamAt(obj, tx, ty), nx, ny))
        {
            glColor3f(0, 0, 1);
            Arrow(x, y, nx, ny, len, head);
            normalShown = true;
        }
    }
    if (!normalShown)
    {
        glColor3f(1, 0, 0);
        Arrow(x, y, m_xAxisX, m_xAxisY, len, head);
        glColor3f(0, 0, 1);
        Arrow(x, y, m_yAxisX, m_yAxisY, len, head);
    }
    glColor3f(1, 1, 1);
    Dot(x, y);

    // Object references are drawn by the objects themselves in the reference colour; point
    // references get a green dot.
    auto drawObject = [&](int id) {
        if (CDataObj* obj = store->GetObject(id))
            obj->Draw(kReferenceColour, arg);
    };
    auto markPoint = [&](int id) {
        if (const CPointF* p = store->GetPoint(id))
        {
            glColor3f(0, 1, 0);
            Dot(p->x() * kScale, p->y() * kScale);
        }
    };
    // Edges for the parallel, cross and extend rules; points for between, segment length and
    // align; a point then an object for point distance.
    switch (m_method)
    {
    case HORZ_PARALLEL:
    case VERT_PARALLEL:
    case DIRECT_CROSS:
    case EXTEND_COLLIDE:
        drawObject(m_param1);
        break;
    case BOTH_PARALLEL:
        drawObject(m_param1);
        drawObject(m_param2);
        break;
    case BETWEEN:
    case SEGMENT_LENGTH:
    case ALIGN:
        markPoint(m_param1);
        markPoint(m_param2);
        break;
    case POINT_DISTANCE:
        markPoint(m_param1);
        drawObject(m_param2);
        break;
    default:
        break;
    }
    glLineWidth(1);
}

int CYardMethod::HelperTangents(float& cx, float& cy, float tangents[2][2]) const
{
    CActionList* history = GetHistory();
    // Flag rules get no helper lines.
    if (!history || IsFlagYard())
        return 0;
    // Directions come from the base size, while the lines are placed where the target sits in the
    // shown size.
    CDataManage* base = history->GetDM(history->GetBaseSize());
    CDataManage* shown = history->GetDM();
    const CPointF* b = base ? base->GetPoint(m_target) : nullptr;
    const CPointF* c = shown ? shown->GetPoint(m_target) : nullptr;
    if (!b || !c)
        return 0;
    wxArrayInt users;
    base->GetObjsUsePt(m_target, users);
    std::vector<int> list(users.begin(), users.end());
    if (list.empty())
        return 0;
    // A point on one edge of a piece: the piece's objects through it show
    // the other directions there.
    CPiece* piece = nullptr;
    // With exactly one user in a piece, the piece's outline, inner lines and holes are searched
    // for further objects passing through the base point.
    if (list.size() == 1 && base->IsPieceObj(list[0], &piece) && piece)
        for (const wxArrayInt* objects : {&piece->GetFrame(), &piece->GetInner(), &piece->GetHole()})
            for (size_t i = 0; i < objects->GetCount(); ++i)
            {
                CDataObj* obj = base->GetObject((*objects)[i]);
                if (obj && obj->PtOnObject(b->x(), b->y()))
                    list.push_back((*objects)[i]);
            }
    int count = 0;
    // Only the first two entries are tried; with entries 5, 7 and 9, a 7 with no tangent leaves a
    // count of 1 and 9 unseen.
    for (size_t k = 0; k < list.size() && k < 2; ++k)
    {
        CDataObj* obj = base->GetObject(list[k]);
        float dx = 0, dy = 0;
        if (!obj || !obj->GetTangent(ParamAt(obj, b->x(), b->y()), dx, dy))
            continue;
        tangents[count][0] = dx;
        tangents[count][1] = dy;
        ++count;
    }
    cx = c->x();
    cy = c->y();
    return count;
}

void CYardMethod::DrawHelper(float size)
{
    float cx = 0, cy = 0, tangents[2][2];
    const int n = HelperTangents(cx, cy, tangents);
    if (n == 0)
        return;
    const float g = size * 5, x = cx * kScale, y = cy * kScale;
    // The stipple makes the lines dotted and is switched off afterwards so later lines are solid.
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0xFF0F);
    glColor3f(0.3f, 0.3f, 0);
    glBegin(GL_LINES);
    for (int k = 0; k < n; ++k)
    {
        float dx = tangents[k][0], dy = tangents[k][1];
        // Each tangent is drawn, then turned a quarter about the origin (it is a direction) for
        // the line across it; two tangents give four lines.
        for (int turn = 0; turn < 2; ++turn)
        {
            glVertex2f(x - g * dx, y - g * dy);
            glVertex2f(x + g * dx, y + g * dy);
            CMathOp::Rotate(dx, dy, kQuarterTurn, 0.0f, 0.0f);
        }
    }
    glEnd();
    glDisable(GL_LINE_STIPPLE);
}

int CYardMethod::HitAxis(float x, float y, float len, float tol)
{
    CActionList* history = GetHistory();
    CDataManage* store = history ? history->GetDM() : nullptr;
    // Flag rules have no axis handles. x, y, len and tol are model units, so len equal to Draw's
    // size picks the drawn arrow tips.
    const CPointF* p = store && !IsFlagYard() ? store->GetPoint(m_target) : nullptr;
    if (!p)
        return 0;
    // With the point at (3, 4), len 2 and the x axis (1, 0), the x handle is at (5, 4).
    const float ends[2][2] = {{p->x() + len * m_xAxisX, p->y() + len * m_xAxisY},
                              {p->x() + len * m_yAxisX, p->y() + len * m_yAxisY}};
    for (int axis = 0; axis < 2; ++axis)
        if (CMathOp::Dist(x, y, ends[axis][0], ends[axis][1]) <= tol)
        {
            glColor3f(1, 1, 1);
            Dot(ends[axis][0] * kScale, ends[axis][1] * kScale);
            return axis + 1;
        }
    return 0;
}

bool CYardMethod::CatchHelper(float& x, float& y, float tol)
{
    float cx = 0, cy = 0, tangents[2][2];
    const int n = HelperTangents(cx, cy, tangents);
    bool caught = false;
    // best means something only once caught is set; footX and footY start at the input, so a miss
    // changes nothing.
    float best = 0, footX = x, footY = y;
    for (int k = 0; k < n; ++k)
    {
        float dx = tangents[k][0], dy = tangents[k][1];
        for (int turn = 0; turn < 2; ++turn)
        {
            // For picking, each line reaches kHelperReach either side of the target's place,
            // whatever length was drawn.
            const float x1 = cx - kHelperReach * dx, y1 = cy - kHelperReach * dy;
            const float x2 = cx + kHelperReach * dx, y2 = cy + kHelperReach * dy;
            // Distance to the segment decides whether a line counts; the move goes to the foot of
            // the perpendicular on the whole line.
            const float d = CMathOp::PtToSegment(x, y, x1, y1, x2, y2);
            // Only a strictly nearer line replaces the one caught, so on a tie the earlier wins.
            if (d <= tol && (!caught || d < best))
            {
                caught = true;
                best = d;
                CMathOp::PtToLineApeak(x, y, x1, y1, x2, y2, footX, footY);
            }
            CMathOp::Rotate(dx, dy, kQuarterTurn, 0.0f, 0.0f);
        }
    }
    if (caught)
    {
        x = footX;
        y = footY;
    }
    return caught;
}
