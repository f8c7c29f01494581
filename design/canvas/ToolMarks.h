#pragma once

class CDesignWnd;

// Marks that several tools draw over the garment, and the pick distance
// they share.
namespace ToolMarks
{
// Twelve window pixels in model units at the canvas's zoom.
float CatchDistance(CDesignWnd* canvas);
// The rubber band between two window points, drawn over a fresh redraw and
// shown at once; nothing without a GL context.
void DrawSelectRect(CDesignWnd* canvas, int x1, int y1, int x2, int y2);
// A square about a model point, over a fresh redraw, shown at once.
void DrawPointMark(CDesignWnd* canvas, float x, float y);
} // namespace ToolMarks
