#pragma once

#include "design/piece/ToolDartBase.h"

// Dart hill (50072): the two legs of a dart, the second of the first's
// piece when the first belongs to one; step 29 is recorded at the release
// of the second, without a dialog.
class CToolDartHill : public CToolDartBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolDartHill);

public:
    void OnLButtonUp(wxMouseEvent& event) override;
    void Reset() override;
    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;

    int GetFirst() const { return m_first; }
    int GetSecond() const { return m_second; }

private:
    int m_first = -1;
    int m_second = -1;
};
