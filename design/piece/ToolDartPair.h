#pragma once

#include "design/piece/ToolDartBase.h"

// The dart tools that take two picks, the second any other line or spline
// (frame dart, inner dart, dart hill): the two ids, -1 while not picked.
class CToolDartPair : public CToolDartBase
{
    wxDECLARE_ABSTRACT_CLASS(CToolDartPair);

public:
    // ResetDartPicks.
    void Reset() override;
    // Both picks deselected while they exist, both -1, not busy, the canvas
    // rendered (rebuilt when anything was deselected).
    void ResetDartPicks();

    int GetFirst() const { return m_first; }
    int GetSecond() const { return m_second; }

protected:
    // SetupDart, then nothing picked.
    void SetupPair(int id, CDesignWnd* canvas, wxToolBar* optionBar, const wxString& tip);
    // The first pick, when it qualifies, with the alternate highlight (the
    // tool busy); then any other line or spline, whose highlight is the
    // alternate one when secondAlternate; the canvas rendered (rebuilt when
    // something was picked). Whether something was picked.
    bool PickPair(const wxMouseEvent& release, const std::function<bool(CDataObj*)>& firstQualifies,
                  const std::function<bool(CDataObj*)>& secondQualifies, bool secondAlternate = false);
    bool HasBoth() const { return m_first >= 0 && m_second >= 0; }

    int m_first = -1;
    int m_second = -1;
};
