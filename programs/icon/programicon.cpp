#include "programicon.h"

#include <QDir>
#include <QImageReader>
#include <QPixmap>

// Each image is read as the PNG it is. Given only a file name, Qt loads
// every image format plugin to ask whether it reads the format.
QIcon programIcon()
{
    QIcon icon;
    const QDir sizes(QStringLiteral(":/icons"));
    for (const QString& file : sizes.entryList(QDir::Files)) {
        QImageReader reader(sizes.filePath(file), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}
