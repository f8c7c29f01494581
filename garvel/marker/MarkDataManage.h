#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "garvel/GarvelExport.h"

class CMarkData;
class CMemFile;
class CPieceDataManage;

// A marker project, the marker program's document (".tmk"): its marking
// tasks, which of them is current, and a copy of the marker-side pieces of
// every garment document the tasks use, so that the project opens and shows
// its markers when the garment documents have moved or are locked. Garment
// paths are exact keys, as the files hold them.
class GARVEL_API CMarkDataManage
{
public:
    // The first four bytes of a project file ("TMK@").
    static constexpr int32_t Magic = 0x404B4D54;
    // The version a save writes.
    static constexpr uint32_t FileVersion = 2;

    CMarkDataManage() = default;
    virtual ~CMarkDataManage();
    CMarkDataManage(const CMarkDataManage&) = delete;
    CMarkDataManage& operator=(const CMarkDataManage&) = delete;

    // Every task and stored set goes; no file, version 0.
    void Destroy();

    // Writes an empty project to the path and opens it: the project then
    // holds one current task. False when the file could not be written (the
    // earlier file of that name as it was) or, written, could not be read
    // back; written, when given, tells which, and why, when given, says why
    // in the user's words: the system's reason, or that what was read back
    // is not a mark file. Nothing is shown, so that the caller says what
    // happened in one message.
    bool New(const wxString& path, bool* written = nullptr, wxString* why = nullptr);
    // False, the project left empty, for an empty path, a missing, empty or
    // unreadable file, another file kind ("Not correct file format!") or a
    // damaged one (the same message); errno then holds the system's reason
    // why the file could not be read, 0 when there is none (also when it
    // was read and refused). A project that opens has at least one task and
    // a current one.
    bool Load(const wxString& path);
    // Writes version 2 and drops the stored sets no task uses. The file is
    // replaced whole or not at all: false, and the old file as it was, when
    // it cannot be written.
    bool Save(const wxString& path);
    bool Save();

    const wxString& GetFile() const { return m_file; }
    bool IsValid() const { return !m_file.empty(); }
    uint32_t GetVersion() const { return m_version; }

    // ---- tasks. Names compare exactly; "first" is in list order.
    CMarkData* GetMarkData() const { return m_curTask; }
    CMarkData* GetMarkData(int index) const;
    CMarkData* GetMarkData(const wxString& name) const;
    // The task names in order; returns their number.
    int GetAllTaskName(wxArrayString& names) const;
    // Makes the first task of that name current (none: no current task);
    // the task that was current frees its pieces, contours and undo.
    void SetMarkData(const wxString& name);
    // Appends a deep copy of the task; the caller keeps its own. Returns the
    // copy.
    CMarkData* AddMarkData(const CMarkData* task);
    // Deletes the first task of that name; the last task gone, a new one
    // named "Zuro task" takes its place. Without a current task the first
    // becomes current.
    void DeleteMarkData(const wxString& name);

    // The marker-side pieces of a garment document into `pieces`: with
    // reload read afresh from the document (and kept as the stored copy),
    // else, or when the document cannot be read, the stored copy. A
    // document without pieces asks whether to drop the stored copy. False
    // when there is neither. renewed, when given, tells whether the stored
    // copy was renewed from the document or dropped.
    bool LoadMarkPiece(const wxString& garment, CPieceDataManage& pieces, bool reload, bool* renewed = nullptr);
    // A garment document moved: rows, markers and the stored set follow.
    void RenameDesignFileName(const wxString& from, const wxString& to);

protected:
    // Reads the project from the stream; false, with "Not correct file
    // format!" unless quiet, for one that is refused.
    virtual bool Load(CMemFile* stream);
    bool LoadMarkPiece(CMemFile* stream);
    bool SaveMarkPiece(CMemFile* stream);

private:
    // Refuses a damaged file: the message (unless quiet), an empty project.
    bool Refuse();
    void DestroyPieceSets();

    wxString m_file;
    uint32_t m_version = 0;
    std::vector<CMarkData*> m_tasks;
    CMarkData* m_curTask = nullptr;
    std::map<wxString, CPieceDataManage*> m_pieceSets;
    // While New reads its file back: a refusal is said by its caller.
    bool m_quiet = false;
};
