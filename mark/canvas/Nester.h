#pragma once

#include <functional>

#include <wx/string.h>

#include "mark/canvas/NestStatus.h"

class COneMark;
class wxWindow;
class CPieceNumArray;
struct ONEPIECE;

// The files through which automatic marking hands a marker to Layrun and
// takes its layout back, all in one work folder under one base name:
//
//   base.dat  the marker file: the cloth, its constraints, and the pieces to
//             lay with their outlines and instance counts;
//   base.ses  the session: one record per placed instance. Zuro writes the
//             starting layout; Layrun's best sessions have the same form;
//   base.wrk  the work file: the folders, the files and the action to run;
//   the status record NESTSTATUS, through which Layrun reports progress.
//
// The text files are 8-bit, every line ends in CR LF, numbers are in the C
// conventions whatever the locale, names are GBK. A piece is named by two
// numbers taken from the marker's targets: its index among them, and its
// instance base, the sum of the counts of the targets before it; the
// instances of a piece are numbered from its base up. A piece matches a
// target when garment file, size and name are equal and both are mirrored
// or neither is.
//
// A run (QuickNest, PackNest, CompleteNest) prepares a private work folder
// with a copy of Layrun, writes the files there, starts Layrun in it and
// watches it behind a progress dialog, loading each better layout it reports
// into the marker, and removes the folder at the end. The result code of a
// run: 0 done, 1 cancelled, 2 Layrun not found or not started, 3 a file not
// written or read, 4 Layrun ended without completing its action.
//
// A file of the run that cannot be written (the work folder, the copies of
// Layrun and its log, the exchange files, the best session taken back), a
// best session that Layrun says it could not write, or one it reports that
// cannot be read back, ends the run with result 3; a copy of Layrun that
// cannot be started ends it with result 2. GetFailure then says what and
// why; since the work folder goes with the run, a file of it is named by
// its name and the folder the work folder was made in, which the user can
// still look at. Besides that text, only the Layrun that PrepareFolder
// copied is kept between calls, for that message.
class CNester
{
public:
    // The longest line the readers take in one piece.
    static constexpr int MaxLine = 1024;
    // How much of a session ReadEfficiency looks at.
    static constexpr int EfficiencyBytes = 512;

    // The exit code by which Layrun says that it could not write the best
    // session it found (it then sets no finished flag).
    static constexpr int LayrunSessionNotWritten = 5;
    // Why a session cannot be read back besides the system's errors: its
    // data end before its END_MARKER line; none of its pieces can be placed.
    static constexpr int SessionCutShort = -1;
    static constexpr int SessionNothingPlaced = -2;

    CNester() = default;
    virtual ~CNester() = default;

    // What the user is told about the last write that failed: which file
    // (or folder) and why; empty while none has.
    const wxString& GetFailure() const { return m_failure; }
    // For tests: asked before each file or folder of a run is written; 0
    // lets the write go on, any other value fails it with that error.
    using WriteCheck = std::function<int(const wxString& path)>;
    static void SetWriteCheck(WriteCheck check);

    // One automatic marking of the marker with the listed pieces: quick,
    // pack for the minutes, complete for the minutes. True on success
    // (result 0); the marker then holds the final layout.
    bool QuickNest(wxWindow* parent, COneMark* marker, CPieceNumArray* pieces, int& result);
    bool PackNest(wxWindow* parent, COneMark* marker, CPieceNumArray* pieces, int minutes, int& result);
    bool CompleteNest(wxWindow* parent, COneMark* marker, CPieceNumArray* pieces, int minutes, int& result);
    // The program Layrun in the folder: the first file, in name order, named
    // "Layrun" or "Layrun.exe" without regard to case; empty when none.
    wxString FindProgram(const wxString& folder);
    // What the user is told when Layrun is not in the folder: where it was
    // looked for and the setting that names the folder.
    static wxString NotFoundMessage(const wxString& folder);
    // Finds Layrun in the folder of [AutoMark] NesterPath, or beside the
    // program when that is empty (NotFoundMessage when it is not there),
    // and makes a work folder
    // "AutoMark-XXXXXX" (mode 0700) in the user's private folder with a copy
    // of it and of "NesterLog.mdb" when there is one. The outputs name the
    // folder (with a trailing '/'), the files of the run, their base name
    // and the copy of the program. False when anything fails; no folder is
    // left then.
    bool PrepareFolder(wxString& folder, wxString& markerFile, wxString& base, wxString& workFile,
                       wxString& statusFile, wxString& sessionFile, wxString& program);
    // Deletes the files of the folder in one pass, then the folder; a file
    // that cannot go leaves the folder behind. A link is not followed.
    void RemoveFolder(const wxString& folder);
    // Starts the program in its own folder with the work and status files
    // (blanks written as '#'), and watches it every 100 ms behind the
    // progress dialog "Automation marking" until it ends or the user
    // cancels; each better best session (a regular file inside that folder)
    // is loaded into the marker as it comes, and at the end copied over the
    // session file. A best session in that folder that cannot be read back
    // whole, and is not followed by a better one that can, is said, even
    // after a cancel. True when Layrun reported its action complete and
    // every better layout it reported came back.
    bool RunLayrun(wxWindow* parent, COneMark* marker, const wxString& program, const wxString& workFile,
                   const wxString& statusFile, const wxString& sessionFile, int& result);

    // Merges the marker's placements into pieces (an identity already
    // there gets their count added, parked ones included; any other is
    // appended), gives folder a trailing '/', and writes folder + base +
    // ".dat", then folder + base + ".ses". False when a file cannot be
    // written; that file is then deleted (a marker file written before
    // stays).
    bool WriteMarkerFile(COneMark* marker, CPieceNumArray& pieces, wxString& folder, wxString& base);
    // The work file for mode 1 (quick), 2 (pack for the minutes) or 3
    // (complete for the minutes); folder gets a trailing '/'. False for any
    // other mode (nothing written) or when the file cannot be written (it
    // is then deleted).
    bool WriteWorkFile(int mode, const wxString& workFile, wxString& folder, const wxString& base, int minutes);
    // Creates or opens the status record and writes the initial 1752 bytes
    // over its start: the path, or empty when that fails (the file is then
    // deleted).
    wxString CreateStatusFile(const wxString& path);
    // Reads the record under a read lock of its 1752 bytes, asked for
    // without waiting, so false at once while Layrun holds the lock; false
    // too when the file cannot be opened or read. The record is zeros then.
    // A best-session path without a NUL in its 256 bytes is no path: the
    // field comes back empty.
    bool ReadStatus(const wxString& path, NESTSTATUS& record);
    // Why the session cannot be read back whole: 0 when it can; the
    // system's error when it cannot be opened or read (EISDIR for a folder);
    // SessionCutShort when its data end before its END_MARKER line.
    int SessionError(const wxString& path);
    // The MARKER_EFFICIENCY of a session, looked for in its first 512 bytes.
    // False only when the file cannot be opened; without the key the
    // efficiency stays as it was.
    bool ReadEfficiency(const wxString& path, float& efficiency);
    // Replaces the marker's placements by those of a session. The session
    // is read whole first: when none of its pieces can be placed (or the
    // file cannot be read, or is empty) the result is false and the marker
    // is untouched. Otherwise the marker is emptied without an undo step,
    // every piece that can be placed is, the others are dropped, and the
    // result is true. A value that does not scan keeps the one before it;
    // so does a turn beyond the int of thousandths a session writes it in,
    // which would not come back as it went. Piece counts are left to the
    // caller.
    bool LoadSession(COneMark* marker, const wxString& path);
    // Adds one placement of the target at the index, from a session's turn
    // (degrees) and flip: the box of the placed piece, edge deltas applied,
    // has its lower-left corner at (x, y). False for an index outside the
    // targets, a target without a piece, or a place out of the floats' range.
    bool PlacePiece(COneMark* marker, int pieceIndex, float x, float y, float angle, int flip);
    // The index and instance base of the target that the identity matches;
    // both -1 and false when none does.
    bool FindPieceIndex(COneMark* marker, const ONEPIECE& identity, int& pieceIndex, int& instanceBase);
    // The line at the cursor, up to a CR, LF or NUL but at most maximum
    // bytes, into line (which holds maximum + 1); the cursor then passes
    // every CR and LF that follows. False, with an empty line, at the NUL
    // that ends the data. A longer line is thus read in several pieces.
    bool ReadLine(const char*& cursor, char* line, int maximum);
    // Whether the key (upper case) occurs anywhere in the line once the
    // line is in upper case.
    bool LineHasKey(const char* line, const char* key);

    // The error the test's check gives the path (0: none).
    static int Refusal(const wxString& path);
    // Notes that the file or folder could not be written for the reason;
    // false.
    bool Failed(const wxString& path, int error);
    // Notes that Layrun could not write its best session in the folder;
    // false.
    bool LayrunFailed(const wxString& folder);
    // Notes that the session of the work folder could not be read back for
    // the reason (an error, SessionCutShort or SessionNothingPlaced); false.
    bool ReadBackFailed(const wxString& path, int error);
    // Notes that the copy of Layrun could not be started for the reason;
    // false.
    bool StartFailed(const wxString& program, int error);
    // Notes that the best session could not be copied over the session
    // file of the work folder for the reason; false.
    bool TakeBackFailed(const wxString& sessionFile, int error);

private:
    wxString m_failure;
    // The Layrun whose copy PrepareFolder made.
    wxString m_source;
};
