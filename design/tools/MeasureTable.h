#pragma once

#include <functional>
#include <vector>

#include <wx/string.h>

class CDataManage;
class CDesignWnd;
class CFloatArray;
class CGrid;
class CMemFile;
class wxCheckBox;
class wxComboBox;
class wxDialog;
class wxListCtrl;
class wxPoint;
class wxSize;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

// What the measuring dialogs share: their construction and layout, the
// table with one column per size of the open garment (the size table's
// columns but the trailing "..."), filled with "%.2f" of each size's
// measure and, in the dialogs that can keep their measure, a "Dispersion"
// row of the steps towards the base size, and the "Add to size grid" part
// that records the measure as a step. Numbers show with a decimal point
// whatever the locale. GUI thread only.
class CMeasureTable
{
public:
    // The measure of one size, one value per table row in order; no value
    // leaves the size's column empty. store is that size's data (null when
    // the size has none).
    using SizeMeasure = std::function<std::vector<float>(CDataManage* store)>;
    // Writes a step's fields after its name.
    using PayloadWriter = std::function<void(CMemFile& payload)>;

    // The size table of the application's garment; null without the
    // application.
    static CGrid* SizeGrid();
    // The sizes of a size table: its columns but the last.
    static int SizeCount(const CGrid* grid);
    static wxString Format(float value);
    // The unit name of the size table's unit.
    static wxString UnitName();

    // After the controls: the main window's icon, the size of the sizer,
    // centred; the table's columns (column 0 without header, then one per
    // size, named after it) and rows; the body-measure names of the
    // settings database in the name box (when there is one), in order.
    static void FinishDialog(wxDialog* dialog, wxListCtrl* table, const std::vector<wxString>& rows,
                             wxComboBox* names = nullptr);
    // A read-only value field showing "0"; the table, report view with
    // rules.
    static wxTextCtrl* NewValueField(wxWindow* parent, int id);
    static wxListCtrl* NewTable(wxWindow* parent, int id);
    // The layout of the dialogs that can record: lead (made by the caller;
    // the label "Length1" when null), the value field 10000, the unit label
    // and "&OK" in the first row; "Add to size grid", the name box and
    // "&Cancel" in the second; the table below.
    static void CreateRecordingControls(wxDialog* dialog, wxWindow* lead, int checkId, int nameId, int tableId,
                                        wxTextCtrl** value, wxStaticText** unit, wxCheckBox** check,
                                        wxComboBox** name, wxListCtrl** table);

    // Measures every size in column order and shows it: row k of a size's
    // column gets its value k, and fields[k] (when there is one) the value
    // of the size shown on the canvas. With switchSizes the canvas shows
    // each size while it is measured (the point methods are evaluated in
    // the shown size) and the size it showed afterwards; otherwise each
    // size's data is read as it is. values (when given) gets value 0 of
    // every size, 0 for an empty column, and the Dispersion row (row 1) is
    // filled from them. Nothing without a canvas or a table.
    static void Fill(CDesignWnd* canvas, wxListCtrl* table, const std::vector<wxTextCtrl*>& fields,
                     bool switchSizes, const SizeMeasure& measure, CFloatArray* values);

    // OK is enabled when nothing is to be recorded or a name is given.
    static bool OkEnabled(const wxCheckBox* check, const wxComboBox* name);
    // "&OK" pressed: true when the dialog may close. With "Add to size
    // grid" unchecked nothing is recorded. Checked, an empty name is refused
    // with a word, and an existing row of the size table is overwritten only
    // when the user says Yes; then the step of that type is recorded in the
    // garment's history, its payload the name followed by what writeRest
    // writes. How the step fares is the history's to report.
    static bool ConfirmAndRecord(wxWindow* dialog, const wxCheckBox* check, const wxComboBox* name,
                                 CDesignWnd* canvas, int type, const PayloadWriter& writeRest);

private:
    // Row 1: every size but the base gets its step to its neighbour on the
    // base's side, the larger column's value minus the smaller's. Without a
    // base (-1) the row stays empty.
    static void FillDispersion(wxListCtrl* table, const CFloatArray& values, int base);
};
