#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

class wxMenuBar;
class wxWindow;

// The texts a user reads in a window and all its children: labels, titles,
// the items of choices, radio boxes and list boxes, the columns of grids and
// lists, tool bars' labels and help, tool tips, and the menu bar's titles,
// labels and help of a frame. Text boxes are left out: what they hold is the
// user's.
std::vector<wxString> ShownTexts(wxWindow* window);
std::vector<wxString> MenuTexts(wxMenuBar* bar);

// What the desktop shows a user of the locale ("en_US.UTF-8") for the
// document type ("zid") that a program registered under the data folder:
// the comment of its desktop entry and of its MIME type, each in the user's
// language when the file has one for it, else the one for everybody.
std::vector<wxString> FileTypeTexts(const std::string& dataFolder, const std::string& extension,
                                    const std::string& locale);

// The texts that are not in the language: for English, those with a Chinese
// character; for Chinese, those with a word of Latin letters left once the
// mnemonics, the accelerators and the names that stay as they are (program,
// file and machine names, units) are taken out. One a line.
std::string NotInEnglish(const std::vector<wxString>& texts);
std::string NotInChinese(const std::vector<wxString>& texts);
