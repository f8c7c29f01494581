// The lines of a cut: what each piece of a material gives the cutting
// machine or the laser cutters.
#include <algorithm>
#include <limits>
#include <utility>

#include "garvel/drawing/PolylineOffset.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "mark/output/CutMarkDlg.h"
#include "mark/output/CutPolylines.h"
#include "output/Devices.h"
#include "output/PolylineFArray.h"
#include "output/PolylineIArray.h"

namespace {
void AddLines(CPolylineFArray& to, const CPolylineFArray& from)
{
    for (unsigned i = 0; i < from.GetCount(); ++i)
        to.Add(from[i]);
}

// Only the lines whose cut flag is as asked.
void AddLines(CPolylineFArray& to, const CPolylineFArray& from, bool cut)
{
    for (unsigned i = 0; i < from.GetCount(); ++i)
        if (from[i].IsCut() == cut)
            to.Add(from[i]);
}

// The groups with a text or the grain mark that the task shows.
void AddMarks(const CPieceData& piece, const CMarkData& task, CPolylineFArray& out)
{
    if (task.IsShowGarment())
        AddLines(out, *piece.GetCharGarment());
    if (task.IsShowMaterial())
        AddLines(out, *piece.GetCharMaterial());
    if (task.IsShowName())
        AddLines(out, *piece.GetCharName());
    if (task.IsShowSize())
        AddLines(out, *piece.GetCharSize());
    if (task.IsShowGrain())
        AddLines(out, *piece.GetDirect());
    if (task.IsShowShrink())
        AddLines(out, *piece.GetCharShrink());
}

// What is drawn, not cut: the notches and the inner lines the task shows
// (with separate cuts only those not marked to be cut), the texts and the
// grain mark, and the net outline when the knife follows the seam line.
void AddDrawnLines(const CPieceData& piece, const CMarkData& task, bool separateCuts, bool cutSew,
                   CPolylineFArray& out)
{
    if (separateCuts)
        AddLines(out, *piece.GetFlag(), false);
    else
        AddLines(out, *piece.GetFlag());
    if (task.IsShowInner())
    {
        if (separateCuts)
            AddLines(out, *piece.GetInner(), false);
        else
            AddLines(out, *piece.GetInner());
    }
    AddMarks(piece, task, out);
    if (cutSew && task.IsShowFrame())
        AddLines(out, *piece.GetFrame());
}

// The notches, then the inner lines, marked to be cut, shown or not.
void AddCutLines(const CPieceData& piece, CPolylineFArray& out)
{
    AddLines(out, *piece.GetFlag(), true);
    AddLines(out, *piece.GetInner(), true);
}

// The seam line's (or the net outline's) polylines as one, marked to be cut.
CPolylineFBase Outline(const CPieceData& piece, bool cutSew)
{
    const CPolylineFArray& parts = cutSew ? *piece.GetSew() : *piece.GetFrame();
    CPolylineFBase outline;
    for (unsigned i = 0; i < parts.GetCount(); ++i)
    {
        if (outline.GetCount() > 0)
            outline.RemovePoint(outline.GetCount() - 1);
        outline.Append(parts[i]);
    }
    outline.SetCut(true);
    return outline;
}

// The lines in device units into out: those before `cuts` drawn, the others
// cut. The last line is the outline: under compensation it moves outward
// and the closed cuts inward; open cuts stay and get a pen of their own.
void AddDeviceLines(CPolylineFArray& lines, unsigned cuts, int resolution, int drawPen, int cutPen, bool compensate,
                    float compensateWidth, CPolylineIArray& out)
{
    const float half = compensateWidth * 0.05f;  // mm to cm, halved
    const unsigned last = lines.GetCount() - 1;
    for (unsigned i = 0; i < lines.GetCount(); ++i)
    {
        CPolylineFBase& line = lines[i];
        if (compensate && i == last)
            ShrinkOutPolylineF(&line, half);
        else if (compensate && i >= cuts)
            ShrinkOutPolylineF(&line, -half);
        CPolylineI device;
        for (int k = 0; k < line.GetCount(); ++k)
        {
            float x = 0, y = 0;
            line.GetPoint(k, x, y);
            device.AddPoint(CmToDeviceUnits(x, resolution), CmToDeviceUnits(y, resolution));
        }
        if (i < cuts)
            device.SetPenNo(drawPen);
        else if (compensate && !line.IsClosed())
            device.SetPenNo(CCutMarkDlg::OpenCutPen);
        else
            device.SetPenNo(cutPen);
        out.AddPolyline(std::move(device));
    }
}
} // namespace

CCutMarkDlg::LineParams CCutMarkDlg::GetLineParams() const
{
    const CUTCONFIG* config = GetCutConfig();
    LineParams p;
    if (m_kind < 1)
    {
        p.resolution = config->m_nResolution;
        p.drawPen = config->m_nDrawTool;
        p.cutPen = config->m_nCutTool;
        p.separateCuts = config->m_bSeparateCut != 0;
    }
    else
    {
        p.resolution = 1000;
        p.drawPen = 1;
        p.cutPen = 2;
        p.separateCuts = true;
    }
    p.cutSew = config->m_bCutSew != 0;
    p.compensate = config->m_bCompensate != 0;
    p.compensateWidth = config->m_fCompensateWidth;
    return p;
}

bool CCutMarkDlg::MakePageLines(const wxString& material, CPolylineIArray& out, float x1, float y1, float x2,
                                float y2)
{
    out.Destroy();
    CMarkData* task = Task();
    if (!task || !task->GetMark(material))
        return false;
    const LineParams p = GetLineParams();
    CPieceDataArrayPtr pieces;
    GetPiecesInRect(material, pieces, x1, y1, x2, y2);
    for (size_t n = 0; n < pieces.GetCount(); ++n)
    {
        const CPieceData& piece = *pieces[n];
        // The drawn lines and the cuts are joined apart, so that the lines
        // from `cuts` on are the cuts whatever the joins take away.
        CPolylineFArray lines;
        AddDrawnLines(piece, *task, p.separateCuts, p.cutSew, lines);
        JoinPolylines(lines);
        JoinPolylines(lines);
        const unsigned cuts = lines.GetCount();
        CPolylineFArray cutLines;
        if (p.separateCuts)
            AddCutLines(piece, cutLines);
        for (unsigned i = 0; i < cutLines.GetCount(); ++i)
            cutLines[i].SetCut(true);
        JoinPolylines(cutLines);
        OrderByNearest(cutLines, 0, int(cutLines.GetCount()));
        AddLines(lines, cutLines);
        lines.Add(Outline(piece, p.cutSew));
        AddDeviceLines(lines, cuts, p.resolution, p.drawPen, p.cutPen, p.compensate, p.compensateWidth, out);
    }
    return true;
}

bool CCutMarkDlg::MakeMaterialLines(const wxString& material, CPolylineIArray& cut, CPolylineIArray& draw)
{
    cut.Destroy();
    draw.Destroy();
    CMarkData* task = Task();
    if (!task || !task->GetMark(material))
        return false;
    const LineParams p = GetLineParams();
    CPieceDataArrayPtr pieces;
    CopyCutOrder(material, pieces);
    for (size_t n = 0; n < pieces.GetCount(); ++n)
    {
        const CPieceData& piece = *pieces[n];
        CPolylineFArray drawn;
        AddDrawnLines(piece, *task, p.separateCuts, p.cutSew, drawn);
        AddDeviceLines(drawn, drawn.GetCount(), p.resolution, p.drawPen, p.cutPen, false, 0, draw);

        CPolylineFArray lines;
        if (p.separateCuts)
            AddCutLines(piece, lines);
        for (unsigned i = 0; i < lines.GetCount(); ++i)
            lines[i].SetCut(true);
        JoinPolylines(lines);
        OrderByNearest(lines, 0, int(lines.GetCount()));
        lines.Add(Outline(piece, p.cutSew));
        AddDeviceLines(lines, 0, p.resolution, p.drawPen, p.cutPen, p.compensate, p.compensateWidth, cut);
    }
    return true;
}

bool CCutMarkDlg::MakeMaterialFloatLines(const wxString& material, CPolylineFArray& out)
{
    out.Empty();
    CMarkData* task = Task();
    if (!task || !task->GetMark(material))
        return false;
    CPieceDataArrayPtr pieces;
    CopyCutOrder(material, pieces);
    for (size_t n = 0; n < pieces.GetCount(); ++n)
    {
        const CPieceData& piece = *pieces[n];
        CPolylineFArray lines;
        AddLines(lines, *piece.GetFlag());
        if (task->IsShowInner())
            AddLines(lines, *piece.GetInner());
        AddMarks(piece, *task, lines);
        // The seam line is cut whenever there is a choice; the net outline
        // only when it alone is shown, and drawn when both are.
        const bool frameCut = !task->IsShowSew() && task->IsShowFrame();
        if (task->IsShowSew() && task->IsShowFrame())
            AddLines(lines, *piece.GetFrame());
        const unsigned outline = lines.GetCount();
        AddLines(lines, frameCut ? *piece.GetFrame() : *piece.GetSew());
        for (unsigned i = outline; i < lines.GetCount(); ++i)
            lines[i].SetCut(true);
        JoinPolylines(lines);
        AddLines(out, lines);
    }
    return true;
}

void CCutMarkDlg::OrderByNearest(CPolylineFArray& lines, int first, int count)
{
    const int end = std::min(first + count, int(lines.GetCount()));
    float cx = -100000, cy = -100000;
    for (int p = std::max(first, 0); p < end; ++p)
    {
        int best = -1;
        float bestX = 0, bestY = 0;
        double least = std::numeric_limits<double>::infinity();
        for (int i = p; i < end; ++i)
        {
            const CPolylineFBase& line = lines[unsigned(i)];
            for (int k = 0; k < line.GetCount(); ++k)
            {
                float x = 0, y = 0;
                line.GetPoint(k, x, y);
                const double weight =
                    double(CMathOp::Dist(cx, cy, x, y)) * ((double(x) + 0.1) * 0.005) * ((double(y) + 0.1) * 0.005);
                if (best < 0 || weight < least)
                {
                    best = i;
                    least = weight;
                    bestX = x;
                    bestY = y;
                }
            }
        }
        if (best < 0)
            return;
        if (best != p)
            SwapPolylines(lines[unsigned(p)], lines[unsigned(best)]);
        cx = bestX;
        cy = bestY;
    }
}
