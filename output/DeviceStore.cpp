/*
 * Holds every device record of the program in one process-wide store, read from and written to a
 * settings file through CProfileFile. Each public method takes the recursive lock and calls
 * EnsureLoaded, so the first use reads the file with LoadLocked, filling each record from its
 * defaults and then from its section through the field tables. UpdateCurrent copies the default
 * plotter and the default laser of each kind into the m_current records after every load or
 * change. The Save methods replace the held records and write every field back; their result is
 * false when any write failed.
 */
#include "output/DeviceStore.h"

#include <wx/filename.h>
#include <wx/regex.h>

#include "platform/ProfileFile.h"
#include "platform/ProgramFolder.h"

namespace {
// Used when the file lists no valid model.
const char* const DefaultModels[] = {"160x100", "180x120", "180x180", "200x150", "250x180"};

const char* LaserSection(LaserKind kind)
{
    // Any kind other than LASER_6535 maps to the AuriLaser section.
    return kind == LASER_6535 ? "Laser6535" : "AuriLaser";
}

wxString File()
{
    return wxString::FromAscii(CDeviceStore::FileName());
}

wxString Read(const wxString& section, const wxString& key, const wxString& def)
{
    return CProfileFile::GetSetting(File(), section, key, def);
}

bool Write(const wxString& section, const wxString& key, const wxString& value)
{
    return CProfileFile::WriteSetting(File(), section, key, value);
}

// Every field from the section; a missing or unusable value keeps what
// the record holds.
void ReadRecord(const wxString& section, void* record, const DeviceFields& fields)
{
    for (const DeviceField& f : fields)
    {
        // The record's current value is the default, so a missing key or a text FieldFromText
        // refuses leaves the field as it was.
        const wxString def = FieldToText(record, f);
        FieldFromText(record, f, Read(section, wxString::FromAscii(f.key), def));
    }
}

int ReadInt(const wxString& section, const wxString& key, int def, int min, int max)
{
    long v = 0;
    // Example: Count=1500 is over a limit of 1000 and gives def instead.
    if (!Read(section, key, wxString()).ToLong(&v) || v < min || v > max)
        return def;
    return int(v);
}

bool ValidModel(const wxString& model)
{
    // Width x height with optional decimals, e.g. "180x120" or "12.5X8"; "180x" or "a x b" do not
    // match.
    static const wxRegEx pattern(wxS("^[0-9]+(\\.[0-9]+)?[xX][0-9]+(\\.[0-9]+)?$"));
    return pattern.Matches(model);
}

wxString DefaultLaserFolder(LaserKind kind)
{
    // The default folder lies under the program folder, in Lasers/ and the kind's section name.
    return CProgramFolder::Get() + wxS("/Lasers/") + wxString::FromAscii(LaserSection(kind));
}

void DefaultLasers(LaserKind kind, LaserList& list)
{
    LASERCONFIG c;
    if (kind == LASER_6535)
        c.Init(650, 350);
    else
        c.Init(1300, 900);
    c.SetName(wxS("Default"));
    // The list starts with this one record, so configs[0] can serve as the template while reading
    // and the list is not empty.
    list.configs.assign(1, c);
    list.defaultIndex = 0;
    list.folder = DefaultLaserFolder(kind);
}
} // namespace

CDeviceStore& CDeviceStore::Get()
{
    // A function-local static: one store for the process, made on the first call.
    static CDeviceStore store;
    return store;
}

void CDeviceStore::EnsureLoaded()
{
    // Callers hold m_lock; after the first load the file is read again only through Load.
    if (!m_loaded)
        LoadLocked();
}

bool CDeviceStore::Load()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    LoadLocked();
    const wxString path = CProfileFile::SettingsPath(File());
    // True when the file is absent, so defaults are used, or readable; false only when it exists
    // but cannot be read.
    return !wxFileName::FileExists(path) || wxFileName::IsFileReadable(path);
}

void CDeviceStore::LoadLocked()
{
    // Every record below is rebuilt from its defaults, so Load also drops changes that were not
    // saved.
    m_loaded = true;

    // Plotters.
    const int count = ReadInt(wxS("Plotters"), wxS("Count"), 0, 0, 1000);
    m_plotters.clear();
    // Sections are Plotter1 to PlotterN; a section whose name comes out empty is skipped, so a
    // plotter's index can differ from its section number.
    for (int i = 1; i <= count; ++i)
    {
        PlotterDevice d;
        d.config.Init();
        d.port.Init();
        const wxString section = wxString::Format(wxS("Plotter%d"), i);
        ReadRecord(section, &d.config, PlotterFields());
        ReadRecord(section, &d.port, PortFields());
        // The knife pen is always the cut pen plus 100, whatever the file says; SavePlotters keeps
        // the same rule.
        d.config.m_nKnifePen = d.config.m_nCutPen + 100;
        if (d.config.GetName().empty())
            continue;
        m_plotters.push_back(d);
    }
    // The list does not stay empty: one default plotter named Plotter is added.
    if (m_plotters.empty())
    {
        PlotterDevice d;
        d.config.Init();
        d.config.SetName(wxS("Plotter"));
        d.port.Init();
        m_plotters.push_back(d);
    }
    // The default is stored by name; a name matching no plotter leaves index 0, and with duplicate
    // names the last match wins.
    const wxString def = Read(wxS("Plotters"), wxS("Default"), wxString());
    m_defaultPlotter = 0;
    for (size_t i = 0; i < m_plotters.size(); ++i)
        if (m_plotters[i].config.GetName() == def)
            m_defaultPlotter = int(i);

    // The cut-draw machine.
    m_scrollCut.Init();
    m_scrollCut.SetName(wxS("Cut-Draw"));
    m_scrollCutPort.Init();
    // The record and its port read from the same section.
    ReadRecord(wxS("ScrollCut"), &m_scrollCut, ScrollCutFields());
    ReadRecord(wxS("ScrollCut"), &m_scrollCutPort, PortFields());

    // The cutting machine: the models first, the model index is read against them.
    m_models.clear();
    // A ;-separated list, e.g. "160x100; 200x150;bad" keeps the first two after trimming and drops
    // "bad".
    const wxArrayString listed = wxSplit(Read(wxS("Cut"), wxS("Models"), wxString()), ';', 0);
    for (wxString m : listed)
    {
        m.Trim(true).Trim(false);
        if (ValidModel(m))
            m_models.push_back(m);
    }
    if (m_models.empty())
        for (const char* m : DefaultModels)
            m_models.push_back(wxString::FromAscii(m));
    m_cut.Init();
    m_cut.SetName(wxS("Cutter"));
    m_cutPort.Init();
    ReadRecord(wxS("Cut"), &m_cut, CutFields());
    ReadRecord(wxS("Cut"), &m_cutPort, PortFields());

    // The lasers.
    for (LaserKind kind : {LASER_6535, LASER_AURI})
    {
        LaserList& list = m_lasers[kind];
        // Each kind starts from its default list, so a file without laser sections still gives one
        // laser named Default.
        DefaultLasers(kind, list);
        const wxString section = wxString::FromAscii(LaserSection(kind));
        const int n = ReadInt(section, wxS("Count"), 0, 0, 1000);
        std::vector<LASERCONFIG> configs;
        for (int i = 1; i <= n; ++i)
        {
            // Each laser starts as a copy of the default record with an empty name, so fields
            // missing from its section keep the default values and a section without a name is
            // dropped.
            LASERCONFIG c = list.configs[0];
            c.SetName(wxString());
            ReadRecord(wxString::Format(wxS("%s-%d"), section, i), &c, LaserFields());
            if (!c.GetName().empty())
                configs.push_back(c);
        }
        // The default list is replaced only when at least one named laser was read.
        if (!configs.empty())
            list.configs = configs;
        const wxString name = Read(section, wxS("Default"), wxString());
        for (size_t i = 0; i < list.configs.size(); ++i)
            if (list.configs[i].GetName() == name)
                list.defaultIndex = int(i);
        const wxString folder = Read(section, wxS("Folder"), wxString());
        // Only an absolute path replaces the default folder; an empty or relative value is
        // ignored.
        if (folder.StartsWith(wxS("/")))
            list.folder = folder;
    }

    m_digital.Init();
    ReadRecord(wxS("Digital"), &m_digital, DigitFields());

    UpdateCurrent();
}

void CDeviceStore::UpdateCurrent()
{
    // Example: a default of 3 with two plotters becomes 0; m_plotters must not be empty here,
    // which LoadLocked and SavePlotters see to.
    if (m_defaultPlotter < 0 || size_t(m_defaultPlotter) >= m_plotters.size())
        m_defaultPlotter = 0;
    m_currentPlotter = m_plotters[size_t(m_defaultPlotter)].config;
    for (LaserKind kind : {LASER_6535, LASER_AURI})
    {
        LaserList& list = m_lasers[kind];
        if (list.defaultIndex < 0 || size_t(list.defaultIndex) >= list.configs.size())
            list.defaultIndex = 0;
        // A copy: changes made through CurrentLaser do not reach the list.
        m_currentLaser[kind] = list.configs[size_t(list.defaultIndex)];
    }
}

bool CDeviceStore::WriteRecord(const wxString& section, const void* record, const DeviceFields& fields)
{
    bool ok = true;
    for (const DeviceField& f : fields)
        ok = Write(section, wxString::FromAscii(f.key), FieldToText(record, f)) && ok;
    return ok;
}

std::vector<PlotterDevice> CDeviceStore::Plotters()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    EnsureLoaded();
    // A copy, which the caller can edit and pass to SavePlotters.
    return m_plotters;
}

int CDeviceStore::DefaultPlotter()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    EnsureLoaded();
    return m_defaultPlotter;
}

bool CDeviceStore::SavePlotters(const std::vector<PlotterDevice>& plotters, int defaultIndex)
{
    // An empty list is refused before anything changes.
    if (plotters.empty())
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    EnsureLoaded();
    m_plotters = plotters;
    for (PlotterDevice& d : m_plotters)
        d.config.m_nKnifePen = d.config.m_nCutPen + 100;
    // UpdateCurrent clamps an out-of-range index to 0, and the default name written below is the
    // one it settles on.
    m_defaultPlotter = defaultIndex;
    UpdateCurrent();
    bool ok = true;
    for (size_t i = 0; i < m_plotters.size(); ++i)
    {
        // Sections are rewritten from Plotter1 up; sections left over from a longer list stay in
        // the file, but Count keeps them from being read.
        const wxString section = wxString::Format(wxS("Plotter%d"), int(i + 1));
        ok = WriteRecord(section, &m_plotters[i].config, PlotterFields()) && ok;
        ok = WriteRecord(section, &m_plotters[i].port, PortFields()) && ok;
    }
    ok = Write(wxS("Plotters"), wxS("Count"), wxString::Format(wxS("%d"), int(m_plotters.size()))) && ok;
    ok = Write(wxS("Plotters"), wxS("Default"), m_currentPlotter.GetName()) && ok;
    return ok;
}

bool CDeviceStore::SetDefaultPlotter(const wxString& name)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    EnsureLoaded();
    for (size_t i = 0; i < m_plotters.size(); ++i)
        if (m_plotters[i].config.GetName() == name)
        {
            m_defaultPlotter = int(i);
            UpdateCurrent();
            // Only the Default key is written; the plotter sections stay as they are.
            return Write(wxS("Plotters"), wxS("Default"), name);
        }
    // A name that matches no plotter changes nothing.
    return false;
}

PLOTTERCONFIG* CDeviceStore::CurrentPlotter()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    EnsureLoaded();
    // Points at the store's copy of the default plotter, which the next UpdateCurrent overwrites.
    return &m_currentPlotter;
}

SCROLLCUTCONFIG* CDeviceStore::ScrollCut()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    EnsureLoaded();
    return &m_scrollCut;
}

DEVICEPORT CDeviceStore::ScrollCutPort()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    EnsureLoaded();
    return m_scrollCutPort;
}

bool CDeviceStore::SaveScrollCut(const SCROLLCUTCONFIG& config, const DEVICEPORT& port)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    EnsureLoaded();
    m_scrollCut = config;
    m_scrollCutPort = port;
    // Both records are written even when the first write fails.
    const bool a = WriteRecord(wxS("ScrollCut"), &m_scrollCut, ScrollCutFields());
    const bool b = WriteRecord(wxS("ScrollCut"), &m_scrollCutPort, PortFields());
    return a && b;
}

CUTCONFIG* CDeviceStore::Cut()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    EnsureLoaded();
    return &m_cut;
}

DEVICEPORT CDeviceStore::CutPort()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    EnsureLoaded();
    return m_cutPort;
}

wxArrayString CDeviceStore::CutModels()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    EnsureLoaded();
    return m_models;
}

bool CDeviceStore::SaveCut(const CUTCONFIG& config, const DEVICEPORT& port)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    EnsureLoaded();
    m_cut = config;
    m_cutPort = port;
    const bool a = WriteRecord(wxS("Cut"), &m_cut, CutFields());
    const bool b = WriteRecord(wxS("Cut"), &m_cutPort, PortFields());
    // The models are not edited here and are written back as loaded.
    const bool c = Write(wxS("Cut"), wxS("Models"), wxJoin(m_models, ';', 0));
    return a && b && c;
}

LaserList CDeviceStore::Lasers(LaserKind kind)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    EnsureLoaded();
    return m_lasers[kind];
}

bool CDeviceStore::SaveLasers(LaserKind kind, const LaserList& list)
{
    if (list.configs.empty())
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    EnsureLoaded();
    m_lasers[kind] = list;
    // May reset the copied defaultIndex to 0 when it is out of range.
    UpdateCurrent();
    const wxString section = wxString::FromAscii(LaserSection(kind));
    bool ok = true;
    for (size_t i = 0; i < list.configs.size(); ++i)
        ok = WriteRecord(wxString::Format(wxS("%s-%d"), section, int(i + 1)), &list.configs[i], LaserFields()) && ok;
    ok = Write(section, wxS("Count"), wxString::Format(wxS("%d"), int(list.configs.size()))) && ok;
    ok = Write(section, wxS("Default"), m_currentLaser[kind].GetName()) && ok;
    ok = Write(section, wxS("Folder"), m_lasers[kind].folder) && ok;
    return ok;
}

bool CDeviceStore::SetDefaultLaser(LaserKind kind, int index)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    EnsureLoaded();
    LaserList& list = m_lasers[kind];
    if (index < 0 || size_t(index) >= list.configs.size())
        return false;
    list.defaultIndex = index;
    UpdateCurrent();
    // The name is written, not the index, as LoadLocked looks the default up by name.
    return Write(wxString::FromAscii(LaserSection(kind)), wxS("Default"), m_currentLaser[kind].GetName());
}

LASERCONFIG* CDeviceStore::CurrentLaser(LaserKind kind)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    EnsureLoaded();
    return &m_currentLaser[kind];
}

wxString CDeviceStore::LaserFolder(LaserKind kind)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    EnsureLoaded();
    return m_lasers[kind].folder;
}

DIGITCONFIG* CDeviceStore::Digital()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    EnsureLoaded();
    return &m_digital;
}

bool CDeviceStore::SaveDigital()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    EnsureLoaded();
    // The caller may have put anything into the record: what is not a
    // setting of the tablet is written as the default.
    DIGITCONFIG checked;
    checked.Init();
    for (const DeviceField& f : DigitFields())
        FieldFromText(&checked, f, FieldToText(&m_digital, f));
    m_digital = checked;
    return WriteRecord(wxS("Digital"), &m_digital, DigitFields());
}

bool CDeviceStore::FindPort(const wxString& deviceName, DEVICEPORT& port)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    EnsureLoaded();
    // Plotters are searched first, then the cut-draw machine, then the cutter; the first name that
    // matches wins.
    for (const PlotterDevice& d : m_plotters)
        if (d.config.GetName() == deviceName)
        {
            port = d.port;
            return true;
        }
    if (m_scrollCut.GetName() == deviceName)
    {
        port = m_scrollCutPort;
        return true;
    }
    if (m_cut.GetName() == deviceName)
    {
        port = m_cutPort;
        return true;
    }
    return false;
}
