// The history block of a garment document and of an older garment file.
#include <cstdlib>

#include <wx/intl.h>

#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/garment/YardManage.h"
#include "garvel/history/ActionList.h"
#include "platform/MessageBox.h"

namespace {
const char* const kTag = "RecordDataFlag";
constexpr int32_t kVersion = 1;
// The least a size block takes: its name's count, the point, object and
// piece counts and the flag count.
constexpr int kMinSizeBlockBytes = 5 * 4;

int64_t Remaining(const CMemFile* file)
{
    return int64_t(file->GetLength()) - file->GetPos();
}

// The size name that begins a size block fits what is left.
bool SizeNameFits(CMemFile* file)
{
    const int at = file->GetPos();
    int32_t count = 0;
    const bool read = file->Read(count);
    file->SeekFromBegin(at);
    return read && count >= 0 && int64_t(count) + 4 <= Remaining(file);
}

void OpenFileError()
{
    ShowMessageBox(_("Open file error!"), _("Information"), wxOK);
}

bool ReadTag(CMemFile* file)
{
    wxString tag;
    return file->Read(tag) && tag == kTag;
}

// The records of a block: kept in out, or read past when out is null. False
// for a damaged count or payload; the records read before it stay.
bool ReadRecords(CMemFile* file, CRecArray* out)
{
    int32_t version = 0, count = 0;
    file->Read(version);
    file->Read(count);
    if (count < 0 || int64_t(count) * 8 > Remaining(file))
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t type = 0, size = 0;
        if (!file->Read(type) || !file->Read(size) || size > Remaining(file))
            return false;
        char* data = nullptr;
        if (size > 0)
        {
            data = static_cast<char*>(malloc(size_t(size)));
            int n = size;
            if (!data || !file->Read(data, n) || n != size)
            {
                free(data);
                return false;
            }
        }
        if (!out)
        {
            free(data);
            continue;
        }
        RECORD* record = new RECORD;
        record->type = type;
        record->size = data ? size : 0;
        record->data = data;
        out->push_back(record);
    }
    return true;
}
} // namespace

bool CActionList::Save(CMemFile* file)
{
    if (!file)
        return false;
    file->Write(wxString(kTag));
    file->Write(kVersion);
    file->Write(int32_t(m_records.size()));
    for (const RECORD* record : m_records)
    {
        file->Write(record->type);
        file->Write(record->size);
        if (record->size > 0)
            file->Write(record->data, record->size);
    }
    file->Write(int32_t(m_curIndex));
    file->Write(m_baseSize);
    file->Write(int32_t(m_sizes.size()));
    for (auto& entry : m_sizes)
        entry.second->Save(file);
    m_yards->Save(file);
    return true;
}

bool CActionList::Load(CMemFile* file)
{
    Destroy();
    if (!file || !ReadTag(file))
        return false;
    if (!ReadRecords(file, &m_records))
    {
        OpenFileError();
        return false;
    }
    int32_t index = -1;
    file->Read(index);
    m_curIndex = index;
    file->Read(m_baseSize);
    m_curSize = m_baseSize;

    int32_t count = 0;
    file->Read(count);
    bool ok = count >= 0 && int64_t(count) * kMinSizeBlockBytes <= Remaining(file);
    for (int32_t i = 0; ok && i < count; ++i)
    {
        CDataManage* store = new CDataManage(m_owner);
        // A damaged block, or two blocks of one size, spoil the document.
        ok = SizeNameFits(file) && store->Load(file) && !GetDM(store->GetSize());
        if (!ok)
        {
            delete store;
            break;
        }
        m_sizes[store->GetSize()] = store;
    }
    // A damaged rule block spoils the document too.
    if (!ok || !m_yards->Load(file))
    {
        DeleteAllSizes();
        OpenFileError();
        return false;
    }
    return true;
}

bool CActionList::LoadCad1(CMemFile* file)
{
    Destroy();
    if (!file || !ReadTag(file))
        return false;
    if (!ReadRecords(file, nullptr))
    {
        Destroy();
        OpenFileError();
        return false;
    }
    int32_t index = 0;
    file->Read(index);
    m_curIndex = -1;
    CGrid* table = m_owner ? m_owner->GetSizeGrid() : nullptr;
    m_baseSize = table ? table->GetPrimary(false) : wxString();
    m_curSize = m_baseSize;

    const int at = file->GetPos();
    const wxArrayString sizes = GetSizeNames();
    for (size_t i = 0; i < sizes.GetCount(); ++i)
    {
        file->SeekFromBegin(at);
        CDataManage* store = new CDataManage(m_owner);
        if (!store->LoadCad1(sizes[i], file))
        {
            delete store;
            Destroy();
            OpenFileError();
            return false;
        }
        EnterSize(sizes[i], store);
    }
    if (!m_yards->LoadCad1(file))
    {
        Destroy();
        OpenFileError();
        return false;
    }
    return true;
}
