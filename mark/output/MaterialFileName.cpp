#include "mark/output/MaterialFileName.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>
#include <vector>

wxString CMaterialFileName::Text(const wxString& material)
{
    static const wxString forbidden = wxS("\\/:*?\"<>|");
    wxString text;
    text.reserve(material.length());
    for (wxUniChar c : material)
    {
        const bool control = c < 32 || (c >= 127 && c < 160);
        text += control || forbidden.Find(c) != wxNOT_FOUND ? wxUniChar('_') : c;
    }
    return text;
}

wxArrayString CMaterialFileName::Texts(const wxArrayString& materials)
{
    // The materials in the order of their names, equal names in the order
    // given.
    std::vector<size_t> order(materials.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&materials](size_t a, size_t b) { return materials[a] < materials[b]; });
    std::map<wxString, std::vector<size_t>> byText;
    for (size_t i : order)
        byText[Text(materials[i])].push_back(i);

    std::vector<wxString> texts(materials.size());
    std::set<wxString> taken;
    std::vector<size_t> others;
    for (const auto& group : byText)
    {
        const wxString& text = group.first;
        const std::vector<size_t>& members = group.second;
        auto plain = std::find_if(members.begin(), members.end(), [&](size_t i) { return materials[i] == text; });
        if (plain == members.end())
            plain = members.begin();
        texts[*plain] = text;
        taken.insert(text);
        for (size_t i : members)
            if (i != *plain)
                others.push_back(i);
    }
    for (size_t i : others)
    {
        const wxString text = Text(materials[i]);
        for (int n = 2;; ++n)
        {
            const wxString numbered = wxString::Format(wxS("%s(%d)"), text, n);
            if (taken.insert(numbered).second)
            {
                texts[i] = numbered;
                break;
            }
        }
    }
    wxArrayString out;
    for (const wxString& text : texts)
        out.Add(text);
    return out;
}
