#include "tests/support/ShownTexts.h"

#include <fstream>
#include <regex>
#include <sstream>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stockitem.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/tooltip.h>

namespace {
void Add(std::vector<wxString>& texts, const wxString& text)
{
    if (!text.empty())
        texts.push_back(text);
}

void AddMenu(std::vector<wxString>& texts, wxMenu* menu)
{
    for (wxMenuItem* item : menu->GetMenuItems())
    {
        if (item->IsSeparator())
            continue;
        Add(texts, item->GetItemLabel());
        Add(texts, item->GetHelp());
        if (item->GetSubMenu())
            AddMenu(texts, item->GetSubMenu());
    }
}

void AddWindow(std::vector<wxString>& texts, wxWindow* w)
{
    if (wxToolTip* tip = w->GetToolTip())
        Add(texts, tip->GetTip());
    if (dynamic_cast<wxTextCtrl*>(w))
        return;
    if (auto* combo = dynamic_cast<wxComboBox*>(w))
    {
        // An editable one holds names the user keeps; a read-only one offers
        // the program's.
        if (combo->HasFlag(wxCB_READONLY))
            for (const wxString& s : combo->GetStrings())
                Add(texts, s);
        return;
    }
    if (auto* frame = dynamic_cast<wxFrame*>(w))
    {
        Add(texts, frame->GetTitle());
        if (frame->GetMenuBar())
            for (const wxString& s : MenuTexts(frame->GetMenuBar()))
                texts.push_back(s);
    }
    else if (auto* dialog = dynamic_cast<wxDialog*>(w))
        Add(texts, dialog->GetTitle());
    if (auto* tools = dynamic_cast<wxToolBar*>(w))
    {
        for (size_t i = 0; i < tools->GetToolsCount(); ++i)
        {
            const wxToolBarToolBase* tool = tools->GetToolByPos(int(i));
            if (tool->IsSeparator() || tool->IsControl())
                continue;
            Add(texts, tool->GetLabel());
            Add(texts, tool->GetShortHelp());
            Add(texts, tool->GetLongHelp());
        }
    }
    else if (auto* radios = dynamic_cast<wxRadioBox*>(w))
    {
        Add(texts, radios->GetLabel());
        for (unsigned i = 0; i < radios->GetCount(); ++i)
            Add(texts, radios->GetString(i));
        return;
    }
    else if (auto* items = dynamic_cast<wxChoice*>(w))
    {
        for (const wxString& s : items->GetStrings())
            Add(texts, s);
    }
    else if (auto* list = dynamic_cast<wxListBox*>(w))
    {
        for (const wxString& s : list->GetStrings())
            Add(texts, s);
    }
    else if (auto* grid = dynamic_cast<wxGrid*>(w))
    {
        for (int c = 0; c < grid->GetNumberCols(); ++c)
            Add(texts, grid->GetColLabelValue(c));
    }
    else if (auto* report = dynamic_cast<wxListCtrl*>(w))
    {
        if (report->InReportView())
            for (int c = 0; c < report->GetColumnCount(); ++c)
            {
                wxListItem column;
                column.SetMask(wxLIST_MASK_TEXT);
                report->GetColumn(c, column);
                Add(texts, column.GetText());
            }
    }
    else if (auto* book = dynamic_cast<wxBookCtrlBase*>(w))
    {
        for (size_t i = 0; i < book->GetPageCount(); ++i)
            Add(texts, book->GetPageText(i));
    }
    else if (dynamic_cast<wxStaticText*>(w) || dynamic_cast<wxButton*>(w) || dynamic_cast<wxCheckBox*>(w) ||
             dynamic_cast<wxRadioButton*>(w) || dynamic_cast<wxStaticBox*>(w))
        Add(texts, w->GetLabel());
    for (wxWindow* child : w->GetChildren())
        AddWindow(texts, child);
}

bool IsChinese(wxUniChar c)
{
    return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The text after the first of the openings found, up to the end; empty
// when none is there.
wxString After(const std::string& text, const std::vector<std::string>& openings, const std::string& end)
{
    for (const std::string& opening : openings)
    {
        const size_t at = text.find(opening);
        if (at == std::string::npos)
            continue;
        const size_t start = at + opening.size();
        return wxString::FromUTF8(text.substr(start, text.find(end, start) - start));
    }
    return wxString();
}

std::string Lines(const std::vector<wxString>& texts)
{
    std::string out;
    for (const wxString& t : texts)
        out += "\n  " + t.utf8_string();
    return out;
}
} // namespace

std::vector<wxString> ShownTexts(wxWindow* window)
{
    std::vector<wxString> texts;
    if (window)
        AddWindow(texts, window);
    return texts;
}

std::vector<wxString> MenuTexts(wxMenuBar* bar)
{
    std::vector<wxString> texts;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
    {
        Add(texts, bar->GetMenuLabel(i));
        AddMenu(texts, bar->GetMenu(i));
    }
    return texts;
}

std::vector<wxString> FileTypeTexts(const std::string& dataFolder, const std::string& extension,
                                    const std::string& locale)
{
    // "zh_CN.UTF-8": "zh_CN", then "zh".
    const std::string country = locale.substr(0, locale.find_first_of(".@"));
    const std::string language = country.substr(0, country.find('_'));
    const std::string type = extension + ".Document";
    const std::string entry = FileText(dataFolder + "/applications/" + type + ".desktop");
    const std::string mime = FileText(dataFolder + "/mime/packages/" + type + ".xml");
    return {After(entry, {"\nComment[" + country + "]=", "\nComment[" + language + "]=", "\nComment="}, "\n"),
            After(mime,
                  {"<comment xml:lang=\"" + country + "\">", "<comment xml:lang=\"" + language + "\">", "<comment>"},
                  "</comment>")};
}

std::string NotInEnglish(const std::vector<wxString>& texts)
{
    std::vector<wxString> found;
    for (const wxString& t : texts)
        for (wxUniChar c : t)
            if (IsChinese(c))
            {
                found.push_back(t);
                break;
            }
    return Lines(found);
}

std::string NotInChinese(const std::vector<wxString>& texts)
{
    // Names that read the same in every language, mnemonics, accelerators,
    // file patterns and the paths of the user's files.
    static const std::regex kept(
        "Pattara|Vestra|Vurovi|Zuro|Layrun\\.exe|Laser ?6535|Auri|Excel|HP-?GL|HPGL|DM/PL|XON/XOFF|RTS/CTS|"
        "\\b(DXF|Dxf|GMT|Gmt|PLT|Plt|TAC|Tac|CAD|USB|COM|NC|A4|CD|HiPo|DPI|dpi|lpi|mm|cm|Ctrl|Alt|Shift)\\b|"
        "\\(&[A-Za-z0-9]\\)|&|\t.*$|/[^ ]*|\\*\\.[a-z0-9]+|\\b[A-Za-z]\\b|\\b[dD][xXyY]\\b");
    static const std::regex word("[A-Za-z]{2,}");
    // The toolkit's own buttons speak the toolkit's catalogue, which the
    // programs do not ship.
    wxArrayString stock;
    for (int id : {wxID_OK, wxID_CANCEL, wxID_YES, wxID_NO, wxID_APPLY, wxID_CLOSE, wxID_HELP})
        for (long flags : {long(wxSTOCK_NOFLAGS), long(wxSTOCK_WITH_MNEMONIC)})
            stock.Add(wxGetStockLabel(id, flags));
    // The names of the device configurations are the user's; the first ones
    // are made before the language is installed.
    for (const char* name : {"Default", "Plotter"})
        stock.Add(name);
    std::vector<wxString> found;
    for (const wxString& t : texts)
    {
        if (stock.Index(t) != wxNOT_FOUND)
            continue;
        const std::string rest = std::regex_replace(t.utf8_string(), kept, " ");
        if (std::regex_search(rest, word))
            found.push_back(t);
    }
    return Lines(found);
}
