#include "mark/canvas/PieceOverlapCheckDlg.h"

#include <algorithm>
#include <cmath>

#include <wx/busyinfo.h>
#include <wx/listctrl.h>

#include "garvel/marker/Collision.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "mark/canvas/MarkWnd.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPieceOverlapCheckDlg, CPieceCheckDlg);

wxBEGIN_EVENT_TABLE(CPieceOverlapCheckDlg, CPieceCheckDlg)
    EVT_LIST_ITEM_SELECTED(CPieceOverlapCheckDlg::ID_LIST, CPieceOverlapCheckDlg::OnItemSelected)
wxEND_EVENT_TABLE()

namespace {
// Shallower contacts count as touching.
constexpr float LeastDepth = 0.01f;
const CPieceCheckDlg::Column Columns[3] = {
    {wxTRANSLATE("PieceA"), 65}, {wxTRANSLATE("PieceB"), 65}, {wxTRANSLATE("Overlap"), 75}};

wxString PieceName(const CPieceData* piece)
{
    return piece ? piece->GetName() : _("ClothSide");
}

// How far (cm) the outline lies beyond the cloth's left, lower or upper
// edge, and its point farthest beyond. The engine's depth against the
// cloth's contour is how far the piece would have to move to leave the
// cloth wholly, not how far it crosses the edge. The cloth's right end
// lies past every placed piece.
float BeyondCloth(const CContour& outline, float width, _PointF& farthest)
{
    float beyond = 0;
    for (const _PointF& v : outline.vertices)
    {
        const float over = std::max({-v.x, -v.y, v.y - width});
        if (over > beyond)
        {
            beyond = over;
            farthest = v;
        }
    }
    return beyond;
}
} // namespace

CPieceOverlapCheckDlg::CPieceOverlapCheckDlg(wxWindow* parent, int id, const wxString& title, const wxPoint& position,
                                             const wxSize& size, long style)
{
    Create(parent, id, title, position, size, style, ID_LIST, ID_COUNT, Columns);
}

void CPieceOverlapCheckDlg::CheckOverlaps(CMarkWnd* canvas, COneMark* marker)
{
    m_canvas = canvas;
    m_marker = marker;
    m_pairs.clear();
    if (!marker)
        return;
    {
        wxBusyInfo busy(_("Please wait, calculation..."), GetParent());
        FindOverlaps(marker, m_pairs);
    }
    m_list->DeleteAllItems();
    m_count->SetValue(wxS("0"));
    for (const OVERLAPPAIR& pair : m_pairs)
        AddRow(PieceName(pair.pieceA), PieceName(pair.pieceB),
               wxString::Format(wxS("%.2f "), pair.depth * 10) + _("MM"));
}

void CPieceOverlapCheckDlg::FindOverlaps(COneMark* marker, std::vector<OVERLAPPAIR>& pairs)
{
    CCollision placed = marker->GetCollision();
    // Every pair recorded with its depth, whatever the marker's own engine
    // was last asked for.
    placed.EnableFastCollision(false);
    placed.EnableInsideTest(true);
    placed.EnableCalcuDepth(true);
    std::vector<int> ids;
    for (const CContour& contour : *placed.GetContours())
        ids.push_back(contour.id);
    // Each piece is taken out before it is tested against the rest, so
    // every pair is tested once; the cloth's contour stays in.
    for (int id : ids)
    {
        if (id < 0)
            continue;
        CContour moving;
        bool found = false;
        for (const CContour& contour : *placed.GetContours())
            if (contour.id == id)
            {
                moving = contour;
                found = true;
                break;
            }
        if (!found)
            continue;
        placed.DeleteContour(id);
        CCollision single;
        single.AddContour(moving);
        if (!placed.Collide(single, true))
            continue;
        for (const CCollidingContours& hit : *placed.GetCollisionInfo())
        {
            if (!hit.inside && std::fabs(hit.depth) < LeastDepth)
                continue;
            const int idA = hit.contourA->id, idB = hit.contourB->id;
            const bool aFirst = idA <= idB;
            OVERLAPPAIR pair;
            pair.pieceA = marker->GetPieceData(aFirst ? idA : idB);
            pair.pieceB = marker->GetPieceData(aFirst ? idB : idA);
            pair.depth = hit.depth;
            const _PointF& onA = aFirst ? hit.depthStart : hit.depthEnd;
            const _PointF& onB = aFirst ? hit.depthEnd : hit.depthStart;
            pair.ax = onA.x;
            pair.ay = onA.y;
            pair.bx = onB.x;
            pair.by = onB.y;
            if (!pair.pieceA && (idA < 0 || idB < 0))
            {
                // The cloth's edge and a piece: the piece is B.
                _PointF far(pair.bx, pair.by);
                pair.depth = BeyondCloth(idA < 0 ? *hit.contourB : *hit.contourA, marker->GetWidth() * 100, far);
                pair.bx = far.x;
                pair.by = far.y;
            }
            AddOverlap(pairs, pair);
        }
    }
}

void CPieceOverlapCheckDlg::AddOverlap(std::vector<OVERLAPPAIR>& pairs, const OVERLAPPAIR& pair)
{
    for (OVERLAPPAIR& kept : pairs)
        if (kept.pieceA == pair.pieceA && kept.pieceB == pair.pieceB)
        {
            if (pair.depth > kept.depth)
                kept = pair;
            return;
        }
    pairs.push_back(pair);
}

void CPieceOverlapCheckDlg::OnItemSelected(wxListEvent& event)
{
    const long row = event.GetIndex();
    if (row < 0 || size_t(row) >= m_pairs.size())
        return;
    const OVERLAPPAIR& pair = m_pairs[size_t(row)];
    float x = pair.pieceA ? pair.ax : pair.bx, y = pair.pieceA ? pair.ay : pair.by;
    if (pair.pieceA && pair.pieceB)
    {
        x = (pair.ax + pair.bx) / 2;
        y = (pair.ay + pair.by) / 2;
    }
    Highlight(pair.pieceA, pair.pieceB, [&] { DrawOverlapLabel(x, y, pair.depth * 10); });
}

void CPieceOverlapCheckDlg::DrawOverlapLabel(float x, float y, float millimetres)
{
    if (m_canvas)
        m_canvas->DrawTextCentred(x, y, wxString::Format(wxS("%.2f"), millimetres) + _("MM"), LabelHeight);
}
