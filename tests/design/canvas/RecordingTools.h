#pragma once

#include <string>
#include <vector>

#include "design/canvas/ToolBase.h"

// Tools that write down what reaches them, for the cases of the tool
// manager and the canvas. Each instance has a serial number, so that a
// fresh instance is told from a kept one.
class CRecordingTool : public CToolBase
{
    wxDECLARE_DYNAMIC_CLASS(CRecordingTool);

public:
    CRecordingTool();
    ~CRecordingTool() override;

    void OnLButtonDown(wxMouseEvent& event) override;
    void OnLButtonUp(wxMouseEvent& event) override;
    void OnRButtonDown(wxMouseEvent& event) override;
    void OnRButtonUp(wxMouseEvent& event) override;
    void OnMouseMove(wxMouseEvent& event) override;
    void OnMouseWheel(wxMouseEvent& event) override;
    // Esc resets; every key is written down.
    void OnKeyDown(wxKeyEvent& event) override;
    void DrawOverlay() override;
    void Reset() override;

    // A left press leaves the tool busy, as a started stroke does.
    int serial;
    static std::vector<std::string> log;
    static int made;
    // Whether the option bar was still held when the tool was deleted.
    static bool deletedWithBar;
    // Draws a blue square of 20 x 20 drawing units at the origin.
    static bool drawOverlay;
};

// A one-shot command.
class CRecordingCommand : public CToolBase
{
    wxDECLARE_DYNAMIC_CLASS(CRecordingCommand);

public:
    bool IsCommand() override { return true; }
    void Execute() override;
};
