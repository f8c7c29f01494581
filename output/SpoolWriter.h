#pragma once

#include <wx/string.h>

#include "output/OutputExport.h"

struct PLOTFILE;

// Writes one spool job so that a plot thread playing the folder never takes
// it half written and never loses a job already there: the job is written
// under a hidden name ".<n>" (made exclusively, n the tick count in
// milliseconds or the next free number) and shows as "<n>.cpf" only when
// whole, through a hard link that never replaces a file of that name.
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
    // header or a port record.
    bool Create(const wxString& folder, const wxString& ext = wxS("cpf"), int after = -1);
    // The number n of the job's name.
    int GetNumber() const { return m_number; }
    // The hidden file to write the job into.
    const wxString& GetTempPath() const { return m_temp; }
    // The name the job will have, "<folder>/<n>.<ext>".
    wxString GetSpoolPath() const;

    // Gives the whole job its spool name, moving the number up while a name
    // is taken. With namedHeader, the header written at the start of the
    // job carries the spool path as its name, and is rewritten when the
    // number moves. The path, or empty (the job is deleted).
    wxString Publish(PLOTFILE* namedHeader);
    // Deletes the unpublished job.
    void Discard();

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
    wxString m_ext;
    int m_number = 0;
};
