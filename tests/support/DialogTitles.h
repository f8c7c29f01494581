#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/regex.h>

// Each modal dialog as it comes up, while this lives: its class and its
// title; then it is cancelled.
class DialogTitles : public wxModalDialogHook
{
public:
    DialogTitles() { Register(); }
    ~DialogTitles() override { Unregister(); }

    std::vector<std::pair<std::string, wxString>> seen;

    // A title that is empty or the name of a class of ours ("CFlagDlg").
    static bool LooksLikeAClass(const wxString& title)
    {
        static const wxRegEx className(wxS("^C[A-Z][A-Za-z0-9]*(Dlg|Dialog)$"));
        return title.empty() || className.Matches(title);
    }

    // Checks that every dialog seen had a plain title; the classes seen.
    std::set<std::string> ExpectPlainTitles() const
    {
        std::set<std::string> classes;
        for (const auto& [name, title] : seen)
        {
            SCOPED_TRACE(name);
            classes.insert(name);
            EXPECT_NE(title, wxString::FromUTF8(name));
            EXPECT_FALSE(LooksLikeAClass(title)) << title;
        }
        return classes;
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        seen.emplace_back(std::string(wxString(dialog->GetClassInfo()->GetClassName()).utf8_str()),
                          dialog->GetTitle());
        dialog->CallAfter([dialog] { dialog->EndModal(wxID_CANCEL); });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};
