#pragma once

// The interface language is kept in the per-user configuration under
// "/Language" as the numbers the programs have always written there: 56
// English, 44 Chinese Simplified (the default), 45 Chinese Traditional, 110
// Japanese. These are not the toolkit's own language ids, so every read and
// write goes through here.
class CLanguageId
{
public:
    enum Stored
    {
        English = 56,
        ChineseSimplified = 44,
        ChineseTraditional = 45,
        Japanese = 110,
    };

    // The toolkit's language for a stored number; a number that is none of
    // the four gives Chinese Simplified, as a missing key does.
    static int ToWx(long stored);
    // The number to store for a toolkit language; Chinese Simplified for one
    // that is none of the four.
    static long FromWx(int language);
};
