#include "platform/MessageBox.h"

#include <wx/dcscreen.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>

namespace {
// The widest line of a box's text: with the box's margins (and an icon,
// where the theme shows one) well within a screen 1024 pixels wide.
constexpr int MostLineWidth = 600;

MessageBoxHandler& Handler()
{
    static MessageBoxHandler handler;
    return handler;
}

// A line may break before and after these as at a space: the Chinese,
// Japanese and Korean characters and their full-width punctuation.
bool BreaksAround(wxUniChar c)
{
    const wxUint32 u = c.GetValue();
    return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7AF) || (u >= 0xF900 && u <= 0xFAFF) ||
           (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFFEF);
}

// The run over as many lines as it needs, each no wider than most.
wxString BrokenRun(const wxString& run, int most, const std::function<int(const wxString&)>& widthOf)
{
    if (run.empty() || widthOf(run) <= most)
        return run;
    wxString out, rest = run;
    while (rest.length() > 1 && widthOf(rest) > most)
    {
        // The longest start that fits, one character at least.
        size_t fits = 1, tooWide = rest.length();
        while (tooWide - fits > 1)
        {
            const size_t middle = (fits + tooWide) / 2;
            if (widthOf(rest.Left(middle)) <= most)
                fits = middle;
            else
                tooWide = middle;
        }
        // After the last '/' in it, when that leaves the line half full.
        size_t at = fits;
        for (size_t slash = fits; slash-- > 0;)
            if (rest[slash] == '/')
            {
                if (widthOf(rest.Left(slash + 1)) * 2 >= most)
                    at = slash + 1;
                break;
            }
        out += rest.Left(at) + wxS("\n");
        rest = rest.Mid(at);
    }
    return out + rest;
}

// The text with its runs broken to fit the box, measured in the font that
// the toolkit's box writes it in: the desktop's own, the font the toolkit
// reports as its default for windows.
wxString ShownText(const wxString& text)
{
    wxScreenDC dc;
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    return BreakLongRuns(text, MostLineWidth, [&dc](const wxString& s) {
        wxCoord width = 0, height = 0;
        dc.GetTextExtent(s, &width, &height);
        return int(width);
    });
}
} // namespace

wxString BreakLongRuns(const wxString& text, int most, const std::function<int(const wxString&)>& widthOf)
{
    wxString out;
    const wxArrayString lines = wxSplit(text, '\n', 0);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (i > 0)
            out += '\n';
        const wxString& line = lines[i];
        if (widthOf(line) <= most)
        {
            out += line;
            continue;
        }
        wxString run;
        for (wxUniChar c : line)
        {
            if (c == ' ' || c == '\t' || BreaksAround(c))
            {
                out += BrokenRun(run, most, widthOf);
                run.clear();
                out += c;
            }
            else
                run += c;
        }
        out += BrokenRun(run, most, widthOf);
    }
    return out;
}

int ShowMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    if (Handler())
        return Handler()(text, caption, style, parent);
    return wxMessageBox(ShownText(text), caption, style, parent);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}
