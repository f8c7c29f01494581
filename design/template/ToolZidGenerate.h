#pragma once

#include "design/tools/ToolPickLineBase.h"

class CStepPayload;
class CTemplateDlg;

// Template generate (command 50018): a right click on a piece, or anywhere
// after free lines were collected with clicks and boxes (each toggles what
// it touches), opens the template dialog and records step 102 "Generate
// template" on OK; the step's command builds the template. A right click on
// a template opens its properties instead. Busy while lines are collected;
// Esc lets them go.
class CToolZidGenerate : public CToolPickLineBase
{
    wxDECLARE_DYNAMIC_CLASS(CToolZidGenerate);

public:
    static constexpr int ToolId = 50018;
    static constexpr int StepGenerateTemplate = 102;

    void Setup(int id, CDesignWnd* canvas, wxToolBar* optionBar) override;
    void ShowOptionBar() override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnUpdateUI(wxUpdateUIEvent& event) override;

private:
    void GenerateFromSelection(bool innerOnly);
    void GenerateFromPiece(const wxMouseEvent& event);
    // The name and the outline's parameters, before the source.
    static void WriteShape(CStepPayload& payload, const CTemplateDlg& dialog);
    // The texts and the corners, after the source.
    static void WriteTexts(CStepPayload& payload, const CTemplateDlg& dialog);
    void Record(CStepPayload& payload);
};
