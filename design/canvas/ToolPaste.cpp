/*
 * Runs once per paste command. If CheckBlock accepts the clipboard block whole, the block becomes
 * one history record of type PasteStep; then the canvas redraws and fits all data. Any failure
 * returns without a record.
 */
#include "design/canvas/ToolPaste.h"

#include <string>

#include "design/canvas/DesignWnd.h"
#include "design/canvas/ToolClipboard.h"
#include "design/tools/ToolZoom.h"
#include "garvel/history/ActionList.h"

wxIMPLEMENT_DYNAMIC_CLASS(CToolPaste, CToolBase);

void CToolPaste::Execute()
{
    if (!m_canvas)
        return;
    std::string block;
    if (!ToolClipboard::Take(block))
        return;
    // Another program may have put anything under the format's name.
    if (block.size() > size_t(INT32_MAX) || !ToolClipboard::CheckBlock(block.data(), block.size()))
        return;
    CActionList* history = m_canvas->GetActionList();
    if (!history)
        return;
    history->AddRecord(PasteStep, block.data(), int(block.size()));
    m_canvas->Render(true);
    CToolZoom::ZoomAll(m_canvas);
}
