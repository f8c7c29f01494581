#pragma once

#include <wx/dialog.h>

class COneMark;
class CPieceData;
class wxPaintEvent;
class wxSizeEvent;
class wxTextCtrl;

// The edge deltas of one piece on a marker: an extra clearance that the
// marker keeps along chosen edges of the piece's cutting outline. The user
// steps from edge to edge (the piece's frame polylines, one an edge), sees
// the current edge drawn again in green and its delta in centimetres, and
// stores, deletes or clears deltas. Every change goes into the marker's
// records at once; there is no OK, and Quit keeps what was done.
class CPieceEdgeDeltaDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CPieceEdgeDeltaDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID = 10432,
        ID_PREVIEW = 10433,
        ID_LINE = 10434,
        ID_BACK = 10435,
        ID_FORWARD = 10436,
        ID_DELTA = 10437,
        ID_ADD = 10438,
        ID_DELETE = 10439,
        ID_DELETE_ALL = 10440,
        ID_QUIT = 5006,
    };

    // For the class registry only: no window.
    CPieceEdgeDeltaDlg();
    CPieceEdgeDeltaDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                       const wxSize& size, long style);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                long style);

    // The piece (the task's preview of it) and the marker whose records are
    // edited, both owned by the task; set before ShowModal.
    void SetPiece(CPieceData* piece, COneMark* mark);
    CPieceData* GetPiece() const { return m_piece; }
    // The current edge, -1 before the first step and for a piece without
    // frame edges.
    int GetEdgeIndex() const { return m_edge; }
    wxWindow* GetPreview() const { return m_preview; }
    wxTextCtrl* GetDeltaBox() const { return m_delta; }

    void OnBackClick(wxCommandEvent& event);
    void OnForwardClick(wxCommandEvent& event);
    void OnAddClick(wxCommandEvent& event);
    void OnDeleteClick(wxCommandEvent& event);
    void OnDeleteAllClick(wxCommandEvent& event);
    void OnQuitClick(wxCommandEvent& event);
    void OnPreviewSize(wxSizeEvent& event);
    void OnPreviewPaint(wxPaintEvent& event);

private:
    void CreateControls();
    int EdgeCount() const;
    // The delta box and the picture after a step.
    void ShowEdge();

    wxWindow* m_preview = nullptr;
    wxTextCtrl* m_delta = nullptr;
    CPieceData* m_piece = nullptr;
    COneMark* m_mark = nullptr;
    int m_edge = -1;
};
