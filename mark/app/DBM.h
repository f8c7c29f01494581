#pragma once

#include <cstdint>
#include <string>

#include <wx/string.h>

#include "shell/ConfigFile.h"

// The marker program's small settings database, the compound file
// "MarkConfig.dat": the background colour of the marker canvas and the
// options of the marker plot. Loaded when made, written whole when deleted;
// in between the values are read and changed in place.
//
// Each value is a stream of the same name: BackColor four little-endian
// bytes (0x00BBGGRR, red in the low byte), the four flags one byte each (0
// or 1), MarkComment the comment's GBK bytes followed by one NUL. A missing
// file or stream, a file that is no compound file, a stream longer than its
// value, or a comment stream over MaxCommentStream bytes leaves the value at
// its default; a shorter stream fills the value's low bytes. Nothing is ever
// reported.
//
// The file lies where the settings files lie (CConfigFile). It is replaced
// only once the new file is whole.
class CDBM : public CConfigDatabase<CDBM>
{
public:
    static constexpr const wxChar* FileName = wxS("MarkConfig.dat");
    // A comment stream longer than this is not read.
    static constexpr uint32_t MaxCommentStream = 1024 * 1024;

    // The defaults, then Load.
    CDBM();
    // Save.
    virtual ~CDBM();

    void Load();
    // False when the file could not be written; the old file is then as it
    // was.
    bool Save();

    void SetDefaults();
    // The values from an open compound file (the defaults first).
    void Read(CDocFile& file);

    // 0x00BBGGRR
    uint32_t BackColor = 0;
    bool PlotMarkBox = true;
    bool PlotMarkInfo = true;
    bool PlotMarkBlock = false;
    bool PlotMarkComment = true;
    wxString MarkComment;
};
