#pragma once

#include <atomic>
#include <mutex>
#include <thread>

#include <wx/dialog.h>
#include <wx/intl.h>
#include <wx/string.h>

#include "design/canvas/PtGenMethodArray.h"
#include "output/Digital.h"
#include "output/PolylineFBase.h"

class wxButton;
class wxChoice;
class wxStaticText;
class wxTextCtrl;
class CDesignWnd;
class CPiece;

// Tracing a paper pattern on a digitising tablet into the open garment.
//
// Start opens the tablet on the stored serial port (Output's CDigital) and
// runs a reader thread that turns every press of a puck button into a
// report: the key and the position, converted from centimetres into the
// garment's unit, scaled by the X and Y factors, moved by the input offset.
// A button held or pressed again within 0.1 cm is reported once. Each
// report reaches the dialog as the text "%c %f %f" (written and read in the
// C locale) of a menu command 50888, and OnKey carries it out on the GUI
// thread: the keys draw lines and curves point by point, holes, cut flags
// and grain lines, build the piece from the traced outline and grade a
// point size by size, all recorded as ordinary history steps, so that the
// traced pattern is a parametric, graded garment like any other (the help
// text lists the keys).
//
// Stop raises the reader's stop flag, waits for it to end (its reads of the
// tablet wait at most 20 ms each) and closes the tablet; the dialog cannot
// be closed while the tablet is open, and its destructor stops a reader
// that still runs. The reader shares with the GUI thread only the stop
// flag, the input offset (under a lock) and the events it posts; the
// factors and the unit are read on the GUI thread at Start.
//
// Settings, [Digital] of "Setting.ini": PickDist (catch distance in cm,
// written when the dialog closes), FactorX, FactorY (written when it
// closes), Type (the tablet type, read at every Start).
class CDigitalDlg : public wxDialog
{
    wxDECLARE_DYNAMIC_CLASS(CDigitalDlg);
    wxDECLARE_EVENT_TABLE();

public:
    enum
    {
        ID = 10397,
        ID_PORT = 10398,
        ID_START = 10399,
        ID_STOP = 10400,
        ID_EXPAND = 10421,
        ID_CATCHDIST = 10077,
        ID_FACTORX = 10081,
        ID_FACTORY = 10082,
        ID_HELP = 10423,
        // The command event of a tablet report.
        ID_INPUT = 50888
    };
    // The longest a read of the tablet waits, so that Stop is seen soon.
    static constexpr int ReadWaitMs = 20;

    CDigitalDlg();
    CDigitalDlg(wxWindow* parent, wxWindowID id = ID, const wxString& caption = _("Digitizer"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxDEFAULT_DIALOG_STYLE);
    ~CDigitalDlg() override;

    bool Create(wxWindow* parent, wxWindowID id = ID, const wxString& caption = _("Digitizer"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxDEFAULT_DIALOG_STYLE);
    void CreateControls();

    // The Catch dist text as a length in the garment unit (expressions and
    // inch fractions allowed); the factor texts as numbers (0 when they are
    // none).
    float GetCatchDist() const;
    float GetFactorX() const;
    float GetFactorY() const;

    // Whether the tablet is open (and its reader runs).
    bool IsTabletOpen() const { return m_digital.IsOpen(); }
    // Start and Stop as their buttons do them.
    void Start();
    void Stop();

    // The report text of a key and a position, and back; false for a text
    // that is not one report, whose key is no printable ASCII character or
    // whose position is no finite number.
    static wxString FormatReport(char key, float x, float y);
    static bool ParseReport(const wxString& text, char& key, float& x, float& y);

    // ---- the key commands
    // One report (garment unit): the screen cursor goes to the position,
    // then the key acts. Keys: 1 corner point, 3 inner point, * pen
    // position, 0 hole, 4 cut flag, F generate piece, 9 grain, 5 begin
    // grading, 2 grade the next size, A next piece, C clear, D undo, E redo.
    // Nothing without a canvas; any exception is reported and ends the
    // report.
    void OnKey(float x, float y, char key);
    // The canvas stored; stroke, raw points and grain points emptied, offset
    // and current piece cleared, then PlaceNextPiece. With a canvas the base
    // size is shown, with every drawing object, and the zoom tool made
    // current. The grading target stays.
    void ResetInput(CDesignWnd* canvas);
    // The offset that puts the next piece 2 cm right of the drawing, level
    // with its bottom; (0, 0) for an empty size.
    void PlaceNextPiece();
    // The canvas fitted to the raw points, grown by 1 on every side.
    void ZoomToStroke();
    // The stroke drawn over the canvas: a line for two points, a curve
    // through more.
    void DrawStroke();
    // The piece the current piece name names in the shown size, or null.
    CPiece* GetCurrentPiece() const;
    // Key 4: a cut flag on the object at the position.
    void RecordCutFlag(float x, float y);
    // Key F's work: the piece of the largest closed outline among the
    // objects around the raw points, recorded; its name, or empty when no
    // outline closes.
    wxString GeneratePiece();
    // Key 9: one grain point; the second records the current piece's grain.
    void RecordGrain(float x, float y);

    // ---- state, as the keys leave it
    void GetOffset(float& x, float& y) const;
    void SetOffset(float x, float y);
    const wxString& GetCurrentPieceName() const { return m_pieceName; }
    const CPtGenMethodArray& GetStroke() const { return m_stroke; }
    int GetRawCount() const { return m_rawPoints.GetCount(); }
    int GetGrainCount() const { return m_grainPoints.GetCount(); }
    // The grading target: a point id (above 0), a flag key (flag index -
    // 10000, below 0) or 0 for none; the sizes graded for it so far.
    int GetGradeTarget() const { return m_gradeTarget; }
    int GetGradeCount() const { return m_gradeCount; }

private:
    void OnClose(wxCloseEvent& event);
    void OnPortSelected(wxCommandEvent& event);
    void OnStart(wxCommandEvent& event);
    void OnStop(wxCommandEvent& event);
    void OnUpdateStart(wxUpdateUIEvent& event);
    void OnUpdateStop(wxUpdateUIEvent& event);
    void OnExpand(wxCommandEvent& event);
    void OnDigitalInput(wxCommandEvent& event);

    // The reader: reports until the stop flag rises.
    void ReadReports(int unit, float factorX, float factorY);
    // Raises the stop flag and waits for the reader; closes the tablet.
    void StopReader();
    void EnableInputs(bool enable);

    // ---- key helpers
    void KeyCorner(float x, float y);
    void KeyInner(float x, float y);
    void KeyPen(float x, float y);
    void KeyHole(float x, float y);
    void KeyGeneratePiece();
    void KeyBeginGrading(float x, float y);
    void KeyGradeSize(float x, float y);
    void MoveCursorTo(float x, float y);
    // The point method at the position with the catch distance; false when
    // none was caught.
    bool CatchAt(float x, float y, CPtGenMethod& out);
    // Whether two methods give exactly the same point in the shown size.
    bool SamePoint(const CPtGenMethod& a, const CPtGenMethod& b);
    // The object of id becomes an inner line of the current piece (step
    // 38), when there is one.
    void AddToCurrentPiece(int id);
    void ClearGrading();
    // The unit of the open garment (centimetres without one).
    int Unit() const;

    wxChoice* m_portChoice = nullptr;
    wxButton* m_expandButton = nullptr;
    wxTextCtrl* m_catchDistText = nullptr;
    wxStaticText* m_unitLabel = nullptr;
    wxTextCtrl* m_factorXText = nullptr;
    wxTextCtrl* m_factorYText = nullptr;
    wxTextCtrl* m_helpText = nullptr;

    CDigital m_digital;
    std::thread m_reader;
    std::atomic<bool> m_stopReader{false};

    CDesignWnd* m_canvas = nullptr;
    mutable std::mutex m_offsetLock;
    float m_offsetX = 0;
    float m_offsetY = 0;
    CPolylineFBase m_rawPoints;
    CPolylineFBase m_grainPoints;
    CPtGenMethodArray m_stroke;
    wxString m_pieceName;
    int m_gradeTarget = 0;
    int m_gradeCount = 0;
};
