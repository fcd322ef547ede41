#include "BancadaFuzz.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace fuzz {

QDateTime RelogioFixo::agora() const
{
    return QDateTime(QDate(2024, 3, 15), QTime(12, 0));
}

namespace {

QString pastaDoProcesso()
{
    // removed when the process ends; libFuzzer runs every input in the same process. In memory
    // where there is such a folder: the settings and the queue are files written on every input.
    const QString raiz = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static QTemporaryDir pasta(raiz + QStringLiteral("/vorlin-fuzz-XXXXXX"));
    if (!pasta.isValid())
        std::abort();
    return pasta.path() + QLatin1Char('/');
}

} // namespace

Bancada::Bancada()
    : pathUser(pastaDoProcesso()),
      config(plataforma::SettingsStore::emArquivo(pathUser + QStringLiteral("Vorlin Printer.ini")))
{
}

Bancada &Bancada::uma()
{
    static int argc = 1;
    static char nome[] = "vorlin-fuzz";
    static char *argv[] = {nome, nullptr};
    static QCoreApplication app(argc, argv);
    static Bancada bancada;
    return bancada;
}

} // namespace fuzz
