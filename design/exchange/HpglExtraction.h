#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include <wx/string.h>

#include "design/exchange/Polygon.h"

class CPieceData;
class CPieceDataManage;
class CPolylineFArray;
class CPolylineFBase;
class CPolylineIArray;

// The options of one extraction, as the import dialog's fields give them.
struct HPGLOPTIONS
{
    // Plot units per inch.
    int dpi = 1000;
    // The largest end gap that still closes an outline, and the largest
    // gap bridged when polylines are chained, in plot units.
    float gap = 0;
    // Square centimetres: an outline of this area or less is dropped.
    double minArea = 0;
    // Drop the largest outline when it holds every other one.
    bool removeBorder = false;
    // An outline inside another stays a piece of its own.
    bool asGrid = false;

    // The options from the texts typed (read in the C locale whatever the
    // user's language): a DPI that is not a positive integer counts as
    // 1000, and MinClosed and MinArea that are negative or not numbers as 0.
    static HPGLOPTIONS FromTexts(const wxString& dpi, const wxString& minClosed, const wxString& minArea,
                                 bool removeBorder, bool asGrid);
    static int ReadDpi(const wxString& text);
};

// Turns the polylines of a plot into pieces: the closed outlines are found
// (polylines that close by themselves, or chains of polylines whose ends
// meet), small ones and, when asked, a frame around all the others are
// dropped, the free lines go as inner lines to the first outline that holds
// them, outlines inside others become inner lines too unless kept as pieces
// of their own, and every outline left becomes a piece. The phases may be
// run one by one (each needs those before it) or all at once by Run; every
// phase, and every loop in it, stops as soon as the cancel flag is set.
//
// The plot is read and never changed; it must not change while the
// extraction lives.
class CHpglExtraction
{
public:
    // The values of every imported piece.
    static const wxString PieceSize;     // "S"
    static const wxString PieceMaterial; // "物料"
    static constexpr uint32_t PieceColor = 0xCF8900;
    static constexpr float TextHeight = 0.7f;
    // A polyline is cut where its direction turns by more than this.
    static constexpr float TurnLimit = 20;

    // file: the plot file's path, which the pieces keep. cancel may be null.
    CHpglExtraction(const CPolylineIArray& plot, const HPGLOPTIONS& options, const wxString& file,
                    const std::atomic<bool>* cancel);
    ~CHpglExtraction();
    CHpglExtraction(const CHpglExtraction&) = delete;
    CHpglExtraction& operator=(const CHpglExtraction&) = delete;

    // Told the number of plot polylines done while the outlines are sought
    // (of GetCount() + 1 in all).
    void SetProgress(std::function<void(int done)> progress) { m_progress = std::move(progress); }

    // The phases in their order.
    void FindOutlines();
    void DropSmallOutlines();
    void RemoveBorder();
    void GiveInnerLines();
    void MergeNested();
    // The pieces' names, a format of their number (PieceNames()); until
    // set, the catalogue's own "裁片-%d".
    void SetPieceNames(const wxString& names) { m_names = names; }
    // Appends one piece per outline, named by its number in outline order
    // ("裁片-1", "裁片-2", ...).
    void MakePieces(CPieceDataManage& out);
    // Every phase in turn.
    void Run(CPieceDataManage& out);

    bool IsCancelled() const { return m_cancel && m_cancel->load(std::memory_order_relaxed); }
    const std::vector<CPolygon>& GetOutlines() const { return m_outlines; }

    // ---- shared with the dialog's own pieces
    // Plot units to centimetres.
    static float ToCm(double units, int dpi);
    static void ToCm(const CPolylineI& plot, int dpi, CPolylineFBase& out);
    // Appends the parts of the polyline between the points where its
    // direction turns by more than TurnLimit degrees; neighbouring parts
    // share the turning point. A polyline without points gives nothing.
    static void CutAtTurns(const CPolylineFBase& line, CPolylineFArray& out);
    // Splits every polyline that comes back to its first point in its
    // middle into the loop and the rest, appended in this order, as the
    // plot is loaded.
    static void SplitReturns(CPolylineIArray& plot);
    // The names of the pieces in the user's language: a format of the
    // piece's number, "裁片-%d" through the catalogue. On the GUI thread.
    static wxString PieceNames();
    // The name of piece n in the user's language. On the GUI thread.
    static wxString PieceName(int n);
    // The grain line of an imported piece: across the middle of the box,
    // from a third to two thirds of its width, left to right, in the
    // box's units.
    static void GrainAcross(float minX, float minY, float maxX, float maxY, CPolylineFBase& grain);
    // Gives the piece the values of an imported piece: file, name, size,
    // material, counts, colour, the grain line (centimetres), also as its
    // one grain mark, and the text outlines of the file's name, the piece
    // name, the material and the size.
    static void FinishPiece(CPieceData& piece, const wxString& file, const wxString& name,
                            const CPolylineFBase& grain);
    // Appends every plot polyline, cut at turns, to the piece's inner
    // lines: the one piece of a plot imported as plain lines.
    static void MakeBundle(const CPolylineIArray& plot, int dpi, CPieceData& out);

private:
    struct EndGrid;

    // The truncated distance between two plot points.
    static int64_t Gap(int x1, int y1, int x2, int y2);
    // Chains polylines onto plot polyline i; true, with the outline
    // appended, when the chain closes.
    bool Chain(int i, EndGrid& grid, std::vector<int>& chainMark);
    bool Used(int i) const { return m_used[size_t(i)] != 0; }

    const CPolylineIArray& m_plot;
    HPGLOPTIONS m_options;
    wxString m_file;
    const std::atomic<bool>* m_cancel;
    wxString m_names;
    std::function<void(int)> m_progress;
    std::vector<CPolygon> m_outlines;
    // The plot positions taken by an outline or given as inner lines.
    std::vector<char> m_used;
};
