#include "windows1251.h"

#include <QTest>

#include <iconv.h>

// The code page's table against the system's iconv, byte by byte. A byte
// iconv does not convert is the replacement character.
class Windows1251Test : public QObject {
    Q_OBJECT

private slots:
    void everyByte_data();
    void everyByte();
    void everyByteAnywhereInARun();
};

static char16_t iconvCharacter(uchar byte)
{
    // Naming the byte order keeps iconv from putting a byte order mark before the character.
    const iconv_t converter = iconv_open("UTF-16LE", "WINDOWS-1251");
    if (converter == iconv_t(-1))
        qFatal("iconv cannot convert from Windows-1251");
    char in[1] = {char(byte)};
    unsigned char out[4] = {};
    char* inPointer = in;
    char* outPointer = reinterpret_cast<char*>(out);
    size_t inLeft = sizeof in;
    size_t outLeft = sizeof out;
    const bool converted = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == 0;
    iconv_close(converter);
    if (!converted)
        return QChar::ReplacementCharacter;
    if (outLeft != 2)
        qFatal("iconv made %zu bytes of 0x%02X", sizeof out - outLeft, byte);
    // The low byte comes first: 0xC0 is converted to 0x10, 0x04, which gives 0x0410.
    return char16_t(out[0] | out[1] << 8);
}

void Windows1251Test::everyByte_data()
{
    QTest::addColumn<int>("byte");
    for (int byte = 0; byte < 256; ++byte)
        QTest::addRow("0x%02X", byte) << byte;
}

void Windows1251Test::everyByte()
{
    QFETCH(int, byte);
    QCOMPARE(int(windows1251Character(uchar(byte))), int(iconvCharacter(uchar(byte))));
}

// Decoding takes runs of letters and ASCII apart from runs holding any other
// byte: every byte, at every place in a run and after the last whole run,
// among letters and ASCII, decodes as the table gives it.
void Windows1251Test::everyByteAnywhereInARun()
{
    constexpr qsizetype Size = 64 * 2 + 17;
    for (int byte = 0; byte < 256; ++byte) {
        for (qsizetype at = 0; at < Size; ++at) {
            std::array<uchar, Size> bytes;
            for (qsizetype i = 0; i < Size; ++i)
                bytes[i] = i % 3 == 0 ? uchar('a' + i % 26) : uchar(0xC0 + i % 64);
            bytes[at] = uchar(byte);
            std::array<char16_t, Size> decoded{};
            decodeWindows1251(bytes.data(), Size, decoded.data());
            for (qsizetype i = 0; i < Size; ++i) {
                if (decoded[i] != windows1251Character(bytes[i]))
                    QFAIL(qPrintable(QStringLiteral("0x%1 at %2: 0x%3 at %4 decoded as U+%5")
                                         .arg(byte, 2, 16, QChar(u'0'))
                                         .arg(at)
                                         .arg(bytes[i], 2, 16, QChar(u'0'))
                                         .arg(i)
                                         .arg(int(decoded[i]), 4, 16, QChar(u'0'))));
            }
        }
    }
}

QTEST_APPLESS_MAIN(Windows1251Test)
#include "tst_windows1251.moc"
