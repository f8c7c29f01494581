/*
 * Fills the rotate-check list. CheckRotations walks every method of every mark-info record and
 * keeps the placed pieces whose turn lies away from a multiple of 45 degrees, one entry per piece.
 * The list rows follow m_rotations by index, so OnItemSelected maps a selected row straight back
 * to its piece and passes it to Highlight with a label at the centre of its box. The canvas and
 * marker pointers are kept for those later selections.
 */
#include "mark/canvas/PieceRotateCheckDlg.h"

#include <cmath>

#include <wx/busyinfo.h>
#include <wx/listctrl.h>

#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceMarkInfo.h"
#include "mark/canvas/MarkWnd.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPieceRotateCheckDlg, CPieceCheckDlg);

wxBEGIN_EVENT_TABLE(CPieceRotateCheckDlg, CPieceCheckDlg)
    EVT_LIST_ITEM_SELECTED(CPieceRotateCheckDlg::ID_LIST, CPieceRotateCheckDlg::OnItemSelected)
wxEND_EVENT_TABLE()

namespace {
// Smaller deviations are a multiple of 45 degrees.
constexpr double LeastDeviation = 0.001;
// Deviations are stored as whole millionths of a degree, truncated. For example, 7.5 becomes
// 7500000 and is shown as "7.50".
constexpr double Millionths = 1000000.0;
const CPieceCheckDlg::Column Columns[3] = {
    {wxTRANSLATE("Piece"), 80}, {wxTRANSLATE("Size"), 55}, {wxTRANSLATE("Angle1"), 65}};
} // namespace

CPieceRotateCheckDlg::CPieceRotateCheckDlg(wxWindow* parent, int id, const wxString& title, const wxPoint& position,
                                           const wxSize& size, long style)
{
    Create(parent, id, title, position, size, style, ID_LIST, ID_COUNT, Columns);
}

double CPieceRotateCheckDlg::Deviation(float angle)
{
    // For example, -100 becomes 100 and then r is 10, and since floor(10) is at most 22 the result
    // is 10. For 80, r is 35, so the result is 45 - 35 = 10. For r = 22.7, floor gives 22, so 22.7
    // is kept rather than 22.3.
    const double r = std::fmod(std::fabs(double(angle)), 45.0);
    return std::floor(r) <= 22 ? r : 45 - r;
}

void CPieceRotateCheckDlg::CheckRotations(CMarkWnd* canvas, COneMark* marker)
{
    m_canvas = canvas;
    m_marker = marker;
    m_rotations.clear();
    m_index.clear();
    if (!marker)
        return;
    {
        wxBusyInfo busy(_("Please wait, calculation..."), GetParent());
        for (int r = 0; r < marker->GetMarkInfoCount(); ++r)
        {
            const PIECEMARKINFO* record = marker->GetMarkInfo(r);
            for (int i = 0; record && i < int(record->methods.GetCount()); ++i)
            {
                const PIECEMARKMETHOD& method = record->methods[size_t(i)];
                // Methods marked waiting, and those without TurnFlag, are skipped.
                if (method.waiting || !(method.flags & PIECEMARKMETHOD::TurnFlag))
                    continue;
                const double deviation = Deviation(method.angle);
                if (deviation < LeastDeviation)
                    continue;
                CPieceData* piece = marker->GetPieceData(r, i, true);
                if (!piece)
                    continue;
                const int64_t value = int64_t(deviation * Millionths);
                const auto found = m_index.find(piece);
                // A piece met again keeps its first place in the list and takes the later
                // deviation.
                if (found != m_index.end())
                    m_rotations[found->second].second = value;
                else
                {
                    m_index.emplace(piece, m_rotations.size());
                    m_rotations.emplace_back(piece, value);
                }
            }
        }
    }
    // The list is rebuilt from empty and the count reset, so row n is always m_rotations[n].
    m_list->DeleteAllItems();
    m_count->SetValue(wxS("0"));
    for (const auto& entry : m_rotations)
        AddRow(entry.first->GetName(), CMarkData::ShownSize(entry.first->GetSize()),
               wxString::Format(wxS("%.2f"), double(entry.second) / Millionths));
}

void CPieceRotateCheckDlg::OnItemSelected(wxListEvent& event)
{
    const long row = event.GetIndex();
    if (row < 0 || size_t(row) >= m_rotations.size())
        return;
    CPieceData* piece = m_rotations[size_t(row)].first;
    const double deviation = double(m_rotations[size_t(row)].second) / Millionths;
    float x1, y1, x2, y2;
    // The label goes at the centre of the piece's bounding box.
    piece->GetBoundBox(x1, y1, x2, y2);
    Highlight(piece, nullptr, [&] {
        if (m_canvas)
            m_canvas->DrawTextCentred((x1 + x2) / 2, (y1 + y2) / 2,
                                      wxString::Format(wxS("%.2f"), deviation) + _("Degree"), LabelHeight);
    });
}
