#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "mark/canvas/PieceCheckDlg.h"

// "Check rotate": every placed piece of a marker turned by an angle that is
// no multiple of 45 degrees, with its distance from the nearest one.
// Selecting a row shows the piece on the canvas.
class CPieceRotateCheckDlg : public CPieceCheckDlg
{
    wxDECLARE_DYNAMIC_CLASS(CPieceRotateCheckDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_DIALOG = 10428,
        ID_LIST = 10000,
        ID_COUNT = 10001
    };

    CPieceRotateCheckDlg() = default;
    CPieceRotateCheckDlg(wxWindow* parent, int id, const wxString& title, const wxPoint& position,
                         const wxSize& size, long style);

    // Finds the turned pieces of the marker and fills the list, in the
    // order of their placements. The marker is not changed.
    void CheckRotations(CMarkWnd* canvas, COneMark* marker);
    // The distance of a turn from the nearest multiple of 45 degrees.
    static double Deviation(float angle);

    void OnItemSelected(wxListEvent& event);

private:
    // The listed pieces with their deviations in millionths of a degree, in
    // the order first found; the index finds a piece's entry.
    std::vector<std::pair<CPieceData*, int64_t>> m_rotations;
    std::unordered_map<CPieceData*, size_t> m_index;
};
