#pragma once

#include <string>
#include <vector>

#include <wx/toolbar.h>

#include "design/canvas/DesignPanel.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/Variant.h"
#include "tests/design/canvas/CanvasFixture.h"
#include "tests/design/canvas/RecordingTools.h"

// A tool whose option bar has the standard inputs: input 1 alone or both
// (as many as `inputs` says when it becomes active), or none.
class CInputTool : public CRecordingTool
{
    wxDECLARE_DYNAMIC_CLASS(CInputTool);

public:
    void ShowOptionBar() override;
    static int inputs;
};

// Presses keys as a keyboard does, through the X server (key symbols as
// X11/keysym.h names them).
class Keyboard
{
public:
    Keyboard();
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // The key with the modifiers held (such as XK_Control_L).
    void Press(unsigned long sym, const std::vector<unsigned long>& modifiers = {});
    // The key pressed (down) or let go.
    void Key(unsigned long sym, bool down);

private:
    void* m_display;
};

// The tool panel in a frame of its own, beside the canvas case's frame
// (which is hidden). The garment, when a case opens one, has the sizes S,
// M (the base) and L and the size table's placeholder.
class PanelTest : public CanvasTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes and shows the panel (after any "GUIFace.ini" a case writes).
    void MakePanel();
    // The garment opened as the main frame opens it.
    void Open(const std::vector<std::pair<int, std::string>>& steps = {});
    // The tool with inputs made current, with that many inputs.
    void InputBar(int inputs);

    // Row 0 of the table: each cell as "%g", "" for an empty one.
    static std::vector<std::string> Cells(const CGrid* grid);
    // Until the events are handled.
    static void Settle() { Run(0.15); }

    wxFrame* m_panelFrame = nullptr;
    CDesignPanel* panel = nullptr;
};
