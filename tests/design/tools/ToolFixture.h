#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <X11/keysym.h>
#include <wx/event.h>

#include "design/app/MainFrame.h"
#include "design/canvas/DesignPanel.h"
#include "design/canvas/DesignWnd.h"
#include "design/canvas/ToolManage.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PtGenMethod.h"
#include "tests/design/app/AppFixture.h"
#include "tests/garvel/history/HistoryFixture.h"
#include "tests/mark/output/XInput.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"

class StepReader;

// The canvas tools as a user works them: the program's own main window on
// the case's display, a parametric garment of the sizes S, M (the base) and
// L in centimetres, and the real pointer and keyboard through the X server.
//
// How a tool test uses it:
//     class ToolPenTest : public ToolTest {};
//     TEST_F(ToolPenTest, TwoClicksAndARightClickDrawALine)
//     {
//         Open({{2, Steps::Line(0, 0, 10, 0)}});   // steps of the drawing (optional)
//         SelectTool(10054);                        // as the design bar's button
//         Mark();
//         Click(0, 5);                              // model coordinates
//         Click(10, 5);
//         Click(20, 20, Right);
//         std::vector<Step> steps = StepsSinceMark();
//         ASSERT_EQ(steps.size(), 1u);
//         StepReader r = steps[0].Read();
//         CPtGenMethod a = r.Method(), b = r.Method();
//         EXPECT_TRUE(r.AtEnd());
//     }
// Every pointer and key action waits until the canvas (or, for keys, the
// window with the focus) has handled what the X server made of it, dialogs
// it opened included: drive a dialog with a ModalDialogDriver made before
// the action. Message boxes are recorded (and answered OK unless the case
// queues answers) in `messages`. Shift and Ctrl are held as real keys
// (Hold / LetGo), so tools that read the keyboard state see them.
// A click at the spot of the click before waits out the double-click time,
// so that every click is a press and a release, never a double click.
class ToolTest : public AppTest
{
public:
    enum MouseButton
    {
        Left = 1,
        Right = 3
    };

    // One recorded step: its type and payload bytes.
    struct Step
    {
        int type = 0;
        std::string data;
        StepReader Read() const;
    };

protected:
    // The view every case starts from: this zoom, and the model origin this
    // many display millimetres from the canvas's lower-left corner.
    static constexpr float Zoom = 0.5f;
    static constexpr float PanX = 60.0f;
    static constexpr float PanY = 60.0f;
    // The main window's fixed size, so the canvas's client size is the same
    // in every case.
    static constexpr int FrameWidth = 1024;
    static constexpr int FrameHeight = 768;

    ToolTest();
    ~ToolTest() override;
    void SetUp() override;
    void TearDown() override;

    // Opens a new garment with these steps recorded (and every size made),
    // as File > Open opens it; the view fixed; the zoom tool current.
    // prepare, when given, sets the new garment up (its size table, say)
    // before the steps are recorded.
    void Open(const std::vector<std::pair<int, std::string>>& steps = {},
              const std::function<void(CGarment&)>& prepare = nullptr);
    // Takes up the canvas of the garment the main window has open (after
    // Open, or after File > New or Open as the user gives them), with the
    // view fixed.
    void TakeCanvas();
    // The tool of that command id made current as its design-bar button
    // makes it; the current tool.
    CToolBase* SelectTool(int id);
    template <class T> T* Tool() const
    {
        return dynamic_cast<T*>(m_canvas->GetToolManage()->GetTool());
    }
    // The id of the object at model (x, y), within half a unit; -1 (and the
    // case failed) when there is none.
    int IdAt(float x, float y) const;

    // ---- pointer, at model coordinates or window pixels of the canvas
    wxPoint At(float x, float y) const;
    void MoveTo(float x, float y) { MoveToPixel(At(x, y)); }
    void MoveToPixel(wxPoint p);
    void Press(int button = Left);
    void Release(int button = Left);
    // Move, press and release.
    void Click(float x, float y, int button = Left) { ClickPixel(At(x, y), button); }
    void ClickPixel(wxPoint p, int button = Left);
    // A click, then the double-click event it would make with a second
    // press.
    void DoubleClick(float x, float y) { DoubleClickPixel(At(x, y)); }
    void DoubleClickPixel(wxPoint p);
    // Pressed at one place, moved and released at the other.
    void Drag(float x1, float y1, float x2, float y2) { DragPixels(At(x1, y1), At(x2, y2)); }
    void DragPixels(wxPoint from, wxPoint to);

    // ---- keys (X11 key symbols)
    void Key(unsigned long sym);
    void Hold(unsigned long sym);
    void LetGo(unsigned long sym);

    // ---- option bar and catch strip
    void SetInputs(const wxString& first, const wxString& second = wxString());
    void SetCatchText(const wxString& text);

    // ---- what the screen shows
    // Whether a pixel within radius of the window position shows the
    // colour (0x00BBGGRR), each channel within 8. A tool's temporary marks
    // last until the next repaint: after a click that moves the keyboard
    // focus, Settle before the move whose marks are read.
    bool ShowsNear(wxPoint p, uint32_t colour, int radius = 2) const;

    // How many dialogs were shown since the case opened its garment.
    int DialogsShown() const;

    // ---- steps
    // Remembers how many steps the history holds.
    void Mark();
    // The steps recorded since the mark, in order.
    std::vector<Step> StepsSinceMark() const;

    // Runs the event loop until nothing more is pending.
    static void Settle() { Run(0.1); }

    CMainFrame* m_frame = nullptr;
    CDesignPanel* m_panel = nullptr;
    CDesignWnd* m_canvas = nullptr;
    std::unique_ptr<MessageBoxRecorder> messages;
    // Set before SetUp: the program folder has the rendered pictures and
    // cursors, as beside the program, in place of the start movie alone.
    bool builtPictures = false;

private:
    class Watch;
    // Sends the X event, then waits until the watch saw what it expects.
    void Await(const std::function<void()>& send, wxEventType type, wxPoint at);

    std::unique_ptr<XInput> m_x;
    std::unique_ptr<Watch> m_watch;
    int m_mark = 0;
    wxPoint m_lastPress{-100, -100};
    wxLongLong m_lastPressTime = 0;
};

// Reads a step's payload field by field as the tools write it; a field
// that is not there fails the case and reads as empty.
class StepReader
{
public:
    explicit StepReader(const std::string& data);
    int32_t Int();
    float Float();
    bool Boolean(); // not Bool, which Xlib defines as a macro
    wxString Text();
    CPtGenMethod Method();
    CGrid Grid();
    bool AtEnd() const { return m_file.IsEOF(); }

private:
    CMemFile m_file;
};
