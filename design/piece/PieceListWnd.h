#pragma once

#include <wx/window.h>

class CDesignWnd;

// The strip of piece previews of the tool panel. For now an empty window
// with the operations the panel calls; it shows no pieces and has no pages.
class CPieceListWnd : public wxWindow
{
public:
    CPieceListWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0);

    void SetCanvas(CDesignWnd* canvas) { m_canvas = canvas; }
    CDesignWnd* GetCanvas() const { return m_canvas; }
    // The material whose pieces are shown; empty for every material.
    void SetMaterial(const wxString& material) { m_material = material; }
    const wxString& GetMaterial() const { return m_material; }
    bool CanPageBack() const { return false; }
    bool CanPageForward() const { return false; }
    void PageBack() {}
    void PageForward() {}
    int GetPage() const { return 0; }
    int GetPageCount() const { return 0; }

private:
    CDesignWnd* m_canvas = nullptr;
    wxString m_material;
};
