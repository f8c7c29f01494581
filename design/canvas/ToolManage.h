#pragma once

#include <wx/event.h>

#include "shell/MenuSound.h"

class CDesignWnd;
class CToolBase;
class wxClassInfo;
class wxToolBar;

// The one current tool of the design canvas: makes tools from their class
// when a tool command arrives, runs one-shot command tools, routes the
// canvas's mouse and key events to the current tool, and handles Space
// (to the zoom tool and back) and the arrow keys (pan) whatever the tool.
class CToolManage
{
public:
    // The zoom tool's command id.
    static constexpr int ZoomToolId = 10375;
    // An arrow press pans by this many drawing units at every zoom.
    static constexpr float ArrowStep = 20.0f;

    CToolManage(CDesignWnd* canvas, wxToolBar* optionBar);
    virtual ~CToolManage();
    CToolManage(const CToolManage&) = delete;
    CToolManage& operator=(const CToolManage&) = delete;

    // Resets and deletes the current tool; none is current afterwards.
    void DeleteTool();
    // Selects the tool of the class under the id, or runs it once when it
    // is a command tool. A null class (an id without a tool) leaves no tool
    // current; the same id as the current tool's keeps that tool.
    void SetTool(int id, wxClassInfo* toolClass);
    // Reset of the current tool.
    void ResetTool();
    void OnUpdateUI(wxUpdateUIEvent& event);

    void OnLButtonDown(wxMouseEvent& event);
    void OnLButtonUp(wxMouseEvent& event);
    void OnLButtonDClick(wxMouseEvent& event);
    void OnRButtonDown(wxMouseEvent& event);
    void OnRButtonUp(wxMouseEvent& event);
    void OnRButtonDClick(wxMouseEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);

    // The current tool's temporary graphics.
    void DrawOverlay();
    bool IsToolBusy() const;

    CToolBase* GetTool() const { return m_tool; }
    wxToolBar* GetOptionBar() const { return m_optionBar; }
    // The option bar goes with its window: no tool touches it any more.
    void ForgetOptionBar();

private:
    void PlayMenuSound();
    void FocusCanvas();

    CDesignWnd* m_canvas;
    wxToolBar* m_optionBar;
    CToolBase* m_tool = nullptr;
    wxClassInfo* m_rememberedClass = nullptr;
    int m_rememberedId = 0;
    CMenuSound m_sound;
};
