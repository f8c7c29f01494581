#pragma once

#include "design/tools/ToolPickLineBase.h"

// Line colour (command 10122): the objects picked with clicks and boxes
// take the colour chosen in the colour dialog on the right press (step 80:
// uint32 colour 0x00BBGGRR, int32 n, n object ids). Cancel records nothing;
// the right press always resets.
class CToolLineColor : public CToolPickLineBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolLineColor);

public:
    static constexpr int ToolId = 10122;
    static constexpr int StepLineColor = 80;

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void OnRButtonDown(wxMouseEvent& event) override;
};

// A colour as the stored colour value: red in the low byte, then green,
// then blue (0x00BBGGRR), whatever order the toolkit keeps it in.
uint32_t ColourValueOf(const wxColour& colour);
