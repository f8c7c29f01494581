#pragma once

#include <cstdint>
#include <functional>

#include <wx/string.h>

class CDataObj;
class CDesignWnd;
class CGrid;
class CToolBase;
class wxKeyEvent;
class wxUpdateUIEvent;

// The small slot bodies that many canvas tools share, and the helpers the
// tools measure, colour and grade with. A tool calls the routine from its
// own slot, for example
//     void CToolWelt::OnKeyDown(wxKeyEvent& event) { ResetOnEscapeOrFocusInput(*this, event); }
// The press point and the rubber band are in CToolPressBase, the label
// tools' bodies in CToolLabelBase.

// ---- slot bodies
// OnRButtonDown: the tool's own Reset.
void ResetOnRightButton(CToolBase& tool);
// OnKeyDown: Esc resets; every other key is ignored.
void ResetOnEscape(CToolBase& tool, wxKeyEvent& event);
// OnKeyDown: Esc resets; F5 focuses the option bar's first value input
// (FocusFirstInput); every other key is ignored.
void ResetOnEscapeOrFocusInput(CToolBase& tool, wxKeyEvent& event);
// The window 10143 under the canvas's tool panel takes the focus; false,
// changing nothing, when there is none.
bool FocusFirstInput(CDesignWnd* canvas);
// ShowOptionBar: the group's bar of the canvas's panel.
void ShowPieceGroupBar(CToolBase& tool);
void ShowLabelGroupBar(CToolBase& tool);
void ShowExpandGroupBar(CToolBase& tool);
void ShowTemplateGroupBar(CToolBase& tool);
void ShowDartGroupBar(CToolBase& tool);
void ShowConnectGroupBar(CToolBase& tool);
void ShowAlignGroupBar(CToolBase& tool);
void ShowMeasureGroupBar(CToolBase& tool);
// OnUpdateUI: the group's button checked; every other id as
// CToolBase::OnUpdateUI has it (the tool's own id checked).
void CheckPieceGroupButton(CToolBase& tool, wxUpdateUIEvent& event);
void CheckLabelGroupButton(CToolBase& tool, wxUpdateUIEvent& event);
void CheckExpandGroupButton(CToolBase& tool, wxUpdateUIEvent& event);
void CheckOtherGroupButton(CToolBase& tool, wxUpdateUIEvent& event);
void CheckTemplateGroupButton(CToolBase& tool, wxUpdateUIEvent& event);
void CheckDartGroupButton(CToolBase& tool, wxUpdateUIEvent& event);
void CheckConnectGroupButton(CToolBase& tool, wxUpdateUIEvent& event);
void CheckAlignGroupButton(CToolBase& tool, wxUpdateUIEvent& event);
void CheckMeasureGroupButton(CToolBase& tool, wxUpdateUIEvent& event);

// ---- picking
// A left release more than this many window pixels (strictly) from its
// press is a rectangle pick; anything nearer is a click.
constexpr float BoxPickPixels = 3.0f;
bool IsBoxPick(int pressX, int pressY, int releaseX, int releaseY);
// Which end of an edge a pick at parameter t meant: t <= 0.5 is the start.
bool IsNearerStart(float t);
// Whether the object is a line or spline with its two ends.
bool IsLineOrSpline(const CDataObj* object);
// The line or spline a left release picks (-1 none): after a rubber band
// from the press, the first of the objects it touches; after a click, the
// object under the release, within the catch distance. nearStart, when
// given, tells which end it was taken at (IsNearerStart).
int PickLineOrSpline(CDesignWnd* canvas, int pressX, int pressY, int releaseX, int releaseY,
                     bool* nearStart = nullptr);
// The same, taking only lines and splines that qualify: the first
// qualifying one of a rubber band's objects, or the one under a click when
// it qualifies.
int PickLineOrSpline(CDesignWnd* canvas, int pressX, int pressY, int releaseX, int releaseY,
                     const std::function<bool(CDataObj*)>& qualifies, bool* nearStart = nullptr);
// The object a left release picks (-1 none): after a rubber band from the
// press, the first of the objects it touches, of any kind; after a click,
// the object under the release, within the catch distance.
int PickObject(CDesignWnd* canvas, int pressX, int pressY, int releaseX, int releaseY);
// Points closer than this are the same point.
constexpr float SamePointTolerance = 0.00001f;

// ---- feedback drawing (colours 0x00BBGGRR)
// The guide colour for marks in the data colour: its inverse, or 0x909090
// where the inverse is black.
uint32_t GuideColour(uint32_t dataColour);
// The GL colour of a colour value.
void SetGlColour(uint32_t colour);
// One GL point at the model position (x 10 on the canvas) in the colour.
void DrawGlPoint(uint32_t colour, float x, float y);
// Stippled lines (factor 1, pattern 0xFCFC) in the guide colour of the
// data colour, until EndGuideLines.
void BeginGuideLines(uint32_t dataColour);
// The same stipple in the colour itself, until EndGuideLines.
void BeginStippledLines(uint32_t colour);
void EndGuideLines();

// ---- per-size values
// A graded value's table: one column per size of the size table but the
// last ("..."), named after it, 60 wide, the base size primary; one row
// "Yard data" 20 high; the size table's unit; every cell empty.
void MakeSizeGrid(CGrid& grid, const CGrid& sizeTable);
// Row 0 emptied, then step x (column - base column) in every cell;
// nothing for a table without a base size or a row.
void FillStepRamp(CGrid& grid, float step);
// The value of a graded number in a size: the text evaluated in the shown
// size's points (expressions and inch fractions; 0 when it does not
// evaluate) plus the size's cell of row 0 (none for a null table or a size
// it has no column for).
float SizeValue(CDesignWnd* canvas, const wxString& text, const CGrid* grid);
// A distance typed as a graded number: the size of the evaluated text
// (its sign is dropped) plus the size's cell, as SizeValue.
float SizeDistance(CDesignWnd* canvas, const wxString& text, const CGrid* grid);
// "%s %s": a length in the open garment's unit and the unit's name
// (centimetres without a garment).
wxString LengthLabel(float length);

// ---- the sizes shown
// The base size shown with every size (the tool panel refreshed when the
// shown size changed, the canvas rebuilt when anything did), as the tools
// that work on the nest of sizes want it; nothing without a canvas.
void ShowBaseWithAllSizes(CDesignWnd* canvas);

// ---- the canvas a tool may still draw on
// The tool has a canvas and its option bar is still there: false while
// the canvas and its panel are being taken down, when a Reset must leave
// both alone.
bool HasLiveCanvas(const CToolBase& tool);
