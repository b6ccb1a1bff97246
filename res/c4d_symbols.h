// Ids of the module's global strings; the texts are in strings_*/c4d_strings.str.
#ifndef C4D_SYMBOLS_H_
#define C4D_SYMBOLS_H_

enum
{
    _FIRST_ELEMENT_ = 10000,

    IDS_TESSARY = 50000,
    IDS_TESSARY_RESERVED = 50001,
    IDS_TESSARY_ABOUT = 50002,

    _DUMMY_ELEMENT_
};

#endif // C4D_SYMBOLS_H_
