/*
 * Keeps the canvas's single current tool and forwards the canvas's mouse and key events to it.
 * SetTool makes a trial object from the class only to ask IsCommand. A command tool runs once and
 * is deleted while the current tool is just reset; any other class replaces the current tool
 * unless the id matches. Space swaps to the zoom tool and back through the remembered class and
 * id, and the arrow keys pan before any tool sees them.
 */
#include "design/canvas/ToolManage.h"

#include "design/canvas/DesignWnd.h"
#include "design/canvas/ToolBase.h"
#include "design/tools/ToolZoom.h"

CToolManage::CToolManage(CDesignWnd* canvas, wxToolBar* optionBar) : m_canvas(canvas), m_optionBar(optionBar)
{
}

CToolManage::~CToolManage()
{
    DeleteTool();
}

void CToolManage::DeleteTool()
{
    // m_tool is cleared before Reset and delete, so anything reached while the tool goes finds no
    // current tool.
    if (!m_tool)
        return;
    CToolBase* tool = m_tool;
    m_tool = nullptr;
    tool->Reset();
    delete tool;
}

void CToolManage::ForgetOptionBar()
{
    m_optionBar = nullptr;
    if (m_tool)
        m_tool->ForgetOptionBar();
}

void CToolManage::SetTool(int id, wxClassInfo* toolClass)
{
    // A class not derived from CToolBase counts as none, which below deletes the current tool and
    // leaves none current.
    if (toolClass && !toolClass->IsKindOf(CLASSINFO(CToolBase)))
        toolClass = nullptr;
    if (toolClass)
    {
        CToolBase* trial = static_cast<CToolBase*>(toolClass->CreateObject());
        if (trial && trial->IsCommand())
        {
            if (m_tool)
                m_tool->Reset();
            // The command tool begins with a null option bar; the current tool stays and keeps its
            // bar.
            trial->Begin(id, m_canvas, nullptr);
            trial->Execute();
            delete trial;
            PlayMenuSound();
            FocusCanvas();
            return;
        }
        delete trial;
    }
    // Compared by id alone. The trial made above for a non-command class is already deleted, and a
    // fresh object is made only when the tool changes.
    if (m_tool && m_tool->GetToolId() == id)
    {
        FocusCanvas();
        return;
    }
    DeleteTool();
    if (!toolClass)
        return;
    m_tool = static_cast<CToolBase*>(toolClass->CreateObject());
    if (!m_tool)
        return;
    m_tool->Begin(id, m_canvas, m_optionBar);
    PlayMenuSound();
}

void CToolManage::ResetTool()
{
    if (m_tool)
        m_tool->Reset();
}

void CToolManage::OnUpdateUI(wxUpdateUIEvent& event)
{
    if (m_tool)
        m_tool->OnUpdateUI(event);
}

void CToolManage::OnLButtonDown(wxMouseEvent& event)
{
    if (m_canvas)
    {
        // Capturing on the left press keeps the release coming to the canvas when the pointer
        // leaves it. The release handler gives capture back before its chord check, so capture
        // always ends.
        if (!m_canvas->HasCapture())
            m_canvas->CaptureMouse();
        m_canvas->SetFocus();
    }
    // A left press while the right button is held is not passed on, and the other button handlers
    // do the same, so a tool sees one button at a time.
    if (event.ButtonIsDown(wxMOUSE_BTN_RIGHT))
        return;
    if (m_tool)
        m_tool->OnLButtonDown(event);
}

void CToolManage::OnLButtonUp(wxMouseEvent& event)
{
    if (m_canvas && m_canvas->HasCapture())
        m_canvas->ReleaseMouse();
    if (event.ButtonIsDown(wxMOUSE_BTN_RIGHT))
        return;
    if (m_tool)
        m_tool->OnLButtonUp(event);
}

void CToolManage::OnLButtonDClick(wxMouseEvent& event)
{
    if (m_tool)
        m_tool->OnLButtonDClick(event);
}

void CToolManage::OnRButtonDown(wxMouseEvent& event)
{
    FocusCanvas();
    if (event.ButtonIsDown(wxMOUSE_BTN_LEFT))
        return;
    if (m_tool)
        m_tool->OnRButtonDown(event);
}

void CToolManage::OnRButtonUp(wxMouseEvent& event)
{
    if (event.ButtonIsDown(wxMOUSE_BTN_LEFT))
        return;
    if (m_tool)
        m_tool->OnRButtonUp(event);
}

void CToolManage::OnRButtonDClick(wxMouseEvent& event)
{
    if (m_tool)
        m_tool->OnRButtonDClick(event);
}

void CToolManage::OnMouseMove(wxMouseEvent& event)
{
    if (m_tool)
        m_tool->OnMouseMove(event);
}

void CToolManage::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_SPACE)
    {
        if (!m_tool)
        {
            m_rememberedClass = nullptr;
            m_rememberedId = 0;
            return;
        }
        // Example: with tool id 500 current, Space remembers its class and 500 and selects zoom.
        // The next Space finds the zoom tool, clears the memory and selects 500 again. A current
        // id of 0 is never remembered.
        const int current = m_tool->GetToolId();
        if (current != ZoomToolId && current != 0)
        {
            m_rememberedClass = m_tool->GetClassInfo();
            m_rememberedId = current;
            SetTool(ZoomToolId, CLASSINFO(CToolZoom));
            if (m_canvas)
                m_canvas->Render(false);
        }
        else if (m_rememberedClass)
        {
            wxClassInfo* remembered = m_rememberedClass;
            const int id = m_rememberedId;
            m_rememberedClass = nullptr;
            m_rememberedId = 0;
            SetTool(id, remembered);
            if (m_canvas)
                m_canvas->Render(false);
        }
        return;
    }
    if (key == WXK_LEFT || key == WXK_UP || key == WXK_RIGHT || key == WXK_DOWN)
    {
        if (!m_canvas)
            return;
        // The step scales with GetZoom: at zoom 2 one press moves the pan by 40. Up raises y and
        // Down lowers it.
        const float step = ArrowStep * m_canvas->GetZoom();
        float x = m_canvas->GetPanX(), y = m_canvas->GetPanY();
        if (key == WXK_LEFT)
            x -= step;
        else if (key == WXK_RIGHT)
            x += step;
        else if (key == WXK_UP)
            y += step;
        else
            y -= step;
        m_canvas->SetPan(x, y);
        m_canvas->Render(false);
        return;
    }
    if (m_tool)
        m_tool->OnKeyDown(event);
}

void CToolManage::OnKeyUp(wxKeyEvent& event)
{
    if (m_tool)
        m_tool->OnKeyUp(event);
}

void CToolManage::DrawOverlay()
{
    if (m_tool)
        m_tool->DrawOverlay();
}

bool CToolManage::IsToolBusy() const
{
    return m_tool && m_tool->IsBusy();
}

void CToolManage::PlayMenuSound()
{
    m_sound.Play();
}

void CToolManage::FocusCanvas()
{
    if (m_canvas)
        m_canvas->SetFocus();
}
