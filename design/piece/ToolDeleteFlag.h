#pragma once

#include <wx/dynarray.h>

#include "design/tools/ToolPressBase.h"

// Deletes flags of every kind: clicks and rubber bands collect flags of
// the shown size (a listed flag picked again leaves the list), Delete
// records the delete-flags step for all of them and Esc lets them go. The
// listed flags are drawn highlighted.
//
// Made for the command id 50040 ("Delete flag" of the label group).
class CToolDeleteFlag : public CToolPressBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolDeleteFlag);

public:
    static constexpr int ToolId = 50040;
    static constexpr int DeleteFlagsStep = 92;

    void ShowOptionBar() override;
    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;
    void DrawOverlay() override;
    void Reset() override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    // The listed flags' indexes in the shown size's flag group, in the
    // order they were collected.
    const wxArrayInt& GetList() const { return m_list; }

private:
    // A list collected in another size than the one shown now is dropped.
    void DropListOfOtherSize();
    void Toggle(int index);

    wxArrayInt m_list;
    // The size the list belongs to.
    wxString m_size;
};
