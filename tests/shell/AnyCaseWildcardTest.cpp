#include "shell/AnyCaseWildcard.h"

#include <gtest/gtest.h>

// The patterns take every case of their letters; what the user reads, and
// what is no letter, stays.
TEST(AnyCaseWildcard, PatternsMatchEveryCaseAndDescriptionsStay)
{
    const struct
    {
        const wxChar* wildcard;
        const wxChar* made;
    } cases[] = {
        {wxS("Rule File (*.rul;*.siz;*.txt)|*.rul;*.siz;*.txt|All File (*.*)|*.*"),
         wxS("Rule File (*.rul;*.siz;*.txt)|*.[rR][uU][lL];*.[sS][iI][zZ];*.[tT][xX][tT]|All File (*.*)|*.*")},
        {wxS("hpgl file (*.plt;*.hp2)|*.PLT;*.hp2"), wxS("hpgl file (*.plt;*.hp2)|*.[pP][lL][tT];*.[hH][pP]2")},
        // A pattern alone; a class of the pattern's own is kept.
        {wxS("*.dxf"), wxS("*.[dD][xX][fF]")},
        {wxS("Old|*.[ab]k?"), wxS("Old|*.[ab][kK]?")},
        // Letters outside ASCII, and an empty description.
        {wxS("Rule|规则*.rul||*.siz"), wxS("Rule|规则*.[rR][uU][lL]||*.[sS][iI][zZ]")},
        {wxS(""), wxS("")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnyCaseWildcard(c.wildcard), wxString(c.made)) << c.wildcard;
}
