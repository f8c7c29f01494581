#pragma once

#include <functional>

#include <wx/string.h>

#include "garvel/GarvelExport.h"

// Writes and reads spreadsheet workbooks (.xlsx) for the exports of the size
// table and of marker information: Create or Open a workbook, choose a sheet
// (LoadSheet, from 1), set its name, the author and cell texts (rows and
// columns from 1), fit the column widths, and Destroy, which saves and
// closes. The workbook lives in memory until then.
//
// Only Destroy (or Create and Open, which save the open workbook first)
// writes a workbook: one that goes with its object unsaved, because an
// exception stopped its writer half way or its writer never finished it, is
// discarded, so that half a workbook never takes the place of a file.
//
// A new workbook has the three sheets "Sheet1", "Sheet2" and "Sheet3". It is
// written under a hidden name beside the target (CStagedFile) and takes the
// target's name only once whole, so a failed export never costs the file it
// would have replaced.
// An opened workbook is written back only when something in it was changed,
// and then holds nothing but the sheet names, the author, the cell texts and
// the fitted widths.
//
// Every operation fails softly (false, 0 or empty text) when what it needs is
// missing: after Destroy the object does nothing any more.
class GARVEL_API CExcel
{
public:
    CExcel();
    // Discards a workbook not saved (Discard).
    virtual ~CExcel();
    // A copy would write the same workbook twice.
    CExcel(const CExcel&) = delete;
    CExcel& operator=(const CExcel&) = delete;

    // Saves and closes the workbook and ends the object's work; false when
    // the workbook could not be written, and GetError says why.
    bool Destroy();
    // Closes the workbook without writing it and ends the object's work: an
    // export that stopped half way leaves the file it would have replaced.
    void Discard();
    // Why the workbook last saved could not be written (the system's words
    // where it gave them); empty when it was.
    const wxString& GetError() const { return m_error; }
    // A new workbook for the path (an open one is saved and closed first).
    bool Create(const wxString& path);
    // Reads the workbook at the path (an open one is saved and closed first);
    // false when it cannot be read or has no sheet.
    bool Open(const wxString& path);
    int GetSheetCount();
    // False for a sheet number outside 1..count, after which the cell
    // operations fail.
    bool LoadSheet(int n);
    // Sets every column of the sheet as wide as its longest text.
    bool AutoFitColumnWidth();
    // The size of the sheet's grid (not of the part in use).
    int GetColumnCount();
    int GetRowCount();
    // The cell's text; empty for an empty cell or one outside the grid.
    wxString GetValue(int row, int column);
    // Empty text empties the cell. (Virtual for a test's workbook that
    // fails on the way.)
    virtual bool SetValue(int row, int column, const wxString& text);
    // For tests: a call made by every workbook before it sets a cell (row,
    // column), which may throw as a workbook failing on the way would;
    // nullptr for none.
    static void SetCellCall(const std::function<void(int row, int column)>* call);
    wxString GetSheetName();
    // False for a name the format forbids: empty, over 31 characters, with
    // any of : \ / ? * [ ], starting or ending with an apostrophe, or taken by
    // another sheet of the workbook (letter case ignored).
    bool SetSheetName(const wxString& name);
    wxString GetAuthor();
    bool SetAuthor(const wxString& author);

private:
    struct Sheet;
    struct Workbook;

    // Writes a workbook that needs it and forgets it; false when writing
    // failed.
    bool SaveAndClose();
    bool HasSheet() const { return m_application && m_workbook && m_sheet; }

    bool m_application = false; // false once Destroy ended the object's work
    Workbook* m_workbook = nullptr;
    Sheet* m_sheet = nullptr; // one of the workbook's sheets
    wxString m_error;
};
