#pragma once

#include <vector>

#include "mark/canvas/PieceCheckDlg.h"

// One listed overlap: two placed pieces, or the cloth's edge (null) and a
// piece, how deep they run into each other (cm) and the deepest point the
// check found on each.
struct OVERLAPPAIR
{
    CPieceData* pieceA = nullptr;
    CPieceData* pieceB = nullptr;
    float depth = 0;
    float ax = 0, ay = 0;
    float bx = 0, by = 0;
};

// "Check overlap": every pair of placed pieces of a marker that overlap,
// and every piece over the cloth's edge, with the depth in millimetres.
// Selecting a row shows the two pieces on the canvas.
class CPieceOverlapCheckDlg : public CPieceCheckDlg
{
    wxDECLARE_DYNAMIC_CLASS(CPieceOverlapCheckDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID_DIALOG = 10425,
        ID_LIST = 10426,
        ID_COUNT = 10427
    };

    CPieceOverlapCheckDlg() = default;
    CPieceOverlapCheckDlg(wxWindow* parent, int id, const wxString& title, const wxPoint& position,
                          const wxSize& size, long style);

    // Finds the overlaps of the marker's placed pieces and fills the list.
    // The marker is not changed.
    void CheckOverlaps(CMarkWnd* canvas, COneMark* marker);
    // Keeps the deepest record of each pair of pieces.
    void AddOverlap(const OVERLAPPAIR& pair) { AddOverlap(m_pairs, pair); }
    static void AddOverlap(std::vector<OVERLAPPAIR>& pairs, const OVERLAPPAIR& pair);
    // The overlaps of the marker's placed pieces with each other and with
    // the cloth's edge, the deepest of each pair, in the order found.
    static void FindOverlaps(COneMark* marker, std::vector<OVERLAPPAIR>& pairs);
    const std::vector<OVERLAPPAIR>& GetOverlaps() const { return m_pairs; }

    void OnItemSelected(wxListEvent& event);
    // The depth's text in the current colour, 2 cm high, centred on the
    // model point.
    void DrawOverlapLabel(float x, float y, float millimetres);

private:
    std::vector<OVERLAPPAIR> m_pairs;
};
