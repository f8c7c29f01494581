#pragma once

#include <wx/string.h>

#include "output/OutputExport.h"

class CPlotter;
struct PLOTFILE;
struct PLOTTERCONFIG;

// Writes one spool job so that a plot thread playing the folder never takes
// it half written and never loses a job already there: the job is written
// under a hidden name ".<n>" (made exclusively, n the tick count in
// milliseconds or the next free number) and shows as "<n>.cpf" only when
// whole, through a hard link that never replaces a file of that name.
//
// The job is written through the file that Create made, kept open until it
// is published or discarded, never through the hidden name, which another
// user of a shared folder may take meanwhile; the file made is the one
// that is published, and a job whose hidden name no longer names it is
// given up.
class OUTPUT_API CSpoolWriter
{
public:
    // Tries a thousand numbers before giving up on a folder.
    static constexpr int MaxNameTries = 1000;

    CSpoolWriter() = default;
    // An unpublished job is deleted.
    ~CSpoolWriter();
    CSpoolWriter(const CSpoolWriter&) = delete;
    CSpoolWriter& operator=(const CSpoolWriter&) = delete;

    // Makes the hidden file in the folder for a job named "<n>.<ext>"; with
    // after, n is above it (the jobs of one run get names of their own).
    // A folder that has gone (a plot thread removes the spool folder when
    // it finds it empty) is made again, private. False (nothing made) when
    // none could be made or its spool name would not fit the 255 bytes of a
    // header or a port record; GetFailed and GetReason say which and why.
    bool Create(const wxString& folder, const wxString& ext = wxS("cpf"), int after = -1);
    // The same in the user's private temporary folder (CUserTempFolder), or
    // in its folder of that name: a folder that cannot be had is the file
    // that failed.
    bool CreateInTemp(const wxString& sub, const wxString& ext = wxS("cpf"), int after = -1);
    // The number n of the job's name.
    int GetNumber() const { return m_number; }
    // The hidden file the job is written into (through Write or Open, never
    // by this name).
    const wxString& GetTempPath() const { return m_temp; }
    // The name the job will have, "<folder>/<n>.<ext>".
    wxString GetSpoolPath() const;

    // Gives the whole job its spool name, moving the number up while a name
    // is taken. With namedHeader, the header written at the start of the
    // job carries the spool path as its name, and is rewritten when the
    // number moves. The path, or empty (the job is deleted; GetFailed and
    // GetReason say why, also when something other than the file made was
    // put under the hidden name).
    wxString Publish(PLOTFILE* namedHeader);
    // Deletes the unpublished job.
    void Discard();

    // Writes the bytes into the job, after what was written so far, through
    // the file Create made. False when they cannot be written whole: the job
    // is given up (Fail) with why.
    bool Write(const void* data, size_t size);
    // Opens the plotter on the job's hidden file with the command templates,
    // through the name of the file Create made
    // (CStagedFile::WriterPathOf). False when it cannot: the job is given up
    // (Fail) with the plotter's reason, or why the system gives no such
    // name.
    bool Open(CPlotter& plotter, const PLOTTERCONFIG& config, const wxString& hpgl, const wxString& dmpl);
    // Closes the plotter and, when everything was written, publishes the
    // job: its path, or empty (the job given up, with the plotter's reason
    // when it failed; a job given up before is left as it is).
    wxString Finish(CPlotter& plotter, bool written, PLOTFILE* namedHeader);
    // Gives the job up because it could not be written whole, for the
    // reason (the user's words; empty when not known): it is deleted, and
    // GetFailed and GetReason say so.
    void Fail(const wxString& reason);

    // After a Create, Publish or Fail that failed: the file that could not
    // be written (the job's spool name, or the folder it was to go in) and
    // why, in the system's words (empty when not known).
    const wxString& GetFailed() const { return m_failed; }
    const wxString& GetReason() const { return m_reason; }

    // Whether a plotter output can be opened on the path as it is: the
    // spool header holds 255 bytes of it (GBK), the port record 255 (UTF-8).
    static bool PathFits(const wxString& path);
    // Why a file written under a hidden name beside it until it is whole
    // cannot be written when the hidden path does not fit: the file's own
    // path, when that is too long already, otherwise the hidden one's, which
    // is the longer.
    static wxString WhyPathDoesNotFit(const wxString& file, const wxString& hidden);

private:
    wxString m_folder;
    wxString m_temp;
    // The file made under the hidden name, open for writing; -1 when none.
    int m_fd = -1;
    wxString m_ext;
    int m_number = 0;
    wxString m_failed;
    wxString m_reason;

    // Deletes the job and notes that the path failed for the reason; false.
    bool Failed(const wxString& path, const wxString& reason);
    // Writes the job's spool path as the header's name, and the header at
    // the start of the job: 0, or errno saying why not.
    int NameHeader(PLOTFILE* header);
    // Whether the hidden name still names the file made.
    bool IsHidden() const;
};
