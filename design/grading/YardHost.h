#pragma once

#include <wx/string.h>

class CGrid;
class wxUpdateUIEvent;

// What the grading dialog asks of the tool it works for. The dialog never
// changes a rule itself: it hands every change of the selected rules to its
// host, and without a host it only shows a rule.
class CYardHost
{
public:
    virtual ~CYardHost() = default;

    // The method (1-9) of every selected target's working rule.
    virtual void SetMethod(int method) = 0;
    virtual void MirrorHorz() = 0;
    virtual void MirrorVert() = 0;
    // The keyboard focus back on the canvas.
    virtual void FocusCanvas() = 0;
    // "Do Yard": the edited columns (and their texts) onto the selected
    // targets' rules, then the garment's rules set from them.
    virtual void ApplyYard(bool horzChanged, bool vertChanged, const wxString& x, const wxString& y,
                           const CGrid& table) = 0;
    virtual void DeleteSelectedYards() = 0;
    // Enabled only while there are targets.
    virtual void UpdateDeleteUI(wxUpdateUIEvent& event) = 0;
    // Insert mode on, until the tool ends it.
    virtual void BeginInsert() = 0;
    // The toggle shows the insert mode.
    virtual void UpdateInsertUI(wxUpdateUIEvent& event) = 0;
};
