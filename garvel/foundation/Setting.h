#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include "garvel/GarvelExport.h"

class WXDLLIMPEXP_FWD_CORE wxPrintData;

// The user options of the programs, kept beside them in "Setting.ini" (a
// profile file, see CProfileFile for how it is read and written and where a
// user who cannot write the program folder keeps his own), and the printer
// choice of the print dialog in the binary "Print.dat".
//
// Nothing is cached: every call reads or writes the file, so the programs
// sharing a folder see each other's changes at once. A missing file or key
// gives the default. The setters of values and of the printer choice
// return false when the file could not be written (it is then unchanged);
// the other setters drop that.
//
// Values are text: int "%d", DWORD "%lu", float "%f" (with a point whatever
// the locale), bool "TRUE" or "FALSE", strings as they are. Reading takes at
// most 1023 characters; numbers are the leading number of the text (an
// empty or foreign text gives 0), floats are evaluated as a typed length
// (so "1+0.5" is 1.5), and only the exact text "TRUE" is true. The default
// is read through its text as well.
//
// The server address, the server's plotter commands, the settings file and
// the string values are in a source file of their own, which the server
// program compiles alone.
class GARVEL_API CSetting
{
public:
    static wxString GetIniFile();
    static wxString GetPrintFile();

    static int GetIniInt(const wxString& section, const wxString& key, int def);
    static bool SetIniInt(const wxString& section, const wxString& key, int value);
    // Colours; stored as 32-bit values.
    static unsigned long GetIniDword(const wxString& section, const wxString& key, unsigned long def);
    static bool SetIniDword(const wxString& section, const wxString& key, unsigned long value);
    static float GetIniFloat(const wxString& section, const wxString& key, float def);
    static bool SetIniFloat(const wxString& section, const wxString& key, float value);
    static bool GetIniBool(const wxString& section, const wxString& key, bool def);
    static bool SetIniBool(const wxString& section, const wxString& key, bool value);
    static wxString GetIniString(const wxString& section, const wxString& key, const wxString& def);
    static bool SetIniString(const wxString& section, const wxString& key, const wxString& value);
    // How many writes to "Setting.ini" this process has made. Readers that
    // keep values in memory compare it to see their own program's changes
    // at once: the file's time stamps may not move between two quick writes.
    static unsigned long GetWriteCount();

    // The recently opened files of a program ("DesignFiles", "MarkFiles" in
    // [RecentFiles]), most recent first, at most ten; files that are gone
    // are left out.
    static void GetRecentFiles(const wxString& key, wxArrayString& out);
    // Puts the path in front of the list; a path holding the separator "|"
    // is not listed.
    static void AddRecentFile(const wxString& key, const wxString& path);

    // The chosen printer and the zoom of the print dialog. Without a saved
    // choice: the default printer, A4 landscape, zoom mode 0, zoom 18, "1:2".
    // A printer block saved on another system comes back untouched inside
    // the print data and is saved again as it was while nothing changed.
    static void GetPrintData(wxPrintData& data, int& zoomMode, float& zoomValue, wxString& zoomRatio);
    // The ratio keeps its first 19 characters.
    static bool SetPrintData(const wxPrintData& data, int zoomMode, float zoomValue, const wxString& zoomRatio);

    // Defaults of new notches, flags and labels: [CutFlag].
    static int GetCutType();
    static void SetCutType(int type);
    static unsigned long GetCutColor();
    static void SetCutColor(unsigned long color);
    // By notch type: each group of notch shapes has its own size.
    static float GetCutHeight(int type);
    static void SetCutHeight(int type, float height);
    static float GetCutWidth(int type);
    static void SetCutWidth(int type, float width);
    static float GetLabelHeight();
    static void SetLabelHeight(float height);

    // Defaults of new cutter marks: [Cutter].
    static int GetCutType2();
    static void SetCutType2(int type);
    static unsigned long GetCutColor2();
    static void SetCutColor2(unsigned long color);
    static float GetCutHeight2();
    static void SetCutHeight2(float height);
    static float GetCutWidth2();
    static void SetCutWidth2(float width);
    static float GetCutDist2();
    static void SetCutDist2(float dist);

    // Defaults of a new piece: [PieceInfo].
    static float GetPieceSewEdge();
    static void SetPieceSewEdge(float width);
    static bool GetPieceMakeMirror();
    static void SetPieceMakeMirror(bool mirror);
    static int GetPieceGrainType();
    static void SetPieceGrainType(int type);
    static float GetPieceGrainAngle();
    static void SetPieceGrainAngle(float angle);
    // The text height of a new piece's labels, in centimetres like SewEdge
    // (callers convert from and to the garment unit).
    static float GetPieceTextHeight();
    static void SetPieceTextHeight(float height);

    // The print and cut server: [Server].
    static wxString GetServerAddress();
    static void SetServerAddress(const wxString& address);

    // What the print and cut server answers its clients with and plots with
    // itself, also in [Server]: the begin, end, move (pen up) and line (pen
    // down) commands of HPGL and DMPL, and the digitiser's buffer size. A key
    // that is missing gives the built-in value; one that is there and empty
    // gives the empty text.
    static wxString GetServerHPGLBegin();
    static wxString GetServerHPGLEnd();
    static wxString GetServerHPGLMoveTo();
    static wxString GetServerHPGLLineTo();
    static wxString GetServerDMPLBegin();
    static wxString GetServerDMPLEnd();
    static wxString GetServerDMPLMoveTo();
    static wxString GetServerDMPLLineTo();
    static int GetServerDigitalBufSize();

    // Seconds between automatic saves: [AutoSave].
    static int GetAutoSaveTimer();

protected:
    // Hexadecimal digits (any other character counts as 0); up to 8 digits.
    static int HexStringToInt(const wxString& text);

private:
    // As the run-time's atoi: the leading number of the text after any
    // blanks, read as a long of which the low 32 bits are kept, so that a
    // DWORD written with "%lu" reads back whole.
    static int LeadingInt(const wxString& text);
    // A value of "Setting.ini", at most maxLength characters of it.
    static wxString ReadIni(const wxString& section, const wxString& key, const wxString& def, size_t maxLength);
};
