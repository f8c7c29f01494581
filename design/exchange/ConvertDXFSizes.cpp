// The DXF converter's sizes and grade rules: the sizes the file's texts
// give, the rule, size or text file beside it that they name, and the rule
// table read from a rule file.
#include "design/exchange/ConvertDXF.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include <dime/entities/Block.h>
#include <dime/sections/BlocksSection.h>
#include <dime/sections/EntitiesSection.h>

#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "design/exchange/DxfRead.h"
#include "design/exchange/LocaleNumbers.h"
#include "design/grading/GridWnd.h"
#include "garvel/foundation/NumberText.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/GarmentFile.h"
#include "garvel/garment/Row.h"
#include "platform/Translated.h"
#include "shell/AnyCaseWildcard.h"

namespace {
// Companion files larger than this are not looked into.
const wxFileOffset MaxCompanionFile = 16 * 1024 * 1024;
// The extensions of companion files, in the order they are looked for.
const char* const CompanionExtensions[] = {"RUL", "SIZ", "TXT"};

// Only these six ASCII blanks count, so the result does not depend on the locale, and a byte above
// 127 is never a blank.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string TrimmedLine(const std::string& s)
{
    // An all-blank line gives an empty string. A CR left by getline on CRLF lines is removed here
    // too.
    size_t from = 0, to = s.size();
    while (from < to && IsSpace(s[from]))
        ++from;
    while (to > from && IsSpace(s[to - 1]))
        --to;
    return s.substr(from, to - from);
}

// The line starts with the word, in any letter case.
bool StartsWithNoCase(const std::string& line, const char* word)
{
    const size_t n = strlen(word);
    return line.size() >= n && strncasecmp(line.c_str(), word, n) == 0;
}

// The numbers of the text, separated by commas and blanks; a part that is
// no number reads as 0.
std::vector<double> ReadNumbers(const std::string& text)
{
    // For example, "1.5, x 2" gives {1.5, 0, 2}. strtod must use up the whole word, so "3cm" reads
    // 0, and infinities and NaN read 0 as well.
    std::vector<double> numbers;
    const char* p = text.c_str();
    while (*p)
    {
        while (*p == ',' || IsSpace(*p))
            ++p;
        if (!*p)
            break;
        const char* start = p;
        while (*p && *p != ',' && !IsSpace(*p))
            ++p;
        const std::string word(start, size_t(p - start));
        char* end = nullptr;
        const double v = strtod(word.c_str(), &end);
        numbers.push_back(end && *end == '\0' && std::isfinite(v) ? v : 0.0);
    }
    return numbers;
}

// A size file's second line: sizes, sample (1 for the first), rows.
void ReadSizeFileCounts(const std::string& line, int& sizes, int& sample, int& rows)
{
    // The second line holds, in order, the size count, the 1-based sample index and the row count.
    int values[3] = {0, 0, 0};
    DxfRead::ScanInts(line.c_str(), values, 3);
    sizes = values[0];
    sample = values[1];
    rows = values[2];
}

// A size file's name line: the name between exactly two quotes, trimmed;
// false for any other line and for an empty name.
bool ReadQuotedName(std::string line, wxString& name, const std::string& codePage)
{
    // For example, ` "M" ` gives "M". A line with one or three quotes fails, while text outside
    // the quotes is kept, so `a "M"` gives "a  M".
    if (std::count(line.begin(), line.end(), '"') != 2)
        return false;
    std::replace(line.begin(), line.end(), '"', ' ');
    name = CConvertDXF::DecodeText(TrimmedLine(line), codePage);
    return !name.empty();
}

bool HasExtension(const wxString& path, const char* extension)
{
    // The comparison ignores case, so "x.rul" matches "RUL".
    return wxFileName(path).GetExt().IsSameAs(extension, false);
}

// The files of the folder with that extension (any letter case), sorted.
wxArrayString FilesWithExtension(const wxString& folder, const char* extension)
{
    wxArrayString files;
    // wxLogNull keeps an unreadable folder from raising a log message. Sorting makes the first
    // match, which is the one used, the same on every platform.
    wxLogNull quiet;
    wxDir dir(folder);
    wxString name;
    if (dir.IsOpened())
        for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
             more = dir.GetNext(&name))
            if (HasExtension(name, extension))
                files.Add(name);
    files.Sort();
    return files;
}

// The file names the table in a "GRADE RULE TABLE:" or "GRADING RULE
// TABLE:" line; read line by line up to the first such line that does.
bool NamesTable(const wxString& path, const std::string& table)
{
    wxLogNull quiet;
    if (wxFileName::GetSize(path) > MaxCompanionFile)
        return false;
    std::ifstream in(path.fn_str(), std::ios::binary);
    std::string line;
    while (in && std::getline(in, line))
    {
        size_t skip = 0;
        // skip is the length of the prefix that matched. The rest, once trimmed, must equal the
        // table exactly, with case counted.
        if (StartsWithNoCase(line, "GRADE RULE TABLE:"))
            skip = 17;
        else if (StartsWithNoCase(line, "GRADING RULE TABLE:"))
            skip = 19;
        else
            continue;
        if (TrimmedLine(line.substr(skip)) == table)
            return true;
    }
    return false;
}
} // namespace

void CConvertDXF::ReadSizes(CGarment* garment)
{
    // A table named in the texts, whose file is found and whose sizes are imported, wins.
    // Otherwise the sizes come from the block texts, and the grid is left alone if none are found.
    if (!garment)
        return;
    wxString sample, table;
    ReadSizeTexts(sample, table);
    if (!table.empty() && ImportRuleFile(table, garment))
        return;
    wxArrayString sizes;
    ReadBlockSizes(sizes);
    if (!sizes.empty())
        RebuildSizeTable(garment->GetSizeGrid(), sizes, sample);
}

void CConvertDXF::ReadSizeTexts(wxString& sample, wxString& table) const
{
    sample.clear();
    table.clear();
    dimeEntitiesSection* entities = GetEntities();
    if (!entities)
        return;
    for (int i = 0; i < entities->getNumEntities(); ++i)
    {
        const dimeEntity* entity = entities->getEntity(i);
        if (!entity || !IsText(entity))
            continue;
        const wxString text = GetText(entity);
        const wxString upper = text.Upper();
        wxString* value = nullptr;
        size_t skip = 0;
        // Both sample prefixes are 12 characters. Each matching text overwrites the value, so the
        // last one found in the entities wins.
        if (upper.Contains(wxS("SAMPLE SIZE:")) || upper.Contains(wxS("MASTER SIZE:")))
            value = &sample, skip = 12;
        else if (upper.Contains(wxS("GRADE RULE TABLE:")))
            value = &table, skip = 17;
        else if (upper.Contains(wxS("GRADING RULE TABLE:")))
            value = &table, skip = 19;
        if (value)
        {
            *value = text.Mid(skip);
            value->Trim(true).Trim(false);
        }
    }
}

void CConvertDXF::ReadBlockSizes(wxArrayString& sizes) const
{
    sizes.clear();
    dimeBlocksSection* blocks = GetBlocks();
    if (!blocks)
        return;
    for (int b = 0; b < blocks->getNumBlocks(); ++b)
    {
        dimeBlock* block = blocks->getBlock(b);
        // Each block gives at most one size, from its first text that holds "SIZE:" and is not a
        // material text. Mid(5) drops that prefix.
        for (int i = 0; block && i < block->getNumEntities(); ++i)
        {
            const dimeEntity* entity = block->getEntity(i);
            if (!entity || !IsText(entity))
                continue;
            const wxString text = GetText(entity);
            // The material of a piece never names its size.
            if (IsCategoryText(text) || !text.Upper().Contains(wxS("SIZE:")))
                continue;
            wxString size = text.Mid(5);
            size.Trim(true).Trim(false);
            // The same size in several blocks is kept once, in first-seen order, with case
            // counted. Blocks "SIZE: M", "SIZE: L" and "SIZE: M" give {M, L}.
            if (sizes.Index(size, true) == wxNOT_FOUND)
                sizes.Add(size);
            break;
        }
    }
}

bool CConvertDXF::ImportRuleFile(const wxString& table, CGarment* garment)
{
    const wxString path = FindRuleFile(table);
    std::string text;
    if (path.empty() || wxFileName::GetSize(path) > MaxCompanionFile || !GarmentFile::ReadWholeFile(path, text))
        return false;
    wxArrayString sizes;
    wxString sample;
    // A .SIZ file gives sizes and rows but no rule table. Any other file gives sizes and a rule
    // table with one column per size. That table is kept even when no sizes are found and false
    // sends ReadSizes on to the block sizes.
    const bool sizeFile = HasExtension(path, "SIZ");
    if (sizeFile)
    {
        m_ruleTable.Free();
        ReadSizeFileSizes(text, sizes, sample, m_codePage);
    }
    else
    {
        ReadRuleFileSizes(text, sizes, sample, m_codePage);
        ReadRuleTable(text, int(sizes.size()));
    }
    if (sizes.empty() || !garment)
        return false;
    RebuildSizeTable(garment->GetSizeGrid(), sizes, sample);
    // The rows are read only after the rebuild, because the column count they are fitted to comes
    // from the rebuilt grid.
    if (sizeFile)
        ReadSizeFileRows(text, garment->GetSizeGrid(), m_codePage);
    return true;
}

wxString CConvertDXF::FindRuleFile(const wxString& table)
{
    const wxString folder = wxFileName(m_file).GetPath();
    // The name is a file name in the DXF's folder, never a way out of it.
    const bool plain = !table.empty() && table != wxS(".") && table != wxS("..") && !table.Contains(wxS("/")) &&
                       !table.Contains(wxS("\\"));
    if (plain)
        for (const char* extension : CompanionExtensions)
            for (const wxString& name : FilesWithExtension(folder, extension))
                if (wxFileName(name).GetName() == table)
                    return folder + wxS("/") + name;
    // The content search compares the table's UTF-8 bytes with the raw file lines, without
    // decoding them by code page.
    const std::string wanted(table.utf8_str());
    for (const char* extension : CompanionExtensions)
        for (const wxString& name : FilesWithExtension(folder, extension))
            if (NamesTable(folder + wxS("/") + name, wanted))
                return folder + wxS("/") + name;
    wxFileDialog dialog(nullptr, Translated("Select rule file"), folder, wxEmptyString,
                        AnyCaseWildcard(Translated(
                            "Rule File (*.rul;*.siz;*.txt)|*.rul;*.siz;*.txt|All File (*.*)|*.*")),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // If both searches fail, the user is asked for the file; cancelling gives an empty path, which
    // ImportRuleFile treats as no file.
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

bool CConvertDXF::ReadTextLine(const char*& cursor, const char* end, std::string& line)
{
    line.clear();
    if (!cursor || cursor >= end)
        return false;
    const char* start = cursor;
    // Any run of CR and LF after the line is skipped, so "a\r\n\r\nb" yields "a" and then "b", and
    // a blank line is never returned. False means only the end of the text.
    while (cursor < end && *cursor != '\r' && *cursor != '\n')
        ++cursor;
    line.assign(start, size_t(cursor - start));
    while (cursor < end && (*cursor == '\r' || *cursor == '\n'))
        ++cursor;
    return true;
}

void CConvertDXF::ReadRuleFileSizes(const std::string& text, wxArrayString& sizes, wxString& sample,
                                    const std::string& codePage)
{
    sizes.clear();
    sample.clear();
    const char* cursor = text.data();
    const char* end = cursor + text.size();
    std::string line;
    // The scan stops at the end of the file or once two header lines are seen, in whatever mix, so
    // two "SIZE LIST:" lines also end it and their sizes are added together.
    for (int headers = 0; headers < 2 && ReadTextLine(cursor, end, line);)
    {
        if (StartsWithNoCase(line, "SIZE LIST:"))
        {
            ++headers;
            // The prefix is 10 characters. "SIZE LIST: S M L" gives S, M and L, each decoded with
            // the code page.
            std::istringstream words(line.substr(10));
            std::string word;
            while (words >> word)
                sizes.Add(DecodeText(word, codePage));
        }
        else if (StartsWithNoCase(line, "SAMPLE SIZE:"))
        {
            ++headers;
            std::istringstream words(line.substr(12));
            std::string word;
            if (words >> word)
                sample = DecodeText(word, codePage);
        }
    }
}

void CConvertDXF::ReadRuleTable(const std::string& text, int sizeCount)
{
    CLocaleNumbers numbers;
    m_ruleTable.Free();
    // Column 0 holds the delta flag, and columns 1 to sizeCount hold "x,y" for each size. A
    // negative count leaves only the flag column.
    sizeCount = std::max(sizeCount, 0);
    for (int j = 0; j <= sizeCount; ++j)
        m_ruleTable.AddColumn(wxString::Format("%d", j), 60);
    const char* cursor = text.data();
    const char* end = cursor + text.size();
    std::string line;
    bool haveLine = false;
    // Up to the first rule.
    while (ReadTextLine(cursor, end, line))
    {
        if (StartsWithNoCase(line, "RULE:"))
        {
            haveLine = true;
            break;
        }
        if (StartsWithNoCase(line, "END"))
            return;
    }
    // haveLine carries a "RULE:" line that ended the previous rule's value lines into the next
    // pass, so it is neither read again nor lost.
    while (haveLine || ReadTextLine(cursor, end, line))
    {
        haveLine = false;
        if (StartsWithNoCase(line, "END"))
            return;
        if (!StartsWithNoCase(line, "RULE:"))
            continue;
        // "RULE:", the kind word, the number, the values if on this line.
        std::istringstream head(line.substr(5));
        std::string kind;
        head >> kind;
        const bool delta = StartsWithNoCase(kind, "DELTA");
        std::string rest;
        std::getline(head, rest, '\0');
        const char* p = rest.c_str();
        int number = 0;
        DxfRead::ScanInt(p, number);
        std::string values = TrimmedLine(p);
        // With no values after the number, the following lines up to the next "RULE:" or "END" are
        // joined with blanks and read as values.
        if (values.empty())
        {
            std::string next;
            while (ReadTextLine(cursor, end, next))
            {
                if (StartsWithNoCase(next, "RULE:"))
                {
                    line = next;
                    haveLine = true;
                    break;
                }
                if (StartsWithNoCase(next, "END"))
                    break;
                values += ' ';
                values += next;
            }
        }
        // Rows are named by the absolute rule number; INT_MIN, whose absolute value does not fit
        // in an int, becomes INT_MAX. If no row is added, the rule is skipped.
        CRow* row = m_ruleTable.AddRow(wxString::Format("%d", number == INT_MIN ? INT_MAX : std::abs(number)), 20);
        if (!row)
            continue;
        row->SetAsBool(0, delta);
        const std::vector<double> read = ReadNumbers(values);
        // Size j takes the (2j-1)th and (2j)th numbers, and missing ones are 0. With two sizes,
        // "RULE: DELTA 3 0.1 0.2 0.3 0.4" gives row "3" with the flag set, 0.1,0.2 in column 1 and
        // 0.3,0.4 in column 2.
        for (int j = 1; j <= sizeCount; ++j)
        {
            const size_t x = size_t(j - 1) * 2;
            const double vx = x < read.size() ? read[x] : 0.0;
            const double vy = x + 1 < read.size() ? read[x + 1] : 0.0;
            row->SetAsString(j, CNumberText::Fixed(vx, 6) + ',' + CNumberText::Fixed(vy, 6));
        }
    }
}

void CConvertDXF::ReadSizeFileSizes(const std::string& text, wxArrayString& sizes, wxString& sample,
                                    const std::string& codePage)
{
    sizes.clear();
    sample.clear();
    const char* cursor = text.data();
    const char* end = cursor + text.size();
    std::string line;
    int count = 0, sampleIndex = 0, rows = 0;
    if (!ReadTextLine(cursor, end, line) || !ReadTextLine(cursor, end, line))
        return;
    ReadSizeFileCounts(line, count, sampleIndex, rows);
    // A count beyond the file ends with it.
    for (int i = 0; i < count && ReadTextLine(cursor, end, line); ++i)
    {
        wxString name;
        if (ReadQuotedName(line, name, codePage))
            sizes.Add(name);
    }
    // The index is 1-based and counts the names actually read: with count 3, sample 2 and names S,
    // M and L, the sample is M.
    if (sampleIndex >= 1 && sampleIndex <= int(sizes.size()))
        sample = sizes[size_t(sampleIndex - 1)];
}

void CConvertDXF::ReadSizeFileRows(const std::string& text, CGrid* grid, const std::string& codePage)
{
    const char* cursor = text.data();
    const char* end = cursor + text.size();
    std::string line;
    int count = 0, sampleIndex = 0, rows = 0;
    // The first line is skipped, and then the same counts and name lines ReadSizeFileSizes read.
    if (!ReadTextLine(cursor, end, line) || !ReadTextLine(cursor, end, line))
        return;
    ReadSizeFileCounts(line, count, sampleIndex, rows);
    for (int i = 0; i < count; ++i)
        if (!ReadTextLine(cursor, end, line))
            return;
    // The values go to the sizes only, never into the trailing "..."
    // column: the file may count sizes it does not name.
    const int columns = std::min(count, grid->GetColumnCount() - 1);
    CLocaleNumbers numbers;
    // Each row is a name line, with quotes blanked and text trimmed and decoded, and then a value
    // line. A missing value line or a refused row ends the reading, and the rows already added
    // stay.
    for (int r = 0; r < rows && ReadTextLine(cursor, end, line); ++r)
    {
        std::replace(line.begin(), line.end(), '"', ' ');
        CRow* row = grid->AddRow(DecodeText(TrimmedLine(line), codePage), 20);
        if (!row)
            return;
        if (!ReadTextLine(cursor, end, line))
            return;
        const std::vector<double> values = ReadNumbers(line);
        // With count 5 and a grid of three sizes plus the placeholder, columns is 3 and the extra
        // values are ignored.
        for (int j = 0; j < columns && size_t(j) < values.size(); ++j)
            row->SetAsFloat(j, float(values[size_t(j)]));
    }
}

void CConvertDXF::RebuildSizeTable(CGrid* grid, const wxArrayString& sizes, const wxString& sample)
{
    // A name twice, an empty one or the trailing placeholder's makes no
    // column.
    const int count = grid->GetColumnCount();
    // The last column is the placeholder, and no size may take its name.
    const wxString placeholder = count > 0 ? grid->GetColumn(count - 1)->GetName() : wxString();
    wxArrayString names;
    for (const wxString& size : sizes)
        if (!size.empty() && size != placeholder && names.Index(size, true) == wxNOT_FOUND)
            names.Add(size);
    if (names.empty())
        return;
    // Each loop also stops when a removal fails, so it cannot spin. Only the placeholder column is
    // left.
    while (grid->GetRowCount() > 0 && grid->RemoveRow(grid->GetRow(0)->GetName()))
    {
    }
    while (grid->GetColumnCount() > 1 && grid->RemoveColumn(grid->GetColumn(0)->GetName()))
    {
    }
    // The sizes are inserted before the placeholder in the given order, and the first one restarts
    // the colour sequence.
    for (size_t i = 0; i < names.size(); ++i)
        if (CColumn* column = grid->InsertColumn(int(i), names[i], 60))
            column->SetColor(GetNextColour(i == 0));
    // A sample that is not among the names falls back to the middle one: with four names, index 2,
    // the third.
    grid->SetPrimary(false, names.Index(sample, true) != wxNOT_FOUND ? sample : names[names.size() / 2]);
}

bool CConvertDXF::GetRuleDelta(int rule, int column, float& dx, float& dy, float baseX, float baseY) const
{
    // A negative rule finds no row, because ReadRuleTable names rows by absolute value.
    const CRow* row = m_ruleTable.GetRow(wxString::Format("%d", rule));
    if (!row || column < 0 || !m_ruleTable.GetColumn(column))
        return false;
    const bool delta = row->GetAsBool(0);
    float x = 0, y = 0;
    {
        CLocaleNumbers numbers;
        // A cell that does not parse leaves 0 for the missing parts.
        sscanf(row->GetAsString(column).utf8_str(), "%f,%f", &x, &y);
    }
    // A delta rule gives the stored values as they are. Otherwise the base is subtracted: a stored
    // 1.5,2 with base (1,1) gives (0.5,1).
    dx = delta ? x : x - baseX;
    dy = delta ? y : y - baseY;
    return true;
}
