// Writes the programs' icon, kept as an XPM image, as a Windows icon file:
// 32 x 32 pixels, 16 colours, no transparent pixel.
//
// Usage: makeicon SOURCE.xpm TARGET.ico

#include <QDataStream>
#include <QFile>
#include <QImage>

#include <cstdio>

namespace {

constexpr int Side = 32;
constexpr int Colours = 16;
constexpr int RowBytes = Side / 2; // two pixels a byte
constexpr int MaskRowBytes = 4;    // one bit a pixel, rows padded to 32 bits

bool writeIcon(const QImage& image, QFile& file)
{
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    if (indexed.colorCount() > Colours)
        return false;
    const quint32 imageBytes = 40 + Colours * 4 + Side * RowBytes + Side * MaskRowBytes;

    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(1);                      // icon directory
    out << quint8(Side) << quint8(Side) << quint8(Colours) << quint8(0) // its one entry
        << quint16(1) << quint16(4) << imageBytes << quint32(6 + 16);
    out << quint32(40) << qint32(Side) << qint32(2 * Side) << quint16(1) // bitmap header
        << quint16(4) << quint32(0) << quint32(Side * RowBytes + Side * MaskRowBytes) << qint32(0)
        << qint32(0) << quint32(Colours) << quint32(0);
    for (int i = 0; i < Colours; ++i) {
        const QRgb colour = i < indexed.colorCount() ? indexed.color(i) : 0;
        out << quint8(qBlue(colour)) << quint8(qGreen(colour)) << quint8(qRed(colour)) << quint8(0);
    }
    for (int y = Side - 1; y >= 0; --y) { // bottom row first
        const uchar* row = indexed.constScanLine(y);
        for (int x = 0; x < Side; x += 2)
            out << quint8(row[x] << 4 | row[x + 1]);
    }
    for (int i = 0; i < Side * MaskRowBytes; ++i)
        out << quint8(0); // every pixel opaque
    return out.status() == QDataStream::Ok;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: makeicon SOURCE.xpm TARGET.ico\n");
        return 2;
    }
    const QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.size() != QSize(Side, Side)) {
        std::fprintf(stderr, "makeicon: %s is not a %d x %d image\n", argv[1], Side, Side);
        return 1;
    }
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly) || !writeIcon(image, file)) {
        std::fprintf(stderr, "makeicon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
