// Draws the program's icon into PNG files for the desktop's icon theme:
// tarvena-ikona FOLDER writes FOLDER/NxN/apps/tarvena.png for each size.

#include "platform/Look.h"

#include <QDir>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "U\xc5\xbcycie: tarvena-ikona FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        if (!QDir().mkpath(dir) || !platform::drawProgramIcon(size).save(dir + QStringLiteral("/tarvena.png"))) {
            std::fprintf(stderr, "tarvena-ikona: %s\n", qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
