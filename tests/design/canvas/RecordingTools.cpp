/*
 * Test tools that log each mouse, key, reset and deletion they receive to one shared static log.
 * The command logs its execution to the same log, so a case can read the combined order of tool
 * and command events. Each tool takes the next serial from a shared counter, and static flags
 * switch the overlay on and record whether an option bar was still held at deletion.
 */
#include "tests/design/canvas/RecordingTools.h"

#include <GL/gl.h>

wxIMPLEMENT_DYNAMIC_CLASS(CRecordingTool, CToolBase);
wxIMPLEMENT_DYNAMIC_CLASS(CRecordingCommand, CToolBase);

std::vector<std::string> CRecordingTool::log;
int CRecordingTool::made = 0;
bool CRecordingTool::deletedWithBar = false;
bool CRecordingTool::drawOverlay = false;

// Pre-increment, so the first tool gets serial 1 and each later one gets a higher number; made is
// never reset here.
CRecordingTool::CRecordingTool() : serial(++made) {}

CRecordingTool::~CRecordingTool()
{
    // Overwritten by each deletion, so the flag holds the state at the most recent deletion.
    deletedWithBar = GetOptionBar() != nullptr;
    log.push_back("deleted " + std::to_string(serial));
}

void CRecordingTool::OnLButtonDown(wxMouseEvent&)
{
    log.push_back("left down");
    m_busy = true;
}

void CRecordingTool::OnLButtonUp(wxMouseEvent&)
{
    log.push_back("left up");
}

void CRecordingTool::OnRButtonDown(wxMouseEvent&)
{
    log.push_back("right down");
}

void CRecordingTool::OnRButtonUp(wxMouseEvent&)
{
    log.push_back("right up");
}

void CRecordingTool::OnMouseMove(wxMouseEvent&)
{
    log.push_back("move");
}

void CRecordingTool::OnMouseWheel(wxMouseEvent&)
{
    log.push_back("wheel");
}

void CRecordingTool::OnKeyDown(wxKeyEvent& event)
{
    log.push_back("key " + std::to_string(event.GetKeyCode()));
    // The key is logged before EscResets runs, so anything that call logs comes after it.
    EscResets(event);
}

void CRecordingTool::DrawOverlay()
{
    if (!drawOverlay)
        return;
    glColor3f(0, 0, 1);
    glBegin(GL_QUADS);
    glVertex2f(0, 0);
    glVertex2f(20, 0);
    glVertex2f(20, 20);
    glVertex2f(0, 20);
    glEnd();
}

void CRecordingTool::Reset()
{
    // Logged before the base reset runs, so the base behaviour still follows.
    log.push_back("reset " + std::to_string(serial));
    CToolBase::Reset();
}

void CRecordingCommand::Execute()
{
    // Writes to the tool's log, so the command's run is ordered among the tool's entries.
    CRecordingTool::log.push_back("execute");
}
