#pragma once

#include <QtGlobal>

#include <algorithm>
#include <array>

// The Windows-1251 code page, decoded the same on every system without a
// character-set library: bytes below 0x80 are ASCII, the others are looked
// up here. 0x98, the one byte the code page leaves unassigned, is the
// replacement character.
inline constexpr std::array<char16_t, 128> Windows1251Upper = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // 0xC0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // 0xC8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // 0xD0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // 0xD8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // 0xE0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // 0xE8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // 0xF0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // 0xF8
};

// Every byte's character, so that decoding a byte is one look-up without a
// branch.
inline constexpr std::array<char16_t, 256> Windows1251Table = [] {
    std::array<char16_t, 256> table{};
    for (unsigned byte = 0; byte < 0x80; ++byte)
        table[byte] = char16_t(byte);
    for (unsigned byte = 0x80; byte < 0x100; ++byte)
        table[byte] = Windows1251Upper[byte - 0x80];
    return table;
}();

inline constexpr char16_t windows1251Character(unsigned char byte)
{
    return Windows1251Table[byte];
}

// Decodes count bytes to out. A Russian text is nearly all ASCII and the
// letters А to я, 0xC0 to 0xFF, which stand in the code page in the order of
// U+0410 to U+044F: those are computed for every byte in plain loops, which
// the compiler makes vector instructions, and only a run holding any other
// byte is looked up in the table.
inline void decodeWindows1251(const uchar* bytes, qsizetype count, char16_t* out)
{
    constexpr char16_t LettersOffset = 0x0410 - 0xC0;
    for (qsizetype i = 0; i < count; ++i)
        out[i] = char16_t(bytes[i] + (bytes[i] >= 0xC0 ? LettersOffset : 0));
    constexpr qsizetype Run = 64;
    for (qsizetype from = 0; from < count; from += Run) {
        const qsizetype to = std::min(count, from + Run);
        uchar others = 0;
        for (qsizetype i = from; i < to; ++i)
            others |= uchar(bytes[i] - 0x80) < 0x40;
        if (others != 0) {
            for (qsizetype i = from; i < to; ++i)
                out[i] = windows1251Character(bytes[i]);
        }
    }
}
