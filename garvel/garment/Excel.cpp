#include "garvel/garment/Excel.h"

#include <errno.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <xlsxwriter.h>

#include "platform/StagedFile.h"

namespace
{
// The grid of every sheet of the format.
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;
// The format's limits on a cell's text and a sheet's name, in characters.
constexpr size_t MaxTextLength = 32767;
constexpr size_t MaxSheetNameLength = 31;
// The widest column the format allows.
constexpr double MaxColumnWidth = 255;
// A part of a workbook larger than this is taken as damage, not read.
constexpr size_t MaxPartSize = size_t(256) * 1024 * 1024;

std::string Utf8(const wxString& s)
{
    const wxScopedCharBuffer buf = s.utf8_str();
    return std::string(buf.data(), buf.length());
}

// ---------------------------------------------------------------- reading

// The parts of the package that the reader needs, by their path inside it.
typedef std::map<wxString, std::string> PartMap;

bool WantedPart(const wxString& name)
{
    return name.EndsWith(".xml") || name.EndsWith(".rels");
}

bool ReadParts(const wxString& path, PartMap& parts)
{
    wxFFileInputStream file(path);
    if (!file.IsOk())
        return false;
    wxZipInputStream zip(file);
    if (!zip.IsOk())
        return false;
    std::unique_ptr<wxZipEntry> entry;
    for (entry.reset(zip.GetNextEntry()); entry; entry.reset(zip.GetNextEntry()))
    {
        wxString name = entry->GetName(wxPATH_UNIX);
        if (name.StartsWith("/"))
            name.Remove(0, 1);
        if (entry->IsDir() || !WantedPart(name))
            continue;
        std::string data;
        char buf[16384];
        while (true)
        {
            zip.Read(buf, sizeof buf);
            const size_t n = zip.LastRead();
            if (n == 0)
                break;
            data.append(buf, n);
            if (data.size() > MaxPartSize)
                return false;
        }
        if (zip.GetLastError() != wxSTREAM_EOF && zip.GetLastError() != wxSTREAM_NO_ERROR)
            return false;
        parts[name] = std::move(data);
    }
    return zip.GetLastError() == wxSTREAM_EOF || zip.GetLastError() == wxSTREAM_NO_ERROR;
}

bool ParseXml(const std::string& data, wxXmlDocument& doc)
{
    wxMemoryInputStream in(data.data(), data.size());
    // Blanks can be the whole text of a cell.
    return doc.Load(in, "UTF-8", wxXMLDOC_KEEP_WHITESPACE_NODES) && doc.GetRoot();
}

// The name without its namespace prefix.
wxString LocalName(const wxString& name)
{
    const int colon = name.Find(':', true);
    return colon == wxNOT_FOUND ? name : name.Mid(size_t(colon) + 1);
}

wxXmlNode* FirstChild(const wxXmlNode* node, const wxString& local)
{
    for (wxXmlNode* child = node ? node->GetChildren() : nullptr; child; child = child->GetNext())
    {
        if (child->GetType() == wxXML_ELEMENT_NODE && LocalName(child->GetName()) == local)
            return child;
    }
    return nullptr;
}

std::vector<wxXmlNode*> Children(const wxXmlNode* node, const wxString& local)
{
    std::vector<wxXmlNode*> found;
    for (wxXmlNode* child = node ? node->GetChildren() : nullptr; child; child = child->GetNext())
    {
        if (child->GetType() == wxXML_ELEMENT_NODE && LocalName(child->GetName()) == local)
            found.push_back(child);
    }
    return found;
}

// An attribute by its name without prefix ("id" finds "r:id").
bool Attribute(const wxXmlNode* node, const wxString& local, wxString& value)
{
    for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext())
    {
        if (LocalName(a->GetName()) == local)
        {
            value = a->GetValue();
            return true;
        }
    }
    return false;
}

// All the text directly inside an element.
wxString Text(const wxXmlNode* node)
{
    wxString text;
    for (const wxXmlNode* child = node ? node->GetChildren() : nullptr; child; child = child->GetNext())
    {
        if (child->GetType() == wxXML_TEXT_NODE || child->GetType() == wxXML_CDATA_SECTION_NODE)
            text += child->GetContent();
    }
    return text;
}

int HexDigit(wxUniChar c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a') + 10;
    if (c >= 'A' && c <= 'F')
        return int(c - 'A') + 10;
    return -1;
}

// Whether an escape _xHHHH_ starts at i; its character in code.
bool EscapeAt(const wxString& s, size_t i, unsigned& code)
{
    if (i + 6 >= s.length() || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_')
        return false;
    code = 0;
    for (size_t k = 2; k < 6; ++k)
    {
        const int d = HexDigit(s[i + k]);
        if (d < 0)
            return false;
        code = code * 16 + unsigned(d);
    }
    return true;
}

// Characters that XML cannot carry are stored as _xHHHH_.
wxString Unescape(const wxString& s)
{
    if (s.Find("_x") == wxNOT_FOUND)
        return s;
    wxString out;
    for (size_t i = 0; i < s.length(); ++i)
    {
        unsigned code = 0;
        if (EscapeAt(s, i, code))
        {
            out += wxUniChar(code);
            i += 6;
            continue;
        }
        out += s[i];
    }
    return out;
}

// The writer escapes the characters XML cannot carry but not a text that
// merely looks like an escape; its underscore is escaped here, so that the
// text reads back as it was.
wxString EscapeLookalikes(const wxString& s)
{
    if (s.Find("_x") == wxNOT_FOUND)
        return s;
    wxString out;
    for (size_t i = 0; i < s.length(); ++i)
    {
        unsigned code = 0;
        if (EscapeAt(s, i, code))
            out += "_x005F";
        out += s[i];
    }
    return out;
}

// The text of a string item: its own text, or its runs' texts joined
// (phonetic hints left out).
wxString StringItem(const wxXmlNode* item)
{
    if (const wxXmlNode* t = FirstChild(item, "t"))
        return Unescape(Text(t));
    wxString text;
    for (const wxXmlNode* run : Children(item, "r"))
        text += Text(FirstChild(run, "t"));
    return Unescape(text);
}

// "B12" as column 2, row 12; false for anything else.
bool CellReference(const wxString& ref, int& row, int& column)
{
    size_t i = 0;
    long c = 0;
    while (i < ref.length() && wxIsalpha(ref[i]))
    {
        c = c * 26 + (wxToupper(ref[i]) - 'A' + 1);
        if (c > MaxColumns)
            return false;
        ++i;
    }
    long r = 0;
    if (i == 0 || i == ref.length() || !ref.Mid(i).ToLong(&r) || r < 1 || r > MaxRows)
        return false;
    row = int(r);
    column = int(c);
    return true;
}

// Resolves a relationship target against the folder of the part that names it.
wxString ResolveTarget(const wxString& folder, const wxString& target)
{
    if (target.StartsWith("/"))
        return target.Mid(1);
    wxArrayString parts = wxSplit(folder + target, '/', '\0');
    std::vector<wxString> path;
    for (const wxString& part : parts)
    {
        if (part.empty() || part == ".")
            continue;
        if (part == "..")
        {
            if (!path.empty())
                path.pop_back();
            continue;
        }
        path.push_back(part);
    }
    wxString joined;
    for (const wxString& part : path)
        joined += (joined.empty() ? "" : "/") + part;
    return joined;
}

// ---------------------------------------------------------------- widths

// How many character widths the text takes: wide East Asian characters count
// twice; of a text with line breaks, the longest line counts.
double TextWidth(const wxString& text)
{
    double longest = 0;
    double line = 0;
    for (const wxUniChar c : text)
    {
        const unsigned v = unsigned(c.GetValue());
        if (v == '\n')
        {
            longest = std::max(longest, line);
            line = 0;
            continue;
        }
        const bool wide = (v >= 0x1100 && v <= 0x115F) || (v >= 0x2E80 && v <= 0xA4CF) ||
                          (v >= 0xAC00 && v <= 0xD7A3) || (v >= 0xF900 && v <= 0xFAFF) ||
                          (v >= 0xFE30 && v <= 0xFE4F) || (v >= 0xFF00 && v <= 0xFF60) ||
                          (v >= 0xFFE0 && v <= 0xFFE6) || (v >= 0x20000 && v <= 0x3FFFD);
        line += wide ? 2 : 1;
    }
    return std::max(longest, line);
}
} // namespace

struct CExcel::Sheet
{
    wxString name;
    std::map<std::pair<int, int>, wxString> cells; // (row, column) from 1
    std::map<int, double> widths;                  // column from 1, in characters
};

struct CExcel::Workbook
{
    wxString path;
    wxString author;
    std::vector<std::unique_ptr<Sheet>> sheets;
    bool dirty = false; // to be written when closed

    Sheet* AddSheet(const wxString& name)
    {
        sheets.push_back(std::make_unique<Sheet>());
        sheets.back()->name = name;
        return sheets.back().get();
    }

    bool Read();
    // False, with the reason in error, when the file could not be written.
    bool Write(wxString& error) const;
};

bool CExcel::Workbook::Read()
{
    // A damaged file must not bring up the log window; the result says it.
    wxLogNull quiet;
    PartMap parts;
    if (!ReadParts(path, parts))
        return false;

    const PartMap::const_iterator book = parts.find("xl/workbook.xml");
    wxXmlDocument bookDoc;
    if (book == parts.end() || !ParseXml(book->second, bookDoc))
        return false;

    std::map<wxString, wxString> targets;
    const PartMap::const_iterator rels = parts.find("xl/_rels/workbook.xml.rels");
    wxXmlDocument relsDoc;
    if (rels != parts.end() && ParseXml(rels->second, relsDoc))
    {
        for (const wxXmlNode* rel : Children(relsDoc.GetRoot(), "Relationship"))
        {
            wxString id, target;
            if (Attribute(rel, "Id", id) && Attribute(rel, "Target", target))
                targets[id] = ResolveTarget("xl/", target);
        }
    }

    std::vector<wxString> shared;
    const PartMap::const_iterator strings = parts.find("xl/sharedStrings.xml");
    wxXmlDocument stringsDoc;
    if (strings != parts.end())
    {
        if (!ParseXml(strings->second, stringsDoc))
            return false;
        for (const wxXmlNode* item : Children(stringsDoc.GetRoot(), "si"))
            shared.push_back(StringItem(item));
    }

    const PartMap::const_iterator core = parts.find("docProps/core.xml");
    wxXmlDocument coreDoc;
    if (core != parts.end() && ParseXml(core->second, coreDoc))
        author = Text(FirstChild(coreDoc.GetRoot(), "creator"));

    for (const wxXmlNode* entry : Children(FirstChild(bookDoc.GetRoot(), "sheets"), "sheet"))
    {
        wxString name, id;
        Attribute(entry, "name", name);
        Sheet* sheet = AddSheet(name);
        if (!Attribute(entry, "id", id) || targets.find(id) == targets.end())
            continue;
        const PartMap::const_iterator part = parts.find(targets[id]);
        if (part == parts.end())
            continue; // a chart sheet or a missing part: a sheet without cells
        wxXmlDocument doc;
        if (!ParseXml(part->second, doc))
            return false;
        int row = 0;
        for (const wxXmlNode* line : Children(FirstChild(doc.GetRoot(), "sheetData"), "row"))
        {
            wxString r;
            long number = 0;
            row = Attribute(line, "r", r) && r.ToLong(&number) && number >= 1 && number <= MaxRows ? int(number)
                                                                                                 : row + 1;
            int column = 0;
            for (const wxXmlNode* cell : Children(line, "c"))
            {
                wxString ref, type;
                int cellRow = row;
                int cellColumn = column + 1;
                if (Attribute(cell, "r", ref) && !CellReference(ref, cellRow, cellColumn))
                    continue;
                column = cellColumn;
                if (cellRow < 1 || cellRow > MaxRows || cellColumn < 1 || cellColumn > MaxColumns)
                    continue;
                Attribute(cell, "t", type);
                const wxXmlNode* v = FirstChild(cell, "v");
                wxString text;
                if (type == "inlineStr")
                    text = StringItem(FirstChild(cell, "is"));
                else if (!v)
                    continue;
                else if (type == "s")
                {
                    unsigned long index = 0;
                    if (!Text(v).ToULong(&index) || index >= shared.size())
                        continue;
                    text = shared[index];
                }
                else if (type == "b")
                    text = Text(v).Trim().Trim(false) == "1" ? "true" : "false";
                else if (type == "str")
                    text = Unescape(Text(v));
                else
                    text = Text(v);
                if (!text.empty())
                    sheet->cells[std::make_pair(cellRow, cellColumn)] = text;
            }
        }
    }
    // The format asks for a sheet at least; saved, a workbook without one
    // would gain one and no longer be what was read.
    return !sheets.empty();
}

bool CExcel::Workbook::Write(wxString& error) const
{
    // Under a hidden name beside the target, which it takes only when
    // whole: the target stays as it was until then.
    CStagedFile file(path);
    if (!file.Create())
    {
        error = file.Error();
        return false;
    }
    // The writer opens the file by name when it closes the book: the name
    // of the file made, never the hidden one, which another user may take
    // meanwhile.
    const wxString writer = file.GetWriterPath();
    if (writer.empty())
    {
        error = file.Error();
        return false;
    }
    const std::string tempName = Utf8(writer);
    lxw_workbook* book = workbook_new(tempName.c_str());
    if (!book)
    {
        error = wxSysErrorMsgStr(errno != 0 ? errno : ENOMEM);
        return false;
    }
    lxw_error failed = LXW_NO_ERROR;
    std::string authorText = Utf8(author);
    lxw_doc_properties properties = {};
    properties.author = authorText.empty() ? nullptr : &authorText[0];
    failed = workbook_set_properties(book, &properties);
    for (const std::unique_ptr<Sheet>& sheet : sheets)
    {
        if (failed != LXW_NO_ERROR)
            break;
        lxw_worksheet* ws = workbook_add_worksheet(book, Utf8(sheet->name).c_str());
        if (!ws)
        {
            failed = LXW_ERROR_SHEETNAME_ALREADY_USED;
            break;
        }
        for (const auto& cell : sheet->cells)
        {
            failed = worksheet_write_string(ws, lxw_row_t(cell.first.first - 1), lxw_col_t(cell.first.second - 1),
                                            Utf8(EscapeLookalikes(cell.second)).c_str(), nullptr);
            if (failed != LXW_NO_ERROR)
                break;
        }
        for (const auto& width : sheet->widths)
        {
            const lxw_col_t column = lxw_col_t(width.first - 1);
            if (failed == LXW_NO_ERROR)
                failed = worksheet_set_column(ws, column, column, width.second, nullptr);
        }
    }
    // Closing writes the file and frees the book, whatever went before; a
    // file that cannot be written says why through errno.
    errno = 0;
    const lxw_error closed = workbook_close(book);
    const int closeError = errno;
    if (failed != LXW_NO_ERROR)
    {
        error = wxString::FromUTF8(lxw_strerror(failed));
        return false;
    }
    if (closed != LXW_NO_ERROR)
    {
        error = closeError != 0 ? wxSysErrorMsgStr(closeError) : wxString::FromUTF8(lxw_strerror(closed));
        return false;
    }
    if (!file.Commit())
    {
        error = file.Error();
        return false;
    }
    return true;
}

CExcel::CExcel()
    : m_application(true)
{
}

CExcel::~CExcel()
{
    // A workbook its writer did not finish is not written: the object goes
    // while an exception unwinds the writer, or the writer returned without
    // Destroy.
    Discard();
}

namespace {
std::unique_ptr<std::function<void(int, int)>>& CellCall()
{
    static std::unique_ptr<std::function<void(int, int)>> call;
    return call;
}
} // namespace

void CExcel::SetCellCall(const std::function<void(int row, int column)>* call)
{
    CellCall().reset(call ? new std::function<void(int, int)>(*call) : nullptr);
}

bool CExcel::Destroy()
{
    m_sheet = nullptr;
    const bool saved = SaveAndClose();
    m_application = false;
    return saved;
}

void CExcel::Discard()
{
    m_sheet = nullptr;
    delete m_workbook;
    m_workbook = nullptr;
    m_error.clear();
    m_application = false;
}

bool CExcel::SaveAndClose()
{
    m_sheet = nullptr;
    m_error.clear();
    if (!m_workbook)
        return true;
    bool ok = true;
    if (m_workbook->dirty)
    {
        wxLogNull quiet;
        ok = m_workbook->Write(m_error);
    }
    delete m_workbook;
    m_workbook = nullptr;
    return ok;
}

bool CExcel::Create(const wxString& path)
{
    if (!m_application)
        return false;
    SaveAndClose();
    m_workbook = new Workbook;
    m_workbook->path = path;
    m_workbook->dirty = true;
    for (int i = 1; i <= 3; ++i)
        m_workbook->AddSheet(wxString::Format("Sheet%d", i));
    return true;
}

bool CExcel::Open(const wxString& path)
{
    if (!m_application)
        return false;
    SaveAndClose();
    std::unique_ptr<Workbook> book = std::make_unique<Workbook>();
    book->path = path;
    if (!book->Read())
        return false;
    m_workbook = book.release();
    return true;
}

int CExcel::GetSheetCount()
{
    if (!m_application || !m_workbook)
        return 0;
    return int(m_workbook->sheets.size());
}

bool CExcel::LoadSheet(int n)
{
    if (!m_application || !m_workbook)
        return false;
    m_sheet = nullptr;
    if (n < 1 || n > int(m_workbook->sheets.size()))
        return false;
    m_sheet = m_workbook->sheets[size_t(n - 1)].get();
    return true;
}

bool CExcel::AutoFitColumnWidth()
{
    if (!HasSheet())
        return false;
    // A column without text goes back to the standard width.
    std::map<int, double> widths;
    for (const auto& cell : m_sheet->cells)
    {
        double& width = widths[cell.first.second];
        width = std::max(width, TextWidth(cell.second));
    }
    for (auto& width : widths)
    {
        // A little room for the cell's margins.
        width.second = std::min(width.second + 1, MaxColumnWidth);
    }
    m_sheet->widths.swap(widths);
    m_workbook->dirty = true;
    return true;
}

int CExcel::GetColumnCount()
{
    return HasSheet() ? MaxColumns : 0;
}

int CExcel::GetRowCount()
{
    return HasSheet() ? MaxRows : 0;
}

wxString CExcel::GetValue(int row, int column)
{
    if (!HasSheet() || row < 1 || row > MaxRows || column < 1 || column > MaxColumns)
        return wxString();
    const auto cell = m_sheet->cells.find(std::make_pair(row, column));
    return cell == m_sheet->cells.end() ? wxString() : cell->second;
}

bool CExcel::SetValue(int row, int column, const wxString& text)
{
    if (CellCall() && *CellCall())
        (*CellCall())(row, column);
    if (!HasSheet() || row < 1 || row > MaxRows || column < 1 || column > MaxColumns ||
        text.length() > MaxTextLength)
        return false;
    if (text.empty())
        m_sheet->cells.erase(std::make_pair(row, column));
    else
        m_sheet->cells[std::make_pair(row, column)] = text;
    m_workbook->dirty = true;
    return true;
}

wxString CExcel::GetSheetName()
{
    return HasSheet() ? m_sheet->name : wxString();
}

bool CExcel::SetSheetName(const wxString& name)
{
    if (!HasSheet())
        return false;
    if (name.empty() || name.length() > MaxSheetNameLength || name.find_first_of(":\\/?*[]") != wxString::npos ||
        name.StartsWith("'") || name.EndsWith("'"))
        return false;
    for (const std::unique_ptr<Sheet>& sheet : m_workbook->sheets)
    {
        if (sheet.get() != m_sheet && sheet->name.CmpNoCase(name) == 0)
            return false;
    }
    m_sheet->name = name;
    m_workbook->dirty = true;
    return true;
}

wxString CExcel::GetAuthor()
{
    return m_application && m_workbook ? m_workbook->author : wxString();
}

bool CExcel::SetAuthor(const wxString& author)
{
    if (!m_application || !m_workbook)
        return false;
    m_workbook->author = author;
    m_workbook->dirty = true;
    return true;
}
