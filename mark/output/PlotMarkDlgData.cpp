// The plot data of a marker: its pieces, edge lines, table box and
// information table as device polylines.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/textctrl.h>

#include "garvel/foundation/Unit.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/MarkDataManage.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "garvel/piece/Piece.h"
#include "mark/app/DBM.h"
#include "mark/app/MarkApp.h"
#include "mark/output/CutPolylines.h"
#include "mark/output/PlotMarkDlg.h"
#include "output/Devices.h"
#include "output/PolylineFArray.h"
#include "output/PolylineI.h"
#include "output/PolylineIArray.h"
#include "output/ScrollCutConfig.h"
#include "output/StringPolys.h"

namespace {
// The running application as a CMarkApp, or null.
CMarkApp* App()
{
    return dynamic_cast<CMarkApp*>(wxTheApp);
}

// Stores pointers into the array, so the array must outlive their use.
void AddAll(std::vector<const CPolylineFBase*>& to, const CPolylineFArray& from)
{
    for (unsigned i = 0; i < from.GetCount(); ++i)
        to.push_back(&from[i]);
}

// Notch and inner lines: all, or with only those of that cut flag.
void AddFlagged(std::vector<const CPolylineFBase*>& to, const CPolylineFArray& from, bool only, bool cut)
{
    for (unsigned i = 0; i < from.GetCount(); ++i)
        if (!only || from[i].IsCut() == cut)
            to.push_back(&from[i]);
}

// The lines of the array as one: each but the last without its final
// point, so two consecutive lines share their junction once.
CPolylineFBase Joined(const CPolylineFArray& parts)
{
    CPolylineFBase joined;
    for (unsigned i = 0; i < parts.GetCount(); ++i)
    {
        joined.Append(parts[i]);
        // The guard skips the removal while the joined line is still empty. For example, parts of
        // 3 and 4 points join into 6 points.
        if (i + 1 < parts.GetCount() && joined.GetCount() > 0)
            joined.RemovePoint(joined.GetCount() - 1);
    }
    return joined;
}

// Converts each point from centimeters to device units with the device's resolution.
CPolylineI ToDevice(const CPolylineFBase& line, int resolution)
{
    CPolylineI device;
    for (int k = 0; k < line.GetCount(); ++k)
    {
        float x = 0, y = 0;
        line.GetPoint(k, x, y);
        device.AddPoint(CmToDeviceUnits(x, resolution), CmToDeviceUnits(y, resolution));
    }
    return device;
}

void AddDevice(const std::vector<const CPolylineFBase*>& lines, int resolution, CPolylineIArray& out)
{
    for (const CPolylineFBase* line : lines)
        out.AddPolyline(ToDevice(*line, resolution));
}

CPolylineI Segment(int x1, int y1, int x2, int y2)
{
    CPolylineI line;
    line.AddPoint(x1, y1);
    line.AddPoint(x2, y2);
    return line;
}

// The outlines of a text 0.7 cm high read across the cloth, in device
// units; its box through the references (all 0 for no outlines).
void TextLines(const wxString& text, int resolution, CPolylineIArray& out, int& x1, int& y1, int& x2, int& y2)
{
    CPolylineFArray outlines;
    GetStringPolys(0, 0, text, outlines, 0.7f, 90, false, 17);
    for (unsigned i = 0; i < outlines.GetCount(); ++i)
        out.AddPolyline(ToDevice(outlines[i], resolution));
    // An empty text gives a zero box, so centering it still offsets by defined numbers.
    if (!out.GetBoundRect(x1, y1, x2, y2))
        x1 = y1 = x2 = y2 = 0;
}

} // namespace

// The data are built in this order: each piece's drawn lines, then, in cut-draw mode, its cut
// lines; the dashed edge lines; pens; scaling to the fitted width; the table box and the
// information table in front; and turning and mirroring last, so box and table turn together with
// the pieces.
bool CPlotMarkDlg::BuildPlotData(const wxString& name, bool rotate90, bool vertMirror, CPolylineIArray* out,
                                 CPolylineIArray* infoOut, int* blockWidth, int* blockLength, float zoom)
{
    // The array is emptied first, so a false result leaves it empty.
    if (out)
        out->Destroy();
    const PLOTTERCONFIG config = GetDeviceConfig();
    const int resolution = config.m_nResolution;
    // The block sizes are filled in even when the marker turns out to be unknown.
    if (blockWidth)
        *blockWidth = config.GetBlockWidth();
    if (blockLength)
        *blockLength = config.GetBlockLength();
    const bool specialCut = m_mode && m_specialCut && m_specialCut->GetValue();
    const SCROLLCUTCONFIG* cutConfig = m_mode ? GetScrollCut() : nullptr;
    const bool cutSew = cutConfig && cutConfig->m_bCutSew;

    CMarkApp* app = App();
    CMarkData* task = app ? app->GetMarkDataManage().GetMarkData() : nullptr;
    COneMark* marker = task ? task->GetMark(name) : nullptr;
    if (!marker || !out)
        return false;
    const bool info = m_markInfo && m_markInfo->GetValue();

    CPolylineIArray drawing, cutting;
    CPieceDataArray pieces;
    marker->GetSortMarkPieces(pieces);
    for (unsigned p = 0; p < pieces.GetCount(); ++p)
    {
        CPieceData& piece = pieces[p];
        // The letters are zoomed only when the information table goes to its own array.
        if (info && infoOut)
            piece.ZoomChar(zoom);
        std::vector<const CPolylineFBase*> lines;
        // Declared outside the branches, because lines keeps pointers to them until AddDevice has
        // converted them.
        CPolylineFBase sew, frame;
        // Plot mode draws the sew and frame lines as the task shows them. Cut-draw mode draws the
        // frame only with cut-sew, and cuts the other outline.
        if (!m_mode)
        {
            if (task->IsShowSew())
            {
                sew = Joined(*piece.GetSew());
                lines.push_back(&sew);
            }
            if (task->IsShowFrame())
            {
                frame = Joined(*piece.GetFrame());
                lines.push_back(&frame);
            }
        }
        else if (cutSew && task->IsShowFrame())
        {
            frame = Joined(*piece.GetFrame());
            lines.push_back(&frame);
        }
        // With Special Cut, only the notches and inner lines whose cut flag is false are drawn,
        // and the ones flagged true go to the cut lines below. Without it, all of them are drawn
        // and none is cut.
        AddFlagged(lines, *piece.GetFlag(), specialCut, false);
        if (task->IsShowInner())
        {
            AddFlagged(lines, *piece.GetInner(), specialCut, false);
            AddAll(lines, *piece.GetCharLabel());
        }
        if (task->IsShowGarment())
            AddAll(lines, *piece.GetCharGarment());
        if (task->IsShowMaterial())
            AddAll(lines, *piece.GetCharMaterial());
        if (task->IsShowName())
            AddAll(lines, *piece.GetCharName());
        if (task->IsShowSize())
            AddAll(lines, *piece.GetCharSize());
        if (task->IsShowGrain())
            AddAll(lines, *piece.GetDirect());
        if (task->IsShowShrink())
            AddAll(lines, *piece.GetCharShrink());
        AddDevice(lines, resolution, drawing);

        if (m_mode)
        {
            std::vector<const CPolylineFBase*> cuts;
            if (specialCut)
                AddFlagged(cuts, *piece.GetFlag(), true, true);
            // The knife follows the sew line with cut-sew, and the frame otherwise.
            const CPolylineFBase outline = Joined(cutSew ? *piece.GetSew() : *piece.GetFrame());
            cuts.push_back(&outline);
            if (task->IsShowInner() && specialCut)
                AddFlagged(cuts, *piece.GetInner(), true, true);
            AddDevice(cuts, resolution, cutting);
        }
    }
    pieces.Clear();

    // The marker's length and width are in meters and become centimeters here. Edge lines beyond
    // the length are skipped.
    const float length = marker->GetMarkLength() * 100;
    const int across = CmToDeviceUnits(marker->GetWidth() * 100, resolution);
    for (int i = 0; i < marker->GetEdgeLineCount(); ++i)
    {
        const float t = marker->GetEdgeLine(i);
        if (t > length)
            continue;
        const int x = CmToDeviceUnits(t, resolution);
        // MakeDash gets the lengths 1.5 cm and 0.3 cm in device units; at resolution 1016 these
        // are 600 and 120.
        Segment(x, 0, x, across)
            .MakeDash(1, &drawing, RoundToInt(float(resolution) * 0.5905512f), RoundToInt(float(resolution) * 0.11811024f));
    }

    // Drawn lines use pen 1 in plot mode and the configured draw pen in cut-draw mode. Cut lines
    // get the knife pen plus 100.
    const int drawPen = m_mode && cutConfig ? cutConfig->m_nDrawPen : 1;
    drawing.SetPenNo(drawPen);
    if (m_mode && cutConfig)
        cutting.SetPenNo(cutConfig->m_nKnifePen + 100);
    // Drawn lines come before cut lines in the output.
    out->Append(drawing);
    out->Append(cutting);

    float cloth = marker->GetWidth() * 100;
    // Scales only when the width entered is positive, differs from the marker's by at least
    // 0.00001 and the marker's width is positive. For example, a marker 1.50 m wide fitted to 1.60
    // gives a = 1.0667: the width across is multiplied by a, the length only with Adjust length,
    // and the box becomes 160 cm wide.
    if (m_fitWidth && m_fitWidth->GetValue() && m_width)
    {
        const float v = CUnit::StringToFloat(m_width->GetValue());
        if (v > 0 && std::fabs(marker->GetWidth() - v) >= 0.00001f && marker->GetWidth() > 0)
        {
            cloth = v * 100;
            const float a = v / marker->GetWidth();
            out->Scale(m_adjustLength && m_adjustLength->GetValue() ? a : 1.0f, a);
        }
    }
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    // A marker without lines has its table box and information at 0.
    if (!out->GetBoundRect(minX, minY, maxX, maxY))
        minX = minY = maxX = maxY = 0;
    const int clothWidth = CmToDeviceUnits(cloth, resolution);
    // The box runs from the origin to the lines' farthest x along the marker, and across the
    // (possibly fitted) cloth width. It is inserted first.
    if (m_boundBox && m_boundBox->GetValue())
    {
        CPolylineI box;
        box.AddPoint(0, 0);
        box.AddPoint(maxX, 0);
        box.AddPoint(maxX, clothWidth);
        box.AddPoint(0, clothWidth);
        box.AddPoint(0, 0);
        box.SetPenNo(drawPen);
        out->InsertPolyline(0, box);
    }
    if (info)
    {
        // With infoOut the table goes there, at the origin. Otherwise it is placed 1 cm past the
        // lines' end and inserted in front of the output, keeping its own order.
        if (infoOut)
            BuildMarkInfo(marker, 0, 0, resolution, infoOut);
        else
        {
            CPolylineIArray table;
            BuildMarkInfo(marker, CmToDeviceUnits(1, resolution) + maxX, 0, resolution, &table);
            table.SetPenNo(drawPen);
            for (int i = 0; i < table.GetCount(); ++i)
                out->InsertPolyline(i, *table.GetPolyline(i));
        }
    }
    // Turning and mirroring come last, so they apply to everything in out, box and table included,
    // but not to infoOut.
    if (rotate90)
        out->Rotate(90);
    if (vertMirror)
        out->Mirror();
    return true;
}

std::vector<std::pair<wxString, wxString>> CPlotMarkDlg::MarkInfoRows(COneMark* marker)
{
    if (!marker)
        return {};
    CMarkApp* app = App();
    const CDBM* dbm = app ? app->GetDBM() : nullptr;
    // The comment needs the checkbox both enabled and ticked; without a checkbox, IsCommentOn
    // decides.
    const bool commentOn = m_comment ? m_comment->IsEnabled() && m_comment->GetValue() : IsCommentOn();
    const wxString comment = commentOn && dbm ? dbm->MarkComment : wxString();

    CMarkData* task = app ? app->GetMarkDataManage().GetMarkData() : nullptr;
    int totalSet = 0;
    std::vector<std::pair<wxString, int>> sizes;
    // Sets are totalled and merged by size. For example, table rows M:2, L:1 and M:3 give a total
    // of 6 and a distribution "M:5 L:1" in sizes as shown. Sizes with 0 sets stay out of the
    // distribution.
    for (int i = 0; task && i < task->GetTableCount(); ++i)
    {
        const MARKTABLE* row = task->GetTable(i);
        totalSet += row->sets;
        bool found = false;
        for (auto& size : sizes)
            if (size.first == row->size)
            {
                size.second += row->sets;
                found = true;
            }
        if (!found)
            sizes.emplace_back(row->size, row->sets);
    }
    wxString dist;
    for (const auto& size : sizes)
        if (size.second != 0)
            dist += (dist.empty() ? wxString() : wxString(wxS(" "))) + wxString::Format(wxS("%s:%d"), CMarkData::ShownSize(size.first), size.second);

    // The task file's name without its folder and extension.
    const wxString file = app ? wxFileName(app->GetMarkDataManage().GetFile()).GetName() : wxString();
    const wxString cm = _("CM");
    std::vector<std::pair<wxString, wxString>> rows = {
        {_("Garment"), file},
        {_("UseMat"), CPiece::ShownMaterial(marker->GetCloth())},
        {_("MarkWidth"), wxString::Format(wxS("%.2f%s"), marker->GetWidth() * 100, cm)},
        {_("TotalSet"), wxString::Format(wxS("%d"), totalSet)},
        {_("DistSet"), dist},
        {_("MarkeCount"), wxString::Format(wxS("%d"), marker->GetMarkPieceCount())},
        {_("LeaveCount"), wxString::Format(wxS("%d"), marker->GetLeavePieceCount())},
        {_("Shrink"), wxString::Format(_("W:%.1f%% B:%.1f%%"), marker->GetWarpwise() * 100, marker->GetBroadwise() * 100)},
        {_("MarkLen"), wxString::Format(wxS("%.2f%s"), marker->GetMarkLength() * 100, cm)},
        {_("UseRate"), wxString::Format(wxS("%.2f%%"), marker->GetUseRate() * 100)},
    };
    if (!comment.empty())
        rows.emplace_back(_("Comment"), comment);
    return rows;
}

// Draws a two-column table, each column 1 cm wide, with one row per caption and value. Each row is
// as tall as its taller text plus a 0.3 cm margin above and below, and each text is centered in
// its cell. It ends with the bottom line and three vertical lines at 0, 1 and 2 cm.
void CPlotMarkDlg::BuildMarkInfo(COneMark* marker, int x0, int y0, int resolution, CPolylineIArray* out)
{
    if (!marker || !out)
        return;
    const int margin = RoundToInt(float(resolution) * 0.11811024f);
    const int column = CmToDeviceUnits(1, resolution);
    const std::vector<std::pair<wxString, wxString>> rows = MarkInfoRows(marker);
    int j = 0;
    for (const auto& row : rows)
    {
        out->AddPolyline(Segment(x0, y0 + j, x0 + 2 * column, y0 + j));
        CPolylineIArray label, value;
        int lx1, ly1, lx2, ly2, vx1, vy1, vx2, vy2;
        TextLines(row.first, resolution, label, lx1, ly1, lx2, ly2);
        TextLines(row.second, resolution, value, vx1, vy1, vx2, vy2);
        // The +1 counts both ends of the inclusive bounds.
        const int height = std::max(ly2 - ly1 + 1, vy2 - vy1 + 1) + 2 * margin;
        label.Offset(column / 2 + x0 - (lx1 + lx2) / 2, height / 2 + j + y0 - (ly1 + ly2) / 2);
        value.Offset(column / 2 + column + x0 - (vx1 + vx2) / 2, height / 2 + j + y0 - (vy1 + vy2) / 2);
        out->Append(label);
        out->Append(value);
        j += height;
    }
    out->AddPolyline(Segment(x0, y0 + j, x0 + 2 * column, y0 + j));
    for (int k = 0; k < 3; ++k)
        out->AddPolyline(Segment(x0 + k * column, y0, x0 + k * column, y0 + j));
}

// The dashes are 1 cm and the gaps 0.5 cm, and no dash ends past height - 1. For example, at
// resolution 1016 (dash 400, gap 200) with height 1000, the dashes are 0-400 and 600-999, and the
// next start, 1199, ends the loop.
void CPlotMarkDlg::AddSplitLine(CPolylineIArray* out, int x, int height, int resolution)
{
    const int dash = CmToDeviceUnits(1, resolution);
    const int gap = RoundToInt(float(resolution) * 0.19685039f);
    const SCROLLCUTCONFIG* cutConfig = m_mode ? GetScrollCut() : nullptr;
    const int pen = m_mode && cutConfig ? cutConfig->m_nDrawPen : 1;
    for (int y = 0; y < height;)
    {
        const int end = std::min(y + dash, height - 1);
        CPolylineI line = Segment(x, y, x, end);
        line.SetPenNo(pen);
        out->AddPolyline(std::move(line));
        // A resolution too small for a gap would never move on.
        y = std::max(end + gap, y + 1);
    }
}
