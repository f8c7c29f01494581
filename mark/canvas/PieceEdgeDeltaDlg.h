#pragma once

#include <wx/dialog.h>

class COneMark;
class CPieceData;

// The edge deltas of a piece on a marker: extra clearance along chosen
// outline edges.
//
// A stand-in that shows only a Quit button and changes nothing; the dialog
// proper replaces this pair of files.
class CPieceEdgeDeltaDlg : public wxDialog
{
public:
    CPieceEdgeDeltaDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                       const wxSize& size, long style);

    // The piece (the task's preview) and the marker whose deltas are edited.
    bool SetPiece(CPieceData* piece, COneMark* mark);
    CPieceData* GetPiece() const { return m_piece; }

private:
    CPieceData* m_piece = nullptr;
    COneMark* m_mark = nullptr;
};
