/*
 * Reads and writes a marker project and owns its tasks, the pointer to the current one, and one
 * stored piece set per garment path. Load(path) reads the whole file into memory, then checks the
 * magic, version and task count, each task, and finally the stored sets. Any refusal goes through
 * Refuse, which leaves the project empty. Save builds the whole record in memory before anything
 * touches the disk. New saves an empty project and then reads it back quietly.
 * LoadMarkPiece(garment, ...) takes a garment's pieces from the document when it can and from the
 * stored copy otherwise.
 */
#include "garvel/marker/MarkDataManage.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <new>

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataManage.h"
#include "garvel/marker/RecordCount.h"
#include "platform/MessageBox.h"
#include "platform/SafeFile.h"
#include "platform/StagedFile.h"

namespace {
// What a task's record takes at least: an empty name, no rows, no markers,
// the flags of the oldest version and the paging.
constexpr int TaskMinRecordSize = 28;
// What a stored set takes at least: an empty path and an empty section.
constexpr int PieceSetMinRecordSize = 4 + CPieceDataManage::SectionTagSize + 8;

// The buffer is attached to the stream before the read, so it stays attached even when the read
// comes up short.
bool ReadWholeFile(const wxString& path, CMemFile& stream)
{
    wxLogNull quiet;
    wxFile file;
    if (!wxFileName::FileExists(path) || !file.Open(path, wxFile::read))
        return false;
    const wxFileOffset size = file.Length();
    // An empty file is refused, and so is one longer than INT_MAX, because Attach takes an int
    // length.
    if (size <= 0 || size > INT_MAX)
        return false;
    char* bytes = static_cast<char*>(std::malloc(size_t(size)));
    if (!bytes)
        return false;
    stream.Attach(bytes, int(size));
    // True only when every byte arrived.
    return file.Read(bytes, size_t(size)) == ssize_t(size);
}
} // namespace

CMarkDataManage::~CMarkDataManage()
{
    Destroy();
}

void CMarkDataManage::Destroy()
{
    for (CMarkData* task : m_tasks)
    {
        task->Destroy();
        delete task;
    }
    m_tasks.clear();
    // m_curTask points into m_tasks, so it is cleared along with them.
    m_curTask = nullptr;
    DestroyPieceSets();
    // With no file, IsValid turns false.
    m_file.clear();
    m_version = 0;
}

void CMarkDataManage::DestroyPieceSets()
{
    for (auto& entry : m_pieceSets)
    {
        entry.second->Destroy();
        delete entry.second;
    }
    m_pieceSets.clear();
}

// ---------------------------------------------------------------- file

bool CMarkDataManage::New(const wxString& given, bool* written, wxString* why)
{
    // A copy: the path may be this project's own, which Destroy empties.
    const wxString path = given;
    // After Destroy, Save writes an empty project: magic, version 2, a reserved 0, 0 tasks and 0
    // sets. Load then adds a single "Zuro project" task, which becomes current.
    Destroy();
    m_file = path;
    // A project that could not be written is not opened from whatever the
    // path held before.
    errno = 0;
    const bool saved = Save(path);
    if (written)
        *written = saved;
    if (!saved)
    {
        const int error = errno;
        // Also clears m_file, which was set just before the save.
        Destroy();
        if (why)
            *why = CStagedFile::WhyNoHidden(path, error ? error : EIO);
        return false;
    }
    // Keeps Refuse from showing its message box. The catch below restores the flag before
    // rethrowing, so later loads still speak.
    m_quiet = true;
    bool read = false;
    try
    {
        read = Load(path);
    }
    catch (...)
    {
        m_quiet = false;
        throw;
    }
    m_quiet = false;
    // Read whole and refused, or read short without a reason from the
    // system: what the file holds now is not what was written.
    if (!read && why)
        *why = errno ? wxSysErrorMsgStr(errno) : _("what it holds is not a mark file");
    return read;
}

bool CMarkDataManage::Load(const wxString& given)
{
    const wxString path = given;
    Destroy();
    // With errno zeroed here, an empty path reports no system reason.
    errno = 0;
    if (path.empty())
        return false;
    CMemFile stream;
    if (!ReadWholeFile(path, stream))
        return false;
    if (!Load(&stream))
    {
        // Read whole, and refused with a message of its own.
        errno = 0;
        return false;
    }
    // Set only on success; the Destroy inside Load(stream) already cleared it.
    m_file = path;
    return true;
}

bool CMarkDataManage::Refuse()
{
    // Also frees any tasks read so far, including the one whose Load just failed.
    Destroy();
    if (!m_quiet)
        ShowMessageBox(_("Not correct file format!"), _("Information"), wxOK | wxICON_INFORMATION);
    return false;
}

bool CMarkDataManage::Load(CMemFile* stream)
{
    Destroy();
    if (!stream)
        return false;
    int32_t magic = 0;
    if (!stream->Read(magic) || magic != Magic)
        return Refuse();
    try
    {
        uint8_t reserved = 0;
        int32_t n = 0;
        // ReadRecordCount is given the least size of a task record, 28 bytes, to weigh the count
        // against. The reserved byte is read and ignored.
        if (!stream->Read(m_version) || !stream->Read(reserved) || !ReadRecordCount(stream, n, TaskMinRecordSize))
            return Refuse();
        for (int32_t i = 0; i < n; ++i)
        {
            auto* task = new CMarkData;
            // Pushed before loading, so a task that fails is owned by m_tasks and freed by Refuse.
            m_tasks.push_back(task);
            // A task cut short would come back with zeros that the next save
            // keeps: the file is refused instead.
            if (!task->Load(stream, m_version))
                return Refuse();
        }
        if (!LoadMarkPiece(stream))
            return Refuse();
    }
    catch (const std::bad_alloc&)
    {
        // An allocation that fails on damaged sizes counts as a refused file, not a thrown
        // exception.
        return Refuse();
    }
    // A file holding zero tasks, such as the one New writes, still opens with one task, so there
    // is always a current task.
    if (m_tasks.empty())
    {
        auto* task = new CMarkData;
        task->SetTaskName(_("Zuro project"));
        m_tasks.push_back(task);
    }
    m_curTask = m_tasks.front();
    return true;
}

bool CMarkDataManage::LoadMarkPiece(CMemFile* stream)
{
    DestroyPieceSets();
    int32_t n = 0;
    if (!stream || !ReadRecordCount(stream, n, PieceSetMinRecordSize))
        return false;
    for (int32_t i = 0; i < n; ++i)
    {
        wxString path;
        if (!stream->Read(path))
            return false;
        auto* set = new CPieceDataManage;
        if (!set->Load(stream, path))
        {
            delete set;
            return false;
        }
        // A later set of the same path replaces the earlier one.
        auto it = m_pieceSets.find(path);
        if (it != m_pieceSets.end())
        {
            delete it->second;
            it->second = set;
        }
        else
            m_pieceSets[path] = set;
    }
    return true;
}

bool CMarkDataManage::Save()
{
    return Save(m_file);
}

bool CMarkDataManage::Save(const wxString& path)
{
    if (path.empty())
        return false;
    // Set before writing, so after a save GetVersion reports the version just written.
    m_version = FileVersion;
    CMemFile out;
    try
    {
        out.Write(Magic);
        out.Write(m_version);
        out.Write(uint8_t(0));
        out.Write(int32_t(m_tasks.size()));
        for (CMarkData* task : m_tasks)
            if (!task->Save(&out))
                return false;
        if (!SaveMarkPiece(&out))
            return false;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    // Catches write failures the stream recorded without throwing.
    if (out.Failed())
        return false;
    {
        wxLogNull quiet;
        // A file the user made read-only is not replaced behind its back.
        if (wxFileName::FileExists(path) && !wxFileName::IsFileWritable(path))
            return false;
    }
    // Only now does the disk change; every earlier return leaves the old file as it was.
    if (!CSafeFile::Replace(path, out.GetData(), size_t(out.GetLength())))
        return false;
    m_file = path;
    return true;
}

bool CMarkDataManage::SaveMarkPiece(CMemFile* stream)
{
    if (!stream)
        return false;
    wxArrayString used;
    // The paths used by every task's rows. The loop below deletes the other sets from the project
    // itself, not just from the file.
    for (CMarkData* task : m_tasks)
        task->GetGarments(&used);
    for (auto it = m_pieceSets.begin(); it != m_pieceSets.end();)
    {
        // Passing true makes the comparison case-sensitive, matching the map's exact keys.
        if (used.Index(it->first, true) != wxNOT_FOUND)
        {
            ++it;
            continue;
        }
        it->second->Destroy();
        delete it->second;
        it = m_pieceSets.erase(it);
    }
    // Written after pruning, so the count matches the sets that follow.
    stream->Write(int32_t(m_pieceSets.size()));
    for (auto& entry : m_pieceSets)
    {
        stream->Write(entry.first);
        if (!entry.second->Save(stream))
            return false;
    }
    return !stream->Failed();
}

// ---------------------------------------------------------------- tasks

CMarkData* CMarkDataManage::GetMarkData(int index) const
{
    // An out-of-range index gives null.
    return index >= 0 && size_t(index) < m_tasks.size() ? m_tasks[size_t(index)] : nullptr;
}

CMarkData* CMarkDataManage::GetMarkData(const wxString& name) const
{
    for (CMarkData* task : m_tasks)
        if (task->GetTaskName() == name)
            return task;
    return nullptr;
}

int CMarkDataManage::GetAllTaskName(wxArrayString& names) const
{
    for (CMarkData* task : m_tasks)
        names.Add(task->GetTaskName());
    return int(m_tasks.size());
}

void CMarkDataManage::SetMarkData(const wxString& name)
{
    // Reselecting the current task keeps its pieces and undo.
    if (m_curTask && m_curTask->GetTaskName() == name)
        return;
    CMarkData* previous = m_curTask;
    // An unknown name leaves no task current; the previous task still drops its temporary data.
    m_curTask = GetMarkData(name);
    if (previous && previous != m_curTask)
        previous->DestroyTempData();
}

CMarkData* CMarkDataManage::AddMarkData(const CMarkData* task)
{
    if (!task)
        return nullptr;
    auto* copy = new CMarkData;
    *copy = *task;
    m_tasks.push_back(copy);
    return copy;
}

void CMarkDataManage::DeleteMarkData(const wxString& name)
{
    // Cleared before the delete so the pointer never dangles.
    if (m_curTask && m_curTask->GetTaskName() == name)
        m_curTask = nullptr;
    for (auto it = m_tasks.begin(); it != m_tasks.end(); ++it)
        if ((*it)->GetTaskName() == name)
        {
            (*it)->Destroy();
            delete *it;
            // erase invalidates it, hence the break right after.
            m_tasks.erase(it);
            break;
        }
    if (m_tasks.empty())
    {
        auto* task = new CMarkData;
        // Named differently from the default task that Load creates.
        task->SetTaskName(_("Zuro task"));
        m_tasks.push_back(task);
    }
    if (!m_curTask)
        SetMarkData(m_tasks.front()->GetTaskName());
}

// ---------------------------------------------------------------- stored pieces

bool CMarkDataManage::LoadMarkPiece(const wxString& garment, CPieceDataManage& pieces, bool reload, bool* renewed)
{
    // Emptied first, so every path out starts from no pieces.
    pieces.Destroy();
    if (renewed)
        *renewed = false;
    bool read = false;
    if (reload)
    {
        wxLogNull quiet;
        // The document is read only when reload is set and the file exists; read errors stay
        // silent.
        read = wxFileName::FileExists(garment) && CGarment::LoadPieceData(garment, pieces);
    }
    if (read)
    {
        auto it = m_pieceSets.find(garment);
        // A document with pieces becomes the stored copy, either as a new set or assigned over the
        // old one.
        if (pieces.GetDataCount() > 0)
        {
            if (it == m_pieceSets.end())
                m_pieceSets[garment] = new CPieceDataManage(pieces);
            else
                *it->second = pieces;
            if (renewed)
                *renewed = true;
            return true;
        }
        const int answer = ShowMessageBox(
            wxString::Format(_("Not found any pieces in [%s]!\nLikely that the file is being used!\nPress [Yes] to "
                               "continue with remove all marked piece or press [No] to ignore!"),
                             garment),
            _("Information"), wxYES_NO | wxNO_DEFAULT | wxICON_INFORMATION);
        // Yes drops the stored set and returns true with pieces empty. No falls through to the
        // stored copy.
        if (answer == wxYES)
        {
            if (it != m_pieceSets.end())
            {
                delete it->second;
                m_pieceSets.erase(it);
            }
            if (renewed)
                *renewed = true;
            return true;
        }
    }
    // What a failed read left behind is not handed out.
    pieces.Destroy();
    auto it = m_pieceSets.find(garment);
    if (it == m_pieceSets.end())
        return false;
    pieces = *it->second;
    return true;
}

void CMarkDataManage::RenameDesignFileName(const wxString& from, const wxString& to)
{
    // Runs even when from equals to.
    for (CMarkData* task : m_tasks)
        task->RenameDesignFileName(from, to);
    if (from == to)
        return;
    auto it = m_pieceSets.find(from);
    if (it == m_pieceSets.end())
        return;
    CPieceDataManage* set = it->second;
    m_pieceSets.erase(it);
    // The pieces carry their document's path, as a set read under the new
    // key would.
    for (int k = 0; k < set->GetDataCount(); ++k)
        set->GetDataAt(k)->SetFile(to);
    // A set already stored under the new path is freed and replaced.
    auto old = m_pieceSets.find(to);
    if (old != m_pieceSets.end())
    {
        delete old->second;
        old->second = set;
    }
    else
        m_pieceSets[to] = set;
}
