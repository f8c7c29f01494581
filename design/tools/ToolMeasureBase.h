#pragma once

#include <utility>

#include <wx/intl.h>

#include "design/tools/ToolPressBase.h"

// What the five measuring tools share: the measure group's bar and button,
// Esc resetting a measurement half made, their cursor and tip, and the
// measuring dialog each opens on the canvas. The tools record nothing;
// their dialogs may.
class CToolMeasureBase : public CToolPressBase
{
    wxDECLARE_ABSTRACT_CLASS(CToolMeasureBase);

public:
    void ShowOptionBar() override;
    // Esc resets while the tool is busy; every other key is ignored.
    void OnKeyDown(wxKeyEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;

protected:
    // CToolBase's set-up, then, with a canvas, the cursor and the tip.
    void SetupTool(int id, CDesignWnd* canvas, wxToolBar* optionBar, const wxString& cursor, const wxString& tip);

    // The dialog of the tool, made on the canvas with its own id, the title,
    // 400 x 300 and resizable, handed what was measured through Measure and
    // shown modally; whatever it returns.
    template <class Dialog, class... Args> void ShowDialog(const wxString& title, Args&&... args)
    {
        Dialog dialog(m_canvas, Dialog::ID, title, wxDefaultPosition, wxSize(400, 300),
                      Dialog::Style);
        dialog.Measure(m_canvas, std::forward<Args>(args)...);
        dialog.ShowModal();
    }
};
