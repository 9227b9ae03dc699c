// Writes the programs' icon, rendered at 32 pixels, as a Windows icon file:
// 32 x 32 pixels, 16 colours, no transparent pixel. The 16 colours are those
// the image uses most; a pixel of any other colour (the edge of a slanted
// line) takes the nearest of them.
//
// Usage: makeicon SOURCE.png TARGET.ico

#include <QDataStream>
#include <QFile>
#include <QHash>
#include <QImage>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Side = 32;
constexpr int Colours = 16;
constexpr int RowBytes = Side / 2; // two pixels a byte
constexpr int MaskRowBytes = 4;    // one bit a pixel, rows padded to 32 bits

QList<QRgb> mostUsedColours(const QImage& image)
{
    QHash<QRgb, int> uses;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++uses[image.pixel(x, y)];
    QList<QRgb> colours = uses.keys();
    std::ranges::sort(colours, [&uses](QRgb a, QRgb b) {
        return uses[a] != uses[b] ? uses[a] > uses[b] : a < b;
    });
    colours.resize(std::min<qsizetype>(colours.size(), Colours));
    return colours;
}

bool writeIcon(const QImage& source, QFile& file)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32); // opaque
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, mostUsedColours(image),
                                                 Qt::ThresholdDither | Qt::AvoidDither);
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
        std::fprintf(stderr, "usage: makeicon SOURCE.png TARGET.ico\n");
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
