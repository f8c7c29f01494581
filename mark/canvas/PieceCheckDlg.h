#pragma once

#include <functional>

#include <wx/dialog.h>

class CMarkWnd;
class COneMark;
class CPieceData;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

// What the two marker checks share: a list of findings, the count box below
// it and a close button, the dialog at the top right of the display; and
// the highlight of a selected row on the canvas: the pieces drawn in grey
// with a red text into the canvas's overlay, the view zoomed onto them.
class CPieceCheckDlg : public wxDialog
{
    wxDECLARE_ABSTRACT_CLASS(CPieceCheckDlg);
    wxDECLARE_EVENT_TABLE();

public:
    // A list column: its title (translated) and width.
    struct Column
    {
        const char* title;
        int width;
    };

    wxListCtrl* GetList() const { return m_list; }
    wxTextCtrl* GetCountBox() const { return m_count; }

    // The close button: the modal loop ends with wxID_CANCEL.
    void OnClose(wxCommandEvent& event);

protected:
    CPieceCheckDlg() = default;
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                long style, wxWindowID listId, wxWindowID countId, const Column (&columns)[3]);

    // A row of three texts appended; the count box shows the rows.
    void AddRow(const wxString& a, const wxString& b, const wxString& c);
    // The canvas's overlay compiled anew: the pieces (either may be null)
    // in grey, then label in red; the view zoomed onto the pieces' boxes
    // grown by 2 cm. Nothing without a canvas, a marker or its task.
    void Highlight(CPieceData* a, CPieceData* b, const std::function<void()>& label);

    // The height of the labels (cm).
    static constexpr float LabelHeight = 2;

    wxListCtrl* m_list = nullptr;
    wxTextCtrl* m_count = nullptr;
    CMarkWnd* m_canvas = nullptr;
    COneMark* m_marker = nullptr;
};
