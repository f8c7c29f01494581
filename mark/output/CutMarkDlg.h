#pragma once

#include <map>
#include <memory>

#include <wx/dialog.h>
#include <wx/string.h>

#include "garvel/marker/PieceDataArray.h"

class CMarkData;
class CPolylineFArray;
class CPolylineIArray;

// The cut output dialog: the markers of the current marking task, cut page
// by page on the cutting machine (kind 0) or on one of the two laser
// cutters (kinds 1 and 2).
//
// A material is a marker of the task, found by its cloth name. For each
// material the dialog keeps a cut order: its own copies of the marker's
// placed pieces (COneMark::GetSortMarkPieces), moved to their places, and
// the list of them in the order they are cut. The list is made on first use
// and lives as long as the dialog; the page preview reorders it and moves
// the pieces' start points in place, and every line made afterwards follows
// the edited list, so that what the preview shows is what is cut.
//
// Lines. A piece reaches the cutting machine as its drawn lines (draw pen),
// its notches and inner lines marked to be cut (ordered nearest first) and
// its outline last (cut pen), in device units: v cm becomes v x R x
// 0.39370078 rounded half away from zero, R the machine's resolution (1000
// for the lasers). The machine's configuration (GetCutConfig) says whether
// marked lines are cut apart, whether the outline is the seam line or the
// net outline, and the knife compensation: the outline moved outward and
// closed cuts inward by half the knife's width; open cuts are left where
// they are, with pen 9999.
class CCutMarkDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CCutMarkDlg);

public:
    // The pen of an open cut line under knife compensation.
    static constexpr int OpenCutPen = 9999;

    // No window.
    CCutMarkDlg();
    // The cut orders go with their pieces.
    ~CCutMarkDlg() override;
    void Init();

    // The device: 0 (or below) the cutting machine, 1 the Laser6535, 2 the
    // auri-laser. Fixed for the dialog's life once its window is made.
    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }

    // ---- cut orders
    // The material's cut order, made on first use; null when the task has
    // no marker of that name.
    CPieceDataArrayPtr* GetCutOrder(const wxString& material);
    // out becomes a copy of the cut order; its count, 0 when there is no
    // such marker.
    int CopyCutOrder(const wxString& material, CPieceDataArrayPtr& out);
    // The pieces of the cut order that overlap the rectangle grown by 0.1 cm
    // (any two corners), in cut order; their count.
    int GetPiecesInRect(const wxString& material, CPieceDataArrayPtr& out, float x1, float y1, float x2, float y2);

    // ---- lines
    // out becomes the device lines of the pieces that overlap the page
    // rectangle (cm), each whole, in cut order: per piece the drawn lines
    // (joined), the cuts, the outline. False when there is no such marker.
    bool MakePageLines(const wxString& material, CPolylineIArray& out, float x1, float y1, float x2, float y2);
    // The device lines of every piece, the cut lines (with the outlines)
    // apart from the drawn ones, as the preview of the cutting machine
    // shows them. False when there is no such marker.
    bool MakeMaterialLines(const wxString& material, CPolylineIArray& cut, CPolylineIArray& draw);
    // The lines of every piece in centimetres with their cut flags, the
    // outline marked to be cut, as the laser cutters take them: no
    // compensation, no ordering. False when there is no such marker.
    bool MakeMaterialFloatLines(const wxString& material, CPolylineFArray& out);

    // Orders the count lines from first, nearest first: from a start far
    // below and left of the origin, each time the line holding the point of
    // least distance x (x + 0.1) x 0.005 x (y + 0.1) x 0.005 from the last
    // point taken (the first such line on a tie), which becomes the next
    // point. Lines keep their direction.
    static void OrderByNearest(CPolylineFArray& lines, int first, int count);

private:
    // What the lines of the device are made with.
    struct LineParams
    {
        int resolution = 0;
        int drawPen = 0;
        int cutPen = 0;
        bool separateCuts = false;
        bool cutSew = false;
        bool compensate = false;
        float compensateWidth = 0;  // mm
    };

    // The copies of one marker's pieces and their cutting order.
    struct CutOrder
    {
        CPieceDataArray pieces;
        CPieceDataArrayPtr order;
    };

    // The current marking task, null without one.
    static CMarkData* Task();
    LineParams GetLineParams() const;

    int m_kind = 0;
    std::map<wxString, std::unique_ptr<CutOrder>> m_cutOrders;
};
