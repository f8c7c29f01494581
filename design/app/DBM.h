#pragma once

#include <string>

#include <wx/arrstr.h>

#include "shell/ConfigFile.h"

// The pattern maker's name lists and the canvas background, kept apart from
// "Setting.ini" in the compound file "DesignConfig.dat": the body-measure
// names of the measuring dialogs, the piece and material names of the piece
// dialogs, and the background colour. Loaded when made, saved when deleted;
// in between the lists and the colour are read and changed in place.
//
// Each list is a stream of its own ("BodyParts", "PieceNames", "MatNames"):
// the names in GBK, each followed by ";". "BackColor" is the colour as four
// little-endian bytes, 0x00BBGGRR. A list that comes back empty (no file, no
// stream, no ";" in it, a stream over MaxListStream bytes) gets its defaults;
// the colour is then black. Nothing is ever reported.
//
// The file lies where the settings files lie (CConfigFile).
class CDBM : public CConfigDatabase<CDBM>
{
public:
    static constexpr const wxChar* FileName = wxS("DesignConfig.dat");
    // A list stream longer than this is not read.
    static constexpr unsigned MaxListStream = 1024 * 1024;

    CDBM();
    virtual ~CDBM();

    void Load();
    // Writes the whole file anew. It is replaced only once the new file is
    // whole, so a save that fails keeps the old file as it was.
    void Save();

    void SetDefaultBodyParts();
    void SetDefaultPieceNames();
    void SetDefaultMaterials();

    // The names of a list stream: each item ends at ";" (also an empty
    // one), bytes after the last ";" are dropped.
    static void ParseList(const char* bytes, size_t size, wxArrayString& list);
    // The stream of a list: every name followed by ";".
    static std::string ListBytes(const wxArrayString& list);

    wxArrayString BodyParts;
    wxArrayString PieceNames;
    wxArrayString MatNames;
    // 0x00BBGGRR, red in the low byte.
    int BackColor = 0;

private:
    static void ReadList(CDocFile& file, const char* stream, wxArrayString& list);
    static void WriteList(CDocFile& file, const char* stream, const wxArrayString& list);
};
